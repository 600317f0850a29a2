#include "assets/raw_image.h"

#include <QResource>

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace velmor {

namespace {

using Header = std::array<std::uint32_t, 4>;
constexpr std::uint32_t Mark = 0x57415256; // "VRAW" as the machine reads it

} // namespace

void AppendBytes(QByteArray& bytes, const void* data, qsizetype size) {
    const qsizetype at = bytes.size();
    bytes.resize(at + size);
    std::memcpy(bytes.data() + at, data, std::size_t(size));
}

QByteArray RawImageBytes(const QImage& image) {
    const Header header = {Mark, std::uint32_t(image.format()), std::uint32_t(image.width()),
                           std::uint32_t(image.height())};
    QByteArray bytes;
    AppendBytes(bytes, header.data(), sizeof header);
    // Rows of 32-bit pixels are never padded, so the picture's bits follow as they are.
    AppendBytes(bytes, image.constBits(), image.sizeInBytes());
    return bytes;
}

QImage BundledRawImage(const QString& path) {
    const QResource resource(path);
    Header header{};
    if (resource.compressionAlgorithm() != QResource::NoCompression ||
        resource.size() < qint64(sizeof header)) {
        return {};
    }
    const uchar* data = resource.data();
    std::memcpy(header.data(), data, sizeof header);
    const auto format = QImage::Format(header[1]);
    const int width = int(header[2]);
    const int height = int(header[3]);
    if (header[0] != Mark || QImage::toPixelFormat(format).bitsPerPixel() != 32 ||
        resource.size() != qint64(sizeof header) + qint64(width) * height * 4) {
        return {};
    }
    const uchar* pixels = data + sizeof header;
    const QImage view(pixels, width, height, qsizetype(width) * 4, format);
    // Pixels are read as 32-bit values: a resource that does not start on such a boundary is
    // copied to one that does.
    return std::bit_cast<std::uintptr_t>(pixels) % alignof(std::uint32_t) == 0 ? view : view.copy();
}

} // namespace velmor
