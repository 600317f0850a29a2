#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>

namespace velmor {

// What a message box showed.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QString defaultButton;
    int width = 0;
};

// How a test answers a box. It runs while the box is open, so it may also note anything else
// the test wants to know about that moment.
using BoxAnswer = std::function<void(QMessageBox&)>;

// Answers the next modal message box with `answer` once it is open, after noting what it
// showed. Timers run on inside the box's own event loop, so the probe looks every few
// milliseconds and may be armed before the box is asked for; it stops looking when it goes
// out of scope, so a box that never came cannot be answered in a later test.
class MessageBoxProbe {
public:
    explicit MessageBoxProbe(BoxAnswer answer) : m_answer(std::move(answer)) {
        QObject::connect(&m_poll, &QTimer::timeout, &m_poll, [this] { answerIfOpen(); });
        m_poll.start(5);
    }
    ~MessageBoxProbe() = default;
    MessageBoxProbe(const MessageBoxProbe&) = delete;
    MessageBoxProbe& operator=(const MessageBoxProbe&) = delete;

    // What the box showed; empty while no box has been answered.
    const std::optional<SeenBox>& seen() const { return m_seen; }

private:
    void answerIfOpen() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        m_poll.stop();
        SeenBox seen{box->windowTitle(), box->text(), box->icon(), {}, {}, box->width()};
        for (QAbstractButton* button : box->buttons()) {
            seen.buttons << button->text();
        }
        if (box->defaultButton() != nullptr) {
            seen.defaultButton = box->defaultButton()->text();
        }
        m_seen = std::move(seen);
        m_answer(*box);
    }

    BoxAnswer m_answer;
    std::optional<SeenBox> m_seen;
    QTimer m_poll;
};

// Clicks the button that reads `text`.
inline BoxAnswer ClickButton(const QString& text) {
    return [text](QMessageBox& box) {
        for (QAbstractButton* button : box.buttons()) {
            if (button->text() == text) {
                button->click();
                return;
            }
        }
        // Close the box anyway, or the test would wait in it for ever.
        ADD_FAILURE() << "no button reads " << text.toStdString();
        box.reject();
    };
}

// Presses `key` in the box.
inline BoxAnswer PressKey(Qt::Key key) {
    return [key](QMessageBox& box) { QTest::keyClick(&box, key); };
}

} // namespace velmor
