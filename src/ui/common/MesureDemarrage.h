// The end of the start-up, for the start-up benchmark: the same rule for Korvani and for the bare window it is measured against.
#pragma once
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>

// With KORVANI_MESURE_DEMARRAGE set, the program is started once the code before its event loop
// has returned and the window named `fenetre` has been painted for the first time: at the next
// turn of the event loop it writes that moment (the monotonic clock, in nanoseconds) on its
// output and ends. Without the variable nothing is watched.
class MesureDemarrage final : public QObject
{
public:
    explicit MesureDemarrage(const QString &fenetre) : m_fenetre(fenetre)
    {
        if (Demandee())
            QCoreApplication::instance()->installEventFilter(this);
    }
    static bool Demandee() { return qEnvironmentVariableIsSet("KORVANI_MESURE_DEMARRAGE"); }
    // Called just before the event loop starts.
    void BoucleDemarre()
    {
        if (!Demandee())
            return;
        m_boucle = true;
        Termine();
    }

protected:
    bool eventFilter(QObject *objet, QEvent *e) override
    {
        if (!m_peinte && e->type() == QEvent::Paint && objet->isWidgetType() &&
            static_cast<QWidget *>(objet)->isWindow() && objet->objectName() == m_fenetre) {
            m_peinte = true;
            Termine();
        }
        return false;
    }

private:
    void Termine()
    {
        if (!m_peinte || !m_boucle || m_fin)
            return;
        m_fin = true;
        // Queued: the paint under way is finished and put on the screen first.
        QTimer::singleShot(0, this, [] {
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                std::chrono::steady_clock::now().time_since_epoch());
            std::printf("%lld\n", static_cast<long long>(ns.count()));
            std::fflush(stdout);
            QCoreApplication::exit(0); // quit() would ask the windows
        });
    }

    QString m_fenetre;
    bool m_peinte = false, m_boucle = false, m_fin = false;
};
