// Sound files the tests write and play.
#include "Sons.h"

#include <QtEndian>
#include <cmath>

namespace {
void Ajoute(QByteArray &o, quint32 v, int octets)
{
    for (int i = 0; i < octets; ++i)
        o.append(char((v >> (8 * i)) & 0xFF));
}
}

QByteArray SonWave()
{
    const int n = 12000;
    QByteArray donnees;
    for (int i = 0; i < n; ++i)
        Ajoute(donnees, quint16(qint16(8000 * std::sin(2 * M_PI * 440 * i / 8000.0))), 2);
    QByteArray o("RIFF");
    Ajoute(o, quint32(36 + donnees.size()), 4);
    o += "WAVEfmt ";
    Ajoute(o, 16, 4);
    Ajoute(o, 1, 2);        // PCM
    Ajoute(o, 1, 2);        // mono
    Ajoute(o, 8000, 4);     // rate
    Ajoute(o, 16000, 4);    // bytes per second
    Ajoute(o, 2, 2);        // block
    Ajoute(o, 16, 2);       // bits
    o += "data";
    Ajoute(o, quint32(donnees.size()), 4);
    return o + donnees;
}

QByteArray SonMidi()
{
    const QByteArray piste("\x00\xC0\x00"          // piano
                           "\x00\x90\x3C\x64"      // note on, middle C
                           "\x81\x40\x80\x3C\x00"  // 192 ticks later, note off
                           "\x00\xFF\x2F\x00",     // end of track
                           16);
    QByteArray o("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x00\x60", 14);
    o += "MTrk";
    const quint32 n = qToBigEndian(quint32(piste.size()));
    o += QByteArray(reinterpret_cast<const char *>(&n), 4);
    return o + piste;
}
