/*
 * Checks what the player meets at the menu when the program starts: a warning where the score file
 * could not be written, no box where its folder can be made, and a former file's records while the
 * new one is missing. Each test prepares paths in a temporary folder, arms a message box probe and
 * only then calls start, since a box opened there blocks until it is answered.
 */
#include "texts/fill.h"
#include "ui/menu_window.h"
#include "ui/program.h"

#include "message_box_probe.h"
#include "window_text.h"

#include <QApplication>
#include <QListWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace velmor {
namespace {

namespace fs = std::filesystem;

class ProgramStartTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }

    void TearDown() override {
        // The menu is still there after start returns, so it is deleted here to keep it out of the
        // next test's search. The list is a copy, so deleting a window does not disturb the loop.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (qobject_cast<MenuWindow*>(window) != nullptr) {
                delete window;
            }
        }
    }

    fs::path inFolder(const char* name) const {
        return fs::path(m_folder.path().toStdString()) / name;
    }

    // Starts the program at the menu and lets the menu's first moments run.
    static void start(const fs::path& scoreFile, const fs::path& formerScoreFile = {}) {
        Program program(scoreFile, formerScoreFile, 7);
        program.start();
        // One pass may queue work for the next, hence several rounds. A box opened in a round runs
        // its own event loop, where the probe's timer fires and answers it, and the round then
        // goes on.
        for (int round = 0; round < 12; ++round) {
            QCoreApplication::processEvents();
        }
    }

private:
    QTemporaryDir m_folder;
};

TEST_F(ProgramStartTest, AScoreFolderThatCannotBeMadeIsToldAtTheMenuBeforeAGame) {
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // program tries to make a folder beneath it.
    std::ofstream(inFolder("blocked")) << "a file where the folder should be";
    const fs::path scoreFile = inFolder("blocked") / "Velmor" / "Velmor.dat";
    MessageBoxProbe box(ClickButton(Text(text::message_box::Ok)));

    start(scoreFile);

    ASSERT_TRUE(box.seen());
    EXPECT_EQ(box.seen()->text.toStdString(),
              text::Filled(text::score_file::CannotWrite,
                           {scoreFile.string(), text::score_file::NotAFolder}));
    EXPECT_EQ(box.seen()->icon, QMessageBox::Warning);
}

// A folder in the score file's place takes no record: the player hears of it at the menu, in the
// words the game's end would use.
TEST_F(ProgramStartTest, AScoreFileThatNoSaveCanReplaceIsToldAtTheMenuBeforeAGame) {
    const fs::path scoreFile = inFolder("Velmor.dat");
    // The parent folder exists here, so the reason told is the folder in the way, not a broken
    // path.
    fs::create_directory(scoreFile);
    MessageBoxProbe box(ClickButton(Text(text::message_box::Ok)));

    start(scoreFile);

    ASSERT_TRUE(box.seen());
    EXPECT_EQ(box.seen()->text.toStdString(),
              text::Filled(text::score_file::CannotWrite,
                           {scoreFile.string(), text::score_file::FolderInTheWay}));
    EXPECT_EQ(box.seen()->icon, QMessageBox::Warning);
}

TEST_F(ProgramStartTest, TheScoreFolderIsMadeAtStartWithoutAWord) {
    const fs::path scoreFile = inFolder("new") / "Velmor" / "Velmor.dat";
    // No box is expected, but the probe would answer one and note it, so the test fails instead of
    // hanging.
    MessageBoxProbe box(ClickButton(Text(text::message_box::Ok)));

    start(scoreFile);

    EXPECT_FALSE(box.seen());
    EXPECT_TRUE(fs::is_directory(scoreFile.parent_path()));
    EXPECT_FALSE(fs::exists(scoreFile));
}

// A player of an earlier version sees the records it kept at the first start, before any game
// has written the new file.
TEST_F(ProgramStartTest, TheMenuShowsTheFormerFilesRecordsWhileTheScoreFileIsNotThere) {
    const fs::path former = inFolder("Former.dat");
    // Binary mode keeps each \r\n exactly as written on every platform.
    std::ofstream(former, std::ios::binary) << " 1 \r\n 0 \r\n 0 \r\nAna\r\n 120 \r\n";
    const fs::path scoreFile = inFolder("new") / "Velmor" / "Velmor.dat";
    MessageBoxProbe box(ClickButton(Text(text::message_box::Ok)));

    start(scoreFile, former);

    EXPECT_FALSE(box.seen());
    QListWidget* names = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<MenuWindow*>(window) != nullptr) {
            names = window->findChild<QListWidget*>(QStringLiteral("List2(0)"));
        }
    }
    ASSERT_NE(names, nullptr);
    // Must hold before item(0) is used, which is null for an empty list.
    ASSERT_EQ(names->count(), 1);
    EXPECT_EQ(names->item(0)->text(), QStringLiteral("Ana"));
    EXPECT_FALSE(fs::exists(scoreFile));
}

} // namespace
} // namespace velmor
