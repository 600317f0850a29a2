#include "art.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace velmor {

namespace {

constexpr int Width = 257;
constexpr int Height = 137;
constexpr int Depth = 6;      // extrusion, in pixels to the left and down
constexpr double Rise = 0.95; // size of the first letter; the sizes grow to Rise + 1 at the end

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

// Each letter is drawn larger than the one before it, by a size that grows ever faster across the
// word so that the last small letter outgrows the tall l, and the word is then stretched to fill
// the picture, standing on its bottom with the tallest letter reaching its top.
QPainterPath grownWord(const QString& word, const QFont& font) {
    const QFontMetricsF metrics(font);
    const double naturalWidth = metrics.horizontalAdvance(word);
    QPainterPath grown;
    grown.setFillRule(Qt::WindingFill);
    double pen = 0;
    for (qsizetype i = 0; i < word.size(); ++i) {
        const double start = metrics.horizontalAdvance(word.left(i));
        const double advance = metrics.horizontalAdvance(word.left(i + 1)) - start;
        const double across = (start + advance / 2) / naturalWidth;
        const double size = Rise + across * across;
        QPainterPath letter; // baseline at y = 0, letter above it
        letter.addText(0, 0, font, word.mid(i, 1));
        grown.addPath(QTransform(size, 0, 0, size, pen, 0).map(letter));
        pen += advance * size;
    }
    const QRectF bounds = grown.boundingRect();
    const QTransform fill =
        QTransform()
            .translate(Depth, 0)
            .scale((Width - Depth - 1) / bounds.width(), (Height - Depth) / bounds.height())
            .translate(-bounds.left(), -bounds.top());
    return fill.map(grown);
}

} // namespace

QImage drawTitle() {
    QFont font("Liberation Serif");
    font.setBold(true);
    font.setPixelSize(100);
    // Room between the letters for each one's extrusion, which kerning would take away.
    font.setLetterSpacing(QFont::PercentageSpacing, 108);
    font.setKerning(false);
    // A substitute font could leave every letter an empty box; no title is better.
    if (!QFontDatabase::families().contains(font.family()))
        return {};
    const QString word = "Velmor";
    const QPainterPath face = grownWord(word, font);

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
