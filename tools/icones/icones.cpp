// Renders an SVG picture into PNG sizes, at build time: <folder>/<n>x<n>/apps/<name>.png (the hicolor
// theme's layout). The program's pictures are drawn so, and the program never loads Qt's SVG module.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

// Loads one SVG, then for each side length given draws it on a square image and saves it as a PNG,
// stopping at the first failure. Sizes are checked one at a time, so files already written stay
// when a later size is refused. Returns 2 for bad arguments, 1 for a read or write failure.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 4) {
        std::fputs("Utilisation : korvani_icones <icône.svg> <dossier> <côté>...\n", stderr);
        return 2;
    }
    QSvgRenderer dessin(args.at(1));
    if (!dessin.isValid()) {
        std::fprintf(stderr, "Image SVG illisible : %s\n", qPrintable(args.at(1)));
        return 1;
    }
    // Only the last suffix is dropped: "a.b.svg" gives "a.b".
    const QString nom = QFileInfo(args.at(1)).completeBaseName();
    for (const QString &texte : args.mid(3)) {
        bool ok = false;
        const int cote = texte.toInt(&ok);
        if (!ok || cote <= 0 || cote > 1024) {
            std::fprintf(stderr, "Taille invalide : %s\n", qPrintable(texte));
            return 2;
        }
        QImage image(cote, cote, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised pixels; without this fill they would show wherever the
        // drawing leaves gaps.
        image.fill(Qt::transparent);
        {
            // The block ends the painter before the image is saved.
            QPainter g(&image);
            dessin.render(&g);
        }
        const QString dossier = QStringLiteral("%1/%2x%2/apps").arg(args.at(2)).arg(cote);
        const QString fichier = dossier + QLatin1Char('/') + nom + QStringLiteral(".png");
        if (!QDir().mkpath(dossier) || !image.save(fichier, "PNG")) {
            std::fprintf(stderr, "Je ne peux pas écrire %s\n", qPrintable(fichier));
            return 1;
        }
    }
    return 0;
}
