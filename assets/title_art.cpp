#include "art.h"

#include <QFont>
#include <QFontDatabase>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace velmor {

namespace {

constexpr int Width = 257;
constexpr int Height = 137;
constexpr int Depth = 6;      // extrusion, in pixels to the left and down
constexpr double Rise = 0.9;  // the word's height grows from Rise to Rise + 1 across it
constexpr double MaxStep = 1; // longest straight piece of an outline before the warp, in px

const QColor Gold(255, 204, 0);
const QColor Green(0, 128, 0);
const QColor Blue(0, 0, 153);

QBrush checker() {
    QImage tile(4, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x)
            tile.setPixelColor(x, y, (x / 2 + y / 2) % 2 == 0 ? Gold : Green);
    }
    return QBrush(tile);
}

// The outline as polygons whose corners lie close enough together to be bent smoothly.
QList<QPolygonF> finePolygons(const QPainterPath& path) {
    QList<QPolygonF> result;
    for (const QPolygonF& polygon : path.toSubpathPolygons()) {
        QPolygonF fine;
        for (qsizetype i = 0; i + 1 < polygon.size(); ++i) {
            const QPointF a = polygon[i];
            const QPointF b = polygon[i + 1];
            const int steps = std::max(1, int(QLineF(a, b).length() / MaxStep));
            for (int s = 0; s < steps; ++s)
                fine << a + (b - a) * (double(s) / steps);
        }
        result << fine;
    }
    return result;
}

// The word stands on the bottom of the picture and is stretched upwards more and more from left
// to right, so that its letters grow taller towards the end and the tallest just reaches the top.
QPainterPath warpedWord(const QString& word, const QFont& font) {
    QPainterPath natural;
    natural.addText(0, 0, font, word); // baseline at y = 0, letters above it
    const QRectF bounds = natural.boundingRect();
    const double faceWidth = Width - Depth - 1;
    const double faceBottom = Height - Depth;
    QList<QPolygonF> polygons = finePolygons(natural);

    double tallest = 0;
    for (QPolygonF& polygon : polygons) {
        for (QPointF& p : polygon) {
            const double across = (p.x() - bounds.left()) / bounds.width();
            p = QPointF(Depth + across * faceWidth, p.y() * (Rise + across));
            tallest = std::max(tallest, -p.y());
        }
    }
    QPainterPath warped;
    warped.setFillRule(Qt::WindingFill);
    for (QPolygonF& polygon : polygons) {
        for (QPointF& p : polygon)
            p.setY(faceBottom + p.y() * faceBottom / tallest);
        warped.addPolygon(polygon);
        warped.closeSubpath();
    }
    return warped;
}

} // namespace

QImage drawTitle() {
    QFont font("Liberation Serif");
    font.setBold(true);
    font.setPixelSize(100);
    font.setLetterSpacing(QFont::PercentageSpacing, 108);
    // A substitute font could leave every letter an empty box; no title is better.
    if (!QFontDatabase::families().contains(font.family()))
        return {};
    const QString word = "Velmor";
    const QPainterPath face = warpedWord(word, font);

    QImage image(Width, Height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Blue);
    for (int step = 1; step <= Depth; ++step)
        painter.drawPath(face.translated(-step, step));
    painter.setBrush(checker());
    painter.drawPath(face);
    return image;
}

} // namespace velmor
