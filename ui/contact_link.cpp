#include "ui/contact_link.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace velmor {

namespace {

// What a screen reader sees of a contact link: a link it may focus and press.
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

QAccessibleInterface* ContactLinkInterface(const QString&, QObject* object) {
    auto* link = qobject_cast<ContactLink*>(object);
    return link ? new ContactLinkAccessible(link) : nullptr;
}

} // namespace

ContactLink::ContactLink(const QString& address, QWidget* parent) : QLabel(address, parent) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(ContactLinkInterface);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(address);
}

void ContactLink::mouseReleaseEvent(QMouseEvent* event) {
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
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

} // namespace velmor
