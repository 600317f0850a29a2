#pragma once

#include <QPixmap>
#include <QString>

namespace velmor {

// A PNG picture read as PNG. Left to guess the format, or even told it but free to guess, the
// toolkit loads every image plugin installed (JPEG, SVG and whatever else the desktop has) to ask
// each whether it reads the file. A null pixmap if the file cannot be read.
QPixmap ReadPngPicture(const QString& path);

} // namespace velmor
