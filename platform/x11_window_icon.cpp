#include "platform/x11_window_icon.h"

#include <QGuiApplication>
#include <QResource>
#include <QWidget>

#include <sys/mman.h>
#include <unistd.h>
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

// The values in requests no longer than the server takes, the first replacing what the property
// held.
void SetProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                 const uchar* values, std::uint32_t count) {
    // The limit counts 4-byte units, the request's own header included.
    const std::uint32_t limit = xcb_get_maximum_request_length(connection) - 8;
    std::uint8_t mode = XCB_PROP_MODE_REPLACE;
    for (std::uint32_t at = 0; at < count; at += limit) {
        xcb_change_property(connection, mode, window, property, XCB_ATOM_CARDINAL, 32,
                            std::min(limit, count - at), values + std::size_t(at) * 4);
        mode = XCB_PROP_MODE_APPEND;
    }
}

// The whole pages of the values, read once to go to the server, are given back to the system:
// otherwise they would stay in the program's memory for the rest of the run. They lie in the
// program's own file, which still holds them.
void GiveBackPages(const uchar* values, std::size_t size) {
    const auto pageSize = std::size_t(sysconf(_SC_PAGESIZE));
    const std::size_t skip = (pageSize - std::uintptr_t(values) % pageSize) % pageSize;
    if (skip < size) {
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-const-cast): madvise only drops the pages
        madvise(const_cast<uchar*>(values) + skip, (size - skip) / pageSize * pageSize,
                MADV_DONTNEED);
    }
}

} // namespace

bool OfferX11WindowIcon(QWidget& window, const QString& iconProperty) {
    // Other platforms may answer for X11 too (the offscreen one does) without showing windows
    // there.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != QStringLiteral("xcb") || x11 == nullptr ||
        x11->connection() == nullptr) {
        return false;
    }
    const QResource values(iconProperty);
    xcb_connection_t* connection = x11->connection();
    SetProperty(connection, xcb_window_t(window.winId()), IconProperty(connection), values.data(),
                std::uint32_t(values.size() / 4));
    xcb_flush(connection);
    GiveBackPages(values.data(), std::size_t(values.size()));
    return true;
}

} // namespace velmor
