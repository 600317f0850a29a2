#include "bench/bare_window.h"

#include "core/game.h"
#include "look/layout.h"

#include <QLabel>
#include <QPainter>
#include <QTimer>

namespace velmor {

namespace {

// The well's first square, blinking at the fastest speed's period.
constexpr layout::Rect SquarePlace = layout::SquareAt(layout::game::Shape1, 0);
const QRect Square(SquarePlace.x, SquarePlace.y, SquarePlace.width, SquarePlace.height);
constexpr int FastestPeriod = TickIntervals.back();

} // namespace

BareWindow::BareWindow() : m_timer(new QTimer(this)) {
    setWindowTitle(QStringLiteral("Bare window"));
    setFixedSize(layout::game::Place.width, layout::game::Place.height);
    // Sized to its text here, as the menu's labels are, so the fonts are read before the window
    // maps.
    auto* caption = new QLabel(QStringLiteral("Bare window"), this);
    caption->move(8, 8);
    caption->adjustSize();
    // The same name as the game window's timer, so the tick bench finds either one.
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &BareWindow::toggleSquare);
    m_timer->start(FastestPeriod);
}

void BareWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(Square, m_lit ? Qt::blue : Qt::white);
}

void BareWindow::toggleSquare() {
    m_lit = !m_lit;
    update(Square);
}

} // namespace velmor
