#pragma once

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

namespace velmor {

// A text a control shows or speaks, and which one of its texts it is.
struct ShownText {
    QString control; // the control's name, with its window's
    QString role;    // "text", "title", "accessibleName" or "accessibleDescription"
    QString text;
    bool operator<(const ShownText& other) const {
        return std::tie(control, role) < std::tie(other.control, other.role);
    }
};

// The text a control shows itself, empty for one that shows none (a picture, a frame).
inline QString OwnText(const QWidget& widget) {
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        return label->text();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
        return button->text();
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(&widget)) {
        return group->title();
    }
    return {};
}

// Every text of a window and its named controls, from its window title to each control's
// accessible description.
inline std::vector<ShownText> WalkTexts(const QWidget& window) {
    std::vector<ShownText> texts;
    const QString prefix = window.objectName() + QLatin1Char('/');
    texts.push_back({window.objectName(), QStringLiteral("title"), window.windowTitle()});
    QList<const QWidget*> controls{&window};
    for (const QWidget* child : window.findChildren<QWidget*>()) {
        if (!child->objectName().isEmpty()) {
            controls << child;
        }
    }
    for (const QWidget* control : controls) {
        const QString name = prefix + control->objectName();
        for (const auto& [role, text] :
             {std::pair{QStringLiteral("text"), OwnText(*control)},
              std::pair{QStringLiteral("accessibleName"), control->accessibleName()},
              std::pair{QStringLiteral("accessibleDescription"),
                        control->accessibleDescription()}}) {
            if (!text.isEmpty()) {
                texts.push_back({name, role, text});
            }
        }
    }
    std::sort(texts.begin(), texts.end());
    return texts;
}

// Where every named control of a window lies.
inline std::map<QString, QRect> WalkPlaces(const QWidget& window) {
    std::map<QString, QRect> places{{window.objectName(), window.geometry()}};
    for (const QWidget* child : window.findChildren<QWidget*>()) {
        if (!child->objectName().isEmpty()) {
            places[child->objectName()] = child->geometry();
        }
    }
    return places;
}

} // namespace velmor
