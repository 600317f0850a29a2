#pragma once

#include <QWidget>

class QTimer;

namespace velmor {

// The yardstick for the game's costs: a plain window of the game window's size that shows one
// caption, so that it reads the fonts before it maps as the game's windows do, and whose precise
// timer, at the game's fastest period, repaints one of the well's squares each period.
class BareWindow final : public QWidget {
public:
    BareWindow();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void toggleSquare();

    QTimer* m_timer = nullptr;
    bool m_lit = false;
};

} // namespace velmor
