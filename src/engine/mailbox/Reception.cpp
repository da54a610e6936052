#include "Reception.h"
#include "engine/common/Utilitaires.h"
#include "engine/core/Moteur.h"
#include "engine/core/Session.h"
#include "engine/core/Veille.h"
#include "Envoi.h"
#include "Messages.h"
#include "platform/Fichiers.h"
#include "platform/Partage.h"
#include "platform/Systeme.h"
#include "platform/Texte.h"
#include "Utilisateurs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <limits>
#include <numeric>

namespace Noyau {
QVector<MessageRecu> TableMessages(1);
const QVector<MessageRecu> &MessagesTable() { return TableMessages; }

namespace {
// Files only, neither hidden nor special (fifos, sockets, devices), nor links: anyone can put a
// link in an inbox, to a file of the user's or to a pipe.
// A header line longer than this is cut: a file without line breaks is never read whole.
constexpr qint64 kLigneMax = 64 * 1024;
// Where a copy is made before it replaces its target; hidden, so no listing sees it.
const QString kCopieTemporaire = QStringLiteral(".korvani-copie");

// The user's initials name a folder only when they are one plain name, none of the program's own.
bool InitialesSures() { return Session.Initiales != kAucun && InitialesLisibles(Session.Initiales); }

QString CopieLocale()
{
    if (!DossierDefini(Session.DossierProgramme) || !InitialesSures())
        return QString();
    const QString copie = Session.DossierProgramme + Session.Initiales + QLatin1Char('/');
    return Plateforme::SansLien(copie, Session.DossierProgramme) ? copie : QString();
}

bool DossierPret(const QString &d)
{
    DossierCree(d);
    return DossierExiste(d);
}

bool MemeDossier(const QString &a, const QString &b)
{
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

// The inbox read is the mailbox's, not the local copy standing in for it.
bool BoiteDeLaMessagerie(const QString &boite)
{
    if (boite.isEmpty() || !DossierDefini(Session.DossierMessagerie) ||
        EtatMessagerie.DossierUtilise != Session.DossierMessagerie)
        return false;
    const QString copie = CopieLocale();
    return !copie.isEmpty() && !MemeDossier(boite, copie);
}

// One listing of a folder, in a fixed order so that equal dates sort the same way each time.
QStringList Fichiers(const QString &dossier)
{
    if (dossier.isEmpty())
        return {};
    // One read of the folder: this runs at every tick, and QDir's listings make a file record of
    // each name (QDir::entryList even more per name the larger the folder).
    QStringList noms = Plateforme::FichiersDuDossier(dossier);
    std::sort(noms.begin(), noms.end(),
              [](const QString &a, const QString &b) {
                  const int c = a.compare(b, Qt::CaseInsensitive);
                  return c != 0 ? c < 0 : a < b;
              });
    return noms;
}

// Copies what the opened file holds into `cible`; false when a read or a write fails.
bool Recopie(QFile &entree, const QString &cible)
{
    QFile sortie(cible);
    if (!sortie.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    for (;;) {
        const QByteArray bloc = entree.read(1 << 16);
        if (bloc.isEmpty()) {
            if (entree.error() != QFileDevice::NoError || !sortie.flush())
                return false;
            sortie.close();
            return sortie.error() == QFileDevice::NoError;
        }
        if (sortie.write(bloc) != bloc.size())
            return false;
    }
}

// Copies a file of the inbox over another; the target stays as it was when the copy fails. Only a
// regular file reached without a link is copied, and only within `max` bytes. The copy keeps the
// source's modification time, so that a copy already alike (same size and time) is left alone.
bool CopieRemplace(const QString &source, const QString &cible, qint64 max)
{
    QFile entree;
    if (!Plateforme::FichierOuvre(entree, source, EtatMessagerie.DossierUtilise) || entree.size() > max)
        return false;
    const QFileInfo vers(cible);
    const QDateTime moment = entree.fileTime(QFileDevice::FileModificationTime);
    if (vers.isFile() && !vers.isSymLink() && vers.size() == entree.size() && moment.isValid() &&
        vers.lastModified() == moment)
        return true;
    const QString tmp = vers.absolutePath() + QLatin1Char('/') + kCopieTemporaire;
    QFile::remove(tmp);
    if (!Recopie(entree, tmp)) {
        QFile::remove(tmp);
        return false;
    }
    {
        // Without its time the copy is only made again next time. Opened for writing: Windows sets a
        // file's times only through a handle that may write its attributes.
        QFile copie(tmp);
        if (copie.open(QIODevice::ReadWrite))
            copie.setFileTime(moment, QFileDevice::FileModificationTime);
    }
    if ((QFileInfo::exists(cible) || vers.isSymLink()) && !QFile::remove(cible)) {
        QFile::remove(tmp);
        return false;
    }
    if (!QFile::rename(tmp, cible)) {
        QFile::remove(tmp);
        return false;
    }
    return true;
}

// The most of a file of the inbox the local copy takes: an attached file whole, anything else no
// more than a message may hold, since nothing larger is ever read.
qint64 CopieMax(const QString &nom)
{
    return nom.startsWith(QLatin1String("FICHIER."), Qt::CaseInsensitive) ? std::numeric_limits<qint64>::max()
                                                                          : Plateforme::kTailleLueMax;
}

// Opens one message file and reads its header; false when it does not open, or is no message: not
// a regular file, reached through a link, or larger than a message may hold.
bool MessageLit(const QString &chemin, const QString &nomMajuscules, MessageRecu &m)
{
    QFile f;
    if (!Plateforme::FichierOuvre(f, chemin, EtatMessagerie.DossierUtilise) || f.size() > Plateforme::kTailleLueMax)
        return false;
    const EnteteMessage e = EnteteLit(PremiereLigne(f.readLine(kLigneMax)));
    m.NomFichier = nomMajuscules;
    m.Expediteur = ExpediteurDuNom(nomMajuscules);
    m.DateEnvoi = e.DateEnvoi;
    m.Objet = e.Objet;
    return true;
}

// Counts over the positions 0 to n-1 (a Fenwick tree): a count changed, the count of the
// positions before one, and the k-th position counted.
class Compteur
{
public:
    explicit Compteur(int n, bool plein = false) : m_t(n + 1, 0)
    {
        if (plein)
            for (int i = 1; i <= n; ++i)
                m_t[i] = i & -i;
    }
    void Ajoute(int position, int nombre)
    {
        for (int i = position + 1; i < int(m_t.size()); i += i & -i)
            m_t[i] += nombre;
    }
    int Avant(int position) const
    {
        int s = 0;
        for (int i = position; i > 0; i -= i & -i)
            s += m_t[i];
        return s;
    }
    // k from 0.
    int Kieme(int k) const
    {
        const int n = int(m_t.size()) - 1;
        int pas = 1;
        while (pas * 2 <= n)
            pas *= 2;
        int position = 0;
        for (; pas > 0; pas /= 2)
            if (position + pas <= n && m_t[position + pas] <= k) {
                position += pas;
                k -= m_t[position];
            }
        return position;
    }

private:
    QVector<int> m_t;
};

// Sorts the elements from `debut` on by sending date, as the exchange sort would.
void Trie(int debut)
{
    const int n = int(TableMessages.size()) - debut;
    if (n < 2)
        return;
    QVector<qint64> cles(n);
    for (int i = 0; i < n; ++i)
        cles[i] = TableMessages.at(debut + i).DateEnvoi.toMSecsSinceEpoch();
    const QVector<int> ordre = OrdreDuTri(cles);
    QVector<MessageRecu> tries;
    tries.reserve(n);
    for (int i : ordre)
        tries.append(std::move(TableMessages[debut + i]));
    std::move(tries.begin(), tries.end(), TableMessages.begin() + debut);
}

// Drops the elements that the latest scan did not find, in one pass over the table, and tells the
// windows which element went where.
void AbsentsRetire()
{
    const int n = int(TableMessages.size());
    QVector<int> nouveau(n, 0);
    int j = 1;
    for (int i = 1; i < n; ++i) {
        if (TableMessages.at(i).Present != -1)
            continue;
        nouveau[i] = j;
        if (i != j)
            TableMessages[j] = std::move(TableMessages[i]);
        ++j;
    }
    if (j == n)
        return;
    TableMessages.resize(j);
    Q_EMIT moteur().MessagesPartis(nouveau, n - j);
}

// Makes the local copy of the inbox an exact copy of it.
void CopieLocaleAligne(const QString &boite, const QStringList &noms)
{
    // An inbox that vanished with its mailbox reads empty; it must not empty the copy.
    if (!Noyau::FichierExiste(Session.DossierMessagerie + kFichierUtilisateurs))
        return;
    const QString copie = CopieLocale();
    if (copie.isEmpty() || !DossierPret(copie))
        return;
    QSet<QString> gardes;
    for (const QString &nom : noms) {
        CopieRemplace(boite + nom, copie + nom, CopieMax(nom));
        gardes.insert(nom);
    }
    // Copied first, removed after: a copy interrupted halfway keeps what it had.
    for (const QString &nom : Fichiers(copie))
        if (!gardes.contains(nom) && NomDeBoite(nom))
            QFile::remove(copie + nom);
}

// Copies the new messages of one poll, and their companions, into the local copy.
class CopieDesNouveaux
{
public:
    CopieDesNouveaux(const QString &boite, const QStringList &noms) : m_boite(boite), m_noms(noms) {}

    void Copie(const QString &nom)
    {
        if (!m_prete) {
            m_prete = true;
            m_copie = CopieLocale();
            if (!m_copie.isEmpty() && !DossierPret(m_copie))
                m_copie.clear();
        }
        if (m_copie.isEmpty())
            return;
        CopieRemplace(m_boite + nom, m_copie + nom, CopieMax(nom));
        const QString prefixe = CompagnonPrefixe(nom.at(0));
        if (prefixe.isEmpty())
            return;
        if (!m_compagnonsLus) {
            m_compagnonsLus = true;
            for (const QString &c : m_noms)
                if (!EstNomMessage(c))
                    m_compagnons.insert(c.toUpper(), c);
        }
        // The companion keeps the spelling its sender gave it.
        for (const QString &c : m_compagnons.values((prefixe + nom.right(3)).toUpper()))
            CopieRemplace(m_boite + c, m_copie + c, CopieMax(c));
    }

private:
    const QString &m_boite;
    const QStringList &m_noms;
    bool m_prete = false;
    QString m_copie;
    bool m_compagnonsLus = false;
    QMultiHash<QString, QString> m_compagnons; // by the name in capitals
};

}

QString BoiteReception()
{
    if (!DossierDefini(EtatMessagerie.DossierUtilise) || !InitialesSures())
        return QString();
    // An inbox that another member replaced by a link leads elsewhere: there is no inbox then.
    const QString boite = EtatMessagerie.DossierUtilise + Session.Initiales + QLatin1Char('/');
    return Plateforme::SansLien(boite, EtatMessagerie.DossierUtilise) ? boite : QString();
}

// Keys that differ come out ascending whatever the method; only the order of equal keys is the
// exchange sort's own. Following its swaps: reading the positions from left to right, the
// elements of one key each join the back of a queue, and each smaller key met after the first of
// them turns the queue once (its front to its back); the queue at the end is their order. So each
// group of equal keys needs only the counts of smaller keys between its neighbours; the turns are
// then undone from the last element back, on a counter of the places still free. n log n.
QVector<int> OrdreDuTri(const QVector<qint64> &cles)
{
    const int n = int(cles.size());
    QVector<int> parCle(n);
    std::iota(parCle.begin(), parCle.end(), 0);
    std::sort(parCle.begin(), parCle.end(), [&](int a, int b) { return cles[a] != cles[b] ? cles[a] < cles[b] : a < b; });
    QVector<int> ordre;
    ordre.reserve(n);
    Compteur plusPetites(n); // the positions of the keys already placed
    for (int debut = 0; debut < n;) {
        int fin = debut + 1;
        while (fin < n && cles[parCle[fin]] == cles[parCle[debut]])
            ++fin;
        const int c = fin - debut;
        if (c == 1) {
            ordre.append(parCle[debut]);
        } else {
            QVector<int> tours(c);
            for (int j = 0; j < c; ++j) {
                const int apres = j + 1 < c ? parCle[debut + j + 1] : n;
                tours[j] = plusPetites.Avant(apres) - plusPetites.Avant(parCle[debut + j] + 1);
            }
            Compteur libres(c, true);
            QVector<int> groupe(c);
            int tete = 0; // where the queue of the first j + 1 elements begins among the free places
            for (int j = c - 1; j >= 0; --j) {
                const int taille = j + 1;
                tete = (tete - tours[j] % taille + taille) % taille;
                const int place = libres.Kieme((tete + taille - 1) % taille); // the back of that queue
                groupe[place] = parCle[debut + j];
                libres.Ajoute(place, -1);
                if (tete > 0)
                    --tete;
            }
            ordre += groupe;
        }
        for (int k = debut; k < fin; ++k)
            plusPetites.Ajoute(parCle[k], 1);
        debut = fin;
    }
    return ordre;
}

QString MessageLigne(int ligne)
{
    if (ligne < 1 || ligne >= TableMessages.size())
        return QString();
    const MessageRecu &m = TableMessages.at(ligne);
    return m.DateEnvoi.toString(QStringLiteral("dd.MM hh:mm")) + QLatin1Char(' ') + m.Expediteur + QLatin1Char(' ') +
           m.Objet;
}

void MessagesCharge()
{
    TableMessages.resize(1);

    const QString boite = BoiteReception();
    const bool messagerie = BoiteDeLaMessagerie(boite);
    const QStringList noms = Fichiers(boite);
    for (const QString &nom : noms) {
        if (!EstNomMessage(nom))
            continue;
        MessageRecu m;
        if (MessageLit(boite + nom, nom.toUpper(), m))
            TableMessages.append(m);
    }
    Trie(1);
    Q_EMIT moteur().MessagesCharges();
    QCoreApplication::processEvents();
    if (messagerie)
        CopieLocaleAligne(boite, noms);
}

void MessagesRecoit()
{
    for (int i = 1; i < TableMessages.size(); ++i)
        TableMessages[i].Present = 0;
    const int debut = int(TableMessages.size());
    const QString boite = BoiteReception();
    const bool messagerie = BoiteDeLaMessagerie(boite);
    const QStringList noms = Fichiers(boite);
    // The names known, each to its first element, as a search from the start would find it.
    QHash<QString, int> connus;
    if (!noms.isEmpty()) {
        connus.reserve(debut);
        for (int i = debut - 1; i >= 1; --i)
            connus.insert(TableMessages.at(i).NomFichier, i);
    }
    CopieDesNouveaux copie(boite, noms);
    for (const QString &nom : noms) {
        if (!EstNomMessage(nom))
            continue;
        const QString m = nom.toUpper();
        const auto connu = connus.constFind(m);
        if (connu != connus.constEnd()) {
            TableMessages[connu.value()].Present = -1;
            continue;
        }
        MessageRecu r;
        if (!MessageLit(boite + nom, m, r))
            continue; // tried again at the next poll
        r.Present = -1;
        TableMessages.append(r);
        connus.insert(m, int(TableMessages.size()) - 1);
        if (messagerie)
            copie.Copie(nom);
    }

    // The vanished go first: the new ones are then announced at their final places.
    const bool nouveaux = TableMessages.size() > debut;
    if (nouveaux)
        Trie(debut);
    const int avant = int(TableMessages.size());
    AbsentsRetire();
    if (nouveaux)
        Q_EMIT moteur().MessagesAjoutes(debut - (avant - int(TableMessages.size())));
}
}
