#include "scores/score_file.h"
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

TEST_F(HeldScoreFile, ASaveGivesUpOnAFileHeldLongerAndLeavesItWhole) {
    const HANDLE held = Hold(NoDeleteSharing);
    const ScoreFileWrite write = WriteScoreFile(ScoreState{}, m_path);
    CloseHandle(held);
    EXPECT_FALSE(write.Ok);
    EXPECT_EQ(write.Reason, "permissão negada");
    ExpectKeptWhole();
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
              "Não foi possível ler os recordes em " + m_path.string() + ": permissão negada.");
    EXPECT_FALSE(write.Ok);
    EXPECT_EQ(write.Reason, "o arquivo existente não pode ser lido (permissão negada)");
    ExpectKeptWhole();
}

} // namespace
} // namespace velmor::scoretest
