// The local copy of the inbox: refreshed at each load, without copying again what is already alike.
#include "Banc.h"
#include "engine/core/Session.h"
#include "engine/core/Veille.h"
#include "engine/mailbox/Reception.h"
#include "engine/mailbox/Utilisateurs.h"
#include "Outils.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTest>
#include <memory>

using namespace Noyau;

namespace {
QByteArray Message(const QByteArray &objet) { return Banc::Message("01.01.98 08:00", objet); }

bool HeureFixe(const QString &chemin, const QDateTime &moment)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) && f.setFileTime(moment, QFileDevice::FileModificationTime);
}

// The file's identity on disk: a copy made again is a new file put in its place.
quint64 Inode(const QString &chemin) { return IdentiteFichier(chemin); }

const QDateTime kDepot(QDate(1998, 1, 1), QTime(8, 0, 12));
}

class tst_CopieLocale : public QObject
{
    Q_OBJECT

    std::unique_ptr<Banc> b;

    QString boite() const { return b->messagerie() + QStringLiteral("AL/"); }
    QString copie() const { return b->programme() + QStringLiteral("AL/"); }

private Q_SLOTS:
    void init()
    {
        b = std::make_unique<Banc>();
        b->MessagerieCree({QStringLiteral("U=AL\talice\t-1\t")});
        Session.Initiales = QStringLiteral("AL");
        EtatMessagerie.Statut = StatutMessagerie::Operationnelle;
        Banc::Ecrit(boite() + "IAB.000", Message("un"));
        Banc::Ecrit(boite() + "Fichier.001", "joint");
        Banc::Ecrit(boite() + "WAB.001", Message("rapport.txt"));
        for (const char *nom : {"IAB.000", "Fichier.001", "WAB.001"})
            QVERIFY(HeureFixe(boite() + nom, kDepot));
    }
    void cleanup() { b.reset(); }

    // The copy carries the inbox file's time; a second load leaves it where it is.
    void copieSemblableLaissee()
    {
        MessagesCharge();
        QHash<QString, quint64> avant;
        for (const QString nom : {"IAB.000", "Fichier.001", "WAB.001"}) {
            QCOMPARE(Banc::Lit(copie() + nom), Banc::Lit(boite() + nom));
            QCOMPARE(QFileInfo(copie() + nom).lastModified(), kDepot);
            avant.insert(nom, Inode(copie() + nom));
            QVERIFY(avant.value(nom) != 0);
        }
        MessagesCharge();
        for (const QString nom : {"IAB.000", "Fichier.001", "WAB.001"})
            QCOMPARE(Inode(copie() + nom), avant.value(nom));
    }

    // Size and time both have to match: a copy that differs in either is made again.
    void copieDifferenteRefaite_data()
    {
        QTest::addColumn<QByteArray>("ancienne");
        QTest::addColumn<QDateTime>("heure");
        QTest::newRow("même taille, autre heure") << Message("xx") << kDepot.addSecs(60);
        QTest::newRow("même heure, autre taille") << Message("plus long") << kDepot;
    }
    void copieDifferenteRefaite()
    {
        QFETCH(QByteArray, ancienne);
        QFETCH(QDateTime, heure);
        Banc::Ecrit(copie() + "IAB.000", ancienne);
        QVERIFY(HeureFixe(copie() + "IAB.000", heure));
        MessagesCharge();
        QCOMPARE(Banc::Lit(copie() + "IAB.000"), Message("un"));
        QCOMPARE(QFileInfo(copie() + "IAB.000").lastModified(), kDepot);
    }

    // A message that arrives during a poll reaches the copy with its time: the next load skips it.
    void nouveauGardeLHeure()
    {
        MessagesCharge();
        Banc::Ecrit(boite() + "IAB.002", Message("deux"));
        QVERIFY(HeureFixe(boite() + "IAB.002", kDepot.addDays(1)));
        MessagesRecoit();
        QCOMPARE(Banc::Lit(copie() + "IAB.002"), Message("deux"));
        QCOMPARE(QFileInfo(copie() + "IAB.002").lastModified(), kDepot.addDays(1));
        const quint64 inode = Inode(copie() + "IAB.002");
        MessagesCharge();
        QCOMPARE(Inode(copie() + "IAB.002"), inode);
    }

    // The refresh removes only what an inbox can hold and the inbox no longer has; any other file
    // of that folder is not the copy's to remove.
    void neRetireQueSesCopies()
    {
        const QStringList autres{QStringLiteral("notes.txt"), QStringLiteral("Korvani.ini"), QStringLiteral("TAV Soft.ini"),
                                 QStringLiteral("Fichier.txt"), QStringLiteral("IAB.12"), QStringLiteral("1997.001")};
        for (const QString &n : autres)
            Banc::Ecrit(copie() + n, "à moi");
        for (const char *n : {"IAB.009", "Fichier.009", "Agenda.009", "$IAB.010"})
            Banc::Ecrit(copie() + n, "ancienne copie");
        MessagesCharge();
        for (const QString &n : autres)
            QCOMPARE(Banc::Lit(copie() + n), QByteArray("à moi"));
        for (const char *n : {"IAB.009", "Fichier.009", "Agenda.009", "$IAB.010"})
            QVERIFY2(!QFileInfo::exists(copie() + n), n);
        QCOMPARE(Banc::Lit(copie() + "IAB.000"), Message("un"));
    }

    // Another member registered alice's logon name under the initials of the machine's settings
    // folder and filled that "inbox": alice's settings in the program folder stay as they were.
    void initialesDuDossierDesReglages_data()
    {
        QTest::addColumn<QString>("initiales");
        QTest::newRow("TAV Soft") << QStringLiteral("TAV Soft");
        QTest::newRow("tav soft") << QStringLiteral("tav soft");
    }
    void initialesDuDossierDesReglages()
    {
        QFETCH(QString, initiales);
        const QString reglages = b->programme() + QStringLiteral("TAV Soft/");
        Banc::Ecrit(reglages + "TAV Soft.ini", "[General]\r\nRépertoireMessagerie=x\r\n");
        Banc::Ecrit(reglages + "Korvani.ini", "[General]\r\n");
        b->MessagerieCree({QStringLiteral("U=") + initiales + QStringLiteral("\talice\t-1\t")});
        const QString intrus = b->messagerie() + initiales + QLatin1Char('/');
        Banc::Ecrit(intrus + "Korvani.ini", Message("piège"));
        Banc::Ecrit(intrus + "IMA.000", Message("piège"));
        Session.Initiales.clear();
        UtilisateursCharge();
        QVERIFY(Session.Initiales.isEmpty());
        Session.Initiales = initiales; // even when they came from elsewhere
        MessagesCharge();
        MessagesRecoit();
        QCOMPARE(TableMessages.size(), 1);
        QCOMPARE(Banc::Lit(reglages + "TAV Soft.ini"), QByteArray("[General]\r\nRépertoireMessagerie=x\r\n"));
        QCOMPARE(Banc::Lit(reglages + "Korvani.ini"), QByteArray("[General]\r\n"));
        QVERIFY(!QFileInfo::exists(reglages + "IMA.000"));
    }
};

QTEST_GUILESS_MAIN(tst_CopieLocale)
#include "tst_copie_locale.moc"
