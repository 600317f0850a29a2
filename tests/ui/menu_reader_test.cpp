// The menu as a screen reader reads it, and its links, opened by the mouse, by the keys or by the
// reader.
#include "look/settings.h"
#include "ui/menu_window.h"

#include "menu_window_fixture.h"
#include "window_text.h"

#include <QAccessible>
#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QObject>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmor {
namespace {

// Takes the addresses that the program asks the desktop to open, while it lives.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    // Registers this object for each scheme by the slot's name, which Qt looks up at run time:
    // renaming open() without changing the string here would compile and yet catch nothing. The
    // handlers are global to the process, so a catcher must exist before a link is opened.
    UrlCatcher() {
        for (const char* scheme : Schemes) {
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
        }
    }
    // Takes the global handlers back, or later openings would be sent to an object that no longer
    // exists.
    ~UrlCatcher() override {
        for (const char* scheme : Schemes) {
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        }
    }
    Q_DISABLE_COPY_MOVE(UrlCatcher)

    QList<QUrl> opened;

public slots: // NOLINT(readability-redundant-access-specifiers): moc reads the slots section
    // Keeps the order of opening and any repeats, so a test that compares the whole list also
    // fails when one action opens a link twice.
    void open(const QUrl& url) { opened << url; }

private:
    static constexpr const char* Schemes[] = {"mailto", "https", "http"};
};

TEST_F(MenuWindowTest, TheLinksOpenTheContactAddresses) {
    UrlCatcher catcher;
    MenuWindow* menu = open();

    // With no position given, the click lands in the middle of the label, so the link's text has
    // to cover that point.
    QTest::mouseClick(control<QLabel>(menu, "lblMail"), Qt::LeftButton);
    QTest::mouseClick(control<QLabel>(menu, "Label3"), Qt::LeftButton);

    // A click on a link leaves the keyboard in the name box.
    EXPECT_EQ(menu->focusWidget(), text1(menu));
    EXPECT_EQ(catcher.opened, (QList<QUrl>{QUrl(QStringLiteral("mailto:") + ContactMail),
                                           QUrl(QString::fromUtf8(ContactHomepage))}));
    EXPECT_EQ(control<QLabel>(menu, "lblMail")->text(), QString::fromUtf8(ContactMail));
    EXPECT_EQ(control<QLabel>(menu, "Label3")->text(), QString::fromUtf8(ContactHomepage));
}

// What a screen reader reads of each control, through the toolkit's accessibility interface.
struct Reading {
    // The object name, by which the test finds the control and marks its failures; what the screen
    // reader says is in accessibleName.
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
        // The level counts from 0 in the object names as well as in the text arrays: level 2 gives
        // Option1(2), List1(2) and List2(2), all with the third speed's words.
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
        // Ends the test at the first control without an interface, since the checks below
        // dereference it; those only record a mismatch and let the loop go on to the next control.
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
    // Guards the first() below, which needs a list that is not empty. Each entry pairs the related
    // object's interface with the kind of relation, hence the second first.
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.first().first->object(), control<QLabel>(menu, "Label2(3)"));
}

// A screen reader may press a link, or focus it and press Enter or Space; neither Tab nor the
// mouse gives a link the focus.
class LinkKeyTest : public MenuWindowTest, public ::testing::WithParamInterface<Qt::Key> {};

TEST_P(LinkKeyTest, OpensTheFocusedLink) {
    UrlCatcher catcher;
    // The window has to be active, because QApplication::focusWidget() below gives null while no
    // window of the program has the focus.
    MenuWindow* menu = activeMenu();
    // With an empty name the game would be refused anyway, and the count of 0 at the end would
    // prove nothing about the key.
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
    // The play button is the window's default button, so a Return that the link let through could
    // start a game.
    EXPECT_EQ(started.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, LinkKeyTest,
                         ::testing::Values(Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space),
                         [](const auto& info) {
                             // Test names must differ within the suite. Return is what remains for
                             // any key not named here, so a further key in Values needs its own
                             // branch.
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

    // Pressed without being focused first: the link opens all the same, and the focus stays in the
    // name box.
    link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());

    EXPECT_EQ(catcher.opened, QList<QUrl>{QUrl(QStringLiteral("mailto:") + ContactMail)});
    EXPECT_EQ(menu->focusWidget(), text1(menu));
}

} // namespace
} // namespace velmor

#include "menu_reader_test.moc"
