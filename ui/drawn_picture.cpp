#include "ui/drawn_picture.h"

#include <QEvent>
#include <QLabel>
#include <QPixmap>

#include <map>
#include <utility>

namespace velmor {

namespace {

// Each picture is drawn once per ratio in a run: the menu is made anew after every game, and the
// toolkit's glyph outlines may move by a fraction of a pixel once text has been painted, which
// would move a letter's edge by a pixel from one menu to the next.
QPixmap drawnAt(QImage (*draw)(double), qreal ratio) {
    static std::map<std::pair<QImage (*)(double), qreal>, QImage> drawn;
    auto [place, added] = drawn.try_emplace({draw, ratio});
    // Kept in the pixmap's own format, so that each menu's pixmap shares it rather than copies it.
    if (added) {
        place->second = QPixmap::fromImage(draw(ratio)).toImage();
    }
    return QPixmap::fromImage(place->second);
}

// Draws the label's picture anew before a paint at a ratio it was not drawn for. The ratio is kept
// here rather than read from the pixmap, so that a picture that cannot be drawn is tried once.
class PictureDrawer final : public QObject {
public:
    PictureDrawer(QLabel* label, QImage (*draw)(double)) : QObject(label), m_draw(draw) {
        drawFor(label);
        label->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* label = static_cast<QLabel*>(watched);
        if (event->type() == QEvent::Paint && label->devicePixelRatioF() != m_ratio) {
            drawFor(label);
        }
        return false;
    }

private:
    void drawFor(QLabel* label) {
        m_ratio = label->devicePixelRatioF();
        label->setPixmap(drawnAt(m_draw, m_ratio));
    }

    QImage (*m_draw)(double);
    qreal m_ratio = 0;
};

} // namespace

void ShowDrawnPicture(QLabel* label, QImage (*draw)(double scale)) {
    new PictureDrawer(label, draw);
}

} // namespace velmor
