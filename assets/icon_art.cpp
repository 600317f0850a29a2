#include "art.h"

#include <array>
#include <span>
#include <string_view>

namespace velmor {

namespace {

// One letter per pixel; the stick lies from the upper left to the lower right, its paper end
// and burning fuse at the upper left, its shadow along the lower side.
//   .  transparent     k  outline           r  red paper / red spark    p  lit side of the paper
//   m  shaded side     t  end of the stick  f  fuse                     g  shadow
//   y  yellow spark    w  white spark
constexpr std::array<std::string_view, 32> Icon32 = {
    "....r...........................", ".y..y...r.......................",
    "..r.y..y........................", "...yyyy.........................",
    ".rywwwyy.r......................", "..ywwwy.........................",
    "yyywwwyyr.......................", "..yyyyf.........................",
    ".r.y.yf.........................", "..y..ffk........................",
    "..r.rfkttk......................", ".....ktftkk.....................",
    "....ktttfkpk....................", "....kttttkppkk..................",
    "....ktttkkppppk.................", "...kttttkrrppppkk...............",
    "...ktttkkrrrrppppk..............", "...kttkkmrrrrrppppkk............",
    "...gkkkmmmrrrrrrppppk...........", "...gggkmmmmmrrrrrppppkk.........",
    "....gggkkmmmmrrrrrrppppk........", "......gggkmmmmmrrrrrrpppkk......",
    ".......gggkkmmmmrrrrrrppppk.....", ".........gggkmmmmmrrrrrrppk.....",
    "..........gggkkmmmmrrrrrrpkg....", "............gggkmmmmmrrrrkgg....",
    ".............gggkkmmmmmrrkgg....", "...............gggkmmmmmkgg.....",
    "................gggkkmmkggg.....", "..................gggkkggg......",
    "...................gggggg.......", ".....................ggg........",
};

constexpr std::array<std::string_view, 16> Icon16 = {
    ".r.y..r.........", "..ywy...........", "yywwwyy.........", "..ywy.r.........",
    ".r.yf...........", "....fkkk........", "...kttpkk.......", "...kttrppk......",
    "...kmmrrppk.....", "...gkmmrrppk....", "....gkmmrrppk...", ".....gkmmrrppk..",
    "......gkmmrrppk.", ".......gkmmrrrk.", "........gkmmmkg.", ".........gkkkgg.",
};

constexpr bool isSquare(std::span<const std::string_view> rows) {
    for (std::string_view row : rows) {
        if (row.size() != rows.size())
            return false;
    }
    return true;
}
static_assert(isSquare(Icon32) && isSquare(Icon16));

QRgb paletteColour(char letter) {
    switch (letter) {
    case 'k':
        return qRgb(0, 0, 0);
    case 'r':
        return qRgb(224, 0, 0);
    case 'p':
        return qRgb(255, 104, 88);
    case 'm':
        return qRgb(128, 0, 0);
    case 't':
        return qRgb(232, 200, 144);
    case 'f':
        return qRgb(96, 64, 32);
    case 'g':
        return qRgb(128, 128, 128);
    case 'y':
        return qRgb(255, 255, 0);
    case 'w':
        return qRgb(255, 255, 255);
    default:
        return qRgba(0, 0, 0, 0);
    }
}

QImage paint(std::span<const std::string_view> rows) {
    const int size = int(rows.size());
    QImage image(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x)
            image.setPixel(x, y, paletteColour(rows[y][x]));
    }
    return image;
}

} // namespace

QImage drawIcon(int size) {
    return size == 16 ? paint(Icon16) : paint(Icon32);
}

} // namespace velmor
