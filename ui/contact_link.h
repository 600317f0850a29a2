#pragma once

#include <QLabel>

namespace velmor {

// A contact address shown as a link: it opens when clicked, and when Enter or Space is pressed
// while it has the focus. It takes no focus by Tab or by the mouse, so the name box keeps the
// keyboard; a screen reader may focus it, and reads it as a link that can be pressed.
class ContactLink final : public QLabel {
    Q_OBJECT

public:
    ContactLink(const QString& address, QWidget* parent);

signals:
    void activated();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace velmor
