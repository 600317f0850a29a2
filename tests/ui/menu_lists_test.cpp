// The menu's tables: each level's pair of lists, sorted, coloured, scrolled together, and a name
// taken from them into the name box.
#include "ui/layout_qt.h"
#include "ui/menu_window.h"

#include "menu_window_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace velmor {
namespace {

struct SortCase {
    const char* what;
    Level entries;
    QStringList scores;
    QStringList names;
};

void PrintTo(const SortCase& sortCase, std::ostream* out) {
    *out << sortCase.what;
}

class SortedListsTest : public MenuWindowTest, public ::testing::WithParamInterface<SortCase> {};

TEST_P(SortedListsTest, ListsTheLevelByFallingScore) {
    writeScoreFile(ScoreFileBytes({}, GetParam().entries, {}));

    MenuWindow* menu = open();

    EXPECT_EQ(Items(list(menu, "List1(1)")), GetParam().scores);
    EXPECT_EQ(Items(list(menu, "List2(1)")), GetParam().names);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SortedListsTest,
    ::testing::Values(
        // Equal scores keep their entry order.
        SortCase{"EqualScoresInEntryOrder",
                 {{"Ana", 80}, {"Rui", 120}, {"Bia", 80}},
                 {"120", "80", "80"},
                 {"Rui", "Ana", "Bia"}},
        // A pass that finds nothing above 0 shows 0 and no name.
        SortCase{"ZeroShowsNoName", {{"Ana", 50}, {"Rui", 0}}, {"50", "0"}, {"Ana", ""}},
        SortCase{"NegativeShowsNoName",
                 {{"Ana", -10}, {"Rui", 30}, {"Bia", 0}},
                 {"30", "0", "0"},
                 {"Rui", "", ""}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(MenuWindowTest, EachLevelFillsItsOwnPairOfListsInItsColour) {
    writeScoreFile(ScoreFileBytes({{"Ana", 10}}, {{"Bia", 20}}, {{"Rui", 30}}));

    MenuWindow* menu = open();

    const struct {
        const char* scores = nullptr;
        const char* names = nullptr;
        QStringList score;
        QStringList name;
    } pairs[] = {{"List1(0)", "List2(0)", {"10"}, {"Ana"}},
                 {"List1(1)", "List2(1)", {"20"}, {"Bia"}},
                 {"List1(2)", "List2(2)", {"30"}, {"Rui"}}};
    for (std::size_t level = 0; level < std::size(pairs); ++level) {
        const auto& pair = pairs[level];
        EXPECT_EQ(Items(list(menu, pair.scores)), pair.score) << pair.scores;
        EXPECT_EQ(Items(list(menu, pair.names)), pair.name) << pair.names;
        for (const char* name : {pair.scores, pair.names}) {
            const QPalette palette = list(menu, name)->palette();
            EXPECT_EQ(palette.color(QPalette::Base), ToQColor(layout::menu::ListBackgrounds[level]))
                << name;
            EXPECT_EQ(palette.color(QPalette::Text), ToQColor(layout::menu::ListText)) << name;
        }
    }
}

TEST_F(MenuWindowTest, ANameClickedOrReachedByArrowKeysGoesIntoTheNameBox) {
    writeScoreFile(ScoreFileBytes({}, {}, {{"Ana", 80}, {"Rui", 120}}));
    MenuWindow* menu = open();
    QListWidget* names = list(menu, "List2(2)");
    text1(menu)->setText(QStringLiteral("Bia"));

    QTest::mouseClick(names->viewport(), Qt::LeftButton, {},
                      names->visualItemRect(names->item(1)).center());
    EXPECT_EQ(text1(menu)->text(), QStringLiteral("Ana"));

    QTest::keyClick(names, Qt::Key_Up);
    EXPECT_EQ(text1(menu)->text(), QStringLiteral("Rui"));

    // The speed choice stays as it was.
    EXPECT_TRUE(option(menu, 1)->isChecked());
    EXPECT_EQ(state.Scores.SpeedLevel, 2);
}

TEST_F(MenuWindowTest, AScoreClickedDoesNothing) {
    writeScoreFile(ScoreFileBytes({{"Ana", 80}}, {}, {}));
    MenuWindow* menu = open();
    QListWidget* scores = list(menu, "List1(0)");

    QTest::mouseClick(scores->viewport(), Qt::LeftButton, {},
                      scores->visualItemRect(scores->item(0)).center());

    EXPECT_TRUE(text1(menu)->text().isEmpty());
    EXPECT_TRUE(list(menu, "List2(0)")->selectedItems().isEmpty());
}

// A full level: fifteen entries, more than the lists show at once, scored up to seven digits.
Level FullLevel() {
    Level level;
    for (int entry = 0; entry < 15; ++entry) {
        level.push_back({QStringLiteral("P%1").arg(entry, 2, 10, QChar(u'0')).toStdString(),
                         9'999'999 - 100'000 * entry});
    }
    return level;
}

std::string Indexed(const char* name, int index) {
    return std::string(name) + "(" + std::to_string(index) + ")";
}

// A level's two lists on the menu.
struct LevelLists {
    QListWidget* scores;
    QListWidget* names;
};

class FullLevelsTest : public MenuWindowTest {
protected:
    // The menu opened on a file whose every level is full, and each level's lists there.
    std::vector<LevelLists> openFullLevels() {
        writeScoreFile(ScoreFileBytes(FullLevel(), FullLevel(), FullLevel()));
        MenuWindow* menu = open();
        std::vector<LevelLists> levels;
        levels.reserve(3);
        for (int level = 0; level < 3; ++level) {
            levels.push_back({list(menu, Indexed("List1", level).c_str()),
                              list(menu, Indexed("List2", level).c_str())});
        }
        return levels;
    }
};

// The rows that a list shows, from the top of its box down.
std::vector<int> ShownRows(const QListWidget* list) {
    std::vector<int> rows;
    for (int y = 0; y < list->viewport()->height(); ++y) {
        const int row = list->indexAt(QPoint(1, y)).row();
        if (row >= 0 && (rows.empty() || rows.back() != row)) {
            rows.push_back(row);
        }
    }
    return rows;
}

void Wheel(QListWidget* list) {
    const QPointF at = list->viewport()->rect().center();
    QWheelEvent event(at, list->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list->viewport(), &event);
}

// The first press only makes the first row the current one.
void PressDown(QListWidget* list, int times) {
    for (int press = 0; press < times; ++press) {
        QTest::keyClick(list, Qt::Key_Down);
    }
}

struct ScrollCase {
    const char* what;
    // Scrolls a level's score list or name list, the one given.
    void (*scroll)(QListWidget* scores, QListWidget* names);
};

void PrintTo(const ScrollCase& scrollCase, std::ostream* out) {
    *out << scrollCase.what;
}

class ScrollTogetherTest : public FullLevelsTest,
                           public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(ScrollTogetherTest, EveryScoreStaysBesideItsOwnName) {
    const std::vector<LevelLists> levels = openFullLevels();
    for (std::size_t level = 0; level < levels.size(); ++level) {
        const auto [scores, names] = levels[level];

        GetParam().scroll(scores, names);

        const std::vector<int> shown = ShownRows(names);
        ASSERT_FALSE(shown.empty());
        EXPECT_GT(shown.front(), 0) << "the lists did not scroll, level " << level;
        EXPECT_EQ(ShownRows(scores), shown) << "level " << level;
        for (const int row : shown) {
            const int entry = names->item(row)->text().mid(1).toInt();
            EXPECT_EQ(scores->item(row)->text(), QString::number(FullLevel()[entry].score))
                << "beside " << names->item(row)->text().toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    EachMeans, ScrollTogetherTest,
    ::testing::Values(
        ScrollCase{"WheelOnTheScores", [](QListWidget* scores, QListWidget*) { Wheel(scores); }},
        ScrollCase{"WheelOnTheNames", [](QListWidget*, QListWidget* names) { Wheel(names); }},
        ScrollCase{"KeysInTheScores",
                   [](QListWidget* scores, QListWidget*) { PressDown(scores, 14); }},
        ScrollCase{"KeysInTheNames",
                   [](QListWidget*, QListWidget* names) { PressDown(names, 14); }},
        ScrollCase{"ScrollBarsDownArrow",
                   [](QListWidget*, QListWidget* names) {
                       QScrollBar* bar = names->verticalScrollBar();
                       QTest::mouseClick(bar, Qt::LeftButton, {},
                                         QPoint(bar->width() / 2, bar->height() - 3));
                   }},
        ScrollCase{"SelectionInTheScores",
                   [](QListWidget* scores, QListWidget*) { scores->setCurrentRow(14); }},
        ScrollCase{"SelectionInTheNames",
                   [](QListWidget*, QListWidget* names) { names->setCurrentRow(14); }},
        // Down by the names, then up again by the scores.
        ScrollCase{"BackUpBySelectionInTheScores",
                   [](QListWidget* scores, QListWidget* names) {
                       names->setCurrentRow(14);
                       scores->setCurrentRow(1);
                   }}),
    [](const auto& info) { return std::string(info.param.what); });

// With the scroll bar a full level needs, the digits still have the score list's whole width.
TEST_F(FullLevelsTest, AFullLevelShowsSevenDigitScoresWhole) {
    const std::vector<LevelLists> levels = openFullLevels();
    for (std::size_t level = 0; level < levels.size(); ++level) {
        const auto [scores, names] = levels[level];
        EXPECT_TRUE(names->verticalScrollBar()->isVisible()) << "level " << level;
        EXPECT_FALSE(scores->verticalScrollBar()->isVisible()) << "level " << level;
        // The digits start after the style's margin; nothing but the list's edge cuts them.
        const int margin = scores->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1;
        EXPECT_LE(margin + scores->fontMetrics().horizontalAdvance(scores->item(0)->text()),
                  scores->viewport()->width())
            << "level " << level;
    }
}

TEST_F(MenuWindowTest, TheListsCutALongNameAtTheEdge) {
    writeScoreFile(ScoreFileBytes({{"MMMMMMMMMMMMMMMMMMMM", 80}}, {}, {}));
    MenuWindow* menu = open();
    QListWidget* names = list(menu, "List2(0)");

    const QImage image = names->viewport()->grab().toImage();

    // Letters run on to the last columns, through the full height of the text; an ellipsis
    // would leave them empty above its dots.
    const QRect item = names->visualItemRect(names->item(0));
    const int top = item.top() + item.height() / 4;
    const int bottom = item.top() + item.height() / 2;
    int dark = 0;
    for (int x = image.width() - 3; x < image.width(); ++x) {
        for (int y = top; y <= bottom; ++y) {
            dark += qGray(image.pixel(x, y)) < 96 ? 1 : 0;
        }
    }
    EXPECT_GT(dark, 0);
}

// Fifteen long names give the list its scroll bar, and the names are cut at its edge: each tells
// itself whole to the pointer and to a screen reader.
TEST_F(MenuWindowTest, ANameCutAtTheListsEdgeIsToldWhole) {
    Level level;
    for (int i = 0; i < 15; ++i) {
        level.push_back({"Jo\xE3ozinho S" + std::string(1, static_cast<char>('a' + i)), 100 - i});
    }
    level[0].name = "Jo\xE3ozinho S\xE1";
    writeScoreFile(ScoreFileBytes({}, level, {}));
    MenuWindow* menu = open();
    QListWidget* names = list(menu, "List2(1)");
    ASSERT_TRUE(QTest::qWaitFor([&] { return names->verticalScrollBar()->isVisible(); }));
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(names);
    for (const int row : {0, 14}) {
        const QString whole = names->item(row)->text();
        ASSERT_EQ(whole.size(), 12);
        EXPECT_GT(names->fontMetrics().horizontalAdvance(whole), names->viewport()->width())
            << "cut at the edge";
        EXPECT_EQ(names->item(row)->toolTip(), whole);
        EXPECT_EQ(reader->child(row)->text(QAccessible::Name), whole);
    }
}

} // namespace
} // namespace velmor
