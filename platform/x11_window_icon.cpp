#include "platform/x11_window_icon.h"

#include "platform/png_image.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace velmor {

namespace {

xcb_atom_t IconProperty(xcb_connection_t* connection) {
    static const char name[] = "_NET_WM_ICON";
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply); // NOLINT(cppcoreguidelines-no-malloc): xcb replies are freed with free()
    return atom;
}

// One picture: its width and height, then its pixels as 32-bit ARGB values, row after row, in
// requests no longer than the server takes.
void AppendPicture(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                   const QImage& picture) {
    const std::uint32_t size[] = {std::uint32_t(picture.width()), std::uint32_t(picture.height())};
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, window, property, XCB_ATOM_CARDINAL, 32,
                        2, size);
    // The limit counts 4-byte units, the request's own header included.
    const std::uint32_t limit = xcb_get_maximum_request_length(connection) - 8;
    const int rowsPerRequest = std::max(1, int(limit / std::uint32_t(picture.width())));
    for (int y = 0; y < picture.height(); y += rowsPerRequest) {
        const int rows = std::min(rowsPerRequest, picture.height() - y);
        xcb_change_property(connection, XCB_PROP_MODE_APPEND, window, property, XCB_ATOM_CARDINAL,
                            32, std::uint32_t(rows * picture.width()), picture.constScanLine(y));
    }
}

} // namespace

bool OfferX11WindowIcon(QWidget& window, const QStringList& pngFiles) {
    // Other platforms may answer for X11 too (the offscreen one does) without showing windows
    // there.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != QStringLiteral("xcb") || x11 == nullptr ||
        x11->connection() == nullptr) {
        return false;
    }
    xcb_connection_t* connection = x11->connection();
    const auto id = xcb_window_t(window.winId());
    const xcb_atom_t property = IconProperty(connection);
    xcb_delete_property(connection, id, property);
    for (const QString& file : pngFiles) {
        const QImage picture = ReadPngImage(file).convertToFormat(QImage::Format_ARGB32);
        if (!picture.isNull()) {
            AppendPicture(connection, id, property, picture);
        }
    }
    xcb_flush(connection);
    return true;
}

} // namespace velmor
