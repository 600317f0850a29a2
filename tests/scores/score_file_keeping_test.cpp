#include "scores/score_file.h"

#include "score_test_support.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace velmor::scoretest {
namespace {

// The score file as a player keeps it: private or shared with a group, damaged more than once.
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

struct Access {
    mode_t Mode = 0;
    gid_t Group = 0;
};

Access AccessOf(const std::filesystem::path& path) {
    struct stat held {};
    EXPECT_EQ(stat(path.c_str(), &held), 0) << path;
    return {held.st_mode & 07777, held.st_gid};
}

// The administrator may give a file any group; anyone else only one of their own.
gid_t AGroupToGive() {
    return geteuid() == 0 ? 100 : getegid();
}

// A file the player made private, or shared with a group, stays so after a record, and so does
// the copy of a damaged one.
TEST_F(KeptScoreFile, ANewFileKeepsTheModeAndGroupOfTheOneItReplaces) {
    const gid_t group = AGroupToGive();
    for (const mode_t mode : {0600, 0640, 0604, 0400, 0664, 02640}) {
        SCOPED_TRACE(std::to_string(mode));
        WriteBytes(m_path, ExampleBytes);
        ASSERT_EQ(chown(m_path.c_str(), static_cast<uid_t>(-1), group), 0);
        ASSERT_EQ(chmod(m_path.c_str(), mode), 0);
        ASSERT_TRUE(WriteScoreFile(StateOf({{}, {{"Ana", 1}}, {}}), m_path).Ok);
        EXPECT_EQ(AccessOf(m_path).Mode, mode);
        EXPECT_EQ(AccessOf(m_path).Group, group);
        EXPECT_EQ(FolderNames(m_folder), std::vector<std::string>{"Velmor.dat"});
    }

    WriteBytes(m_path, " 9 \r\n");
    ASSERT_EQ(chmod(m_path.c_str(), 0600), 0);
    EXPECT_EQ(AccessOf(ReadCopiedAside()).Mode, 0600U);
}

TEST_F(KeptScoreFile, AFirstFileIsMadeAsTheUserMaskSays) {
    for (const mode_t mask : {022, 077}) {
        std::filesystem::remove(m_path);
        const mode_t before = umask(mask);
        const ScoreFileWrite write = WriteScoreFile(StateOf(ExampleTables), m_path);
        umask(before);
        ASSERT_TRUE(write.Ok);
        EXPECT_EQ(AccessOf(m_path).Mode, 0666 & ~mask);
    }
}

// A file shared through a group the player is not in: the new file keeps its mode and takes the
// player's own group, which is the most the system lets them give.
TEST_F(KeptScoreFile, AGroupThePlayerMayNotGiveIsLeftAsTheSystemMakesIt) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "only the administrator can hand the file to another account";
    }
    WriteBytes(m_path, ExampleBytes);
    ASSERT_EQ(chown(m_path.c_str(), 65534, 0), 0);
    ASSERT_EQ(chmod(m_path.c_str(), 0640), 0);
    std::filesystem::permissions(m_folder, std::filesystem::perms::all);
    EXPECT_EXIT(
        {
            GiveUpAdministratorRights();
            const ScoreFileWrite write = WriteScoreFile(StateOf(ExampleTables), m_path);
            const Access access = AccessOf(m_path);
            std::fprintf(stderr, "%d %o %d\n", write.Ok, access.Mode, access.Group);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "^1 640 65534\n$");
}

} // namespace
} // namespace velmor::scoretest
