// A Qt plugin that the package test loads into the installed program (QT_QPA_GENERIC_PLUGINS=korvanipilote):
// it answers the question boxes from the script in KORVANI_PILOTE ("Oui;Non;..."; No once it is used up)
// and takes the first received appointment into the agenda, by clicking as the user would; with
// KORVANI_PILOTE_IMPRIME set, it then prints the first text message. It says on stderr what it saw and did.
#include <QAbstractButton>
#include <QApplication>
#include <QGenericPlugin>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

namespace {
void Dit(const QString &texte)
{
    std::fprintf(stderr, "pilote: %s\n", texte.toUtf8().constData());
    std::fflush(stderr);
}

class Pilote final : public QObject
{
public:
    Pilote()
    {
        m_reponses = qEnvironmentVariable("KORVANI_PILOTE").split(QLatin1Char(';'), Qt::SkipEmptyParts);
        auto *t = new QTimer(this);
        connect(t, &QTimer::timeout, this, &Pilote::Regarde);
        t->start(100);
    }

private:
    void Regarde()
    {
        if (auto *boite = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            const QString reponse = m_reponses.isEmpty() ? QStringLiteral("Non") : m_reponses.takeFirst();
            QAbstractButton *b = boite->button(reponse == QLatin1String("Oui") ? QMessageBox::Yes : QMessageBox::No);
            if (!b)
                b = boite->button(QMessageBox::Ok);
            Dit(QStringLiteral("boîte « %1 » : %2 -> %3").arg(boite->windowTitle(), boite->text(), b ? b->text() : QStringLiteral("?")));
            if (b)
                b->click();
            return;
        }
        if (m_imprime || QApplication::activeModalWidget())
            return;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() != QLatin1String("F_Main"))
                continue;
            auto *liste = w->findChild<QListWidget *>(QStringLiteral("lMessage"));
            auto *agender = w->findChild<QPushButton *>(QStringLiteral("bMessage_2"));
            if (!liste || !agender)
                return;
            // The same button takes an appointment and prints a text.
            const QString voulu = m_pris ? QStringLiteral("Imprimer") : QStringLiteral("AGENDER");
            for (int i = 0; i < liste->count(); ++i) {
                liste->setCurrentRow(i, QItemSelectionModel::ClearAndSelect);
                if (agender->isEnabled() && agender->text() == voulu) {
                    if (m_pris) {
                        Dit(QStringLiteral("message « %1 » imprimé").arg(liste->item(i)->text()));
                        m_imprime = true;
                    } else {
                        Dit(QStringLiteral("rendez-vous « %1 » pris").arg(liste->item(i)->text()));
                        m_pris = true;
                        m_imprime = !qEnvironmentVariableIsSet("KORVANI_PILOTE_IMPRIME");
                    }
                    // Once this tick is over: a box that the click opens is answered by the next ones.
                    QMetaObject::invokeMethod(agender, &QPushButton::click, Qt::QueuedConnection);
                    return;
                }
            }
        }
    }

    QStringList m_reponses;
    bool m_pris = false;
    bool m_imprime = false;
};

class PiloteGreffon final : public QGenericPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "pilote.json")
public:
    QObject *create(const QString &cle, const QString &) override
    {
        return cle.compare(QLatin1String("korvanipilote"), Qt::CaseInsensitive) == 0 ? new Pilote : nullptr;
    }
};
}

#include "pilote.moc"
