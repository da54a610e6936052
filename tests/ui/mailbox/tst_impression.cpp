// Printing a message: enlarged by the print factor, under the list line and the header, read back
// from the PDF file the same code prints into.
#include "Banc.h"
#include "engine/core/Session.h"
#include "engine/core/Veille.h"
#include "engine/mailbox/Reception.h"
#include "engine/mailbox/Utilisateurs.h"
#include "Fenetres.h"
#include "platform/Modules.h"
#include "platform/Texte.h"
#include "ui/common/BoiteRiche.h"
#include "ui/core/F_Main.h"
#include "ui/mailbox/Impression.h"

#include <QDir>
#include <QListWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using namespace Noyau;
using namespace Fenetres;

namespace {
// A word taken from the PDF and the height of its box, in PDF points. The tests compare heights as
// ratios, so the exact metrics of the font matter little.
struct Mot
{
    QString texte;
    double hauteur;
};

// Gives an empty string when the tool is not on the PATH; init() relies on that to skip the tests
// that read a PDF back.
QString Outil(const QString &nom) { return QStandardPaths::findExecutable(nom); }

// Runs the tool to its end and returns its standard output. A tool that does not start, exceeds 60
// seconds or exits with an error gives an empty string, so the caller finds no line or word and
// its checks fail instead of hanging.
QString Lance(const QString &outil, const QStringList &arguments)
{
    QProcess p;
    p.start(Outil(outil), arguments);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of the PDF as laid out, its lines trimmed, empty lines kept.
QStringList PdfLignes(const QString &pdf)
{
    // The last argument "-" sends the text to standard output, where Lance reads it. Trimming also
    // takes off the form feed that begins a new page, so the first line of a page compares like
    // the others.
    QStringList r;
    for (const QString &l : Lance(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
                                .split(QLatin1Char('\n')))
        r << l.trimmed();
    return r;
}

// Every word with the height of its box, which grows with its font size.
QVector<Mot> PdfMots(const QString &pdf)
{
    const QString xml = Lance(QStringLiteral("pdftotext"), {QStringLiteral("-bbox-layout"), pdf, QStringLiteral("-")});
    // Captures 2 and 4 are the top and bottom of the box, capture 5 the word. XML entities stay
    // encoded in it, so a word looked up must not contain a character that XML escapes.
    static const QRegularExpression mot(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QVector<Mot> r;
    for (auto it = mot.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        r.append({m.captured(5), m.captured(4).toDouble() - m.captured(2).toDouble()});
    }
    return r;
}

// The first word equal to the text wins, so the word must not appear earlier on the page. A
// missing word gives -1, which no height can be and which fails the ratio checks.
double Hauteur(const QVector<Mot> &mots, const QString &texte)
{
    for (const Mot &m : mots)
        if (m.texte == texte)
            return m.hauteur;
    return -1;
}

void PdfPrepare(QPrinter &p, const QString &chemin)
{
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(chemin);
}

// "Bonjour" at 10 points, "Grand" at 20, "fin" on a second paragraph.
void MessageEcrit(BoiteRiche &b)
{
    // Positions count the paragraph break as one character: "Bonjour " fills 0 to 7, "Grand" 8 to
    // 12, the break is 13 and "fin" starts at 14. The whole text is set to 10 points first,
    // because the 20 points of "Grand" must come over it.
    b.setText(QStringLiteral("Bonjour Grand\r\nfin"));
    b.setSelStart(0);
    b.setSelLength(b.Longueur());
    b.setSelFontSize(10);
    b.setSelStart(8);
    b.setSelLength(5);
    b.setSelFontSize(20);
    b.setSelStart(0);
}

// Neither this line nor the header contains "Bonjour", "Grand" or "fin", so looking those words up
// in the PDF finds the message itself. "Message" opens the header and serves as the reference
// height.
const QString kLigne = QStringLiteral("24.12 14:05 JD Budget");
const QString kEntete = QStringLiteral("Message de Jean Dupont à alice, imprimé le 24.12.97");
}

class TestImpression : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void agranditChaqueCaractere_data();
    void agranditChaqueCaractere();
    void imprimeSousLesLignesAuFacteur_data();
    void imprimeSousLesLignesAuFacteur();
    void longMessageSurPlusieursPages();
    void boutonImprimerDeLaFenetre_data();
    void boutonImprimerDeLaFenetre();
    void sansImprimanteUneBoiteEtRienDAutre();
    void sansModuleUneBoiteEtRienDAutre();
};

// Qt Test calls this before each test, once per data row. The three tests named here never read a
// PDF back, so they run even without pdftotext.
void TestImpression::init()
{
    if (Outil(QStringLiteral("pdftotext")).isEmpty() && QString::fromLatin1(QTest::currentTestFunction()) != QLatin1String("agranditChaqueCaractere") &&
        QString::fromLatin1(QTest::currentTestFunction()) != QLatin1String("sansImprimanteUneBoiteEtRienDAutre") &&
        QString::fromLatin1(QTest::currentTestFunction()) != QLatin1String("sansModuleUneBoiteEtRienDAutre"))
        QSKIP("pdftotext (poppler-utils) manque");
}

void TestImpression::agranditChaqueCaractere_data()
{
    QTest::addColumn<int>("facteur");
    QTest::newRow("100") << 100;
    QTest::newRow("150") << 150;
    QTest::newRow("200") << 200;
}

void TestImpression::agranditChaqueCaractere()
{
    QFETCH(int, facteur);
    BoiteRiche b;
    MessageEcrit(b);
    // An empty paragraph keeps its proportion too.
    b.setSelStart(b.Longueur());
    // Adds two paragraphs after "fin": block 2 is empty and block 3 holds "suite".
    b.setSelText(QStringLiteral("\r\n\r\nsuite"));
    TailleAgrandit(&b, facteur);
    // A factor of 150 gives k = 1.5, so 10 points become 15 and 20 become 30; 100 must change
    // nothing.
    const double k = facteur / 100.0;
    auto taille = [&b](int debut, int longueur) {
        b.setSelStart(debut);
        b.setSelLength(longueur);
        return b.SelFontSize();
    };
    QCOMPARE(taille(0, 7), std::optional<double>(10 * k));
    QCOMPARE(taille(8, 5), std::optional<double>(20 * k));
    QCOMPARE(taille(14, 3), std::optional<double>(10 * k));
    QCOMPARE(b.Text(), QStringLiteral("Bonjour Grand\r\nfin\r\n\r\nsuite"));
    // An empty paragraph has no character to select, so its size is read from the block's own
    // character format, completed by the document's default font.
    QTextCursor vide(b.document()->findBlockByNumber(2));
    QCOMPARE(vide.block().text(), QString());
    QCOMPARE(vide.block().charFormat().font().resolve(b.document()->defaultFont()).pointSizeF(), 10 * k);
}

void TestImpression::imprimeSousLesLignesAuFacteur_data()
{
    QTest::addColumn<int>("facteur");
    QTest::newRow("100") << 100;
    QTest::newRow("150") << 150;
    QTest::newRow("200") << 200;
}

void TestImpression::imprimeSousLesLignesAuFacteur()
{
    QFETCH(int, facteur);
    Banc b;
    // The factor reaches the printing through Session; MessageImprimeVers takes no argument for
    // it.
    Session.FacteurImpression = qint16(facteur);
    BoiteRiche message, impression;
    MessageEcrit(message);
    // Kept as RTF rather than plain text, so that a message left enlarged by the printing would
    // show in the final comparison.
    const QString riche = message.TextRTF();
    QPrinter p(QPrinter::HighResolution);
    const QString pdf = b.racine() + QStringLiteral("/message.pdf");
    PdfPrepare(p, pdf);

    MessageImprimeVers(p, &impression, &message, kLigne, kEntete);

    QVERIFY(QFile::exists(pdf));
    const QStringList lignes = PdfLignes(pdf);
    // Expected order on the page: list line, empty line, header, then the message. indexOf gives
    // -1 for a missing line, which also fails the "after the header" checks. The pattern allows
    // several spaces because the layout mode may widen the gap between words of different sizes.
    const qsizetype liste = lignes.indexOf(kLigne);
    QVERIFY2(liste >= 0, qPrintable(lignes.join(QLatin1Char('\n'))));
    QCOMPARE(lignes.value(liste + 1), QString());
    QCOMPARE(lignes.value(liste + 2), kEntete);
    QVERIFY(lignes.indexOf(QRegularExpression(QStringLiteral("^Bonjour +Grand$"))) > liste + 2);
    QVERIFY(lignes.indexOf(QStringLiteral("fin")) > liste + 2);

    // The header is printed at the box's size (10 points): the message's 10 points at the factor.
    const QVector<Mot> mots = PdfMots(pdf);
    const double base = Hauteur(mots, QStringLiteral("Message"));
    QVERIFY(base > 0);
    QVERIFY2(qAbs(base / 10.0 - 1.15) < 0.1, qPrintable(QString::number(base))); // 10 points, in points
    // At factor 150, "Bonjour" is 15 points against the header's 10, a ratio of 1.5, and "Grand"
    // is 30 points, a ratio of 3. The tolerance doubles with the size.
    QVERIFY2(qAbs(Hauteur(mots, QStringLiteral("Bonjour")) / base - facteur / 100.0) < 0.02,
             qPrintable(QString::number(Hauteur(mots, QStringLiteral("Bonjour")))));
    QVERIFY(qAbs(Hauteur(mots, QStringLiteral("Grand")) / base - 2 * facteur / 100.0) < 0.04);
    // The print box is empty again, the message as it was.
    QCOMPARE(impression.Text(), QString());
    QCOMPARE(message.TextRTF(), riche);
}

void TestImpression::longMessageSurPlusieursPages()
{
    Banc b;
    BoiteRiche message, impression;
    QStringList texte;
    for (int i = 1; i <= 150; ++i)
        texte << QStringLiteral("ligne %1").arg(i);
    message.setText(texte.join(Plateforme::CRLF));
    QPrinter p(QPrinter::HighResolution);
    const QString pdf = b.racine() + QStringLiteral("/long.pdf");
    PdfPrepare(p, pdf);
    MessageImprimeVers(p, &impression, &message, kLigne, kEntete);

    const QString tout = Lance(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // pdftotext ends each page with a form feed, so this counts the pages: at least three.
    QVERIFY(tout.count(QLatin1Char('\f')) >= 3);
    // Lines are compared whole, so "ligne 1" is not counted again in "ligne 10" or "ligne 100".
    QStringList lignes;
    for (const QString &l : tout.split(QLatin1Char('\n')))
        lignes << l.trimmed().remove(QLatin1Char('\f'));
    // Every line once, none cut at the foot of a page; no page number of its own.
    for (int i = 1; i <= 150; ++i)
        QCOMPARE(lignes.count(QStringLiteral("ligne %1").arg(i)), 1);
    QVERIFY(!lignes.contains(QStringLiteral("1")) && !lignes.contains(QStringLiteral("2")));
}

// The header names the sender as the directory does; initials absent from it, like XY, are printed
// as they are.
void TestImpression::boutonImprimerDeLaFenetre_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("entete");
    QTest::newRow("dans l'annuaire") << "IJD.000" << "Message de Jean Dupont à alice, imprimé le 24.12.97";
    QTest::newRow("parti de l'annuaire") << "IXY.000" << "Message de XY à alice, imprimé le 24.12.97";
}

void TestImpression::boutonImprimerDeLaFenetre()
{
    QFETCH(QString, nom);
    QFETCH(QString, entete);
    Banc b;
    b.MessagerieCree({QStringLiteral("U=AL\talice\t-1\t"), QStringLiteral("U=JD\tJean Dupont\t-1\t")});
    UtilisateursCharge();
    // The first line holds 36 characters, the date on 14, then the subject. The body exists only
    // in this file, so finding it in the PDF proves that the message was read from disk.
    Banc::Ecrit(b.messagerie() + QStringLiteral("AL/") + nom,
                QByteArray(36, ' ') + "24.12.97 14:05Budget\r\nLe texte du message\r\n");
    MessageRecu m;
    m.NomFichier = nom;
    // Characters 1 and 2 of the name are the sender's initials: "IJD.000" gives "JD".
    m.Expediteur = nom.mid(1, 2);
    m.DateEnvoi = QDateTime(QDate(1997, 12, 24), QTime(14, 5));
    m.Objet = QStringLiteral("Budget");
    TableMessages.append(m);
    F_Main *f = FMain();
    const QString ligne = QStringLiteral("24.12 14:05 ") + m.Expediteur + QStringLiteral(" Budget");
    auto *l = new QListWidgetItem(ligne);
    l->setData(Qt::UserRole, 1);
    Controle<QListWidget>(f, QStringLiteral("lMessage"))->addItem(l);
    Controle<QListWidget>(f, QStringLiteral("lMessage"))->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
    // The same button takes or schedules for other kinds of message, so its label is checked
    // before the click.
    QCOMPARE(Controle<QPushButton>(f, QStringLiteral("bMessage"), 2)->text(), QStringLiteral("Imprimer"));

    QPrinter p(QPrinter::HighResolution);
    const QString pdf = b.racine() + QStringLiteral("/message.pdf");
    PdfPrepare(p, pdf);
    // The button prints to p instead of an installed printer. p is local, so the pointer is
    // cleared right after the click, before any check can leave the function.
    ImprimanteEssai(&p);
    Controle<QPushButton>(f, QStringLiteral("bMessage"), 2)->click();
    ImprimanteEssai(nullptr);

    const QStringList lignes = PdfLignes(pdf);
    const qsizetype i = lignes.indexOf(ligne);
    QVERIFY2(i >= 0, qPrintable(lignes.join(QLatin1Char('\n'))));
    QCOMPARE(lignes.value(i + 2), entete);
    QVERIFY(lignes.indexOf(QStringLiteral("Le texte du message")) > i + 2);
    QCOMPARE(f->RTFPrint()->Text(), QString());
    // Printing leaves the message where it was.
    QCOMPARE(Controle<QListWidget>(f, QStringLiteral("lMessage"))->count(), 1);
    FMainDecharge();
    BANC_BOITES_VERIFIE(b);
}

void TestImpression::sansImprimanteUneBoiteEtRienDAutre()
{
    // With a printer installed, the call below could really print.
    if (!QPrinterInfo::availablePrinters().isEmpty())
        QSKIP("une imprimante est installée sur cette machine");
    Banc b;
    F_Main *f = FMain();
    BoiteRiche message;
    message.setText(QStringLiteral("Bonjour"));
    // A successful print leaves this box empty, so finding the marker intact shows that the
    // refusal came before the box was touched.
    f->RTFPrint()->setText(QStringLiteral("témoin"));
    b.boites.Repond(Plateforme::Reponse::Ok);
    MessageImprime(&message, kLigne, kEntete);
    QCOMPARE(b.boites.vues.size(), 1);
    const BoiteVue &v = b.boites.vues.at(0);
    QCOMPARE(v.icone, Plateforme::Icone::Exclamation);
    QCOMPARE(v.titre, QStringLiteral("Korvani - Erreur"));
    QCOMPARE(v.texte, QStringLiteral("Aucune imprimante n'est installée : je ne peux pas imprimer ce message."));
    QCOMPARE(f->RTFPrint()->Text(), QStringLiteral("témoin"));
    QCOMPARE(message.Text(), QStringLiteral("Bonjour"));
    QVERIFY(QDir(b.racine()).entryList({QStringLiteral("*.pdf")}).isEmpty());
    FMainDecharge();
    BANC_BOITES_VERIFIE(b);
}

void TestImpression::sansModuleUneBoiteEtRienDAutre()
{
    // The printing module is loaded at the first print: missing, it is a failure the box explains.
    Banc b;
    // The bench's folder holds no printing module, so loading it fails.
    Plateforme::ModulesDossierFixe(b.racine());
    F_Main *f = FMain();
    BoiteRiche message;
    message.setText(QStringLiteral("Bonjour"));
    f->RTFPrint()->setText(QStringLiteral("témoin"));
    QPrinter p(QPrinter::HighResolution);
    PdfPrepare(p, b.racine() + QStringLiteral("/message.pdf"));
    // With a printer supplied, the missing module is the failure met, even on a machine without
    // printers.
    ImprimanteEssai(&p);
    b.boites.Repond(Plateforme::Reponse::Ok);
    MessageImprime(&message, kLigne, kEntete);
    ImprimanteEssai(nullptr);
    // A second attempt must fail with the same box: the first failure must not leave the module
    // taken for loaded.
    b.boites.Repond(Plateforme::Reponse::Ok);
    MessageImprime(&message, kLigne, kEntete);
    // Restored before the checks, since a failing QCOMPARE returns at once and would leave the
    // setting in place.
    Plateforme::ModulesDossierFixe(QString());
    QCOMPARE(b.boites.vues.size(), 2);
    QCOMPARE(b.boites.vues.at(1).texte, b.boites.vues.at(0).texte);
    // The two boxes are known to be equal by now; one is removed so that a single error remains to
    // verify.
    b.boites.vues.removeLast();
    BANC_ERREUR_VERIFIE(b, QStringLiteral("Je ne peux pas imprimer ce message !"));
    QCOMPARE(f->RTFPrint()->Text(), QStringLiteral("témoin"));
    QVERIFY(QDir(b.racine()).entryList({QStringLiteral("*.pdf")}).isEmpty());
    FMainDecharge();
}

QTEST_MAIN(TestImpression)
#include "tst_impression.moc"
