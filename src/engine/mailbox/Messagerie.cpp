// The rules of the mailbox dialog: initials, and joining, creating or giving up a mailbox.
#include "Messagerie.h"
#include "engine/common/Reglages.h"
#include "engine/common/Utilitaires.h"
#include "engine/core/Session.h"
#include "engine/core/Veille.h"
#include "platform/Boites.h"
#include "platform/Libelles.h"
#include "platform/Partage.h"
#include "platform/Texte.h"
#include "Utilisateurs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Noyau {
namespace {
// A folder as the settings hold it: ended by a separator, the system's when it has none. Qt's "/"
// is one on every system (a folder chosen in a file box on Windows ends with it).
QString AvecSeparateur(QString d)
{
    if (!d.endsWith(QLatin1Char('/')) && !d.endsWith(QDir::separator()))
        d += QDir::separator();
    return d;
}

void DossierEnregistre()
{
    Noyau::ParametreEcrit(QStringLiteral("RépertoireMessagerie"), Session.DossierMessagerie, QStringLiteral("TAV Soft"),
                                true);
}
}

QString InitialesRefus(const QString &initiales)
{
    const QString t = initiales.trimmed();
    if (t.isEmpty())
        return QString();
    // Blanks and tabs around them are dropped, as typing trims them; a control character within is refused.
    for (QChar c : t) {
        if (c.category() == QChar::Other_Control || !Plateforme::Representable1252(c))
            return QStringLiteral("Vos initiales ne peuvent contenir que des lettres, des chiffres et des signes courants !");
        if (QStringLiteral("\\/:*?\"<>|").contains(c))
            return QStringLiteral("Vos initiales ne peuvent contenir aucun des signes \\ / : * ? \" < > | !");
    }
    if (t.endsWith(QLatin1Char('.')))
        return QStringLiteral("Vos initiales ne peuvent pas finir par un point !");
    if (Plateforme::NomPeripheriqueWindows(t))
        return QStringLiteral("\"") + t + QLatin1Char('"') + Plateforme::LibelleSysteme(Plateforme::Libelle::NomReserveRefus);
    if (InitialesReservees(t))
        return QStringLiteral("\"") + t +
               QStringLiteral("\" est un nom que Korvani utilise pour ses propres fichiers : choisissez d'autres initiales !");
    if (!Noyau::NomSur(t))
        return QStringLiteral("Ces initiales ne peuvent pas nommer votre boîte aux lettres !");
    return QString();
}

QString EmailPropre(const QString &texte)
{
    QString r;
    for (QChar c : texte)
        if (c.unicode() >= 32 && c.unicode() != 127)
            r += c;
    return r.trimmed();
}

bool EstMonNom(const QString &nom) { return nom.compare(Session.NomUtilisateur, Qt::CaseInsensitive) == 0; }

Consultation::Consultation() : m_initiales(Session.Initiales), m_email(Session.Email) {}

void Consultation::Examine(const QString &dossier) { UtilisateursChargeDe(AvecSeparateur(dossier)); }

void Consultation::Annule()
{
    Session.Initiales = m_initiales;
    Session.Email = m_email;
    UtilisateursCharge();
}

int InitialesPrises(const QVector<Abonne> &table, const QString &cle)
{
    for (int r = 1; r < table.size(); ++r)
        if (table.at(r).Cle == cle && !EstMonNom(table.at(r).Nom))
            return r;
    return 0;
}

Adhesion MessagerieRejoint(const QString &dossierChoisi, const QString &initiales, const QString &email)
{
    const QString dossier = AvecSeparateur(dossierChoisi);
    if (!Noyau::FichierExiste(dossier + kFichierUtilisateurs))
        return {Adhesion::Issue::SansAnnuaire, {}};
    // Others may have joined while the dialog stood open: the directory as it is now, looked at as
    // the dialog looks at every folder it shows.
    UtilisateursChargeDe(dossier);
    const QString cle = initiales.toUpper();
    if (const int prise = InitialesPrises(TableUtilisateurs, cle))
        return {Adhesion::Issue::Prises, TableUtilisateurs.at(prise).Nom};
    QVector<Abonne> table = TableUtilisateurs;
    const int sienne = Noyau::TableCherche(table, cle, false);
    const bool inscrit = sienne > 0 && EstMonNom(table.at(sienne).Nom) && table.at(sienne).Initiales == initiales &&
                         table.at(sienne).Email == email;
    // Initials kept from another mailbox are no registration in this one.
    const bool ecrire = initiales != Session.Initiales || email != Session.Email || !inscrit;
    if (ecrire) {
        int r = -1;
        if (!Session.Initiales.isEmpty()) {
            const QString anciennes = Session.Initiales.toUpper();
            const int k = Noyau::TableCherche(table, anciennes, false);
            if (k > 0 && EstMonNom(table.at(k).Nom)) {
                r = k;
                if (table.at(0).Cle == anciennes)
                    table[0].Cle = cle;
            }
        }
        if (r < 0)
            r = Noyau::TableCherche(table, cle, true);
        table[r] = Abonne{cle, initiales, Session.NomUtilisateur, -1, email};
        if (!AnnuaireEcrit(dossier, table, UtilisateursIllisibles))
            return {Adhesion::Issue::Echec, {}};
    }
    Session.DossierMessagerie = dossier;
    if (ecrire) {
        EtatMessagerie.DossierUtilise = dossier;
        // Read back from the file: in key order again, and the local copy made.
        UtilisateursCharge();
    }
    Session.Initiales = initiales;
    Session.Email = email;
    DossierEnregistre();
    return {};
}

bool MessagerieCree(const QString &dossierChoisi, const QString &initiales, const QString &email)
{
    const QString dossier = AvecSeparateur(dossierChoisi);
    const QString chemin = dossier + kFichierUtilisateurs;
    // Never over a directory that appeared meanwhile, nor through a link left in its place.
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        Noyau::ErreurMontre(Noyau::EchecFichier(QStringLiteral("Je ne peux pas créer de messagerie dans le dossier "),
                                                            dossierChoisi, f.errorString()),
                                  QStringLiteral("Erreur de création de fichier"));
        return false;
    }
    f.close();
    QVector<Abonne> table(2);
    table[0].Cle = initiales.toUpper();
    table[1] = Abonne{initiales.toUpper(), initiales, Session.NomUtilisateur, -1, email};
    if (!AnnuaireEcrit(dossier, table, {})) {
        // An empty directory would pass for a mailbox without users.
        if (QFileInfo(chemin).size() == 0)
            QFile::remove(chemin);
        return false;
    }
    Session.Initiales = initiales;
    Session.Email = email;
    TableUtilisateurs = std::move(table);
    UtilisateursIllisibles.clear();
    EtatMessagerie.DossierUtilise = dossier;
    Session.DossierMessagerie = dossier;
    DossierEnregistre();
    return true;
}

void MessagerieQuitte(const QString &initiales, const QString &email, bool inscrites)
{
    Session.DossierMessagerie = kAucun;
    AnnuaireVide();
    // Without a mailbox, initials that could not name a folder are not kept either.
    if (inscrites || InitialesRefus(initiales).isEmpty())
        Session.Initiales = initiales;
    Session.Email = email;
    DossierEnregistre();
}

}
