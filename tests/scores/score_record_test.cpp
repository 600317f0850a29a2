#include "scores/score_record.h"

#include "scores/score_file.h"

#include "score_test_support.h"

#include <algorithm>
#include <cstddef>
#include <latch>
#include <string>
#include <thread>
#include <vector>

namespace velmor::scoretest {
namespace {

class RecordGame : public ScoreFileTest {
protected:
    void SetUp() override {
        ScoreFileTest::SetUp();
        // SetUp does not create the Velmor folder, so the first save of a test has to make it
        // along with the file.
        m_path = InFolder("Velmor") / "Velmor.dat";
    }

    // The menu's load: empties the tables and reads them back from the file.
    void LoadMenu() {
        ClearScoreTables(m_state);
        ASSERT_FALSE(ReadScoreFile(m_state, m_path).Damaged);
    }

    void StartWith(const Tables& tables) {
        // A failed assertion returns from this helper alone: the load is skipped, but the calling
        // test runs on.
        ASSERT_TRUE(WriteScoreFile(StateOf(tables), m_path).Ok);
        LoadMenu();
    }

    GameRecord Play(const std::string& name, int speed, std::int32_t score) {
        m_state.PlayerName = name;
        m_state.SpeedLevel = speed;
        return RecordGameResult(m_state, score, m_path);
    }

    // Plays, then checks the file took exactly these tables.
    void ExpectRecorded(const std::string& name, int speed, std::int32_t score,
                        const Tables& expected) {
        const GameRecord record = Play(name, speed, score);
        EXPECT_TRUE(record.Changed);
        EXPECT_TRUE(record.Write.Ok) << record.Write.Reason;
        // The expected bytes come from the same writer, saved beside the Velmor folder, so entry
        // order and counts are compared without spelling out the format.
        EXPECT_EQ(ReadBytes(m_path), ReadBytes(WrittenElsewhere(expected)));
        // Reloading shows that the file reads back and leaves m_state ready for another game.
        LoadMenu();
        EXPECT_EQ(TablesOf(m_state), expected);
    }

    // Plays, then checks neither the tables nor the file (bytes and time) moved.
    void ExpectUnchanged(const std::string& name, int speed, std::int32_t score) {
        const auto before = TablesOf(m_state);
        const std::string bytes = ReadBytes(m_path);
        // With the file's time a day back, even a rewrite of identical bytes would show as a newer
        // time.
        const auto stamp = BackdatedADay(m_path);

        const GameRecord record = Play(name, speed, score);
        EXPECT_FALSE(record.Changed);
        // Having nothing to write counts as a write that went well.
        EXPECT_TRUE(record.Write.Ok);
        EXPECT_EQ(TablesOf(m_state), before);
        EXPECT_EQ(ReadBytes(m_path), bytes);
        EXPECT_EQ(std::filesystem::last_write_time(m_path), stamp);
    }

    std::filesystem::path WrittenElsewhere(const Tables& tables) {
        auto path = InFolder("expected.dat");
        EXPECT_TRUE(WriteScoreFile(StateOf(tables), path).Ok);
        return path;
    }

    ScoreState m_state;
    std::filesystem::path m_path;
};

TEST_F(RecordGame, FirstGameCreatesTheFolderAndTheFile) {
    const GameRecord record = Play("Ana", 2, 120);
    EXPECT_TRUE(record.Changed);
    EXPECT_TRUE(record.Write.Ok);
    // Three counts, one per level, come before the entries; Ana played at speed 2, so the second
    // is 1.
    EXPECT_EQ(ReadBytes(m_path), " 0 \r\n 1 \r\n 0 \r\nAna\r\n 120 \r\n");
}

TEST_F(RecordGame, EqualOrLowerScoreLeavesTheFileUntouched) {
    StartWith({{}, {{"Ana", 120}}, {}});
    ExpectUnchanged("Ana", 2, 120);
    ExpectUnchanged("Ana", 2, 119);
    ExpectUnchanged("Ana", 2, -10);
}

TEST_F(RecordGame, HigherScoreReplacesTheOldOneInPlace) {
    StartWith({{}, {{"Bia", 300}, {"Ana", 120}, {"Rui", 80}}, {}});
    ExpectRecorded("Ana", 2, 130, {{}, {{"Bia", 300}, {"Ana", 130}, {"Rui", 80}}, {}});
}

TEST_F(RecordGame, AnotherSpeedGetsItsOwnEntry) {
    StartWith({{}, {{"Ana", 120}}, {}});
    ExpectRecorded("Ana", 3, 50, {{}, {{"Ana", 120}}, {{"Ana", 50}}});
}

TEST_F(RecordGame, NamesMatchOnlyWhenExactlyEqual) {
    StartWith({{}, {{"Ana", 120}}, {}});
    ExpectRecorded("ana", 2, 10, {{}, {{"Ana", 120}, {"ana", 10}}, {}});
}

// A hand-made file may list a name twice; the later entry is the player's.
TEST_F(RecordGame, TheLastOfEqualNamesIsThePlayers) {
    StartWith({{{"Ana", 10}, {"Rui", 5}, {"Ana", 50}}, {}, {}});
    // 30 beats the first Ana's 10 but not the last one's 50, so nothing changes; 60 then replaces
    // the 50, and the 10 stays.
    ExpectUnchanged("Ana", 1, 30);
    ExpectRecorded("Ana", 1, 60, {{{"Ana", 10}, {"Rui", 5}, {"Ana", 60}}, {}, {}});
}

// Fifteen players at speed 1: scores 100, 90, ..., with 20 the lowest, held twice.
Tables FullSlowLevel() {
    Tables tables(SpeedLevels);
    for (int entry = 1; entry <= MaxEntries; ++entry) {
        // P1 gets 110, P2 120 and so on by tens, except P12, which gets 20; index 4 below is P5,
        // lowered to 20 as well.
        tables[0].push_back(
            {std::string("P") + std::to_string(entry), entry == 12 ? 20 : 100 + entry * 10});
    }
    tables[0][4].Score = 20;
    return tables;
}

TEST_F(RecordGame, AFullLevelGivesANewNameThePlaceOfTheFirstLowestScore) {
    StartWith(FullSlowLevel());
    Tables expected = FullSlowLevel();
    // 21 beats the lowest score, 20, which P5 holds at index 4 and P12 at index 11; the earlier
    // one gives way.
    expected[0][4] = {"Eva", 21};
    ExpectRecorded("Eva", 1, 21, expected);
}

TEST_F(RecordGame, AFullLevelsLowestScoreIsFoundAtEitherEnd) {
    for (const std::size_t lowest : {std::size_t{0}, std::size_t{MaxEntries - 1}}) {
        Tables tables = FullSlowLevel();
        tables[0][4].Score = 100;
        tables[0][11].Score = 100;
        tables[0][lowest].Score = 5;
        StartWith(tables);
        tables[0][lowest] = {"Eva", 6};
        ExpectRecorded("Eva", 1, 6, tables);
    }
}

TEST_F(RecordGame, AFullLevelTurnsAwayANewNameThatDoesNotBeatItsLowest) {
    StartWith(FullSlowLevel());
    ExpectUnchanged("Eva", 1, 20);
    ExpectUnchanged("Eva", 1, -5);
}

TEST_F(RecordGame, AFullLevelStillRaisesAPlayerAlreadyInIt) {
    StartWith(FullSlowLevel());
    Tables expected = FullSlowLevel();
    // Index 14 is P15, whose 250 rises where it stands; nobody is pushed out.
    expected[0][14].Score = 999;
    ExpectRecorded("P15", 1, 999, expected);
}

TEST_F(RecordGame, AFileThatCannotBeWrittenIsReportedWithTheReason) {
    WriteBytes(InFolder("Velmor"), "a file where the folder should be");
    const GameRecord record = Play("Ana", 2, 120);
    EXPECT_TRUE(record.Changed);
    EXPECT_FALSE(record.Write.Ok);
    EXPECT_EQ(WriteFailureMessage(m_path, record.Write),
              Filled(file_text::CannotWrite, {m_path.string(), file_text::NotAFolder}));
}

#ifndef _WIN32
// A folder another program keeps locked through the wait: nothing is read or written, and the
// reason is told.
TEST_F(RecordGame, AFolderLockedElsewhereRecordsNothing) {
    StartWith({{}, {{"Bia", 300}}, {}});
    const std::string bytes = ReadBytes(m_path);
    const FolderLockedElsewhere held(m_path.parent_path());
    const GameRecord record = Play("Ana", 2, 500);
    EXPECT_FALSE(record.Changed);
    EXPECT_FALSE(record.Write.Ok);
    EXPECT_EQ(record.Write.Reason, file_text::FolderHeldElsewhere);
    EXPECT_EQ(ReadBytes(m_path), bytes);
}
#endif

// The record as one step on bytes: the tables read from the old bytes take the score, and new
// bytes come only where the table changed; bytes that fail to be read record nothing.
TEST(RecordInBytes, TakesTheScoreIntoTheOldBytesOrRecordsNothing) {
    const auto source = [](std::string bytes, bool fails) -> ByteSource {
        return
            [bytes = std::move(bytes), fails, done = false](char* into, std::size_t size) mutable {
                if (fails) {
                    return std::ptrdiff_t{-1};
                }
                const std::size_t got = done ? 0 : std::min(size, bytes.size());
                std::copy_n(bytes.data(), got, into);
                done = true;
                return static_cast<std::ptrdiff_t>(got);
            };
    };
    const std::string anaAt120 = " 0 \r\n 1 \r\n 0 \r\nAna\r\n 120 \r\n";
    const struct {
        const char* what;
        ByteSource old;
        TablesRead read;
        bool changed;
        std::string bytes;
    } cases[] = {
        {"no file yet", {}, TablesRead::Whole, true, " 0 \r\n 1 \r\n 0 \r\nAna\r\n 130 \r\n"},
        {"a lower score", source(" 0 \r\n 1 \r\n 0 \r\nAna\r\n 150 \r\n", false), TablesRead::Whole,
         false, ""},
        {"a higher score", source(anaAt120, false), TablesRead::Whole, true,
         " 0 \r\n 1 \r\n 0 \r\nAna\r\n 130 \r\n"},
        {"damaged", source(anaAt120 + "x", false), TablesRead::Damaged, true,
         " 0 \r\n 1 \r\n 0 \r\nAna\r\n 130 \r\n"},
        {"failing", source(anaAt120, true), TablesRead::Failed, false, ""},
    };
    for (const auto& c : cases) {
        ScoreState state;
        state.PlayerName = "Ana";
        state.SpeedLevel = 2;
        const RecordedBytes recorded = RecordInBytes(state, 130, c.old);
        EXPECT_EQ(recorded.Read, c.read) << c.what;
        EXPECT_EQ(recorded.Changed, c.changed) << c.what;
        EXPECT_EQ(recorded.Bytes, c.bytes) << c.what;
    }
}

// Two copies of the program open at once, each loaded from the same file before either game
// ended: the one that ends second keeps the first one's record.
TEST_F(RecordGame, TwoCopiesEndingGamesKeepBothRecords) {
    StartWith({{}, {{"Bia", 300}}, {}});
    // This copy is taken before Ana's game, so its tables hold Bia alone; Ana can reach them below
    // only from the file.
    ScoreState other = m_state;

    ExpectRecorded("Ana", 2, 120, {{}, {{"Bia", 300}, {"Ana", 120}}, {}});
    other.PlayerName = "Rui";
    other.SpeedLevel = 2;
    const GameRecord record = RecordGameResult(other, 80, m_path);

    EXPECT_TRUE(record.Changed);
    EXPECT_TRUE(record.Write.Ok);
    const Tables both = {{}, {{"Bia", 300}, {"Ana", 120}, {"Rui", 80}}, {}};
    EXPECT_EQ(TablesOf(other), both);
    LoadMenu();
    EXPECT_EQ(TablesOf(m_state), both);
}

// The other copy's record may make this one's no longer a change: the file is then left alone.
TEST_F(RecordGame, AScoreTheOtherCopyBeatMeanwhileLeavesTheFileAlone) {
    StartWith({{}, {{"Ana", 100}}, {}});
    ScoreState other = m_state;
    ExpectRecorded("Ana", 2, 150, {{}, {{"Ana", 150}}, {}});
    const auto stamp = BackdatedADay(m_path);

    other.PlayerName = "Ana";
    other.SpeedLevel = 2;
    // 120 beats the 100 this copy loaded but not the 150 now in the file; the file's value decides
    // and also ends up in this copy's tables.
    const GameRecord record = RecordGameResult(other, 120, m_path);

    EXPECT_FALSE(record.Changed);
    EXPECT_EQ(TablesOf(other), (Tables{{}, {{"Ana", 150}}, {}}));
    EXPECT_EQ(std::filesystem::last_write_time(m_path), stamp);
}

TEST_F(RecordGame, AFileDamagedMeanwhileIsCopiedAsideAndKeepsItsWholeEntries) {
    StartWith({{}, {{"Bia", 300}}, {}});
    // The counts promise two entries at speed 2, but Eva has a name and no score, which leaves
    // Bia's as the one whole entry.
    WriteBytes(m_path, " 0 \r\n 2 \r\n 0 \r\nBia\r\n 300 \r\nEva\r\n");

    const GameRecord record = Play("Ana", 2, 120);

    EXPECT_TRUE(record.Read.Damaged);
    EXPECT_EQ(ReadBytes(record.Read.BackupPath), " 0 \r\n 2 \r\n 0 \r\nBia\r\n 300 \r\nEva\r\n");
    EXPECT_TRUE(record.Write.Ok);
    LoadMenu();
    EXPECT_EQ(TablesOf(m_state), (Tables{{}, {{"Bia", 300}, {"Ana", 120}}, {}}));
}

// A player of an earlier version, whose scores are still where it kept them: the first game takes
// them into the new file and the earlier file stays as it was.
TEST_F(RecordGame, TheFirstGameTakesTheFormerFilesRecordsIntoTheNewPlace) {
    const std::filesystem::path former = InFolder("Former.dat");
    WriteBytes(former, ExampleBytes);
    m_state.PlayerName = "Eva";
    m_state.SpeedLevel = 2;

    const GameRecord record = RecordGameResult(m_state, 60, m_path, former);

    EXPECT_EQ(record.ReadFrom, former);
    EXPECT_TRUE(record.Write.Ok) << record.Write.Reason;
    Tables expected = ExampleTables;
    expected[1].push_back({"Eva", 60});
    LoadMenu();
    EXPECT_EQ(TablesOf(m_state), expected);
    EXPECT_EQ(ReadBytes(former), ExampleBytes);
}

struct ReadPlace {
    bool File;       // a score file is at the path
    bool Former;     // the former file is there
    bool FormerUsed; // the read goes to the former file
};

class ScoreFileToReadTable : public ScoreFileTest,
                             public ::testing::WithParamInterface<ReadPlace> {};

// The former file is read only while nothing at all is at the score file's path: a damaged or
// unreadable file there is the player's, a folder there is told by the save.
TEST_P(ScoreFileToReadTable, IsTheFormerFileOnlyWhileTheScoreFileIsNotThere) {
    const auto [file, former, formerUsed] = GetParam();
    const std::filesystem::path path = InFolder("Velmor.dat");
    const std::filesystem::path formerPath = InFolder("Former.dat");
    if (file) {
        WriteBytes(path, "damaged");
    }
    if (former) {
        WriteBytes(formerPath, ExampleBytes);
    }
    EXPECT_EQ(ScoreFileToRead(path, formerPath), formerUsed ? formerPath : path);
    EXPECT_EQ(ScoreFileToRead(path, {}), path);
}

INSTANTIATE_TEST_SUITE_P(Table, ScoreFileToReadTable,
                         ::testing::Values(ReadPlace{false, true, true},
                                           ReadPlace{true, true, false},
                                           ReadPlace{false, false, false},
                                           ReadPlace{true, false, false}));

TEST_F(RecordGame, AFolderAtTheScoreFilesPathIsNoReasonToReadTheFormerFile) {
    const std::filesystem::path former = InFolder("Former.dat");
    WriteBytes(former, ExampleBytes);
    std::filesystem::create_directories(m_path);
    EXPECT_EQ(ScoreFileToRead(m_path, former), m_path);
}

// Copies ending their games at the same instant wait for each other's write.
TEST_F(RecordGame, CopiesEndingGamesAtOnceLoseNoRecord) {
    StartWith({{}, {}, {}});
    // One state for each thread, all in place before the first thread starts, so none moves while
    // in use.
    std::vector<ScoreState> copies(MaxEntries, m_state);
    std::latch start(MaxEntries);
    std::vector<std::thread> games;
    games.reserve(MaxEntries);
    for (int copy = 0; copy < MaxEntries; ++copy) {
        games.emplace_back([&, copy] {
            copies[copy].PlayerName = "P" + std::to_string(copy);
            copies[copy].SpeedLevel = 3;
            // The latch lets the threads go together once the last has arrived, so that their
            // games end as close to each other as possible.
            start.arrive_and_wait();
            RecordGameResult(copies[copy], copy, m_path);
        });
    }
    for (std::thread& game : games) {
        game.join();
    }
    LoadMenu();
    // There are as many names as places, so a lost write would lower the count; the copy that
    // scores 0 is counted too.
    EXPECT_EQ(m_state.EntryCount[3], MaxEntries);
}

} // namespace
} // namespace velmor::scoretest
