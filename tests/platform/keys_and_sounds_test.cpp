#include "core/game.h"
#include "platform/sound.h"
#include "platform/virtual_key.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

namespace velmor {
namespace {

TEST(VirtualKeyCode, IsTheSystemsCodeWhateverTheModifiers) {
    const struct {
        Qt::Key key{};
        Qt::KeyboardModifiers modifiers;
        int code = 0;
    } cases[] = {
        {Qt::Key_P, Qt::NoModifier, VK_P},
        {Qt::Key_P, Qt::ShiftModifier, VK_P},
        {Qt::Key_Left, Qt::NoModifier, VK_LEFT},
        {Qt::Key_Up, Qt::NoModifier, VK_UP},
        {Qt::Key_Right, Qt::NoModifier, VK_RIGHT},
        {Qt::Key_Down, Qt::NoModifier, VK_DOWN},
        {Qt::Key_Left, Qt::ControlModifier, VK_LEFT},
        {Qt::Key_Down, Qt::AltModifier, VK_DOWN},
        {Qt::Key_A, Qt::NoModifier, 65},
        {Qt::Key_7, Qt::NoModifier, 55},
        {Qt::Key_7, Qt::KeypadModifier, 103},
        {Qt::Key_Space, Qt::NoModifier, 32},
        {Qt::Key_Return, Qt::NoModifier, 13},
        {Qt::Key_Escape, Qt::NoModifier, 27},
        {Qt::Key_F1, Qt::NoModifier, 112},
        {Qt::Key_Tab, Qt::NoModifier, 9},
        {Qt::Key_Exclam, Qt::ShiftModifier, 0},
    };
    for (const auto& c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers);
        EXPECT_EQ(VirtualKeyCode(event), c.code) << "Qt key 0x" << std::hex << c.key;
    }
}

// Under a layout of another alphabet the key where P stands gives its own letter; the key's place
// (X11's and Wayland's number 33) still makes it P. A Latin layout keeps its own letters.
TEST(VirtualKeyCode, IsTheLatinLetterOfTheKeysPlaceUnderAnotherAlphabet) {
    constexpr quint32 PlaceOfP = 33;
    const struct {
        int key;
        const char* text;
        quint32 place;
        int code;
    } cases[] = {
        {0x0417, "з", PlaceOfP, VK_P},      // Russian ze
        {0x03A0, "π", PlaceOfP, VK_P},      // Greek pi
        {0x05E4, "פ", PlaceOfP, VK_P},      // Hebrew pe
        {0x0424, "ф", 38, 65},              // Russian ef where A stands
        {Qt::Key_L, "l", PlaceOfP, 76},     // Dvorak's L where P stands
        {0x0425, "х", 34, 0},               // Russian kha, where no letter stands
        {Qt::Key_Exclam, "!", PlaceOfP, 0}, // not a letter
    };
    for (const auto& c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.key, Qt::NoModifier, c.place, 0, 0,
                              QString::fromUtf8(c.text));
        EXPECT_EQ(VirtualKeyCode(event), c.code) << c.text;
    }
}

// Runs with a fresh empty directory as the current one.
class FindSoundTest : public ::testing::Test {
public:
    FindSoundTest() : m_previous(QDir::currentPath()) { QDir::setCurrent(m_dir.path()); }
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
    EXPECT_EQ(FindSound("row.wav"), QFileInfo(m_dir.filePath("row.wav")).absoluteFilePath());
}

TEST_F(FindSoundTest, TakesTheBundledCopyWhereTheCurrentDirectoryHasNone) {
    EXPECT_EQ(FindSound("row.wav"), ":/assets/row.wav");
    EXPECT_EQ(FindSound("gameover.wav"), ":/assets/gameover.wav");
}

TEST_F(FindSoundTest, FindsNothingForAFileThatIsNowhere) {
    EXPECT_TRUE(FindSound("nowhere.wav").isEmpty());
}

// Sends what the process writes to its standard error into a file for as long as it lives.
class StandardErrorCatcher {
public:
    explicit StandardErrorCatcher(const QString& path)
        : m_file(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_TRUNC, 0600)),
          m_saved(::dup(STDERR_FILENO)) {
        std::fflush(stderr);
        ::dup2(m_file, STDERR_FILENO);
    }
    ~StandardErrorCatcher() {
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        ::close(m_file);
    }
    StandardErrorCatcher(const StandardErrorCatcher&) = delete;
    StandardErrorCatcher& operator=(const StandardErrorCatcher&) = delete;

private:
    int m_file;
    int m_saved;
};

// Environment variables set for as long as it lives, then put back as they were.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::initializer_list<std::pair<const char*, QByteArray>> values) {
        for (const auto& [name, value] : values) {
            m_saved.emplace_back(name, qEnvironmentVariableIsSet(name)
                                           ? std::optional<QByteArray>(qgetenv(name))
                                           : std::nullopt);
            qputenv(name, value);
        }
    }
    ~ScopedEnvironment() {
        for (const auto& [name, value] : m_saved) {
            if (value) {
                qputenv(name, *value);
            } else {
                qunsetenv(name);
            }
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::vector<std::pair<const char*, std::optional<QByteArray>>> m_saved;
};

using SoundPlayerTest = FindSoundTest;

// Both sounds, bundled, through the sound library's ALSA backend on a card that no machine has:
// nothing reaches the terminal and nothing is written to the temporary folder, not even while
// the player lives.
TEST_F(SoundPlayerTest, BundledSoundsWithoutACardLeaveNoFileAndPrintNothing) {
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    const ScopedEnvironment environment{{"TMPDIR", QFile::encodeName(temporary.path())},
                                        {"CANBERRA_DRIVER", "alsa"},
                                        {"ALSA_CARD", "VelmorNoSuchCard"}};
    const QString printed = m_dir.filePath("stderr");
    {
        SoundPlayer player;
        const StandardErrorCatcher catcher(printed);
        player.play("row.wav");
        player.play("gameover.wav");
        player.play("row.wav");
        EXPECT_TRUE(QDir(temporary.path()).isEmpty());
    }
    QFile caught(printed);
    ASSERT_TRUE(caught.open(QIODevice::ReadOnly));
    EXPECT_EQ(caught.readAll().toStdString(), "");
}

} // namespace
} // namespace velmor
