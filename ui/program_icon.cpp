#include "ui/program_icon.h"

#include "assets/bundled.h"
#include "platform/x11_window_icon.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QResource>
#include <QWidget>

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace velmor {

namespace {

// Where the toolkit offers the icon itself: the pictures of the X11 icon property (each its width,
// its height and its ARGB pixels, as 32-bit values), read where they lie without decoding, once,
// and shared by every window, which would otherwise each hold its own copy of every size.
QIcon ProgramIcon() {
    static const QIcon icon = [] {
        const QResource property(QString::fromLatin1(BundledX11IconProperty));
        const uchar* at = property.data();
        const uchar* const end = at + property.size();
        QIcon pictures;
        std::array<std::uint32_t, 2> size{};
        while (end - at >= qsizetype(sizeof size)) {
            std::memcpy(size.data(), at, sizeof size);
            at += sizeof size;
            const qsizetype bytes = qsizetype(size[0]) * size[1] * 4;
            if (end - at < bytes) {
                break;
            }
            const QImage picture(at, int(size[0]), int(size[1]), QImage::Format_ARGB32);
            // Pixels are read as 32-bit values: a resource off such a boundary is copied first.
            const bool aligned = std::bit_cast<std::uintptr_t>(at) % 4 == 0;
            pictures.addPixmap(QPixmap::fromImage(aligned ? picture : picture.copy()));
            at += bytes;
        }
        return pictures;
    }();
    return icon;
}

} // namespace

void ShowProgramIcon(QWidget& window) {
    if (!OfferX11WindowIcon(window, QString::fromLatin1(BundledX11IconProperty))) {
        window.setWindowIcon(ProgramIcon());
    }
}

} // namespace velmor
