// The menu window: what it shows at the first start and back from a game, the speed choice, the
// name box and the names it refuses, the play button, a damaged file told once, and where its
// controls stand.
#include "ui/layout_qt.h"
#include "ui/menu_window.h"

#include "menu_window_fixture.h"
#include "message_box_probe.h"
#include "window_text.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace velmor {
namespace {

TEST_F(MenuWindowTest, FirstStartShowsEmptyTablesMediumAndAnEmptyFocusedNameBox) {
    MenuWindow* menu = open();

    for (const char* name :
         {"List1(0)", "List2(0)", "List1(1)", "List2(1)", "List1(2)", "List2(2)"}) {
        EXPECT_EQ(list(menu, name)->count(), 0) << name;
    }
    EXPECT_TRUE(option(menu, 1)->isChecked());
    // The load itself writes the default into the state: option 1 is checked, which is level 2.
    EXPECT_EQ(state.Scores.SpeedLevel, 2);
    EXPECT_TRUE(text1(menu)->text().isEmpty());
    EXPECT_EQ(menu->focusWidget(), text1(menu));
    // Opening the menu without a score file must not create one.
    EXPECT_FALSE(std::filesystem::exists(state.ScoreFile));
}

TEST_F(MenuWindowTest, ChoosingASpeedSetsItAndMovesTheFocusToTheNameBox) {
    MenuWindow* menu = open();
    // Moves the focus away from the name box, where it starts; otherwise the last check would pass
    // even if the click moved nothing.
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
    // A level set beforehand sends the load down its restoring path, the one that sets and clears
    // the flag. The click below goes to another option, so it is a real change of choice.
    state.Scores.SpeedLevel = 2;
    MenuWindow* menu = open();
    list(menu, "List2(0)")->setFocus();

    QTest::mouseClick(option(menu, 0), Qt::LeftButton);

    EXPECT_EQ(menu->focusWidget(), text1(menu));
}

// The play button sets the tick interval of the chosen speed.
class PlayTest : public MenuWindowTest,
                 public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(PlayTest, StartsTheGameAtTheChosenSpeed) {
    const auto [index, interval] = GetParam();
    MenuWindow* menu = open();
    // The click chooses the speed and, as a side effect, puts the focus in the name box; the keys
    // that follow are addressed to the box directly.
    QTest::mouseClick(option(menu, index), Qt::LeftButton);
    QTest::keyClicks(text1(menu), QStringLiteral("Ana"));
    QSignalSpy started(menu, &MenuWindow::gameRequested);

    QTest::mouseClick(control<QPushButton>(menu, "Command1"), Qt::LeftButton);

    EXPECT_EQ(started.count(), 1);
    // A faster choice means a shorter interval: 275, 125 and 40 for options 0, 1 and 2. The level
    // is the index plus 1.
    EXPECT_EQ(state.Game.TickInterval, interval);
    EXPECT_EQ(state.Scores.SpeedLevel, index + 1);
}

INSTANTIATE_TEST_SUITE_P(Speeds, PlayTest,
                         ::testing::Values(std::pair{0, 275}, std::pair{1, 125}, std::pair{2, 40}));

TEST_F(MenuWindowTest, TheNameIsKeptWithoutItsOuterSpaces) {
    MenuWindow* menu = open();
    // The space inside the name has to survive; just those at both ends are dropped.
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

// Nothing, one space, and twelve spaces, which is as many as can be typed into the box.
INSTANTIATE_TEST_SUITE_P(Names, NoNameTest,
                         ::testing::Values(std::string(), std::string(" "), std::string(12, ' ')));

TEST_F(MenuWindowTest, TheNameBoxTakesTwelveCharacters) {
    MenuWindow* menu = open();
    // Thirteen letters are typed; the last, M, finds the box full and is dropped.
    QTest::keyClicks(text1(menu), QStringLiteral("ABCDEFGHIJKLM"));
    EXPECT_EQ(text1(menu)->text(), QStringLiteral("ABCDEFGHIJKL"));
}

// The file keeps names in Windows-1252: what it cannot hold, and control characters, are refused.
struct CharacterCase {
    const char* what;
    const char* typed; // UTF-8
    // Whether the typed text must arrive unchanged; a shortened or altered text counts as not
    // taken.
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
    // insert() has the result checked as typed input is, which setText() would skip. The string
    // goes in as one piece, so a single refused character keeps the whole of it out.
    text1(menu)->insert(QString::fromUtf8(characters.typed));
    EXPECT_EQ(text1(menu)->text() == QString::fromUtf8(characters.typed), characters.taken);
}

// The euro sign and Œ have a place in Windows-1252, while Ł has none. A character outside the
// basic plane takes two UTF-16 units in a QString, so a check made unit by unit meets two
// surrogates. The longest text here stays below twelve characters, so the length limit plays no
// part.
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

// Typing stops at twelve characters, but a name from the file replaces the whole content.
TEST_F(MenuWindowTest, ALongNameClickedInAListArrivesWhole) {
    // 23 characters, well above the twelve that can be typed.
    const std::string longName = "Maximiliano Albuquerque";
    writeScoreFile(ScoreFileBytes({{longName, 80}}, {}, {}));
    MenuWindow* menu = open();
    QListWidget* names = list(menu, "List2(0)");

    QTest::mouseClick(names->viewport(), Qt::LeftButton, {},
                      names->visualItemRect(names->item(0)).center());
    EXPECT_EQ(text1(menu)->text(), QString::fromStdString(longName));

    // Typing may shorten it but never lengthen it.
    QTest::keyClick(text1(menu), Qt::Key_End);
    // This leaves 22 characters, still over the limit, so both letters typed next are refused.
    QTest::keyClick(text1(menu), Qt::Key_Backspace);
    QTest::keyClicks(text1(menu), QStringLiteral("ab"));
    EXPECT_EQ(text1(menu)->text(), QString::fromStdString(longName).chopped(1));

    // With everything selected, the first letter replaces the long name, and the usual limit
    // applies again: the thirteenth letter is dropped.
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
    // The load puts this name back into the box, and the typing limit must not cut it there
    // either.
    state.Scores.PlayerName = "Maximiliano Albuquerque";
    MenuWindow* menu = open();
    EXPECT_EQ(text1(menu)->text(), QStringLiteral("Maximiliano Albuquerque"));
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
    // Grabbing paints the whole window, so the pictures have to be decoded before the check.
    menu->grab();
    // On Linux this lists the files mapped into the process, and a loaded plugin appears with its
    // path. It covers the whole process, so a plugin still loaded from an earlier test would count
    // too.
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        EXPECT_EQ(line.find("/imageformats/"), std::string::npos) << line;
    }
}

} // namespace
} // namespace velmor
