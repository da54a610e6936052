// Reception: headers, the inbox index, what the windows are told of it, the local copy of the inbox.
#include "Banc.h"
#include "engine/core/Moteur.h"
#include "engine/core/Session.h"
#include "engine/core/Veille.h"
#include "engine/mailbox/Messages.h"
#include "engine/mailbox/Reception.h"
#include "Outils.h"
#include "platform/Fichiers.h"
#include "platform/Systeme.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <numeric>

using namespace Noyau;

namespace {
// Arguments come in the order a message header writes them, day first, while QDate wants the year
// first. The year is given in full: Moment(3, 2, 1999, 9, 5) is 3 February 1999 at 09:05.
QDateTime Moment(int j, int m, int a, int h, int mi) { return QDateTime(QDate(a, m, j), QTime(h, mi)); }

// What the engine tells the windows of the received messages, in order: "chargés", "partis" with
// the new index of each element and how many left, "ajoutés" with the first new element.
class Journal : public QObject
{
public:
    // Records from its construction on, so a test builds it after the steps whose signals it wants
    // left out. Passing this as context ends the connections with the Journal, so a test can use
    // one in a block and start afresh with a second.
    Journal()
    {
        connect(&moteur(), &Moteur::MessagesCharges, this, [this] { evenements << QStringLiteral("chargés"); });
        // The vector is indexed by the old row and holds the new one, 0 for a row that left. Row 0
        // is no message and maps to itself, so 0 is free to mean gone: "0,1,0,2" keeps row 1,
        // drops row 2 and moves row 3 to 2.
        connect(&moteur(), &Moteur::MessagesPartis, this, [this](const QVector<int> &nouveau, int partis) {
            QStringList n;
            for (int i : nouveau)
                n << QString::number(i);
            evenements << QStringLiteral("partis %1 : %2").arg(partis).arg(n.join(QLatin1Char(',')));
        });
        connect(&moteur(), &Moteur::MessagesAjoutes, this,
                [this](int premier) { evenements << QStringLiteral("ajoutés %1").arg(premier); });
    }
    QStringList evenements;
};
}

class tst_Reception : public QObject
{
    Q_OBJECT

    std::unique_ptr<Banc> b;

    // Inbox of the user AL that init sets up. The path is made by plain concatenation, so
    // messagerie() has to end with a slash.
    QString boite() const { return b->messagerie() + QStringLiteral("AL/"); }
    // Where the engine keeps its copy of that inbox, under the program folder. Tests read it after
    // a load or a poll, or plant files in it beforehand.
    QString copie() const { return b->programme() + QStringLiteral("AL/"); }
    static QStringList Noms() { return Banc::NomsRecus(); }
    // The lines the message list shows for the table.
    static QStringList Lignes()
    {
        // Starts at 1 because row 0 of the table is no message: an empty inbox gives a size of 1,
        // and the sizes checked in these tests count that row.
        QStringList r;
        for (int i = 1; i < TableMessages.size(); ++i)
            r << MessageLigne(i);
        return r;
    }
    static QStringList Contenu(const QString &dossier)
    {
        // Hidden files are asked for so that one copied by mistake would show. Folders are not
        // listed, so a test that cares about one checks it apart. Sorting by name lets the
        // expected lists be written in a fixed order.
        QStringList n = QDir(dossier).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
        return n;
    }

private Q_SLOTS:
    void init()
    {
        // QTest calls init before each test function and each of its data rows, so every row works
        // in a Banc of its own. The initials are set by hand because these tests do not load the
        // user directory, which is where UtilisateursCharge would take them from.
        b = std::make_unique<Banc>();
        b->MessagerieCree({QStringLiteral("U=AL\talice\t-1\t")});
        Session.Initiales = QStringLiteral("AL");
        EtatMessagerie.Statut = StatutMessagerie::Operationnelle;
    }
    // QTest also calls this when a check has failed, so a broken row does not leave its Banc to
    // the next one.
    void cleanup() { b.reset(); }

    void entete_data()
    {
        QTest::addColumn<QString>("ligne");
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QString>("objet");
        // The date field starts at column 36 and takes 14 characters ("03.02.99 09:05"), so the
        // subject starts at column 50. The rows built with this prefix put their text exactly
        // there.
        const QString e = QString(36, QLatin1Char(' '));
        // The day a message gets when its date cannot be read. Date and time fall back separately:
        // a bad date keeps a good time, and a bad time becomes midnight on a good date.
        const QDate zero(1899, 12, 30);
        QTest::newRow("format exact") << e + "03.02.99 09:05Réunion" << Moment(3, 2, 1999, 9, 5) << "Réunion";
        QTest::newRow("heure avec un point") << e + "03.02.99 09.05Réunion" << Moment(3, 2, 1999, 9, 5) << "Réunion";
        // Digits are taken by position, so the characters between them do not matter, and the
        // subject follows the last minute digit even without a blank.
        QTest::newRow("autres séparateurs") << e + "03/02/99_09h05x" << Moment(3, 2, 1999, 9, 5) << "x";
        QTest::newRow("an 00") << e + "01.01.00 00:00" << Moment(1, 1, 2000, 0, 0) << "";
        // This row and the next fix the turn of the two-digit years: 29 is read as 2029, 30 as
        // 1930.
        QTest::newRow("an 29") << e + "31.12.29 23:59" << Moment(31, 12, 2029, 23, 59) << "";
        QTest::newRow("an 30") << e + "01.01.30 12:00" << Moment(1, 1, 1930, 12, 0) << "";
        QTest::newRow("an 99") << e + "24.12.99 14:05" << Moment(24, 12, 1999, 14, 5) << "";
        QTest::newRow("lettres dans la date") << e + "ab.cd.ef 10:30Objet" << QDateTime(zero, QTime(10, 30)) << "Objet";
        // All digits, but February has no 30th: the date falls back as a whole instead of rolling
        // over into March, and 10:30 is kept.
        QTest::newRow("jour qui n'existe pas") << e + "30.02.99 10:30" << QDateTime(zero, QTime(10, 30)) << "";
        QTest::newRow("heure impossible") << e + "03.02.99 25:00" << Moment(3, 2, 1999, 0, 0) << "";
        QTest::newRow("lettres dans l'heure") << e + "03.02.99 hh:mm" << Moment(3, 2, 1999, 0, 0) << "";
        QTest::newRow("ligne courte") << e + "03.02" << QDateTime(zero, QTime(0, 0)) << "";
        QTest::newRow("ligne vide") << QString() << QDateTime(zero, QTime(0, 0)) << "";
        // The subject is neither trimmed nor squeezed; its leading, inner and trailing blanks all
        // come through.
        QTest::newRow("objet tel quel") << e + "03.02.99 09:05  deux  blancs " << Moment(3, 2, 1999, 9, 5)
                                        << "  deux  blancs ";
        // Here the date stands at column 0 and the blanks after it fill columns 14 to 49. The date
        // field is therefore blank, while "Objet" still lands on column 50 and is read as the
        // subject.
        QTest::newRow("sans blancs devant") << "03.02.99 09:05" + e + "Objet" << QDateTime(zero, QTime(0, 0))
                                            << "Objet";
    }
    void entete()
    {
        QFETCH(QString, ligne);
        QFETCH(QDateTime, date);
        QFETCH(QString, objet);
        const EnteteMessage m = EnteteLit(ligne);
        QCOMPARE(m.DateEnvoi, date);
        QCOMPARE(m.Objet, objet);
    }

    void premiereLigne_data()
    {
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<QString>("ligne");
        QTest::newRow("CR LF") << QByteArray("un\r\ndeux\r\n") << "un";
        QTest::newRow("LF") << QByteArray("un\ndeux") << "un";
        QTest::newRow("sans fin de ligne") << QByteArray("un") << "un";
        QTest::newRow("vide") << QByteArray() << "";
        // A lone 0xE9 is not valid UTF-8, so the bytes are read as Windows-1252, where 0x80 is the
        // euro sign. The next row holds a valid UTF-8 pair and must give the same accented letter.
        QTest::newRow("Windows-1252") << QByteArray("R\xe9union \x80\r\n") << "Réunion €";
        QTest::newRow("UTF-8") << QByteArray("R\xc3\xa9union\r\n") << "Réunion";
    }
    void premiereLigne()
    {
        QFETCH(QByteArray, octets);
        QFETCH(QString, ligne);
        QCOMPARE(PremiereLigne(octets), ligne);
    }

    void noms_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<bool>("message");
        QTest::addColumn<QString>("expediteur");
        QTest::newRow("message seul") << "IAB.000" << true << "AB";
        QTest::newRow("avec fichier") << "WCD.001" << true << "CD";
        // A name may carry no sender at all and still be a message; the sender is then empty.
        // Without a dot, as in the next row, everything after the first letter is the sender.
        QTest::newRow("sans initiales") << "I.000" << true << "";
        QTest::newRow("sans point") << "IABC" << true << "ABC";
        QTest::newRow("fichier joint") << "FICHIER.001" << false << "";
        // The joined file is recognised whatever its case, since other machines write it in either
        // form.
        QTest::newRow("fichier joint, casse de l'expéditeur") << "Fichier.001" << false << "";
        QTest::newRow("rendez-vous") << "AGENDA.004" << false << "";
        QTest::newRow("en cours d'écriture") << "$TEMP.000" << false << "";
        QTest::newRow("caché") << ".IAB.000" << false << "";
    }
    void noms()
    {
        QFETCH(QString, nom);
        QFETCH(bool, message);
        QFETCH(QString, expediteur);
        QCOMPARE(EstNomMessage(nom), message);
        // For names that are no message the third column is only a filler; what ExpediteurDuNom
        // gives for them is not checked.
        if (message)
            QCOMPARE(ExpediteurDuNom(nom), expediteur);
    }

    // A message written by another machine, in its exact bytes: indexed, copied, announced once.
    void nouveauMessage()
    {
        // Loading the empty inbox first makes the message an arrival found by the poll. The
        // Journal is created after this, so "chargés" is not in its list.
        MessagesCharge();
        QCOMPARE(TableMessages.size(), 1);
        const QByteArray message = Banc::Message("03.02.99 09:05", "Planning d'\xe9t\xe9.xls",
                                                 "Planning d'\xe9t\xe9.xls\r\nVoici le fichier \xe0 jour.");
        // The length is given because the data starts with a zero byte: built from the literal
        // alone, the array would be empty. The ten bytes also hold a CR LF and a 0x1A, which a
        // copy made in text mode could alter.
        const QByteArray joint("\x00\x01\xff\r\n\x1a fin", 10);
        Banc::Ecrit(boite() + "WBO.000", message);
        Banc::Ecrit(boite() + "Fichier.000", joint);
        Journal j;
        MessagesRecoit();
        QCOMPARE(Lignes(), QStringList{QStringLiteral("03.02 09:05 BO Planning d'été.xls")});
        QCOMPARE(TableMessages.at(1).Present, qint16(-1));
        // The message and the file that goes with it, which shares its extension 000, must both
        // reach the local copy with their bytes unchanged.
        QCOMPARE(Banc::Lit(copie() + "WBO.000"), message);
        QCOMPARE(Banc::Lit(copie() + "Fichier.000"), joint);
        QCOMPARE(j.evenements, QStringList{QStringLiteral("ajoutés 1")});
        // Met once: the next poll adds nothing and tells nothing.
        MessagesRecoit();
        QCOMPARE(TableMessages.size(), 2);
        QCOMPARE(j.evenements, QStringList{QStringLiteral("ajoutés 1")});
        BANC_BOITES_VERIFIE(*b);
    }

    // Loads and polls, in the order the windows show them: sorted by date on a load, the new ones
    // after the known ones at a poll, the vanished told before the arrivals.
    void releves_data()
    {
        QTest::addColumn<QStringList>("avant");    // "name day subject" in the inbox at the load
        QTest::addColumn<QStringList>("partent");
        QTest::addColumn<QStringList>("arrivent"); // "name day subject"
        QTest::addColumn<QStringList>("lignes");
        QTest::addColumn<QStringList>("evenements");
        // The files are listed in name order, days 3, 1, 2, and the load has to put them in date
        // order. The poll that follows finds nothing new, hence no events.
        QTest::newRow("chargement trié") << QStringList{"IAB.000 3 trois", "IAB.001 1 un", "ICD.000 2 deux"} << QStringList{}
                                         << QStringList{}
                                         << QStringList{"01.01 08:00 AB un", "02.01 08:00 CD deux", "03.01 08:00 AB trois"}
                                         << QStringList{};
        // Listed CD before EF, but EF was written first.
        QTest::newRow("ordre des ajouts") << QStringList{"IAB.000 1 ancien"} << QStringList{}
                                          << QStringList{"ICD.000 5 cinq", "IEF.000 2 deux"}
                                          << QStringList{"01.01 08:00 AB ancien", "02.01 08:00 EF deux", "05.01 08:00 CD cinq"}
                                          << QStringList{"ajoutés 2"};
        // One entry for each old row, row 0 included: AB stays at 1, CD is gone and gives 0, EF
        // moves from 3 to 2.
        QTest::newRow("disparition") << QStringList{"IAB.000 1 un", "ICD.000 2 deux", "IEF.000 3 trois"}
                                     << QStringList{"ICD.000"} << QStringList{}
                                     << QStringList{"01.01 08:00 AB un", "03.01 08:00 EF trois"}
                                     << QStringList{"partis 1 : 0,1,0,2"};
        // Four entries although the load left three rows: the arrival already stands at row 3 when
        // the departure is told, and moves to 2 with it. "ajoutés 2" then gives its place after
        // the removal.
        QTest::newRow("arrivée et départ") << QStringList{"IAB.000 1 un", "ICD.000 2 deux"} << QStringList{"IAB.000"}
                                           << QStringList{"IEF.000 3 trois"}
                                           << QStringList{"02.01 08:00 CD deux", "03.01 08:00 EF trois"}
                                           << QStringList{"partis 1 : 0,0,1,2", "ajoutés 2"};
        // Two names that differ only in case stand for one message, as on the office's file servers
        // (where the system's own names are one name, a folder cannot hold both).
        if (Plateforme::CasseDesNoms() == Qt::CaseSensitive)
            QTest::newRow("même nom en capitales") << QStringList{"IAB.000 1 premier", "iab.000 2 second"}
                                               << QStringList{} << QStringList{}
                                               << QStringList{"01.01 08:00 AB premier"}
                                               << QStringList{"partis 1 : 0,1,0"};
    }
    void releves()
    {
        QFETCH(QStringList, avant);
        QFETCH(QStringList, partent);
        QFETCH(QStringList, arrivent);
        QFETCH(QStringList, lignes);
        QFETCH(QStringList, evenements);
        // Writes one message from its "name day subject" text, dated in January 1998 at 08:00. Day
        // 3 is 1 January plus 2 days, "03.01.98"; the subject is all that follows the second
        // blank.
        const auto depose = [this](const QString &m) {
            const QDate jour = QDate(1998, 1, 1).addDays(m.section(QLatin1Char(' '), 1, 1).toInt() - 1);
            Banc::Ecrit(boite() + m.section(QLatin1Char(' '), 0, 0),
                        Banc::Message(jour.toString("dd.MM.yy").toLatin1() + " 08:00", m.section(QLatin1Char(' '), 2).toUtf8()));
        };
        for (const QString &m : avant)
            depose(m);
        {
            // The block ends this Journal before the inbox changes, so the second one below holds
            // the events of the poll alone.
            Journal j;
            MessagesCharge();
            QCOMPARE(j.evenements, QStringList{QStringLiteral("chargés")});
        }
        for (const QString &nom : partent)
            QVERIFY(QFile::remove(boite() + nom));
        for (const QString &m : arrivent)
            depose(m);
        Journal j;
        MessagesRecoit();
        QCOMPARE(Lignes(), lignes);
        QCOMPARE(j.evenements, evenements);
    }

    // Older, but found later: it comes last.
    void trouvePlusTard()
    {
        // Three messages met at three moments: one by the load, one by a first poll, one by a
        // second. The last is dated 1 December 1997, before both others, yet stands at row 3: a
        // poll does not sort again what the table already holds.
        Banc::Ecrit(boite() + "IAB.000", Banc::Message("01.01.98 08:00", "ancien"));
        MessagesCharge();
        Banc::Ecrit(boite() + "IEF.000", Banc::Message("02.01.98 08:00", "deux"));
        MessagesRecoit();
        Banc::Ecrit(boite() + "IGH.000", Banc::Message("01.12.97 08:00", "plus ancien"));
        Journal j;
        MessagesRecoit();
        QCOMPARE(Noms(), (QStringList{"IAB.000", "IEF.000", "IGH.000"}));
        QCOMPARE(j.evenements, QStringList{QStringLiteral("ajoutés 3")});
    }

    // The same inbox goes through the load and through the poll; both must pick the same messages,
    // though they do not copy the same files.
    void filtrage_data()
    {
        QTest::addColumn<bool>("parReception");
        QTest::newRow("liste refaite") << false;
        QTest::newRow("relève") << true;
    }
    void filtrage()
    {
        QFETCH(bool, parReception);
        for (const char *n : {"IAB.000", "WCD.001", "FICHIER.001", "AGENDA.004", "$TEMP.000", ".IEF.000"})
            Banc::Ecrit(boite() + n, Banc::Message("01.02.98 10:00", n));
        // A folder with the name of a message: it must neither enter the index nor be copied.
        QVERIFY(QDir().mkpath(boite() + "IGH.000"));
        if (parReception)
            MessagesRecoit();
        else
            MessagesCharge();
        QCOMPARE(Noms(), (QStringList{"IAB.000", "WCD.001"}));
        QCOMPARE(TableMessages.at(1).Expediteur, QStringLiteral("AB"));
        QCOMPARE(TableMessages.at(2).Expediteur, QStringLiteral("CD"));
        // The local copy takes companions and "$" files, never hidden files or folders.
        const QStringList attendu = parReception ? QStringList{"FICHIER.001", "IAB.000", "WCD.001"}
                                                 : QStringList{"$TEMP.000", "AGENDA.004", "FICHIER.001", "IAB.000", "WCD.001"};
        QCOMPARE(Contenu(copie()), attendu);
        QVERIFY(!QFileInfo::exists(copie() + "IGH.000"));
    }

    // Names of other machines' files may differ in case; the index holds them in capitals.
    void nomsEnCapitales()
    {
        // The appointment file shares the extension 002 with the message, so the poll brings both.
        // In the local copy they keep their names as written; only the index uses capitals.
        Banc::Ecrit(boite() + "zcd.002", Banc::Message("01.02.98 10:00", "Rendez-vous"));
        Banc::Ecrit(boite() + "Agenda.002", "01.03.1998 10:00\tVisite\t-\tD\xe9tail\r\n");
        MessagesRecoit();
        QCOMPARE(Noms(), QStringList{"ZCD.002"});
        QCOMPARE(TableMessages.at(1).Expediteur, QStringLiteral("CD"));
        QCOMPARE(Contenu(copie()), (QStringList{"Agenda.002", "zcd.002"}));
        // The index says "ZCD.002" and the folder "zcd.002". A comparison that minded case would
        // take the known message for a new one at this second poll.
        MessagesRecoit();
        QCOMPARE(TableMessages.size(), 2);
    }

    // Equal dates keep the order the exchange sort leaves them in, from the listing order.
    void egalitesCommeLEchange()
    {
        Banc::Ecrit(boite() + "IAA.000", Banc::Message("02.01.98 08:00", "a"));
        Banc::Ecrit(boite() + "IBB.000", Banc::Message("02.01.98 08:00", "b"));
        Banc::Ecrit(boite() + "ICC.000", Banc::Message("01.01.98 08:00", "c"));
        Banc::Ecrit(boite() + "IDD.000", Banc::Message("02.01.98 08:00", "d"));
        MessagesCharge();
        // C is swapped with A, which goes where C was, after B; D stays behind.
        QCOMPARE(Noms(), (QStringList{"ICC.000", "IBB.000", "IAA.000", "IDD.000"}));
    }

    // Against the exchange sort itself, done the long way.
    void ordreDuTri_data()
    {
        QTest::addColumn<int>("nombre");
        // How many distinct keys may be drawn, from 0 up to this number less one. It has to be at
        // least 1, even for the row without keys.
        QTest::addColumn<int>("differentes");
        QTest::newRow("vide") << 0 << 1;
        QTest::newRow("une seule") << 1 << 1;
        QTest::newRow("toutes égales") << 60 << 1;
        QTest::newRow("deux dates") << 80 << 2;
        QTest::newRow("quelques dates") << 300 << 7;
        QTest::newRow("beaucoup d'égalités") << 600 << 60;
        QTest::newRow("rares égalités") << 600 << 2000;
    }
    void ordreDuTri()
    {
        QFETCH(int, nombre);
        QFETCH(int, differentes);
        // The seed depends on the row alone, so a failure comes back identically at the next run.
        // The generator goes on from one try to the next, which gives twenty different draws.
        QRandomGenerator hasard(quint32(nombre * 31 + differentes));
        for (int essai = 0; essai < 20; ++essai) {
            QVector<qint64> cles(nombre);
            for (qint64 &c : cles)
                c = hasard.bounded(differentes);
            QVector<int> attendu(nombre);
            std::iota(attendu.begin(), attendu.end(), 0);
            // The reference result. attendu holds original positions, and keys are compared
            // through it, so attendu[k] ends as the original position of the element at rank k.
            // The strict comparison leaves equal keys where they are.
            for (int i = 0; i < nombre; ++i)
                for (int j = i + 1; j < nombre; ++j)
                    if (cles[attendu[i]] > cles[attendu[j]])
                        std::swap(attendu[i], attendu[j]);
            QCOMPARE(OrdreDuTri(cles), attendu);
        }
        // Descending pairs: every pass swaps every pair.
        QVector<qint64> paires;
        // With 2 this makes the keys 2,2,1,1. Position 0 is exchanged with 2, then 1 with 3, and
        // the order becomes 2,3,0,1. Nothing is drawn at random here, so it runs once per row,
        // outside the tries.
        for (int i = nombre; i > 0; --i)
            paires << i << i;
        QVector<int> attendu(paires.size());
        std::iota(attendu.begin(), attendu.end(), 0);
        for (int i = 0; i < attendu.size(); ++i)
            for (int j = i + 1; j < attendu.size(); ++j)
                if (paires[attendu[i]] > paires[attendu[j]])
                    std::swap(attendu[i], attendu[j]);
        QCOMPARE(OrdreDuTri(paires), attendu);
    }

    void fichiersAbimes_data()
    {
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<QDateTime>("date");
        const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0));
        QTest::newRow("vide") << QByteArray() << zero;
        // The length is explicit because of the zero bytes at both ends.
        QTest::newRow("binaire") << QByteArray("\x00\xff\xfe\x01\r\r\n\x00", 8) << zero;
        QTest::newRow("lettres dans la date")
            << Banc::Message("xx.yy.zz 12:34", "Objet") << QDateTime(QDate(1899, 12, 30), QTime(12, 34));
        // Two megabytes without a line end: the whole file is one line, and the check on the
        // subject's size below shows that no more than 64 K characters of it are kept.
        QTest::newRow("une seule ligne immense") << QByteArray(2 * 1024 * 1024, 'x') << zero;
        QTest::newRow("retours chariot seuls") << QByteArray("\r\r\r\r") << zero;
        // The subject is cut in the middle of a two-byte character. That must not cost the date,
        // which stands before it.
        QTest::newRow("UTF-8 coupé") << QByteArray(36, ' ') + "03.02.99 09:05\xc3" << QDateTime(QDate(1999, 2, 3), QTime(9, 5));
    }
    void fichiersAbimes()
    {
        QFETCH(QByteArray, octets);
        QFETCH(QDateTime, date);
        Banc::Ecrit(boite() + "IAB.000", octets);
        MessagesRecoit();
        QCOMPARE(TableMessages.size(), 2);
        QCOMPARE(TableMessages.at(1).DateEnvoi, date);
        QVERIFY(TableMessages.at(1).Objet.size() <= 64 * 1024);
        QVERIFY(QFileInfo::exists(copie() + "IAB.000"));
        // The limit on the subject does not touch the copy, which has all the bytes. The existence
        // check above matters for the empty file, where there is nothing to compare.
        QCOMPARE(Banc::Lit(copie() + "IAB.000"), octets);
        // The poll has indexed the file; the load reads it again by its own way and must accept it
        // too.
        MessagesCharge();
        QCOMPARE(TableMessages.size(), 2);
    }

    // A file that cannot be opened yet (its writer holds it) shows up at a later poll.
    void fichierInaccessible()
    {
        // root opens every file.
        if (!CommeUtilisateur())
            return;
        const QString chemin = boite() + "IAB.000";
        Banc::Ecrit(chemin, Banc::Message("01.01.98 08:00", "un"));
        {
            // The file is held until the end of this block. The failed poll must not note it as
            // seen, or the next one, which finds the file unchanged, would pass it over.
            FichierTenu tenu(chemin);
            QVERIFY(tenu.possible());
            MessagesRecoit();
            QCOMPARE(TableMessages.size(), 1);
        }
        MessagesRecoit();
        QCOMPARE(Noms(), QStringList{"IAB.000"});
    }

    // Refreshing the local copy makes it the inbox's exact copy, archives excepted.
    void copieLocaleExacte()
    {
        // One file in each state: out of date in the copy, present only in the copy, and archived
        // in a subfolder. The load replaces the first, deletes the second and leaves the third.
        Banc::Ecrit(boite() + "IAB.000", Banc::Message("01.01.98 08:00", "nouveau"));
        Banc::Ecrit(copie() + "IAB.000", "ancienne version");
        Banc::Ecrit(copie() + "IZZ.009", Banc::Message("01.01.98 08:00", "effacé ailleurs"));
        Banc::Ecrit(copie() + "Reçus/archive.txt", "archive");
        MessagesCharge();
        QCOMPARE(Contenu(copie()), QStringList{"IAB.000"});
        QCOMPARE(Banc::Lit(copie() + "IAB.000"), Banc::Lit(boite() + "IAB.000"));
        QCOMPARE(Banc::Lit(copie() + "Reçus/archive.txt"), QByteArray("archive"));
    }

    // The copy is the only thing left to read while the mailbox is away: never emptied for nothing.
    void copieLocaleProtegee_data()
    {
        QTest::addColumn<bool>("messagerieIciMeme");
        QTest::newRow("la messagerie disparaît") << false;
        QTest::newRow("messagerie dans le dossier du programme") << true;
    }
    void copieLocaleProtegee()
    {
        QFETCH(bool, messagerieIciMeme);
        const QByteArray m = Banc::Message("01.01.98 08:00", "gardé");
        if (messagerieIciMeme) {
            // Mailbox and program folder are the same, so the inbox and its local copy are one
            // folder. Clearing the copy before filling it would delete the messages themselves.
            Session.DossierMessagerie = b->programme();
            EtatMessagerie.DossierUtilise = b->programme();
            Banc::Ecrit(b->programme() + "Utilisateurs.dat", "U=AL\talice\t-1\t\r\n");
        } else {
            // The mailbox goes away while the state still says it is in use. An inbox that cannot
            // be found must not be taken for an empty one, which would clear the copy.
            QVERIFY(QDir(b->messagerie()).removeRecursively());
        }
        Banc::Ecrit(copie() + "IAB.000", m);
        Banc::Ecrit(copie() + "FICHIER.000", "joint");
        MessagesCharge();
        QCOMPARE(Contenu(copie()), (QStringList{"FICHIER.000", "IAB.000"}));
        QCOMPARE(Banc::Lit(copie() + "IAB.000"), m);
    }

    // Initials name the inbox folder: without usable ones there is no inbox at all.
    void sansInitiales_data()
    {
        QTest::addColumn<QString>("initiales");
        QTest::newRow("vides") << QString();
        QTest::newRow("renoncé") << "-";
        // Joined to the folder without a check, this would name the parent folder, as would the
        // next row in a longer way, and the load would treat it as an inbox to be copied.
        QTest::newRow("dossier parent") << "..";
        QTest::newRow("chemin") << "AL/../..";
    }
    void sansInitiales()
    {
        QFETCH(QString, initiales);
        Session.Initiales = initiales;
        // Files laid where a wrong path would lead. With empty initials the local copy would be
        // the program folder itself, and making it match an inbox would delete them; the message
        // in the mailbox's root would be indexed.
        Banc::Ecrit(b->programme() + "IAB.000", Banc::Message("01.01.98 08:00", "à la racine"));
        Banc::Ecrit(b->programme() + "Automatismes.dat", "garde");
        Banc::Ecrit(b->messagerie() + "IAB.000", Banc::Message("01.01.98 08:00", "à la racine"));
        MessagesCharge();
        MessagesRecoit();
        QCOMPARE(TableMessages.size(), 1);
        QVERIFY(QFileInfo::exists(b->programme() + "Automatismes.dat"));
        QVERIFY(QFileInfo::exists(b->programme() + "IAB.000"));
    }

    void sansMessagerie()
    {
        Banc::Ecrit(boite() + "IAB.000", Banc::Message("01.01.98 08:00", "un"));
        MessagesCharge();
        QCOMPARE(TableMessages.size(), 2);
        // "-" in place of the folder means that no mailbox is in use. The next poll then empties
        // the table, though the message is still in the inbox.
        EtatMessagerie.DossierUtilise = QStringLiteral("-");
        MessagesRecoit();
        QCOMPARE(TableMessages.size(), 1);
    }

    void messageLigneHorsTable()
    {
        // Row 0, a row past the end and a negative one all give an empty line, so a caller may ask
        // for a row that no longer exists.
        QCOMPARE(MessageLigne(0), QString());
        QCOMPARE(MessageLigne(1), QString());
        QCOMPARE(MessageLigne(-1), QString());
    }
};

// Runs on a QCoreApplication, without any display. The moc include is needed because the class
// with Q_OBJECT is declared in a source file, not in a header.
QTEST_GUILESS_MAIN(tst_Reception)
#include "tst_reception.moc"
