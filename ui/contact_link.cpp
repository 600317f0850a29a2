#include "ui/contact_link.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace velmor {

namespace {

// A contact link: a link that a screen reader may focus, though Tab and the mouse never give it
// the focus, and press.
class ContactLinkAccessible final : public QAccessibleWidget {
public:
    explicit ContactLinkAccessible(ContactLink* link)
        : QAccessibleWidget(link, QAccessible::Link) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.focusable = true;
        return state;
    }

    QStringList actionNames() const override { return {pressAction(), setFocusAction()}; }

    void doAction(const QString& actionName) override {
        if (actionName == pressAction()) {
            emit static_cast<ContactLink*>(widget())->activated();
        } else {
            QAccessibleWidget::doAction(actionName);
        }
    }
};

QAccessibleInterface* LinkInterface(const QString&, QObject* object) {
    if (auto* link = qobject_cast<ContactLink*>(object)) {
        return new ContactLinkAccessible(link);
    }
    return nullptr;
}

// Tells screen readers what the toolkit cannot tell by itself: a contact link is a link that can
// be focused and pressed. Every link calls it; it acts once.
void InstallLinkInterface() {
    static const bool installed = [] {
        QAccessible::installFactory(LinkInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace

ContactLink::ContactLink(const QString& address, QWidget* parent) : QLabel(address, parent) {
    InstallLinkInterface();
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
