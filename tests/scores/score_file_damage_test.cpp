#include "scores/score_file.h"
#include "scores/windows1252.h"

#include "score_test_support.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <random>
#include <regex>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include <unistd.h>

namespace velmor::scoretest {
namespace {

// What this process has read from files so far, as the system counts it.
std::uintmax_t BytesReadSoFar() {
    std::ifstream io("/proc/self/io");
    std::string field;
    std::uintmax_t bytes = 0;
    // Each line is a name and a number, so the loop takes them in pairs and stops with the number
    // of the wanted field in bytes. If the file can't be opened, the result stays 0.
    while (io >> field >> bytes && field != "rchar:") {
    }
    return bytes;
}

class DamagedScoreFile : public ScoreFileTest {
protected:
    void SetUp() override {
        ScoreFileTest::SetUp();
        m_path = InFolder("Velmor.dat");
        m_backup = InFolder("Velmor.dat.bak");
    }

    // Reads bytes as the menu does and checks what any read must keep: counts within 0..15,
    // the file's bytes untouched, and a damaged file's bytes copied aside.
    ScoreFileRead ReadChecked(const std::string& bytes, ScoreState& state) {
        // Fresh files rather than cut ones: the disk then need not flush at every round.
        std::filesystem::remove(m_path);
        // A copy left by an earlier round would otherwise satisfy the check for a damaged file, or
        // fail the one for a whole file.
        std::filesystem::remove(m_backup);
        WriteBytes(m_path, bytes);
        ClearScoreTables(state);
        ScoreFileRead read = ReadScoreFile(state, m_path);
        for (int level = 1; level <= SpeedLevels; ++level) {
            EXPECT_GE(state.EntryCount[level], 0);
            EXPECT_LE(state.EntryCount[level], MaxEntries);
        }
        // Reading must never repair the file in place, damaged or not.
        EXPECT_EQ(ReadBytes(m_path), bytes);
        if (read.Damaged) {
            EXPECT_EQ(read.BackupPath, m_backup);
            EXPECT_EQ(ReadBytes(m_backup), bytes);
        } else {
            EXPECT_FALSE(std::filesystem::exists(m_backup));
        }
        return read;
    }

    // A score file whose name is as long as the system allows, so that no copy beside it can be
    // named.
    std::filesystem::path LongestNamedFile() const {
#ifdef _WIN32
        // Windows' own file system, like those wine runs on, takes 255 characters.
        const std::size_t longest = 255;
#else
        // The limit belongs to the file system that holds the folder, so it is asked for there. A
        // name of exactly this length can be created, but the same name with .bak added is four
        // bytes too long.
        const auto longest = static_cast<std::size_t>(pathconf(m_folder.c_str(), _PC_NAME_MAX));
#endif
        return InFolder(std::string(longest, 'V'));
    }

    std::filesystem::path m_path;
    std::filesystem::path m_backup;
};

struct Damage {
    std::string Bytes;
    // The entries that must survive, level by level; whatever follows the first fault is lost.
    Tables Kept;
};

const Tables Nothing = {{}, {}, {}};
const std::string Counts = " 2 \r\n 0 \r\n 1 \r\n";
const std::string Mark = "\xEF\xBB\xBF";

class DamageKeepsWholeEntries : public DamagedScoreFile,
                                public ::testing::WithParamInterface<Damage> {};

// The copy named in the title is checked inside ReadChecked, which compares its bytes whenever the
// read reports damage.
TEST_P(DamageKeepsWholeEntries, AndCopiesTheFileAside) {
    ScoreState state;
    const ScoreFileRead read = ReadChecked(GetParam().Bytes, state);
    EXPECT_TRUE(read.Damaged);
    EXPECT_EQ(TablesOf(state), GetParam().Kept);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DamageKeepsWholeEntries,
    ::testing::Values(
        Damage{"", Nothing}, Damage{" 2 \r\n 0 \r\n", Nothing},
        Damage{" 16 \r\n 0 \r\n 0 \r\n", Nothing}, Damage{" 0 \r\n-1 \r\n 0 \r\n", Nothing},
        Damage{" 0 \r\n 0 \r\n 99999999999 \r\n", Nothing},
        Damage{" 1.5 \r\n 0 \r\n 0 \r\n", Nothing}, Damage{" 0 \r\n 0 \r\n+1\r\n", Nothing},
        Damage{" 0 \r\n\r\n 0 \r\n", Nothing}, Damage{"\xEF\xBB\xBF", Nothing},
        Damage{"\xEF\xBB\xBF\xEF\xBB\xBF 0 \r\n 0 \r\n 0 \r\n", Nothing},
        Damage{Counts + "Ana\r\n", Nothing},
        Damage{Counts + "Ana\r\n 120 \r\nRui\r\n", {{{"Ana", 120}}, {}, {}}},
        Damage{Counts + "Ana\r\n 120 \r\nRui\r\n 8 0\r\n", {{{"Ana", 120}}, {}, {}}},
        Damage{Counts + "Ana\r\n 120 \r\nRui\r\n 80x\r\n", {{{"Ana", 120}}, {}, {}}},
        Damage{Counts + "Ana\r\n 2147483648 \r\n", Nothing},
        Damage{Counts + "Ana\r\n 120 \r\nRui\r\n 80 \r\nBia\r\n",
               {{{"Ana", 120}, {"Rui", 80}}, {}, {}}},
        Damage{Counts + "Ana\r\n 120 \r\nRui\r\n 80 \r\nBia\r\n\r\n",
               {{{"Ana", 120}, {"Rui", 80}}, {}, {}}},
        // A file marked as UTF-8 text: names the format cannot hold, or that are not UTF-8.
        Damage{Mark + Counts + "Ana\r\n 120 \r\nŁukasz\r\n 80 \r\n", {{{"Ana", 120}}, {}, {}}},
        Damage{Mark + Counts + "Ana\r\n 120 \r\nJo\xE3o\r\n 80 \r\n", {{{"Ana", 120}}, {}, {}}},
        Damage{Mark + Counts + "Ana\r\n 120 \r\nRui\r\n 80 \r\nBia 😀\r\n 1 \r\n",
               {{{"Ana", 120}, {"Rui", 80}}, {}, {}}},
        Damage{Mark + Counts + "\xC3\r\n 1 \r\n", Nothing},
        // Anything past complete tables but spaces and line ends: a save would drop it.
        Damage{ExampleBytes + "Eva\r\n 999 \r\n", ExampleTables},
        Damage{ExampleBytes + "\r\n\r\n  x", ExampleTables},
        Damage{ExampleBytes + std::string(2000, 'e') + "\r\n", ExampleTables},
        Damage{ExampleBytes + "\t\r\n", ExampleTables}));

// No name comes near 1,024 bytes: a longer line, name or score, is damage and ends the read, with
// whatever line end it has.
TEST_F(DamagedScoreFile, ALineOfMoreThan1024BytesIsDamage) {
    const std::string before = " 2 \r\n 0 \r\n 0 \r\nAna\r\n 120 \r\n";
    const Tables kept = {{{"Ana", 120}}, {}, {}};
    for (const std::size_t length : {1024U, 1025U, 9000U}) {
        const std::string name(length, 'R');
        const std::string score = std::string(length - 2, ' ') + "80";
        const Tables withName = {{{"Ana", 120}, {name, 80}}, {}, {}};
        const Tables withScore = {{{"Ana", 120}, {"Rui", 80}}, {}, {}};
        // The whole entries, then the long line's entry and what ends it.
        const auto after = [&before](std::string_view entry, std::string_view end) {
            std::string file = before;
            file.append(entry).append(end);
            return file;
        };
        const std::string rui = "Rui\r\n" + score;
        // The number first, then spaces past the longest line.
        const std::string ruiFirst = "Rui\r\n80" + std::string(length - 2, ' ');
        const std::pair<std::string, Tables> files[] = {
            {after(name, "\r\n 80 \r\n"), withName},
            {after(name, "\n 80 \r\n"), withName},
            {after(rui, "\r\n"), withScore},
            {after(rui, "\n"), withScore},
            {after(rui, ""), withScore},
            {after(ruiFirst, "\r\n"), withScore},
        };
        for (const auto& [file, whole] : files) {
            SCOPED_TRACE(::testing::PrintToString(file.substr(before.size(), 10)) + " of " +
                         std::to_string(length) + " bytes");
            ScoreState state;
            const bool fits = length <= 1024;
            EXPECT_EQ(ReadChecked(file, state).Damaged, !fits);
            EXPECT_EQ(TablesOf(state), fits ? whole : kept);
        }
    }
}

// Reading holds no more of a line than the longest one allowed, so a file with one huge name
// opens the menu at once: here the only full read of the file is the copy kept aside.
TEST_F(DamagedScoreFile, AHugeNameLineIsNotReadPastTheLongestLine) {
    std::ifstream io("/proc/self/io");
    if (!io) {
        GTEST_SKIP() << "the system does not count what a process reads";
    }
    const std::string before = " 2 \r\n 0 \r\n 0 \r\nAna\r\n 120 \r\n";
    WriteBytes(m_path, before);
    // The rest is one line of 100 MB of zero bytes, kept sparse on the disk.
    const std::uintmax_t size = 100U << 20U;
    // Growing the file fills it with zero bytes, which hold no line end, so everything after Ana's
    // entry is a single line.
    std::filesystem::resize_file(m_path, size);

    const std::uintmax_t readBefore = BytesReadSoFar();
    ScoreState state;
    const ScoreFileRead read = ReadScoreFile(state, m_path);
    // The counter covers the whole process, so only the difference across the call says what the
    // read cost.
    const std::uintmax_t readDuring = BytesReadSoFar() - readBefore;

    EXPECT_TRUE(read.Damaged);
    EXPECT_EQ(TablesOf(state), (Tables{{{"Ana", 120}}, {}, {}}));
    EXPECT_EQ(read.BackupPath, m_backup);
    EXPECT_EQ(std::filesystem::file_size(m_backup), size);
    // Allows one pass over the file for the copy and 64 KiB for everything else. Reading the long
    // line to its end as well would come to nearly twice the file's size.
    EXPECT_LT(readDuring, size + (64U << 10U));
}

TEST_F(DamagedScoreFile, ThePlayerIsToldWhereTheCopyIs) {
    ScoreState state;
    const ScoreFileRead read = ReadChecked(" 9 \r\n", state);
    EXPECT_EQ(ReadFailureMessage(m_path, read),
              Filled(file_text::Damaged, {m_path.string()}) +
                  Filled(file_text::CopyKept, {m_path.string() + ".bak"}));
}

TEST_F(DamagedScoreFile, ACopyThatCannotBeMadeIsNotClaimed) {
    const std::filesystem::path path = LongestNamedFile();
    WriteBytes(path, " 9 \r\n");
    ScoreState state;
    const ScoreFileRead read = ReadScoreFile(state, path);
    EXPECT_TRUE(read.Damaged);
    EXPECT_TRUE(read.BackupPath.empty());
    EXPECT_EQ(ReadFailureMessage(path, read), Filled(file_text::Damaged, {path.string()}));
    EXPECT_EQ(ReadBytes(path), " 9 \r\n");
    EXPECT_EQ(FolderNames(m_folder), std::vector<std::string>{path.filename().string()});
}

TEST_F(DamagedScoreFile, AWriteCopiesADamagedFileAsideBeforeReplacingIt) {
    // One entry is promised but its score is missing. The file is not read by the test first, so
    // the write has to find the damage by itself.
    WriteBytes(m_path, " 1 \r\n 0 \r\n 0 \r\nAna\r\n");
    ASSERT_TRUE(WriteScoreFile(StateOf(ExampleTables), m_path).Ok);
    EXPECT_EQ(ReadBytes(m_backup), " 1 \r\n 0 \r\n 0 \r\nAna\r\n");
    EXPECT_EQ(ReadBytes(m_path), ExampleBytes);
}

TEST_F(DamagedScoreFile, AWriteLeavesADamagedFileThatCannotBeCopiedAside) {
    const std::filesystem::path path = LongestNamedFile();
    WriteBytes(path, " 1 \r\n");
    const ScoreFileWrite write = WriteScoreFile(StateOf(ExampleTables), path);
    EXPECT_FALSE(write.Ok);
    EXPECT_EQ(write.Reason, Filled(file_text::DamagedCopyFailed, {path.string() + ".bak"}));
    EXPECT_EQ(ReadBytes(path), " 1 \r\n");
    EXPECT_EQ(FolderNames(m_folder), std::vector<std::string>{path.filename().string()});
}

TEST_F(DamagedScoreFile, AWholeFileIsReplacedWithoutACopy) {
    // Spaces and line ends after complete tables are not damage, as they hold nothing that a save
    // could lose.
    WriteBytes(m_path, ExampleBytes + "  \r\n\r\n ");
    ASSERT_TRUE(WriteScoreFile(StateOf(Nothing), m_path).Ok);
    EXPECT_FALSE(std::filesystem::exists(m_backup));
}

TEST_F(DamagedScoreFile, AStopBeforeTheRenameLeavesTheOldFileWhole) {
    WriteBytes(m_path, ExampleBytes);
    std::filesystem::path temporary;
    const ScoreFileWrite write =
        WriteScoreFile(StateOf(Nothing), m_path, [&](const std::filesystem::path& written) {
            temporary = written;
            EXPECT_EQ(ReadBytes(temporary), " 0 \r\n 0 \r\n 0 \r\n");
            EXPECT_EQ(ReadBytes(m_path), ExampleBytes);
            return std::make_error_code(std::errc::io_error);
        });
    EXPECT_FALSE(write.Ok);
    EXPECT_EQ(write.Reason, file_text::DiskError);
    EXPECT_EQ(ReadBytes(m_path), ExampleBytes);
    EXPECT_EQ(FolderNames(m_folder), std::vector<std::string>{"Velmor.dat"});
}

// Two copies of the program saving at the same moment must not pick the same file to write.
TEST_F(DamagedScoreFile, EveryWriteHasATemporaryFileOfItsOwnBesideTheScoreFile) {
    std::vector<std::string> temporaries;
    for (int write = 0; write < 2; ++write) {
        ASSERT_TRUE(WriteScoreFile(StateOf(ExampleTables), m_path,
                                   [&](const std::filesystem::path& temporary) {
                                       // It must be in the score file's own folder because a
                                       // rename can't move a file to another file system.
                                       EXPECT_EQ(temporary.parent_path(), m_folder);
                                       temporaries.push_back(temporary.filename().string());
                                       // An empty error code lets the save go on to the rename.
                                       return std::error_code{};
                                   })
                        .Ok);
    }
    const std::string pid = std::to_string(getpid());
    // The process number keeps two running copies of the program apart, and the eight hexadecimal
    // digits keep apart the writes of a single process.
    const std::regex name("Velmor\\.dat\\." + pid + "\\.[0-9a-f]{8}\\.tmp");
    for (const std::string& temporary : temporaries) {
        EXPECT_TRUE(std::regex_match(temporary, name)) << temporary;
    }
    EXPECT_NE(temporaries[0], temporaries[1]);
    EXPECT_EQ(FolderNames(m_folder), std::vector<std::string>{"Velmor.dat"});
}

TEST_F(DamagedScoreFile, AFolderAtThePathCannotBeWrittenOver) {
    // The folder inside shows afterwards that the failed save removed nothing.
    std::filesystem::create_directories(m_path / "keep");
    const ScoreFileWrite write = WriteScoreFile(StateOf(ExampleTables), m_path);
    EXPECT_FALSE(write.Ok);
    EXPECT_FALSE(write.Reason.empty());
    EXPECT_TRUE(std::filesystem::exists(m_path / "keep"));
}

// A file the system will not give is not damaged: the player is told why it cannot be read, no
// copy is claimed, and no write replaces it, so nothing in it is lost. The causes here are those
// of Linux and its like; Windows' own are in score_file_windows_test.cpp.
#ifndef _WIN32
struct UnreadableCase {
    // Also picks the file in Unreadable(), which compares it with "read error"; any other text
    // gets the symbolic link.
    const char* what;
    std::string reason;
};

void PrintTo(const UnreadableCase& unreadable, std::ostream* out) {
    *out << unreadable.what;
}

class UnreadableScoreFile : public DamagedScoreFile,
                            public ::testing::WithParamInterface<UnreadableCase> {
protected:
    // The file of each case, made where the case needs it.
    std::filesystem::path Unreadable() {
        if (std::string(GetParam().what) == "read error") {
            // Readable to its owner, yet every read of its first bytes fails.
            return "/proc/self/mem";
        }
        // The target is relative to the link's own folder, so the link points to itself and
        // opening it fails with too many levels of links.
        std::filesystem::create_symlink("Velmor.dat", m_path);
        return m_path;
    }
};

TEST_P(UnreadableScoreFile, IsToldWhyAndNeverReplaced) {
    const std::filesystem::path path = Unreadable();
    ScoreState state;
    const ScoreFileRead read = ReadScoreFile(state, path);
    EXPECT_FALSE(read.Damaged);
    EXPECT_EQ(read.Unreadable, GetParam().reason);
    EXPECT_EQ(ReadFailureMessage(path, read),
              Filled(file_text::CannotRead, {path.string(), GetParam().reason}));

    const ScoreFileWrite write = WriteScoreFile(StateOf(ExampleTables), path);
    EXPECT_FALSE(write.Ok);
    EXPECT_EQ(write.Reason, Filled(file_text::UnreadableOldFile, {GetParam().reason}));
    EXPECT_EQ(FolderNames(m_folder),
              std::vector<std::string>(std::filesystem::is_symlink(m_path) ? 1 : 0, "Velmor.dat"));
}

INSTANTIATE_TEST_SUITE_P(Causes, UnreadableScoreFile,
                         ::testing::Values(UnreadableCase{"symbolic link loop",
                                                          file_text::LinkLoop},
                                           UnreadableCase{"read error", file_text::DiskError}),
                         [](const auto& info) {
                             std::string name = info.param.what;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

TEST_F(DamagedScoreFile, AFileWithoutReadPermissionIsToldAsSuchAndKept) {
    WriteBytes(m_path, ExampleBytes);
    std::filesystem::permissions(m_path, std::filesystem::perms::none);
    EXPECT_EXIT(
        {
            GiveUpAdministratorRights();
            ScoreState state;
            std::fprintf(
                stderr, "%s\n%s\n",
                ReadFailureMessage(m_path, ReadScoreFile(state, m_path)).c_str(),
                WriteFailureMessage(m_path, WriteScoreFile(StateOf(Nothing), m_path)).c_str());
            std::exit(0);
        },
        ::testing::ExitedWithCode(0),
        "^" +
            TextPattern(file_text::CannotRead,
                        {"[^\n]*/Velmor\\.dat", TextPattern(file_text::PermissionDenied, {})}) +
            "\n" +
            TextPattern(file_text::CannotWrite,
                        {"[^\n]*/Velmor\\.dat", TextPattern(Filled(file_text::UnreadableOldFile,
                                                                   {file_text::PermissionDenied}),
                                                            {})}) +
            "\n$");
    EXPECT_EQ(ReadBytes(m_path), ExampleBytes);
    EXPECT_EQ(FolderNames(m_folder), std::vector<std::string>{"Velmor.dat"});
}
#endif

// Files a player's disk, editor or another program might leave, derived from whole files.
class FileMaker {
public:
    // The same seed gives the same series of files, so a failing round can be repeated.
    explicit FileMaker(std::uint32_t seed) : m_random(seed) {}

    // A whole file in any layout the reader accepts, with the tables it must read as.
    std::string WholeFile(Tables& tables) {
        tables.assign(SpeedLevels, {});
        // Kept apart by level because all three counts come before the first entry in the file.
        std::array<std::string, SpeedLevels> entries;
        std::string lines;
        const bool lfOnly = Chance(4);
        for (int level = 0; level < SpeedLevels; ++level) {
            const int count = Below(MaxEntries + 1);
            lines += Number(count) + LineEnd(lfOnly);
            for (int entry = 0; entry < count; ++entry) {
                const std::string name = Name();
                // Turns 32 random bits into a signed number, so negative scores and the extremes
                // occur too.
                const auto score = static_cast<std::int32_t>(m_random());
                tables[level].push_back({Windows1252Trimmed(name), score});
                entries[level] += name + LineEnd(lfOnly) + Number(score) + LineEnd(lfOnly);
            }
        }
        lines += entries[0] + entries[1] + entries[2];
        // Blank lines after the tables, as a hand edit may leave them.
        if (Chance(8)) {
            lines += std::string(Below(4), ' ') + LineEnd(lfOnly);
        }
        if (Chance(8)) {
            // Takes off the last line end, one byte or two by the file's style, since the last
            // line may end with the file. There is always one to take, as the counts alone make
            // three lines.
            lines.resize(lines.size() - (lfOnly ? 1 : 2));
        }
        return lines;
    }

    // Spoils the file in one of seven ways. The result may still be a whole file, for instance
    // when a byte is replaced by itself, so the caller can't expect damage.
    std::string Mutated(std::string file) {
        switch (Below(7)) {
        case 0:
            // Cuts at any length from nothing to the whole file, so lines, entries and CR LF pairs
            // can be split.
            file.resize(Below(static_cast<int>(file.size()) + 1));
            break;
        case 1:
            for (int flips = 1 + Below(4); flips > 0 && !file.empty(); --flips) {
                file[Below(static_cast<int>(file.size()))] = static_cast<char>(m_random());
            }
            break;
        case 2:
            file.insert(Below(static_cast<int>(file.size()) + 1), RandomBytes(1 + Below(8)));
            break;
        case 3:
            // The first three of these twelve lines are the counts, so a quarter of the draws hit
            // a count and the others an entry, or nothing in a short file.
            file = ReplaceLine(file, Below(12),
                               Pick({" 16 ", "-1", " 4294967296 ", "-99999999999", "abc", " 1 2 ",
                                     "", "0x10", " 1e3 "}));
            break;
        case 4:
            // Gives numbers far too large for a score and lines on both sides of the 1,024-byte
            // limit.
            file = ReplaceLine(file, Below(12), std::string(1 + Below(200000), '7'));
            break;
        case 5:
            file = ReplaceLine(file, Below(12), std::string(1 + Below(20000), 'x'));
            break;
        default:
            file = RandomBytes(Below(300));
            break;
        }
        return file;
    }

private:
    // From 0 to bound - 1, so Below(16) gives 0 to 15. The bound must be at least 1, which is why
    // callers add 1 to a size or check first that the file is not empty.
    int Below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(m_random); }
    bool Chance(int oneIn) { return Below(oneIn) == 0; }

    std::string Pick(std::initializer_list<const char*> choices) {
        return *(choices.begin() + Below(static_cast<int>(choices.size())));
    }

    static std::string LineEnd(bool lfOnly) { return lfOnly ? "\n" : "\r\n"; }

    std::string Number(std::int64_t value) {
        return std::string(Below(4), ' ') + std::to_string(value) + std::string(Below(4), ' ');
    }

    // Any bytes but a line end; spaces and a final CR at either end are the reader's to drop.
    std::string Name() {
        std::string name;
        for (int length = Below(16); length > 0; --length) {
            char byte = static_cast<char>(m_random());
            // A line end inside a name would split it in two and shift every line after it, and
            // the expected tables would no longer match.
            name += byte == '\n' || byte == '\r' ? '.' : byte;
        }
        return name;
    }

    // The name as the reader must give it: outer spaces gone, UTF-8.
    static std::string Windows1252Trimmed(const std::string& name) {
        const auto first = name.find_first_not_of(' ');
        // A name of spaces alone, or of no bytes, reads as an empty name and is still an entry.
        if (first == std::string::npos) {
            return {};
        }
        // For two spaces, Ana and one space, first is 2 and the last letter is at 4, which gives 4
        // - 2 + 1 = 3 bytes. Only spaces are cut; a tab stays in the name.
        return Windows1252ToUtf8(name.substr(first, name.find_last_not_of(' ') - first + 1));
    }

    std::string RandomBytes(int length) {
        static const std::string pieces[] = {"\r\n", "\n", "\r", " ", "-", "0", "7", "15", "A"};
        std::string bytes;
        while (static_cast<int>(bytes.size()) < length) {
            // Half of the draws are line ends, spaces and digits, which pure chance would seldom
            // give and which bring the bytes closer to a score file. A two-byte piece may make the
            // result one byte longer than asked.
            bytes += Chance(2) ? std::string(1, static_cast<char>(m_random()))
                               : pieces[Below(std::size(pieces))];
        }
        return bytes;
    }

    static std::string ReplaceLine(const std::string& file, int line, const std::string& text) {
        std::size_t begin = 0;
        for (int skipped = 0; skipped < line; ++skipped) {
            begin = file.find('\n', begin);
            if (begin == std::string::npos) {
                return file;
            }
            ++begin;
        }
        // A last line without a line end makes find return npos, which min turns into the end of
        // the file.
        const std::size_t end = std::min(file.find('\n', begin), file.size());
        return file.substr(0, begin) + text + file.substr(end);
    }

    std::mt19937 m_random;
};

TEST_F(DamagedScoreFile, ThousandsOfMadeAndMutatedFilesReadSafely) {
    FileMaker maker(20261216);
    // Stops after the first round that fails, so the printed file is the one to look at.
    for (int round = 0; round < 3000 && !HasFailure(); ++round) {
        Tables made;
        const std::string whole = maker.WholeFile(made);
        ScoreState state;
        EXPECT_FALSE(ReadChecked(whole, state).Damaged) << ::testing::PrintToString(whole);
        EXPECT_EQ(TablesOf(state), made) << ::testing::PrintToString(whole);

        const std::string mutated = maker.Mutated(whole);
        ScoreState kept;
        // No tables can be foretold for a spoiled file, so only the general rules are checked here
        // and the tables it gave are tested by the round trip below.
        ReadChecked(mutated, kept);
        // Removed so that each save creates the file and does not depend on what the last round
        // left there.
        std::filesystem::remove(InFolder("kept.dat"));
        ASSERT_TRUE(WriteScoreFile(kept, InFolder("kept.dat")).Ok);
        ScoreState again;
        EXPECT_FALSE(ReadScoreFile(again, InFolder("kept.dat")).Damaged);
        // Whatever was rescued from a spoiled file must be fit to save: written out, it has to
        // read back whole and with the same entries.
        EXPECT_EQ(TablesOf(again), TablesOf(kept)) << ::testing::PrintToString(mutated);
    }
}

} // namespace
} // namespace velmor::scoretest
