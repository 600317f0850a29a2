#include "scores/score_file.h"
#include "scores/score_text.h"

#include "score_test_support.h"

#include <cstdint>
#include <limits>

namespace velmor::scoretest {
namespace {

class ScoreFileFormat : public ScoreFileTest {
protected:
    // Reads the file as the menu does: emptied tables first.
    static ScoreState ReadBack(const std::filesystem::path& path) {
        // A read that reports damage or leaves a .bak fails the calling test here, so callers need
        // only compare tables.
        ScoreState state;
        ClearScoreTables(state);
        const ScoreFileRead read = ReadScoreFile(state, path);
        EXPECT_FALSE(read.Damaged);
        EXPECT_FALSE(std::filesystem::exists(path.string() + ".bak"));
        return state;
    }

    // Leaves Velmor.dat in place after returning its bytes, so a ReadBack that follows reads this
    // very file.
    std::string Written(const Tables& tables) {
        const auto path = InFolder("Velmor.dat");
        EXPECT_TRUE(WriteScoreFile(StateOf(tables), path).Ok);
        return ReadBytes(path);
    }

    Tables ReadTables(std::string_view bytes) {
        WriteBytes(InFolder("Velmor.dat"), bytes);
        return TablesOf(ReadBack(InFolder("Velmor.dat")));
    }
};

TEST_F(ScoreFileFormat, ExampleFileReadsAsItsCountsSay) {
    EXPECT_EQ(ReadTables(ExampleBytes), ExampleTables);
}

TEST_F(ScoreFileFormat, ExampleTablesWriteTheExampleBytes) {
    EXPECT_EQ(Written(ExampleTables), ExampleBytes);
}

// Each line is a sign position, the digit, a blank, CR and LF: 5 bytes, and 3 x 5 = 15.
TEST_F(ScoreFileFormat, EmptyTablesAreThreeLinesOfFifteenBytes) {
    EXPECT_EQ(Written({{}, {}, {}}), " 0 \r\n 0 \r\n 0 \r\n");
    EXPECT_EQ(ReadTables(" 0 \r\n 0 \r\n 0 \r\n"), Tables({{}, {}, {}}));
}

TEST_F(ScoreFileFormat, NumbersHaveASignPositionAndOneTrailingBlank) {
    const std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
    const std::int32_t highest = std::numeric_limits<std::int32_t>::max();
    // The minus takes the sign position, so -10 has no blank before it while 0 has one.
    EXPECT_EQ(Written({{{"a", 0}, {"b", -10}, {"c", lowest}}, {{"d", highest}}, {}}),
              " 3 \r\n 1 \r\n 0 \r\n"
              "a\r\n 0 \r\nb\r\n-10 \r\nc\r\n-2147483648 \r\n"
              "d\r\n 2147483647 \r\n");
}

TEST_F(ScoreFileFormat, RoundTripKeepsEntryOrderAndTrimsOnlyOuterSpaces) {
    Tables full(SpeedLevels);
    for (int entry = 1; entry <= MaxEntries; ++entry) {
        // Entries 1 to 4 score -1000, 0, 1000 and -2000, then repeat: out of order and with
        // duplicates, so sorting or merging on either side would show.
        full[1].push_back(
            {std::string("Jogador ") + std::to_string(entry), (entry % 4 - 2) * 1000});
    }
    full[0] = {{"  Zé  ", 5}, {"b", -3}, {" ", 7}, {"a  b", 9}};
    full[2] = {{"Rui", 80}, {"Ana", 120}};
    Tables expected = full;
    // A name of one space comes back empty yet keeps its entry and score; the two spaces inside "a
    // b" stay.
    expected[0] = {{"Zé", 5}, {"b", -3}, {"", 7}, {"a  b", 9}};

    Written(full);
    EXPECT_EQ(TablesOf(ReadBack(InFolder("Velmor.dat"))), expected);
}

struct NameBytes {
    std::string Name; // as held in memory
    std::string Line; // as the file keeps it
};

TEST_F(ScoreFileFormat, NamesAreKeptAsTheirExactWindows1252Bytes) {
    // The literal for "Médio" is split because a hex escape takes every hex digit after it: the d
    // would otherwise join \xE9.
    const NameBytes cases[] = {
        {"João", "Jo\xE3o"},
        {"Médio", "M\xE9"
                  "dio"},
        {"Silva, Ana", "Silva, Ana"},
        {"\"Bia\"", "\"Bia\""},
        {"Ana  Maria  Rui", "Ana  Maria  Rui"},
        {"Ação ÿ €", "A\xE7\xE3o \xFF \x80"},
    };
    for (const auto& [name, line] : cases) {
        SCOPED_TRACE(name);
        const Tables tables = {{}, {{name, 42}}, {}};
        EXPECT_EQ(Written(tables), " 0 \r\n 1 \r\n 0 \r\n" + line + "\r\n 42 \r\n");
        EXPECT_EQ(TablesOf(ReadBack(InFolder("Velmor.dat"))), tables);
    }
}

TEST_F(ScoreFileFormat, EveryByteOfANameReadsAndWritesBackUnchanged) {
    // The brackets keep the first and last bytes tried, 0 and 255, off the ends of the name, where
    // trimming works.
    std::string name = "<";
    for (int byte = 0; byte < 256; ++byte) {
        // LF ends a line, so no name can hold it; a CR inside the name is followed by byte 14, not
        // LF, and must survive.
        if (byte != '\n') {
            name += static_cast<char>(byte);
        }
    }
    name += ">";
    const std::string file = " 0 \r\n 0 \r\n 1 \r\n" + name + "\r\n 1 \r\n";
    WriteBytes(InFolder("Velmor.dat"), file);
    const ScoreState state = ReadBack(InFolder("Velmor.dat"));

    // Written under a second name, so the comparison cannot be met by the input file still lying
    // there.
    ASSERT_TRUE(WriteScoreFile(state, InFolder("again.dat")).Ok);
    EXPECT_EQ(ReadBytes(InFolder("again.dat")), file);
}

struct NumberLine {
    std::string Line;
    std::int32_t Value;
};

class ScoreLineSpaces : public ScoreFileFormat, public ::testing::WithParamInterface<NumberLine> {};

TEST_P(ScoreLineSpaces, ReadAsTheNumberAndCountAlike) {
    const auto& [line, value] = GetParam();
    EXPECT_EQ(ReadTables(" 0 \r\n 1 \r\n 0 \r\nAna\r\n" + line + "\r\n"),
              Tables({{}, {{"Ana", value}}, {}}));
    // The same text now serves as level 1's count, if it is in range. "   3   " needs three
    // entries after it, and "-0" needs none.
    if (value >= 0 && value <= MaxEntries) {
        std::string file = line + "\r\n 0 \r\n 0 \r\n";
        for (int entry = 1; entry <= value; ++entry) {
            file += "x\r\n 1 \r\n";
        }
        EXPECT_EQ(ReadTables(file)[0].size(), static_cast<std::size_t>(value));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScoreLineSpaces,
    ::testing::Values(NumberLine{"120", 120}, NumberLine{"      120", 120},
                      NumberLine{"120         ", 120}, NumberLine{"   3   ", 3},
                      NumberLine{"-40", -40}, NumberLine{"  -40  ", -40}, NumberLine{"-0", 0},
                      NumberLine{"007", 7}, NumberLine{" 2147483647 ", 2147483647},
                      NumberLine{"-2147483648 ", std::numeric_limits<std::int32_t>::min()}));

// Spaces and line ends that a hand edit leaves after the tables hold nothing of the player's.
TEST_F(ScoreFileFormat, BlankLinesPastTheTablesAreNotDamageAndGoneAtTheNextWrite) {
    // The tail mixes CRLF, a bare LF, spaces and a final CR without LF.
    const std::string longer = ExampleBytes + "\r\n   \r\n\n  \r";
    WriteBytes(InFolder("Velmor.dat"), longer);
    const ScoreState state = ReadBack(InFolder("Velmor.dat"));
    EXPECT_EQ(TablesOf(state), ExampleTables);

    ASSERT_TRUE(WriteScoreFile(state, InFolder("Velmor.dat")).Ok);
    EXPECT_EQ(ReadBytes(InFolder("Velmor.dat")), ExampleBytes);
}

// Files made by hand: LF line ends, and a last line with no line end at all.
TEST_F(ScoreFileFormat, HandMadeLineEndsReadAsTheyLook) {
    const std::string files[] = {
        "2\n0\n1\nAna\n120\nRui\n80\nBia\n450\n",
        "2\n0\n1\nAna\n120\nRui\n80\nBia\n450",
        " 2 \r\n 0 \r\n 1 \r\nAna\r\n 120 \r\nRui\n 80 \r\nBia\r\n 450 ",
    };
    for (const auto& file : files) {
        // PrintToString escapes the line ends, which are all that tells some of these files apart.
        SCOPED_TRACE(::testing::PrintToString(file));
        EXPECT_EQ(ReadTables(file), ExampleTables);
    }
}

// The file is read in blocks: names as long as a line may be, and lines across a block's edge,
// read whole.
TEST_F(ScoreFileFormat, NamesOfTheLongestLineReadWholeAcrossReadBlocks) {
    Tables tables(SpeedLevels);
    std::string file = " 6 \r\n 0 \r\n 1 \r\n";
    for (char letter = 'A'; letter <= 'F'; ++letter) {
        // The letter doubles as the score, 65 for A to 70 for F, so a name paired with the wrong
        // score shows. The six entries take 6 x 1032 = 6192 bytes.
        tables[0].push_back({std::string(1024, letter), letter});
        file += std::string(1024, letter) + "\r\n " + std::to_string(letter) + " \r\n";
    }
    // A short entry after the long ones shows whether the reader is still in step.
    tables[2].push_back({"Bia", 450});
    file += "Bia\r\n 450 \r\n";
    EXPECT_EQ(ReadTables(file), tables);
}

// A longest name whose line end falls on a read block's edge: its CR the last byte of a block,
// or the byte before or after it.
TEST_F(ScoreFileFormat, TheLongestNameReadsWholeWhereverABlockEnds) {
    for (const std::size_t carriageReturn :
         {std::size_t{4094}, std::size_t{4095}, std::size_t{4096}}) {
        Tables tables(SpeedLevels);
        std::string file = " 4 \r\n 0 \r\n 0 \r\n";
        // Three entries before it, 15 + 3 * 7 bytes of counts and line ends with their names.
        for (const std::size_t length :
             {std::size_t{1012}, std::size_t{1012}, carriageReturn - 3084}) {
            tables[0].push_back({std::string(length, 'P'), 1});
            file += std::string(length, 'P') + "\r\n 1 \r\n";
        }
        tables[0].push_back({std::string(1024, 'L'), 2});
        file += std::string(1024, 'L') + "\r\n 2 \r\n";
        ASSERT_EQ(file.find(std::string(1024, 'L') + "\r") + 1024, carriageReturn);
        EXPECT_EQ(ReadTables(file), tables) << "the CR at byte " << carriageReturn;
    }
}

// The score file's bytes as the page keeps them, read without a file.
TEST(ReadScoreText, ReadsTheTablesAndTellsDamage) {
    const struct {
        std::string bytes;
        bool damaged;
        Tables tables;
    } cases[] = {
        {ExampleBytes, false, ExampleTables},
        {" 1 \r\n 0 \r\n 0 \r\nAna\r\n", true, Tables(SpeedLevels)},
        {"", true, Tables(SpeedLevels)},
    };
    for (const auto& c : cases) {
        const ScoreText text = ReadScoreText(c.bytes);
        EXPECT_EQ(text.Damaged, c.damaged) << c.bytes;
        EXPECT_EQ(TablesOf(text.Tables), c.tables) << c.bytes;
    }
}

struct ByteOrderMarkFile {
    std::string Bytes;   // as a text editor saves "UTF-8 with BOM"
    Tables Read;         // names in memory's UTF-8
    std::string Written; // the next save: the format's Windows-1252 bytes, no mark
};

class UnicodeTextFile : public ScoreFileFormat,
                        public ::testing::WithParamInterface<ByteOrderMarkFile> {};

// A file saved as UTF-8 with a byte-order mark reads as the text it shows, and the next save
// writes it back in the format.
TEST_P(UnicodeTextFile, ReadsAsItsTextAndIsWrittenBackInTheFormat) {
    const auto& [bytes, read, written] = GetParam();
    WriteBytes(InFolder("Velmor.dat"), bytes);
    const ScoreState state = ReadBack(InFolder("Velmor.dat"));
    EXPECT_EQ(TablesOf(state), read);

    ASSERT_TRUE(WriteScoreFile(state, InFolder("Velmor.dat")).Ok);
    EXPECT_EQ(ReadBytes(InFolder("Velmor.dat")), written);
    EXPECT_EQ(FolderNames(m_folder), std::vector<std::string>{"Velmor.dat"});
}

const std::string Mark = "\xEF\xBB\xBF";

INSTANTIATE_TEST_SUITE_P(
    Table, UnicodeTextFile,
    ::testing::Values(
        ByteOrderMarkFile{Mark + " 0 \r\n 0 \r\n 0 \r\n", {{}, {}, {}}, " 0 \r\n 0 \r\n 0 \r\n"},
        ByteOrderMarkFile{Mark + ExampleBytes, ExampleTables, ExampleBytes},
        // Notepad's own line ends, and none after the last line.
        ByteOrderMarkFile{Mark + "2\n0\n1\nAna\n120\nRui\n80\nBia\n450", ExampleTables,
                          ExampleBytes},
        ByteOrderMarkFile{Mark + "1\r\n0\r\n0\r\n  João Ação  \r\n7\r\n",
                          {{{"João Ação", 7}}, {}, {}},
                          " 1 \r\n 0 \r\n 0 \r\nJo\xE3o A\xE7\xE3o\r\n 7 \r\n"},
        // Every character the code page holds above ASCII, its own 0x80..0x9F among them.
        ByteOrderMarkFile{Mark + "0\r\n1\r\n0\r\n€ Š œ Ÿ ÿ ñ\r\n1\r\n",
                          {{}, {{"€ Š œ Ÿ ÿ ñ", 1}}, {}},
                          " 0 \r\n 1 \r\n 0 \r\n\x80 \x8A \x9C \x9F \xFF \xF1\r\n 1 \r\n"},
        // The mark alone marks the text: the same bytes later in the file are letters.
        ByteOrderMarkFile{" 0 \r\n 1 \r\n 0 \r\n" + Mark + "\r\n 1 \r\n",
                          {{}, {{"ï»¿", 1}}, {}},
                          " 0 \r\n 1 \r\n 0 \r\n" + Mark + "\r\n 1 \r\n"}));

TEST_F(ScoreFileFormat, NoFileIsANormalFirstStart) {
    ScoreState state;
    const ScoreFileRead read = ReadScoreFile(state, InFolder("Velmor.dat"));
    EXPECT_FALSE(read.Damaged);
    EXPECT_EQ(TablesOf(state), Tables({{}, {}, {}}));
    // Reading must create neither the missing file nor a copy.
    EXPECT_TRUE(std::filesystem::is_empty(m_folder));
}

TEST_F(ScoreFileFormat, AFolderAtThePathCountsAsNoFile) {
    std::filesystem::create_directory(InFolder("Velmor.dat"));
    ScoreState state;
    EXPECT_FALSE(ReadScoreFile(state, InFolder("Velmor.dat")).Damaged);
    EXPECT_FALSE(std::filesystem::exists(InFolder("Velmor.dat.bak")));
}

TEST(ClearScoreTables, EmptiesLevelsOneToThreeAndLeavesLevelAndEntryZero) {
    ScoreState state;
    for (int level = 0; level <= SpeedLevels; ++level) {
        state.EntryCount[level] = 7;
        for (int entry = 0; entry <= MaxEntries; ++entry) {
            // Every slot gets a value that differs from the cleared one, so both a missed slot and
            // one cleared by mistake show.
            state.ScoreTable[level][entry] = {"x", 5};
            state.ListedFlags[level][entry] = 1;
        }
    }
    ClearScoreTables(state);
    for (int level = 0; level <= SpeedLevels; ++level) {
        SCOPED_TRACE(level);
        EXPECT_EQ(state.EntryCount[level], level == 0 ? 7 : 0);
        for (int entry = 0; entry <= MaxEntries; ++entry) {
            // Levels and entries count from 1. Slot 0 of each level keeps its contents even where
            // the level's count drops to 0.
            const bool untouched = level == 0 || entry == 0;
            const ScoreEntry expected = untouched ? ScoreEntry{"x", 5} : ScoreEntry{};
            EXPECT_EQ(state.ScoreTable[level][entry], expected);
            EXPECT_EQ(state.ListedFlags[level][entry], untouched ? 1 : 0);
        }
    }
}

} // namespace
} // namespace velmor::scoretest
