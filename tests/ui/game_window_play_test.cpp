// The game window in play: the keys whatever the modifiers, the pause and the quit question held
// over the game, the next game's window, a lost game, and what a screen reader reads.
#include "core/game.h"
#include "ui/game_window.h"

#include "game_window_fixture.h"
#include "message_box_probe.h"
#include "window_text.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <utility>

namespace velmor {
namespace {

TEST_F(GameWindowTest, KeysReachTheGameWhateverTheModifiers) {
    tick();
    ASSERT_GT(m_state.CurrentKind, 0);
    const int x = m_state.PieceX;
    QTest::keyClick(m_window, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(m_state.PieceX, x - 1);
    QTest::keyClick(m_window, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(m_state.PieceX, x);
    QTest::keyClick(m_window, Qt::Key_Tab);
    QTest::keyClick(m_window, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(m_state.CurrentKind, 0) << "dropped";
}

TEST_F(GameWindowTest, PauseHoldsTheTimerUntilOkAndTheGameGoesOn) {
    tick();
    const GameSnapshot before(m_state);
    bool timerRan = true;
    MessageBoxProbe box(notingTimer(timerRan, ClickButton(Text(text::message_box::Ok))));
    QTest::keyClick(m_window, Qt::Key_P);
    ASSERT_TRUE(box.seen());
    const SeenBox& seen = *box.seen();
    EXPECT_EQ(seen.title, Text(text::Title));
    EXPECT_EQ(seen.text, Text(text::game::Pause));
    EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
    EXPECT_EQ(seen.buttons, QStringList{Text(text::message_box::Ok)});
    // The window manager's title bar shows "Velmor" beside the box's icon and close button.
    const int titleWidth =
        QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(seen.title);
    EXPECT_GE(seen.width, titleWidth + 100);
    EXPECT_FALSE(timerRan);
    EXPECT_TRUE(timer1()->isActive());
    EXPECT_LE(timer1()->interval(), m_state.TickInterval);
    EXPECT_TRUE(GameSnapshot(m_state) == before);
    tick();
    EXPECT_EQ(m_state.PieceY, before.y - 1) << "the piece falls on from where it stood";
    EXPECT_EQ(timer1()->interval(), m_state.TickInterval) << "the whole period again";
}

// Closing a box over the game goes on with what was left of the period, never a whole new one:
// a player tapping P and Enter cannot hold a piece up. The time in the boxes never counts.
TEST_F(GameWindowTest, ABoxClosedGoesOnWithWhatWasLeftOfThePeriod) {
    const struct {
        const char* box;
        std::function<void()> open;
        QString answer;
    } boxes[] = {
        {"pause", [this] { QTest::keyClick(m_window, Qt::Key_P); }, Text(text::message_box::Ok)},
        {"quit question", [this] { m_window->close(); }, Text(text::message_box::No)},
    };
    m_window->show();
    for (const auto& box : boxes) {
        QTest::qWait(50);
        const int before = timer1()->remainingTime();
        MessageBoxProbe probe([&](QMessageBox& open) {
            QTest::qWait(20);
            ClickButton(box.answer)(open);
        });
        box.open();
        ASSERT_TRUE(probe.seen()) << box.box;
        EXPECT_LE(timer1()->remainingTime(), before) << box.box;
    }
}

TEST_F(GameWindowTest, QuitQuestionAnsweredNoKeepsTheSameGameGoing) {
    m_window->show();
    tick();
    const GameSnapshot before(m_state);
    bool timerRan = true;
    MessageBoxProbe box(notingTimer(timerRan, ClickButton(Text(text::message_box::No))));
    m_window->close();
    ASSERT_TRUE(box.seen());
    const SeenBox& seen = *box.seen();
    EXPECT_EQ(seen.title, Text(text::Title));
    EXPECT_EQ(seen.text, Text(text::game::Quit));
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    EXPECT_EQ(seen.buttons,
              (QStringList{Text(text::message_box::Yes), Text(text::message_box::No)}));
    EXPECT_EQ(seen.defaultButton, Text(text::message_box::Yes));
    EXPECT_FALSE(timerRan);
    ASSERT_TRUE(m_window);
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_TRUE(timer1()->isActive());
    EXPECT_TRUE(GameSnapshot(m_state) == before);
    tick();
    EXPECT_EQ(m_state.PieceY, before.y - 1);
}

TEST_F(GameWindowTest, EnterAtTheQuitQuestionEndsTheProgramAtOnce) {
    QSignalSpy lost(m_window, &GameWindow::gameLost);
    m_window->show();
    tick();
    const GameSnapshot before(m_state);
    MessageBoxProbe box(PressKey(Qt::Key_Return));
    QTimer::singleShot(0, m_window, [this] { m_window->close(); });
    // A program whose quit question goes unanswered would never come back: give up after a while.
    QTimer::singleShot(10'000, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    ASSERT_TRUE(box.seen());
    EXPECT_EQ(box.seen()->text, Text(text::game::Quit));
    EXPECT_TRUE(GameSnapshot(m_state) == before);
    EXPECT_EQ(lost.count(), 0);
    EXPECT_FALSE(timer1()->isActive());
}

TEST_F(GameWindowTest, TheNextGamesWindowStartsAfresh) {
    for (int i = 0; i < 3; ++i) {
        tick();
    }
    QTest::keyClick(m_window, Qt::Key_Down);
    tick();
    ASSERT_EQ(m_state.Score, 10);
    m_window->closeWithoutQuestion();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(m_window.isNull());

    m_state.TickInterval = 2'000'000;
    m_window = new GameWindow(m_state, m_random, m_recorder, m_sound);
    EXPECT_EQ(m_window->findChild<QLabel*>("Label3")->text(), "0");
    EXPECT_EQ(timer1()->interval(), 2'000'000);
    EXPECT_EQ(m_state.Score, -10);
    for (std::size_t k = 0; k < decltype(m_state.Shape1)::size(); ++k) {
        EXPECT_EQ(m_state.Shape1.fill(k), EmptyColor) << "square " << k;
    }
}

TEST_F(GameWindowTest, ALostGameStopsTheTimerAndClosesWithoutAQuestion) {
    QSignalSpy lost(m_window, &GameWindow::gameLost);
    QObject::connect(m_window, &GameWindow::gameLost, m_window, &GameWindow::closeWithoutQuestion);
    m_window->show();
    // A stack of another colour up to the top, with a gap so that no row is full: the first
    // piece to come in overlaps it.
    for (int row = 20; row <= WellRows; ++row) {
        for (int column = 1; column < WellColumns; ++column) {
            m_state.Board(column, row) = Filled;
            m_state.Shape1.setFill(CellIndex(column, row), Rgb(1, 2, 3));
        }
    }
    tick();
    EXPECT_EQ(lost.count(), 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(m_window->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(m_window.isNull()) << "the window deletes itself";
}

// What a screen reader reads of the window and its parts. The window keeps the keyboard, so its
// description tells the keys.
TEST_F(GameWindowTest, AScreenReaderReadsEveryPartInPortuguese) {
    EXPECT_EQ(QAccessible::queryAccessibleInterface(m_window)->role(), QAccessible::Window);
    namespace game_text = text::game;
    const struct {
        const char* name;
        QString accessibleName;
        QString description;
    } readings[] = {
        {"Velmor", Text(text::Title), Text(game_text::WindowDescription)},
        {"Shape1", Text(game_text::WellName), Text(game_text::WellDescription)},
        {"Shape3", Text(game_text::PreviewName), Text(game_text::PreviewDescription)},
        {"Label1", Text(text::Title), QString()},
        {"Label3", Text(game_text::ScoreName).arg(0), Text(game_text::ScoreDescription)},
        {"Shape4", Text(game_text::ScoreFrameName), QString()},
    };
    for (const auto& reading : readings) {
        QObject* part = m_window->objectName() == QLatin1String(reading.name)
                            ? m_window.data()
                            : m_window->findChild<QWidget*>(reading.name);
        ASSERT_NE(part, nullptr) << reading.name;
        QAccessibleInterface* control = QAccessible::queryAccessibleInterface(part);
        EXPECT_EQ(control->text(QAccessible::Name).toStdString(),
                  reading.accessibleName.toStdString());
        EXPECT_EQ(control->text(QAccessible::Description).toStdString(),
                  reading.description.toStdString());
    }
}

// The score label reads as the score, in words, and follows every change. (The toolkit tells a
// screen reader of each change of a name; the offscreen platform has no reader to hear it.)
TEST_F(GameWindowTest, TheScoreReadsAsTheScore) {
    QAccessibleInterface* score =
        QAccessible::queryAccessibleInterface(m_window->findChild<QLabel*>("Label3"));
    for (int i = 0; i < 3; ++i) {
        tick();
    }
    QTest::keyClick(m_window, Qt::Key_Down);
    tick();

    ASSERT_EQ(m_state.Score, 10);
    EXPECT_EQ(score->text(QAccessible::Name), Text(text::game::ScoreName).arg(10));
}

} // namespace
} // namespace velmor
