#include "scores/score_file.h"

#include "score_test_support.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace velmor::scoretest {
namespace {

// The score file as a player keeps it: behind a symbolic link, private or shared with a group,
// damaged more than once, written by runs that were stopped.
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
                  Filled(file_text::Damaged, {m_path.string()}) +
                      Filled(file_text::CopyKept, {read.BackupPath.string()}));
        return read.BackupPath;
    }

    std::filesystem::path m_path;
};

// A second damaged file never replaces the copy kept of the first: each is kept under a name of its
// own, whether a read or a write found it.
TEST_F(KeptScoreFile, EveryDamagedFileKeepsACopyOfItsOwn) {
    const std::string first = " 1 \r\n 0 \r\n 0 \r\nAna\r\n 120 \r\n!";
    const std::string second = " 0 \r\n 1 \r\n 0 \r\nRui\r\n 80 \r\n!";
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

// Symbolic links, permission bits and process numbers as Linux and its like have them.
#ifndef _WIN32
// A score file kept elsewhere (in a synced folder, say) through a symbolic link: the file it
// names is made, then replaced, and the link stays; the temporary file is written beside it.
TEST_F(KeptScoreFile, ALinkedFileIsWrittenThroughAndTheLinkStays) {
    const std::filesystem::path synced = InFolder("synced");
    std::filesystem::create_directories(synced);
    std::filesystem::create_symlink("synced/Velmor.dat", m_path);
    for (const Tables& tables : {ExampleTables, Tables{{}, {{"Ana", 7}}, {}}}) {
        std::filesystem::path temporary;
        ASSERT_TRUE(
            WriteScoreFile(StateOf(tables), m_path, [&](const std::filesystem::path& written) {
                temporary = written;
                return std::error_code{};
            }).Ok);
        EXPECT_EQ(temporary.parent_path(), synced);
        EXPECT_EQ(std::filesystem::read_symlink(m_path), "synced/Velmor.dat");
        ScoreState state;
        EXPECT_FALSE(ReadScoreFile(state, m_path).Damaged);
        EXPECT_EQ(TablesOf(state), tables);
        EXPECT_EQ(FolderNames(m_folder), (std::vector<std::string>{"Velmor.dat", "synced"}));
        EXPECT_EQ(FolderNames(synced), std::vector<std::string>{"Velmor.dat"});
    }
}

// Copies of the program that record a game wait for each other where the file is replaced.
TEST_F(KeptScoreFile, ALinkedFileIsLockedWhereItIsReplaced) {
    std::filesystem::create_directories(InFolder("synced"));
    std::filesystem::create_symlink("synced/Velmor.dat", m_path);
    const int folder = open(InFolder("synced").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    {
        const ScoreFileLock lock(m_path);
        EXPECT_NE(flock(folder, LOCK_EX | LOCK_NB), 0);
    }
    EXPECT_EQ(flock(folder, LOCK_EX | LOCK_NB), 0);
    close(folder);
}

// Links to links, relative to their own folders or absolute: the last file is the one written,
// and a damaged one's copy is kept beside it.
TEST_F(KeptScoreFile, AChainOfLinksLeadsToTheFileWrittenAndItsCopies) {
    for (const char* folder : {"a", "b", "c"}) {
        std::filesystem::create_directories(InFolder(folder));
    }
    const std::filesystem::path file = InFolder("c") / "Velmor.dat";
    WriteBytes(file, " 1 \r\n");
    std::filesystem::create_symlink(file, InFolder("b") / "second");
    std::filesystem::create_symlink("../b/second", InFolder("a") / "first");
    std::filesystem::create_symlink("a/first", m_path);

    EXPECT_EQ(ReadCopiedAside(), InFolder("c") / "Velmor.dat.bak");
    ASSERT_TRUE(WriteScoreFile(StateOf(ExampleTables), m_path).Ok);

    EXPECT_EQ(ReadBytes(file), ExampleBytes);
    EXPECT_EQ(ReadBytes(InFolder("c") / "Velmor.dat.bak"), " 1 \r\n");
    EXPECT_EQ(FolderNames(InFolder("c")),
              (std::vector<std::string>{"Velmor.dat", "Velmor.dat.bak"}));
    EXPECT_EQ(std::filesystem::read_symlink(m_path), "a/first");
    EXPECT_EQ(std::filesystem::read_symlink(InFolder("a") / "first"), "../b/second");
    EXPECT_EQ(std::filesystem::read_symlink(InFolder("b") / "second"), file);
}

// Every name under the folder, with the folders between, sorted; links are not followed.
std::vector<std::string> EverythingIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        names.push_back(entry.path().lexically_relative(folder).string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Makes a chain of links first -> first+1 -> ... that ends at the file named last.
void ChainLinks(const std::filesystem::path& folder, int links, const std::string& last) {
    for (int link = 0; link < links; ++link) {
        std::filesystem::create_symlink(link + 1 < links ? "link" + std::to_string(link + 1) : last,
                                        folder / ("link" + std::to_string(link)));
    }
}

// The system follows at most 40 links: a longer chain, or a circle, names no file. It is refused
// as a file that cannot be read, and nothing is made or replaced anywhere.
TEST_F(KeptScoreFile, ALinkLoopOrAChainTooLongIsRefused) {
    WriteBytes(InFolder("Velmor.real"), ExampleBytes);
    std::filesystem::create_directories(InFolder("longest"));
    ChainLinks(InFolder("longest"), 40, "../Velmor.real");
    ASSERT_TRUE(WriteScoreFile(StateOf(Tables{{}, {}, {}}), InFolder("longest") / "link0").Ok);
    EXPECT_EQ(ReadBytes(InFolder("Velmor.real")), " 0 \r\n 0 \r\n 0 \r\n");
    WriteBytes(InFolder("Velmor.real"), ExampleBytes);

    std::filesystem::create_directories(InFolder("too long"));
    ChainLinks(InFolder("too long"), 41, "../Velmor.real");
    std::filesystem::create_directories(InFolder("circle"));
    ChainLinks(InFolder("circle"), 2, "link0");
    const std::vector<std::string> before = EverythingIn(m_folder);
    const std::string loop = file_text::LinkLoop;
    for (const std::filesystem::path& path :
         {InFolder("too long") / "link0", InFolder("circle") / "link0"}) {
        SCOPED_TRACE(path);
        ScoreState state;
        EXPECT_EQ(ReadScoreFile(state, path).Unreadable, loop);
        const ScoreFileWrite write = WriteScoreFile(StateOf(ExampleTables), path);
        EXPECT_FALSE(write.Ok);
        EXPECT_EQ(write.Reason, "o arquivo existente não pode ser lido (" + loop + ")");
    }
    EXPECT_EQ(EverythingIn(m_folder), before);
    EXPECT_EQ(ReadBytes(InFolder("Velmor.real")), ExampleBytes);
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

// The number of a process that has ended.
int EndedProcess() {
    const pid_t child = fork();
    if (child == 0) {
        _exit(0);
    }
    EXPECT_GT(child, 0);
    EXPECT_EQ(waitpid(child, nullptr, 0), child);
    return child;
}

// Makes a small file under each name.
void MakeFiles(const std::filesystem::path& folder, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        WriteBytes(folder / name, " 1 \r\n");
    }
}

// A run stopped while writing leaves its temporary file: the next write removes it. One of a
// process that still runs is its write in progress and stays, and so does every other name.
TEST_F(KeptScoreFile, AStoppedRunsTemporaryFileIsRemovedByTheNextWrite) {
    const std::string ended = std::to_string(EndedProcess());
    // Nine digits, the most a name holds, are a process number above any the system gives.
    std::vector<std::string> stale = {"Velmor.dat." + ended + ".0123abcd.tmp",
                                      "Velmor.dat." + ended + ".ffffffff.tmp",
                                      "Velmor.dat.999999999.0123abcd.tmp"};
    // A number of one digit, where one is free.
    for (int single = 2; single <= 9; ++single) {
        if (kill(single, 0) != 0 && errno == ESRCH) {
            stale.push_back("Velmor.dat." + std::to_string(single) + ".0123abcd.tmp");
            break;
        }
    }
    // This run's, the one that started it and the system's first process all run.
    const std::vector<std::string> running = {
        "Velmor.dat." + std::to_string(getpid()) + ".0123abcd.tmp",
        "Velmor.dat." + std::to_string(getppid()) + ".0123abcd.tmp",
        "Velmor.dat.1.0123abcd.tmp",
    };
    // Names a write never gives, or beside another file.
    std::vector<std::string> kept = {
        "Velmor.dat." + ended + ".0123ABCD.tmp",
        "Velmor.dat." + ended + ".0123abc.tmp",
        "Velmor.dat." + ended + ".0123abcd0.tmp",
        "Velmor.dat." + ended + ".0123abcd.tmp.keep",
        "Velmor.dat." + ended + ".tmp",
        "Velmor.dat.0" + ended + ".0123abcd.tmp",
        "Velmor.dat.x" + ended + ".0123abcd.tmp",
        "Velmor.dat.-" + ended + ".0123abcd.tmp",
        "Velmor.dat.0.0123abcd.tmp",
        "Velmor.dat.1" + ended + "0000000.0123abcd.tmp",
        "Other.dat." + ended + ".0123abcd.tmp",
        "Velmor." + ended + ".0123abcd.tmp",
        "Velmor.dat.bak",
    };
    MakeFiles(m_folder, stale);
    MakeFiles(m_folder, running);
    MakeFiles(m_folder, kept);
    kept.insert(kept.end(), running.begin(), running.end());
    kept.push_back("Velmor.dat." + ended + ".00000000.tmp");
    std::filesystem::create_directories(InFolder(kept.back()) / "notes");
    kept.push_back("Velmor.dat." + ended + ".11111111.tmp");
    std::filesystem::create_symlink("Velmor.dat.bak", InFolder(kept.back()));

    ASSERT_TRUE(WriteScoreFile(StateOf(ExampleTables), m_path).Ok);
    kept.emplace_back("Velmor.dat");
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(FolderNames(m_folder), kept);
}

// Another account's running program cannot be signalled, yet it runs: its file stays.
TEST_F(KeptScoreFile, AnotherAccountsRunningProgramKeepsItsTemporaryFile) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "the plain test already runs as an account that may not signal others";
    }
    const std::string ended = std::to_string(EndedProcess());
    MakeFiles(m_folder, {"Velmor.dat.1.0123abcd.tmp", "Velmor.dat." + ended + ".0123abcd.tmp"});
    std::filesystem::permissions(m_folder, std::filesystem::perms::all);
    EXPECT_EXIT(
        {
            GiveUpAdministratorRights();
            const bool written = WriteScoreFile(StateOf(ExampleTables), m_path).Ok;
            for (const std::string& name : FolderNames(m_folder)) {
                std::fprintf(stderr, "%s\n", name.c_str());
            }
            std::exit(written ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "^Velmor\\.dat\nVelmor\\.dat\\.1\\.0123abcd\\.tmp\n$");
}
#endif

// A path relative to the folder the program runs in: its missing folder is made there.
TEST_F(KeptScoreFile, ARelativePathsMissingFolderIsMade) {
    const std::filesystem::path started = std::filesystem::current_path();
    std::filesystem::current_path(m_folder);
    const ScoreFileWrite write = WriteScoreFile(StateOf(ExampleTables), "new/Velmor.dat");
    std::filesystem::current_path(started);
    EXPECT_TRUE(write.Ok) << write.Reason;
    EXPECT_EQ(ReadBytes(InFolder("new/Velmor.dat")), ExampleBytes);
}

} // namespace
} // namespace velmor::scoretest
