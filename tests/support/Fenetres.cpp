/*
 * Drives the real windows through simulated mouse clicks and reads back what their lists show.
 * AliceAuBureau prepares the mailbox, user and main window on top of a Banc; the other helpers
 * then act on windows that already exist.
 */
#include "Fenetres.h"
#include "Banc.h"
#include "engine/core/Session.h"
#include "engine/core/Veille.h"
#include "engine/mailbox/Reception.h"
#include "engine/mailbox/Utilisateurs.h"
#include "ui/core/F_Main.h"
#include "ui/mailbox/F_Envoyer.h"

#include <QDir>

#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>

QStringList ListeLignes(const QListWidget *liste)
{
    QStringList r;
    for (int i = 0; i < liste->count(); ++i)
        r << liste->item(i)->text();
    return r;
}

QList<int> ListeNombres(const QListWidget *liste)
{
    QList<int> r;
    // A line that carries no number gives 0.
    for (int i = 0; i < liste->count(); ++i)
        r << liste->item(i)->data(Qt::UserRole).toInt();
    return r;
}

int LigneChoisie(const QListWidget *liste)
{
    const auto s = liste->selectedItems();
    return s.isEmpty() ? -1 : liste->row(s.constFirst());
}

void LigneClique(QListWidget *liste, int rangee)
{
    // The click goes to the viewport, because visualItemRect gives its coordinates; the row must
    // exist.
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualItemRect(liste->item(rangee)).center());
}

void OutilClique(F_Envoyer *f, const QString &cle)
{
    QWidget *b = Controle<QToolBar>(f, QStringLiteral("bOutils"))->widgetForAction(f->Bouton(cle));
    // On failure this returns from the helper only, and the calling test goes on.
    QVERIFY2(b, qPrintable(QStringLiteral("pas de bouton pour ") + cle));
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
}

QString AliceAuBureau(Banc &b)
{
    using namespace Noyau;
    using namespace Fenetres;
    // The directory file must be written before UtilisateursCharge reads it, and the inbox folder
    // made before MessagesCharge.
    b.MessagerieCree({QStringLiteral("U=AB\tAntoine Bernard\t-1\t"), QStringLiteral("U=AL\talice\t-1\t")});
    UtilisateursCharge();
    Session.Initiales = QStringLiteral("AL");
    EtatMessagerie.Statut = StatutMessagerie::Operationnelle;
    const QString boite = b.messagerie() + QStringLiteral("AL/");
    QDir().mkpath(boite);
    MessagesCharge();
    FMain()->show();
    return boite;
}

void TicSansReleve()
{
    Noyau::CompteurVeille = 5;
    F_Main *f = Fenetres::FMain();
    f->Chrono_Timer();
    // Stopped after the manual tick, so that the event loop brings no further ones.
    if (auto *chrono = Controle<QTimer>(f, QStringLiteral("Chrono")))
        chrono->stop();
}
