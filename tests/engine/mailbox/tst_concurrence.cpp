// Two copies of the program sending into one inbox at the same moment, while the recipient reads it.
#include "Banc.h"
#include "Envois.h"
#include "Guetteur.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QThread>

namespace {
constexpr int kParEnvoyeur = 300;
// Bounds of the watch: at most this many looks at the folder, a short pause between two.
constexpr int kRegards = 20000;
constexpr int kPauseMs = 3;

QByteArray Lit(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool Fini(QProcess &p) { return p.state() == QProcess::NotRunning || p.waitForFinished(0); }

// The key a companion carries (every key is seven characters: "P0-0123").
QString CleDuCompagnon(const QString &nom, const QByteArray &o)
{
    if (nom.startsWith(QLatin1String("Fichier.")))
        return QString::fromUtf8(o.left(7));
    return QString::fromUtf8(o.mid(17, 7));
}

// What a reader may see: a message with its companion already complete, or a complete companion.
// Empty when all is well, else what is wrong.
QString Verifie(const QString &dossier, const QString &nom, QSet<QString> *cles = nullptr)
{
    static const QRegularExpression message(QStringLiteral("^([IWZ])([A-Z]{2})\\.(\\d{3})$"));
    static const QRegularExpression compagnon(QStringLiteral("^(Fichier|Agenda)\\.(\\d{3})$"));
    const QByteArray o = Lit(dossier + nom);
    const auto m = message.match(nom);
    if (m.hasMatch()) {
        const QChar lettre = m.captured(1).at(0);
        const QString cle = Envois::CleDe(o);
        if (cle.isEmpty())
            return nom + QStringLiteral(" : en-tête incomplet ou faux");
        if (o != Envois::MessageAttendu(lettre, cle))
            return nom + QStringLiteral(" : contenu incomplet ou faux (%1 octets)").arg(o.size());
        if (lettre != QLatin1Char('I')) {
            const QString c = (lettre == QLatin1Char('W') ? QStringLiteral("Fichier.") : QStringLiteral("Agenda."))
                + m.captured(3);
            if (Lit(dossier + c) != Envois::CompagnonAttendu(lettre, cle))
                return nom + QStringLiteral(" : compagnon ") + c + QStringLiteral(" absent ou incomplet");
        }
        if (cles) {
            if (cles->contains(cle))
                return nom + QStringLiteral(" : message reçu deux fois ") + cle;
            cles->insert(cle);
        }
        return QString();
    }
    const auto c = compagnon.match(nom);
    if (c.hasMatch()) {
        const QChar lettre = nom.startsWith(QLatin1String("Fichier.")) ? QLatin1Char('W') : QLatin1Char('Z');
        if (o != Envois::CompagnonAttendu(lettre, CleDuCompagnon(nom, o)))
            return nom + QStringLiteral(" : compagnon incomplet ou faux (%1 octets)").arg(o.size());
        return QString();
    }
    return nom + QStringLiteral(" : nom inattendu");
}
}

class TestConcurrence : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void deuxEnvoyeurs_data();
    void deuxEnvoyeurs();
};

void TestConcurrence::deuxEnvoyeurs_data()
{
    QTest::addColumn<QString>("premier");
    QTest::addColumn<QString>("second");
    // Different senders only compete for companion names; the same initials on two machines
    // (one user logged on twice) compete for every name.
    QTest::newRow("expéditeurs différents") << "CD" << "EF";
    QTest::newRow("mêmes initiales") << "CD" << "CD";
}

void TestConcurrence::deuxEnvoyeurs()
{
    QFETCH(QString, premier);
    QFETCH(QString, second);
    Banc b;
    b.MessagerieCree({QStringLiteral("U=AB\tbob\t-1\t")});
    const QString boite = b.messagerie() + QStringLiteral("AB/");
    const QString depart = b.racine() + QStringLiteral("/depart");
    QVERIFY(QDir().mkpath(boite));
    Guetteur guetteur(boite);

    QProcess envoyeurs[2];
    const QString initiales[2] = {premier, second};
    for (int k = 0; k < 2; ++k) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        envoyeurs[k].setProcessEnvironment(env);
        envoyeurs[k].start(QStringLiteral(KORVANI_ENVOYEUR),
                           {b.messagerie(), b.racine() + QStringLiteral("/programme%1/").arg(k), initiales[k],
                            QStringLiteral("poste%1").arg(k), QStringLiteral("AB"), QString::number(kParEnvoyeur),
                            QStringLiteral("P%1").arg(k), depart});
        QVERIFY2(envoyeurs[k].waitForStarted(10000), qPrintable(envoyeurs[k].errorString()));
    }
    Banc::Ecrit(depart, "go");

    // The recipient's side: whatever it lists, it must be able to take as finished.
    QStringList fautes;
    QSet<QString> vus;
    int regards = 0;
    auto regarde = [&](const QStringList &noms) {
        for (const QString &nom : noms) {
            if (nom.startsWith(QLatin1Char('$')) || vus.contains(nom))
                continue;
            vus.insert(nom);
            const QString faute = Verifie(boite, nom);
            if (!faute.isEmpty() && fautes.size() < 20)
                fautes << QStringLiteral("vu en cours d'envoi : ") + faute;
        }
    };
    for (; regards < kRegards; ++regards) {
        // Without an event loop a process's end is only noticed by asking.
        const bool fini = Fini(envoyeurs[0]) && Fini(envoyeurs[1]);
        regarde(guetteur.Attend(kPauseMs));
        if (regards % 8 == 0 || fini || !guetteur.actif())
            regarde(QDir(boite).entryList(QDir::Files, QDir::Name));
        if (fini)
            break;
        if (!guetteur.actif())
            QThread::msleep(kPauseMs);
    }
    for (QProcess &p : envoyeurs) {
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished(5000);
        }
    }
    QVERIFY2(regards < kRegards, "les envoyeurs n'ont pas fini à temps");
    for (QProcess &p : envoyeurs) {
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
    }
    QVERIFY2(fautes.isEmpty(), qPrintable(fautes.join(QLatin1Char('\n'))));
    QVERIFY2(vus.size() > 0, "le dossier n'a jamais été vu pendant les envois");

    // Afterwards: every message once, complete, with its companion, and nothing half-done left.
    const QStringList noms = QDir(boite).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    QSet<QString> cles;
    int messages = 0;
    for (const QString &nom : noms) {
        QVERIFY2(!nom.startsWith(QLatin1Char('$')), qPrintable(QStringLiteral("reste d'envoi : ") + nom));
        const QString faute = Verifie(boite, nom, &cles);
        QVERIFY2(faute.isEmpty(), qPrintable(faute));
        if (!nom.startsWith(QLatin1String("Fichier.")) && !nom.startsWith(QLatin1String("Agenda.")))
            ++messages;
    }
    QCOMPARE(messages, 2 * kParEnvoyeur);
    QCOMPARE(cles.size(), 2 * kParEnvoyeur);
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < kParEnvoyeur; ++i)
            QVERIFY2(cles.contains(Envois::Cle(QStringLiteral("P%1").arg(k), i)),
                     qPrintable(QStringLiteral("perdu : ") + Envois::Cle(QStringLiteral("P%1").arg(k), i)));
    // Two companions in three messages: one "W" and one "Z" in every three.
    QCOMPARE(noms.size(), 2 * kParEnvoyeur + 2 * (2 * kParEnvoyeur / 3));
    // Nothing had to wait in an outbox.
    for (int k = 0; k < 2; ++k)
        QVERIFY(!QFileInfo::exists(b.racine() + QStringLiteral("/programme%1/Envoyer").arg(k)));
}

QTEST_GUILESS_MAIN(TestConcurrence)
#include "tst_concurrence.moc"
