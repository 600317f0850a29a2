#include "look/settings.h"
#include "ui/layout_qt.h"
#include "ui/menu_window.h"

#include "message_box_probe.h"
#include "window_text.h"

#include <QAccessible>
#include <QApplication>
#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace velmor {
namespace {

struct Entry {
    std::string name;
    int score;
};
using Level = std::vector<Entry>;

std::string Number(int value) {
    return (value < 0 ? "-" : " ") + std::to_string(value < 0 ? -value : value) + " \r\n";
}

// The bytes of a score file holding the three levels.
std::string ScoreFileBytes(const Level& slow, const Level& medium, const Level& fast) {
    std::string bytes;
    for (const Level* level : {&slow, &medium, &fast}) {
        bytes += Number(static_cast<int>(level->size()));
    }
    for (const Level* level : {&slow, &medium, &fast}) {
        for (const Entry& entry : *level) {
            bytes += entry.name + "\r\n" + Number(entry.score);
        }
    }
    return bytes;
}

QStringList Items(const QListWidget* list) {
    QStringList items;
    for (int row = 0; row < list->count(); ++row) {
        items << list->item(row)->text();
    }
    return items;
}

constexpr const char* SpeedNames[] = {"Lento", "Medio", "Rapido"};

class MenuWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        state.ScoreFile = std::filesystem::path(m_folder.path().toStdString()) / "Velmor.dat";
        state.Seed = 7;
    }

    void TearDown() override {
        for (const QPointer<MenuWindow>& menu : m_menus) {
            delete menu.data();
        }
    }

    void writeScoreFile(const std::string& bytes) const {
        std::ofstream(state.ScoreFile, std::ios::binary) << bytes;
    }

    MenuWindow* open() {
        auto* menu = new MenuWindow(state);
        m_menus.emplace_back(menu);
        menu->show();
        return menu;
    }

    template <class Control> static Control* control(MenuWindow* menu, const char* name) {
        auto* found = menu->findChild<Control*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    static QListWidget* list(MenuWindow* menu, const char* name) {
        return control<QListWidget>(menu, name);
    }

    static QLineEdit* text1(MenuWindow* menu) { return control<QLineEdit>(menu, "Text1"); }

    static QRadioButton* option(MenuWindow* menu, int index) {
        return menu->findChild<QRadioButton*>(QStringLiteral("Option1(%1)").arg(index));
    }

    // The window, shown and active, so that the keyboard reaches it as a player's does.
    MenuWindow* activeMenu() {
        MenuWindow* menu = open();
        menu->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(menu));
        return menu;
    }

    ProgramState state;

private:
    QTemporaryDir m_folder;
    std::vector<QPointer<MenuWindow>> m_menus;
};

TEST_F(MenuWindowTest, FirstStartShowsEmptyTablesMediumAndAnEmptyFocusedNameBox) {
    MenuWindow* menu = open();

    for (const char* name :
         {"List1(0)", "List2(0)", "List1(1)", "List2(1)", "List1(2)", "List2(2)"}) {
        EXPECT_EQ(list(menu, name)->count(), 0) << name;
    }
    EXPECT_TRUE(option(menu, 1)->isChecked());
    EXPECT_EQ(state.Scores.SpeedLevel, 2);
    EXPECT_TRUE(text1(menu)->text().isEmpty());
    EXPECT_EQ(menu->focusWidget(), text1(menu));
    EXPECT_FALSE(std::filesystem::exists(state.ScoreFile));
}

TEST_F(MenuWindowTest, ChoosingASpeedSetsItAndMovesTheFocusToTheNameBox) {
    MenuWindow* menu = open();
    list(menu, "List2(1)")->setFocus();

    QTest::mouseClick(option(menu, 2), Qt::LeftButton);

    EXPECT_EQ(state.Scores.SpeedLevel, 3);
    EXPECT_TRUE(option(menu, 2)->isChecked());
    EXPECT_EQ(menu->focusWidget(), text1(menu));
}

// Back from a game: the load selects that game's speed again (raising the option's click, which
// leaves the focus alone and clears the flag) and puts the name back.
class BackFromGameTest : public MenuWindowTest, public ::testing::WithParamInterface<int> {};

TEST_P(BackFromGameTest, RestoresTheSpeedAndTheNameWithoutMovingTheFocus) {
    const int level = GetParam();
    state.Scores.SpeedLevel = level;
    state.Scores.PlayerName = "Ana";

    MenuWindow* menu = open();

    for (int index = 0; index < 3; ++index) {
        EXPECT_EQ(option(menu, index)->isChecked(), index == level - 1) << index;
    }
    EXPECT_EQ(state.Scores.SpeedLevel, level);
    EXPECT_EQ(text1(menu)->text(), QStringLiteral("Ana"));
    EXPECT_EQ(menu->focusWidget(), text1(menu));
}

INSTANTIATE_TEST_SUITE_P(EachSpeed, BackFromGameTest, ::testing::Values(1, 2, 3));

// The load's selection clears the flag it set, so the player's next option click moves the focus.
TEST_F(MenuWindowTest, AfterTheLoadTheNextOptionClickMovesTheFocus) {
    state.Scores.SpeedLevel = 2;
    MenuWindow* menu = open();
    list(menu, "List2(0)")->setFocus();

    QTest::mouseClick(option(menu, 0), Qt::LeftButton);

    EXPECT_EQ(menu->focusWidget(), text1(menu));
}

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

// The play button sets the tick interval of the chosen speed.
class PlayTest : public MenuWindowTest,
                 public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(PlayTest, StartsTheGameAtTheChosenSpeed) {
    const auto [index, interval] = GetParam();
    MenuWindow* menu = open();
    QTest::mouseClick(option(menu, index), Qt::LeftButton);
    QTest::keyClicks(text1(menu), QStringLiteral("Ana"));
    QSignalSpy started(menu, &MenuWindow::gameRequested);

    QTest::mouseClick(control<QPushButton>(menu, "Command1"), Qt::LeftButton);

    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(state.Game.TickInterval, interval);
    EXPECT_EQ(state.Scores.SpeedLevel, index + 1);
}

INSTANTIATE_TEST_SUITE_P(Speeds, PlayTest,
                         ::testing::Values(std::pair{0, 275}, std::pair{1, 125}, std::pair{2, 40}));

TEST_F(MenuWindowTest, TheNameIsKeptWithoutItsOuterSpaces) {
    MenuWindow* menu = open();
    text1(menu)->setText(QStringLiteral("  Ana Rosa "));
    QTest::keyClick(text1(menu), Qt::Key_Return);
    EXPECT_EQ(state.Scores.PlayerName, "Ana Rosa");
}

// No name, or only spaces: the message, and nothing else changes.
class NoNameTest : public MenuWindowTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(NoNameTest, IsRefusedWithTheMessage) {
    state.Scores.PlayerName = "Ana";
    state.Game.TickInterval = 275;
    state.Scores.SpeedLevel = 3;
    MenuWindow* menu = open();
    text1(menu)->setText(QString::fromStdString(GetParam()));
    list(menu, "List2(0)")->setFocus();
    QSignalSpy started(menu, &MenuWindow::gameRequested);
    MessageBoxProbe box(ClickButton(Text(text::message_box::Ok)));

    QTest::mouseClick(control<QPushButton>(menu, "Command1"), Qt::LeftButton);

    ASSERT_TRUE(box.seen());
    EXPECT_EQ(box.seen()->title, Text(text::Title));
    EXPECT_EQ(box.seen()->text, Text(text::menu::NoName));
    EXPECT_EQ(box.seen()->icon, QMessageBox::Warning);
    EXPECT_EQ(box.seen()->buttons, QStringList{Text(text::message_box::Ok)});
    EXPECT_EQ(started.count(), 0);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->focusWidget(), text1(menu));
    EXPECT_EQ(state.Scores.PlayerName, "Ana");
    EXPECT_EQ(state.Game.TickInterval, 275);
}

INSTANTIATE_TEST_SUITE_P(Names, NoNameTest,
                         ::testing::Values(std::string(), std::string(" "), std::string(12, ' ')));

TEST_F(MenuWindowTest, TheNameBoxTakesTwelveCharacters) {
    MenuWindow* menu = open();
    QTest::keyClicks(text1(menu), QStringLiteral("ABCDEFGHIJKLM"));
    EXPECT_EQ(text1(menu)->text(), QStringLiteral("ABCDEFGHIJKL"));
}

// The file keeps names in Windows-1252: what it cannot hold, and control characters, are refused.
struct CharacterCase {
    const char* what;
    const char* typed; // UTF-8
    bool taken;
};

void PrintTo(const CharacterCase& characters, std::ostream* out) {
    *out << characters.what;
}

class NameCharacterTest : public MenuWindowTest,
                          public ::testing::WithParamInterface<CharacterCase> {};

TEST_P(NameCharacterTest, TakesOnlyWhatTheFileCanKeep) {
    const CharacterCase& characters = GetParam();
    MenuWindow* menu = open();
    text1(menu)->insert(QString::fromUtf8(characters.typed));
    EXPECT_EQ(text1(menu)->text() == QString::fromUtf8(characters.typed), characters.taken);
}

INSTANTIATE_TEST_SUITE_P(
    Characters, NameCharacterTest,
    ::testing::Values(CharacterCase{"Ascii", "Ana", true},
                      CharacterCase{"Windows1252", "João Ñ€Œ", true},
                      CharacterCase{"OutsideTheCodePage", "Łukasz", false},
                      CharacterCase{"Tab", "a\tb", false},
                      CharacterCase{"UndefinedByteOfTheCodePage", "\xC2\x81", false},
                      CharacterCase{"OutsideTheBasicPlane", "\xF0\x9F\x98\x80", false}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(MenuWindowTest, ADamagedFileIsReportedOncePerRun) {
    writeScoreFile(" 1 \r\n x \r\n");
    MessageBoxProbe box(ClickButton(Text(text::message_box::Ok)));
    open();
    QCoreApplication::processEvents();
    ASSERT_TRUE(box.seen());
    EXPECT_TRUE(box.seen()->text.startsWith(
        Text(text::score_file::Damaged).section(QStringLiteral("%1"), 0, 0)));
    EXPECT_EQ(box.seen()->icon, QMessageBox::Warning);

    writeScoreFile(" 1 \r\n x \r\n");
    MessageBoxProbe second(ClickButton(Text(text::message_box::Ok)));
    open();
    for (int round = 0; round < 12; ++round) {
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(second.seen());
}

// Takes the addresses that the program asks the desktop to open, while it lives.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    UrlCatcher() {
        for (const char* scheme : Schemes) {
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
        }
    }
    ~UrlCatcher() override {
        for (const char* scheme : Schemes) {
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        }
    }
    Q_DISABLE_COPY_MOVE(UrlCatcher)

    QList<QUrl> opened;

public slots: // NOLINT(readability-redundant-access-specifiers): moc reads the slots section
    void open(const QUrl& url) { opened << url; }

private:
    static constexpr const char* Schemes[] = {"mailto", "https", "http"};
};

TEST_F(MenuWindowTest, TheLinksOpenTheContactAddresses) {
    UrlCatcher catcher;
    MenuWindow* menu = open();

    QTest::mouseClick(control<QLabel>(menu, "lblMail"), Qt::LeftButton);
    QTest::mouseClick(control<QLabel>(menu, "Label3"), Qt::LeftButton);

    // A click on a link leaves the keyboard in the name box.
    EXPECT_EQ(menu->focusWidget(), text1(menu));
    EXPECT_EQ(catcher.opened, (QList<QUrl>{QUrl(QStringLiteral("mailto:") + ContactMail),
                                           QUrl(QString::fromUtf8(ContactHomepage))}));
    EXPECT_EQ(control<QLabel>(menu, "lblMail")->text(), QString::fromUtf8(ContactMail));
    EXPECT_EQ(control<QLabel>(menu, "Label3")->text(), QString::fromUtf8(ContactHomepage));
}

TEST_F(MenuWindowTest, ControlsStandWhereTheLayoutPutsThem) {
    MenuWindow* menu = open();
    EXPECT_EQ(menu->objectName(), QStringLiteral("Velmor2"));
    EXPECT_EQ(menu->windowTitle(), Text(text::Title));
    EXPECT_EQ(menu->size(), ToQRect(layout::menu::Place).size());
    EXPECT_EQ(menu->minimumSize(), menu->maximumSize());
    EXPECT_FALSE(menu->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));

    // Places in the window's client area; the options stand in their frame.
    namespace menu_layout = layout::menu;
    std::vector<std::pair<QString, layout::Rect>> controls = {
        {"Image1", menu_layout::Image1},     {"MSWordArt1", menu_layout::MSWordArt1},
        {"Text1", menu_layout::Text1},       {"Frame1", menu_layout::Frame1},
        {"Command1", menu_layout::Command1},
    };
    const auto indexed = [&controls](const char* name, const auto& places, layout::Rect in) {
        for (std::size_t i = 0; i < places.size(); ++i) {
            const layout::Rect& place = places[i];
            controls.emplace_back(
                QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i),
                layout::Rect{in.x + place.x, in.y + place.y, place.width, place.height});
        }
    };
    indexed("Label2", menu_layout::Label2, {});
    indexed("Option1", menu_layout::Option1, menu_layout::Frame1);
    indexed("List1", menu_layout::List1, {});
    indexed("List2", menu_layout::List2, {});
    for (const auto& [name, place] : controls) {
        auto* widget = control<QWidget>(menu, name.toLatin1().constData());
        EXPECT_EQ(QRect(widget->mapTo(menu, QPoint(0, 0)), widget->size()), ToQRect(place))
            << name.toStdString();
    }
    // The credit line and the links size themselves to their texts from their corners.
    for (const auto& [name, place] :
         {std::pair{"Label1", menu_layout::Label1}, std::pair{"lblMail", menu_layout::LblMail},
          std::pair{"Label3", menu_layout::Label3}}) {
        EXPECT_EQ(control<QLabel>(menu, name)->pos(), ToQRect(place).topLeft()) << name;
    }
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

// Typing stops at twelve characters, but a name from the file replaces the whole content.
TEST_F(MenuWindowTest, ALongNameClickedInAListArrivesWhole) {
    const std::string longName = "Maximiliano Albuquerque";
    writeScoreFile(ScoreFileBytes({{longName, 80}}, {}, {}));
    MenuWindow* menu = open();
    QListWidget* names = list(menu, "List2(0)");

    QTest::mouseClick(names->viewport(), Qt::LeftButton, {},
                      names->visualItemRect(names->item(0)).center());
    EXPECT_EQ(text1(menu)->text(), QString::fromStdString(longName));

    // Typing may shorten it but never lengthen it.
    QTest::keyClick(text1(menu), Qt::Key_End);
    QTest::keyClick(text1(menu), Qt::Key_Backspace);
    QTest::keyClicks(text1(menu), QStringLiteral("ab"));
    EXPECT_EQ(text1(menu)->text(), QString::fromStdString(longName).chopped(1));

    text1(menu)->selectAll();
    QTest::keyClicks(text1(menu), QStringLiteral("ABCDEFGHIJKLM"));
    EXPECT_EQ(text1(menu)->text(), QStringLiteral("ABCDEFGHIJKL"));
}

// A name from the file may hold what cannot be typed (here the code page's undefined byte 0x81,
// read as a control character): it is still edited as any other.
TEST_F(MenuWindowTest, ANameThatCannotBeTypedCanStillBeEdited) {
    const std::string name = "Rui\xC2\x81S\xC3\xA1";
    state.Scores.PlayerName = name;
    MenuWindow* menu = open();
    EXPECT_EQ(text1(menu)->text(), QString::fromStdString(name));

    QTest::keyClick(text1(menu), Qt::Key_End);
    QTest::keyClick(text1(menu), Qt::Key_Backspace);
    QTest::keyClicks(text1(menu), QStringLiteral("o"));
    EXPECT_EQ(text1(menu)->text(), QString::fromUtf8("Rui\xC2\x81So"));
    text1(menu)->selectAll();
    QTest::keyClick(text1(menu), Qt::Key_Delete);
    EXPECT_EQ(text1(menu)->text(), QString());
}

TEST_F(MenuWindowTest, ALongNameOfTheLastGameComesBackWhole) {
    state.Scores.PlayerName = "Maximiliano Albuquerque";
    MenuWindow* menu = open();
    EXPECT_EQ(text1(menu)->text(), QStringLiteral("Maximiliano Albuquerque"));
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

// The play button's face stays grey whatever its state; a dotted black rectangle is the only
// sign of the focus.
TEST_F(MenuWindowTest, ThePlayButtonKeepsItsGreyFaceInEveryState) {
    MenuWindow* menu = activeMenu();
    auto* command1 = control<QPushButton>(menu, "Command1");
    const auto face = [command1] {
        QImage image = command1->grab().toImage();
        // Well inside the edge and the focus's dots, at the four corners of the face.
        const QRect face = image.rect().adjusted(8, 8, -8, -8);
        for (const QPoint point :
             {face.topLeft(), face.bottomLeft(), face.topRight(), face.bottomRight()}) {
            if (image.pixelColor(point) != ToQColor(layout::menu::Command1Face)) {
                ADD_FAILURE() << "not grey at " << point.x() << "," << point.y();
            }
        }
        return image;
    };
    ASSERT_TRUE(command1->isDefault());
    const QImage plain = face();

    // Focus by the keyboard: the style would show it by tinting the face.
    QTest::keyClick(text1(menu), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(command1->hasFocus());
    const QImage focused = face();
    int changed = 0;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            if (focused.pixel(x, y) != plain.pixel(x, y)) {
                ++changed;
                EXPECT_EQ(focused.pixelColor(x, y), QColor(Qt::black)) << x << "," << y;
            }
        }
    }
    EXPECT_GT(changed, 0) << "no sign of the focus";

    command1->setDown(true);
    face();
    command1->setDown(false);
}

// The icon and the speed frame's picture are PNG files read as such: showing the menu loads no
// image plugin to guess their format.
TEST_F(MenuWindowTest, ShowingTheMenuLoadsNoImagePlugin) {
    MenuWindow* menu = activeMenu();
    menu->grab();
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        EXPECT_EQ(line.find("/imageformats/"), std::string::npos) << line;
    }
}

// What a screen reader reads of each control, through the toolkit's accessibility interface.
struct Reading {
    QString name;
    QAccessible::Role role;
    QString accessibleName;
    QString description;
};

TEST_F(MenuWindowTest, AScreenReaderReadsEveryControlInPortuguese) {
    namespace menu_text = text::menu;
    MenuWindow* menu = open();
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(menu);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), Text(text::Title));
    std::vector<Reading> readings{
        {"Image1", QAccessible::Graphic, Text(menu_text::PictureName),
         Text(menu_text::PictureDescription)},
        {"MSWordArt1", QAccessible::Graphic, Text(text::Title), Text(menu_text::TitleDescription)},
        {"lblMail", QAccessible::Link, Text(ContactMail), Text(menu_text::MailDescription)},
        {"Label3", QAccessible::Link, Text(ContactHomepage), Text(menu_text::HomepageDescription)},
        {"Text1", QAccessible::EditableText, Text(menu_text::NameLabel),
         Text(menu_text::NameDescription).arg(12)},
        {"Frame1", QAccessible::Grouping, Text(menu_text::Speed), QString()},
        {"Command1", QAccessible::Button, Text(menu_text::Play), Text(menu_text::PlayDescription)},
    };
    // Each speed's option and tables, named by the speed and described by its word.
    for (int level = 0; level < 3; ++level) {
        const char* speed = menu_text::SpeedNames[level];
        const char* word = menu_text::SpeedAdjectives[level];
        readings.push_back({QStringLiteral("Option1(%1)").arg(level), QAccessible::RadioButton,
                            Text(speed), Text(menu_text::OptionDescription, word)});
        readings.push_back({QStringLiteral("List1(%1)").arg(level), QAccessible::List,
                            Text(menu_text::ScoresName, speed),
                            Text(menu_text::ScoresDescription, word)});
        readings.push_back({QStringLiteral("List2(%1)").arg(level), QAccessible::List,
                            Text(menu_text::NamesName, speed),
                            Text(menu_text::NamesDescription, word)});
    }
    for (const Reading& reading : readings) {
        const std::string name = reading.name.toStdString();
        QAccessibleInterface* control =
            QAccessible::queryAccessibleInterface(menu->findChild<QWidget*>(reading.name));
        ASSERT_NE(control, nullptr) << name;
        EXPECT_EQ(control->role(), reading.role) << name;
        EXPECT_EQ(control->text(QAccessible::Name).toStdString(),
                  reading.accessibleName.toStdString());
        EXPECT_EQ(control->text(QAccessible::Description).toStdString(),
                  reading.description.toStdString());
    }
}

TEST_F(MenuWindowTest, TheNameBoxIsLabelledByNome) {
    MenuWindow* menu = open();
    QAccessibleInterface* nameBox = QAccessible::queryAccessibleInterface(text1(menu));
    const auto labels = nameBox->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.first().first->object(), control<QLabel>(menu, "Label2(3)"));
}

// A screen reader may press a link, or focus it and press Enter or Space; neither Tab nor the
// mouse gives a link the focus.
class LinkKeyTest : public MenuWindowTest, public ::testing::WithParamInterface<Qt::Key> {};

TEST_P(LinkKeyTest, OpensTheFocusedLink) {
    UrlCatcher catcher;
    MenuWindow* menu = activeMenu();
    text1(menu)->setText(QStringLiteral("Ana"));
    QSignalSpy started(menu, &MenuWindow::gameRequested);
    auto* link = control<QLabel>(menu, "Label3");
    QAccessibleActionInterface* actions =
        QAccessible::queryAccessibleInterface(link)->actionInterface();
    ASSERT_NE(actions, nullptr);

    actions->doAction(QAccessibleActionInterface::setFocusAction());
    ASSERT_EQ(QApplication::focusWidget(), link);
    QTest::keyClick(link, GetParam());

    EXPECT_EQ(catcher.opened, QList<QUrl>{QUrl(QString::fromUtf8(ContactHomepage))});
    EXPECT_EQ(started.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, LinkKeyTest,
                         ::testing::Values(Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space),
                         [](const auto& info) {
                             return std::string(info.param == Qt::Key_Space   ? "Space"
                                                : info.param == Qt::Key_Enter ? "Enter"
                                                                              : "Return");
                         });

TEST_F(MenuWindowTest, AScreenReaderPressesALink) {
    UrlCatcher catcher;
    MenuWindow* menu = open();
    QAccessibleInterface* link =
        QAccessible::queryAccessibleInterface(control<QLabel>(menu, "lblMail"));
    ASSERT_NE(link->actionInterface(), nullptr);
    EXPECT_TRUE(link->state().focusable);

    link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());

    EXPECT_EQ(catcher.opened, QList<QUrl>{QUrl(QStringLiteral("mailto:") + ContactMail)});
    EXPECT_EQ(menu->focusWidget(), text1(menu));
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

#include "menu_window_test.moc"
