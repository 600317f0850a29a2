// The game window and a game's log: every tick and key of the game told to the recorder, and a
// log's keys played again after the ticks they followed.
#include "core/game.h"
#include "ui/game_window.h"

#include "game_window_fixture.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace velmor {
namespace {

TEST_F(GameWindowTest, TellsTheRecorderEveryTickAndEveryKeyOfTheGame) {
    QTest::keyClick(m_window, Qt::Key_Left);
    tick();
    tick();
    QTest::keyClick(m_window, Qt::Key_Up);
    QTest::keyClick(m_window, Qt::Key_Space);
    tick();
    QTest::keyClick(m_window, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(m_recorder.ticks(), 3U);
    EXPECT_EQ(m_recorder.finish(0).Keys,
              (std::vector<KeyPress>{{0, LoggedKey::Left}, {2, LoggedKey::Up}, {3, LoggedKey::Down}}));
}

TEST_F(GameWindowTest, ReplaysALogsKeysAfterTheirTicksAndNoneOfThePlayers) {
    // A game played in the fixture's window, keys between its ticks.
    const std::array<Qt::Key, 4> keys{Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down};
    QSignalSpy lost(m_window, &GameWindow::gameLost);
    for (int t = 0; lost.isEmpty() && t < 100000; ++t) {
        tick();
        if (t % 3 == 1) {
            QTest::keyClick(m_window, keys[static_cast<std::size_t>(t / 3) % keys.size()]);
        }
    }
    ASSERT_EQ(lost.count(), 1);
    const GameLog played = m_recorder.finish(m_state.Score);

    GameState state;
    state.TickInterval = m_state.TickInterval;
    SeededRandom random{3};
    GameRecorder recorder;
    QPointer<GameWindow> replayed = new GameWindow(state, random, recorder, m_sound);
    replayed->replay(played.Keys);
    QSignalSpy replayLost(replayed.data(), &GameWindow::gameLost);
    for (int t = 0; replayLost.isEmpty() && t < 100000; ++t) {
        QTest::keyClick(replayed, Qt::Key_Left);
        QMetaObject::invokeMethod(replayed->findChild<QTimer*>(QStringLiteral("Timer1")), "timeout");
    }
    ASSERT_EQ(replayLost.count(), 1);
    EXPECT_EQ(recorder.finish(state.Score), played);
    EXPECT_EQ(state.Score, m_state.Score);
    delete replayed.data();
}

} // namespace
} // namespace velmor
