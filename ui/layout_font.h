#pragma once

#include "look/layout.h"

#include <QFont>

namespace velmor {

// A font of the windows' layouts, at its size in pixels, so that the texts keep their places
// whatever the screen's resolution. Where the named font is missing its metric twin stands in, in
// the version the game is made with, so that texts keep their widths and shapes.
QFont LayoutFont(const layout::Font& font);

} // namespace velmor
