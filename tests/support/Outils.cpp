#include "Outils.h"
#include "engine/core/Session.h"
#include "platform/Horloge.h"
#include "platform/Modules.h"
#include "platform/Systeme.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <algorithm>
#include <ctime>

Fuseau::Fuseau(const QByteArray &tz) : m_change(!tz.isEmpty()), m_ancien(qgetenv("TZ"))
{
    if (!m_change)
        return;
    qputenv("TZ", tz);
    // The C library keeps the zone it has read; without this call it could go on using the old
    // one.
    tzset();
}

Fuseau::~Fuseau()
{
    if (!m_change)
        return;
    // A null value means that TZ was not set, so it is removed rather than set to nothing.
    if (m_ancien.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", m_ancien);
    tzset();
}

Variable::Variable(const char *nom, const std::optional<QString> &valeur)
    : m_nom(nom), m_avait(qEnvironmentVariableIsSet(nom)), m_ancienne(qgetenv(nom))
{
    // In the system's own encoding: Windows reads it back through its ANSI code page.
    if (valeur)
        qputenv(nom, valeur->toLocal8Bit());
    else
        qunsetenv(nom);
}

Variable::~Variable()
{
    if (m_avait)
        qputenv(m_nom, m_ancienne);
    else
        qunsetenv(m_nom);
}

void DisquePleinLignes()
{
    // The column name must stay the one that DISQUE_PLEIN fetches.
    QTest::addColumn<DisquePlein::Genre>("genre_");
    QTest::newRow("taille limitée") << DisquePlein::Genre::Limite;
    QTest::newRow("disque plein") << DisquePlein::Genre::Tmpfs;
}

namespace {
const char kEnfant[] = "KORVANI_ENFANT";
}

QString MotsDuSysteme(const QString &windows, const QString &ailleurs)
{
    return QSysInfo::productType() == QLatin1String("windows") ? windows : ailleurs;
}

bool EnfantGarde(int secondes)
{
    const char *tag = QTest::currentDataTag();
    const QString ligne = QString::fromUtf8(tag ? tag : "");
    // The child runs the function's every row and does the work of its own row only: the row's name
    // goes through the environment, which carries any text, where Windows' narrow command line
    // would lose what its code page has not.
    if (qEnvironmentVariableIsSet(kEnfant)) {
        if (qEnvironmentVariable(kEnfant) != QLatin1Char('#') + ligne)
            return false;
        MemoireBornee();
        return true;
    }
    QProcess enfant;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kEnfant), QLatin1Char('#') + ligne); // never empty: Windows keeps no empty variable
    enfant.setProcessEnvironment(env);
    return EnfantVerifie(enfant, secondes);
}

QString ModulesDuBanc()
{
    return qEnvironmentVariable("KORVANI_ESSAI_MODULES", QStringLiteral(KORVANI_MODULES));
}

bool EnfantVerifie(QProcess &enfant, int secondes, const QString &programme)
{
    QString fonction = QString::fromLatin1(QTest::currentTestFunction());
    if (const char *ligne = QTest::currentDataTag(); ligne && *ligne)
        fonction += QLatin1Char(':') + QString::fromUtf8(ligne);
    enfant.setProcessChannelMode(QProcess::MergedChannels);
    // The row by its name in the environment where the bench put it there (Windows' narrow command
    // line loses what its code page has not), else on the command line.
    const QString argument = enfant.processEnvironment().contains(QString::fromLatin1(kEnfant))
                                 ? QString::fromLatin1(QTest::currentTestFunction())
                                 : fonction;
    // Its log in a file: a console program's output under Wine does not come back through the pipe.
    // Open to all: the child may run as the tests' ordinary user.
    QTemporaryDir journalDossier;
    QFile::setPermissions(journalDossier.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                     | QFileDevice::WriteOther | QFileDevice::ExeOther);
    const QString journal = journalDossier.filePath(QStringLiteral("journal.txt"));
    enfant.start(programme.isEmpty() ? QCoreApplication::applicationFilePath() : programme,
                 {argument, QStringLiteral("-o"), journal + QStringLiteral(",txt")});
    if (!enfant.waitForStarted()) {
        QTest::qFail(qPrintable(QStringLiteral("enfant non lancé : ") + enfant.errorString()), __FILE__, __LINE__);
        return false;
    }
    if (!enfant.waitForFinished(secondes * 1000)) {
        enfant.kill();
        enfant.waitForFinished();
        QTest::qFail(qPrintable(QStringLiteral("%1 bloqué plus de %2 s :\n").arg(fonction).arg(secondes) +
                                QString::fromUtf8(enfant.readAll())),
                     __FILE__, __LINE__);
        return false;
    }
    QByteArray sortie = enfant.readAll();
    if (QFile f(journal); f.open(QIODevice::ReadOnly))
        sortie += f.readAll();
    if (enfant.exitStatus() == QProcess::NormalExit && enfant.exitCode() == 0 && sortie.contains("0 failed")) {
        for (const QByteArray &l : sortie.split('\n'))
            if (l.startsWith("SKIP")) {
                QTest::qSkip(l.constData(), __FILE__, __LINE__);
                break;
            }
        return false;
    }
    // The child's failures, or all it said when it died without one.
    QByteArray echecs;
    for (const QByteArray &l : sortie.split('\n'))
        if (l.contains("FAIL!") || l.contains("Loc:") || l.contains("Actual") || l.contains("Expected"))
            echecs += l + '\n';
    QTest::qFail(qPrintable(QString::fromUtf8(echecs.isEmpty() ? sortie : echecs)), __FILE__, __LINE__);
    return false;
}

Plateforme::Reponse BoitesComptees::Message(Plateforme::Icone, const QString &, const QString &, Plateforme::Boutons)
{
    ++vues;
    return Plateforme::Reponse::Ok;
}

std::optional<QString> BoitesComptees::Saisie(const QString &, const QString &, const QString &)
{
    // Answered as cancelled, without waiting.
    return std::nullopt;
}

QString BoitesComptees::FichierOuvrir(const QString &, const QString &, const QString &, const QString &) { return {}; }

QString BoitesComptees::FichierEnregistrer(const QString &, const QString &, const QString &, const QString &)
{
    return {};
}

BancMesure::BancMesure()
{
    qputenv("XDG_CONFIG_HOME", (m_maison.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (m_maison.path() + QStringLiteral("/donnees")).toUtf8());
    Plateforme::DossierProgrammeFixe(m_maison.path() + QStringLiteral("/programme/"));
    Plateforme::ModulesDossierFixe(ModulesDuBanc());
    Plateforme::BoitesInstalle(&boites);
    Plateforme::MaintenantFixe(QDateTime(QDate(1999, 2, 3), QTime(9, 5)));
    Noyau::EtatReinitialise();
}

BancMesure::~BancMesure()
{
    // Uninstalled here, while the member boites still exists, so the platform is not left with a
    // pointer to a dead object.
    Plateforme::BoitesInstalle(nullptr);
    Plateforme::MaintenantLibre();
}

qint64 Mediane(QList<qint64> mesures)
{
    std::sort(mesures.begin(), mesures.end());
    // Needs at least one measure. For an even count it is the upper of the two middle ones: 4, 1,
    // 3, 2 sorts to 1, 2, 3, 4 and gives 3.
    return mesures.at(mesures.size() / 2);
}

QByteArray Temoin(const QByteArray &version, int codeVersion, qint64 remplissage)
{
    QFile f(QStringLiteral(KORVANI_TEMOIN));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("no stand-in program: %s", KORVANI_TEMOIN);
    QByteArray octets = f.readAll();
    const QByteArray marque = "KORVANI-TEMOIN:";
    const qsizetype i = octets.indexOf(marque);
    const QByteArray fiche = version + ';' + QByteArray::number(codeVersion) + ';';
    // The slot holds 48 bytes with its mark and its end.
    if (i < 0 || marque.size() + fiche.size() >= 48)
        qFatal("the stand-in program has no slot for version %s", version.constData());
    octets.replace(i + marque.size(), fiche.size(), fiche);
    return octets + QByteArray(remplissage, '#');
}

void TemoinEcrit(const QString &chemin, const QByteArray &version)
{
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QVERIFY(f.write(Temoin(version)) > 0);
    f.close();
    QVERIFY(QFile::setPermissions(chemin, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}
