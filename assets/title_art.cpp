#include "assets/art.h"

#include "assets/font_faces.h"
#include "look/layout.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace velmor {

namespace {

// The title fills its place in the menu.
constexpr int Width = layout::menu::MSWordArt1.width;
constexpr int Height = layout::menu::MSWordArt1.height;
constexpr int Depth = 6;       // extrusion, in pixels to the left and down
constexpr int Margin = 2;      // clear columns right of the last letter, so its flag is seen whole
constexpr double Growth = 0.9; // the word's right end is 1 + Growth times the size of its start
constexpr double MaxStep = 1;  // longest straight piece of an outline before the warp, in device px

const QColor Gold(255, 204, 0);
const QColor Green(0, 128, 0);
const QColor Blue(0, 0, 153);

// Square cells two pixels of the title wide, rounded to whole device pixels so that every cell
// has the same size.
QBrush checker(double scale) {
    const int cell = std::max(1, int(std::lround(2 * scale)));
    QImage tile(2 * cell, 2 * cell, QImage::Format_RGB32);
    for (int y = 0; y < tile.height(); ++y) {
        for (int x = 0; x < tile.width(); ++x) {
            tile.setPixelColor(x, y, (x / cell + y / cell) % 2 == 0 ? Gold : Green);
        }
    }
    return {tile};
}

// The outline as polygons whose corners lie close enough together to be bent smoothly.
QList<QPolygonF> finePolygons(const QPainterPath& path, double maxStep) {
    QList<QPolygonF> result;
    for (const QPolygonF& polygon : path.toSubpathPolygons()) {
        QPolygonF fine;
        for (qsizetype i = 0; i + 1 < polygon.size(); ++i) {
            const QPointF a = polygon[i];
            const QPointF b = polygon[i + 1];
            const int steps = std::max(1, int(QLineF(a, b).length() / maxStep));
            for (int s = 0; s < steps; ++s) {
                fine << a + (b - a) * (double(s) / steps);
            }
        }
        result << fine;
    }
    return result;
}

// Multiplied out: the general power function would bring its own code and tables in for this.
double fourthPower(double x) {
    const double square = x * x;
    return square * square;
}

// How much larger the word is drawn at `across` (0 at its left end, 1 at its right) than at its
// start: hardly at first, so that the capital V stands well above the small letters after it, then
// ever faster, so that the small last letter outgrows the tall l.
double growth(double across) {
    return 1 + Growth * fourthPower(across);
}

// How far along the warped word `across` lands: the sum of the growth up to it, so that letters
// widen as much as they rise and keep their shapes.
double reach(double across) {
    return across + Growth * (fourthPower(across) * across) / 5;
}

// The word stands on the bottom of the picture and grows from left to right, the tallest point just
// reaching the top. The last letter is grown as a whole, by the growth at its middle, so that the
// r's flag keeps its shape rather than being drawn out into a spike.
QPainterPath warpedWord(const QString& word, const QFont& font, double scale) {
    QPainterPath natural;
    natural.addText(0, 0, font, word); // baseline at y = 0, letters above it
    QPainterPath last;
    last.addText(QFontMetricsF(font).horizontalAdvance(word.chopped(1)), 0, font, word.last(1));
    const QRectF bounds = natural.boundingRect();
    const double lastMiddle = (last.boundingRect().center().x() - bounds.left()) / bounds.width();
    const double faceWidth = Width - Depth - Margin;
    const double faceBottom = Height - Depth;
    // Past the last letter's middle the growth stays as it is there.
    const auto along = [lastMiddle](double across) {
        const double grown = std::min(across, lastMiddle);
        return reach(grown) + growth(grown) * (across - grown);
    };
    QList<QPolygonF> polygons = finePolygons(natural, MaxStep / scale);

    double tallest = 0;
    for (QPolygonF& polygon : polygons) {
        for (QPointF& p : polygon) {
            const double across = (p.x() - bounds.left()) / bounds.width();
            p = QPointF(Depth + along(across) / along(1) * faceWidth,
                        p.y() * growth(std::min(across, lastMiddle)));
            tallest = std::max(tallest, -p.y());
        }
    }
    QPainterPath warped;
    warped.setFillRule(Qt::WindingFill);
    for (QPolygonF& polygon : polygons) {
        for (QPointF& p : polygon) {
            p.setY(faceBottom + p.y() * faceBottom / tallest);
        }
        warped.addPolygon(polygon);
        warped.closeSubpath();
    }
    return warped;
}

} // namespace

QImage drawTitle(double scale) {
    useLiberation2Faces();
    QFont font("Liberation Serif");
    font.setBold(true);
    font.setPixelSize(100);
    // Room between the letters for each one's extrusion, which kerning would take away.
    font.setLetterSpacing(QFont::PercentageSpacing, 108);
    font.setKerning(false);
    // A substitute font could leave every letter an empty box; no title is better.
    if (!QFontDatabase::families().contains(font.family())) {
        return {};
    }
    const QString word = "Velmor";
    // Drawn in device pixels, so that the extrusion and the checker keep whole pixels.
    const QPainterPath face =
        QTransform::fromScale(scale, scale).map(warpedWord(word, font, scale));

    QImage image(int(std::ceil(Width * scale)), int(std::ceil(Height * scale)),
                 QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Blue);
    for (int step = 1; step <= std::lround(Depth * scale); ++step) {
        painter.drawPath(face.translated(-step, step));
    }
    painter.setBrush(checker(scale));
    painter.drawPath(face);
    painter.end();
    image.setDevicePixelRatio(scale);
    return image;
}

} // namespace velmor
