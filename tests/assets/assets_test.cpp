// The drawn pictures and the bundled icons and sounds, read back the way the program reads them.
#include "assets/art.h"
#include "assets/bundled.h"
#include "assets/raw_image.h"
#include "look/layout.h"

#include <QColor>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QResource>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <ostream>
#include <set>
#include <string>

namespace {

QRect boundsOf(const QImage& image, QRgb colour) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == colour) {
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

std::set<QRgb> coloursOf(const QImage& image) {
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            colours.insert(image.pixel(x, y));
        }
    }
    return colours;
}

// A digest of the pixels, pinning a picture that must not change by a single pixel.
QByteArray digestOf(const QImage& image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    return QCryptographicHash::hash(QByteArrayView(argb.constBits(), argb.sizeInBytes()),
                                    QCryptographicHash::Sha1)
        .toHex();
}

// How many of the aligned n x n blocks hold more than one colour: none in a picture that was
// drawn n times smaller and enlarged.
int mixedBlocks(const QImage& image, int n) {
    int mixed = 0;
    for (int y = 0; y + n <= image.height(); y += n) {
        for (int x = 0; x + n <= image.width(); x += n) {
            const QImage block = image.copy(x, y, n, n);
            mixed += coloursOf(block).size() > 1;
        }
    }
    return mixed;
}

// The pixels from `first` to `last` of the picture, at `scale`.
QRect scaled(QPoint first, QPoint last, double scale) {
    return {(QPointF(first) * scale).toPoint(), (QPointF(last) * scale).toPoint()};
}

bool near(const QRect& actual, const QRect& expected, int slack) {
    return std::abs(actual.left() - expected.left()) <= slack &&
           std::abs(actual.top() - expected.top()) <= slack &&
           std::abs(actual.right() - expected.right()) <= slack &&
           std::abs(actual.bottom() - expected.bottom()) <= slack;
}

const QRgb Grey = qRgb(192, 192, 192), Black = qRgb(0, 0, 0);
const QRgb Magenta = qRgb(255, 0, 255), Teal = qRgb(0, 128, 128), LightBlue = qRgb(0, 191, 247);
const QRgb None = qRgba(0, 0, 0, 0), Gold = qRgb(255, 204, 0), Green = qRgb(0, 128, 0);
const QRgb Blue = qRgb(0, 0, 153);

TEST(PiecesPicture, AtItsOwnSizeIsTheSameToTheLastPixel) {
    EXPECT_EQ(digestOf(velmor::drawPiecesPicture(1)), "360bdcc26f21a3c78efd2607d81425420180cbb3");
}

TEST(Title, AtItsOwnSizeIsTheSameToTheLastPixel) {
    EXPECT_EQ(digestOf(velmor::drawTitle(1)), "b673224ae904d9a9a531b615056ee8fc2d9936a1");
}

// The build's raw pictures are the drawings themselves, read where they lie in the program.
struct BundledCase {
    const char* name;
    const char* path;
    const char* digest;
};

class BundledPicture : public testing::TestWithParam<BundledCase> {};

TEST_P(BundledPicture, IsTheDrawingAtItsOwnSizeToTheLastPixel) {
    const QImage bundled = velmor::BundledRawImage(GetParam().path);
    EXPECT_EQ(digestOf(bundled), GetParam().digest);
    EXPECT_EQ(bundled.devicePixelRatio(), 1);
}

TEST_P(BundledPicture, IsReadInPlaceNotCopied) {
    const QImage bundled = velmor::BundledRawImage(GetParam().path);
    EXPECT_EQ(bundled.constBits(), QResource(GetParam().path).data() + 16);
}

INSTANTIATE_TEST_SUITE_P(Drawings, BundledPicture,
                         testing::Values(BundledCase{"Pieces", velmor::BundledPiecesPicture,
                                                     "360bdcc26f21a3c78efd2607d81425420180cbb3"},
                                         BundledCase{"Title", velmor::BundledTitle,
                                                     "b673224ae904d9a9a531b615056ee8fc2d9936a1"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BundledGroupFrame, IsTheStylesPictureDecoded) {
    const QImage decoded(
        QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png"), "png");
    ASSERT_FALSE(decoded.isNull());
    EXPECT_EQ(velmor::BundledRawImage(velmor::BundledGroupFrame),
              decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

// The property holds every bundled icon file's picture, in the order the files are listed.
TEST(BundledX11IconProperty, HoldsEveryIconFileAsWidthHeightAndArgbPixels) {
    const QResource property(velmor::BundledX11IconProperty);
    QByteArray expected;
    const QDir folder(QStringLiteral(":/assets"));
    for (const QString& file : folder.entryList({QStringLiteral("icon-*.png")})) {
        const QImage icon = QImage(folder.filePath(file)).convertToFormat(QImage::Format_ARGB32);
        const std::uint32_t size[] = {std::uint32_t(icon.width()), std::uint32_t(icon.height())};
        velmor::AppendBytes(expected, size, sizeof size);
        velmor::AppendBytes(expected, icon.constBits(), icon.sizeInBytes());
    }
    EXPECT_EQ(expected.size(), 8 * 8 + 4 * (16 * 16 + 22 * 22 + 24 * 24 + 32 * 32 + 48 * 48 +
                                            64 * 64 + 128 * 128 + 256 * 256));
    EXPECT_TRUE(QByteArrayView(property.data(), property.size()) == expected);
}

// Windows' icon file, linked into the Windows program, holds the same pictures: each entry's
// size and place, and its PNG decoding to the bundled icon of that size.
TEST(IconFile, HoldsEveryIconFilesPictureWithItsSize) {
    QFile file(QStringLiteral(VELMOR_ICON_FILE));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const auto at16 = [&](qsizetype at) { return qFromLittleEndian<quint16>(bytes.data() + at); };
    const auto at32 = [&](qsizetype at) { return qFromLittleEndian<quint32>(bytes.data() + at); };
    const QDir folder(QStringLiteral(":/assets"));
    const QStringList icons = folder.entryList({QStringLiteral("icon-*.png")});
    ASSERT_GE(bytes.size(), 6);
    EXPECT_EQ(at16(0), 0);
    EXPECT_EQ(at16(2), 1);
    ASSERT_EQ(at16(4), icons.size());
    ASSERT_GE(bytes.size(), 6 + 16 * icons.size());
    qsizetype next = 6 + 16 * icons.size();
    for (qsizetype entry = 0; entry < icons.size(); ++entry) {
        const qsizetype at = 6 + 16 * entry;
        const QImage icon(folder.filePath(icons[entry]));
        EXPECT_EQ(quint8(bytes[at]), icon.width() % 256);
        EXPECT_EQ(quint8(bytes[at + 1]), icon.height() % 256);
        EXPECT_EQ(at16(at + 4), 1);
        EXPECT_EQ(at16(at + 6), 32);
        const quint32 size = at32(at + 8);
        EXPECT_EQ(at32(at + 12), next);
        ASSERT_LE(next + size, bytes.size());
        const QImage stored = QImage::fromData(bytes.mid(next, size), "PNG");
        EXPECT_EQ(stored.convertToFormat(QImage::Format_ARGB32),
                  icon.convertToFormat(QImage::Format_ARGB32))
            << icons[entry].toStdString();
        next += size;
    }
    EXPECT_EQ(next, bytes.size());
}

// The screen scales the windows are drawn at: whole, fractional, and the largest.
class AtScale : public testing::TestWithParam<double> {};

TEST_P(AtScale, PiecesPictureHoldsOnlyGreyBlackAndThePiecesInTheirPlaces) {
    const double scale = GetParam();
    const QImage picture = velmor::drawPiecesPicture(scale).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(picture.isNull());
    constexpr velmor::layout::Rect Place = velmor::layout::menu::Image1;
    EXPECT_EQ(picture.size(),
              QSize(std::ceil(Place.width * scale), std::ceil(Place.height * scale)));
    EXPECT_EQ(picture.devicePixelRatio(), scale);
    EXPECT_EQ(coloursOf(picture), (std::set<QRgb>{Grey, Black, Magenta, Teal, LightBlue}));
    EXPECT_EQ(picture.pixel(0, 0), Grey);
    const int slack = int(4 * scale);
    EXPECT_PRED3(near, boundsOf(picture, Magenta), scaled({10, 21}, {101, 103}, scale), slack);
    EXPECT_PRED3(near, boundsOf(picture, Teal), scaled({132, 14}, {244, 65}, scale), slack);
    EXPECT_PRED3(near, boundsOf(picture, LightBlue), scaled({106, 80}, {208, 147}, scale), slack);
}

// Every pixel, at every scale: a face of the same name but another version shows here.
TEST_P(AtScale, TitleIsTheSameToTheLastPixel) {
    const std::map<double, std::string> digests{
        {1.0, "b673224ae904d9a9a531b615056ee8fc2d9936a1"},
        {1.25, "f6463a4a4f5d3e98d32b3b705b35ec9219ca4bc1"},
        {1.5, "01b88003033ca5b3f9fc8ac39f565238e28a4747"},
        {2.0, "adcef61f9af8413eccc1bed1477af1bfca40ae42"},
        {3.0, "d1d5fab317693119c16ffc7f27140da604998ca9"},
    };
    EXPECT_EQ(digestOf(velmor::drawTitle(GetParam())).toStdString(), digests.at(GetParam()));
}

TEST_P(AtScale, TitleIsCheckeredGoldAndGreenInSquareCellsWithBlueDepthOnNothing) {
    const double scale = GetParam();
    const QImage title = velmor::drawTitle(scale).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(title.isNull());
    constexpr velmor::layout::Rect Place = velmor::layout::menu::MSWordArt1;
    EXPECT_EQ(title.size(), QSize(std::ceil(Place.width * scale), std::ceil(Place.height * scale)));
    EXPECT_EQ(title.devicePixelRatio(), scale);
    EXPECT_EQ(coloursOf(title), (std::set<QRgb>{None, Gold, Green, Blue}));
    EXPECT_EQ(title.pixel(0, 0), None);
    // Cells two pixels of the title wide, in whole device pixels, counted from its corner.
    const int cell = static_cast<int>(std::lround(2 * scale));
    int wrong = 0;
    for (int y = 0; y < title.height(); ++y) {
        for (int x = 0; x < title.width(); ++x) {
            const QRgb colour = title.pixel(x, y);
            if (colour == Gold || colour == Green) {
                wrong += colour != ((x / cell + y / cell) % 2 == 0 ? Gold : Green);
            }
        }
    }
    EXPECT_EQ(wrong, 0);
    // The last letter reaches from the top of the box to its bottom.
    EXPECT_EQ(boundsOf(title, Gold).top(), 0);
    EXPECT_GE(boundsOf(title, Blue).bottom(), title.height() - 2);
    // The last letter's flag stands two columns clear of the right edge.
    EXPECT_LT((boundsOf(title, Gold) | boundsOf(title, Green)).right(),
              title.width() - int(2 * scale));
}

INSTANTIATE_TEST_SUITE_P(Screens, AtScale, testing::Values(1.0, 1.25, 1.5, 2.0, 3.0),
                         [](const auto& info) {
                             return std::to_string(int(info.param * 100)) + "Percent";
                         });

class AtWholeScale : public testing::TestWithParam<int> {};

// Slanted edges step one device pixel at a time: about every other block along an edge is
// crossed by it, where an enlarged picture would step a whole block at a time.
TEST_P(AtWholeScale, PiecesPictureIsDrawnAtItsSizeNotEnlarged) {
    const int scale = GetParam();
    const QImage picture = velmor::drawPiecesPicture(scale).convertToFormat(QImage::Format_RGB32);
    const QImage own = velmor::drawPiecesPicture(1).convertToFormat(QImage::Format_RGB32);
    const QImage edges = own.createMaskFromColor(Black, Qt::MaskOutColor);
    int edgePixels = 0;
    for (int y = 0; y < edges.height(); ++y) {
        for (int x = 0; x < edges.width(); ++x) {
            edgePixels += edges.pixelIndex(x, y) == 0;
        }
    }
    EXPECT_GT(mixedBlocks(picture, scale), edgePixels / 4);
}

INSTANTIATE_TEST_SUITE_P(Screens, AtWholeScale, testing::Values(2, 3),
                         [](const auto& info) { return std::to_string(info.param) + "x"; });

// The icon as bundled and installed, at every size the desktop asks for.
class IconFile : public testing::TestWithParam<int> {
protected:
    static QImage icon() {
        const QString path = QStringLiteral(":/assets/icon-%1.png").arg(GetParam());
        return QImage(path).convertToFormat(QImage::Format_ARGB32);
    }
};

class Icon : public IconFile {};

TEST_P(Icon, IsRedDynamiteWithABlackOutlineOnTransparency) {
    const QImage image = icon();
    ASSERT_EQ(image.size(), QSize(GetParam(), GetParam()));
    const std::set<QRgb> colours = coloursOf(image);
    EXPECT_TRUE(colours.contains(Black));
    EXPECT_TRUE(colours.contains(qRgb(224, 0, 0)));
    // The upper right and lower left corners are clear; the fuse burns at the upper left.
    EXPECT_EQ(qAlpha(image.pixel(image.width() - 1, 0)), 0);
    EXPECT_EQ(qAlpha(image.pixel(0, image.height() - 1)), 0);
    EXPECT_GT(qAlpha(image.pixel(image.width() * 3 / 20, image.height() * 3 / 20)), 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, Icon, testing::Values(16, 22, 24, 32, 48, 64, 128, 256));

const std::set<QRgb> IconPalette = {qRgba(0, 0, 0, 0),  qRgb(0, 0, 0),       qRgb(224, 0, 0),
                                    qRgb(255, 104, 88), qRgb(128, 0, 0),     qRgb(232, 200, 144),
                                    qRgb(96, 64, 32),   qRgb(128, 128, 128), qRgb(255, 255, 0),
                                    qRgb(255, 255, 255)};

class SmallIcon : public IconFile {};

TEST_P(SmallIcon, IsSetPixelByPixelInTheIconsColours) {
    const std::set<QRgb> colours = coloursOf(icon());
    EXPECT_TRUE(
        std::includes(IconPalette.begin(), IconPalette.end(), colours.begin(), colours.end()));
}

INSTANTIATE_TEST_SUITE_P(Sizes, SmallIcon, testing::Values(16, 22, 24, 32));

// Partly covered pixels lie only along the shapes' edges: a band about one pixel wide when the
// icon is drawn at its size, as wide as the enlargement when a smaller one is enlarged.
int partlyCovered(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += qAlpha(image.pixel(x, y)) > 0 && qAlpha(image.pixel(x, y)) < 255;
        }
    }
    return count;
}

class LargeIcon : public IconFile {};

TEST_P(LargeIcon, IsDrawnAtItsSizeNotEnlarged) {
    const QImage image = icon();
    const QImage enlarged =
        QImage(":/assets/icon-32.png")
            .convertToFormat(QImage::Format_ARGB32)
            .scaled(image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_GT(partlyCovered(image), 0);
    EXPECT_LT(partlyCovered(image), partlyCovered(enlarged) * 9 / 10);
}

INSTANTIATE_TEST_SUITE_P(Sizes, LargeIcon, testing::Values(48, 64, 128, 256));

// The installed page's icon, which a launcher cuts to a circle, a rounded square or a drop: opaque
// over the whole square, nothing but the plate outside the safe circle, the dynamite inside it.
class MaskableIcon : public testing::TestWithParam<int> {};

TEST_P(MaskableIcon, FillsItsSquareAndKeepsTheDynamiteInsideTheSafeCircle) {
    const int size = GetParam();
    const QImage image = velmor::drawMaskableIcon(size);
    ASSERT_EQ(image.size(), QSize(size, size));
    const double radius = size * velmor::MaskableSafeDiameter / 2;
    int clear = 0;
    int outside = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const QRgb pixel = image.pixel(x, y);
            clear += qAlpha(pixel) < 255;
            const double across = std::hypot(x + 0.5 - size / 2.0, y + 0.5 - size / 2.0);
            outside += across > radius && pixel != velmor::MaskablePlate;
        }
    }
    EXPECT_EQ(clear, 0);
    EXPECT_EQ(outside, 0);
    const std::set<QRgb> colours = coloursOf(image);
    EXPECT_TRUE(colours.contains(Black));
    EXPECT_TRUE(colours.contains(qRgb(224, 0, 0)));
}

INSTANTIATE_TEST_SUITE_P(Sizes, MaskableIcon, testing::Values(192, 512));

// The scalable icon is the same drawing as the large ones: the same shapes in the same colours.
TEST(ScalableIcon, IsAnSvgDocumentOfTheDrawingsShapes) {
    QXmlStreamReader svg(velmor::drawIconSvg());
    std::map<QString, int> elements;
    std::set<QString> colours;
    while (!svg.atEnd()) {
        if (svg.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        if (elements.empty()) {
            EXPECT_EQ(svg.name(), u"svg");
            EXPECT_EQ(svg.namespaceUri(), u"http://www.w3.org/2000/svg");
            EXPECT_EQ(svg.attributes().value("viewBox"), u"0 0 32 32");
        }
        ++elements[svg.name().toString()];
        for (const char* paint : {"fill", "stroke"}) {
            if (svg.attributes().hasAttribute(paint)) {
                colours.insert(svg.attributes().value(paint).toString());
            }
        }
    }
    EXPECT_FALSE(svg.hasError()) << svg.errorString().toStdString();
    EXPECT_EQ(elements["svg"], 1);
    EXPECT_GE(elements["polygon"], 5);
    EXPECT_GE(elements["polyline"], 1);
    EXPECT_GE(elements["circle"], 1);
    std::set<QString> palette = {"none"};
    for (QRgb colour : IconPalette) {
        palette.insert(QColor(colour).name());
    }
    EXPECT_TRUE(std::includes(palette.begin(), palette.end(), colours.begin(), colours.end()));
}

TEST(ScalableIcon, ShowsWhatTheLargestIconShows) {
    QSvgRenderer renderer(velmor::drawIconSvg());
    ASSERT_TRUE(renderer.isValid());
    QImage shown(256, 256, QImage::Format_ARGB32_Premultiplied);
    shown.fill(Qt::transparent);
    QPainter painter(&shown);
    renderer.render(&painter);
    painter.end();
    shown = shown.convertToFormat(QImage::Format_ARGB32);
    const QImage drawn = velmor::drawIcon(256);
    // Only the edges' smoothing may differ a little.
    int differing = 0;
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            const QRgb a = shown.pixel(x, y);
            const QRgb b = drawn.pixel(x, y);
            differing +=
                std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                          std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))}) > 32;
        }
    }
    EXPECT_LT(differing, 256 * 256 / 200);
}

struct SoundCase {
    const char* name;
    const char* path;
    double shortest; // seconds
    double longest;
};

void PrintTo(const SoundCase& c, std::ostream* os) {
    *os << c.name;
}

class Sounds : public testing::TestWithParam<SoundCase> {};

std::uint32_t readLe(const QByteArray& bytes, int at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = value << 8 | std::uint8_t(bytes[at + i]);
    }
    return value;
}

TEST_P(Sounds, AreSixteenBitMonoPcmOfTheirLengthStartingAndEndingInSilence) {
    QFile file(GetParam().path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray wav = file.readAll();
    ASSERT_GE(wav.size(), 44);
    EXPECT_EQ(wav.first(4), "RIFF");
    EXPECT_EQ(wav.mid(8, 8), "WAVEfmt ");
    EXPECT_EQ(readLe(wav, 20, 2), 1U); // PCM
    EXPECT_EQ(readLe(wav, 22, 2), 1U); // mono
    const std::uint32_t rate = readLe(wav, 24, 4);
    EXPECT_TRUE(rate == 22050 || rate == 44100) << rate;
    EXPECT_EQ(readLe(wav, 34, 2), 16U);
    EXPECT_EQ(wav.mid(36, 4), "data");
    const std::uint32_t dataBytes = readLe(wav, 40, 4);
    ASSERT_EQ(dataBytes, std::uint32_t(wav.size() - 44));
    const double seconds = dataBytes / 2.0 / rate;
    EXPECT_GE(seconds, GetParam().shortest);
    EXPECT_LE(seconds, GetParam().longest);
    // A sound that starts or stops at full swing clicks.
    constexpr int Quiet = 1000;
    EXPECT_LT(std::abs(std::int16_t(readLe(wav, 44, 2))), Quiet);
    EXPECT_LT(std::abs(std::int16_t(readLe(wav, wav.size() - 2, 2))), Quiet);
}

INSTANTIATE_TEST_SUITE_P(Bundled, Sounds,
                         testing::Values(SoundCase{"Row", ":/assets/row.wav", 0.15, 0.3},
                                         SoundCase{"GameOver", ":/assets/gameover.wav", 0.8, 1.3}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
