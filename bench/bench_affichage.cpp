// Time a long message takes to show when its line is clicked, and what answering, printing and
// archiving it cost: texts of 512 KB to 4 MB, with and without a single line break or space.
#include "Banc.h"
#include "engine/core/Session.h"
#include "engine/core/Veille.h"
#include "engine/mailbox/Archives.h"
#include "engine/mailbox/Reception.h"
#include "Fenetres.h"
#include "Outils.h"
#include "ui/common/BoiteRiche.h"
#include "ui/core/F_Main.h"
#include "ui/mailbox/Actions.h"
#include "ui/mailbox/F_Envoyer.h"
#include "ui/mailbox/Impression.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <memory>

using namespace Noyau;
using namespace Fenetres;

namespace {
// A body of `taille` characters: one unbroken word, or words of six letters.
QByteArray Corps(qsizetype taille, bool mots, bool riche)
{
    // The spaces fall at 6, 13, 20 and so on, so even the text made of words starts with six x,
    // which clic() checks at its end.
    QByteArray t(taille, 'x');
    if (mots)
        for (qsizetype i = 6; i < taille; i += 7)
            t[i] = ' ';
    // The space after \fs20 ends the control word and is not text. Neither x nor a space needs
    // escaping in RTF, so the body shown is still `taille` characters.
    return riche ? "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 " + t + "\\par}" : t;
}
}

// The slots run in the order declared, sharing one main window and one inbox folder. clic() and
// actions() therefore each empty the inbox before putting in their own messages.
class BenchAffichage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void clic_data();
    void clic();
    void actions();

private:
    void Depose(const QString &nom, const QByteArray &corps);
    std::unique_ptr<BancMesure> m_banc;
    QTemporaryDir m_dir;
    // Ends with a slash, so file names are appended to it directly.
    QString m_boite;
};

void BenchAffichage::initTestCase()
{
    m_banc = std::make_unique<BancMesure>();
    const QString programme = m_dir.path() + QStringLiteral("/programme/");
    const QString messagerie = m_dir.path() + QStringLiteral("/messagerie/");
    m_boite = messagerie + QStringLiteral("AL/");
    QDir().mkpath(programme);
    QDir().mkpath(m_boite);
    QFile annuaire(messagerie + QStringLiteral("Utilisateurs.dat"));
    QVERIFY(annuaire.open(QIODevice::WriteOnly));
    annuaire.write("U=AL\talice\t-1\t\r\nU=BO\tbob\t-1\t\r\n");
    annuaire.close();
    // The session is AL, while the messages put in the inbox are named IBO, from BO, the other
    // user in the directory.
    Session.NomUtilisateur = QStringLiteral("alice");
    Session.Initiales = QStringLiteral("AL");
    Session.DossierMessagerie = messagerie;
    Session.DossierProgramme = programme;
    Session.FacteurImpression = 100;
    EtatMessagerie.Statut = StatutMessagerie::Operationnelle;
    EtatMessagerie.DossierUtilise = messagerie;
    F_Main *f = FMain();
    f->show();
    // A window that is not yet exposed paints nothing, and the times would then leave the painting
    // out.
    QVERIFY(QTest::qWaitForWindowExposed(f));
}

void BenchAffichage::cleanupTestCase()
{
    // A check that fails in actions() returns before its own delete, so the sending window may
    // still be open here.
    delete EnvoyerOuvert();
    FMainDecharge();
    m_banc.reset();
}

void BenchAffichage::Depose(const QString &nom, const QByteArray &corps)
{
    QFile f(m_boite + nom);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The body starts after 56 bytes: 36 spaces, 14 of date and time, 4 of subject and the line
    // end. The file is closed on return, before the inbox is read.
    f.write(QByteArray(36, ' ') + "03.02.99 09:05Long\r\n" + corps);
}

void BenchAffichage::clic_data()
{
    QTest::addColumn<qsizetype>("taille");
    QTest::addColumn<bool>("mots");
    QTest::addColumn<bool>("riche");
    // The conversion to qsizetype matters: QTest requires the streamed type to be exactly the type
    // of the column.
    QTest::newRow("512 Ko sans coupure") << qsizetype(512 * 1024) << false << false;
    QTest::newRow("1 Mo sans coupure") << qsizetype(1024 * 1024) << false << false;
    QTest::newRow("1 Mo sans coupure, RTF") << qsizetype(1024 * 1024) << false << true;
    QTest::newRow("1 Mo de mots") << qsizetype(1024 * 1024) << true << false;
    QTest::newRow("4 Mo sans coupure (coupé)") << qsizetype(4 * 1024 * 1024) << false << false;
    QTest::newRow("4 Mo sans coupure, RTF (coupé)") << qsizetype(4 * 1024 * 1024) << false << true;
}

// From the click on the line to the text laid out and painted.
void BenchAffichage::clic()
{
    QFETCH(qsizetype, taille);
    QFETCH(bool, mots);
    QFETCH(bool, riche);
    for (const QString &n : QDir(m_boite).entryList(QDir::Files))
        QFile::remove(m_boite + n);
    Depose(QStringLiteral("IBO.000"), "court\r\n");
    Depose(QStringLiteral("IBO.001"), Corps(taille, mots, riche));
    MessagesCharge();
    F_Main *f = FMain();
    QListWidget *l = Controle<QListWidget>(f, QStringLiteral("lMessage"));
    QCOMPARE(l->count(), 2);
    QVector<qint64> temps;
    QElapsedTimer t;
    for (int tour = 0; tour < 5; ++tour) {
        // Selecting the row that is already current signals nothing, so each round goes back to
        // the short message first, and its cost is spent before the clock starts.
        l->setCurrentRow(0);
        QCoreApplication::processEvents();
        t.start();
        l->setCurrentRow(1);
        QCoreApplication::processEvents();
        // repaint() paints at once instead of queuing the work, which keeps the painting inside
        // the measured time.
        Controle<BoiteRiche>(f, QStringLiteral("tTexte"))->viewport()->repaint();
        temps << t.elapsed();
    }
    // Also proves that row 1 was the long message, since the other one starts with "court". It
    // holds for a text shown cut short too.
    QVERIFY(Controle<BoiteRiche>(f, QStringLiteral("tTexte"))->Text().startsWith(QStringLiteral("xxxxxx")));
    qInfo("%s: %lld ms (median of 5)", QTest::currentDataTag(), Mediane(temps));
}

// Answering, printing (into a PDF) and archiving the whole of a 1 MB message without a break.
void BenchAffichage::actions()
{
    for (const QString &n : QDir(m_boite).entryList(QDir::Files))
        QFile::remove(m_boite + n);
    Depose(QStringLiteral("IBO.000"), Corps(1024 * 1024, false, false));
    MessagesCharge();
    F_Main *f = FMain();
    Controle<QListWidget>(f, QStringLiteral("lMessage"))->setCurrentRow(0);
    QCoreApplication::processEvents();
    QElapsedTimer t;

    t.start();
    Controle<QPushButton>(f, QStringLiteral("bMessage"), 0)->click();
    QCoreApplication::processEvents();
    const qint64 reponse = t.elapsed();
    // Strictly more than 1,048,576 characters: the reply quotes the whole message and adds
    // something of its own.
    QVERIFY(Controle<BoiteRiche>(EnvoyerOuvert(), QStringLiteral("tTexte"))->Text().size() > 1024 * 1024);
    delete EnvoyerOuvert();

    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(m_dir.path() + QStringLiteral("/message.pdf"));
    t.start();
    MessageImprimeVers(pdf, f->RTFPrint(), Controle<BoiteRiche>(f, QStringLiteral("tTexte")), QStringLiteral("ligne"),
                       QStringLiteral("entête"));
    const qint64 impression = t.elapsed();

    t.start();
    // The date and subject repeat the header written by Depose(). TextRTFEntier() is evaluated
    // after the clock starts, so producing the RTF counts in the archiving time.
    MessageArchive(true, QStringLiteral("BO"), QDateTime(QDate(1999, 2, 3), QTime(9, 5)), QStringLiteral("Long"),
                   Controle<BoiteRiche>(f, QStringLiteral("tTexte"))->TextRTFEntier());
    const qint64 archive = t.elapsed();
    QCOMPARE(m_banc->boites.vues, 0);
    qInfo("1 MB without a break: reply %lld ms, print to PDF %lld ms, archive %lld ms", reponse, impression, archive);
}

QTEST_MAIN(BenchAffichage)
#include "bench_affichage.moc"
