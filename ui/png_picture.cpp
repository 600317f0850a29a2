/*
 * Decodes a PNG file into a pixmap.
 */
#include "ui/png_picture.h"

#include <QImageReader>

namespace velmor {

QPixmap ReadPngPicture(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    // A failed read gives a null image, hence the null pixmap.
    return QPixmap::fromImage(reader.read());
}

} // namespace velmor
