#pragma once

#include <QImage>
#include <QString>

namespace velmor {

// A PNG picture read as PNG. Left to guess the format, or even told it but free to guess, the
// toolkit loads every image plugin installed (JPEG, SVG and whatever else the desktop has) to ask
// each whether it reads the file. A null image if the file cannot be read.
QImage ReadPngImage(const QString& path);

} // namespace velmor
