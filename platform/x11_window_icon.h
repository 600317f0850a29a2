#pragma once

#include <QStringList>

class QWidget;

namespace velmor {

// Under X11, gives a top-level window (created now if it is not yet) its icon at the size of each
// PNG file, and returns true; elsewhere returns false and does nothing. The pictures go to the
// window's icon property one at a time: the toolkit would convert them all at once into one
// buffer, a passing megabyte at every window's opening.
bool OfferX11WindowIcon(QWidget& window, const QStringList& pngFiles);

} // namespace velmor
