#include "scores/score_file.h"
#include "scores/score_messages.h"
#include "scores/score_record.h"
#include "scores/score_system.h"

#include "score_test_support.h"

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <io.h>
#include <windows.h>

namespace velmor::scoretest {
namespace {

// Another program (a virus scanner, an indexer, a backup) holding the score file open, as
// Windows lets a program keep others from replacing the file meanwhile.
class HeldScoreFile : public ScoreFileTest {
protected:
    void SetUp() override {
        ScoreFileTest::SetUp();
        m_path = InFolder("Velmor.dat");
        WriteBytes(m_path, ExampleBytes);
    }

    HANDLE Hold(DWORD sharing) const {
        const HANDLE held = CreateFileW(m_path.c_str(), GENERIC_READ, sharing, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        EXPECT_NE(held, INVALID_HANDLE_VALUE);
        return held;
    }

    // Saves while another program holds the file, and lets go of it a moment after the save began.
    ScoreFileWrite SaveLettingGoAfterAMoment(const std::function<void()>& letGo) const {
        std::thread later([&letGo] {
            Sleep(300);
            letGo();
        });
        const ScoreFileWrite write = WriteScoreFile(ScoreState{}, m_path);
        later.join();
        return write;
    }

    void ExpectKeptWhole() const {
        EXPECT_EQ(ReadBytes(m_path), ExampleBytes);
        EXPECT_EQ(FolderNames(m_folder), std::vector<std::string>{"Velmor.dat"});
    }

    std::filesystem::path m_path;
};

const std::string NoEntries = " 0 \r\n 0 \r\n 0 \r\n";
constexpr DWORD NoDeleteSharing = FILE_SHARE_READ | FILE_SHARE_WRITE;

TEST_F(HeldScoreFile, ASaveWaitsForAProgramThatHoldsTheFileForAMoment) {
    const HANDLE held = Hold(NoDeleteSharing);
    const ScoreFileWrite write = SaveLettingGoAfterAMoment([held] { CloseHandle(held); });
    EXPECT_TRUE(write.Ok) << write.Reason;
    EXPECT_EQ(ReadBytes(m_path), NoEntries);
    EXPECT_EQ(FolderNames(m_folder), std::vector<std::string>{"Velmor.dat"});
}

TEST_F(HeldScoreFile, ASaveGivesUpOnAFileHeldLongerAndSaysItIsInUse) {
    const HANDLE held = Hold(NoDeleteSharing);
    const ScoreFileWrite write = WriteScoreFile(ScoreState{}, m_path);
    CloseHandle(held);
    EXPECT_FALSE(write.Ok);
    EXPECT_EQ(write.Reason, file_text::InUse);
    ExpectKeptWhole();
}

// Starts hold_file, built beside this test, to hold the file sharing nothing for the time given,
// and returns once it holds it: its process.
HANDLE HoldInAnotherProgram(const std::filesystem::path& path, int milliseconds) {
    std::wstring helper(MAX_PATH, L'\0');
    helper.resize(GetModuleFileNameW(nullptr, helper.data(), MAX_PATH));
    helper = (std::filesystem::path(helper).parent_path() / L"hold_file.exe").wstring();
    std::wstring command =
        L"\"" + helper + L"\" \"" + path.wstring() + L"\" " + std::to_wstring(milliseconds);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    EXPECT_NE(CreateProcessW(helper.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                             nullptr, &startup, &started),
              0);
    CloseHandle(started.hThread);
    // Held once no one else may open it.
    for (int look = 0; look < 1000; ++look) {
        const HANDLE probe = CreateFileW(path.c_str(), GENERIC_READ,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (probe == INVALID_HANDLE_VALUE) {
            break;
        }
        CloseHandle(probe);
        Sleep(5);
    }
    return started.hProcess;
}

// A scanner that opens the file for itself alone as a game ends: every step of the save, the
// reading of the file first, waits for it as the replacing does, and the record is kept.
TEST_F(HeldScoreFile, AGamesRecordWaitsForAProgramThatLetsNoOneOpenTheFileForAMoment) {
    const HANDLE holder = HoldInAnotherProgram(m_path, 1000);
    ScoreState state;
    state.SpeedLevel = 3;
    state.PlayerName = "Ana";
    const GameRecord record = RecordGameResult(state, 500, m_path);
    WaitForSingleObject(holder, INFINITE);
    DWORD held = 1;
    GetExitCodeProcess(holder, &held);
    CloseHandle(holder);
    EXPECT_EQ(held, 0U);
    EXPECT_EQ(ReadFailureMessage(m_path, record.Read), "");
    EXPECT_TRUE(record.Write.Ok) << record.Write.Reason;
    EXPECT_EQ(ReadBytes(m_path), " 2 \r\n 0 \r\n 2 \r\nAna\r\n 120 \r\nRui\r\n 80 \r\n"
                                 "Bia\r\n 450 \r\nAna\r\n 500 \r\n");
    EXPECT_EQ(FolderNames(m_folder), std::vector<std::string>{"Velmor.dat"});
}

// Another copy of the game reading the scores for its menu keeps no one from saving.
TEST_F(HeldScoreFile, AReadingCopyLetsAnotherSave) {
    const int reading = OpenForReading(m_path);
    ASSERT_GE(reading, 0);
    const ScoreFileWrite write = SaveLettingGoAfterAMoment([reading] { _close(reading); });
    EXPECT_TRUE(write.Ok) << write.Reason;
    EXPECT_EQ(ReadBytes(m_path), NoEntries);
}

// A file that a program holds open for itself alone cannot be read: it is not damaged, and no
// save replaces it.
TEST_F(HeldScoreFile, AFileNoOneElseMayOpenIsToldAsUnreadableAndKept) {
    const HANDLE held = Hold(0);
    ScoreState state;
    const ScoreFileRead read = ReadScoreFile(state, m_path);
    const ScoreFileWrite write = WriteScoreFile(ScoreState{}, m_path);
    CloseHandle(held);
    EXPECT_FALSE(read.Damaged);
    EXPECT_EQ(ReadFailureMessage(m_path, read),
              Filled(file_text::CannotRead, {m_path.string(), file_text::InUse}));
    EXPECT_FALSE(write.Ok);
    EXPECT_EQ(write.Reason, Filled(file_text::UnreadableOldFile, {file_text::InUse}));
    ExpectKeptWhole();
}

struct WindowsReason {
    DWORD Code;
    const char* Reason;
};

class WindowsReasons : public ::testing::TestWithParam<WindowsReason> {};

// Windows' own errors read as the reasons Linux gives for the same faults.
TEST_P(WindowsReasons, ReadAsTheGamesOwnText) {
    EXPECT_EQ(ReasonText(WindowsError(GetParam().Code)), GetParam().Reason);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WindowsReasons,
    ::testing::Values(WindowsReason{ERROR_ACCESS_DENIED, file_text::PermissionDenied},
                      WindowsReason{ERROR_SHARING_VIOLATION, file_text::InUse},
                      WindowsReason{ERROR_LOCK_VIOLATION, file_text::InUse},
                      WindowsReason{ERROR_DISK_FULL, file_text::NoSpace},
                      WindowsReason{ERROR_HANDLE_DISK_FULL, file_text::NoSpace},
                      WindowsReason{ERROR_WRITE_PROTECT, file_text::ReadOnlyDisk},
                      WindowsReason{ERROR_PATH_NOT_FOUND, file_text::NoFolder},
                      WindowsReason{ERROR_FILENAME_EXCED_RANGE, file_text::PathTooLong},
                      WindowsReason{ERROR_NOT_READY, file_text::NoDisk},
                      WindowsReason{ERROR_NOT_SAME_DEVICE, file_text::OtherDisk},
                      WindowsReason{ERROR_CRC, file_text::DiskError}));

// Windows denies the replacing of a folder as it denies the replacing of a file in use: the
// player is told there is a folder, as on Linux, and the save does not wait for it.
TEST_F(ScoreFileTest, AFolderInTheFilesPlaceIsToldAsAFolder) {
    const std::filesystem::path path = InFolder("Velmor.dat");
    std::filesystem::create_directory(path);
    const ScoreFileWrite write = WriteScoreFile(ScoreState{}, path);
    EXPECT_FALSE(write.Ok);
    EXPECT_EQ(write.Reason, file_text::FolderInTheWay);
    EXPECT_EQ(FolderNames(m_folder), std::vector<std::string>{"Velmor.dat"});
}

// A file the player made read-only (attrib +r) is refused with that reason and left as it is.
TEST_F(ScoreFileTest, AReadOnlyFileIsToldAsReadOnlyAndKept) {
    const std::filesystem::path path = InFolder("Velmor.dat");
    WriteBytes(path, ExampleBytes);
    ASSERT_NE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY), 0);
    const ScoreFileWrite write = WriteScoreFile(ScoreState{}, path);
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_FALSE(write.Ok);
    EXPECT_EQ(write.Reason, file_text::ReadOnlyFile);
    EXPECT_EQ(ReadBytes(path), ExampleBytes);
    EXPECT_EQ(FolderNames(m_folder), std::vector<std::string>{"Velmor.dat"});
}

// The read-only attribute is told before a game, as the save would tell it.
TEST_F(ScoreFileTest, AReadOnlyFileIsToldBeforeASave) {
    const std::filesystem::path path = InFolder("Velmor.dat");
    WriteBytes(path, ExampleBytes);
    ASSERT_NE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY), 0);
    const ScoreFileWrite told = CheckScoreFileTakesSaves(path);
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_FALSE(told.Ok);
    EXPECT_EQ(told.Reason, "o arquivo só permite leitura");
}

// The attributes a player gives the file (attrib +h +s +i) outlast the save that replaces it; the
// archive attribute is set, as every write on Windows sets it, for a backup to take the new file.
TEST_F(ScoreFileTest, ASaveKeepsTheFilesAttributes) {
    const std::filesystem::path path = InFolder("Velmor.dat");
    WriteBytes(path, ExampleBytes);
    constexpr DWORD Given =
        FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    ASSERT_NE(SetFileAttributesW(path.c_str(), Given), 0);
    // What the file system keeps of them: wine's keeps no not-indexed attribute.
    const DWORD held = GetFileAttributesW(path.c_str());
    ASSERT_NE(held & FILE_ATTRIBUTE_HIDDEN, 0U);

    const ScoreFileWrite write = WriteScoreFile(ScoreState{}, path);

    EXPECT_TRUE(write.Ok) << write.Reason;
    EXPECT_EQ(ReadBytes(path), NoEntries);
    EXPECT_EQ(GetFileAttributesW(path.c_str()), held | FILE_ATTRIBUTE_ARCHIVE);
}

// Letters of no ANSI code page in the folders' names: the file is where the path names it.
TEST_F(ScoreFileTest, APathOfAnyLettersIsReadAndWrittenWhereItNames) {
    const std::filesystem::path path =
        m_folder / L"\u0141\u00f3d\u017a" / L"Euro\u20ac" / "Velmor.dat";
    ASSERT_TRUE(WriteScoreFile(StateOf(ExampleTables), path).Ok);
    EXPECT_EQ(ReadBytes(path), ExampleBytes);
    ScoreState state;
    EXPECT_FALSE(ReadScoreFile(state, path).Damaged);
    EXPECT_EQ(TablesOf(state), ExampleTables);
    const auto names = std::vector<std::filesystem::path>(
        std::filesystem::directory_iterator(m_folder), std::filesystem::directory_iterator());
    ASSERT_EQ(names.size(), 1U);
    EXPECT_EQ(names[0].filename().wstring(), L"\u0141\u00f3d\u017a");
}

} // namespace
} // namespace velmor::scoretest
