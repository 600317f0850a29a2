/*
 * Builds a QFont from a layout's font record, calling useLiberation2Faces() first each time.
 */
#include "ui/layout_font.h"

#include "assets/font_faces.h"

#include <QStringList>

namespace velmor {

QFont LayoutFont(const layout::Font& font) {
    useLiberation2Faces();
    QFont made;
    made.setFamilies({QString::fromLatin1(font.face), QString::fromLatin1(font.standIn)});
    made.setPixelSize(layout::PixelSize(font));
    made.setBold(font.bold);
    return made;
}

} // namespace velmor
