#include "scores/score_file.h"

#include "score_test_support.h"

#include <string>
#include <vector>

namespace velmor::scoretest {
namespace {

// The score file as a player keeps it: damaged more than once.
class KeptScoreFile : public ScoreFileTest {
protected:
    void SetUp() override {
        ScoreFileTest::SetUp();
        m_path = InFolder("Velmor.dat");
    }

    // Reads the file as the menu does, and checks that the player is told where the copy is.
    std::filesystem::path ReadCopiedAside() {
        ScoreState state;
        const ScoreFileRead read = ReadScoreFile(state, m_path);
        EXPECT_TRUE(read.Damaged);
        EXPECT_EQ(ReadFailureMessage(m_path, read),
                  "O arquivo de recordes " + m_path.string() + " está danificado. " +
                      "Uma cópia foi guardada em " + read.BackupPath.string() + ".");
        return read.BackupPath;
    }

    std::filesystem::path m_path;
};

// A second damaged file never replaces the copy kept of the first: each is kept under a name of its
// own, whether a read or a write found it.
TEST_F(KeptScoreFile, EveryDamagedFileKeepsACopyOfItsOwn) {
    const std::string first = "\xEF\xBB\xBF 1 \r\n 0 \r\n 0 \r\nAna\r\n 120 \r\n";
    const std::string second = "\xEF\xBB\xBF 0 \r\n 1 \r\n 0 \r\nRui\r\n 80 \r\n";
    const std::string third = " 1 \r\n";

    WriteBytes(m_path, first);
    EXPECT_EQ(ReadCopiedAside(), InFolder("Velmor.dat.bak"));
    ASSERT_TRUE(WriteScoreFile(StateOf(ExampleTables), m_path).Ok);
    WriteBytes(m_path, second);
    EXPECT_EQ(ReadCopiedAside(), InFolder("Velmor.dat.1.bak"));
    WriteBytes(m_path, third);
    ASSERT_TRUE(WriteScoreFile(StateOf(ExampleTables), m_path).Ok);

    EXPECT_EQ(ReadBytes(InFolder("Velmor.dat.bak")), first);
    EXPECT_EQ(ReadBytes(InFolder("Velmor.dat.1.bak")), second);
    EXPECT_EQ(ReadBytes(InFolder("Velmor.dat.2.bak")), third);
    EXPECT_EQ(ReadBytes(m_path), ExampleBytes);
    EXPECT_EQ(FolderNames(m_folder),
              (std::vector<std::string>{"Velmor.dat", "Velmor.dat.1.bak", "Velmor.dat.2.bak",
                                        "Velmor.dat.bak"}));
}

// The menu reads the file at every start and after every game, and the end of a game reads it
// again: one damaged file, however large, keeps one copy.
TEST_F(KeptScoreFile, TheSameDamagedFileReadAgainKeepsOneCopy) {
    const std::string damaged = " 1 \r\n 0 \r\n 0 \r\n" + std::string(200000, 'x');
    WriteBytes(m_path, damaged);
    for (int read = 0; read < 3; ++read) {
        EXPECT_EQ(ReadCopiedAside(), InFolder("Velmor.dat.bak"));
    }
    ASSERT_TRUE(WriteScoreFile(StateOf(ExampleTables), m_path).Ok);
    EXPECT_EQ(ReadBytes(InFolder("Velmor.dat.bak")), damaged);
    EXPECT_EQ(FolderNames(m_folder), (std::vector<std::string>{"Velmor.dat", "Velmor.dat.bak"}));
}

// Whatever holds a copy's name, even bytes that differ only at the end of the same size, is
// passed over and left as it is.
TEST_F(KeptScoreFile, ANameAlreadyTakenIsPassedOver) {
    const std::string damaged = " 1 \r\n 0 \r\n 0 \r\n" + std::string(200000, 'x');
    std::string almost = damaged;
    almost.back() = 'y';
    WriteBytes(InFolder("Velmor.dat.bak"), almost);
    std::filesystem::create_directories(InFolder("Velmor.dat.1.bak") / "notes");
    WriteBytes(m_path, damaged);

    EXPECT_EQ(ReadCopiedAside(), InFolder("Velmor.dat.2.bak"));
    EXPECT_EQ(ReadBytes(InFolder("Velmor.dat.2.bak")), damaged);
    EXPECT_EQ(ReadBytes(InFolder("Velmor.dat.bak")), almost);
    EXPECT_TRUE(std::filesystem::exists(InFolder("Velmor.dat.1.bak") / "notes"));
}

} // namespace
} // namespace velmor::scoretest
