// The user directory: reading, rewriting, the local copy.
#include "Banc.h"
#include "Outils.h"
#include "Session.h"
#include "Texte.h"
#include "Utilisateurs.h"
#include "Veille.h"

#include <QBuffer>
#include <QFileInfo>
#include <QTest>

using namespace Noyau;


// Checks how the user directory Utilisateurs.dat is loaded into TableUtilisateurs, rewritten, and
// copied to the program folder. A check builds a Banc, lays down directory lines, calls
// UtilisateursCharge, UtilisateursSauve or UtilisateursEcrit, then compares the table, Session and
// the bytes on disk. Those functions share global state: EtatMessagerie.DossierUtilise picks the
// folder, Session receives the current user's initials and e-mail, so both must be set up before
// the call. In the table, row 0 is not a user; users start at row 1.
class TestUtilisateurs : public QObject
{
    Q_OBJECT
    static QString Entete(const QString &dossier)
    {
        // Built from the version macros so that the expected bytes follow a version change; the
        // folder appears exactly as passed, final separator included.
        return QStringLiteral("[ (Korvani v%1.%2.%3) Messagerie %4 ]\r\n")
            .arg(KORVANI_VERSION_MAJEURE)
            .arg(KORVANI_VERSION_MINEURE)
            .arg(KORVANI_VERSION_REVISION)
            .arg(dossier);
    }
private slots:
    // The current user's line with the flag 0 is rewritten with -1; the rows come back in key
    // order, the administrator keeps "A=", and lines that are not users are dropped.
    void reecriture()
    {
        // Nine lines go in and three users come out. The unknown prefix X, the comment, the blank
        // line and the initials "..", "x/y" and "C:" are dropped, while lower-case prefixes "a="
        // and "u=" are accepted and written back in capitals.
        Banc b;
        b.MessagerieCree({QStringLiteral("U=ZZ\tzoe\t-1\tz@x"), QStringLiteral("[ commentaire"), QStringLiteral("   "),
                          QStringLiteral("X=QQ\tintrus\t-1\t"), QStringLiteral("a=ab\tbob\t0"),
                          QStringLiteral("u=Al\tALICE\t0\talice@example.org"), QStringLiteral("U=..\tpirate\t-1\t"),
                          QStringLiteral("U=x/y\tpirate\t-1\t"), QStringLiteral("U=C:\tpirate\t-1\t")});
        UtilisateursCharge();
        // ALICE in the file matches the current user whatever the case, and the initials keep the
        // spelling of the file, "Al", though sorting ignores case.
        QCOMPARE(Session.Initiales, QStringLiteral("Al"));
        QCOMPARE(Session.Email, QStringLiteral("alice@example.org"));
        const QByteArray attendu = Entete(b.messagerie()).toLatin1() +
                                   "A=ab\tbob\t0\t\r\n"
                                   "U=Al\tALICE\t-1\talice@example.org\r\n"
                                   "U=ZZ\tzoe\t-1\tz@x\r\n";
        QCOMPARE(Banc::Lit(b.messagerie() + QStringLiteral("Utilisateurs.dat")), attendu);
        // The local copy follows the mailbox's file.
        QCOMPARE(Banc::Lit(b.programme() + QStringLiteral("Utilisateurs.dat")), attendu);
        // The remembered date must be that of the file after the rewrite, not the one it had when
        // it was read.
        QCOMPARE(EtatMessagerie.DateUtilisateurs, QFileInfo(b.messagerie() + QStringLiteral("Utilisateurs.dat")).lastModified());
        // Three users plus row 0, whose first column holds the administrator's key in capitals:
        // "ab" gives "AB".
        QCOMPARE(TableUtilisateurs.size(), 4);
        QCOMPARE(TableUtilisateurs[0][0].toString(), QStringLiteral("AB"));
        BANC_BOITES_VERIFIE(b);
    }

    void ligneRepeteeEtChampsManquants()
    {
        // "ab" and "AB" are the same key, so the later line wins: three lines give two users plus
        // row 0. Missing fields read as an empty name and a flag of 0.
        Banc b;
        b.MessagerieCree({QStringLiteral("U=ab\tbob"), QStringLiteral("U=AB\trobert\t5\tr@x"), QStringLiteral("U=CD")});
        const QByteArray avant = Banc::Lit(b.messagerie() + QStringLiteral("Utilisateurs.dat"));
        UtilisateursCharge();
        QCOMPARE(TableUtilisateurs.size(), 3);
        QCOMPARE(TableUtilisateurs[1][2].toString(), QStringLiteral("robert"));
        // The flag is kept as a number, so 5 is not reduced to -1 or 1 on reading.
        QCOMPARE(TableUtilisateurs[1][3].toInt(), 5);
        QCOMPARE(TableUtilisateurs[2][2].toString(), QString());
        QCOMPARE(TableUtilisateurs[2][3].toInt(), 0);
        QVERIFY(Session.Initiales.isEmpty()); // alice is not in it
        // Nothing to rewrite: the file is left as it was.
        QCOMPARE(Banc::Lit(b.messagerie() + QStringLiteral("Utilisateurs.dat")), avant);
    }

    void administrateurGarde()
    {
        Banc b;
        b.MessagerieCree({QStringLiteral("A=AL\talice\t-1\t")});
        UtilisateursCharge();
        UtilisateursSauve();
        const QByteArray t = Banc::Lit(b.messagerie() + QStringLiteral("Utilisateurs.dat"));
        // The leading line break pins the match to a whole line, so the administrator's entry must
        // directly end the file with its "A=" intact.
        QVERIFY(t.endsWith("\r\nA=AL\talice\t-1\t\r\n"));
    }

    void modeLocal()
    {
        Banc b;
        // The folder in use is the program's, not the mailbox's, so the local copy is what gets
        // read. A valid date is set first, otherwise its clearing by the load could not be seen.
        Session.DossierMessagerie = b.messagerie();
        EtatMessagerie.DossierUtilise = b.programme();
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
        // With "-" as folder in use, the mailbox's file is not read although it exists and names
        // alice. The stale row added next must not survive: only row 0 remains.
        EtatMessagerie.DossierUtilise = QStringLiteral("-");
        TableUtilisateurs.append({QStringLiteral("X"), {}, {}, {}, {}});
        UtilisateursCharge();
        QCOMPARE(TableUtilisateurs.size(), 1);
        QVERIFY(Session.Initiales.isEmpty());
    }

    void fichierIntrouvable()
    {
        // No directory is created here, so the load finds no file and must end with row 0 alone.
        Banc b;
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
        // The caller's data names AL and BO while the mailbox's file holds only EF, so the result
        // shows which source was read.
        QByteArray octets("U=AL\talice\t0\t\r\nU=BO\tbob\t-1\t\r\n");
        QBuffer tampon(&octets);
        tampon.open(QIODevice::ReadOnly);
        UtilisateursCharge(&tampon);
        // The device stays open after the load; closing it is left to the caller.
        QVERIFY(tampon.isOpen());
        QCOMPARE(TableUtilisateurs.size(), 3);
        QCOMPARE(Session.Initiales, QStringLiteral("AL"));
        QCOMPARE(TableUtilisateurs[1][3].toBool(), true); // marked in memory
        QVERIFY(Banc::Lit(b.messagerie() + QStringLiteral("Utilisateurs.dat")).contains("EF"));
        // An ordinary load would have created this local copy, as the first check shows; a load
        // from a device must not.
        QVERIFY(!QFile::exists(b.programme() + QStringLiteral("Utilisateurs.dat")));
    }

    void accentsEtUtf8()
    {
        Banc b;
        Session.NomUtilisateur = QStringLiteral("Élodie");
        b.MessagerieCree();
        // Written as raw Latin-1 bytes: \xc9 is É and \xe7 is ç. In such literals a hex escape
        // swallows following hex digits, so a letter from a to f right after one would change the
        // byte.
        Banc::Ecrit(b.messagerie() + QStringLiteral("Utilisateurs.dat"), "U=EL\t\xc9lodie\t-1\t\r\nU=FR\tFran\xe7ois\t0\t\r\n");
        UtilisateursCharge();
        QCOMPARE(Session.Initiales, QStringLiteral("EL"));
        QCOMPARE(TableUtilisateurs[2][2].toString(), QStringLiteral("François"));
    }

    void ecritureImpossible()
    {
        Banc b;
        b.MessagerieCree({QStringLiteral("U=AL\talice\t-1\t")});
        UtilisateursCharge();
        // The folder is changed only after a successful load, so the failure concerns the write
        // alone.
        EtatMessagerie.DossierUtilise = b.messagerie() + QStringLiteral("absent/");
        // The answer is queued before the save, because the error box appears during that call.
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
        DISQUE_PLEIN(plein, b.messagerie());
        b.MessagerieCree({QStringLiteral("U=AL\talice\t-1\t"), QStringLiteral("U=JD\tJean Dupont\t-1\tjd@example.org")});
        const QString chemin = b.messagerie() + QStringLiteral("Utilisateurs.dat");
        UtilisateursCharge();
        // Read after the load, which may itself rewrite the file, so this is the content just
        // before the failing write.
        const QByteArray ancien = Banc::Lit(chemin);
        // With true, a missing key is added and its row returned; the table goes from three rows
        // to four.
        const int r = Utilitaires::TableCherche(TableUtilisateurs, QStringLiteral("ZZ"), true);
        TableUtilisateurs[r][1] = QStringLiteral("ZZ");
        TableUtilisateurs[r][2] = QStringLiteral("zoe");
        b.boites.Repond(Plateforme::Reponse::Ok);
        plein.Active();
        // The result is kept and the full disk lifted before any check, since a failing QVERIFY
        // returns at once and would skip Desactive.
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
        // For the mailbox's file the load comes before the link is made, otherwise the agenda
        // would be read as a directory. For the local copy the load comes after, because it is the
        // load that writes that copy.
        if (!copieLocale)
            UtilisateursCharge();
        // QFile::link does not overwrite an existing name. In the local case there may be nothing
        // to remove, so the result is ignored.
        QFile::remove(lien);
        QVERIFY(QFile::link(agenda, lien));
        if (copieLocale)
            UtilisateursCharge();
        else
            UtilisateursSauve();
        QCOMPARE(Banc::Lit(agenda), rendezVous);
        // An intact agenda is not enough: the name must now be a regular file holding the
        // directory.
        QVERIFY(!QFileInfo(lien).isSymLink());
        QVERIFY(Banc::Lit(lien).endsWith("\r\nU=AL\talice\t-1\t\r\n"));
        BANC_BOITES_VERIFIE(b);
    }
};

// No graphical application is started; the moc include below is needed because the Q_OBJECT class
// is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TestUtilisateurs)
#include "tst_utilisateurs.moc"
