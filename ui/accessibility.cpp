/*
 * A window is marked by a dynamic property, which the factory looks for when Qt asks it for an
 * object's accessible interface.
 */
#include "ui/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QVariant>
#include <QWidget>

namespace velmor {

namespace {

// The mark of a widget that reads as a window.
constexpr const char* ReadsAsWindow = "velmorReadsAsWindow";

QAccessibleInterface* WindowInterface(const QString&, QObject* object) {
    if (object->isWidgetType() && object->property(ReadsAsWindow).toBool()) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    }
    // Null passes the object on to the other factories.
    return nullptr;
}

} // namespace

void ReadAsWindow(QWidget& window) {
    // Initialised once, so later windows install no second factory.
    static const bool installed = [] {
        QAccessible::installFactory(WindowInterface);
        return true;
    }();
    Q_UNUSED(installed);
    window.setProperty(ReadsAsWindow, true);
}

} // namespace velmor
