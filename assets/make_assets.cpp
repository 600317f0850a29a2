// Draws the program's icons and synthesises its sounds into the folder given on the command line,
// the icon at each size that follows it.
#include "assets/art.h"
#include "assets/sound_art.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>

using namespace velmor;

namespace {

bool save(const QImage& image, const QDir& dir, const QString& name) {
    if (!image.isNull() && image.save(dir.filePath(name), "PNG"))
        return true;
    std::fprintf(stderr, "make_assets: cannot make %s\n", qPrintable(name));
    return false;
}

bool save(const QByteArray& text, const QDir& dir, const QString& name) {
    QFile file(dir.filePath(name));
    if (file.open(QIODevice::WriteOnly) && file.write(text) == text.size())
        return true;
    std::fprintf(stderr, "make_assets: cannot write %s\n", qPrintable(name));
    return false;
}

bool save(const Sound& sound, const QDir& dir, const QString& name) {
    if (writeWav(dir.filePath(name).toStdString(), sound))
        return true;
    std::fprintf(stderr, "make_assets: cannot write %s\n", qPrintable(name));
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_assets OUTPUT_DIR [ICON_SIZE...]\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "minimal");
    QGuiApplication app(argc, argv);
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.mkpath("."))
        return 1;
    // Every asset is tried, so that one run names every failure.
    bool ok = save(drawIconSvg(), dir, "icon.svg");
    for (int arg = 2; arg < argc; ++arg) {
        const int size = QString::fromLocal8Bit(argv[arg]).toInt();
        ok &= save(drawIcon(size), dir, QStringLiteral("icon-%1.png").arg(size));
    }
    ok &= save(makeRowSound(), dir, "row.wav");
    ok &= save(makeGameOverSound(), dir, "gameover.wav");
    return ok ? 0 : 1;
}
