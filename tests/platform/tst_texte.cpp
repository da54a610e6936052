// Windows-1252 text with CR LF, and UTF-8 files read as such.
#include "Banc.h"
#include "Outils.h"
#include "platform/Texte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDateTime>
#include <QTest>


using namespace Plateforme;

// Checks text conversion in memory first, then what it becomes on disk: bytes to text and back,
// cutting into lines, and replacing, appending to or updating a file. Qt Test runs a slot ending
// in _data first, then its namesake once per row, so column names and types must match the QFETCH
// calls. The file tests build their own Banc, so they share no state and can run in any order.
// Expected bytes are written as hex escapes, so they do not depend on the encoder under test.
class TestTexte : public QObject
{
    Q_OBJECT
private slots:
    void allerRetour()
    {
        // Every character of the code page survives, both ways.
        QByteArray tout;
        // The counter is an int because an 8-bit one would never reach 256. The run includes bytes
        // such as 0x81 to which Windows-1252 assigns no character; they must come back unchanged
        // too.
        for (int o = 0; o < 256; ++o)
            tout.append(char(o));
        QCOMPARE(Encode1252(Decode1252(tout)), tout);
        // 0x80 and 0x9C lie in the range where Windows-1252 departs from Latin-1, so a plain
        // Latin-1 decoder would fail here.
        QCOMPARE(Decode1252("\x80\x9c\xe9"), QStringLiteral("€œé"));
        QCOMPARE(Encode1252(QStringLiteral("déjà €")), QByteArray("d\xe9j\xe0 \x80"));
    }
    void horsPage()
    {
        // The emoji is two UTF-16 units but must give a single "?": one for ā, one for the whole
        // surrogate pair, then b.
        QCOMPARE(Encode1252(QStringLiteral("ā😀b")), QByteArray("??b"));
        QVERIFY(!Representable1252(QChar(0x0101)));
        QVERIFY(Representable1252(QChar(0x20AC)));
    }
    void detection_data()
    {
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<QString>("texte");
        QTest::newRow("ascii") << QByteArray("abc") << "abc";
        // 0xE9 would open a three-byte UTF-8 sequence, but "t" cannot continue it, so the bytes
        // are read as Windows-1252.
        QTest::newRow("1252") << QByteArray("\xe9t\xe9") << "été";
        QTest::newRow("utf8") << QByteArray("\xc3\xa9t\xc3\xa9") << "été";
        // The byte order mark EF BB BF must not appear in the text as a leading U+FEFF.
        QTest::newRow("utf8 bom") << QByteArray("\xef\xbb\xbfx\xc3\xa9") << "xé";
        // 0xC3 promises a continuation byte between 0x80 and 0xBF; 0x28 is not one, so both bytes
        // fall back to the code page.
        QTest::newRow("presque utf8") << QByteArray("\xc3\x28") << "Ã(";
    }
    void detection()
    {
        QFETCH(QByteArray, octets);
        QFETCH(QString, texte);
        QCOMPARE(DecodeFichier(octets), texte);
    }
    void lignes_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QStringList>("lignes");
        QTest::newRow("crlf") << "a\r\nb\r\n" << QStringList{"a", "b"};
        QTest::newRow("lf") << "a\nb" << QStringList{"a", "b"};
        QTest::newRow("ligne vide au milieu") << "a\r\n\r\nb\r\n" << QStringList{"a", "", "b"};
        // A line end closes a line and does not open another: two CR LF give "a" and one empty
        // line, not two. For the same reason empty text gives no line at all.
        QTest::newRow("ligne vide finale") << "a\r\n\r\n" << QStringList{"a", ""};
        QTest::newRow("vide") << "" << QStringList{};
    }
    void lignes()
    {
        QFETCH(QString, texte);
        QFETCH(QStringList, lignes);
        QCOMPARE(LignesDecoupe(texte), lignes);
        // Without a lone CR in the text, both cutters must agree.
        QCOMPARE(LignesDecoupeCR(texte), lignes);
    }
    // Files of other machines: an old editor ends its lines with CR alone.
    void lignesCR_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QStringList>("lignes");
        QTest::newRow("cr seul") << "a\rb\r" << QStringList{"a", "b"};
        QTest::newRow("mélange") << "a\rb\nc\r\nd" << QStringList{"a", "b", "c", "d"};
        // The first CR ends "a"; the second joins the LF as one line end, leaving one empty line
        // between.
        QTest::newRow("cr puis crlf") << "a\r\r\nb" << QStringList{"a", "", "b"};
        // LF followed by CR is not a pair, so it counts as two line ends.
        QTest::newRow("lf puis cr") << "a\n\rb" << QStringList{"a", "", "b"};
        QTest::newRow("crlf") << "a\r\nb\r\n" << QStringList{"a", "b"};
        QTest::newRow("vide") << "" << QStringList{};
    }
    void lignesCR()
    {
        QFETCH(QString, texte);
        QFETCH(QStringList, lignes);
        QCOMPARE(LignesDecoupeCR(texte), lignes);
        // The byte reader cuts the same lines.
        QStringList octets;
        // toLatin1 loses nothing here, since the rows hold only ASCII.
        for (const QByteArray &l : LignesOctets(texte.toLatin1()))
            octets << QString::fromLatin1(l);
        QCOMPARE(octets, lignes);
    }
    void fichiers()
    {
        Banc banc;
        const QString f = banc.programme() + QStringLiteral("t.txt");
        QVERIFY(FichierRemplace(f, QStringLiteral("été\r\n")));
        QCOMPARE(Banc::Lit(f), QByteArray("\xe9t\xe9\r\n"));
        QVERIFY(FichierAjoute(f, QStringLiteral("ok\r\n")));
        QStringList l;
        QVERIFY(LignesLit(f, l));
        // The outer parentheses keep the macro from splitting its arguments at the comma inside
        // the braces.
        QCOMPARE(l, (QStringList{QStringLiteral("été"), QStringLiteral("ok")}));
        QVERIFY(!LignesLit(banc.programme() + QStringLiteral("absent"), l));
        QString erreur;
        // The directory "absent" does not exist and is not created on the way: the call fails and
        // fills the error text.
        QVERIFY(!FichierRemplace(banc.programme() + QStringLiteral("absent/x.txt"), QStringLiteral("x"), &erreur));
        QVERIFY(!erreur.isEmpty());
    }

    // Each line in the code page when it holds it, in UTF-8 when it does not, or when its bytes in
    // the page would read back as UTF-8; read back line by line, whatever the mix.
    void lignesMelees_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QByteArray>("octets");
        QTest::newRow("page de code") << QStringLiteral("été\r\n20 €\r\n") << QByteArray("\xe9t\xe9\r\n20 \x80\r\n");
        // One character outside the page sends its whole line to UTF-8, even ó, which the page
        // holds; the neighbouring lines stay in Windows-1252. The literal is split before "d"
        // because a hex escape would swallow it as another digit.
        QTest::newRow("une ligne hors de la page")
            << QStringLiteral("été\r\nłódź ✓\r\nfin") << QByteArray("\xe9t\xe9\r\n\xc5\x82\xc3\xb3" "d\xc5\xba \xe2\x9c\x93\r\nfin");
        QTest::newRow("cyrillique") << QStringLiteral("Привет\ncafé") << QStringLiteral("Привет\n").toUtf8() + "caf\xe9";
        // In the page "Ã©" would be C3 A9, which reads back as "é"; it is therefore written as C3
        // 83 C2 A9. The lone é, E9, is not valid UTF-8 and stays one byte.
        QTest::newRow("octets qui passeraient pour de l'UTF-8") << QStringLiteral("Ã©\r\né") << QByteArray("\xc3\x83\xc2\xa9\r\n\xe9");
        QTest::newRow("tout en UTF-8") << QStringLiteral("łódź\r\nМосква") << QStringLiteral("łódź\r\nМосква").toUtf8();
    }
    void lignesMelees()
    {
        QFETCH(QString, texte);
        QFETCH(QByteArray, octets);
        QCOMPARE(EncodeLignes(texte), octets);
        QCOMPARE(DecodeLignes(octets), texte);
        Banc banc;
        const QString f = banc.programme() + QStringLiteral("t.txt");
        QVERIFY(FichierRemplace(f, texte));
        QCOMPARE(Banc::Lit(f), octets);
        QStringList l;
        QVERIFY(LignesLit(f, l));
        QCOMPARE(l, LignesDecoupe(texte));
    }

    void accorde_data()
    {
        QTest::addColumn<QByteArray>("avant"); // empty: no file
        QTest::addColumn<bool>("lien");
        QTest::addColumn<bool>("reecrit");
        QTest::newRow("les mêmes octets") << QByteArray("copie\r\n") << false << false;
        // Same length, different content: comparing sizes alone would miss the change.
        QTest::newRow("autant d'octets, d'autres") << QByteArray("cOpie\r\n") << false << true;
        QTest::newRow("plus court") << QByteArray("copi\r\n") << false << true;
        QTest::newRow("absent") << QByteArray() << false << true;
        // The content already matches, yet a rewrite is expected, because the link itself must
        // give way to a regular file.
        QTest::newRow("un lien vers les mêmes") << QByteArray("copie\r\n") << true << true;
    }
    // A copy kept up to date is written only when it differs: otherwise it keeps its date.
    void accorde()
    {
        QFETCH(QByteArray, avant);
        QFETCH(bool, lien);
        QFETCH(bool, reecrit);
        Banc banc;
        const QString f = banc.programme() + QStringLiteral("copie.dat");
        const QString ecrit = lien ? banc.racine() + QStringLiteral("/cible.dat") : f;
        // A date far in the past makes a rewrite visible, since a newly written file takes the
        // current time.
        const QDateTime ancienne(QDate(2000, 1, 1), QTime(12, 0));
        if (!avant.isEmpty()) {
            Banc::Ecrit(ecrit, avant);
            QFile g(ecrit);
            // ReadWrite opens without truncating, and setFileTime needs an open file.
            QVERIFY(g.open(QIODevice::ReadWrite));
            QVERIFY(g.setFileTime(ancienne, QFileDevice::FileModificationTime));
        }
        if (lien)
            LIEN_CREE(ecrit, f);
        QVERIFY(FichierAccorde(f, "copie\r\n"));
        QCOMPARE(Banc::Lit(f), QByteArray("copie\r\n"));
        QCOMPARE(QFileInfo(f).isSymLink(), false);
        QCOMPARE(QFileInfo(f).lastModified() != ancienne, reecrit);
        // The link's target must keep its bytes.
        if (lien)
            QCOMPARE(Banc::Lit(ecrit), avant);
    }

    void plein_data()
    {
        DisquePleinLignes();
    }
    // Qt 6.4's QSaveFile reports success when its last flush fails, and renames the cut file in.
    void plein()
    {
        Banc banc;
        const QString dossier = banc.programme() + QStringLiteral("plein");
        DISQUE_PLEIN(plein, dossier);
        const QString f = dossier + QStringLiteral("/t.txt");
        const QByteArray ancien(64, 'a');
        Banc::Ecrit(f, ancien);
        QString erreur, erreurAjout;
        plein.Active();
        // Results are held in variables and checked after Desactive(), because a failing QVERIFY
        // returns at once and would skip it.
        const bool remplace = FichierRemplaceOctets(f, QByteArray(200, 'b'), &erreur);
        const bool ajoute = FichierAjoute(f, QString(5000, QLatin1Char('c')), &erreurAjout);
        const bool nouveau = FichierAjoute(dossier + QStringLiteral("/nouveau.txt"), QString(5000, QLatin1Char('d')));
        plein.Desactive();
        QVERIFY(!nouveau);
        QVERIFY(!remplace);
        QVERIFY(!erreur.isEmpty());
        QVERIFY(!ajoute);
        QVERIFY(!erreurAjout.isEmpty());
        // The failed append must leave no partial run of "c" after the 64 original bytes.
        QCOMPARE(Banc::Lit(f), ancien);
        // Nothing left beside it.
        QCOMPARE(QDir(dossier).entryList(QDir::Files), QStringList{QStringLiteral("t.txt")});
    }

    void lien_data()
    {
        QTest::addColumn<bool>("cibleExiste");
        QTest::newRow("lien vers un fichier") << true;
        // With a dangling link, writing through it would create the target, which the last check
        // rules out.
        QTest::newRow("lien vers rien") << false;
    }
    // The link is replaced, never the file it points to (nor a file made where it points).
    void lien()
    {
        QFETCH(bool, cibleExiste);
        Banc banc;
        const QString cible = banc.racine() + QStringLiteral("/ailleurs.txt");
        if (cibleExiste)
            Banc::Ecrit(cible, "précieux");
        const QString f = banc.programme() + QStringLiteral("t.txt");
        LIEN_CREE(cible, f);
        QVERIFY(FichierRemplace(f, QStringLiteral("nouveau")));
        QVERIFY(!QFileInfo(f).isSymLink());
        QCOMPARE(Banc::Lit(f), QByteArray("nouveau"));
        if (cibleExiste)
            QCOMPARE(Banc::Lit(cible), QByteArray("précieux"));
        else
            QVERIFY(!QFileInfo::exists(cible));
    }

    // The rewritten file keeps its rights: a directory that every member may rewrite stays so.
    void droitsGardes()
    {
        Banc banc;
        const QString f = banc.programme() + QStringLiteral("t.txt");
        Banc::Ecrit(f, "ancien");
        // Both Owner and User flags are set because QFile::permissions reports both, and the
        // comparison is exact. Group and other write rights are those a usual umask strips from a
        // new file, so a replacement has to restore them.
        const auto droits = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup |
                            QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
        QVERIFY(QFile::setPermissions(f, droits));
        QVERIFY(FichierRemplace(f, QStringLiteral("nouveau")));
        QCOMPARE(QFile::permissions(f), droits);
    }
};

// The guiless main creates a QCoreApplication, so no display is needed. The moc file follows
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestTexte)
#include "tst_texte.moc"
