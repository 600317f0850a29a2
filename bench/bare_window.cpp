#include "bench/bare_window.h"

#include <QLabel>
#include <QPainter>
#include <QTimer>

namespace velmor {

namespace {

const QRect Square(112, 392, 17, 17);

} // namespace

BareWindow::BareWindow() : m_timer(new QTimer(this)) {
    setWindowTitle(QStringLiteral("Bare window"));
    setFixedSize(545, 417);
    // Sized to its text here, as the menu's labels are, so the fonts are read before the window
    // maps.
    auto* caption = new QLabel(QStringLiteral("Bare window"), this);
    caption->move(8, 8);
    caption->adjustSize();
    // The same name as the game window's timer, so the tick bench finds either one.
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &BareWindow::toggleSquare);
    m_timer->start(40);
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
