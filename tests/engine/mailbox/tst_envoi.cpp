// Delivery of messages into inboxes and the outbox, the outbox flush, and the pending deletions.
#include "Banc.h"
#include "engine/agenda/Agenda.h"
#include "engine/common/Rtf.h"
#include "engine/core/Moteur.h"
#include "engine/core/Session.h"
#include "engine/core/Veille.h"
#include "engine/mailbox/Envoi.h"
#include "engine/mailbox/Messages.h"
#include "engine/mailbox/Utilisateurs.h"
#include "Outils.h"
#include "platform/Boites.h"
#include "platform/Horloge.h"
#include "platform/Texte.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <memory>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace Noyau;

namespace {
// Title the tests expect on the error boxes they inspect.
const QString kTitre = QStringLiteral("Korvani - Erreur");
// Closing sentence of a send error when the message has been kept in the outbox. When the outbox
// itself refuses the message, the text stops at the closing bracket of the reason, so the presence
// or absence of this sentence tells the two outcomes apart.
const QString kGarde = QStringLiteral("Je le garde dans la boîte d'envoi : il partira au prochain démarrage "
                                      "ou au retour de la messagerie.");
const QString kCRLF = QStringLiteral("\r\n");

// Puts the engine in working order by setting its global state directly, without running the
// status check. The users file must be created first, because the last statement reads that file's
// modification time.
void Operationnel(Banc &b, const QString &initiales = QStringLiteral("CD"))
{
    // The third field separates the readers: AB and CD carry -1 and EF carries 0. The broadcast
    // tests rely on it, since EF receives plain text and no appointment where a -1 user receives
    // rich text or the appointment.
    b.MessagerieCree({QStringLiteral("U=AB\tbob\t-1\t"), QStringLiteral("U=CD\tcarole\t-1\t"),
                      QStringLiteral("U=EF\tedith\t0\t")});
    Session.Initiales = initiales;
    EtatMessagerie.Statut = StatutMessagerie::Operationnelle;
    EtatMessagerie.DateUtilisateurs = QFileInfo(b.messagerie() + QStringLiteral("Utilisateurs.dat")).lastModified();
}

// The mailbox folder cannot be reached: the program folder stands in for it.
void Local(Banc &b, const QString &initiales = QStringLiteral("CD"))
{
    // This path is not created here, and localPuisVidage checks that sending in local mode does
    // not create it either. Messages must then end up under the "Envoyer" folder of the program
    // folder.
    Session.DossierMessagerie = b.racine() + QStringLiteral("/serveur/");
    Session.Initiales = initiales;
    EtatMessagerie.Statut = StatutMessagerie::Locale;
    EtatMessagerie.DossierUtilise = b.programme();
}

// The mailbox is back (the flush's caller checked it).
void Retour(Banc &b)
{
    // Keeps the initials already in the session, so the user who flushes is the one who wrote the
    // messages. This also replaces the unreachable folder set by Local with a real mailbox.
    Operationnel(b, Session.Initiales);
}

// Files only, sub-folders left out, hidden ones included so that a leftover cannot escape a
// comparison. A folder that does not exist gives an empty list, which lets a test expect "no
// files" without first checking that the inbox was made.
QStringList Noms(const QString &dossier)
{
    return QDir(dossier).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Every entry under the bench's folders, settings apart.
QStringList Tout(const Banc &b)
{
    // Paths are relative to the root and sorted, because the iterator promises no order and the
    // tests compare a list taken before a call with one taken after it. The lists hold names, not
    // contents: a file rewritten in place looks unchanged here, so its bytes must be compared
    // separately.
    QStringList r;
    QDirIterator it(b.racine(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QDir racine(b.racine());
    while (it.hasNext()) {
        const QString p = racine.relativeFilePath(it.next());
        if (!p.startsWith(QLatin1String("config")) && !p.startsWith(QLatin1String("donnees")))
            r << p;
    }
    r.sort();
    return r;
}

// A leading "$" marks a file in transit, such as the claim "$ICD.000~alice~00000000000000aa" that
// a flush makes on "ICD.000". An empty result after a send or a flush means that no claim or
// half-made file was left anywhere under the root.
QStringList Dollars(const Banc &b)
{
    QStringList r;
    for (const QString &p : Tout(b))
        if (QFileInfo(p).fileName().startsWith(QLatin1Char('$')))
            r << p;
    return r;
}

// Builds the expected bytes of a message independently of the engine: 36 blanks, a 14-character
// date, the trimmed subject, CR LF, the text, CR LF. With ligne2, the subject comes back untrimmed
// on a line of its own before the text, as messages with an attachment have it.
QByteArray Message(const QDateTime &moment, const QString &objet, const QString &texte, bool ligne2 = false)
{
    QString t = QString(36, QLatin1Char(' ')) + moment.toString(QStringLiteral("dd.MM.yy hh:mm")) + objet.trimmed() + kCRLF;
    if (ligne2)
        t += objet + kCRLF;
    return Plateforme::Encode1252(t + texte + kCRLF);
}

// The moment expected in the header by the tests that send without fixing the clock themselves.
// They depend on the bench's clock standing at this value.
QDateTime Noel() { return QDateTime(QDate(1997, 12, 24), QTime(14, 5)); }

// The file is written at the root, outside both the mailbox and the program folder, so it does not
// disturb the listings of inboxes and outbox. It does show up in Tout, and a test comparing whole
// trees has to take it out.
QString Annexe(const Banc &b, const QByteArray &octets = QByteArrayLiteral("contenu joint"))
{
    const QString chemin = b.racine() + QStringLiteral("/document.bin");
    Banc::Ecrit(chemin, octets);
    return chemin;
}

// The kind is not passed to the engine, which derives it from the last two arguments: a file path
// gives W with a "Fichier" companion, an agenda row gives Z with an "Agenda" companion, and
// neither gives I, a message alone. An empty path and -1 stand for "none".
void Envoie(const QString &genre, const QString &dest, const Banc &b, const QString &objet = QStringLiteral("Objet"),
            const QString &texte = QStringLiteral("Texte"))
{
    if (genre == QLatin1String("W")) {
        MessageEnvoie(dest, objet, texte, Annexe(b), -1);
    } else if (genre == QLatin1String("Z")) {
        // The table is global and may be empty at this point, so it must be sized before row 1 is
        // filled. Row 1 is also the index handed to the send below.
        TableAgenda.resize(2);
        TableAgenda[1].DateHeure = QDateTime(QDate(1999, 3, 5), QTime(14, 30));
        TableAgenda[1].MotCle = QStringLiteral("Réunion");
        TableAgenda[1].Repetition = QStringLiteral("S");
        MessageEnvoie(dest, objet, texte, QString(), 1);
    } else {
        MessageEnvoie(dest, objet, texte, QString(), -1);
    }
}

// Gives all rights to everyone. Tests that close a folder call this before their assertions, since
// a failed comparison returns at once and would leave a folder that cannot be emptied. They also
// use it to open the parent folders, so that the one they close is the sole obstacle.
void Ouvre(const QString &chemin)
{
    QFile::setPermissions(chemin, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                      | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                      | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
}
}

// Qt Test runs each private slot as a test and calls a slot ending in "_data" first, to fill the
// rows its namesake then fetches one at a time. Session, EtatMessagerie and TableAgenda are
// globals shared by the whole process, so a test must set the parts it depends on before it sends,
// flushes or deletes.
class TestEnvoi : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void numerotation_data();
    void numerotation();
    void numeroLibre_data();
    void numeroLibre();
    void contenu_data();
    void contenu();
    void rendezVous_data();
    void rendezVous();
    void annexeCopiee();
    void annexeAbsente();
    void desactivee();
    void destinataireRefuse_data();
    void destinataireRefuse();
    void localPuisVidage();
    void vidageReprendSesEnvois();
    void remiseUneFois_data();
    void remiseUneFois();
    void vidageImpossible_data();
    void vidageImpossible();
    void ecritureImpossible_data();
    void ecritureImpossible();
    void localImpossible();
    void diffusion();
    void diffusionRendezVous();
    void boitePleine();
    void uneSeuleListe();
    void destructions_data();
    void destructions();
    void destructionsMessagerieAbsente();
    void destructionsListeFigee_data();
    void destructionsListeFigee();
    void destructionRefusee();
    void dossiers_data();
    void dossiers();
    void retourSansReentree();
    void dossiersOuvertsCommeLaBoite_data();
    void dossiersOuvertsCommeLaBoite();
};

// Each row gives the files already in AB's inbox and the ones a single send must add. The number
// is the lowest free one for the sender's own prefix, and for W and Z it must be free for the
// companion file too.
void TestEnvoi::numerotation_data()
{
    QTest::addColumn<QStringList>("presents");
    QTest::addColumn<QString>("initiales");
    QTest::addColumn<QString>("genre");
    QTest::addColumn<QStringList>("nouveaux");

    QTest::newRow("boîte vide") << QStringList{} << "CD" << "I" << QStringList{"ICD.000"};
    QTest::newRow("le suivant") << QStringList{"ICD.000"} << "CD" << "I" << QStringList{"ICD.001"};
    QTest::newRow("un autre expéditeur") << QStringList{"ICD.000", "ICD.001"} << "EF" << "I" << QStringList{"IEF.000"};
    // With 000 and 002 taken the answer is 001, not 003: a number freed by a deletion is used
    // again.
    QTest::newRow("le premier trou") << QStringList{"ICD.000", "ICD.002"} << "CD" << "I" << QStringList{"ICD.001"};
    QTest::newRow("un autre genre") << QStringList{"WCD.000", "Fichier.000"} << "CD" << "I" << QStringList{"ICD.000"};
    // "WCD.000" would be free, but EF's attachment holds "Fichier.000". The message and its
    // attachment must share one number, because that number is all that links them, so both move
    // to 001.
    QTest::newRow("compagnon d'un autre") << QStringList{"WEF.000", "Fichier.000"} << "CD" << "W"
                                          << QStringList{"Fichier.001", "WCD.001"};
    // Same result when the existing companion is in capitals. On a file system that tells case
    // apart, the two names could coexist, and a reader that ignores case could then open the wrong
    // attachment.
    QTest::newRow("compagnon en capitales") << QStringList{"WEF.000", "FICHIER.000"} << "CD" << "W"
                                            << QStringList{"Fichier.001", "WCD.001"};
    // Number 000 is blocked by the companion "Agenda.000" and 001 by the message "ZCD.001". The
    // first number free on both sides is 002.
    QTest::newRow("rendez-vous") << QStringList{"ZEF.000", "Agenda.000", "ZCD.001"} << "CD" << "Z"
                                 << QStringList{"Agenda.002", "ZCD.002"};
    QTest::newRow("initiales entourées de blancs") << QStringList{"ICD.000"} << " CD " << "I" << QStringList{"ICD.001"};
}

void TestEnvoi::numerotation()
{
    QFETCH(QStringList, presents);
    QFETCH(QString, initiales);
    QFETCH(QString, genre);
    QFETCH(QStringList, nouveaux);
    Banc b;
    Operationnel(b, initiales);
    const QString boite = b.messagerie() + QStringLiteral("AB/");
    for (const QString &p : presents)
        Banc::Ecrit(boite + p, "ancien " + p.toLatin1());

    Envoie(genre, QStringLiteral("AB"), b);

    // The full listing is compared, not just the new names, so a file replaced, renamed or added
    // by mistake fails the test. The loop that follows then checks that the old files kept their
    // contents.
    QStringList attendus = presents + nouveaux;
    attendus.sort();
    QCOMPARE(Noms(boite), attendus);
    for (const QString &p : presents)
        QCOMPARE(Banc::Lit(boite + p), "ancien " + p.toLatin1());
    BANC_BOITES_VERIFIE(b);
}

// These rows call the number search directly on a list of names, without any disk. The fourth
// column is the expected number, or -1 when nothing is left.
void TestEnvoi::numeroLibre_data()
{
    QTest::addColumn<QStringList>("noms");
    QTest::addColumn<QString>("souche");
    QTest::addColumn<int>("depuis");
    QTest::addColumn<int>("numero");

    // The numbers have three digits padded with zeros, so "ICD.000" to "ICD.999" are all the names
    // one sender can have for one kind: 1000 messages.
    QStringList mille;
    for (int i = 0; i < 1000; ++i)
        mille << QStringLiteral("ICD.%1").arg(i, 3, 10, QLatin1Char('0'));
    QTest::newRow("plein") << mille << "ICD." << 0 << -1;
    QTest::newRow("plein, autre genre libre") << mille << "WCD." << 0 << 0;
    // The search starts at the number given and does not go back: 001 is free here, yet the answer
    // is 2. A caller that found a name taken since its listing can therefore move forward without
    // being offered an earlier number again.
    QTest::newRow("après un nom pris entre-temps") << QStringList{"ICD.000"} << "ICD." << 2 << 2;
    // "zcd.000" blocks 0 as a message and "agenda.001" blocks 1 as a companion, both despite their
    // lower case, which leaves 2.
    QTest::newRow("casse ignorée") << QStringList{"zcd.000", "agenda.001"} << "ZCD." << 0 << 2;
    QTest::newRow("compagnon sans importance pour I") << QStringList{"Fichier.000"} << "ICD." << 0 << 0;
}

void TestEnvoi::numeroLibre()
{
    QFETCH(QStringList, noms);
    QFETCH(QString, souche);
    QFETCH(int, depuis);
    QFETCH(int, numero);
    QCOMPARE(NumeroLibre(noms, souche, depuis), numero);
}

// These rows fix the format byte by byte, with the expected values written out rather than built
// by Message, so a mistake shared by the helper and the engine would still show.
void TestEnvoi::contenu_data()
{
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QString>("genre");
    QTest::addColumn<QString>("objet");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QByteArray>("attendu");

    const QByteArray blancs(36, ' ');
    // The blanks around the subject go, the accented letter takes one byte in the code page (E0),
    // and a CR LF is added after the text, which had none at its end.
    QTest::newRow("I, le 3 février 1999 à 9 h 05")
        << QDateTime(QDate(1999, 2, 3), QTime(9, 5)) << "I" << "  Bonjour à tous  " << "Ligne 1\r\nLigne 2"
        << blancs + "03.02.99 09:05Bonjour \xE0 tous\r\nLigne 1\r\nLigne 2\r\n";
    QTest::newRow("W : l'objet revient tel quel en ligne 2")
        << Noel() << "W" << "  rapport.doc  " << "Voici."
        << blancs + "24.12.97 14:05rapport.doc\r\n  rapport.doc  \r\nVoici.\r\n";
    // An empty text still gets its own CR LF, so the file ends with an empty line after the
    // header.
    QTest::newRow("texte vide") << QDateTime(QDate(2000, 12, 31), QTime(23, 59)) << "I" << "Fin" << ""
                                << blancs + "31.12.00 23:59Fin\r\n\r\n";
    // The lone line feed inside the rich text must come out as it went in. Line ends are not
    // normalised in a message's text, unlike the details of an appointment.
    QTest::newRow("texte riche, inchangé")
        << Noel() << "I" << "RE: essai" << "{\\rtf1\\ansi\\ansicpg1252 \\'e9t\\'e9\\par\n}"
        << blancs + "24.12.97 14:05RE: essai\r\n{\\rtf1\\ansi\\ansicpg1252 \\'e9t\\'e9\\par\n}\r\n";
    // A line break in the subject would shift every line after the header.
    QTest::newRow("objet sur deux lignes") << Noel() << "I" << "un\r\ndeux" << "x"
                                           << blancs + "24.12.97 14:05un  deux\r\nx\r\n";
}

void TestEnvoi::contenu()
{
    QFETCH(QDateTime, moment);
    QFETCH(QString, genre);
    QFETCH(QString, objet);
    QFETCH(QString, texte);
    QFETCH(QByteArray, attendu);
    Banc b;
    Operationnel(b);
    // The clock is read while the message is being built, so it must be fixed before the send.
    // Doing it after the bench is made lets the row's moment win over the bench's own.
    Plateforme::MaintenantFixe(moment);

    Envoie(genre, QStringLiteral("AB"), b, objet, texte);

    // The inbox starts empty, so the message of any kind gets number 000 and its name can be
    // computed from the kind and CD's initials.
    const QByteArray o = Banc::Lit(b.messagerie() + QStringLiteral("AB/") + genre + QStringLiteral("CD.000"));
    QCOMPARE(o, attendu);
    // The date stands in columns 37 to 50.
    QCOMPARE(o.mid(36, 14), moment.toString(QStringLiteral("dd.MM.yy hh:mm")).toLatin1());
    // EnteteLigne yields the header without its line end, hence the comparison with everything
    // before the first CR LF, decoded from the code page.
    QCOMPARE(EnteteLigne(moment, objet), Plateforme::Decode1252(o.left(o.indexOf("\r\n"))));
    BANC_BOITES_VERIFIE(b);
}

// An appointment travels as one record: date and time, keyword, repetition code and detail,
// separated by tabs and closed by CR LF. Unlike the message header, the date has a four-digit
// year.
void TestEnvoi::rendezVous_data()
{
    QTest::addColumn<QString>("repetition");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("attendu");
    QTest::addColumn<QDate>("jour");
    QTest::addColumn<QTime>("heure");
    QTest::addColumn<QByteArray>("fuseau"); // empty: the machine's own

    const QDate jour(1999, 3, 5);
    const QTime heure(14, 30);
    // The single line feed in the detail becomes CR LF in the file.
    QTest::newRow("hebdomadaire, détail sur deux lignes")
        << "S" << "Salle 2\nPrévoir café" << "05.03.1999 14:30\tRéunion\tS\tSalle 2\r\nPrévoir café\r\n" << jour
        << heure << QByteArray();
    // The last tab stays even when there is no detail, so the number of fields does not change.
    QTest::newRow("sans détail") << "-" << "" << "05.03.1999 14:30\tRéunion\t-\t\r\n" << jour << heure << QByteArray();
    // The first line has characters that the code page lacks and so has the second. The expected
    // bytes come from EncodeLignes, which chooses the encoding line by line, not for the whole
    // file.
    QTest::newRow("détail hors de la page de code")
        << "S" << "łódź ✓\nВстреча" << "05.03.1999 14:30\tRéunion\tS\tłódź ✓\r\nВстреча\r\n" << jour << heure << QByteArray();
    // Line ends that are already CR LF must not be doubled when line feeds are converted: "a\r\nb"
    // stays as it is and does not become "a\r\r\nb".
    QTest::newRow("détail déjà en CR LF") << "M" << "a\r\nb\r\nc" << "05.03.1999 14:30\tRéunion\tM\ta\r\nb\r\nc\r\n" << jour
                                          << heure << QByteArray();
    // An empty repetition code is written as "-", the same as the code used by the row without
    // repetition.
    QTest::newRow("code de répétition vide") << "" << "x" << "05.03.1999 14:30\tRéunion\t-\tx\r\n" << jour << heure
                                             << QByteArray();
    // The clocks of Paris go from 02:00 to 03:00 that night; the agenda still holds the appointment.
    QTest::newRow("heure sautée au passage à l'heure d'été")
        << "-" << "" << "31.03.2024 02:30\tRéunion\t-\t\r\n" << QDate(2024, 3, 31) << QTime(2, 30)
        << QByteArray("Europe/Paris");
}

void TestEnvoi::rendezVous()
{
    QFETCH(QString, repetition);
    QFETCH(QString, detail);
    QFETCH(QString, attendu);
    QFETCH(QDate, jour);
    QFETCH(QTime, heure);
    QFETCH(QByteArray, fuseau);
    // The time zone object lives until the end of the test. It has to come before the QDateTime is
    // built and still be there when the engine writes it, because a local time is interpreted in
    // the zone in force at that moment.
    const Fuseau f(fuseau);
    Banc b;
    Operationnel(b);
    // Three rows are made and the last is used, to show that the index passed to the send is taken
    // as it is and not shifted or replaced by the first appointment.
    TableAgenda.resize(3);
    TableAgenda[2].DateHeure = QDateTime(jour, heure);
    TableAgenda[2].MotCle = QStringLiteral("Réunion");
    TableAgenda[2].Repetition = repetition;
    TableAgenda[2].Detail = detail;

    MessageEnvoie(QStringLiteral("AB"), QStringLiteral("Rendez-vous"), QStringLiteral("Venez"), QString(), 2);

    const QString boite = b.messagerie() + QStringLiteral("AB/");
    QCOMPARE(Noms(boite), (QStringList{"Agenda.000", "ZCD.000"}));
    // In the code page, each line it cannot hold in UTF-8.
    QCOMPARE(Banc::Lit(boite + QStringLiteral("Agenda.000")), Plateforme::EncodeLignes(attendu));
    QCOMPARE(Banc::Lit(boite + QStringLiteral("ZCD.000")), Message(Noel(), QStringLiteral("Rendez-vous"), QStringLiteral("Venez")));
    BANC_BOITES_VERIFIE(b);
}

void TestEnvoi::annexeCopiee()
{
    Banc b;
    Operationnel(b);
    QByteArray octets;
    // The pattern repeats every 251 bytes, a prime that does not line up with power-of-two
    // buffers. A block lost, repeated or swapped during the copy would therefore change the
    // contents. The 70000 bytes exceed 64 KiB and include zeros, CR and LF, which a text-mode copy
    // could alter.
    for (int i = 0; i < 70000; ++i)
        octets.append(char(i % 251));
    const QString annexe = Annexe(b, octets);

    MessageEnvoie(QStringLiteral("AB"), QStringLiteral("document.bin"), QStringLiteral("Ci-joint"), annexe, -1);

    const QString boite = b.messagerie() + QStringLiteral("AB/");
    QCOMPARE(Noms(boite), (QStringList{"Fichier.000", "WCD.000"}));
    QCOMPARE(Banc::Lit(boite + QStringLiteral("Fichier.000")), octets);
    // The sender's own file must survive: the attachment is copied into the inbox, not moved.
    QCOMPARE(Banc::Lit(annexe), octets);
    BANC_BOITES_VERIFIE(b);
}

void TestEnvoi::annexeAbsente()
{
    Banc b;
    Operationnel(b);
    const QString annexe = b.racine() + QStringLiteral("/absent.doc");
    // The test opens the missing file itself to obtain the system's own wording of the error,
    // which depends on the platform and language. The same text must appear between brackets in
    // the box.
    QFile f(annexe);
    QVERIFY(!f.open(QIODevice::ReadOnly));
    b.boites.Repond(Plateforme::Reponse::Ok);

    MessageEnvoie(QStringLiteral("AB"), QStringLiteral("absent.doc"), QStringLiteral("Ci-joint"), annexe, -1);

    QCOMPARE(b.boites.vues.size(), 1);
    const BoiteVue &v = b.boites.vues.first();
    QCOMPARE(v.icone, Plateforme::Icone::Exclamation);
    QCOMPARE(v.boutons, Plateforme::Boutons::Ok);
    QCOMPARE(v.titre, kTitre);
    QCOMPARE(v.texte, QStringLiteral("Je ne peux pas envoyer le fichier \"") + annexe + QStringLiteral("\" à AB !\r\n\r\n(")
                          + f.errorString() + QLatin1Char(')'));
    // Nothing is delivered and nothing is put in the outbox. A missing attachment would be just as
    // missing at the next flush, so this failure ends the send instead of postponing it, and the
    // text has no closing promise.
    QCOMPARE(Noms(b.messagerie() + QStringLiteral("AB/")), QStringList());
    QVERIFY(!QFileInfo::exists(b.programme() + QStringLiteral("Envoyer")));

    // The next recipient is served as if nothing had happened.
    MessageEnvoie(QStringLiteral("EF"), QStringLiteral("absent.doc"), QStringLiteral("Sans pièce"), QString(), -1);
    QCOMPARE(Noms(b.messagerie() + QStringLiteral("EF/")), QStringList{"ICD.000"});
    QCOMPARE(Dollars(b), QStringList());
    BANC_BOITES_VERIFIE(b);
}

void TestEnvoi::desactivee()
{
    Banc b;
    // A single dash as the folder stands for a mailbox switched off. Sends must then return
    // without a trace: no file, no outbox folder and no box, even with an attachment.
    Session.DossierMessagerie = QStringLiteral("-");
    Session.Initiales = QStringLiteral("CD");
    EtatMessagerie.Statut = StatutMessagerie::Desactivee;
    EtatMessagerie.DossierUtilise = QStringLiteral("-");
    const QStringList avant = Tout(b);

    MessageEnvoie(QStringLiteral("CD"), QStringLiteral("Exécution automatique"), QStringLiteral("Lancé"), QString(), -1);
    Envoie(QStringLiteral("W"), QStringLiteral("CD"), b);

    QStringList apres = Tout(b);
    // This file was made by the test's own helper after the first listing, so it is taken out
    // before the comparison. Anything else that differs comes from the engine.
    apres.removeAll(QStringLiteral("document.bin"));
    QCOMPARE(apres, avant);
    QVERIFY(b.boites.vues.isEmpty());
}

// A recipient's initials become the name of a folder. These rows hold values that would climb out
// of the mailbox, reach another inbox, name a drive or designate the mailbox folder itself when
// empty.
void TestEnvoi::destinataireRefuse_data()
{
    QTest::addColumn<QString>("destinataire");
    QTest::newRow("remontée") << "..";
    QTest::newRow("chemin relatif") << "../EF";
    QTest::newRow("sous-dossier") << "AB/../EF";
    QTest::newRow("barre inverse") << "AB\\x";
    QTest::newRow("lecteur") << "C:";
    QTest::newRow("vide") << "";
    QTest::newRow("blancs") << "   ";
}

void TestEnvoi::destinataireRefuse()
{
    QFETCH(QString, destinataire);
    Banc b;
    Operationnel(b);
    // EF's inbox exists so that "../EF" or "AB/../EF" could lead to a real folder. Without it, a
    // send could fail merely for want of a destination and the test would prove nothing about the
    // refusal.
    QDir().mkpath(b.messagerie() + QStringLiteral("EF"));
    const QStringList avant = Tout(b);
    b.boites.Repond(Plateforme::Reponse::Ok);

    MessageEnvoie(destinataire, QStringLiteral("Objet"), QStringLiteral("Texte"), QString(), -1);

    // The whole tree is unchanged, so the refusal comes before any folder is created, in the
    // outbox as well. A name refused today would be refused by each flush too, and keeping the
    // message would serve no purpose.
    QCOMPARE(Tout(b), avant);
    QCOMPARE(b.boites.vues.size(), 1);
    QCOMPARE(b.boites.vues.first().titre, kTitre);
    QVERIFY(b.boites.vues.first().texte.startsWith(QStringLiteral("Je ne peux pas envoyer le message à ") + destinataire
                                                   + QStringLiteral(" !\r\n\r\n(")));
    BANC_BOITES_VERIFIE(b);
}

void TestEnvoi::localPuisVidage()
{
    Banc b;
    Local(b);
    const QString envoi = b.programme() + QStringLiteral("Envoyer/");
    // The message is written on 3 February and flushed on 4 February, with the clock moved in
    // between. The two moments must differ, or the check on the header's date could not tell which
    // one was used.
    const QDateTime ecrit(QDate(1999, 2, 3), QTime(9, 5));
    Plateforme::MaintenantFixe(ecrit);
    Envoie(QStringLiteral("I"), QStringLiteral("AB"), b, QStringLiteral("Premier"));
    Envoie(QStringLiteral("W"), QStringLiteral("AB"), b, QStringLiteral("document.bin"));
    Envoie(QStringLiteral("Z"), QStringLiteral("AB"), b, QStringLiteral("Rendez-vous"));
    Envoie(QStringLiteral("I"), QStringLiteral("GH"), b, QStringLiteral("Nouveau venu"));

    // All five files carry 000: the I, W and Z prefixes are numbered separately, and the two
    // companions have different names, so none gets in another's way. The outbox is laid out like
    // a mailbox, with one folder per recipient.
    QCOMPARE(Noms(envoi + QStringLiteral("AB")),
             (QStringList{"Agenda.000", "Fichier.000", "ICD.000", "WCD.000", "ZCD.000"}));
    QCOMPARE(Noms(envoi + QStringLiteral("GH")), QStringList{"ICD.000"});
    QVERIFY(!QFileInfo::exists(Session.DossierMessagerie));

    // Back online: AB's inbox already holds a message from CD and another sender's attachment.
    Retour(b);
    const QString ab = b.messagerie() + QStringLiteral("AB/");
    Banc::Ecrit(ab + QStringLiteral("ICD.000"), "déjà là");
    Banc::Ecrit(ab + QStringLiteral("WEF.000"), "message de EF");
    Banc::Ecrit(ab + QStringLiteral("Fichier.000"), "pièce de EF");
    Plateforme::MaintenantFixe(QDateTime(QDate(1999, 2, 4), QTime(8, 0)));

    EnvoisVide();

    QCOMPARE(Noms(ab), (QStringList{"Agenda.000", "Fichier.000", "Fichier.001", "ICD.000", "ICD.001", "WCD.001",
                                    "WEF.000", "ZCD.000"}));
    QCOMPARE(Banc::Lit(ab + QStringLiteral("ICD.000")), QByteArray("déjà là"));
    QCOMPARE(Banc::Lit(ab + QStringLiteral("Fichier.000")), QByteArray("pièce de EF"));
    // The header keeps the moment the message was written, not the moment it left.
    QCOMPARE(Banc::Lit(ab + QStringLiteral("ICD.001")), Message(ecrit, QStringLiteral("Premier"), QStringLiteral("Texte")));
    QCOMPARE(Banc::Lit(ab + QStringLiteral("WCD.001")),
             Message(ecrit, QStringLiteral("document.bin"), QStringLiteral("Texte"), true));
    QCOMPARE(Banc::Lit(ab + QStringLiteral("Fichier.001")), QByteArray("contenu joint"));
    QCOMPARE(Banc::Lit(ab + QStringLiteral("Agenda.000")),
             Plateforme::Encode1252(QStringLiteral("05.03.1999 14:30\tRéunion\tS\t\r\n")));
    // A recipient without an inbox yet gets one.
    QCOMPARE(Noms(b.messagerie() + QStringLiteral("GH")), QStringList{"ICD.000"});
    // Once everything has left, the recipient folders and then the outbox folder itself are
    // removed.
    QVERIFY(!QFileInfo::exists(envoi));
    QCOMPARE(Dollars(b), QStringList());
    BANC_BOITES_VERIFIE(b);
}

void TestEnvoi::vidageReprendSesEnvois()
{
    // A flush stopped half-way leaves its claimed file under a "$" name bearing the user's name;
    // another user of the same program folder may be flushing his own claims right now.
    Banc b;
    Retour(b);
    Session.Initiales = QStringLiteral("CD");
    const QString ab = b.programme() + QStringLiteral("Envoyer/AB/");
    const QByteArray mien = Message(Noel(), QStringLiteral("Repris"), QStringLiteral("Texte"));
    // A claim's name is "$", the original name, the user and a last part that varies, joined by
    // "~". The flush takes back the claims bearing alice, the name the bench's user is expected to
    // have, and restores kind and sender from the middle part.
    Banc::Ecrit(ab + QStringLiteral("$ICD.000~alice~00000000000000aa"), mien);
    Banc::Ecrit(ab + QStringLiteral("$ICD.001~bob~00000000000000bb"), "en cours chez bob");
    Banc::Ecrit(ab + QStringLiteral("$WCD.004~alice~00000000000000cc"), "W repris");
    // The attachment keeps its plain name while its message is claimed, so it must be found from
    // the number 004 in the claim. Both arrive as 000, the inbox being empty.
    Banc::Ecrit(ab + QStringLiteral("Fichier.004"), "sa pièce");

    EnvoisVide();

    const QString boite = b.messagerie() + QStringLiteral("AB/");
    QCOMPARE(Noms(boite), (QStringList{"Fichier.000", "ICD.000", "WCD.000"}));
    QCOMPARE(Banc::Lit(boite + QStringLiteral("ICD.000")), mien);
    QCOMPARE(Banc::Lit(boite + QStringLiteral("WCD.000")), QByteArray("W repris"));
    QCOMPARE(Banc::Lit(boite + QStringLiteral("Fichier.000")), QByteArray("sa pièce"));
    // Bob's claim stays untouched, and it also keeps the recipient's folder from being removed.
    // Delivering it here would send his message twice if his flush is still running.
    QCOMPARE(Noms(ab), QStringList{"$ICD.001~bob~00000000000000bb"});
    BANC_BOITES_VERIFIE(b);
}

void TestEnvoi::remiseUneFois_data()
{
    QTest::addColumn<bool>("inscriptible"); // the claim can be emptied: a restart does not send it either
    QTest::newRow("revendication inscriptible") << true;
    QTest::newRow("revendication en lecture seule") << false;
}

void TestEnvoi::remiseUneFois()
{
    // Delivered, but the outbox will not let the claim go (its folder became read-only): the next
    // flush must not deliver it again, and the user is told.
    // root writes into a read-only folder.
    if (!CommeUtilisateur())
        return;
    QFETCH(bool, inscriptible);
    Banc b;
    Retour(b);
    Session.Initiales = QStringLiteral("CD");
    const QString envoi = b.programme() + QStringLiteral("Envoyer/");
    const QString ab = envoi + QStringLiteral("AB/");
    const QByteArray mien = Message(Noel(), QStringLiteral("Une fois"), QStringLiteral("Texte"));
    const QString revendication = ab + QStringLiteral("$ICD.000~alice~00000000000000aa");
    Banc::Ecrit(revendication, mien);
    const QString boite = b.messagerie() + QStringLiteral("AB/");
    QDir().mkpath(boite);
    // Every folder on the way is opened first, so that the only refusal comes from the recipient's
    // folder in the outbox.
    for (const QString &d : {b.racine(), b.programme(), envoi, b.messagerie(), boite})
        Ouvre(d);
    // Emptying a file depends on its own rights, whereas removing it depends on those of its
    // folder. With a writable claim the engine can cut it to zero bytes although it cannot delete
    // it. With a read-only one, both are refused.
    if (inscriptible)
        Ouvre(revendication);
    else
        QFile::setPermissions(revendication, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    // Read and enter, but no write: the claim can still be listed and read, hence delivered, but
    // not removed or renamed. This must come after the claim has been written.
    QFile::setPermissions(ab, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                  | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
    // One answer is prepared for two flushes. The user must be told the first time, and the second
    // flush must neither deliver nor say anything.
    b.boites.Repond(Plateforme::Reponse::Ok);
    EnvoisVide();
    EnvoisVide();
    Ouvre(ab);

    QCOMPARE(Noms(boite), QStringList{"ICD.000"});
    QCOMPARE(Banc::Lit(boite + QStringLiteral("ICD.000")), mien);
    QCOMPARE(b.boites.vues.size(), 1);
    const QString texte = b.boites.vues.first().texte;
    QVERIFY2(texte.startsWith(QStringLiteral("Je ne peux pas ôter de la boîte d'envoi ce qui a été remis (ICD.000) !\r\n\r\n(")),
             qPrintable(texte));
    QVERIFY2(texte.endsWith(QStringLiteral(")\r\n\r\nIl ne partira pas une seconde fois.")), qPrintable(texte));
    // Emptied, it stays there until the folder lets it go; no later flush, after a restart
    // either, delivers it again.
    QCOMPARE(QFileInfo(revendication).size(), inscriptible ? 0 : mien.size());
    if (inscriptible) {
        // The folder is writable again, so this flush removes the empty claim, and the inbox must
        // still hold a single message.
        EnvoisVide();
        QCOMPARE(Noms(boite), QStringList{"ICD.000"});
        QVERIFY(!QFileInfo::exists(revendication));
    }
    BANC_BOITES_VERIFIE(b);
}

// The second column is a part of the reason the box must contain. It is empty for the first row,
// because that reason is the system's own text and varies from one platform to another.
void TestEnvoi::vidageImpossible_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<QString>("raison");
    QTest::newRow("boîte devenue un fichier") << "fichier" << "";
    QTest::newRow("boîte pleine") << "pleine" << "La boîte de réception de AB est pleine.";
}

void TestEnvoi::vidageImpossible()
{
    QFETCH(QString, obstacle);
    QFETCH(QString, raison);
    Banc b;
    Local(b);
    Envoie(QStringLiteral("I"), QStringLiteral("AB"), b);
    Envoie(QStringLiteral("W"), QStringLiteral("AB"), b);
    const QString envoi = b.programme() + QStringLiteral("Envoyer/AB/");
    // Names and contents are both kept, to prove later that the failed flush put each file back
    // under its first name with the same bytes.
    QMap<QString, QByteArray> avant;
    for (const QString &n : Noms(envoi))
        avant.insert(n, Banc::Lit(envoi + n));
    QCOMPARE(avant.size(), 3);

    Retour(b);
    const QString ab = b.messagerie() + QStringLiteral("AB");
    if (obstacle == QLatin1String("fichier")) {
        Banc::Ecrit(ab, "pas un dossier");
    } else {
        for (int i = 0; i < 1000; ++i) {
            Banc::Ecrit(ab + QStringLiteral("/ICD.%1").arg(i, 3, 10, QLatin1Char('0')), "i");
            Banc::Ecrit(ab + QStringLiteral("/WCD.%1").arg(i, 3, 10, QLatin1Char('0')), "w");
        }
    }
    b.boites.Repond(Plateforme::Reponse::Ok);

    EnvoisVide();

    // One box for the whole flush, not one per message. It counts 2 messages for 3 files, because
    // an attachment goes with its message and is not counted.
    QCOMPARE(b.boites.vues.size(), 1);
    const BoiteVue &v = b.boites.vues.first();
    QCOMPARE(v.icone, Plateforme::Icone::Exclamation);
    QCOMPARE(v.titre, kTitre);
    QVERIFY2(v.texte.startsWith(QStringLiteral("Je ne peux pas envoyer 2 messages de la boîte d'envoi !\r\n\r\n(")), qPrintable(v.texte));
    QVERIFY(v.texte.endsWith(QStringLiteral(")\r\n\r\nJe les garde : ils partiront au prochain démarrage ou au retour de la messagerie.")));
    if (!raison.isEmpty())
        QVERIFY(v.texte.contains(raison));
    // Nothing left the outbox, nothing half-made in the mailbox.
    QMap<QString, QByteArray> apres;
    for (const QString &n : Noms(envoi))
        apres.insert(n, Banc::Lit(envoi + n));
    QCOMPARE(apres, avant);
    QCOMPARE(Dollars(b), QStringList());

    // Once the way is clear the next flush delivers everything.
    if (obstacle == QLatin1String("fichier"))
        QFile::remove(ab);
    else
        QDir(ab).removeRecursively();
    EnvoisVide();
    QCOMPARE(Noms(ab), (QStringList{"Fichier.000", "ICD.000", "WCD.000"}));
    QCOMPARE(Banc::Lit(ab + QStringLiteral("/ICD.000")), avant.value(QStringLiteral("ICD.000")));
    QCOMPARE(Banc::Lit(ab + QStringLiteral("/WCD.000")), avant.value(QStringLiteral("WCD.000")));
    QCOMPARE(Banc::Lit(ab + QStringLiteral("/Fichier.000")), avant.value(QStringLiteral("Fichier.000")));
    QVERIFY(!QFileInfo::exists(b.programme() + QStringLiteral("Envoyer")));
    BANC_BOITES_VERIFIE(b);
}

// Four ways in which AB's inbox cannot take the message although the mailbox was found in order
// just before. All must end the same way: one box, and the message whole in the outbox.
void TestEnvoi::ecritureImpossible_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::newRow("boîte en lecture seule") << "lecture seule";
    QTest::newRow("boîte devenue un fichier") << "fichier";
    QTest::newRow("messagerie disparue depuis la vérification") << "disparue";
    QTest::newRow("boîte remplacée par un lien vers un dossier ouvert") << "lien";
}

void TestEnvoi::ecritureImpossible()
{
    QFETCH(QString, obstacle);
    // root writes into a read-only folder.
    if (obstacle == QLatin1String("lecture seule") && !CommeUtilisateur())
        return;
    Banc b;
    Operationnel(b);
    const QString ab = b.messagerie() + QStringLiteral("AB");
    MessagerieVerifie(); // loads what the check needs while every right is still there
    b.boites.Repond(Plateforme::Reponse::Ok);
    const QByteArray attendu = Message(Noel(), QStringLiteral("Important"), QStringLiteral("À ne pas perdre"));
    if (obstacle == QLatin1String("lecture seule")) {
        QDir().mkpath(ab);
        QFile::setPermissions(ab, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                      QFileDevice::ExeOther | QFileDevice::ReadGroup | QFileDevice::ExeGroup);
    } else if (obstacle == QLatin1String("fichier")) {
        Banc::Ecrit(ab, "pas un dossier");
    } else if (obstacle == QLatin1String("disparue")) {
        // The network share behind the inbox is gone.
        LIEN_CREE(b.racine() + QStringLiteral("/partage/perdu"), ab);
    } else {
        // A member's link leads AB's mail where AB's copy never reads.
        QVERIFY(QDir().mkpath(b.racine() + QStringLiteral("/ailleurs")));
        LIEN_CREE(b.racine() + QStringLiteral("/ailleurs"), ab);
    }

    MessageEnvoie(QStringLiteral("AB"), QStringLiteral("Important"), QStringLiteral("À ne pas perdre"), QString(), -1);
    if (obstacle == QLatin1String("lien")) {
        // Neither the send nor a flush goes through the link.
        b.boites.Repond(Plateforme::Reponse::Ok);
        EnvoisVide();
        QCOMPARE(b.boites.vues.size(), 2);
        QVERIFY2(b.boites.vues.last().texte.startsWith(QStringLiteral("Je ne peux pas envoyer un message de la boîte d'envoi")),
                 qPrintable(b.boites.vues.last().texte));
        QCOMPARE(Noms(b.racine() + QStringLiteral("/ailleurs")), QStringList());
        b.boites.vues.removeLast();
    }

    QCOMPARE(b.boites.vues.size(), 1);
    const BoiteVue &v = b.boites.vues.first();
    QCOMPARE(v.icone, Plateforme::Icone::Exclamation);
    QCOMPARE(v.titre, kTitre);
    QVERIFY2(v.texte.startsWith(QStringLiteral("Je ne peux pas envoyer le message à AB !\r\n\r\n(")), qPrintable(v.texte));
    QVERIFY2(v.texte.endsWith(QStringLiteral(")\r\n\r\n") + kGarde), qPrintable(v.texte));
    // Kept whole in the outbox, nothing half-made anywhere.
    const QString envoi = b.programme() + QStringLiteral("Envoyer/AB/");
    QCOMPARE(Noms(envoi), QStringList{"ICD.000"});
    QCOMPARE(Banc::Lit(envoi + QStringLiteral("ICD.000")), attendu);
    QCOMPARE(Dollars(b), QStringList());

    // It leaves with the next flush once the inbox can be written.
    QFile::remove(ab);
    Ouvre(ab);
    EnvoisVide();
    QCOMPARE(Noms(ab), QStringList{"ICD.000"});
    QCOMPARE(Banc::Lit(ab + QStringLiteral("/ICD.000")), attendu);
    QVERIFY(!QFileInfo::exists(b.programme() + QStringLiteral("Envoyer")));
    BANC_BOITES_VERIFIE(b);
}

void TestEnvoi::localImpossible()
{
    Banc b;
    Local(b);
    // A file takes the place of AB's folder in the outbox. In local mode there is nowhere else to
    // put the message, so the text must end at the reason, without promising that it has been
    // kept.
    Banc::Ecrit(b.programme() + QStringLiteral("Envoyer/AB"), "pas un dossier");
    const QStringList avant = Tout(b);
    b.boites.Repond(Plateforme::Reponse::Ok);

    MessageEnvoie(QStringLiteral("AB"), QStringLiteral("Objet"), QStringLiteral("Texte"), QString(), -1);

    QCOMPARE(b.boites.vues.size(), 1);
    const QString t = b.boites.vues.first().texte;
    QVERIFY2(t.startsWith(QStringLiteral("Je ne peux pas envoyer le message à AB !\r\n\r\n(")) && t.endsWith(QLatin1Char(')')),
             qPrintable(t));
    QCOMPARE(Tout(b), avant);
    BANC_BOITES_VERIFIE(b);
}

// One call for the compose window's recipients: each one's outcome, in the order given, and only the
// one whose inbox refused the message said to have failed.
void TestEnvoi::diffusion()
{
    Banc b;
    Operationnel(b);
    UtilisateursCharge();
    Session.Initiales = QStringLiteral("CD");
    // Row 0 holds no user, so the indices passed below are the table's own: 3 is EF, 1 is AB and 2
    // is CD. The size is checked first because a shorter table would make those indices wrong.
    QCOMPARE(TableUtilisateurs.size(), 4); // AB, CD and EF in rows 1 to 3
    // A file stands where AB's inbox should be: no one, root included, can write a message into it.
    Banc::Ecrit(b.messagerie() + QStringLiteral("AB"), "pas un dossier");
    QTextDocument texte;
    texte.setPlainText(QStringLiteral("Bonjour"));

    // The order differs from the table's on purpose. The results and the recipients line must
    // follow the order requested, and the failure in the middle must not stop CD, who comes after
    // it.
    const QVector<Remise> remises = MessageDiffuse({3, 1, 2}, QStringLiteral("Budget"), texte, QString(), false);

    QCOMPARE(remises.size(), 3);
    QCOMPARE(remises.at(0).Destinataire, QStringLiteral("EF"));
    QCOMPARE(remises.at(0).Etat, EtatRemise::Livree);
    QVERIFY(!remises.at(0).Echec);
    QCOMPARE(remises.at(1).Destinataire, QStringLiteral("AB"));
    // Kept and failed go together: the message is waiting in the outbox, yet Echec is set so that
    // the window can tell the sender it has not arrived.
    QCOMPARE(remises.at(1).Etat, EtatRemise::Gardee);
    QVERIFY(remises.at(1).Echec);
    const QString dit = remises.at(1).Echec->Texte();
    QVERIFY2(dit.startsWith(QStringLiteral("Je ne peux pas envoyer le message à AB !\r\n\r\n(")), qPrintable(dit));
    QVERIFY2(dit.endsWith(kGarde), qPrintable(dit));
    QCOMPARE(remises.at(2).Destinataire, QStringLiteral("CD"));
    QCOMPARE(remises.at(2).Etat, EtatRemise::Livree);
    QVERIFY(!remises.at(2).Echec);
    // The call only tells: the window says it.
    QVERIFY(b.boites.vues.isEmpty());

    // EF does not read rich text: the plain text, headed by the recipients line in the order given.
    QCOMPARE(Banc::Lit(b.messagerie() + QStringLiteral("EF/ICD.000")),
             Message(Noel(), QStringLiteral("Budget"), QStringLiteral("à EF, AB, CD :\r\nBonjour")));
    // CD does: the same words, the recipients line underlined.
    const QString riche = Plateforme::DecodeFichier(Banc::Lit(b.messagerie() + QStringLiteral("CD/ICD.000")));
    QTextDocument lu;
    // The rich text starts after the header's CR LF, hence the 2 added to its position. Parsing it
    // back avoids depending on the exact codes the writer chose.
    Rtf::Lit(riche.mid(riche.indexOf(kCRLF) + 2), &lu);
    QCOMPARE(lu.toPlainText(), QStringLiteral("à EF, AB, CD :\nBonjour"));
    QTextCursor c(&lu);
    // A cursor reports the format of the character before it. Position 1 therefore reads the first
    // letter, which is underlined, and the position at the end of the line reads the colon, which
    // is not.
    c.setPosition(1);
    QVERIFY(c.charFormat().fontUnderline());
    c.setPosition(int(QStringLiteral("à EF, AB, CD :").size()));
    QVERIFY(!c.charFormat().fontUnderline());
    // AB's copy waits in the outbox for his inbox to come back.
    QCOMPARE(Noms(b.programme() + QStringLiteral("Envoyer/AB/")), QStringList{"ICD.000"});
    QCOMPARE(Dollars(b), QStringList());
    BANC_BOITES_VERIFIE(b);
}

// The appointment being sent goes to the rich-text reader alone, the message is archived once, and
// the appointment records its recipients and says so to the windows.
void TestEnvoi::diffusionRendezVous()
{
    Banc b;
    Operationnel(b);
    UtilisateursCharge();
    Session.Initiales = QStringLiteral("CD");
    TableAgenda.resize(2);
    TableAgenda[1].DateHeure = QDateTime(QDate(1999, 3, 5), QTime(14, 30));
    TableAgenda[1].MotCle = QStringLiteral("Réunion");
    TableAgenda[1].Detail = QStringLiteral("Salle 2");
    // This global says which agenda row is being sent. The last argument of the call, true here,
    // is what makes the broadcast use it.
    RendezVousEnvoi = 1;
    // The spy must be in place before the call, as it records only the signals emitted after its
    // creation.
    QSignalSpy change(&moteur(), &Moteur::RendezVousChange);
    QTextDocument texte;
    texte.setPlainText(QStringLiteral("Venez"));

    const QVector<Remise> remises = MessageDiffuse({1, 3}, QStringLiteral("Réunion"), texte, QString(), true);

    QCOMPARE(remises.size(), 2);
    for (const Remise &r : remises) {
        QCOMPARE(r.Etat, EtatRemise::Livree);
        QVERIFY(!r.Echec);
    }
    QCOMPARE(Noms(b.messagerie() + QStringLiteral("AB/")), (QStringList{"Agenda.000", "ZCD.000"}));
    QCOMPARE(Noms(b.messagerie() + QStringLiteral("EF/")), QStringList{"ICD.000"});
    // The note is added after a blank line and the earlier detail is kept. It names every
    // recipient in one line, EF included, although EF did not receive the appointment itself.
    QCOMPARE(TableAgenda.at(1).Detail, QStringLiteral("Salle 2\r\n\r\nEnvoyé à AB, EF"));
    // The row in progress is cleared once sent, so a later message does not carry the same
    // appointment. The cast is needed because QCOMPARE wants both sides of the same type.
    QCOMPARE(RendezVousEnvoi, qint16(-1));
    QCOMPARE(change.size(), 1);
    // The signal carries the row of the appointment changed, and it comes once for the broadcast,
    // not once per recipient.
    QCOMPARE(change.first().first().toInt(), 1);
    QCOMPARE(Noms(b.programme() + QStringLiteral("CD/Envoyés/")).size(), 1);
    BANC_BOITES_VERIFIE(b);
}

void TestEnvoi::boitePleine()
{
    Banc b;
    Operationnel(b);
    const QString ab = b.messagerie() + QStringLiteral("AB/");
    for (int i = 0; i < 1000; ++i)
        Banc::Ecrit(ab + QStringLiteral("ICD.%1").arg(i, 3, 10, QLatin1Char('0')), "ancien");
    b.boites.Repond(Plateforme::Reponse::Ok);

    MessageEnvoie(QStringLiteral("AB"), QStringLiteral("Encore un"), QStringLiteral("Texte"), QString(), -1);

    QCOMPARE(b.boites.vues.size(), 1);
    // When the inbox is full the message goes to the outbox, where CD's first number is still
    // free. Hence the closing sentence here and its absence in the second part.
    QCOMPARE(b.boites.vues.first().texte,
             QStringLiteral("Je ne peux pas envoyer le message à AB !\r\n\r\n(La boîte de réception de AB est pleine : "
                            "1000 messages de CD y attendent déjà.)\r\n\r\n")
                 + kGarde);
    QCOMPARE(Noms(ab).size(), 1000);
    const QString envoi = b.programme() + QStringLiteral("Envoyer/AB/");
    QCOMPARE(Noms(envoi), QStringList{"ICD.000"});

    // In local mode an outbox holding 1000 of them refuses the next one the same way.
    for (int i = 1; i < 1000; ++i)
        Banc::Ecrit(envoi + QStringLiteral("ICD.%1").arg(i, 3, 10, QLatin1Char('0')), "attend");
    Local(b);
    b.boites.Repond(Plateforme::Reponse::Ok);
    MessageEnvoie(QStringLiteral("AB"), QStringLiteral("Encore un"), QStringLiteral("Texte"), QString(), -1);
    QCOMPARE(b.boites.vues.size(), 2);
    // Same reason, but no closing sentence: the outbox is the last resort and it is full, so this
    // message is not kept anywhere.
    QCOMPARE(b.boites.vues.last().texte,
             QStringLiteral("Je ne peux pas envoyer le message à AB !\r\n\r\n(La boîte de réception de AB est pleine : "
                            "1000 messages de CD y attendent déjà.)"));
    QCOMPARE(Noms(envoi).size(), 1000);
    QCOMPARE(Dollars(b), QStringList());
    BANC_BOITES_VERIFIE(b);
}

void TestEnvoi::uneSeuleListe()
{
    Banc b;
    Operationnel(b);
    const QString ab = b.messagerie() + QStringLiteral("AB/");
    // Numbers 000 to 998 are taken, the worst case for a search that would go back to the folder
    // for each candidate. The send must find 999 from a single listing, which matters when the
    // mailbox is on a slow network share.
    for (int i = 0; i < 999; ++i)
        Banc::Ecrit(ab + QStringLiteral("ICD.%1").arg(i, 3, 10, QLatin1Char('0')), "ancien");
    // Read just before the send, since the counter runs for the whole process. The difference is
    // taken before Noms is called again.
    const int avant = ListagesCompte();

    MessageEnvoie(QStringLiteral("AB"), QStringLiteral("Le dernier"), QStringLiteral("Texte"), QString(), -1);

    QCOMPARE(ListagesCompte() - avant, 1);
    QCOMPARE(Banc::Lit(ab + QStringLiteral("ICD.999")), Message(Noel(), QStringLiteral("Le dernier"), QStringLiteral("Texte")));
    QCOMPARE(Noms(ab).size(), 1000);
    BANC_BOITES_VERIFIE(b);
}

// The session belongs to AB. A line leads to a deletion only if it points into AB's own inbox.
// Otherwise it is kept if it points into another user's inbox, or dropped if it points anywhere
// else.
void TestEnvoi::destructions_data()
{
    QTest::addColumn<QString>("ligne");   // {M}: the mailbox folder, {R}: the bench's root
    QTest::addColumn<QString>("vise");    // the file the line aims at, from the root
    QTest::addColumn<bool>("detruit");
    QTest::addColumn<bool>("garde");      // the line stays in "Détruire.dat" for its owner

    QTest::newRow("message de sa boîte") << "{M}AB/ICD.000" << "messagerie/AB/ICD.000" << true << false;
    // The line says "ICD.001" while the file is "Icd.001". The file must be found by ignoring case
    // even where the file system does not.
    QTest::newRow("nom écrit en capitales") << "{M}AB/ICD.001" << "messagerie/AB/Icd.001" << true << false;
    QTest::newRow("compagnon en capitales") << "{M}AB/FICHIER.000" << "messagerie/AB/Fichier.000" << true << false;
    QTest::newRow("blancs autour") << "  {M}AB/ICD.000  " << "messagerie/AB/ICD.000" << true << false;
    QTest::newRow("boîte d'un autre utilisateur") << "{M}EF/IEF.000" << "messagerie/EF/IEF.000" << false << true;
    // The path is judged by where it leads, not by how it begins: this one starts in AB's inbox
    // but reaches EF's, so it is treated as EF's line and kept.
    QTest::newRow("remontée vers une autre boîte") << "{M}AB/../EF/IEF.000" << "messagerie/EF/IEF.000" << false << true;
    // Going up twice leaves the mailbox, so no user will ever own this line and it is dropped from
    // the list.
    QTest::newRow("remontée hors de la messagerie") << "{M}AB/../../secret.txt" << "secret.txt" << false << false;
    QTest::newRow("hors de la messagerie") << "{R}/secret.txt" << "secret.txt" << false << false;
    // The file is in the mailbox but in nobody's inbox. Deleting it would take away the list of
    // users.
    QTest::newRow("fichier de la messagerie") << "{M}Utilisateurs.dat" << "messagerie/Utilisateurs.dat" << false << false;
    // The name is inside AB's inbox but the link leads outside. The target must survive and the
    // line is dropped.
    QTest::newRow("lien vers l'extérieur") << "{M}AB/lien.000" << "secret.txt" << false << false;
}

void TestEnvoi::destructions()
{
    QFETCH(QString, ligne);
    QFETCH(QString, vise);
    QFETCH(bool, detruit);
    QFETCH(bool, garde);
    Banc b;
    Operationnel(b, QStringLiteral("AB"));
    const QString m = b.messagerie();
    for (const QString &f : {QStringLiteral("AB/ICD.000"), QStringLiteral("AB/Icd.001"), QStringLiteral("AB/Fichier.000"),
                             QStringLiteral("EF/IEF.000")})
        Banc::Ecrit(m + f, "message");
    Banc::Ecrit(b.racine() + QStringLiteral("/secret.txt"), "secret");
    LIEN_CREE(b.racine() + QStringLiteral("/secret.txt"), m + QStringLiteral("AB/lien.000"));
    ligne.replace(QStringLiteral("{M}"), m).replace(QStringLiteral("{R}"), b.racine());
    const QString liste = b.programme() + QStringLiteral("Détruire.dat");
    // The list starts with a line of blanks, which must be skipped without harm. When the list is
    // rewritten for another user this line is gone, as the comparison below expects the kept line
    // alone.
    Banc::Ecrit(liste, Plateforme::Encode1252(QStringLiteral("   \r\n") + ligne + kCRLF));

    DestructionsTraite();

    QCOMPARE(QFileInfo::exists(b.racine() + QLatin1Char('/') + vise), !detruit);
    QVERIFY(QFileInfo::exists(b.racine() + QStringLiteral("/secret.txt")));
    if (garde)
        QCOMPARE(Banc::Lit(liste), Plateforme::Encode1252(ligne + kCRLF));
    else
        QVERIFY(!QFileInfo::exists(liste));
    BANC_BOITES_VERIFIE(b);
}

void TestEnvoi::destructionsMessagerieAbsente()
{
    Banc b;
    Operationnel(b, QStringLiteral("AB"));
    Banc::Ecrit(b.messagerie() + QStringLiteral("AB/ICD.000"), "message");
    const QByteArray contenu = (b.messagerie() + QStringLiteral("AB/ICD.000\r\n")).toUtf8();
    const QString liste = b.programme() + QStringLiteral("Détruire.dat");
    Banc::Ecrit(liste, contenu);
    const QString reel = b.messagerie();
    // The session now points to a folder that does not exist. The lines then cannot be judged, and
    // treating them as outside the mailbox would drop them for good, so the list must stay byte
    // for byte as it was.
    Session.DossierMessagerie = b.racine() + QStringLiteral("/serveur/");

    DestructionsTraite();

    QCOMPARE(Banc::Lit(liste), contenu);
    QVERIFY(QFileInfo::exists(reel + QStringLiteral("AB/ICD.000")));

    Session.DossierMessagerie = reel;
    DestructionsTraite();
    QVERIFY(!QFileInfo::exists(reel + QStringLiteral("AB/ICD.000")));
    QVERIFY(!QFileInfo::exists(liste));
}

void TestEnvoi::destructionsListeFigee_data()
{
    QTest::addColumn<bool>("autre"); // a line of another user stays: the list is rewritten, not removed
    QTest::newRow("liste à effacer") << false;
    QTest::newRow("liste à réécrire") << true;
}

void TestEnvoi::destructionsListeFigee()
{
    // The list cannot be changed: nothing is deleted, or the next return would delete it again,
    // perhaps a new message that took the same name meanwhile.
    // root writes into a read-only folder.
    if (!CommeUtilisateur())
        return;
    QFETCH(bool, autre);
    Banc b;
    Operationnel(b, QStringLiteral("AB"));
    const QString m = b.messagerie();
    Banc::Ecrit(m + QStringLiteral("AB/ICD.000"), "message");
    // EF's inbox exists, though not the file named in the list. The line must still be kept,
    // because it is up to its owner to settle it.
    QDir().mkpath(m + QStringLiteral("EF"));
    const QString liste = b.programme() + QStringLiteral("Détruire.dat");
    QString lignes = m + QStringLiteral("AB/ICD.000") + kCRLF;
    if (autre)
        lignes += m + QStringLiteral("EF/IEF.000") + kCRLF;
    Banc::Ecrit(liste, lignes.toUtf8());
    for (const QString &d : {b.racine(), m, m + QStringLiteral("AB")})
        Ouvre(d);
    // The program folder holds the list, so closing it prevents the list from being removed or
    // replaced. The inbox stays writable, so the message survives only because the list is updated
    // before any deletion.
    QFile::setPermissions(b.programme(), QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                             | QFileDevice::ExeOther | QFileDevice::ReadGroup | QFileDevice::ExeGroup);
    b.boites.Repond(Plateforme::Reponse::Ok);
    DestructionsTraite();
    Ouvre(b.programme());

    QVERIFY(QFileInfo::exists(m + QStringLiteral("AB/ICD.000")));
    QCOMPARE(Banc::Lit(liste), lignes.toUtf8());
    BANC_ERREUR_VERIFIE(b, "Je ne peux pas mettre à jour la liste des effacements \"" + liste + "\" !\r\n\r\n(");

    // With the rights restored, the same call deletes the message. The list goes when it is empty
    // and stays when it still has EF's line.
    DestructionsTraite();
    QVERIFY(!QFileInfo::exists(m + QStringLiteral("AB/ICD.000")));
    QCOMPARE(QFileInfo::exists(liste), autre);
}

void TestEnvoi::destructionRefusee()
{
    // A file that cannot be deleted now stays on the list, for the next return of the mailbox.
    // root writes into a read-only folder.
    if (!CommeUtilisateur())
        return;
    Banc b;
    Operationnel(b, QStringLiteral("AB"));
    const QString m = b.messagerie();
    const QString message = m + QStringLiteral("AB/ICD.000");
    Banc::Ecrit(message, "message");
    const QString liste = b.programme() + QStringLiteral("Détruire.dat");
    Banc::Ecrit(liste, (message + kCRLF).toUtf8());
    for (const QString &d : {b.racine(), b.programme(), m})
        Ouvre(d);
    // The reverse of destructionsListeFigee: the list can be changed but the inbox refuses the
    // deletion. No answer is prepared, as this failure is silent and is simply tried again later.
    QFile::setPermissions(m + QStringLiteral("AB"), QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                                        | QFileDevice::ExeOther | QFileDevice::ReadGroup | QFileDevice::ExeGroup);
    DestructionsTraite();
    Ouvre(m + QStringLiteral("AB"));

    QVERIFY(QFileInfo::exists(message));
    QCOMPARE(Banc::Lit(liste), (message + kCRLF).toUtf8());
    DestructionsTraite();
    QVERIFY(!QFileInfo::exists(message));
    QVERIFY(!QFileInfo::exists(liste));
    BANC_BOITES_VERIFIE(b);
}

// Paths are given from the root. Missing parents are created along the way, with or without a
// final slash, and blanks around the whole path are ignored.
void TestEnvoi::dossiers_data()
{
    QTest::addColumn<QString>("chemin");  // from the root
    QTest::addColumn<QString>("cree");    // the folder that must exist afterwards, empty: none
    QTest::newRow("plusieurs niveaux, barre finale") << "/a/b/c/" << "a/b/c";
    QTest::newRow("sans barre finale") << "/a/b" << "a/b";
    QTest::newRow("blancs autour") << "  /x/y/  " << "x/y";
    // A folder cannot be made below a file. The call must give up without a result and without
    // replacing the file.
    QTest::newRow("sous un fichier") << "/secret.txt/z/" << "";
}

void TestEnvoi::dossiers()
{
    QFETCH(QString, chemin);
    QFETCH(QString, cree);
    Banc b;
    Banc::Ecrit(b.racine() + QStringLiteral("/secret.txt"), "secret");
    // The blanks must surround the full path. Merely putting the root in front of "  /x/y/  "
    // would place them in the middle, where they would be part of a folder's name.
    const QString c = chemin.startsWith(QLatin1Char(' ')) ? QStringLiteral("  ") + b.racine() + chemin.trimmed() + QStringLiteral("  ")
                                                          : b.racine() + chemin;

    DossierCree(c);

    if (cree.isEmpty()) {
        QVERIFY(!DossierExiste(c.trimmed()));
        QCOMPARE(Banc::Lit(b.racine() + QStringLiteral("/secret.txt")), QByteArray("secret"));
    } else {
        QVERIFY(QFileInfo(b.racine() + QLatin1Char('/') + cree).isDir());
        QVERIFY(DossierExiste(b.racine() + QLatin1Char('/') + cree + QLatin1Char('/')));
        QVERIFY(DossierExiste(b.racine() + QLatin1Char('/') + cree));
    }
    // A file is not a folder, and an empty path does not stand for the current one.
    QVERIFY(!DossierExiste(b.racine() + QStringLiteral("/secret.txt")));
    QVERIFY(!DossierExiste(QString()));
}

namespace {
// Boxes during which the poll timer ticks once, as it does under a real box's event loop.
class BoitesAvecTic final : public Plateforme::Boites
{
public:
    int vues = 0;
    Plateforme::Reponse Message(Plateforme::Icone, const QString &, const QString &, Plateforme::Boutons) override
    {
        // The count goes up before the check is called. If that check opened another box, it would
        // find 1 here and return at once, so a re-entry shows as a count above 1 instead of an
        // endless recursion.
        if (vues++ == 0)
            MessagerieVerifie();
        return Plateforme::Reponse::Ok;
    }
    std::optional<QString> Saisie(const QString &, const QString &, const QString &) override { return std::nullopt; }
    QString FichierOuvrir(const QString &, const QString &, const QString &, const QString &) override { return {}; }
    QString FichierEnregistrer(const QString &, const QString &, const QString &, const QString &) override { return {}; }
};
}

// The way back from local mode tells of a message it cannot deliver; the tick under that box finds
// the change of status under way and does not make it a second time (a second flush, a second box).
void TestEnvoi::retourSansReentree()
{
    Banc b;
    Local(b);
    Envoie(QStringLiteral("I"), QStringLiteral("AB"), b);
    b.MessagerieCree({QStringLiteral("U=AB\tbob\t-1\t"), QStringLiteral("U=CD\tcarole\t-1\t")});
    // The state is set back to local after the mailbox is created, so that the check starts from
    // local mode and finds a mailbox that has returned.
    EtatMessagerie.Statut = StatutMessagerie::Locale;
    EtatMessagerie.DossierUtilise = b.programme();
    QVERIFY(QDir().mkpath(b.racine() + QStringLiteral("/ailleurs")));
    // AB's inbox is a link to another folder, which deliveries refuse to follow. This guarantees
    // that the flush fails and opens the box the test needs.
    QVERIFY(QFile::link(b.racine() + QStringLiteral("/ailleurs"), b.messagerie() + QStringLiteral("AB")));
    BoitesAvecTic boites;
    Plateforme::BoitesInstalle(&boites);

    MessagerieVerifie();

    // The bench's boxes are put back before the checks. A failed check returns at once, and the
    // local object would be destroyed while still installed.
    Plateforme::BoitesInstalle(&b.boites);
    QCOMPARE(boites.vues, 1);
    // A message that cannot be delivered does not hold back the change of status: the mailbox is
    // in service and the message waits in the outbox.
    QCOMPARE(EtatMessagerie.Statut, StatutMessagerie::Operationnelle);
    QCOMPARE(Noms(b.programme() + QStringLiteral("Envoyer/AB")), QStringList{"ICD.000"});
}

void TestEnvoi::dossiersOuvertsCommeLaBoite_data()
{
    QTest::addColumn<int>("boite");   // the rights of the mailbox folder
    QTest::addColumn<int>("attendu"); // those of the inbox a colleague makes there
    // The sticky bit is not passed on: 01777 gives 0777. In a sticky folder only the owner of a
    // file or of the folder may remove it, so a recipient could not delete what others left in an
    // inbox made by a colleague.
    QTest::newRow("ouverte à tous, collante") << 01777 << 0777;
    QTest::newRow("ouverte au groupe") << 0770 << 0770;
    QTest::newRow("fermée") << 0700 << 0700;
}

// The sender makes the recipient's inbox: under the sender's usual umask the recipient could
// then never remove a message from it, on a mailbox shared by the users of one machine.
void TestEnvoi::dossiersOuvertsCommeLaBoite()
{
#ifndef Q_OS_UNIX
    QSKIP("the rights of a Windows folder come from its parent");
#else
    QFETCH(int, boite);
    QFETCH(int, attendu);
    Banc b;
    const QString racine = b.racine() + QStringLiteral("/boite");
    QVERIFY(QDir().mkdir(racine));
    // The rights are set explicitly because those given at creation pass through the umask of
    // whoever runs the tests.
    QCOMPARE(::chmod(QFile::encodeName(racine).constData(), mode_t(boite)), 0);
    // A umask of 022 takes write access from group and others, so a folder created plainly would
    // get 0755 instead of the expected 0777. It applies to the whole process and is restored
    // before the checks, which may return early.
    const mode_t avant = ::umask(022);

    // Two levels are created in one call, and both are checked below, so the rights must be
    // applied to each new folder and not just to the last one.
    DossierCree(racine + QStringLiteral("/AB/Reçus/"));

    ::umask(avant);
    for (const char *d : {"/AB", "/AB/Reçus"}) {
        struct stat s{};
        QCOMPARE(::stat(QFile::encodeName(racine + QString::fromUtf8(d)).constData(), &s), 0);
        // The mask keeps the special bits as well, so a sticky bit copied by mistake would make
        // the first row fail.
        QCOMPARE(int(s.st_mode & 07777), attendu | 0700);
    }
#endif
}

// Starts a core application without a graphical display. The tests can do without one because the
// boxes are answered by objects they install themselves.
QTEST_GUILESS_MAIN(TestEnvoi)
#include "tst_envoi.moc"
