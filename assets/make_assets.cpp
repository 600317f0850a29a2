// Draws the program's icons and synthesises its sounds into the folder given on the command line,
// the icon at each size that follows it. Beside them go what the program would otherwise make
// at every start: the menu's picture and title drawn at their own size, the style's group frame
// picture decoded, and the X11 icon property, all as raw pixels.
//
// With --web first, it makes the browser edition's art and sounds instead: the picture and the
// title as PNG at each device pixel ratio the page serves, the icons the page and its manifest
// name, and the two sounds.
#include "assets/art.h"
#include "assets/raw_image.h"
#include "assets/sound_art.h"
#include "run/sounds.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QtEndian>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string_view>

using namespace velmor;

namespace {

// Names a file that could not be made; gives back whether it was.
bool Made(bool made, const QString& name) {
    if (!made) {
        std::fprintf(stderr, "make_assets: cannot make %s\n", qPrintable(name));
    }
    return made;
}

bool save(const QImage& image, const QDir& dir, const QString& name) {
    return Made(!image.isNull() && image.save(dir.filePath(name), "PNG"), name);
}

bool save(const QByteArray& text, const QDir& dir, const QString& name) {
    QFile file(dir.filePath(name));
    return Made(file.open(QIODevice::WriteOnly) && file.write(text) == text.size(), name);
}

// Raw, in the pixel format that the screen's pictures take, so that showing it converts nothing.
bool saveRaw(const QImage& image, QImage::Format format, const QDir& dir, const QString& name) {
    return image.isNull() ? Made(false, name)
                          : save(RawImageBytes(image.convertToFormat(format)), dir, name);
}

// The X11 icon property _NET_WM_ICON: for each picture its width and height, then its pixels as
// non-premultiplied ARGB, each a 32-bit value in the machine's order.
QByteArray IconProperty(const std::map<QString, QImage>& icons) {
    QByteArray property;
    for (const auto& [name, icon] : icons) {
        const QImage argb = icon.convertToFormat(QImage::Format_ARGB32);
        const std::uint32_t size[] = {std::uint32_t(argb.width()), std::uint32_t(argb.height())};
        AppendBytes(property, size, sizeof size);
        AppendBytes(property, argb.constBits(), argb.sizeInBytes());
    }
    return property;
}

// Windows' icon file, which the Windows program carries as its icon: a 6-byte header, a 16-byte
// entry for each picture, then the pictures as PNG, all numbers little-endian. A size of 256 is
// written as 0, the only way a byte holds it.
QByteArray IconFile(const std::map<QString, QImage>& icons) {
    constexpr std::uint32_t HeaderSize = 6;
    constexpr std::uint32_t EntrySize = 16;
    const auto add16 = [](QByteArray& bytes, std::uint16_t value) {
        const std::uint16_t little = qToLittleEndian(value);
        AppendBytes(bytes, &little, sizeof little);
    };
    const auto add32 = [](QByteArray& bytes, std::uint32_t value) {
        const std::uint32_t little = qToLittleEndian(value);
        AppendBytes(bytes, &little, sizeof little);
    };
    QByteArray header;
    add16(header, 0);
    add16(header, 1); // an icon, not a cursor
    add16(header, std::uint16_t(icons.size()));
    QByteArray pictures;
    std::uint32_t offset = HeaderSize + EntrySize * std::uint32_t(icons.size());
    for (const auto& [name, icon] : icons) {
        QByteArray png;
        QBuffer buffer(&png);
        if (!buffer.open(QIODevice::WriteOnly) || !icon.save(&buffer, "PNG")) {
            return {};
        }
        header.append(char(icon.width() % 256)).append(char(icon.height() % 256));
        header.append(char(0)).append(char(0)); // no palette
        add16(header, 1);                       // one colour plane
        add16(header, 32);                      // bits per pixel
        add32(header, std::uint32_t(png.size()));
        add32(header, offset);
        offset += std::uint32_t(png.size());
        pictures += png;
    }
    return header + pictures;
}

bool save(const Sound& sound, const QDir& dir, const QString& name) {
    return Made(writeWav(dir.filePath(name).toStdString(), sound), name);
}

// The sounds of a run, synthesised under the names the run plays them by.
bool saveSounds(const QDir& dir) {
    const std::map<std::string_view, Sound (*)()> makers{{RowSound, makeRowSound},
                                                         {GameOverSound, makeGameOverSound}};
    bool ok = true;
    for (const char* name : RunSounds) {
        ok &= save(makers.at(name)(), dir, QString::fromUtf8(name));
    }
    return ok;
}

} // namespace

// The page's files: art/ and sounds/ under the folder given. A picture at ratio r has its
// 1x size times r, rounded as the drawing rounds it.
bool makeWebAssets(const QDir& dir) {
    if (!dir.mkpath("art") || !dir.mkpath("sounds")) {
        return false;
    }
    const QDir art(dir.filePath("art"));
    bool ok = save(drawIconSvg(), art, "icon.svg");
    for (const int size : {16, 32, 180, 192, 512}) {
        ok &= save(drawIcon(size), art, QStringLiteral("icon-%1.png").arg(size));
    }
    for (const int size : {192, 512}) {
        ok &= save(drawMaskableIcon(size), art, QStringLiteral("icon-maskable-%1.png").arg(size));
    }
    for (const char* ratio : {"1", "1.5", "2", "3"}) {
        const double scale = QString::fromLatin1(ratio).toDouble();
        ok &= save(drawTitle(scale), art, QStringLiteral("title-%1x.png").arg(ratio));
        ok &= save(drawPiecesPicture(scale), art, QStringLiteral("pieces-%1x.png").arg(ratio));
    }
    ok &= saveSounds(QDir(dir.filePath("sounds")));
    return ok;
}

int main(int argc, char** argv) {
    const bool web = argc >= 2 && qstrcmp(argv[1], "--web") == 0;
    if (argc < 2 + (web ? 1 : 0)) {
        std::fprintf(stderr, "usage: make_assets OUTPUT_DIR [ICON_SIZE...]\n"
                             "       make_assets --web OUTPUT_DIR\n");
        return 2;
    }
    // No screen, but the system's fonts, for the title.
    qputenv("QT_QPA_PLATFORM", "minimal:enable_fonts");
    // The widgets' application, whose library holds the style's pictures.
    QApplication app(argc, argv);
    const QDir dir(QString::fromLocal8Bit(argv[web ? 2 : 1]));
    if (!dir.mkpath(".")) {
        return 1;
    }
    if (web) {
        return makeWebAssets(dir) ? 0 : 1;
    }
    // Every asset is tried, so that one run names every failure.
    bool ok = save(drawIconSvg(), dir, "icon.svg");
    // Ordered by file name, the order in which the bundled files are listed.
    std::map<QString, QImage> icons;
    for (int arg = 2; arg < argc; ++arg) {
        const int size = QString::fromLocal8Bit(argv[arg]).toInt();
        const QString name = QStringLiteral("icon-%1.png").arg(size);
        icons[name] = drawIcon(size);
        ok &= save(icons[name], dir, name);
    }
    ok &= save(IconProperty(icons), dir, "icon-property");
    const QByteArray iconFile = IconFile(icons);
    ok &= Made(!iconFile.isEmpty(), QStringLiteral("icon.ico")) && save(iconFile, dir, "icon.ico");
    ok &= saveRaw(drawPiecesPicture(1), QImage::Format_RGB32, dir, "pieces-picture.raw");
    ok &= saveRaw(drawTitle(1), QImage::Format_ARGB32_Premultiplied, dir, "title.raw");
    ok &= saveRaw(QImage(QStringLiteral(":/qt-project.org/styles/commonstyle/images/"
                                        "fusion_groupbox.png"),
                         "png"),
                  QImage::Format_ARGB32_Premultiplied, dir, "group-frame.raw");
    ok &= saveSounds(dir);
    return ok ? 0 : 1;
}
