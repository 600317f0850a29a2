#pragma once

#include <QFont>

namespace velmor {

// A font of the windows' layouts. The layouts are in pixels at 96 dots per inch, so the size in
// points becomes a pixel size: the texts keep their places whatever the screen's resolution.
// Where the named font is missing its metric twin stands in, in the version the game is made with,
// so that texts keep their widths and shapes.
QFont LayoutFont(const char* family, const char* standIn, double points, bool bold);

} // namespace velmor
