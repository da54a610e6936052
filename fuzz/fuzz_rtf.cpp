// libFuzzer target: any bytes, read as Latin-1, through the RTF reader and back through the writer.
#include "engine/common/Rtf.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdlib>

namespace {

QGuiApplication *application()
{
    // Fonts need a QGuiApplication; the offscreen platform needs no display.
    static QGuiApplication *app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char nom[] = "fuzz_rtf";
        static char *argv[] = {nom, nullptr};
        return new QGuiApplication(argc, argv);
    }();
    return app;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    application();
    const QString texte = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));
    QTextDocument document;
    Rtf::Lit(texte, &document);
    const QString rtf = Rtf::Ecrit(document);

    // What the writer wrote must read back to the same paragraphs and text. Plain text keeps
    // control characters that RTF has no place for, so only RTF input is held to it.
    if (Rtf::EstRtf(texte)) {
        QTextDocument copie;
        Rtf::Lit(rtf, &copie);
        if (copie.blockCount() != document.blockCount() || copie.toRawText() != document.toRawText())
            std::abort();
    }
    return 0;
}
