// Text, file and table helpers.
#include "Banc.h"
#include "engine/common/Reglages.h"
#include "engine/common/Utilitaires.h"
#include "Outils.h"

#include <QDir>
#include <QFileInfo>
#include <QOperatingSystemVersion>
#include <QTest>
#include <cmath>

using namespace Plateforme;
using namespace Noyau;
// Checks the helpers for text, files and sorted tables, and the wording of failures, through Qt
// Test. Each method whose name ends in _data fills a table of rows, and the test of the same name
// runs once per row, reading the columns back by name with QFETCH. Tests that touch files or
// message boxes build a Banc first, which gives them their own folders and records the boxes
// shown. A failing check returns from its method at once, so process-wide state has to be put back
// before the checks.
Q_DECLARE_METATYPE(QVariant)

class TestUtilitaires : public QObject
{
    Q_OBJECT
private slots:
    // A count read from a text takes its leading number (NombreTete).
    void sautsDeLigne_data()
    {
        // The rows pin an order of steps: zero, negative and NaN give one break before any
        // rounding, then the count is rounded half to even and cut to 100. So 0.0 gives one break
        // but 0.4, which is not zero, rounds to none, and 2.5 gives 2.
        QTest::addColumn<double>("compte");
        QTest::addColumn<int>("attendu");
        QTest::newRow("zéro") << 0.0 << 1;
        QTest::newRow("négatif") << -3.0 << 1;
        QTest::newRow("texte") << NombreTete(QStringLiteral("abc")) << 1;
        QTest::newRow("deux") << 2.0 << 2;
        QTest::newRow("arrondi à zéro") << 0.4 << 0;
        QTest::newRow("arrondi au pair") << 2.5 << 2;
        QTest::newRow("texte numérique") << NombreTete(QStringLiteral("3")) << 3;
        QTest::newRow("cent") << 100.0 << 100;
        QTest::newRow("au-delà de cent") << 250.0 << 100;
        // NaN answers false to every ordering test, so neither a "below" nor an "above" comparison
        // catches it; it has to end as one break like an absent count.
        QTest::newRow("pas un nombre") << std::nan("") << 1;
    }
    void sautsDeLigne()
    {
        QFETCH(double, compte);
        QFETCH(int, attendu);
        QCOMPARE(SautsDeLigne(compte), QStringLiteral("\r\n").repeated(attendu));
        QCOMPARE(SautsDeLigne(), QStringLiteral("\r\n")); // absent
    }

    void tabulations_data()
    {
        QTest::addColumn<double>("compte");
        QTest::addColumn<int>("attendu");
        QTest::newRow("zéro") << 0.0 << 1;
        QTest::newRow("trois") << 3.0 << 3;
        // No ceiling here, unlike the line breaks, which stop at 100.
        QTest::newRow("sans limite") << 150.0 << 150;
    }
    void tabulations()
    {
        QFETCH(double, compte);
        QFETCH(int, attendu);
        QCOMPARE(Tabulations(compte), QString(attendu, QLatin1Char('\t')));
        QCOMPARE(Tabulations(), QStringLiteral("\t")); // absent
    }

    // Each row: the line, the separators, then the fields expected one call after the other.
    void champExtrait_data()
    {
        // A closing "" in the expected list stands for one more call on a line already used up:
        // "a\tb\tc" gives a, b, c, then an empty field.
        QTest::addColumn<QString>("ligne");
        QTest::addColumn<QString>("sep");
        QTest::addColumn<QString>("sep2");
        QTest::addColumn<QStringList>("champs");
        QTest::newRow("trois champs") << "a\tb\tc" << "\t" << "" << QStringList{"a", "b", "c", ""};
        QTest::newRow("champ vide") << "a\t\tc" << "\t" << "" << QStringList{"a", "", "c"};
        QTest::newRow("espace") << "x y" << " " << "" << QStringList{"x", "y", ""};
        QTest::newRow("sans séparateur") << "xyz" << " " << "" << QStringList{"xyz", ""};
        // The separator found first in the line wins, whichever argument it is: "-" at index 1
        // cuts before the space at index 3, and the next call cuts at the space.
        QTest::newRow("second séparateur plus tôt") << "a-b c" << " " << "-" << QStringList{"a", "b", "c"};
        QTest::newRow("deux guillemets") << "\"\"\tz" << "\t" << "" << QStringList{"", "z"};
        // Enclosing quotes are dropped and each doubled quote inside becomes one, so "a""b" in the
        // line reads a"b. With four in a row, two remain.
        QTest::newRow("guillemets doublés") << "\"a\"\"b\"" << "\t" << "" << QStringList{"a\"b"};
        QTest::newRow("quatre guillemets") << "\"a\"\"\"\"b\"" << "\t" << "" << QStringList{"a\"\"b"};
        // Without a closing quote the opening one is plain text: it stays in the field, and the
        // tab still ends it.
        QTest::newRow("guillemet ouvrant seul") << "\"ab\tc" << "\t" << "" << QStringList{"\"ab", "c"};
        QTest::newRow("un guillemet") << "\"" << "\t" << "" << QStringList{"\""};
        QTest::newRow("séparateur numérique") << "a5b" << "5" << "" << QStringList{"a", "b"};
        QTest::newRow("séparateur long") << "a::b::" << "::" << "" << QStringList{"a", "b", ""};
    }
    void champExtrait()
    {
        QFETCH(QString, ligne);
        QFETCH(QString, sep);
        QFETCH(QString, sep2);
        QFETCH(QStringList, champs);
        // Every call takes its field off the front of the same string, so the expected fields only
        // match in this order.
        for (const QString &attendu : champs)
            QCOMPARE(ChampExtrait(ligne, sep, sep2), attendu);
        // The line must be used up only when the list closes with an empty field; the other rows
        // pass here without a check.
        QVERIFY(champs.last().isEmpty() ? ligne.isEmpty() : true);
    }
    void champSaute()
    {
        // With no separator given the cut is at the tab, and the string is changed in place.
        QString l = QStringLiteral("a\tb\tc");
        ChampSaute(l);
        QCOMPARE(l, QStringLiteral("b\tc"));
    }

    void fichierExiste()
    {
        Banc banc;
        Banc::Ecrit(banc.programme() + QStringLiteral("f.txt"), "x");
        QVERIFY(FichierExiste(banc.programme() + QStringLiteral("f.txt")));
        QVERIFY(!FichierExiste(banc.programme()));           // a folder
        QVERIFY(!FichierExiste(QString()));
        QVERIFY(!FichierExiste(banc.programme() + QStringLiteral("absent")));
    }
    void fichierRecycle()
    {
        if (!Freedesktop())
            QSKIP("the freedesktop.org trash; Windows has its recycle bin");
        Banc banc;
        const QString f = banc.programme() + QStringLiteral("jeter.txt");
        Banc::Ecrit(f, "contenu");
        FichierRecycle(f);
        QVERIFY(!QFile::exists(f));
        // The trash is looked for under the bench's own data folder, which keeps the test out of
        // the real user's trash.
        QCOMPARE(Banc::Lit(banc.racine() + QStringLiteral("/donnees/Trash/files/jeter.txt")), QByteArray("contenu"));
        FichierRecycle(f); // already gone: nothing happens
    }

    // The user's trash as the desktop reads it: a name of its own, its information file, a copy
    // when the file is on another file system, the link itself, never the current folder.
    void corbeille()
    {
        if (!Freedesktop())
            QSKIP("the freedesktop.org trash; Windows has its recycle bin");
        Banc banc;
        const QString corbeille = banc.racine() + QStringLiteral("/donnees/Trash/");
        const QString f = banc.programme() + QStringLiteral("deux fois é.txt");
        Banc::Ecrit(f, "premier");
        QVERIFY(FichierRecycle(f));
        // Same path as the file just thrown away, so its name is already taken in the trash. The
        // newcomer gets ".2" after the whole name, extension included, and the first keeps its
        // content.
        Banc::Ecrit(f, "second");
        QVERIFY(FichierRecycle(f));
        QVERIFY(!QFileInfo::exists(f));
        QCOMPARE(Banc::Lit(corbeille + QStringLiteral("files/deux fois é.txt")), QByteArray("premier"));
        QCOMPARE(Banc::Lit(corbeille + QStringLiteral("files/deux fois é.txt.2")), QByteArray("second"));
        const QByteArray info = Banc::Lit(corbeille + QStringLiteral("info/deux fois é.txt.2.trashinfo"));
        // Path is percent-encoded byte by byte in UTF-8: a space gives %20 and é gives %C3%A9,
        // while slashes stay. Only spaces are encoded in the folder's part, so the expected text
        // assumes a bench path with no other byte to encode. The date is fixed, so it cannot come
        // from the machine's clock.
        QCOMPARE(info, "[Trash Info]\nPath=" + QFile::encodeName(banc.programme()).replace(" ", "%20") +
                           "deux%20fois%20%C3%A9.txt\nDeletionDate=1997-12-24T14:05:00\n");
        // The mask keeps only the read bits of group and others, and both must be off.
        QCOMPARE(QFileInfo(corbeille).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());

        // A link goes itself; what it points to stays.
        const QString cible = banc.racine() + QStringLiteral("/cible.txt");
        Banc::Ecrit(cible, "gardé");
        const QString lien = banc.programme() + QStringLiteral("lien.txt");
        LIEN_CREE(cible, lien);
        QVERIFY(FichierRecycle(lien));
        // isSymLink looks at the link itself, whereas exists would follow it to the target.
        QVERIFY(!QFileInfo(lien).isSymLink());
        QVERIFY(QFileInfo(corbeille + QStringLiteral("files/lien.txt")).isSymLink());
        QCOMPARE(Banc::Lit(cible), QByteArray("gardé"));

        // On another file system: copied into the trash, then gone.
        const QString autre = banc.racine() + QStringLiteral("/autre");
        // A rename cannot cross file systems, so a separate mount is what forces the copy. When
        // none can be made the test is marked skipped, but the checks above have already run.
        AutreMontage montage(autre);
        if (!montage.possible())
            QSKIP("no tmpfs can be mounted here (root only)");
        Banc::Ecrit(autre + QStringLiteral("/loin.txt"), "loin");
        QVERIFY(FichierRecycle(autre + QStringLiteral("/loin.txt")));
        QVERIFY(!QFileInfo::exists(autre + QStringLiteral("/loin.txt")));
        QCOMPARE(Banc::Lit(corbeille + QStringLiteral("files/loin.txt")), QByteArray("loin"));
        // Hidden entries count too: a .Trash folder made at the top of that mount would show up
        // here.
        QCOMPARE(QDir(autre).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }

    // No trash can be made: the file is deleted outright, and nothing lands in the current folder.
    void sansCorbeille()
    {
        // The refusal expected at the end rests on folder permissions, which do not hold root
        // back.
        if (!CommeUtilisateur())
            return;
        Banc banc;
        const QString courant = banc.racine() + QStringLiteral("/courant");
        QVERIFY(QDir().mkpath(courant));
        const QString ancien = QDir::currentPath();
        QDir::setCurrent(courant);
        // A file where the data folder should be.
        Banc::Ecrit(banc.racine() + QStringLiteral("/occupé"), "x");
        // The path runs through a regular file, so no folder can be created there, and the trash
        // cannot either.
        qputenv("XDG_DATA_HOME", (banc.racine() + QStringLiteral("/occupé/donnees")).toUtf8());
        const QString f = banc.programme() + QStringLiteral("jeter.txt");
        Banc::Ecrit(f, "contenu");
        const bool recycle = FichierRecycle(f);
        // Put back before the first check on the result: a failed QVERIFY returns at once and
        // would leave the later tests running in the bench's folder.
        QDir::setCurrent(ancien);
        // Deleting outright counts as success, just like a move to the trash.
        QVERIFY(recycle);
        QVERIFY(!QFileInfo::exists(f));
        QCOMPARE(QDir(courant).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());

        // Nor deleted: false with the reason, and the file stays.
        Banc::Ecrit(f, "contenu");
        // Removing a file needs write permission on its folder, not on the file, so a folder with
        // read and execute alone blocks both the move and the deletion.
        const auto lecture = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;
        QVERIFY(QFile::setPermissions(banc.programme(), lecture));
        QString erreur;
        const bool efface = FichierRecycle(f, &erreur);
        // Write permission comes back before the checks, so that a failure does not leave a folder
        // whose content cannot be removed.
        QFile::setPermissions(banc.programme(), lecture | QFile::WriteOwner);
        QVERIFY(!efface);
        QVERIFY(!erreur.isEmpty());
        QCOMPARE(Banc::Lit(f), QByteArray("contenu"));
    }

    void tableChercheExemple()
    {
        Table2D t = TableVide(2);
        for (const char *k : {"AB", "CD", "EF"})
            t.append({QString::fromLatin1(k), QStringLiteral("x")});
        // Row 0 comes from TableVide and holds no key, so the keys start at row 1 and CD is at 2.
        QCOMPARE(TableCherche(t, QStringLiteral("CD"), false), 2);
        QCOMPARE(TableCherche(t, QStringLiteral("CE"), false), -1);
        // A search without insertion leaves the table as it was: row 0 and three keys.
        QCOMPARE(t.size(), 4);
        // CE sorts between CD at 2 and EF at 3, so it takes row 3 and EF moves to 4 with its other
        // cell intact.
        QCOMPARE(TableCherche(t, QStringLiteral("CE"), true), 3);
        QCOMPARE(t[3][0].toString(), QStringLiteral("CE"));
        QVERIFY(t[3][1].isNull());
        QCOMPARE(t[4][0].toString(), QStringLiteral("EF"));
        QCOMPARE(t[4][1].toString(), QStringLiteral("x"));
    }
    // Every key present is found and every absent key lands at its sorted place,
    // whatever the size of the table (the halving gives way to a scan under ten rows).
    void tableCherche_data()
    {
        QTest::addColumn<int>("lignes");
        QTest::newRow("0") << 0;
        QTest::newRow("1") << 1;
        QTest::newRow("3") << 3;
        QTest::newRow("25") << 25;
        QTest::newRow("200") << 200;
    }
    void tableCherche()
    {
        QFETCH(int, lignes);
        Table2D t = TableVide(5);
        QStringList cles;
        // Padding to four digits makes text order agree with number order: K0010, K0012 and so on.
        for (int i = 0; i < lignes; ++i)
            cles << QStringLiteral("K%1").arg(i * 2 + 10, 4, 10, QLatin1Char('0')); // even keys
        for (const QString &k : cles)
            t.append({k, k.toLower(), {}, {}, {}});
        for (int i = 0; i < lignes; ++i)
            QCOMPARE(TableCherche(t, cles[i], false), i + 1);
        QCOMPARE(TableCherche(t, QStringLiteral("K0001"), false), -1);
        // Insert every odd key between and around them.
        for (int i = 0; i <= lignes; ++i) {
            // Starts at K0009, below the first even key, and ends one above the last, so insertion
            // is tried at the front, in every gap and at the end.
            const QString k = QStringLiteral("K%1").arg(i * 2 + 9, 4, 10, QLatin1Char('0'));
            const int r = TableCherche(t, k, true);
            QCOMPARE(t[r][0].toString(), k);
            QCOMPARE(t[r].size(), 5);
        }
        // Row 0, the even keys and one more odd key than even ones: for 3 rows, 1 + 3 + 4 = 8.
        QCOMPARE(t.size(), 2 * lignes + 2);
        // Starts at 2 because row 0 has no key to compare. The strict order also rules out a key
        // inserted twice.
        for (int r = 2; r < t.size(); ++r)
            QVERIFY2(t[r - 1][0].toString() < t[r][0].toString(), qPrintable(t[r][0].toString()));
        const int dernier = TableCherche(t, QStringLiteral("ZZZ"), true);
        QCOMPARE(dernier, int(t.size()) - 1);
    }
    void tableRetire()
    {
        Table2D t = TableVide(1);
        TableCherche(t, QStringLiteral("F_Envoyer"), true);
        TableCherche(t, QStringLiteral("F_Archives"), true);
        // Removing an absent key changes nothing, and does not insert it either.
        TableRetire(t, QStringLiteral("F_Absent"));
        QCOMPARE(t.size(), 3);
        TableRetire(t, QStringLiteral("F_Archives"));
        QCOMPARE(t.size(), 2);
        // F_Archives had gone in before F_Envoyer by sort order, so its removal brings F_Envoyer
        // back to row 1.
        QCOMPARE(t[1][0].toString(), QStringLiteral("F_Envoyer"));
        TableRetire(t, QStringLiteral("F_Envoyer"));
        QCOMPARE(t.size(), 1);
    }

    // The one text of every failure: its opening, " !", the reason in brackets, what follows.
    void echecTexte_data()
    {
        QTest::addColumn<QString>("debut");
        QTest::addColumn<QVariant>("raison"); // invalid: none
        QTest::addColumn<QString>("suite");
        QTest::addColumn<QString>("texte");
        QTest::newRow("avec raison") << "Je ne peux pas lire \"/a\"" << QVariant(QStringLiteral("Permission refusée")) << ""
                                     << "Je ne peux pas lire \"/a\" !\r\n\r\n(Permission refusée)";
        // An empty reason is still a reason and prints "()"; only an invalid QVariant, turned into
        // nullopt by the test, leaves the brackets out.
        QTest::newRow("raison vide") << "Je ne peux pas lire \"/a\"" << QVariant(QString()) << ""
                                     << "Je ne peux pas lire \"/a\" !\r\n\r\n()";
        QTest::newRow("sans raison") << "Je ne peux pas écrire" << QVariant() << "" << "Je ne peux pas écrire !";
        QTest::newRow("et la suite") << "Je ne peux pas envoyer" << QVariant(QStringLiteral("plein")) << "Je le garde."
                                     << "Je ne peux pas envoyer !\r\n\r\n(plein)\r\n\r\nJe le garde.";
    }
    void echecTexte()
    {
        QFETCH(QString, debut);
        QFETCH(QVariant, raison);
        QFETCH(QString, suite);
        QFETCH(QString, texte);
        Echec e{debut, raison.isValid() ? std::optional<QString>(raison.toString()) : std::nullopt, suite};
        QCOMPARE(e.Texte(), texte);
        Banc b;
        // The answer is prepared before the box is shown, as nobody is there to click.
        b.boites.Repond(Plateforme::Reponse::Ok);
        ErreurMontre(e);
        QCOMPARE(b.boites.vues.size(), 1);
        QCOMPARE(b.boites.vues[0].icone, Plateforme::Icone::Exclamation);
        QCOMPARE(b.boites.vues[0].titre, QStringLiteral("Korvani - Erreur"));
        QCOMPARE(b.boites.vues[0].texte, texte);
        QCOMPARE(EchecFichier(QStringLiteral("Je ne peux pas lire "), QStringLiteral("/a"), QStringLiteral("x")).Texte(),
                 QStringLiteral("Je ne peux pas lire \"/a\" !\r\n\r\n(x)"));
    }

    void nomSur_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<bool>("sur");
        QTest::newRow("initiales") << "AB" << true;
        QTest::newRow("accents") << "Élo" << true;
        QTest::newRow("point au milieu") << "J.D" << true;
        QTest::newRow("barre") << "a/b" << false;
        QTest::newRow("barre inverse") << "a\\b" << false;
        QTest::newRow("parent") << ".." << false;
        QTest::newRow("point") << "." << false;
        // A colon is refused on every system, unlike the star further down, whose answer depends
        // on where the test runs.
        QTest::newRow("lecteur") << "C:" << false;
        QTest::newRow("deux-points au milieu") << "A:B" << false;
        QTest::newRow("vide") << "" << false;
        QTest::newRow("espaces") << "   " << false;
        QTest::newRow("tabulation") << "A\tB" << false;
        QTest::newRow("suppression") << "A\x7f" << false;
        QTest::newRow("contrôle C1") << QStringLiteral("A\u0085") << false;
        // Only Windows gives these names a meaning of their own (a device, a name it shortens).
        const bool windows = QOperatingSystemVersion::currentType() == QOperatingSystemVersion::Windows;
        QTest::newRow("étoile") << "A*" << !windows;
        QTest::newRow("point final") << "J.D." << !windows;
        QTest::newRow("périphérique") << "CON" << !windows;
        // Neither lower case nor an extension stops a name from being taken as a device.
        QTest::newRow("périphérique et extension") << "com1.txt" << !windows;
    }
    void nomSur()
    {
        QFETCH(QString, nom);
        QFETCH(bool, sur);
        QCOMPARE(NomSur(nom), sur);
        // Checked for the refused names as well: whatever goes in, what comes out has no slash and
        // is not the parent folder.
        QVERIFY(!NomFichierSur(nom).contains(QLatin1Char('/')));
        QVERIFY(NomFichierSur(nom) != QLatin1String(".."));
    }
};

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestUtilitaires)
#include "tst_utilitaires.moc"
