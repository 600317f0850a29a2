#include "scores/score_file.h"
#include "scores/score_messages.h"

#include "score_test_support.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#endif

namespace velmor::scoretest {
namespace {

// Every reason a call of the system can give reads in the player's language: none is the C
// library's own English text.
TEST(ScoreFileReasons, NoSystemReasonIsTheLibrarysEnglish) {
    for (int value = 1; value < 134; ++value) {
        const std::error_code error(value, std::generic_category());
        SCOPED_TRACE(error.message());
        const std::string reason = ReasonText(error);
        EXPECT_EQ(reason.find(error.message()), std::string::npos) << reason;
        EXPECT_FALSE(reason.empty());
    }
    EXPECT_EQ(ReasonText(std::make_error_code(std::errc::no_such_file_or_directory)),
              file_text::NoFolder);
}

// A folder that takes the file: the trial leaves nothing behind.
TEST_F(ScoreFileTest, AFolderThatTakesANewFileIsAskedWithoutATrace) {
    const ScoreFileWrite trial = TryNewScoreFile(InFolder("Velmor.dat"));
    EXPECT_TRUE(trial.Ok) << trial.Reason;
    EXPECT_TRUE(std::filesystem::is_empty(m_folder));
}

// What a save would meet is told before a game: a folder in the file's place refuses every save
// with the reason the save itself would give; a file there that the player may write, or none,
// takes one.
TEST_F(ScoreFileTest, WhatNoSaveCanReplaceIsToldBeforeASave) {
    const std::filesystem::path none = InFolder("none.dat");
    const std::filesystem::path file = InFolder("file.dat");
    const std::filesystem::path folder = InFolder("folder.dat");
    WriteBytes(file, ExampleBytes);
    std::filesystem::create_directory(folder);

    EXPECT_TRUE(CheckScoreFileTakesSaves(none).Ok);
    EXPECT_TRUE(CheckScoreFileTakesSaves(file).Ok);
    const ScoreFileWrite told = CheckScoreFileTakesSaves(folder);
    EXPECT_FALSE(told.Ok);
    EXPECT_EQ(told.Reason, "há uma pasta com esse nome");
    EXPECT_EQ(WriteScoreFile(ScoreState{}, folder).Reason, told.Reason);
    EXPECT_EQ(FolderNames(m_folder), (std::vector<std::string>{"file.dat", "folder.dat"}));
}

#ifndef _WIN32

const Tables NoTables = {{}, {}, {}};
const std::string NoEntries = " 0 \r\n 0 \r\n 0 \r\n";

// The score file as a player keeps it their own way: read-only, shared through an access list,
// under two names, in a folder that takes no new files, behind a link made ahead.
class PlayersScoreFile : public ScoreFileTest {
protected:
    void SetUp() override {
        ScoreFileTest::SetUp();
        m_path = InFolder("Velmor.dat");
        WriteBytes(m_path, ExampleBytes);
    }

    // The file and its folder become the player's own, the account of no privilege that checks
    // of what a player may not do run as (see GiveUpAdministratorRights).
    static void HandToThePlayer(const std::filesystem::path& path) {
        if (geteuid() == 0) {
            ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
        }
    }

    // Saves empty tables as the player, in a child process, and checks that the save was made.
    static void SaveAsThePlayer(const std::filesystem::path& path) {
        EXPECT_EXIT(
            {
                GiveUpAdministratorRights();
                const ScoreFileWrite write = WriteScoreFile(StateOf(NoTables), path);
                std::fprintf(stderr, "[%s]\n",
                             write.Ok ? "saved" : WriteFailureMessage(path, write).c_str());
                std::exit(0);
            },
            ::testing::ExitedWithCode(0), "^\\[saved\\]\n$");
    }

    std::filesystem::path m_path;
};

// Every extended attribute of the file, by name, its access list among them.
std::map<std::string, std::string> AttributesOf(const std::filesystem::path& path) {
    std::map<std::string, std::string> attributes;
    std::string names(listxattr(path.c_str(), nullptr, 0), '\0');
    names.resize(static_cast<std::size_t>(listxattr(path.c_str(), names.data(), names.size())));
    for (std::size_t at = 0; at < names.size(); at = names.find('\0', at) + 1) {
        const char* name = names.c_str() + at;
        std::string value(static_cast<std::size_t>(getxattr(path.c_str(), name, nullptr, 0)), '\0');
        value.resize(
            static_cast<std::size_t>(getxattr(path.c_str(), name, value.data(), value.size())));
        attributes[name] = value;
    }
    return attributes;
}

// An access list as the system keeps it in system.posix_acl_access: the owner, the account
// nobody and the mask may read and write; the owning group, the group nogroup and others read.
std::string SharedAccessList() {
    struct Entry {
        std::uint32_t tag;
        std::uint32_t permissions;
        std::uint32_t id;
    };
    constexpr std::uint32_t Anyone = 0xFFFFFFFF;
    const Entry entries[] = {{0x01, 6, Anyone}, {0x02, 6, 65534},  {0x04, 4, Anyone},
                             {0x08, 4, 65534},  {0x10, 6, Anyone}, {0x20, 4, Anyone}};
    std::string list;
    // Little-endian fields: a version of 4 bytes, then a tag and permissions of 2, an id of 4.
    const auto append = [&list](std::uint32_t value, int bytes) {
        for (int byte = 0; byte < bytes; ++byte) {
            list += static_cast<char>((value >> (8 * byte)) & 0xFFU);
        }
    };
    append(2, 4);
    for (const Entry& entry : entries) {
        append(entry.tag, 2);
        append(entry.permissions, 2);
        append(entry.id, 4);
    }
    return list;
}

// Editors keep a file's access list and notes when they save it: a save of the game does too, so
// the account the player shared the file with keeps writing it and the group only reads it.
TEST_F(PlayersScoreFile, ASaveKeepsTheAccessListAndAttributesOfTheFile) {
    const std::string list = SharedAccessList();
    const std::string note = "as I keep it";
    if (setxattr(m_path.c_str(), "system.posix_acl_access", list.data(), list.size(), 0) != 0 ||
        setxattr(m_path.c_str(), "user.note", note.data(), note.size(), 0) != 0) {
        GTEST_SKIP() << "this file system keeps no access list or user attribute";
    }
    const auto before = AttributesOf(m_path);
    ASSERT_EQ(before.at("system.posix_acl_access"), list);
    ASSERT_EQ(before.at("user.note"), note);
    struct stat held {};
    ASSERT_EQ(stat(m_path.c_str(), &held), 0);

    ASSERT_TRUE(WriteScoreFile(StateOf(NoTables), m_path).Ok);
    EXPECT_EQ(ReadBytes(m_path), NoEntries);
    EXPECT_EQ(AttributesOf(m_path), before);
    struct stat now {};
    ASSERT_EQ(stat(m_path.c_str(), &now), 0);
    EXPECT_EQ(now.st_mode, held.st_mode);
}

// A file the player made read-only is theirs to keep as it is: the save says so and changes
// nothing, and the read before it finds nothing wrong.
TEST_F(PlayersScoreFile, AReadOnlyFileIsRefusedAndLeftAsItIs) {
    HandToThePlayer(m_path);
    HandToThePlayer(m_folder);
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_read |
                                             std::filesystem::perms::group_read |
                                             std::filesystem::perms::others_read);
    EXPECT_EXIT(
        {
            GiveUpAdministratorRights();
            ScoreState state;
            const ScoreFileRead read = ReadScoreFile(state, m_path);
            const ScoreFileWrite write = WriteScoreFile(StateOf(NoTables), m_path);
            std::fprintf(stderr, "[%s][%d][%s]\n", ReadFailureMessage(m_path, read).c_str(),
                         write.Ok, WriteFailureMessage(m_path, write).c_str());
            std::exit(0);
        },
        ::testing::ExitedWithCode(0),
        "^\\[\\]\\[0\\]\\[" +
            TextPattern(file_text::CannotWrite,
                        {"[^\n]*/Velmor\\.dat", TextPattern(file_text::ReadOnlyFile, {})}) +
            "\\]\n$");
    EXPECT_EQ(ReadBytes(m_path), ExampleBytes);
    EXPECT_EQ(FolderNames(m_folder), std::vector<std::string>{"Velmor.dat"});
}

// The read-only file is told before a game as the save would tell it.
TEST_F(PlayersScoreFile, AReadOnlyFileIsToldBeforeASave) {
    HandToThePlayer(m_path);
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_read);
    EXPECT_EXIT(
        {
            GiveUpAdministratorRights();
            const ScoreFileWrite told = CheckScoreFileTakesSaves(m_path);
            std::fprintf(stderr, "[%d][%s]\n", told.Ok, told.Reason.c_str());
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "^\\[0\\]\\[o arquivo só permite leitura\\]\n$");
    EXPECT_EQ(ReadBytes(m_path), ExampleBytes);
}

// Both names of a hard-linked file stay one file with the new tables: a new file would take the
// place of one name only.
TEST_F(PlayersScoreFile, AHardLinkedFileIsWrittenInPlace) {
    const std::filesystem::path other = InFolder("other name.dat");
    std::filesystem::create_hard_link(m_path, other);
    ASSERT_TRUE(WriteScoreFile(StateOf(NoTables), m_path).Ok);
    EXPECT_EQ(ReadBytes(m_path), NoEntries);
    EXPECT_EQ(ReadBytes(other), NoEntries);
    EXPECT_EQ(std::filesystem::hard_link_count(m_path), 2U);
    EXPECT_EQ(FolderNames(m_folder), (std::vector<std::string>{"Velmor.dat", "other name.dat"}));

    // A longer file than the one written over loses its old tail.
    WriteBytes(m_path, ExampleBytes + std::string(3000, ' '));
    ASSERT_TRUE(WriteScoreFile(StateOf(ExampleTables), other).Ok);
    EXPECT_EQ(ReadBytes(m_path), ExampleBytes);
}

// The player's writable file in a folder that takes no new file from them: the record is kept in
// the file itself.
TEST_F(PlayersScoreFile, AWritableFileInAFolderThatTakesNoNewFileIsWrittenInPlace) {
    HandToThePlayer(m_path);
    HandToThePlayer(m_folder);
    std::filesystem::permissions(
        m_folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                      std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    SaveAsThePlayer(m_path);
    std::filesystem::permissions(m_folder, std::filesystem::perms::owner_all);
    EXPECT_EQ(ReadBytes(m_path), NoEntries);
    EXPECT_EQ(FolderNames(m_folder), std::vector<std::string>{"Velmor.dat"});
}

// The folder a first save would make the file in, asked at start: one that takes no new file
// from the player is refused unless the file is there already, to be written in place.
TEST_F(PlayersScoreFile, AFolderThatTakesNoNewFileIsToldUnlessTheFileIsThere) {
    const std::filesystem::path absent = InFolder("New.dat");
    HandToThePlayer(m_path);
    HandToThePlayer(m_folder);
    std::filesystem::permissions(
        m_folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                      std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    EXPECT_EXIT(
        {
            GiveUpAdministratorRights();
            const ScoreFileWrite there = TryNewScoreFile(m_path);
            const ScoreFileWrite missing = TryNewScoreFile(absent);
            std::fprintf(stderr, "[%d %d %s]\n", there.Ok ? 1 : 0, missing.Ok ? 1 : 0,
                         missing.Reason.c_str());
            std::exit(0);
        },
        ::testing::ExitedWithCode(0),
        "^\\[1 0 " + TextPattern(file_text::PermissionDenied, {}) + "\\]\n$");
    std::filesystem::permissions(m_folder, std::filesystem::perms::owner_all);
    EXPECT_EQ(FolderNames(m_folder), std::vector<std::string>{"Velmor.dat"});
}

// Another player's file, writable by a group the player is in, in a shared folder where only a
// file's owner may replace it: the player's records go into that file.
TEST_F(PlayersScoreFile, AGroupsFileInASharedFolderIsWrittenInPlace) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "only the administrator can make a file of another account";
    }
    ASSERT_EQ(chown(m_path.c_str(), 0, 65534), 0);
    ASSERT_EQ(chmod(m_path.c_str(), 0664), 0);
    ASSERT_EQ(chmod(m_folder.c_str(), 01777), 0);
    SaveAsThePlayer(m_path);
    EXPECT_EQ(ReadBytes(m_path), NoEntries);
    EXPECT_EQ(FolderNames(m_folder), std::vector<std::string>{"Velmor.dat"});
    struct stat held {};
    ASSERT_EQ(stat(m_path.c_str(), &held), 0);
    EXPECT_EQ(held.st_uid, 0U);
}

// A link made ahead into a folder that does not exist yet: the folder is made at start, as the
// default one is, and the save goes through the link.
TEST_F(PlayersScoreFile, ALinkIntoAMissingFolderHasItsFolderMade) {
    const std::filesystem::path link = InFolder("linked.dat");
    const std::filesystem::path target = InFolder("synced/later/Velmor.dat");
    std::filesystem::create_symlink("synced/later/Velmor.dat", link);
    const ScoreFileWrite folder = MakeScoreFolder(link);
    EXPECT_TRUE(folder.Ok) << folder.Reason;
    EXPECT_TRUE(std::filesystem::is_directory(target.parent_path()));

    std::filesystem::remove_all(InFolder("synced"));
    const ScoreFileWrite write = WriteScoreFile(StateOf(ExampleTables), link);
    EXPECT_TRUE(write.Ok) << write.Reason;
    EXPECT_EQ(ReadBytes(target), ExampleBytes);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
}

#endif

} // namespace
} // namespace velmor::scoretest
