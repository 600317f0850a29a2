#include "ui/drawn_picture.h"

#include "assets/raw_image.h"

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
QPixmap drawnAt(QImage (*draw)(double), const char* drawnAtOwnSize, qreal ratio) {
    static std::map<std::pair<QImage (*)(double), qreal>, QImage> drawn;
    auto [place, added] = drawn.try_emplace({draw, ratio});
    // Kept in the pixmap's own format, so that each menu's pixmap shares it rather than copies it.
    if (added) {
        place->second =
            QPixmap::fromImage(ratio == 1 ? BundledRawImage(QString::fromLatin1(drawnAtOwnSize))
                                          : draw(ratio))
                .toImage();
    }
    return QPixmap::fromImage(place->second);
}

// Draws the label's picture anew before a paint at a ratio it was not drawn for. The ratio is kept
// here rather than read from the pixmap, so that a picture that cannot be drawn is tried once.
class PictureDrawer final : public QObject {
public:
    PictureDrawer(QLabel* label, QImage (*draw)(double), const char* drawnAtOwnSize)
        : QObject(label), m_draw(draw), m_drawnAtOwnSize(drawnAtOwnSize) {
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
        label->setPixmap(drawnAt(m_draw, m_drawnAtOwnSize, m_ratio));
    }

    QImage (*m_draw)(double);
    const char* m_drawnAtOwnSize;
    qreal m_ratio = 0;
};

} // namespace

void ShowDrawnPicture(QLabel* label, QImage (*draw)(double scale), const char* drawnAtOwnSize) {
    new PictureDrawer(label, draw, drawnAtOwnSize);
}

} // namespace velmor
