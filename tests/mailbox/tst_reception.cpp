// Reception: headers, the inbox index, the message list, the local copy of the inbox.
#include "Banc.h"
#include "F_Main.h"
#include "Formes.h"
#include "Messages.h"
#include "Outils.h"
#include "Reception.h"
#include "Session.h"
#include "Systeme.h"
#include "Veille.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QRandomGenerator>
#include <QSignalBlocker>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <numeric>
#include <unistd.h>

using namespace Noyau;

namespace {
// A header line as the office's machines write it: 36 spaces, "dd.mm.yy hh:mm", the subject.
QByteArray Entete(const QByteArray &dateHeure, const QByteArray &objet)
{
    // Positions matter, not separators: the date and time fill the 14 characters from position 36,
    // and the subject begins at position 50 with nothing in between. A dateHeure of any other
    // length would shift the subject.
    return QByteArray(36, ' ') + dateHeure + objet;
}

// The arguments go out byte for byte, with no conversion: an escape such as \xe9 gives a code page
// file, while an accent typed in the literal gives UTF-8. The reader is expected to cope with
// both.
QByteArray Message(const QByteArray &dateHeure, const QByteArray &objet, const QByteArray &texte = "Bonjour")
{
    return Entete(dateHeure, objet) + "\r\n" + texte + "\r\n";
}

// Day first, as in the header line, whereas QDate takes the year first: Moment(3, 2, 1999, 9, 5)
// is 03.02.99 09:05.
QDateTime Moment(int j, int m, int a, int h, int mi) { return QDateTime(QDate(a, m, j), QTime(h, mi)); }
}

// The tests put files in the inbox, then call MessagesCharge, which rebuilds everything, or
// MessagesRecoit, which polls for changes. Afterwards four things must agree: TableMessages, whose
// row 0 is a placeholder; the lines of the window's list; the table row number each line carries;
// and the files of the local copy. Each row of a data table runs between init and cleanup, so none
// sees the files or window of another.
class tst_Reception : public QObject
{
    Q_OBJECT

    std::unique_ptr<Banc> b;

    // The shared inbox and, in the next function, its local copy: both are folders named after the
    // initials set in init. The path is asked of the bench at each call, since the bench changes
    // from one test to the next, and it ends with a slash so that a file name can be added
    // directly.
    QString boite() const { return b->messagerie() + QStringLiteral("AL/"); }
    QString copie() const { return b->programme() + QStringLiteral("AL/"); }
    static QListWidget *liste() { return FMain()->lMessage(); }
    // The names in table order, starting at 1 because row 0 holds no message.
    static QStringList Noms()
    {
        QStringList r;
        for (int i = 1; i < TableMessages.size(); ++i)
            r << TableMessages.at(i).NomFichier;
        return r;
    }
    // Hidden files are listed so that one copied by mistake shows up. Folders are not, which is
    // why the tests look for IGH.000 and the archive under Reçus separately.
    static QStringList Contenu(const QString &dossier)
    {
        QStringList n = QDir(dossier).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
        return n;
    }

private Q_SLOTS:
    // QTest calls this before each data row. Session and EtatMessagerie are globals that several
    // tests alter, sansInitiales and sansMessagerie among them, so the values needed here are set
    // again each time, once the bench exists.
    void init()
    {
        b = std::make_unique<Banc>();
        b->MessagerieCree({QStringLiteral("U=AL\talice\t-1\t")});
        Session.Initiales = QStringLiteral("AL");
        EtatMessagerie.Statut = 2;
    }
    void cleanup()
    {
        // The window goes before the bench, so that nothing it does while closing meets folders
        // that have already been removed. QTest calls cleanup after a failed check too.
        FMainDecharge();
        b.reset();
    }

    void entete_data()
    {
        QTest::addColumn<QString>("ligne");
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QString>("objet");
        const QString e = QString(36, QLatin1Char(' '));
        const QDate zero(1899, 12, 30);
        QTest::newRow("format exact") << e + "03.02.99 09:05Réunion" << Moment(3, 2, 1999, 9, 5) << "Réunion";
        QTest::newRow("heure avec un point") << e + "03.02.99 09.05Réunion" << Moment(3, 2, 1999, 9, 5) << "Réunion";
        // Only the digits' positions are read: slashes, an underscore or an "h" between them
        // change nothing.
        QTest::newRow("autres séparateurs") << e + "03/02/99_09h05x" << Moment(3, 2, 1999, 9, 5) << "x";
        QTest::newRow("an 00") << e + "01.01.00 00:00" << Moment(1, 1, 2000, 0, 0) << "";
        // Two-digit years turn at 30: 00 to 29 belong to the 2000s and 30 to 99 to the 1900s, so
        // 29 is 2029 and 30 is 1930.
        QTest::newRow("an 29") << e + "31.12.29 23:59" << Moment(31, 12, 2029, 23, 59) << "";
        QTest::newRow("an 30") << e + "01.01.30 12:00" << Moment(1, 1, 1930, 12, 0) << "";
        QTest::newRow("an 99") << e + "24.12.99 14:05" << Moment(24, 12, 1999, 14, 5) << "";
        // Date and time are judged apart. An unreadable date, or one such as 30 February, falls
        // back to 30.12.1899 and keeps its 10:30; a bad time such as 25:00 becomes midnight and
        // keeps its date.
        QTest::newRow("lettres dans la date") << e + "ab.cd.ef 10:30Objet" << QDateTime(zero, QTime(10, 30)) << "Objet";
        QTest::newRow("jour qui n'existe pas") << e + "30.02.99 10:30" << QDateTime(zero, QTime(10, 30)) << "";
        QTest::newRow("heure impossible") << e + "03.02.99 25:00" << Moment(3, 2, 1999, 0, 0) << "";
        QTest::newRow("lettres dans l'heure") << e + "03.02.99 hh:mm" << Moment(3, 2, 1999, 0, 0) << "";
        QTest::newRow("ligne courte") << e + "03.02" << QDateTime(zero, QTime(0, 0)) << "";
        QTest::newRow("ligne vide") << QString() << QDateTime(zero, QTime(0, 0)) << "";
        // The subject is everything from position 50 on, with its leading, inner and trailing
        // spaces; nothing is trimmed.
        QTest::newRow("objet tel quel") << e + "03.02.99 09:05  deux  blancs " << Moment(3, 2, 1999, 9, 5)
                                        << "  deux  blancs ";
        // The date stands at position 0, where it is not looked for. Its 14 characters and the 36
        // spaces still add up to 50, so the subject is found.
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
        // The lone bytes E9 and 80 are not valid UTF-8, so the line is read in the code page,
        // where 80 is the euro sign. The next row holds C3 A9, which is valid UTF-8 and must give
        // one é.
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
        QTest::newRow("sans initiales") << "I.000" << true << "";
        QTest::newRow("sans point") << "IABC" << true << "ABC";
        QTest::newRow("fichier joint") << "FICHIER.001" << false << "";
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
        // For names that are not messages the third column is mere filler, so the sender is not
        // asked for.
        if (message)
            QCOMPARE(ExpediteurDuNom(nom), expediteur);
    }

    // A message written by another machine, in its exact bytes.
    void nouveauMessage_data()
    {
        QTest::addColumn<bool>("afficher");
        QTest::addColumn<bool>("bip");
        QTest::newRow("ni fenêtre ni bip") << false << false;
        QTest::newRow("fenêtre et bip") << true << true;
        QTest::newRow("bip seul") << false << true;
    }
    void nouveauMessage()
    {
        QFETCH(bool, afficher);
        QFETCH(bool, bip);
        Session.AfficherNouveau = afficher;
        Session.BeepNouveau = bip;
        F_Main *f = FMain();
        QVERIFY(liste());
        // The empty inbox is loaded first, so that the message written later is an arrival for the
        // poll and not part of the starting state.
        MessagesCharge();
        QCOMPARE(liste()->count(), 0);
        // The window is minimised beforehand so that its return can be seen.
        f->showMinimized();
        QVERIFY(f->isMinimized());

        // The accents are single code page bytes. A hex escape goes on for as long as hex digits
        // follow it, so here the letter or dot after each one must not be such a digit; otherwise
        // split the literal.
        const QByteArray message = Message("03.02.99 09:05", "Planning d'\xe9t\xe9.xls",
                                           "Planning d'\xe9t\xe9.xls\r\nVoici le fichier \xe0 jour.");
        // The length is given because the data starts with a zero byte, at which the constructor
        // without a length would stop. The ten bytes also hold a line end and the byte 1A, so a
        // copy made in text mode would differ.
        const QByteArray joint("\x00\x01\xff\r\n\x1a fin", 10);
        Banc::Ecrit(boite() + "WBO.000", message);
        Banc::Ecrit(boite() + "Fichier.000", joint);
        // The count of beeps keeps growing, so the checks below work on the difference from this
        // point.
        const int bips = Plateforme::BipsEntendus();

        MessagesRecoit();

        QCOMPARE(ListeLignes(liste()), QStringList{QStringLiteral("03.02 09:05 BO Planning d'été.xls")});
        QCOMPARE(ListeNombres(liste()), QList<int>{1});
        QCOMPARE(liste()->currentRow(), 0);
        QVERIFY(liste()->item(0)->isSelected());
        // The cast is needed because QCOMPARE takes both sides in the same type.
        QCOMPARE(TableMessages.at(1).Present, qint16(-1));
        QCOMPARE(Banc::Lit(copie() + "WBO.000"), message);
        QCOMPARE(Banc::Lit(copie() + "Fichier.000"), joint);
        // Expected in each row, with AfficherNouveau set or not. The window must not keep the
        // stay-on-top flag once the message has been announced.
        QVERIFY(!f->isMinimized());
        QVERIFY(!f->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(Plateforme::BipsEntendus() - bips, bip ? 1 : 0);

        // Met once: the next poll adds nothing and does not announce it again.
        f->showMinimized();
        MessagesRecoit();
        QCOMPARE(liste()->count(), 1);
        QVERIFY(f->isMinimized());
        QCOMPARE(Plateforme::BipsEntendus() - bips, bip ? 1 : 0);
        BANC_BOITES_VERIFIE(*b);
    }

    void filtrage_data()
    {
        QTest::addColumn<bool>("parReception");
        QTest::newRow("liste refaite") << false;
        QTest::newRow("relève") << true;
    }
    void filtrage()
    {
        QFETCH(bool, parReception);
        QVERIFY(liste());
        // Two messages, an attachment, an appointment, a file still being written and a hidden
        // one. Each has a proper header, so it is the name that decides and not the content.
        for (const char *n : {"IAB.000", "WCD.001", "FICHIER.001", "AGENDA.004", "$TEMP.000", ".IEF.000"})
            Banc::Ecrit(boite() + n, Message("01.02.98 10:00", n));
        // A folder named like a message must be neither listed nor copied.
        QVERIFY(QDir().mkpath(boite() + "IGH.000"));
        if (parReception)
            MessagesRecoit();
        else
            MessagesCharge();
        // Both ways of filling the table must agree on what a message is, though they copy
        // different sets of files.
        QCOMPARE(Noms(), (QStringList{"IAB.000", "WCD.001"}));
        QCOMPARE(TableMessages.at(1).Expediteur, QStringLiteral("AB"));
        QCOMPARE(TableMessages.at(2).Expediteur, QStringLiteral("CD"));
        QCOMPARE(liste()->count(), 2);
        // The local copy takes companions and "$" files, never hidden files or folders.
        const QStringList attendu = parReception ? QStringList{"FICHIER.001", "IAB.000", "WCD.001"}
                                                 : QStringList{"$TEMP.000", "AGENDA.004", "FICHIER.001", "IAB.000", "WCD.001"};
        // A full load mirrors all visible files. A poll brings the messages and companions:
        // FICHIER.001 comes with WCD.001, which has the same ending, while AGENDA.004 has no
        // message in .004. $TEMP.000 stays behind although IAB.000 shares its ending.
        QCOMPARE(Contenu(copie()), attendu);
        QVERIFY(!QFileInfo::exists(copie() + "IGH.000"));
    }

    // Names of other machines' files may differ in case; the index holds them in capitals.
    void nomsEnCapitales()
    {
        QVERIFY(liste());
        Banc::Ecrit(boite() + "zcd.002", Message("01.02.98 10:00", "Rendez-vous"));
        // This appointment shares the ending .002 with the message above, so the poll copies it
        // along, whatever its case.
        Banc::Ecrit(boite() + "Agenda.002", "01.03.1998 10:00\tVisite\t-\tD\xe9tail\r\n");
        MessagesRecoit();
        QCOMPARE(Noms(), QStringList{"ZCD.002"});
        QCOMPARE(TableMessages.at(1).Expediteur, QStringLiteral("CD"));
        // The capitals are for the index alone: on disk the copies keep the names as the inbox has
        // them.
        QCOMPARE(Contenu(copie()), (QStringList{"Agenda.002", "zcd.002"}));
        // A second poll must match "zcd.002" on disk with "ZCD.002" in the table. If it compared
        // the names as they stand, it would take the file for a new message.
        MessagesRecoit();
        QCOMPARE(TableMessages.size(), 2);
    }

    // Two names that differ only in case stand for one message, as on the office's file servers.
    void memeNomEnCapitales()
    {
        QVERIFY(liste());
        Banc::Ecrit(boite() + "IAB.000", Message("01.01.98 08:00", "premier"));
        Banc::Ecrit(boite() + "iab.000", Message("02.01.98 08:00", "second"));
        MessagesCharge();
        // The full load makes a row for each file, so the same name appears twice. The poll then
        // brings them down to one row, keeps the earlier one and drops the other's line from the
        // list. This needs a file system that tells cases apart, or there would be one file from
        // the start.
        QCOMPARE(Noms(), (QStringList{"IAB.000", "IAB.000"}));
        MessagesRecoit();
        QCOMPARE(ListeLignes(liste()), QStringList{"01.01 08:00 AB premier"});
        QCOMPARE(ListeNombres(liste()), QList<int>{1});
    }

    void ordreDesAjouts()
    {
        QVERIFY(liste());
        Banc::Ecrit(boite() + "IAB.000", Message("01.01.98 08:00", "ancien"));
        MessagesCharge();
        // Listed CD before EF, but EF was written first.
        Banc::Ecrit(boite() + "ICD.000", Message("05.01.98 08:00", "cinq"));
        Banc::Ecrit(boite() + "IEF.000", Message("02.01.98 08:00", "deux"));
        MessagesRecoit();
        // The poll sorts its arrivals among themselves by date and puts them after the rows
        // already there, so 2 January comes before 5 January although its name is listed later.
        QCOMPARE(ListeLignes(liste()), (QStringList{"01.01 08:00 AB ancien", "02.01 08:00 EF deux", "05.01 08:00 CD cinq"}));
        // Older, but found later: it comes last.
        Banc::Ecrit(boite() + "IGH.000", Message("01.12.97 08:00", "plus ancien"));
        MessagesRecoit();
        // The table is not sorted again by a poll: the message of December 1997 stays at the end
        // until the next full load. The lines and their numbers on screen therefore do not move
        // when something arrives.
        QCOMPARE(Noms(), (QStringList{"IAB.000", "IEF.000", "ICD.000", "IGH.000"}));
        QCOMPARE(ListeNombres(liste()), (QList<int>{1, 2, 3, 4}));
        // The last arrival is the line chosen, even when its date is the oldest.
        QCOMPARE(liste()->currentRow(), 3);
    }

    void chargeTrie()
    {
        QVERIFY(liste());
        Banc::Ecrit(boite() + "IAB.000", Message("03.01.98 08:00", "trois"));
        Banc::Ecrit(boite() + "IAB.001", Message("01.01.98 08:00", "un"));
        Banc::Ecrit(boite() + "ICD.000", Message("02.01.98 08:00", "deux"));
        MessagesCharge();
        // A full load sorts the whole inbox by date, mixing the senders, then numbers the lines
        // from 1 and chooses the last one, row 2 here.
        QCOMPARE(ListeLignes(liste()), (QStringList{"01.01 08:00 AB un", "02.01 08:00 CD deux", "03.01 08:00 AB trois"}));
        QCOMPARE(ListeNombres(liste()), (QList<int>{1, 2, 3}));
        QCOMPARE(liste()->currentRow(), 2);
        QVERIFY(liste()->item(2)->isSelected());
    }

    void disparition_data()
    {
        QTest::addColumn<int>("selection");
        QTest::newRow("ligne choisie ailleurs") << 2;
        QTest::newRow("ligne choisie disparue") << 1;
    }
    void disparition()
    {
        QFETCH(int, selection);
        QVERIFY(liste());
        Banc::Ecrit(boite() + "IAB.000", Message("01.01.98 08:00", "un"));
        Banc::Ecrit(boite() + "ICD.000", Message("02.01.98 08:00", "deux"));
        Banc::Ecrit(boite() + "IEF.000", Message("03.01.98 08:00", "trois"));
        MessagesCharge();
        liste()->setCurrentRow(selection);
        // The spy is made after the row has been chosen, so that this choice is not counted, and
        // before the file goes. When the current item is removed, a QListWidget normally moves on
        // to a neighbour and reports it; the poll has to prevent both.
        QSignalSpy choix(liste(), &QListWidget::itemSelectionChanged);
        QVERIFY(QFile::remove(boite() + "ICD.000"));
        MessagesRecoit();
        QCOMPARE(Noms(), (QStringList{"IAB.000", "IEF.000"}));
        QCOMPARE(ListeLignes(liste()), (QStringList{"01.01 08:00 AB un", "03.01 08:00 EF trois"}));
        // The numbers close up with the table: the message that was 3 becomes 2, and its line must
        // carry the new number or it would open the wrong message.
        QCOMPARE(ListeNombres(liste()), (QList<int>{1, 2}));
        // The message on view stays there; nothing else gets chosen in its place.
        QCOMPARE(choix.count(), 0);
        if (selection == 1)
            QVERIFY(liste()->selectedItems().isEmpty());
        else
            QCOMPARE(liste()->selectedItems().value(0)->text(), QStringLiteral("03.01 08:00 EF trois"));
    }

    // A new message and a vanished one in the same poll; nothing was selected.
    void arriveeEtDepart()
    {
        QVERIFY(liste());
        Banc::Ecrit(boite() + "IAB.000", Message("01.01.98 08:00", "un"));
        Banc::Ecrit(boite() + "ICD.000", Message("02.01.98 08:00", "deux"));
        MessagesCharge();
        // The load chooses the last line by itself, so the choice has to be undone to reach the
        // starting state.
        liste()->setCurrentRow(-1);
        QVERIFY(QFile::remove(boite() + "IAB.000"));
        Banc::Ecrit(boite() + "IEF.000", Message("03.01.98 08:00", "trois"));
        MessagesRecoit();
        QCOMPARE(ListeLignes(liste()), (QStringList{"02.01 08:00 CD deux", "03.01 08:00 EF trois"}));
        QCOMPARE(ListeNombres(liste()), (QList<int>{1, 2}));
        // The arrival is chosen at its place after the departure, row 1 and not 2. With nothing
        // selected, value(0) gives a null pointer, so the test fails instead of crashing.
        QCOMPARE(liste()->selectedItems().value(0), liste()->item(1));
    }

    // Equal dates keep the order the exchange sort leaves them in, from the listing order.
    void egalitesCommeLEchange()
    {
        QVERIFY(liste());
        Banc::Ecrit(boite() + "IAA.000", Message("02.01.98 08:00", "a"));
        Banc::Ecrit(boite() + "IBB.000", Message("02.01.98 08:00", "b"));
        Banc::Ecrit(boite() + "ICC.000", Message("01.01.98 08:00", "c"));
        Banc::Ecrit(boite() + "IDD.000", Message("02.01.98 08:00", "d"));
        MessagesCharge();
        // C is swapped with A, which goes where C was, after B; D stays behind.
        QCOMPARE(Noms(), (QStringList{"ICC.000", "IBB.000", "IAA.000", "IDD.000"}));
    }

    // Against the exchange sort itself, done the long way.
    void ordreDuTri_data()
    {
        // How many keys to sort, and from how many different values they are drawn. Few values
        // mean many ties, where the exchange sort's order differs from that of a stable sort.
        QTest::addColumn<int>("nombre");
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
        // The seed comes from the row itself, 60 * 31 + 1 = 1861 for the third one, so a failure
        // can be repeated with the same keys.
        QRandomGenerator hasard(quint32(nombre * 31 + differentes));
        for (int essai = 0; essai < 20; ++essai) {
            QVector<qint64> cles(nombre);
            for (qint64 &c : cles)
                c = hasard.bounded(differentes);
            // The sort moves indices, not keys: attendu[i] ends up as the original position of the
            // key that belongs in place i, which is also what OrdreDuTri returns. The strict
            // comparison leaves equal keys where they are, yet a swap over a distance may still
            // carry one past its equals.
            QVector<int> attendu(nombre);
            std::iota(attendu.begin(), attendu.end(), 0);
            for (int i = 0; i < nombre; ++i)
                for (int j = i + 1; j < nombre; ++j)
                    if (cles[attendu[i]] > cles[attendu[j]])
                        std::swap(attendu[i], attendu[j]);
            QCOMPARE(OrdreDuTri(cles), attendu);
        }
        // Descending pairs: every pass swaps every pair.
        QVector<qint64> paires;
        // For nombre 3 this gives 3 3 2 2 1 1. The list is twice as long as the random ones, and
        // for 0 it stays empty, so the empty case is tried here as well.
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

    // Messages vanishing from anywhere in the list, alone or with arrivals: every line left keeps
    // its element, in the order of the table.
    void departs_data()
    {
        // Six messages AA to FF, dated 1 to 6 January, are loaded first. Each row then says which
        // files go, which come, whether a banner stands above the list, the line chosen before,
        // and the lines and choice expected afterwards.
        QTest::addColumn<QStringList>("partent");
        QTest::addColumn<QStringList>("arrivent"); // "name day"
        QTest::addColumn<bool>("banniere");
        QTest::addColumn<int>("choisie"); // the row chosen before, among the messages
        QTest::addColumn<QStringList>("attendu");
        QTest::addColumn<QString>("choisieApres"); // empty: none
        const QString a = "01.01 08:00 AA m1", b = "02.01 08:00 BB m2", c = "03.01 08:00 CC m3", d = "04.01 08:00 DD m4",
                      e = "05.01 08:00 EE m5", f = "06.01 08:00 FF m6", g = "07.01 08:00 GG m7", h = "09.01 08:00 HH m9",
                      z = "01.12 08:00 ZZ m1";
        QTest::newRow("au milieu") << QStringList{"ICC.000", "IDD.000"} << QStringList{} << false << 4
                                   << QStringList{a, b, e, f} << e;
        QTest::newRow("en tête") << QStringList{"IAA.000", "IBB.000"} << QStringList{} << false << 0
                                 << QStringList{c, d, e, f} << QString();
        QTest::newRow("en queue") << QStringList{"IEE.000", "IFF.000"} << QStringList{} << false << 1
                                  << QStringList{a, b, c, d} << b;
        QTest::newRow("tous") << QStringList{"IAA.000", "IBB.000", "ICC.000", "IDD.000", "IEE.000", "IFF.000"}
                              << QStringList{} << false << 5 << QStringList{} << QString();
        QTest::newRow("un sur deux") << QStringList{"IAA.000", "ICC.000", "IEE.000"} << QStringList{} << false << 3
                                     << QStringList{b, d, f} << d;
        // The arrivals are given as day 9 then day 7 but are expected in date order, and the later
        // one takes the choice away from BB, which has gone.
        QTest::newRow("avec des arrivées") << QStringList{"IBB.000", "IEE.000"} << QStringList{"IHH.000 9", "IGG.000 7"}
                                           << false << 1 << QStringList{a, c, d, f, g, h} << h;
        // The table empties and fills in the same poll. The day -30 falls on 1 December 1997, so
        // the arrival is older than all that left.
        QTest::newRow("tous, et une arrivée plus ancienne")
            << QStringList{"IAA.000", "IBB.000", "ICC.000", "IDD.000", "IEE.000", "IFF.000"} << QStringList{"IZZ.000 -30"}
            << false << 2 << QStringList{z} << z;
        QTest::newRow("sous la bannière") << QStringList{"IAA.000", "IFF.000"} << QStringList{} << true << 2
                                          << QStringList{b, c, d, e} << c;
    }
    void departs()
    {
        QFETCH(QStringList, partent);
        QFETCH(QStringList, arrivent);
        QFETCH(bool, banniere);
        QFETCH(int, choisie);
        QFETCH(QStringList, attendu);
        QFETCH(QString, choisieApres);
        QVERIFY(liste());
        for (int i = 0; i < 6; ++i) {
            // For i = 0 this makes the file IAA.000, dated 01.01.98 and with the subject m1; for i
            // = 5, IFF.000 with m6.
            const QByteArray x(2, char('A' + i));
            Banc::Ecrit(boite() + "I" + x + ".000",
                        Message(QByteArray::number(i + 1).rightJustified(2, '0') + ".01.98 08:00", "m" + QByteArray::number(i + 1)));
        }
        MessagesCharge();
        const QStringList bandeau{"***", "**", "*"};
        if (banniere)
            for (int i = 0; i < bandeau.size(); ++i) {
                auto *it = new QListWidgetItem(bandeau.at(i));
                // The value -1 marks a line that belongs to no message. The poll has to leave such
                // lines alone and count the message lines from below them.
                it->setData(Qt::UserRole, -1);
                liste()->insertItem(i, it);
            }
        const int avant = banniere ? int(bandeau.size()) : 0;
        // The row in the table of cases counts messages only, so the three banner lines are added
        // when there is a banner.
        liste()->setCurrentRow(avant + choisie);
        for (const QString &nom : partent)
            QVERIFY(QFile::remove(boite() + nom));
        for (const QString &arrivee : arrivent) {
            const QString nom = arrivee.section(QLatin1Char(' '), 0, 0);
            // Day 1 is 1 January 1998, hence the -1: day 9 adds 8 days, and day -30 takes away 31,
            // which gives 1 December 1997.
            const QDate jour = QDate(1998, 1, 1).addDays(arrivee.section(QLatin1Char(' '), 1).toInt() - 1);
            Banc::Ecrit(boite() + nom, Message(jour.toString("dd.MM.yy").toLatin1() + " 08:00",
                                               "m" + QByteArray::number(jour.day())));
        }

        MessagesRecoit();

        QCOMPARE(ListeLignes(liste()), (banniere ? bandeau : QStringList{}) + attendu);
        // The constructor fills the list with one -1 for each banner line; the message numbers 1,
        // 2, 3 and so on are added after them.
        QList<int> nombres(avant, -1);
        for (int i = 1; i <= attendu.size(); ++i)
            nombres << i;
        QCOMPARE(ListeNombres(liste()), nombres);
        QCOMPARE(TableMessages.size(), attendu.size() + 1);
        // Follows each line's number back into the table and formats that row again. This finds a
        // line whose text is right but whose number points at another message, which the
        // comparisons above would miss if both had slipped together.
        for (int r = avant; r < liste()->count(); ++r)
            QCOMPARE(MessageLigne(liste()->item(r)->data(Qt::UserRole).toInt()), liste()->item(r)->text());
        const auto choisies = liste()->selectedItems();
        QCOMPARE(choisies.isEmpty() ? QString() : choisies.constFirst()->text(), choisieApres);
        BANC_BOITES_VERIFIE(*b);
    }

    void fichiersAbimes_data()
    {
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<QDateTime>("date");
        const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0));
        QTest::newRow("vide") << QByteArray() << zero;
        // The length is given because the data begins and ends with a zero byte; the constructor
        // without a length would make an empty file of it.
        QTest::newRow("binaire") << QByteArray("\x00\xff\xfe\x01\r\r\n\x00", 8) << zero;
        QTest::newRow("lettres dans la date") << Message("xx.yy.zz 12:34", "Objet") << QDateTime(QDate(1899, 12, 30), QTime(12, 34));
        // Two megabytes without a line end would all count as the first line and so as the
        // subject. The limit of 64 * 1024 characters checked below keeps such a file from filling
        // the list.
        QTest::newRow("une seule ligne immense") << QByteArray(2 * 1024 * 1024, 'x') << zero;
        QTest::newRow("retours chariot seuls") << QByteArray("\r\r\r\r") << zero;
        // The lone C3 starts a character that never ends. It may spoil the subject but not the
        // date, which stands before it.
        QTest::newRow("UTF-8 coupé") << QByteArray(36, ' ') + "03.02.99 09:05\xc3" << QDateTime(QDate(1999, 2, 3), QTime(9, 5));
    }
    void fichiersAbimes()
    {
        QFETCH(QByteArray, octets);
        QFETCH(QDateTime, date);
        QVERIFY(liste());
        // Showing the line is the message actions' business (an empty file is deleted there).
        const QSignalBlocker sansAffichage(liste());
        Banc::Ecrit(boite() + "IAB.000", octets);
        MessagesRecoit();
        QCOMPARE(TableMessages.size(), 2);
        QCOMPARE(TableMessages.at(1).DateEnvoi, date);
        QVERIFY(TableMessages.at(1).Objet.size() <= 64 * 1024);
        QCOMPARE(liste()->item(0)->text(), MessageLigne(1));
        QVERIFY(QFileInfo::exists(copie() + "IAB.000"));
        // The limits on what is shown do not touch the copy: it must hold the same bytes, the two
        // megabytes as well as the empty file.
        QCOMPARE(Banc::Lit(copie() + "IAB.000"), octets);
        // The full load reads the same damaged file by its own way and must also end with one
        // message.
        MessagesCharge();
        QCOMPARE(TableMessages.size(), 2);
    }

    // A file that cannot be opened yet (its writer holds it) shows up at a later poll.
    void fichierInaccessible()
    {
        // The permission bits set below do not stop the super-user, so the file would be read at
        // the first poll.
        if (::geteuid() == 0)
            QSKIP("the super-user opens every file");
        QVERIFY(liste());
        const QString chemin = boite() + "IAB.000";
        Banc::Ecrit(chemin, Message("01.01.98 08:00", "un"));
        QVERIFY(QFile::setPermissions(chemin, QFileDevice::Permissions()));
        MessagesRecoit();
        // Nothing may be noted for a file that could not be read: if its name were already in the
        // table, the next poll would take it for a known message and never read its header.
        QCOMPARE(TableMessages.size(), 1);
        QCOMPARE(liste()->count(), 0);
        QVERIFY(QFile::setPermissions(chemin, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        MessagesRecoit();
        QCOMPARE(Noms(), QStringList{"IAB.000"});
    }

    // Refreshing the local copy makes it the inbox's exact copy, archives excepted.
    void copieLocaleExacte()
    {
        QVERIFY(liste());
        Banc::Ecrit(boite() + "IAB.000", Message("01.01.98 08:00", "nouveau"));
        // Three cases for the mirror: the same name with old content, to be overwritten; a message
        // no longer in the inbox, to be deleted; and a file in a subfolder, to be left alone.
        Banc::Ecrit(copie() + "IAB.000", "ancienne version");
        Banc::Ecrit(copie() + "IZZ.009", Message("01.01.98 08:00", "effacé ailleurs"));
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
        QVERIFY(liste());
        const QByteArray m = Message("01.01.98 08:00", "gardé");
        if (messagerieIciMeme) {
            // Both places that hold the mailbox folder must point to the program's own, so that
            // boite() and copie() would name the same folder. A mirror that clears the copy first
            // would then destroy the inbox itself.
            Session.DossierMessagerie = b->programme();
            EtatMessagerie.DossierUtilise = b->programme();
            // The user list gives the program folder the look of a real mailbox, so the load is
            // not turned away merely for lack of one.
            Banc::Ecrit(b->programme() + "Utilisateurs.dat", "U=AL\talice\t-1\t\r\n");
        } else {
            // Only the folder goes; the state set in init still says that the mailbox is in use.
            // The load has to notice by itself that an inbox it cannot find is not an empty one.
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
        QTest::newRow("dossier parent") << "..";
        QTest::newRow("chemin") << "AL/../..";
    }
    void sansInitiales()
    {
        QFETCH(QString, initiales);
        QVERIFY(liste());
        // Each value would lead out of a user's folder: an empty one gives the program folder
        // itself, ".." its parent, and "AL/../.." climbs there by way of AL. Mirroring an inbox
        // onto such a path would delete files that have nothing to do with messages.
        Session.Initiales = initiales;
        Banc::Ecrit(b->programme() + "IAB.000", Message("01.01.98 08:00", "à la racine"));
        Banc::Ecrit(b->programme() + "Automatismes.dat", "garde");
        Banc::Ecrit(b->messagerie() + "IAB.000", Message("01.01.98 08:00", "à la racine"));
        MessagesCharge();
        MessagesRecoit();
        // The IAB.000 at the root of the mailbox must not be taken for an inbox message either, by
        // the load or by the poll.
        QCOMPARE(TableMessages.size(), 1);
        QCOMPARE(liste()->count(), 0);
        QVERIFY(QFileInfo::exists(b->programme() + "Automatismes.dat"));
        QVERIFY(QFileInfo::exists(b->programme() + "IAB.000"));
    }

    void sansMessagerie()
    {
        QVERIFY(liste());
        Banc::Ecrit(boite() + "IAB.000", Message("01.01.98 08:00", "un"));
        MessagesCharge();
        QCOMPARE(TableMessages.size(), 2);
        // The mailbox is given up after one message has been loaded, so the poll must take that
        // message out of the table and the list, not just find nothing new.
        EtatMessagerie.DossierUtilise = QStringLiteral("-");
        MessagesRecoit();
        QCOMPARE(TableMessages.size(), 1);
        QCOMPARE(liste()->count(), 0);
    }

    void fenetreDessus()
    {
        F_Main *f = FMain();
        f->show();
        // The geometry can be relied on only when the window is really on screen, since the window
        // system may still place it until then.
        QVERIFY(QTest::qWaitForWindowExposed(f));
        const QRect g = f->geometry();
        FenetreDessus(f, true);
        QVERIFY(f->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // Qt hides a window when its flags are changed, so FenetreDessus has to show it again
        // after switching the flag in either direction.
        QVERIFY(f->isVisible());
        FenetreDessus(f, false);
        QVERIFY(!f->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(f->isVisible());
        // Measured after both changes: hiding and showing the window must neither move nor resize
        // it.
        QCOMPARE(f->geometry(), g);
    }

    void messageLigneHorsTable()
    {
        // No message is loaded, so the table holds row 0 alone. The placeholder, the index just
        // past the end and a negative one all give an empty text.
        QCOMPARE(MessageLigne(0), QString());
        QCOMPARE(MessageLigne(1), QString());
        QCOMPARE(MessageLigne(-1), QString());
    }
};

// The list and the main window are widgets, so this main creates a full application and needs a
// display or a platform plugin that stands in for one.
QTEST_MAIN(tst_Reception)
#include "tst_reception.moc"
