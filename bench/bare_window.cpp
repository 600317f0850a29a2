#include "bench/bare_window.h"

#include <QPainter>
#include <QTimer>

namespace velmor {

namespace {

const QRect Square(112, 392, 17, 17);

} // namespace

BareWindow::BareWindow() : m_timer(new QTimer(this)) {
    setWindowTitle(QStringLiteral("Bare window"));
    setFixedSize(545, 417);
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
