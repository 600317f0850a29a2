// Builds without X11 (Windows, macOS): every window takes the icon the toolkit sets.
#include "platform/x11_window_icon.h"

namespace velmor {

bool OfferX11WindowIcon(QWidget& /*window*/, const QString& /*iconProperty*/) {
    return false;
}

} // namespace velmor
