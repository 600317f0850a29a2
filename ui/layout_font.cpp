/*
 * Builds a font from a family pair and a point size.
 */
#include "ui/layout_font.h"

#include "assets/font_faces.h"

#include <QStringList>

#include <cmath>

namespace velmor {

QFont LayoutFont(const char* family, const char* standIn, double points, bool bold) {
    useLiberation2Faces();
    QFont font;
    font.setFamilies({QString::fromLatin1(family), QString::fromLatin1(standIn)});
    // 8.25 points give 8.25 * 96 / 72 = 11 pixels; setPixelSize takes whole numbers.
    font.setPixelSize(static_cast<int>(std::lround(points * 96 / 72)));
    font.setBold(bold);
    return font;
}

} // namespace velmor
