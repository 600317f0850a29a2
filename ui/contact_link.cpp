/*
 * Turns a plain label into something that can be pressed: a left click or a key press ends in the
 * activated() signal, and the receiver decides what opens.
 */
#include "ui/contact_link.h"

#include "ui/accessibility.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace velmor {

ContactLink::ContactLink(const QString& address, QWidget* parent) : QLabel(address, parent) {
    InstallAccessibleInterfaces();
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(address);
}

void ContactLink::mouseReleaseEvent(QMouseEvent* event) {
    // A press that is dragged off the link and released outside does not count.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit activated();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void ContactLink::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        emit activated();
        return;
    default:
        QLabel::keyPressEvent(event);
    }
}

// Focused, the link wears a dotted frame in its own colour; otherwise it is plain text.
void ContactLink::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (hasFocus()) {
        QPainter painter(this);
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        // A one-pixel outline reaches one pixel past the given size, so a 100 by 20 label draws 99
        // by 19 to keep its right and bottom edges visible.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

} // namespace velmor
