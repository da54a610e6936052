// The player behind the scheduler's media control: WAV and MIDI through Qt Multimedia (GStreamer).
#pragma once
#include "Son.h"

#include <QMediaPlayer>

class ControleMultimedia final : public QMediaPlayer, public Noyau::ControleSon
{
    Q_OBJECT
public:
    explicit ControleMultimedia(QObject *parent = nullptr);
    int Mode() const override;

protected:
    void Decharge() override;
    void Charge(const QString &chemin) override;
    bool Chargee() const override;
    void Lance() override;

private:
    bool m_joue = false; // a Play was asked for what is open
};
