// Renders an SVG picture into PNG sizes, at build time: <folder>/<n>x<n>/apps/<name>.png (the hicolor
// theme's layout), or one Windows icon file holding every size when the target ends in ".ico". The
// program's pictures are drawn so, and the program never loads Qt's SVG module.
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

namespace {
// An icon file whose pictures are PNGs, as Windows reads them since Vista: a header, one entry per
// picture (its side, 0 meaning 256), then the pictures.
bool IcoEcrit(const QString &fichier, const QList<QImage> &images)
{
    QByteArray entetes, donnees;
    auto mot = [](QByteArray &b, quint16 v) { b.append(char(v & 0xff)).append(char(v >> 8)); };
    auto double_mot = [&](QByteArray &b, quint32 v) { mot(b, quint16(v & 0xffff)); mot(b, quint16(v >> 16)); };
    const quint32 debut = 6 + 16 * quint32(images.size());
    for (const QImage &image : images) {
        QByteArray png;
        QBuffer tampon(&png);
        tampon.open(QIODevice::WriteOnly);
        if (!image.save(&tampon, "PNG"))
            return false;
        const char cote = char(image.width() >= 256 ? 0 : image.width());
        entetes.append(cote).append(cote).append('\0').append('\0');
        mot(entetes, 1);
        mot(entetes, 32);
        double_mot(entetes, quint32(png.size()));
        double_mot(entetes, debut + quint32(donnees.size()));
        donnees += png;
    }
    QByteArray tout;
    mot(tout, 0);
    mot(tout, 1);
    mot(tout, quint16(images.size()));
    QFile f(fichier);
    return f.open(QIODevice::WriteOnly) && f.write(tout + entetes + donnees) == tout.size() + entetes.size() + donnees.size();
}
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 4) {
        std::fputs("Utilisation : korvani_icones <icône.svg> <dossier | fichier.ico> <côté>...\n", stderr);
        return 2;
    }
    QSvgRenderer dessin(args.at(1));
    if (!dessin.isValid()) {
        std::fprintf(stderr, "Image SVG illisible : %s\n", qPrintable(args.at(1)));
        return 1;
    }
    const QString nom = QFileInfo(args.at(1)).completeBaseName();
    const bool ico = args.at(2).endsWith(QLatin1String(".ico"));
    QList<QImage> images;
    for (const QString &texte : args.mid(3)) {
        bool ok = false;
        const int cote = texte.toInt(&ok);
        if (!ok || cote <= 0 || cote > 1024) {
            std::fprintf(stderr, "Taille invalide : %s\n", qPrintable(texte));
            return 2;
        }
        QImage image(cote, cote, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter g(&image);
            dessin.render(&g);
        }
        if (ico) {
            images << image;
            continue;
        }
        const QString dossier = QStringLiteral("%1/%2x%2/apps").arg(args.at(2)).arg(cote);
        const QString fichier = dossier + QLatin1Char('/') + nom + QStringLiteral(".png");
        if (!QDir().mkpath(dossier) || !image.save(fichier, "PNG")) {
            std::fprintf(stderr, "Je ne peux pas écrire %s\n", qPrintable(fichier));
            return 1;
        }
    }
    if (ico && !IcoEcrit(args.at(2), images)) {
        std::fprintf(stderr, "Je ne peux pas écrire %s\n", qPrintable(args.at(2)));
        return 1;
    }
    return 0;
}
