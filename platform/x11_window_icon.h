#pragma once

#include <QString>

class QWidget;

namespace velmor {

// Under X11, gives a top-level window (created now if it is not yet) the icon property held
// ready, as the 32-bit values of _NET_WM_ICON, in the uncompressed resource at `iconProperty`,
// and returns true; elsewhere returns false and does nothing. The property goes to the server as
// it lies in the program's file: the toolkit would convert every picture into one new buffer at
// every window's opening.
bool OfferX11WindowIcon(QWidget& window, const QString& iconProperty);

} // namespace velmor
