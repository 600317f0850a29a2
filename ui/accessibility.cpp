/*
 * Registers a factory with Qt that picks the accessible interface for an object by its class.
 * Contact links get their own interface, whose press action emits the same activated() signal as a
 * click, and the two windows get Qt's plain one with the Window role.
 */
#include "ui/accessibility.h"

#include "ui/contact_link.h"
#include "ui/game_window.h"
#include "ui/menu_window.h"

#include <QAccessible>
#include <QAccessibleWidget>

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
        // Qt derives this flag from the focus policy, which is NoFocus for a link, so it is set by
        // hand.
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

QAccessibleInterface* VelmorInterface(const QString&, QObject* object) {
    if (auto* link = qobject_cast<ContactLink*>(object)) {
        return new ContactLinkAccessible(link);
    }
    if (qobject_cast<MenuWindow*>(object) || qobject_cast<GameWindow*>(object)) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    }
    // Null leaves every other object to Qt's other factories and its built-in interfaces.
    return nullptr;
}

} // namespace

void InstallAccessibleInterfaces() {
    // A static local is initialised once, so later calls install nothing; the value itself carries
    // no meaning.
    static const bool installed = [] {
        QAccessible::installFactory(VelmorInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace velmor
