// Test bench: a program folder, a mailbox folder and settings roots of its own, scripted boxes,
// a fixed clock, and every global table in its first shape.
#pragma once
#include "BoitesScriptees.h"
#include "Outils.h"

#include <QDateTime>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class Banc
{
public:
    // Sets Session.DossierProgramme, NomUtilisateur and the logon name ("alice") and the clock (24.12.1997 14:05).
    Banc();
    ~Banc();
    Banc(const Banc &) = delete;
    Banc &operator=(const Banc &) = delete;

    QString programme() const; // ends with '/'
    QString messagerie() const; // ends with '/'; the folder exists, empty
    QString config() const;     // XDG_CONFIG_HOME
    QString prive() const;      // XDG_RUNTIME_DIR, where the single-copy lock lives
    QString racine() const;     // the temporary folder holding the others
    BoitesScriptees boites;

    // Makes the mailbox usable: Session.DossierMessagerie, EtatMessagerie.DossierUtilise and a directory file.
    void MessagerieCree(const QStringList &lignesAnnuaire = {});
    // Where the real program runs as alice on these folders, offscreen, its lock in prive(); its
    // temporary files go to `tmp` when given.
    QProcessEnvironment Environnement(const QString &tmp = QString()) const;
    static void Ecrit(const QString &chemin, const QByteArray &octets);
    static QByteArray Lit(const QString &chemin);
    // A message file as the office's machines write it: 36 spaces, "dd.mm.yy hh:mm", the subject,
    // then the text.
    static QByteArray Message(const QByteArray &dateHeure, const QByteArray &objet, const QByteArray &texte = "Bonjour");
    // The file names of TableMessages, elements 1 on.
    static QStringList NomsRecus();
    // The user's agenda file of these lines (each ended by CR LF, in the office's code page), then its
    // load as at start-up.
    static void AgendaDemarre(const QStringList &lignes);

private:
    RegistreIsole m_registre;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QTemporaryDir> m_prive;
};

// Fails the current test unless the one box shown is the error box that begins with `debut`.
#define BANC_ERREUR_VERIFIE(banc, debut)                                                                           \
    do {                                                                                                           \
        const QString ecart_ = (banc).boites.ErreurUnique(debut);                                                  \
        QVERIFY2(ecart_.isEmpty(), qPrintable(ecart_));                                                            \
    } while (false)
// Fails the current test when a box came that the script did not expect.
#define BANC_BOITES_VERIFIE(banc) QVERIFY2((banc).boites.erreurs.isEmpty(), qPrintable((banc).boites.erreurs.join(QLatin1Char('\n'))))
