#pragma once

#include "look/layout.h"
#include "ui/layout_font.h"

#include <QColor>
#include <QRect>

// The layouts' plain numbers as the toolkit takes them.
namespace velmor {

constexpr QRect ToQRect(const layout::Rect& place) {
    return {place.x, place.y, place.width, place.height};
}

inline QColor ToQColor(Color color) {
    return QColor::fromRgb(static_cast<QRgb>(0xFF000000 | color));
}

} // namespace velmor
