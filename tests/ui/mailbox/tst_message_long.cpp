// Long messages: a text without a single break shows whole, a text beyond what the box lays out
// shows its beginning and a note, and answering, forwarding, printing and archiving take it whole.
#include "Banc.h"
#include "engine/core/Session.h"
#include "engine/core/Veille.h"
#include "engine/mailbox/Reception.h"
#include "engine/mailbox/Utilisateurs.h"
#include "Fenetres.h"
#include "Outils.h"
#include "platform/Texte.h"
#include "ui/common/BoiteRiche.h"
#include "ui/core/F_Main.h"
#include "ui/mailbox/Actions.h"
#include "ui/mailbox/F_Envoyer.h"
#include "ui/mailbox/Impression.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

using namespace Noyau;
using namespace Fenetres;

namespace {
const QString kNote = QStringLiteral("(Message trop long pour être affiché en entier : seul son début est affiché. "
                                     "Répondre, Transférer, Imprimer et Archiver prennent le message entier.)");
const QString kRtfDebut = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ");

// alice's mailbox, one message from bob holding `corps`, its line clicked.
class Boite
{
public:
    explicit Boite(const QByteArray &corps)
    {
        b.MessagerieCree({QStringLiteral("U=AL\talice\t-1\t"), QStringLiteral("U=BO\tbob\t-1\t")});
        UtilisateursCharge();
        Session.Initiales = QStringLiteral("AL");
        EtatMessagerie.Statut = StatutMessagerie::Operationnelle;
        contenu = QByteArray(36, ' ') + "24.12.97 14:05Long\r\n" + corps;
        Banc::Ecrit(fichier(), contenu);
        f = FMain();
        MessagesCharge();
        f->show();
        Controle<QListWidget>(f, QStringLiteral("lMessage"))->setCurrentRow(-1);
        Controle<QListWidget>(f, QStringLiteral("lMessage"))->setCurrentRow(0);
    }
    ~Boite()
    {
        delete EnvoyerOuvert();
        FMainDecharge();
        AffichageMaxFixe(0);
    }
    Boite(const Boite &) = delete;
    Boite &operator=(const Boite &) = delete;

    QString fichier() const { return b.messagerie() + QStringLiteral("AL/IBO.000"); }

    Banc b;
    QByteArray contenu;
    F_Main *f = nullptr;
};

QByteArray SansCoupure(qsizetype n) { return QByteArray(n, 'x'); }

// Words, then a last one that only the whole text holds.
QByteArray Mots(qsizetype n)
{
    QByteArray t;
    while (t.size() < n)
        t += "mot" + QByteArray::number(t.size()) + ' ';
    return t + "FINDUMESSAGE";
}

QString PdfTexte(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    if (!p.waitForFinished(120000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}
}

class TestMessageLong : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Half a megabyte without a break, plain or rich: the whole text is on view, without a note,
    // laid out in one pass (a regression takes minutes and fails the guard).
    void sansCoupureAfficheTout_data()
    {
        QTest::addColumn<bool>("riche");
        QTest::newRow("texte") << false;
        QTest::newRow("RTF") << true;
    }
    void sansCoupureAfficheTout()
    {
        if (!EnfantGarde())
            return;
        QFETCH(bool, riche);
        const QByteArray mot = SansCoupure(512 * 1024);
        Boite x(riche ? kRtfDebut.toLatin1() + mot + "\\par}" : mot);
        BoiteRiche *t = Controle<BoiteRiche>(x.f, QStringLiteral("tTexte"));
        QCOMPARE(t->Text().trimmed(), QString::fromLatin1(mot));
        QVERIFY(!t->Text().contains(kNote));
        QVERIFY(Controle<QPushButton>(x.f, QStringLiteral("bMessage"), 0)->isEnabled());
        t->viewport()->repaint();
        // And a reply quotes all of it in the compose window, laid out the same way.
        Controle<QPushButton>(x.f, QStringLiteral("bMessage"), 0)->click();
        QVERIFY(EnvoyerOuvert());
        QVERIFY(Controle<BoiteRiche>(EnvoyerOuvert(), QStringLiteral("tTexte"))->Text().contains(QString::fromLatin1(mot)));
        Controle<BoiteRiche>(EnvoyerOuvert(), QStringLiteral("tTexte"))->viewport()->repaint();
        BANC_BOITES_VERIFIE(x.b);
    }

    // Beyond what the box lays out: its beginning and the note are shown, the file stays as it was,
    // and every action takes the whole message.
    void tropLongCoupe_data()
    {
        QTest::addColumn<bool>("riche");
        QTest::newRow("texte") << false;
        QTest::newRow("RTF") << true;
    }
    void tropLongCoupe()
    {
        QFETCH(bool, riche);
        AffichageMaxFixe(4000);
        const QByteArray mots = Mots(12000);
        Boite x(riche ? kRtfDebut.toLatin1() + mots + "\\par}" : mots);
        BoiteRiche *t = Controle<BoiteRiche>(x.f, QStringLiteral("tTexte"));
        const QString vu = t->Text();
        QVERIFY(vu.startsWith(QString::fromLatin1(mots.left(4000))));
        QVERIFY(vu.endsWith(kNote));
        QVERIFY(!vu.contains(QStringLiteral("FINDUMESSAGE")));
        QCOMPARE(vu.size(), 4000 + 4 + kNote.size());
        QCOMPARE(Banc::Lit(x.fichier()), x.contenu);

        // Reply and forward quote the whole text, without the note.
        for (int bouton : {0, 1}) {
            Controle<QPushButton>(x.f, QStringLiteral("bMessage"), bouton)->click();
            QVERIFY(EnvoyerOuvert());
            const QString cite = Controle<BoiteRiche>(EnvoyerOuvert(), QStringLiteral("tTexte"))->Text();
            QVERIFY(cite.contains(QString::fromLatin1(mots)));
            QVERIFY(!cite.contains(kNote));
            delete EnvoyerOuvert();
        }

        // Printed whole.
        if (!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
            QPrinter pdf(QPrinter::HighResolution);
            pdf.setOutputFormat(QPrinter::PdfFormat);
            pdf.setOutputFileName(x.b.racine() + QStringLiteral("/message.pdf"));
            ImprimanteEssai(&pdf);
            Controle<QPushButton>(x.f, QStringLiteral("bMessage"), 2)->click();
            ImprimanteEssai(nullptr);
            const QString imprime = PdfTexte(x.b.racine() + QStringLiteral("/message.pdf"));
            QVERIFY(imprime.contains(QStringLiteral("FINDUMESSAGE")));
            QVERIFY(!imprime.contains(QStringLiteral("trop long")));
        }

        // Archived whole as it is deleted.
        Controle<QCheckBox>(x.f, QStringLiteral("cArchiver"))->setChecked(true);
        Controle<QPushButton>(x.f, QStringLiteral("bMessage"), 3)->click();
        const QString archive = x.b.programme() + QStringLiteral("AL/Reçus/1997.12.24 14h05 BO - Long.msg");
        const QString archive_texte = Plateforme::DecodeFichier(Banc::Lit(archive));
        QVERIFY(archive_texte.contains(QStringLiteral("FINDUMESSAGE")));
        QVERIFY(!archive_texte.contains(QStringLiteral("trop long")));
        QCOMPARE(Controle<QListWidget>(x.f, QStringLiteral("lMessage"))->count(), 0);
        BANC_BOITES_VERIFIE(x.b);
    }

    // The next message shown is laid out as usual again: its words are never cut in the middle.
    void suivantMotsEntiers()
    {
        Boite x(SansCoupure(5000));
        BoiteRiche *t = Controle<BoiteRiche>(x.f, QStringLiteral("tTexte"));
        QCOMPARE(t->wordWrapMode(), QTextOption::WrapAnywhere);
        MessageTexteMontre(t, QStringLiteral("des mots ordinaires"));
        QCOMPARE(t->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    }
};

QTEST_MAIN(TestMessageLong)
#include "tst_message_long.moc"
