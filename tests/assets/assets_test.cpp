// The bundled pictures and sounds, read back the way the program reads them.
#include <QFile>
#include <QImage>
#include <QRect>

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <set>
#include <string>

namespace {

struct PictureCase {
    const char* name;
    const char* path;
    int width;
    int height;
};

void PrintTo(const PictureCase& c, std::ostream* os) {
    *os << c.name;
}

class Pictures : public testing::TestWithParam<PictureCase> {};

TEST_P(Pictures, HaveTheirSize) {
    const QImage image(GetParam().path);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(GetParam().width, GetParam().height));
}

INSTANTIATE_TEST_SUITE_P(Bundled, Pictures,
                         testing::Values(PictureCase{"Icon32", ":/assets/icon-32.png", 32, 32},
                                         PictureCase{"Icon16", ":/assets/icon-16.png", 16, 16},
                                         PictureCase{"Pieces", ":/assets/pieces.png", 253, 160},
                                         PictureCase{"Title", ":/assets/title.png", 257, 137}),
                         [](const auto& info) { return std::string(info.param.name); });

QRect boundsOf(const QImage& image, QRgb colour) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == colour)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

std::set<QRgb> coloursOf(const QImage& image) {
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    }
    return colours;
}

bool near(const QRect& actual, const QRect& expected) {
    constexpr int Slack = 4;
    return std::abs(actual.left() - expected.left()) <= Slack &&
           std::abs(actual.top() - expected.top()) <= Slack &&
           std::abs(actual.right() - expected.right()) <= Slack &&
           std::abs(actual.bottom() - expected.bottom()) <= Slack;
}

TEST(PiecesPicture, HoldsOnlyGreyBlackAndThePiecesInTheirPlaces) {
    const QImage picture(":/assets/pieces.png");
    const QRgb grey = qRgb(192, 192, 192), black = qRgb(0, 0, 0);
    const QRgb magenta = qRgb(255, 0, 255), teal = qRgb(0, 128, 128), lightBlue = qRgb(0, 191, 247);
    EXPECT_EQ(coloursOf(picture), (std::set<QRgb>{grey, black, magenta, teal, lightBlue}));
    EXPECT_EQ(picture.pixel(0, 0), grey);
    EXPECT_PRED2(near, boundsOf(picture, magenta), QRect(QPoint(10, 21), QPoint(101, 103)));
    EXPECT_PRED2(near, boundsOf(picture, teal), QRect(QPoint(132, 14), QPoint(244, 65)));
    EXPECT_PRED2(near, boundsOf(picture, lightBlue), QRect(QPoint(106, 80), QPoint(208, 147)));
}

TEST(Title, IsCheckeredGoldAndGreenWithBlueDepthOnNothing) {
    const QImage title = QImage(":/assets/title.png").convertToFormat(QImage::Format_ARGB32);
    const QRgb none = qRgba(0, 0, 0, 0), gold = qRgb(255, 204, 0), green = qRgb(0, 128, 0);
    const QRgb blue = qRgb(0, 0, 153);
    EXPECT_EQ(coloursOf(title), (std::set<QRgb>{none, gold, green, blue}));
    EXPECT_EQ(title.pixel(0, 0), none);
    // The last letter reaches from the top of the box to its bottom.
    EXPECT_EQ(boundsOf(title, gold).top(), 0);
    EXPECT_EQ(boundsOf(title, blue).bottom(), title.height() - 1);
    // The last letter's flag stands two columns clear of the right edge.
    EXPECT_LT((boundsOf(title, gold) | boundsOf(title, green)).right(), title.width() - 2);
}

TEST(Icon, IsRedDynamiteOnTransparencyInAtMostSixteenColours) {
    for (const char* path : {":/assets/icon-32.png", ":/assets/icon-16.png"}) {
        const QImage icon = QImage(path).convertToFormat(QImage::Format_ARGB32);
        const std::set<QRgb> colours = coloursOf(icon);
        EXPECT_LE(colours.size(), 16u) << path;
        EXPECT_EQ(qAlpha(icon.pixel(icon.width() - 1, 0)), 0) << path;
        EXPECT_TRUE(colours.contains(qRgb(0, 0, 0))) << path;
        EXPECT_TRUE(colours.contains(qRgb(224, 0, 0))) << path;
    }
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
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | std::uint8_t(bytes[at + i]);
    return value;
}

TEST_P(Sounds, AreSixteenBitMonoPcmOfTheirLengthStartingAndEndingInSilence) {
    QFile file(GetParam().path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray wav = file.readAll();
    ASSERT_GE(wav.size(), 44);
    EXPECT_EQ(wav.first(4), "RIFF");
    EXPECT_EQ(wav.mid(8, 8), "WAVEfmt ");
    EXPECT_EQ(readLe(wav, 20, 2), 1u); // PCM
    EXPECT_EQ(readLe(wav, 22, 2), 1u); // mono
    const std::uint32_t rate = readLe(wav, 24, 4);
    EXPECT_TRUE(rate == 22050 || rate == 44100) << rate;
    EXPECT_EQ(readLe(wav, 34, 2), 16u);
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
