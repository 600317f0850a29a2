// What a screen reader hears while a game runs. The toolkit passes changes on only while the
// desktop's accessibility bus is up, so this runs on a real X server with that bus (see
// CMakeLists.txt), not on the offscreen platform.
#include "core/game.h"
#include "platform/sound.h"
#include "run/game_recorder.h"
#include "ui/game_window.h"

#include "window_text.h"

#include <QAccessible>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace velmor {
namespace {

// The toolkit calls its accessibility update handler as a plain function, which can reach
// nothing else.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables): the handler's only store
QObject* scoreLabel = nullptr;
QStringList announcedScores;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

void NoteScoreAnnouncement(QAccessibleEvent* event) {
    if (event->object() == scoreLabel && event->type() == QAccessible::NameChanged) {
        announcedScores << event->accessibleInterface()->text(QAccessible::Name);
    }
}

TEST(ScreenReaderTest, HearsEveryChangeOfTheScore) {
    ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, 10'000))
        << "the accessibility bus did not come up";
    GameState state;
    // Ticks come only from the test.
    state.TickInterval = 1'000'000;
    SeededRandom random{3};
    GameRecorder recorder;
    SoundPlayer sound;
    QPointer<GameWindow> window = new GameWindow(state, random, recorder, sound);
    scoreLabel = window->findChild<QLabel*>("Label3");
    auto* timer1 = window->findChild<QTimer*>("Timer1");
    const auto tick = [timer1] { QMetaObject::invokeMethod(timer1, "timeout"); };

    const QAccessible::UpdateHandler before =
        QAccessible::installUpdateHandler(NoteScoreAnnouncement);
    for (int i = 0; i < 3; ++i) {
        tick();
    }
    QTest::keyClick(window, Qt::Key_Down);
    tick();
    QAccessible::installUpdateHandler(before);

    ASSERT_EQ(state.Score, 10);
    ASSERT_FALSE(announcedScores.isEmpty());
    EXPECT_EQ(announcedScores.last(), Text(text::game::ScoreName).arg(10));
    delete window.data();
}

} // namespace
} // namespace velmor
