// Sound files the tests write and play: a WAV tone and a MIDI note, as the scheduler is given them.
#pragma once
#include <QByteArray>

// 1.5 s of a 440 Hz tone, 16-bit mono at 8 kHz.
QByteArray SonWave();
// One piano note of a second: a standard MIDI file, one track, 96 ticks a quarter at 120 a minute.
QByteArray SonMidi();
