// Draws the game's pictures and synthesises its sounds into the folder given on the command line.
#include "art.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

using namespace velmor;

namespace {

bool save(const QImage& image, const QDir& dir, const char* name) {
    if (!image.isNull() && image.save(dir.filePath(name), "PNG"))
        return true;
    std::fprintf(stderr, "make_assets: cannot make %s\n", name);
    return false;
}

bool save(const Sound& sound, const QDir& dir, const char* name) {
    if (writeWav(dir.filePath(name).toStdString(), sound))
        return true;
    std::fprintf(stderr, "make_assets: cannot write %s\n", name);
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_assets OUTPUT_DIR\n");
        return 2;
    }
    // Text needs the font database, which needs an application; no window is ever shown.
    qputenv("QT_QPA_PLATFORM", "minimal:enable_fonts");
    QGuiApplication app(argc, argv);
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.mkpath("."))
        return 1;
    // Every asset is tried, so that one run names every failure.
    const bool ok =
        save(drawIcon(32), dir, "icon-32.png") & save(drawIcon(16), dir, "icon-16.png") &
        save(drawPiecesPicture(), dir, "pieces.png") & save(drawTitle(), dir, "title.png") &
        save(makeRowSound(), dir, "row.wav") & save(makeGameOverSound(), dir, "gameover.wav");
    return ok ? 0 : 1;
}
