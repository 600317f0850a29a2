/*
 * Decodes a file strictly as PNG: a renamed JPEG gives null.
 */
#include "platform/png_image.h"

#include <QImageReader>

namespace velmor {

QImage ReadPngImage(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace velmor
