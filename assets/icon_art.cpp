#include "assets/art.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>
#include <string_view>
#include <vector>

namespace velmor {

namespace {

// The small sizes are drawn pixel by pixel, so that they stay readable rather than being blurred
// copies of the large drawing; the large sizes and the scalable icon are drawn from the shapes
// below. Both use the same letters for their colours.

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

constexpr std::array<std::string_view, 24> Icon24 = {
    "...r...r................", ".r.y....................", "..ywy...................",
    "yywwwyy.r...............", "..ywy...................", ".r.yf...................",
    "..r.f...................", "....fkk.................", "....kfkk................",
    "...kttkpkk..............", "...kttkpppk.............", "..kttkrrpppkk...........",
    "..ktkmrrrrpppk..........", "...kkmmmrrrpppkk........", "....gkmmmrrrrpppk.......",
    "....ggkkmmmrrrpppkk.....", "......ggkmmmrrrrpppk....", ".......ggkkmmmrrrpppk...",
    ".........gkkmmmrrrppk...", "..........ggkkmmmrrrk...", "............gkkmmmrkg...",
    ".............ggkkmkgg...", "...............gkkgg....", "................ggg.....",
};
constexpr std::array<std::string_view, 22> Icon22 = {
    ".r.y..r...............", "..ywy.................", "yywwwyy...............",
    "..ywy.r...............", ".r.yf.................", "....f.................",
    "....f.................", "....fkk...............", "...kttkkk.............",
    "..kttkpppk............", "..kttkrpppkk..........", "..kkkmrrrpppk.........",
    "...kkmmrrrpppkk.......", "...gkkmmmrrrpppk......", "....ggkmmmrrrpppkk....",
    "......gkkmmmrrrpppk...", ".......ggkmmmrrrppk...", ".........gkkmmmrrrkg..",
    "..........ggkmmmrrkg..", "............gkkmmkg...", ".............ggkkgg...",
    "...............ggg....",
};

constexpr std::array<std::string_view, 16> Icon16 = {
    ".r.y..r.........", "..ywy...........", "yywwwyy.........", "..ywy.r.........",
    ".r.yf...........", "....fkkk........", "...kttpkk.......", "...kttrppk......",
    "...kmmrrppk.....", "...gkmmrrppk....", "....gkmmrrppk...", ".....gkmmrrppk..",
    "......gkmmrrppk.", ".......gkmmrrrk.", "........gkmmmkg.", ".........gkkkgg.",
};

constexpr bool isSquare(std::span<const std::string_view> rows) {
    return std::ranges::all_of(rows,
                               [&](std::string_view row) { return row.size() == rows.size(); });
}
static_assert(isSquare(Icon32) && isSquare(Icon24) && isSquare(Icon22) && isSquare(Icon16));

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
        for (int x = 0; x < size; ++x) {
            image.setPixel(x, y, paletteColour(rows[y][x]));
        }
    }
    return image;
}

// The large drawing, on the same 32-unit grid as the 32-pixel one: one unit is one of its pixels.
constexpr double Grid = 32;

// A filled area (outlined where `stroke` is given), an open line, or a round dot; colours are
// letters of the palette above, '.' for none.
struct Shape {
    enum Kind { Area, Line, Dot } kind;
    std::vector<QPointF> points; // a dot's centre is its only point
    char fill;
    char stroke;
    double width; // of the stroke, or a dot's radius
};

// The stick, seen as a cylinder: `across` runs from its lower to its upper side (-Radius..Radius),
// `along` from the middle of its upper-left end towards the lower-right one.
constexpr QPointF StickStart(6.4, 13.9);
constexpr double StickLength = 22;
constexpr double StickSlope = 34; // degrees below the horizontal
constexpr double Radius = 4.1;    // to the middle of the outline
constexpr double EndDepth = 1.9;  // how far the round ends bulge along the stick
constexpr double Outline = 1;

QPointF onStick(double along, double across) {
    const double slope = StickSlope * std::numbers::pi / 180;
    const QPointF axis(std::cos(slope), std::sin(slope));
    const QPointF up(std::sin(slope), -std::cos(slope));
    return StickStart + along * axis + across * up;
}

// Where the lower-right end bulges out at `across`.
double farEnd(double across) {
    const double share = across / Radius;
    return StickLength + EndDepth * std::sqrt(std::max(0.0, 1 - share * share));
}

constexpr int CurveSteps = 12;

// A band of the stick's side from `from` to `to` across it, cut square at the upper-left end
// (the end face covers it) and round at the lower-right one.
std::vector<QPointF> band(double from, double to, double grow = 0) {
    std::vector<QPointF> points{onStick(0, from - grow), onStick(0, to + grow)};
    for (int step = 0; step <= CurveSteps; ++step) {
        const double across = to + (from - to) * step / CurveSteps;
        const double out = across + (across > 0 ? grow : -grow);
        points.push_back(onStick(farEnd(across) + grow, out));
    }
    return points;
}

// The end face at the upper left, an ellipse seen at a slant.
std::vector<QPointF> endFace() {
    std::vector<QPointF> points;
    for (int step = 0; step < 4 * CurveSteps; ++step) {
        const double turn = 2 * std::numbers::pi * step / (4 * CurveSteps);
        points.push_back(onStick(EndDepth * std::cos(turn), Radius * std::sin(turn)));
    }
    return points;
}

std::vector<QPointF> translated(std::vector<QPointF> points, QPointF by) {
    for (QPointF& p : points) {
        p += by;
    }
    return points;
}

// A burst of eight points around the fuse's flame.
std::vector<QPointF> star(QPointF centre, double outer, double inner) {
    std::vector<QPointF> points;
    for (int step = 0; step < 16; ++step) {
        const double turn = std::numbers::pi * step / 8;
        const double r = step % 2 == 0 ? outer : inner;
        points.push_back(centre + QPointF(r * std::sin(turn), -r * std::cos(turn)));
    }
    return points;
}

std::vector<Shape> drawing() {
    const QPointF flame(4.5, 5.5);
    std::vector<Shape> shapes = {
        {Shape::Area, translated(band(-Radius, Radius, Outline / 2), {0.6, 2.0}), 'g', '.', 0},
        {Shape::Area, band(-Radius, Radius), 'r', '.', 0},
        {Shape::Area, band(1.3, Radius), 'p', '.', 0},
        {Shape::Area, band(-Radius, -1.3), 'm', '.', 0},
        {Shape::Area, band(-Radius, Radius), '.', 'k', Outline},
        {Shape::Area, endFace(), 't', 'k', Outline},
        {Shape::Line, {{7.4, 11.7}, {5.9, 10.2}, {6.4, 8.3}, {5.4, 6.4}}, '.', 'f', 1.1},
        {Shape::Area, star(flame, 3.8, 1.6), 'y', '.', 0},
        {Shape::Dot, {flame}, 'w', '.', 1.5},
    };
    for (QPointF spark : {QPointF(4.5, 0.5), QPointF(8.5, 1.5), QPointF(2.5, 2.5),
                          QPointF(1.5, 4.5), QPointF(9.5, 4.5), QPointF(8.5, 6.5),
                          QPointF(1.5, 8.5), QPointF(2.5, 10.5), QPointF(4.5, 10.5)}) {
        shapes.push_back({Shape::Dot, {spark}, 'r', '.', 0.6});
    }
    for (QPointF spark : {QPointF(1.5, 1.5), QPointF(7.5, 2.5), QPointF(2.5, 9.5)}) {
        shapes.push_back({Shape::Dot, {spark}, 'y', '.', 0.5});
    }
    return shapes;
}

QPen strokeOf(const Shape& shape) {
    if (shape.stroke == '.') {
        return Qt::NoPen;
    }
    return {QColor(paletteColour(shape.stroke)), shape.width, Qt::SolidLine, Qt::RoundCap,
            Qt::RoundJoin};
}

QBrush fillOf(const Shape& shape) {
    return shape.fill == '.' ? QBrush(Qt::NoBrush) : QBrush(QColor(paletteColour(shape.fill)));
}

// The large drawing, its grid a square `side` pixels wide with its corner at (at, at), on what
// the image holds already.
void paintDrawing(QImage& image, double at, double side) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(at, at);
    painter.scale(side / Grid, side / Grid);
    for (const Shape& shape : drawing()) {
        painter.setPen(strokeOf(shape));
        painter.setBrush(fillOf(shape));
        const QPolygonF points(QList<QPointF>(shape.points.begin(), shape.points.end()));
        switch (shape.kind) {
        case Shape::Area:
            painter.drawPolygon(points);
            break;
        case Shape::Line:
            painter.drawPolyline(points);
            break;
        case Shape::Dot:
            painter.drawEllipse(points.first(), shape.width, shape.width);
            break;
        }
    }
}

QImage render(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    paintDrawing(image, 0, size);
    return image.convertToFormat(QImage::Format_ARGB32);
}

QString number(double value) {
    return QString::number(value, 'g', 6);
}

QString svgColour(char letter) {
    return letter == '.' ? QStringLiteral("none") : QColor(paletteColour(letter)).name();
}

QString svgElement(const Shape& shape) {
    QString points;
    for (QPointF p : shape.points) {
        points += number(p.x()) + ',' + number(p.y()) + ' ';
    }
    points.chop(1);
    QString paint = QStringLiteral(" fill=\"%1\"").arg(svgColour(shape.fill));
    if (shape.stroke != '.') {
        paint += QStringLiteral(" stroke=\"%1\" stroke-width=\"%2\" stroke-linecap=\"round\""
                                " stroke-linejoin=\"round\"")
                     .arg(svgColour(shape.stroke), number(shape.width));
    }
    switch (shape.kind) {
    case Shape::Area:
        return QStringLiteral("  <polygon points=\"%1\"%2/>\n").arg(points, paint);
    case Shape::Line:
        return QStringLiteral("  <polyline points=\"%1\"%2/>\n").arg(points, paint);
    case Shape::Dot:
        return QStringLiteral("  <circle cx=\"%1\" cy=\"%2\" r=\"%3\"%4/>\n")
            .arg(number(shape.points.front().x()), number(shape.points.front().y()),
                 number(shape.width), paint);
    }
    return {};
}

} // namespace

QImage drawIcon(int size) {
    switch (size) {
    case 16:
        return paint(Icon16);
    case 22:
        return paint(Icon22);
    case 24:
        return paint(Icon24);
    case 32:
        return paint(Icon32);
    default:
        return render(size);
    }
}

QImage drawMaskableIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(MaskablePlate);
    // The drawing reaches its grid's corners, so the whole grid stands inside the safe circle.
    const double side = size * MaskableSafeDiameter / std::numbers::sqrt2;
    paintDrawing(image, (size - side) / 2, side);
    return image.convertToFormat(QImage::Format_ARGB32);
}

QByteArray drawIconSvg() {
    QString svg = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" "
                                 "height=\"256\" viewBox=\"0 0 %1 %1\">\n")
                      .arg(number(Grid));
    for (const Shape& shape : drawing()) {
        svg += svgElement(shape);
    }
    svg += QStringLiteral("</svg>\n");
    return svg.toUtf8();
}

} // namespace velmor
