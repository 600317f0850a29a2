/*
 * Gives each test a menu window over its own program state, with a score file path in a temporary
 * folder. A test first fills the state or writes the file, then opens the window, which works on
 * that same state, and finds the controls by object name. Opened windows are remembered and
 * deleted when the test ends. The free functions build the bytes of a score file and read back a
 * list's rows.
 */
#pragma once

// The menu window opened on a score file of the test's own, and the score files its tests make.
#include "ui/menu_window.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace velmor {

struct Entry {
    std::string name;
    int score;
};
using Level = std::vector<Entry>;

// A sign column, the digits, a space and a line end: 80 gives " 80 \r\n" and -5 gives "-5 \r\n".
inline std::string Number(int value) {
    std::string line = value < 0 ? "-" : " ";
    line += std::to_string(value < 0 ? -value : value);
    line += " \r\n";
    return line;
}

// The bytes of a score file holding the three levels.
inline std::string ScoreFileBytes(const Level& slow, const Level& medium, const Level& fast) {
    std::string bytes;
    // The three counts come before any entry, so an empty level still has its 0.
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

inline QStringList Items(const QListWidget* list) {
    QStringList items;
    for (int row = 0; row < list->count(); ++row) {
        items << list->item(row)->text();
    }
    return items;
}

class MenuWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        state.ScoreFile = std::filesystem::path(m_folder.path().toStdString()) / "Velmor.dat";
        state.Seed = 7;
    }

    void TearDown() override {
        // A window already destroyed has left a null pointer here, and deleting null does nothing.
        for (const QPointer<MenuWindow>& menu : m_menus) {
            delete menu.data();
        }
    }

    void writeScoreFile(const std::string& bytes) const {
        // Binary mode keeps each \r\n as given; the temporary stream closes the file at once.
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
        // Records the failure but still returns null to the caller.
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    static QListWidget* list(MenuWindow* menu, const char* name) {
        return control<QListWidget>(menu, name);
    }

    static QLineEdit* text1(MenuWindow* menu) { return control<QLineEdit>(menu, "Text1"); }

    // The index counts from 0, the speed level in the state from 1.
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

} // namespace velmor
