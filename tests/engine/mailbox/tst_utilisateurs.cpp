// The user directory: reading, rewriting, the local copy.
#include "Banc.h"
#include "engine/common/Utilitaires.h"
#include "engine/core/Session.h"
#include "engine/core/Veille.h"
#include "engine/mailbox/Utilisateurs.h"
#include "Outils.h"
#include "platform/Partage.h"
#include "platform/Texte.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QOperatingSystemVersion>
#include <QTest>

using namespace Noyau;


// Each test makes its own Banc first and then the directory it needs. The session's user is alice
// unless a test sets another name: a load looks for that name in the directory and takes the
// initials and the address from its line.
class TestUtilisateurs : public QObject
{
    Q_OBJECT
    static QString Entete(const QString &dossier)
    {
        // The version comes from the build's macros, so a new version does not break the
        // comparison. The folder is filled in last, which keeps a "%1" in a path from being taken
        // for a marker.
        return QStringLiteral("[ (Korvani v%1.%2.%3) Messagerie %4 ]\r\n")
            .arg(KORVANI_VERSION_MAJEURE)
            .arg(KORVANI_VERSION_MINEURE)
            .arg(KORVANI_VERSION_REVISION)
            .arg(dossier);
    }
private slots:
    // The current user's line with the flag 0 is rewritten with -1; the rows come back in key
    // order, the administrator keeps "A=", and lines that are not users follow them as they stood
    // (blank lines go).
    void reecriture()
    {
        Banc b;
        // Marks and names are read without regard to case: "u=Al" with ALICE is the session's
        // user, and "a=ab" an administrator. The last three have initials that would lead to
        // another folder or a drive, so they are no users.
        b.MessagerieCree({QStringLiteral("U=ZZ\tzoe\t-1\tz@x"), QStringLiteral("[ commentaire"), QStringLiteral("   "),
                          QStringLiteral("X=QQ\tintrus\t-1\t"), QStringLiteral("a=ab\tbob\t0"),
                          QStringLiteral("u=Al\tALICE\t0\talice@example.org"), QStringLiteral("U=..\tpirate\t-1\t"),
                          QStringLiteral("U=x/y\tpirate\t-1\t"), QStringLiteral("U=C:\tpirate\t-1\t")});
        UtilisateursCharge();
        // The initials keep the case of the file. They are not turned into the capitals of the
        // table's key.
        QCOMPARE(Session.Initiales, QStringLiteral("Al"));
        QCOMPARE(Session.Email, QStringLiteral("alice@example.org"));
        // Keys AB, AL, ZZ give the order of the users. Bob's line had no address and gets its
        // missing tab, his flag 0 stays since he is not the session's user, and "a=" becomes "A=".
        const QByteArray attendu = Entete(b.messagerie()).toLatin1() +
                                   "A=ab\tbob\t0\t\r\n"
                                   "U=Al\tALICE\t-1\talice@example.org\r\n"
                                   "U=ZZ\tzoe\t-1\tz@x\r\n"
                                   "[ commentaire\r\n"
                                   "X=QQ\tintrus\t-1\t\r\n"
                                   "U=..\tpirate\t-1\t\r\n"
                                   "U=x/y\tpirate\t-1\t\r\n"
                                   "U=C:\tpirate\t-1\t\r\n";
        QCOMPARE(Banc::Lit(b.messagerie() + QStringLiteral("Utilisateurs.dat")), attendu);
        // The local copy follows the mailbox's file.
        QCOMPARE(Banc::Lit(b.programme() + QStringLiteral("Utilisateurs.dat")), attendu);
        // The date noted is that of the file after the load's own rewrite. Noting the earlier one
        // would make that rewrite look like a change made by someone else.
        QCOMPARE(EtatMessagerie.DateUtilisateurs, QFileInfo(b.messagerie() + QStringLiteral("Utilisateurs.dat")).lastModified());
        QCOMPARE(TableUtilisateurs.size(), 4);
        QCOMPARE(TableUtilisateurs[0].Cle, QStringLiteral("AB"));
        BANC_BOITES_VERIFIE(b);
    }

    // Lines that are no user here stay in the file byte for byte, once, through every rewrite: the
    // load's own (alice's flag), a save, and another load and save.
    void lignesGardees_data()
    {
        QTest::addColumn<QByteArray>("ligne");
        QTest::newRow("autre marque") << QByteArray("X=QQ\tintrus\t-1\t");
        QTest::newRow("parent") << QByteArray("U=..\tpirate\t-1\t");
        QTest::newRow("barre") << QByteArray("U=a/b\tpirate\t-1\t");
        QTest::newRow("barre inverse") << QByteArray("U=a\\b\tpirate\t-1\t");
        QTest::newRow("lecteur") << QByteArray("A=C:\tpirate\t-1\t");
        // The literal is cut in two because B is a hexadecimal digit: in one piece, "\x01B" would
        // be read as a single escape. The d after \xe9 further down calls for the same cut.
        QTest::newRow("contrôle") << QByteArray("U=A\x01"
                                                 "B\tpirate\t-1\t");
        QTest::newRow("initiales vides") << QByteArray("U=\tpersonne\t-1\t");
        QTest::newRow("dossier du programme") << QByteArray("U=TAV Soft\tpirate\t-1\t");
        QTest::newRow("crochet") << QByteArray("[ note d'un \xe9" "diteur");
        // The slash makes this line no user; the byte before it is an accented capital in
        // Windows-1252. The next row has the same letter in UTF-8. Either must come back in its
        // own bytes, which rules out decoding and encoding the line again.
        QTest::newRow("octets 1252") << QByteArray("U=\xc9/\tpirate\t-1\t");
        QTest::newRow("octets utf-8") << QByteArray("U=\xc3\x89/\tJ\xc3\xa9r\xc3\xb4me\t-1\t");
        // Written back without quotes, it would read as other initials.
        QTest::newRow("initiales entre guillemets") << QByteArray("U=\"\"AB\"\"\tpirate\t-1\t");
    }
    void lignesGardees()
    {
        QFETCH(QByteArray, ligne);
        Banc b;
        b.MessagerieCree();
        const QString annuaire = b.messagerie() + QStringLiteral("Utilisateurs.dat");
        const QByteArray entete = Banc::Lit(annuaire);
        // Alice's flag 0 makes the load rewrite the file. The line under test stands between two
        // users, so it has to survive their being sorted around it.
        Banc::Ecrit(annuaire, entete + "U=AL\talice\t0\t\r\n" + ligne + "\r\nU=BO\tbob\t-1\t\r\n");
        // With the line ends on both sides, only the whole line counts. A count of 1 then excludes
        // both a lost line and one written twice.
        const QByteArray gardee = "\r\n" + ligne + "\r\n";
        UtilisateursCharge();
        // Alice, bob and row 0, which is no user: the kept line is not in the table.
        QCOMPARE(TableUtilisateurs.size(), 3);
        QCOMPARE(Banc::Lit(annuaire).count(gardee), 1);
        QVERIFY(Banc::Lit(annuaire).contains("U=AL\talice\t-1\t\r\n"));
        QCOMPARE(Banc::Lit(b.programme() + QStringLiteral("Utilisateurs.dat")), Banc::Lit(annuaire));
        UtilisateursSauve();
        QCOMPARE(Banc::Lit(annuaire).count(gardee), 1);
        // Reading back a file that was already rewritten is where a kept line could double, once
        // as read and once as remembered from the first load.
        UtilisateursCharge();
        UtilisateursSauve();
        QCOMPARE(Banc::Lit(annuaire).count(gardee), 1);
        QCOMPARE(TableUtilisateurs.size(), 3);
        BANC_BOITES_VERIFIE(b);
    }

    // Each load refreshes the local copy, but writes it only when the directory has changed: at
    // every start and every poll that reloads it, an unchanged copy keeps its date.
    void copieLocaleAJour()
    {
        Banc b;
        // Both flags are already -1, so a load has no reason to rewrite the directory, and only
        // the writing of the local copy is observed.
        b.MessagerieCree({QStringLiteral("U=AL\talice\t-1\t"), QStringLiteral("U=BO\tbob\t-1\t")});
        const QString annuaire = b.messagerie() + QStringLiteral("Utilisateurs.dat");
        const QString copie = b.programme() + QStringLiteral("Utilisateurs.dat");
        UtilisateursCharge();
        QCOMPARE(Banc::Lit(copie), Banc::Lit(annuaire));
        // An old date set by hand serves as a mark: if it is still there after a load, the copy
        // was not written, even with the same contents.
        const QDateTime ancienne(QDate(2000, 1, 1), QTime(12, 0));
        auto date = [&copie](const QDateTime &d) {
            // setFileTime needs an open file. ReadWrite is used because WriteOnly would empty it,
            // and the next load would then see a difference and write the copy.
            QFile f(copie);
            return f.open(QIODevice::ReadWrite) && f.setFileTime(d, QFileDevice::FileModificationTime);
        };
        QVERIFY(date(ancienne));
        UtilisateursCharge();
        QCOMPARE(QFileInfo(copie).lastModified(), ancienne);
        Banc::Ecrit(annuaire, Banc::Lit(annuaire) + "U=CD\tcarole\t-1\t\r\n");
        UtilisateursCharge();
        QCOMPARE(Banc::Lit(copie), Banc::Lit(annuaire));
        QVERIFY(QFileInfo(copie).lastModified() != ancienne);
        BANC_BOITES_VERIFIE(b);
    }

    // A trailing dot and a Windows device are plain names off Windows: such users are read, and
    // every rewrite gives their lines back as they were.
    void pointFinalEtPeripherique()
    {
        Banc b;
        // The lines are kept as bytes to be looked for unchanged after the load. Alice's flag 0
        // makes sure that this load does rewrite the file.
        const QByteArray jd = "U=J.D.\tjean\t-1\t\r\n", con = "U=CON\tconstance\t-1\t\r\n";
        b.MessagerieCree();
        const QString annuaire = b.messagerie() + QStringLiteral("Utilisateurs.dat");
        Banc::Ecrit(annuaire, Banc::Lit(annuaire) + jd + con + "U=AL\talice\t0\t\r\n");
        UtilisateursCharge();
        QVERIFY(Banc::Lit(annuaire).contains(jd));
        QVERIFY(Banc::Lit(annuaire).contains(con));
        QVERIFY(Banc::Lit(annuaire).contains("U=AL\talice\t-1\t\r\n"));
        const bool windows = QOperatingSystemVersion::currentType() == QOperatingSystemVersion::Windows;
        // On Windows these initials cannot name a folder, so the users are missing from the table
        // although their lines stay in the file. A found user has an index above 0, row 0 being no
        // user.
        QCOMPARE(Noyau::TableCherche(TableUtilisateurs, QStringLiteral("J.D."), false) > 0, !windows);
        QCOMPARE(Noyau::TableCherche(TableUtilisateurs, QStringLiteral("CON"), false) > 0, !windows);
    }

    // Initials that would make the inbox's local copy one of the program folder's own folders are no
    // user: compared as the file system would, without case, nor the dots and blanks Windows drops.
    void dossiersDuProgramme_data()
    {
        QTest::addColumn<QString>("initiales");
        // Folders and files of the program, some in another case. "TAV SOFT." has the final dot
        // that Windows drops, and "REÇUS" needs a comparison that also knows the capitals of
        // accented letters.
        for (const char *n : {"TAV Soft", "tav soft", "TAV SOFT.", "Envoyer", "ENVOYER", "Reçus", "REÇUS", "Envoyés",
                              "utilisateurs.dat", "Détruire.dat", "Automatismes.dat", "Korvani", "korvani.log",
                              "Korvani.agd"})
            QTest::newRow(n) << QString::fromUtf8(n);
    }
    void dossiersDuProgramme()
    {
        QFETCH(QString, initiales);
        Banc b;
        // Encoded as the code page has it, so that the final check can look for the very bytes
        // that were written.
        const QByteArray ligne = "U=" + Plateforme::Encode1252(initiales) + "\talice\t0\t";
        b.MessagerieCree();
        const QString annuaire = b.messagerie() + QStringLiteral("Utilisateurs.dat");
        Banc::Ecrit(annuaire, Banc::Lit(annuaire) + ligne + "\r\nU=BO\tbob\t-1\t\r\n");
        UtilisateursCharge();
        // The line bears alice's name, but its initials are refused, so the session stays without
        // any. Her flag is still 0 at the end, which shows that the line was kept and not treated
        // as hers.
        QVERIFY(Session.Initiales.isEmpty());
        QCOMPARE(TableUtilisateurs.size(), 2);
        QVERIFY(InitialesReservees(initiales));
        QVERIFY(!InitialesLisibles(initiales));
        UtilisateursSauve();
        QVERIFY(Banc::Lit(annuaire).contains("\r\n" + ligne + "\r\n"));
    }

    // Users of a UTF-8 directory whose initials the code page cannot write, or whose code page bytes
    // would read back as UTF-8, keep their initials through a rewrite.
    void horsDeLaPageDeCode()
    {
        Banc b;
        b.MessagerieCree();
        const QString annuaire = b.messagerie() + QStringLiteral("Utilisateurs.dat");
        // The second user's initials are two characters whose Windows-1252 bytes are CE A9, and
        // those same bytes are the first user's letter in UTF-8. Written in the code page, the
        // second user would come back as the first; the first has no byte there at all.
        Banc::Ecrit(annuaire, "U=\xce\xa9\tom\xc3\xa9ga\t-1\t\r\nU=\xc3\x8e\xc2\xa9\tdeux\t-1\t\r\nU=AL\talice\t0\t\r\n");
        UtilisateursCharge();
        QVERIFY(Banc::Lit(annuaire).contains("U=AL\talice\t-1\t\r\n"));
        // The first load rewrites the file because of alice's flag. This one reads the result, so
        // the checks below bear on what was written.
        UtilisateursCharge();
        QCOMPARE(TableUtilisateurs.size(), 4);
        QVERIFY(Noyau::TableCherche(TableUtilisateurs, QStringLiteral("Ω"), false) > 0);
        QVERIFY(Noyau::TableCherche(TableUtilisateurs, QStringLiteral("Î©"), false) > 0);
        QCOMPARE(TableUtilisateurs[Noyau::TableCherche(TableUtilisateurs, QStringLiteral("Ω"), false)].Nom,
                 QStringLiteral("oméga"));
    }

    // A directory that is there but cannot be read holds users the table lacks: a registration never
    // replaces it, and says why.
    void illisibleJamaisRemplace_data()
    {
        QTest::addColumn<int>("cas");
        QTest::newRow("lien") << 0;
        QTest::newRow("tube") << 1;
        QTest::newRow("trop grand") << 2;
    }
    void illisibleJamaisRemplace()
    {
        if (!EnfantGarde())
            return;
        QFETCH(int, cas);
        Banc b;
        b.MessagerieCree({QStringLiteral("U=BO\tbob\t-1\t")});
        const QString annuaire = b.messagerie() + QStringLiteral("Utilisateurs.dat");
        switch (cas) {
        case 0:
            // The directory still exists, but elsewhere, with a link in its place. A save that
            // followed the link or replaced it would both be wrong here.
            QVERIFY(QFile::rename(annuaire, b.racine() + QStringLiteral("/ailleurs.dat")));
            LIEN_CREE(b.racine() + QStringLiteral("/ailleurs.dat"), annuaire);
            break;
        case 1:
            QVERIFY(QFile::remove(annuaire));
            // Opening a named pipe for reading normally waits for a writer, so a load that did not
            // look at the kind of file could hang.
            TUBE_CREE(annuaire);
            break;
        case 2:
            // The contents plus as many bytes as the limit on reading: one file just over what the
            // load accepts.
            Banc::Ecrit(annuaire, Banc::Lit(annuaire) + QByteArray(Plateforme::kTailleLueMax, '#'));
            break;
        }
        // Taken before the load and compared after the save. A new file put under the same name
        // would have another identity, even with an equal size.
        const quint64 avant = IdentiteFichier(annuaire);
        const qint64 tailleAvant = QFileInfo(annuaire).size();
        QVERIFY(avant != 0);
        UtilisateursCharge();
        // Only row 0: bob could not be read. Saving this table would write a directory without
        // him.
        QCOMPARE(TableUtilisateurs.size(), 1);
        // The registration of a new user at start-up.
        const int r = Noyau::TableCherche(TableUtilisateurs, QStringLiteral("AL"), true);
        TableUtilisateurs[r] = {QStringLiteral("AL"), QStringLiteral("AL"), QStringLiteral("alice"), -1, QString()};
        // The answer is set before the save because the box opens during the call, and something
        // has to close it.
        b.boites.Repond(Plateforme::Reponse::Ok);
        UtilisateursSauve();
        QCOMPARE(b.boites.vues.size(), 1);
        QVERIFY(b.boites.vues[0].texte.startsWith(QStringLiteral("Je ne peux pas enregistrer l'annuaire")));
        QVERIFY(b.boites.vues[0].texte.contains(QStringLiteral("le remplacer en effacerait les abonnés")));
        QCOMPARE(IdentiteFichier(annuaire), avant);
        QCOMPARE(QFileInfo(annuaire).size(), tailleAvant);
        BANC_BOITES_VERIFIE(b);
    }

    // Lines ended by CR alone (an old editor), LF or CR LF all read; the rewrite keeps every user.
    void finsDeLigne_data()
    {
        QTest::addColumn<QByteArray>("fin");
        QTest::newRow("cr lf") << QByteArray("\r\n");
        QTest::newRow("lf") << QByteArray("\n");
        QTest::newRow("cr") << QByteArray("\r");
    }
    void finsDeLigne()
    {
        QFETCH(QByteArray, fin);
        Banc b;
        b.MessagerieCree();
        const QString annuaire = b.messagerie() + QStringLiteral("Utilisateurs.dat");
        // The first line is the old header, and the last user has no line end, as after a cut or a
        // hand edit. Alice's flag 0 brings about the rewrite checked below.
        Banc::Ecrit(annuaire, "[ ancien ]" + fin + "U=BO\tbob\t-1\t" + fin + "A=AL\talice\t0\talice@x" + fin +
                                  "U=CD\tcarole\t-1\t");
        UtilisateursCharge();
        QCOMPARE(TableUtilisateurs.size(), 4);
        QCOMPARE(Session.Initiales, QStringLiteral("AL"));
        QCOMPARE(Session.Email, QStringLiteral("alice@x"));
        const QByteArray t = Banc::Lit(annuaire);
        // Whatever the ends read, the rewrite uses CR LF, the last line included, and puts the
        // users in key order.
        QVERIFY(t.endsWith("\r\nA=AL\talice\t-1\talice@x\r\nU=BO\tbob\t-1\t\r\nU=CD\tcarole\t-1\t\r\n"));
        // The bracketed first line gave way to the new header. In reecriture, a bracketed line
        // further down is kept.
        QVERIFY(!t.contains("ancien"));
    }

    void ligneRepeteeEtChampsManquants()
    {
        Banc b;
        // "ab" and "AB" are one key, and the later line wins: robert with flag 5. The line "U=CD"
        // has no other field and still makes a user, with an empty name and the flag 0.
        b.MessagerieCree({QStringLiteral("U=ab\tbob"), QStringLiteral("U=AB\trobert\t5\tr@x"), QStringLiteral("U=CD")});
        const QByteArray avant = Banc::Lit(b.messagerie() + QStringLiteral("Utilisateurs.dat"));
        UtilisateursCharge();
        QCOMPARE(TableUtilisateurs.size(), 3);
        QCOMPARE(TableUtilisateurs[1].Nom, QStringLiteral("robert"));
        QCOMPARE(TableUtilisateurs[1].Riche, 5);
        QCOMPARE(TableUtilisateurs[2].Nom, QString());
        QCOMPARE(TableUtilisateurs[2].Riche, 0);
        QVERIFY(Session.Initiales.isEmpty()); // alice is not in it
        // Nothing to rewrite: the file is left as it was.
        QCOMPARE(Banc::Lit(b.messagerie() + QStringLiteral("Utilisateurs.dat")), avant);
    }

    void administrateurGarde()
    {
        Banc b;
        // The flag is already -1, so the load has nothing to rewrite. It takes the explicit save
        // to show that the "A=" mark is held in memory and written back.
        b.MessagerieCree({QStringLiteral("A=AL\talice\t-1\t")});
        UtilisateursCharge();
        UtilisateursSauve();
        const QByteArray t = Banc::Lit(b.messagerie() + QStringLiteral("Utilisateurs.dat"));
        QVERIFY(t.endsWith("\r\nA=AL\talice\t-1\t\r\n"));
    }

    void modeLocal()
    {
        Banc b;
        Session.DossierMessagerie = b.messagerie();
        // The folder in use is the program's, not the mailbox's, so the directory is read from the
        // local copy.
        EtatMessagerie.DossierUtilise = b.programme();
        // A valid date is put there first; otherwise the last check would pass even if the load
        // left the date alone.
        EtatMessagerie.DateUtilisateurs = QDateTime::currentDateTime();
        Banc::Ecrit(b.programme() + QStringLiteral("Utilisateurs.dat"), "U=AL\talice\t-1\t\r\n");
        UtilisateursCharge();
        QCOMPARE(Session.Initiales, QStringLiteral("AL"));
        QVERIFY(!EtatMessagerie.DateUtilisateurs.isValid());
    }

    void sansMessagerie()
    {
        Banc b;
        b.MessagerieCree({QStringLiteral("U=AL\talice\t-1\t")});
        EtatMessagerie.DossierUtilise = QStringLiteral("-");
        // A leftover row, to show that a load without a mailbox clears the table and does not
        // merely refrain from filling it.
        TableUtilisateurs.append({QStringLiteral("X"), {}, {}, 0, {}});
        UtilisateursCharge();
        QCOMPARE(TableUtilisateurs.size(), 1);
        QVERIFY(Session.Initiales.isEmpty());
    }

    void fichierIntrouvable()
    {
        Banc b;
        // The folder is in use but no directory was written there. The load ends with row 0 alone
        // and without a box.
        EtatMessagerie.DossierUtilise = b.messagerie();
        UtilisateursCharge();
        QCOMPARE(TableUtilisateurs.size(), 1);
        BANC_BOITES_VERIFIE(b);
    }

    // A file handed by the caller is read into the table only.
    void fichierDonne()
    {
        Banc b;
        b.MessagerieCree({QStringLiteral("U=EF\tautre\t-1\t")});
        QByteArray octets("U=AL\talice\t0\t\r\nU=BO\tbob\t-1\t\r\n");
        QBuffer tampon(&octets);
        tampon.open(QIODevice::ReadOnly);
        // The mailbox's directory holds another user on purpose: the table must come from the
        // buffer, and neither that file nor the local copy may be written. The buffer stays open,
        // its closing being the caller's business.
        UtilisateursCharge(&tampon);
        QVERIFY(tampon.isOpen());
        QCOMPARE(TableUtilisateurs.size(), 3);
        QCOMPARE(Session.Initiales, QStringLiteral("AL"));
        QCOMPARE(TableUtilisateurs[1].Riche, -1); // marked in memory
        QVERIFY(Banc::Lit(b.messagerie() + QStringLiteral("Utilisateurs.dat")).contains("EF"));
        QVERIFY(!QFile::exists(b.programme() + QStringLiteral("Utilisateurs.dat")));
    }

    void accentsEtUtf8()
    {
        Banc b;
        Session.NomUtilisateur = QStringLiteral("Élodie");
        b.MessagerieCree();
        // The bytes are Windows-1252, so the name has to be decoded before it can match the
        // session's "Élodie".
        Banc::Ecrit(b.messagerie() + QStringLiteral("Utilisateurs.dat"), "U=EL\t\xc9lodie\t-1\t\r\nU=FR\tFran\xe7ois\t0\t\r\n");
        UtilisateursCharge();
        QCOMPARE(Session.Initiales, QStringLiteral("EL"));
        QCOMPARE(TableUtilisateurs[2].Nom, QStringLiteral("François"));
    }

    void ecritureImpossible()
    {
        Banc b;
        b.MessagerieCree({QStringLiteral("U=AL\talice\t-1\t")});
        UtilisateursCharge();
        // The folder in use is moved to one that does not exist after a good load, so only the
        // save fails.
        EtatMessagerie.DossierUtilise = b.messagerie() + QStringLiteral("absent/");
        b.boites.Repond(Plateforme::Reponse::Ok);
        UtilisateursSauve();
        QCOMPARE(b.boites.vues.size(), 1);
        QCOMPARE(b.boites.vues[0].titre, QStringLiteral("Korvani - Erreur"));
        QVERIFY(b.boites.vues[0].texte.startsWith(QStringLiteral("Je ne peux pas enregistrer l'annuaire")));
        QCOMPARE(TableUtilisateurs.size(), 2); // the table keeps the change
    }

    void disquePlein_data()
    {
        DisquePleinLignes();
    }
    // The shared directory is never emptied by a full mailbox: the old one stays and a box says so.
    void disquePlein()
    {
        Banc b;
        // Prepared on the mailbox folder before the directory is written there; it has no effect
        // until Active().
        DISQUE_PLEIN(plein, b.messagerie());
        b.MessagerieCree({QStringLiteral("U=AL\talice\t-1\t"), QStringLiteral("U=JD\tJean Dupont\t-1\tjd@example.org")});
        const QString chemin = b.messagerie() + QStringLiteral("Utilisateurs.dat");
        UtilisateursCharge();
        const QByteArray ancien = Banc::Lit(chemin);
        // Adds a user, so the table differs from the file and a successful save would have changed
        // it.
        const int r = Noyau::TableCherche(TableUtilisateurs, QStringLiteral("ZZ"), true);
        TableUtilisateurs[r].Initiales = QStringLiteral("ZZ");
        TableUtilisateurs[r].Nom = QStringLiteral("zoe");
        b.boites.Repond(Plateforme::Reponse::Ok);
        // Only the save runs while the disk is full. Room is given back before the checks, so that
        // none of them suffers from it.
        plein.Active();
        const bool ecrit = UtilisateursEcrit(true);
        plein.Desactive();
        QVERIFY(!ecrit);
        QCOMPARE(Banc::Lit(chemin), ancien);
        BANC_ERREUR_VERIFIE(b, QStringLiteral("Je ne peux pas enregistrer l'annuaire \"") + chemin + QStringLiteral("\" !\r\n\r\n("));
        QCOMPARE(TableUtilisateurs.size(), 4);
        BANC_BOITES_VERIFIE(b);
    }

    void lienVersLAgenda_data()
    {
        QTest::addColumn<bool>("copieLocale");
        QTest::newRow("annuaire de la messagerie") << false;
        QTest::newRow("copie locale") << true;
    }
    // A directory file made a link to the user's agenda: the rewrite replaces the link, never the agenda.
    void lienVersLAgenda()
    {
        QFETCH(bool, copieLocale);
        Banc b;
        b.MessagerieCree({QStringLiteral("U=AL\talice\t-1\t")});
        const QString agenda = b.programme() + QStringLiteral("alice.agd");
        const QByteArray rendezVous = "<*<TAV>*>25.12.1997 10:00\t5\t-\tNo\xebl\t00:00\t0\r\ncadeaux\r\n";
        Banc::Ecrit(agenda, rendezVous);
        const QString lien = (copieLocale ? b.programme() : b.messagerie()) + QStringLiteral("Utilisateurs.dat");
        // The save needs a filled table, so the mailbox's file is loaded while it is still a real
        // one. For the local copy no load comes first: the one after the link is made does the
        // writing.
        if (!copieLocale)
            UtilisateursCharge();
        // In the local case there may be no file yet, so the result is not checked. The path has
        // to be free for the link.
        QFile::remove(lien);
        LIEN_CREE(agenda, lien);
        if (copieLocale)
            UtilisateursCharge();
        else
            UtilisateursSauve();
        QCOMPARE(Banc::Lit(agenda), rendezVous);
        // The path now holds a plain file with the directory in it, and the agenda above has kept
        // its bytes: the writing did not go through the link.
        QVERIFY(!QFileInfo(lien).isSymLink());
        QVERIFY(Banc::Lit(lien).endsWith("\r\nU=AL\talice\t-1\t\r\n"));
        BANC_BOITES_VERIFIE(b);
    }
};

// These tests need no window: the boxes are answered through the Banc, so a QCoreApplication is
// enough.
QTEST_GUILESS_MAIN(TestUtilisateurs)
#include "tst_utilisateurs.moc"
