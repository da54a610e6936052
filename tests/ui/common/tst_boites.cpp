// Qt's own boxes as the program shows them: in French, over the right window, and giving the
// activation back to it.
#include "ui/common/BoitesQt.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <functional>

using namespace Plateforme;
using namespace Fenetres;

namespace {
// Runs `quoi` on the box once it is up, then closes it.
void Pendant(std::function<void(QWidget *)> quoi)
{
    QTimer::singleShot(0, [quoi] {
        QWidget *boite = nullptr;
        for (int i = 0; i < 500 && !(boite = QApplication::activeModalWidget()); ++i)
            QTest::qWait(10);
        if (!boite)
            return;
        quoi(boite);
        if (auto *d = qobject_cast<QDialog *>(boite))
            d->reject();
    });
}

QStringList Textes(QWidget *boite)
{
    QStringList t;
    for (const QAbstractButton *b : boite->findChildren<QAbstractButton *>())
        t << b->text();
    for (const QLabel *l : boite->findChildren<QLabel *>())
        t << l->text();
    return t;
}

// The text of a column of the file dialog's detailed list, for the line of that name.
QString Colonne(QFileDialog *d, const QString &nom, int colonne)
{
    auto *vue = d->findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!vue)
        return QStringLiteral("(pas de liste)");
    const QAbstractItemModel *m = vue->model();
    const QModelIndex racine = vue->rootIndex();
    for (int r = 0; r < m->rowCount(racine); ++r)
        if (m->index(r, 0, racine).data().toString() == nom)
            return m->index(r, colonne, racine).data().toString();
    return QStringLiteral("(pas de ligne %1)").arg(nom);
}
}

class TestBoites : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        BoitesInstalle(&BoitesQt());
        FrancaisInstalle();
    }

    void boutonsEnFrancais()
    {
        QStringList textes;
        Pendant([&](QWidget *b) { textes = Textes(b); });
        Message(Icone::Question, QStringLiteral("Titre"), QStringLiteral("Texte"), Boutons::OuiNon);
        QVERIFY2(textes.contains(QStringLiteral("&Oui")) && textes.contains(QStringLiteral("&Non")), qPrintable(textes.join('|')));

        Pendant([&](QWidget *b) { textes = Textes(b); });
        QVERIFY(!boites().Saisie(QStringLiteral("Titre"), QStringLiteral("Vos initiales :"), QString()));
        QVERIFY2(textes.contains(QStringLiteral("Annuler")), qPrintable(textes.join('|')));
    }

    // Names, sizes, types and dates of the file dialog read in French.
    void dialogueDeFichiersEnFrancais()
    {
        QTemporaryDir dossier;
        QVERIFY(QDir(dossier.path()).mkdir(QStringLiteral("Sous-dossier")));
        QFile f(dossier.path() + QStringLiteral("/lettre.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write("x") == 1);
        f.close();
        const QDateTime moment = QFileInfo(f.fileName()).lastModified();

        QStringList textes;
        QString typeDossier, typeFichier, taille, date;
        Pendant([&](QWidget *b) {
            auto *d = qobject_cast<QFileDialog *>(b);
            if (!d)
                return;
            d->setViewMode(QFileDialog::Detail);
            for (int i = 0; i < 500 && Colonne(d, QStringLiteral("lettre.txt"), 0) != QStringLiteral("lettre.txt"); ++i)
                QTest::qWait(10);
            textes = Textes(d);
            typeDossier = Colonne(d, QStringLiteral("Sous-dossier"), 2);
            typeFichier = Colonne(d, QStringLiteral("lettre.txt"), 2);
            taille = Colonne(d, QStringLiteral("lettre.txt"), 1);
            date = Colonne(d, QStringLiteral("lettre.txt"), 3);
        });
        QCOMPARE(boites().FichierOuvrir(QStringLiteral("Fichier à joindre au message"), dossier.path(), QString(),
                                        QStringLiteral("Tous les fichiers|*.*")),
                 QString());
        QVERIFY2(textes.contains(QStringLiteral("&Ouvrir")) && textes.contains(QStringLiteral("Annuler")) &&
                     textes.contains(QStringLiteral("&Nom de fichier :")),
                 qPrintable(textes.join('|')));
        QCOMPARE(typeDossier, QStringLiteral("Dossier"));
        QCOMPARE(typeFichier, QStringLiteral("document texte brut"));
        QCOMPARE(taille, QStringLiteral("1 octet"));
        QCOMPARE(date, moment.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    }

    // Without an active window, a box of the start-up belongs to the splash: the window manager
    // keeps it above.
    void auDessusDuSplash()
    {
        QWidget accueil(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint);
        accueil.resize(400, 40);
        accueil.show();
        QVERIFY(QTest::qWaitForWindowExposed(&accueil));
        // Window managers do not activate a splash.
        QApplication::setActiveWindow(nullptr);
        QCOMPARE(QApplication::activeWindow(), nullptr);
        QCOMPARE(FenetreDesBoites(), &accueil);
        QWidget *parent = nullptr;
        Pendant([&](QWidget *b) { parent = b->parentWidget(); });
        Message(Icone::Question, QStringLiteral("Messagerie"), QStringLiteral("Texte"), Boutons::OuiNon);
        QCOMPARE(parent, &accueil);
    }

    void auDessusDeSaFenetre_data()
    {
        QTest::addColumn<bool>("active");   // the other window is active when the box comes
        QTest::addColumn<bool>("reduite");  // the window that asks is minimised
        QTest::addColumn<QString>("parent"); // what the box stands over ("" : nothing, the screen's centre)
        QTest::newRow("aucune active") << false << false << "demande";
        QTest::newRow("une autre active") << true << false << "autre";
        QTest::newRow("demandeuse réduite") << false << true << "";
    }
    // With no window of ours active, a box belongs to the window that asked, centred on it; a window
    // of ours that is active keeps its boxes; a minimised one would hide its box, which goes alone.
    void auDessusDeSaFenetre()
    {
        QFETCH(bool, active);
        QFETCH(bool, reduite);
        QFETCH(QString, parent);
        DemandeursSuivis();
        QWidget demande, autre;
        demande.setObjectName(QStringLiteral("demande"));
        autre.setObjectName(QStringLiteral("autre"));
        demande.setGeometry(20, 30, 400, 300);
        // Away from the first, and whole boxes centred on it stay within the smallest screen (800×600).
        autre.setGeometry(350, 250, 200, 100);
        auto *bouton = new QPushButton(QStringLiteral("Enregistrer"), &demande);
        bouton->setGeometry(10, 10, 120, 30);
        autre.show();
        demande.show();
        QVERIFY(QTest::qWaitForWindowExposed(&demande));
        if (reduite)
            demande.showMinimized();
        // The click names the window whose work asks; the box comes once the user is elsewhere.
        QWidget *vu = nullptr;
        QPoint centre;
        connect(bouton, &QPushButton::clicked, this, [&] {
            QApplication::setActiveWindow(active ? &autre : nullptr);
            Pendant([&](QWidget *b) {
                vu = b->parentWidget();
                centre = b->geometry().center();
            });
            Message(Icone::Information, QStringLiteral("Korvani - Ok"), QStringLiteral("Le fichier a été enregistré."));
        });
        QTest::mouseClick(bouton, Qt::LeftButton);
        QCOMPARE(vu ? vu->objectName() : QString(), parent);
        if (vu)
            QVERIFY2((centre - vu->geometry().center()).manhattanLength() < 40,
                     qPrintable(QStringLiteral("centre %1,%2").arg(centre.x()).arg(centre.y())));
        // The box's own clicks did not change who asks.
        QCOMPARE(Demandeur(), &demande);
    }

    // The main window's tick asks for itself: a timer names its window as a click does.
    void minuterieDeLaFenetre()
    {
        DemandeursSuivis();
        QWidget fenetre;
        fenetre.setObjectName(QStringLiteral("F_Main"));
        auto *chrono = new QTimer(&fenetre);
        chrono->setSingleShot(true);
        QObject *pendant = nullptr;
        connect(chrono, &QTimer::timeout, this, [&] { pendant = Demandeur(); });
        DemandeurFixe(nullptr);
        chrono->start(0);
        QTRY_VERIFY(pendant);
        QCOMPARE(pendant, &fenetre);
    }

    // A box gives the activation back to the window that was active when it came.
    void activationRendue()
    {
        QWidget principale, outil(nullptr, Qt::Tool);
        principale.resize(300, 200);
        outil.resize(200, 100);
        principale.show();
        outil.show();
        QVERIFY(QTest::qWaitForWindowExposed(&outil));
        outil.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &outil);
        Pendant([&](QWidget *) { principale.activateWindow(); }); // as a window manager might, the box gone
        Message(Icone::Exclamation, QStringLiteral("Attention"), QStringLiteral("Texte"));
        QTRY_COMPARE(QApplication::activeWindow(), &outil);
    }
};

QTEST_MAIN(TestBoites)
#include "tst_boites.moc"
