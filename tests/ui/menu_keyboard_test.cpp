// The menu from the keyboard: Enter plays from any control, Escape does nothing, Tab goes round
// the controls, and the arrow keys choose inside the speed group.
#include "ui/menu_window.h"

#include "menu_window_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace velmor {
namespace {

constexpr const char* SpeedNames[] = {"Lento", "Medio", "Rapido"};

// Enter from wherever the focus is presses "JOGAR!".
class EnterTest : public MenuWindowTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(EnterTest, PressesThePlayButton) {
    writeScoreFile(ScoreFileBytes({{"Ana", 80}}, {}, {}));
    QPointer<MenuWindow> menu = open();
    text1(menu)->setText(QStringLiteral("Ana"));
    auto* focus = menu->findChild<QWidget*>(QString::fromStdString(GetParam()));
    ASSERT_NE(focus, nullptr);
    QSignalSpy started(menu.data(), &MenuWindow::gameRequested);

    QTest::keyClick(focus, Qt::Key_Return);

    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(state.Scores.PlayerName, "Ana");
    EXPECT_FALSE(menu->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(menu.isNull());
}

INSTANTIATE_TEST_SUITE_P(FocusIn, EnterTest,
                         ::testing::Values("Text1", "Option1(0)", "Command1", "List1(0)",
                                           "List2(0)"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::erase_if(name, [](char c) { return c == '(' || c == ')'; });
                             return name;
                         });

TEST_F(MenuWindowTest, EscapeLeavesTheWindowOpen) {
    MenuWindow* menu = open();
    QTest::keyClick(text1(menu), Qt::Key_Escape);
    EXPECT_TRUE(menu->isVisible());
}

// Tab goes round the name box, the chosen speed, "JOGAR!" and the tables from left to right;
// Shift+Tab goes round the other way. The speed group is one stop, whichever option is chosen.
class TabCycleTest : public MenuWindowTest, public ::testing::WithParamInterface<int> {};

TEST_P(TabCycleTest, VisitsTheChosenSpeedThenThePlayButtonThenTheTables) {
    const int chosen = GetParam();
    MenuWindow* menu = activeMenu();
    QTest::mouseClick(option(menu, chosen), Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), text1(menu));
    const QStringList forward = {QStringLiteral("Option1(%1)").arg(chosen),
                                 "Command1",
                                 "List1(0)",
                                 "List2(0)",
                                 "List1(1)",
                                 "List2(1)",
                                 "List1(2)",
                                 "List2(2)",
                                 "Text1"};

    QStringList visited;
    for (int step = 0; step < forward.size(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(visited.join(' ').toStdString(), forward.join(' ').toStdString());

    QStringList backward;
    for (int step = 0; step < forward.size(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        backward.prepend(QApplication::focusWidget()->objectName());
    }
    EXPECT_EQ(backward.join(' ').toStdString(),
              (QStringList{"Text1"} + forward.first(forward.size() - 1)).join(' ').toStdString());
}

INSTANTIATE_TEST_SUITE_P(ChosenSpeed, TabCycleTest, ::testing::Values(0, 1, 2),
                         [](const auto& info) { return std::string(SpeedNames[info.param]); });

// An arrow key in the speed group chooses the option above or below, and the choice sends the
// focus back to the name box; at an end of the group the key does nothing.
struct ArrowCase {
    const char* what;
    int chosen;
    Qt::Key key;
    int after;
};

void PrintTo(const ArrowCase& arrow, std::ostream* out) {
    *out << arrow.what;
}

class ArrowKeyTest : public MenuWindowTest, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(ArrowKeyTest, ChoosesInsideTheSpeedGroup) {
    const ArrowCase& arrow = GetParam();
    state.Scores.SpeedLevel = arrow.chosen + 1;
    MenuWindow* menu = activeMenu();
    QTest::keyClick(text1(menu), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), option(menu, arrow.chosen));

    QTest::keyClick(option(menu, arrow.chosen), arrow.key);

    EXPECT_TRUE(option(menu, arrow.after)->isChecked());
    EXPECT_EQ(state.Scores.SpeedLevel, arrow.after + 1);
    QWidget* const focus = arrow.after == arrow.chosen
                               ? static_cast<QWidget*>(option(menu, arrow.chosen))
                               : text1(menu);
    EXPECT_EQ(QApplication::focusWidget(), focus);
}

INSTANTIATE_TEST_SUITE_P(Keys, ArrowKeyTest,
                         ::testing::Values(ArrowCase{"DownFromMedio", 1, Qt::Key_Down, 2},
                                           ArrowCase{"RightFromMedio", 1, Qt::Key_Right, 2},
                                           ArrowCase{"UpFromMedio", 1, Qt::Key_Up, 0},
                                           ArrowCase{"LeftFromMedio", 1, Qt::Key_Left, 0},
                                           ArrowCase{"UpFromLento", 0, Qt::Key_Up, 0},
                                           ArrowCase{"DownFromRapido", 2, Qt::Key_Down, 2}),
                         [](const auto& info) { return std::string(info.param.what); });

} // namespace
} // namespace velmor
