// Archiving one message: its folder, its file name, its content, and a name that would leave the folder.
#include "Banc.h"
#include "engine/core/Session.h"
#include "engine/mailbox/Archives.h"
#include "Outils.h"
#include "platform/Texte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace Noyau;


// Checks that MessageArchive puts one message into one .msg file, under the folder named by
// Session.Initiales and then Reçus or Envoyés. Each test builds its own Banc, sets the initials
// before archiving, then reads the disk back and compares exact bytes. The data-driven tests take
// their rows from the function of the same name ending in _data. The name and content are covered
// first, then several archives in one minute, then two failures where a box must name the file
// that could not be written and existing files must keep their bytes.
class TstMessageArchive : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void nom_data()
    {
        QTest::addColumn<bool>("recu");
        QTest::addColumn<QString>("correspondant");
        QTest::addColumn<QString>("objet");
        QTest::addColumn<QString>("fichier"); // under the program folder
        QTest::newRow("reçu") << true << "JD" << "Budget" << "AL/Reçus/1997.12.24 14h05 JD - Budget.msg";
        QTest::newRow("reçu sans objet") << true << "JD" << "" << "AL/Reçus/1997.12.24 14h05 JD.msg";
        // A subject made only of spaces counts as empty, so the " - " that would introduce it is
        // dropped too.
        QTest::newRow("objet blanc") << true << "JD" << "   " << "AL/Reçus/1997.12.24 14h05 JD.msg";
        // A subject with any visible text is not trimmed: its leading space follows the one in " -
        // ", giving two, and its trailing space stays before ".msg".
        QTest::newRow("objet tel quel") << true << "JD" << " Budget - 2e jet " << "AL/Reçus/1997.12.24 14h05 JD -  Budget - 2e jet .msg";
        QTest::newRow("envoyé") << false << "AB, CD" << "Budget" << "AL/Envoyés/1997.12.24 14h05 AB, CD - Budget.msg";
        // Pasted into the subject, or sent by someone else: never a separator in the name.
        QTest::newRow("deux-points collé") << false << "AB" << "Budget: 2027?" << "AL/Envoyés/1997.12.24 14h05 AB - Budget# 2027#.msg";
        // The dots stay and each of the three slashes becomes "#", so the result is a single file
        // name with no parent folder to climb to.
        QTest::newRow("chemin dans l'objet") << true << "JD" << "../../../x" << "AL/Reçus/1997.12.24 14h05 JD - ..#..#..#x.msg";
        // The correspondent goes through the same replacement as the subject; each doubled
        // backslash here is one character, hence one "#".
        QTest::newRow("antislash") << true << "J\\D" << "a\\b" << "AL/Reçus/1997.12.24 14h05 J#D - a#b.msg";
        // CR and LF are replaced one by one, so a single line break gives "##".
        QTest::newRow("saut de ligne") << true << "JD" << "a\r\nb" << "AL/Reçus/1997.12.24 14h05 JD - a##b.msg";
    }
    void nom()
    {
        QFETCH(bool, recu);
        QFETCH(QString, correspondant);
        QFETCH(QString, objet);
        QFETCH(QString, fichier);
        Banc b;
        Session.Initiales = QStringLiteral("AL");
        // The name stops at the minute and the seconds are cut, not rounded: 14:05:59 must give
        // 14h05.
        MessageArchive(recu, correspondant, QDateTime(QDate(1997, 12, 24), QTime(14, 5, 59)), objet,
                       QStringLiteral("{\\rtf1 été}"));
        BANC_BOITES_VERIFIE(b);
        const QString chemin = b.programme() + fichier;
        QVERIFY2(QFile::exists(chemin), qPrintable(chemin));
        // The one file of the folder: nothing landed elsewhere.
        QCOMPARE(QDir(b.programme() + QStringLiteral("AL/") + (recu ? QStringLiteral("Reçus") : QStringLiteral("Envoyés")))
                     .entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)
                     .size(),
                 1);
        // The text is stored with one byte per accented letter (é is E9, where UTF-8 would take
        // two), and a CRLF is added after it.
        QCOMPARE(Banc::Lit(chemin), QByteArray("{\\rtf1 \xe9t\xe9}\r\n"));
    }

    void memeMinute_data()
    {
        QTest::addColumn<bool>("recu");
        QTest::newRow("envoyés") << false;
        QTest::newRow("reçus") << true;
    }
    // A reply and a forward keep the subject: each archive of the minute keeps its own file, whole,
    // and a link left under a name is passed by, never written through.
    void memeMinute()
    {
        QFETCH(bool, recu);
        Banc b;
        Session.Initiales = QStringLiteral("AL");
        const QString dossier = b.programme() + (recu ? QStringLiteral("AL/Reçus/") : QStringLiteral("AL/Envoyés/"));
        const QString base = dossier + QStringLiteral("1997.12.24 14h05 CD - x");
        QVERIFY(QDir().mkpath(dossier));
        Banc::Ecrit(b.programme() + QStringLiteral("ailleurs"), "intact");
        // The link takes the " (2)" name before any archive exists, so the second message has to
        // move on to " (3)" and the third to " (4)".
        QVERIFY(QFile::link(b.programme() + QStringLiteral("ailleurs"), base + QStringLiteral(" (2).msg")));
        const QStringList textes{QStringLiteral("réponse"), QStringLiteral("transfert"), QStringLiteral("troisième")};
        // The seconds are 1, 21 and 41, so all three messages fall within 14h05 and compete for
        // the same name.
        for (int i = 0; i < textes.size(); ++i)
            QVERIFY(MessageArchive(recu, QStringLiteral("CD"), QDateTime(QDate(1997, 12, 24), QTime(14, 5, 1 + 20 * i)),
                                   QStringLiteral("x"), textes.at(i)));
        BANC_BOITES_VERIFIE(b);
        QCOMPARE(Banc::Lit(base + QStringLiteral(".msg")), QByteArray("r\xe9ponse\r\n"));
        QCOMPARE(Banc::Lit(base + QStringLiteral(" (3).msg")), QByteArray("transfert\r\n"));
        QCOMPARE(Banc::Lit(base + QStringLiteral(" (4).msg")), QByteArray("troisi\xe8me\r\n"));
        QCOMPARE(Banc::Lit(b.programme() + QStringLiteral("ailleurs")), QByteArray("intact"));
        // Four entries: the unnumbered archive, the link at " (2)", and the archives at " (3)" and
        // " (4)".
        QCOMPARE(QDir(dossier).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot).size(), 4);
    }

    void ecritureImpossible()
    {
        Banc b;
        Session.Initiales = QStringLiteral("AL");
        // A file where the folder should be: neither the folder nor the archive can be made.
        Banc::Ecrit(b.programme() + QStringLiteral("AL/Envoyés"), "occupé");
        // The answer has to be ready before the call, because the box opens inside MessageArchive.
        b.boites.Repond(Plateforme::Reponse::Ok);
        MessageArchive(false, QStringLiteral("CD"), QDateTime(QDate(1997, 12, 24), QTime(14, 5)), QStringLiteral("Budget"),
                       QStringLiteral("texte"));
        BANC_BOITES_VERIFIE(b);
        QCOMPARE(b.boites.vues.size(), 1);
        const BoiteVue &v = b.boites.vues.constFirst();
        QCOMPARE(v.icone, Plateforme::Icone::Exclamation);
        QCOMPARE(v.titre, QStringLiteral("Korvani - Erreur"));
        const QString chemin = b.programme() + QStringLiteral("AL/Envoyés/1997.12.24 14h05 CD - Budget.msg");
        QVERIFY2(v.texte.startsWith(QStringLiteral("Je ne peux pas archiver le message dans le fichier \"") + chemin +
                                    QStringLiteral("\" !\r\n\r\n(")),
                 qPrintable(v.texte));
        // With "(" at index p, empty brackets would end the text at size p + 2; a greater size
        // means at least one character of reason.
        QVERIFY2(v.texte.endsWith(QLatin1Char(')')) && v.texte.size() > v.texte.indexOf(QLatin1Char('(')) + 2,
                 "the system's reason between the brackets");
        QCOMPARE(Banc::Lit(b.programme() + QStringLiteral("AL/Envoyés")), QByteArray("occupé"));
    }

    void disquePlein_data()
    {
        DisquePleinLignes();
    }
    // An archive of the same minute is not touched by a full disk, and no part of the second stays;
    // false and the box say it failed.
    void disquePlein()
    {
        Banc b;
        DISQUE_PLEIN(plein, b.programme());
        Session.Initiales = QStringLiteral("AL");
        // Both archives share this moment, correspondent and subject, so the second one aims at
        // the " (2)" name.
        const QDateTime moment(QDate(1997, 12, 24), QTime(14, 5));
        QVERIFY(MessageArchive(true, QStringLiteral("JD"), moment, QStringLiteral("Budget"), QStringLiteral("première version")));
        const QString chemin = b.programme() + QStringLiteral("AL/Reçus/1997.12.24 14h05 JD - Budget.msg");
        const QByteArray ancien = Banc::Lit(chemin);
        QCOMPARE(ancien, QByteArray("premi\xe8re version\r\n"));
        b.boites.Repond(Plateforme::Reponse::Ok);
        // The limit covers the second call alone: the first archive must succeed, and the checks
        // run once it is lifted.
        plein.Active();
        // The result is kept rather than checked on the spot, since a failing QVERIFY returns at
        // once and would skip Desactive.
        const bool archive = MessageArchive(true, QStringLiteral("JD"), moment, QStringLiteral("Budget"),
                                            QStringLiteral("seconde version, plus longue que la limite"));
        plein.Desactive();
        QVERIFY(!archive);
        QCOMPARE(Banc::Lit(chemin), ancien);
        const QString second = b.programme() + QStringLiteral("AL/Reçus/1997.12.24 14h05 JD - Budget (2).msg");
        QVERIFY(!QFileInfo::exists(second));
        // The box must name the numbered file actually attempted, not the first archive; the
        // expected text stops at the bracket because the reason depends on the system.
        BANC_ERREUR_VERIFIE(b, QStringLiteral("Je ne peux pas archiver le message dans le fichier \"") + second +
                                   QStringLiteral("\" !\r\n\r\n("));
        BANC_BOITES_VERIFIE(b);
    }
};

QTEST_GUILESS_MAIN(TstMessageArchive)
#include "tst_messagearchive.moc"
