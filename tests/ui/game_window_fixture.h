#pragma once

// The game window on a state of the test's own, its ticks given by the test, and what the tests
// see of it: its paints and the parts of the game that a player sees.
#include "core/game.h"
#include "platform/sound.h"
#include "run/game_recorder.h"
#include "ui/game_window.h"
#include "ui/layout_qt.h"

#include "message_box_probe.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QObject>
#include <QPaintEvent>
#include <QPointer>
#include <QRegion>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace velmor {

// The places of the squares as the layout gives them: Shape1(0) at the bottom left of the well,
// Shape3(0) at the top left of the preview.
inline QRect CellSquare(int k) {
    return ToQRect(layout::SquareAt(layout::game::Shape1, k));
}
inline QRect PreviewSquare(int j) {
    return ToQRect(layout::SquareAt(layout::game::Shape3, j));
}

// Every paint the window receives, as one region.
class PaintRecorder final : public QObject {
public:
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
};

// The parts of the game state that a player can see or that move the game on.
struct GameSnapshot {
    explicit GameSnapshot(const GameState& s)
        : board(s.Board), kind(s.CurrentKind), x(s.PieceX), y(s.PieceY), score(s.Score) {
        for (std::size_t i = 0; i < decltype(s.Shape1)::size(); ++i) {
            fills.push_back(s.Shape1.fill(i));
        }
    }
    bool operator==(const GameSnapshot&) const = default;

    Grid<WellColumns, WellRows> board;
    int kind;
    int x;
    int y;
    std::int32_t score;
    std::vector<Color> fills;
};

class GameWindowTest : public ::testing::Test {
public:
    GameWindowTest() {
        // Ticks come only from the test: the timer's real period never runs out meanwhile.
        m_state.TickInterval = 1'000'000;
        // NOLINTNEXTLINE(cppcoreguidelines-prefer-member-initializer): its load reads the period
        m_window = new GameWindow(m_state, m_random, m_recorder, m_sound);
    }
    ~GameWindowTest() override { delete m_window.data(); }
    GameWindowTest(const GameWindowTest&) = delete;
    GameWindowTest& operator=(const GameWindowTest&) = delete;

protected:
    QTimer* timer1() const { return m_window->findChild<QTimer*>(QStringLiteral("Timer1")); }
    void tick() { QMetaObject::invokeMethod(timer1(), "timeout"); }

    static QColor pixel(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

    // Shows the window and waits until it is active and painted, so later paints are the
    // game's own.
    void showAndSettle(PaintRecorder& recorder) {
        m_window->installEventFilter(&recorder);
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.painted.isEmpty(); }));
        QCoreApplication::processEvents();
        recorder.painted = QRegion();
    }

    // Answers a box as `answer` does, noting first whether the game's timer ran while it was
    // open.
    BoxAnswer notingTimer(bool& timerRan, BoxAnswer answer) const {
        return [this, &timerRan, answer = std::move(answer)](QMessageBox& box) {
            timerRan = timer1()->isActive();
            answer(box);
        };
    }

    GameState m_state;
    // The first kinds are 4, 2, 5: a piece that turns, and no kind twice in a row.
    SeededRandom m_random{3};
    GameRecorder m_recorder;
    SoundPlayer m_sound;
    QPointer<GameWindow> m_window;
};

} // namespace velmor
