/*
 * Checks two platform helpers: the mapping from a Qt key event to a numeric key code, and the
 * search that turns a sound's file name into a path. The second needs a fixture that swaps the
 * current directory, because the search looks there before it falls back to the bundled copies.
 */
#include "platform/sound.h"
#include "platform/virtual_key.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velmor {
namespace {

TEST(VirtualKeyCode, IsTheSystemsCodeWhateverTheModifiers) {
    const struct {
        Qt::Key key{};
        Qt::KeyboardModifiers modifiers;
        int code = 0;
    } cases[] = {
        {Qt::Key_P, Qt::NoModifier, 80},         {Qt::Key_P, Qt::ShiftModifier, 80},
        {Qt::Key_Left, Qt::NoModifier, 37},      {Qt::Key_Up, Qt::NoModifier, 38},
        {Qt::Key_Right, Qt::NoModifier, 39},     {Qt::Key_Down, Qt::NoModifier, 40},
        {Qt::Key_Left, Qt::ControlModifier, 37}, {Qt::Key_Down, Qt::AltModifier, 40},
        {Qt::Key_A, Qt::NoModifier, 65},         {Qt::Key_7, Qt::NoModifier, 55},
        {Qt::Key_7, Qt::KeypadModifier, 103},    {Qt::Key_Space, Qt::NoModifier, 32},
        {Qt::Key_Return, Qt::NoModifier, 13},    {Qt::Key_Escape, Qt::NoModifier, 27},
        {Qt::Key_F1, Qt::NoModifier, 112},       {Qt::Key_Tab, Qt::NoModifier, 9},
        {Qt::Key_Exclam, Qt::ShiftModifier, 0},
    };
    // A 7 gives 55 plain and 103 with the keypad modifier, while Shift, Control and Alt leave the
    // codes listed with them unchanged; the exclamation mark gives 0.
    for (const auto& c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers);
        EXPECT_EQ(VirtualKeyCode(event), c.code) << "Qt key 0x" << std::hex << c.key;
    }
}

// Runs with a fresh empty directory as the current one.
class FindSoundTest : public ::testing::Test {
public:
    FindSoundTest() : m_previous(QDir::currentPath()) { QDir::setCurrent(m_dir.path()); }
    // The body runs before the members are destroyed, so the process has left the temporary
    // directory by the time m_dir removes it.
    ~FindSoundTest() override { QDir::setCurrent(m_previous); }
    FindSoundTest(const FindSoundTest&) = delete;
    FindSoundTest& operator=(const FindSoundTest&) = delete;

protected:
    QTemporaryDir m_dir;
    QString m_previous;
};

TEST_F(FindSoundTest, TakesTheFileInTheCurrentDirectoryFirst) {
    QFile file(m_dir.filePath("row.wav"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file is empty, so its presence is enough; a bundled row.wav exists too, which makes this
    // a test of the order.
    EXPECT_EQ(FindSound("row.wav"), QFileInfo(m_dir.filePath("row.wav")).absoluteFilePath());
}

TEST_F(FindSoundTest, TakesTheBundledCopyWhereTheCurrentDirectoryHasNone) {
    EXPECT_EQ(FindSound("row.wav"), ":/assets/row.wav");
    EXPECT_EQ(FindSound("gameover.wav"), ":/assets/gameover.wav");
}

TEST_F(FindSoundTest, FindsNothingForAFileThatIsNowhere) {
    EXPECT_TRUE(FindSound("nowhere.wav").isEmpty());
}

} // namespace
} // namespace velmor
