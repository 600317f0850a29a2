#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace velmor {

// Appends the bytes of size bytes at data, as the machine holds them.
void AppendBytes(QByteArray& bytes, const void* data, qsizetype size);

// A picture kept as its pixels, made when the program is built and shown without decoding: a
// 16-byte header (a mark, the picture's 32-bit pixel format, its width and height, each a 32-bit
// value in the machine's own order) and then its rows.
QByteArray RawImageBytes(const QImage& image);

// The raw picture bundled as an uncompressed resource at `path`, read in place, not copied; null
// if there is none there.
QImage BundledRawImage(const QString& path);

} // namespace velmor
