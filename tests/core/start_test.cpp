/*
 * Tests how a game starts, how pieces enter the well and how random values become kinds. The game
 * tests run StartGame and then GravityTick on one GameState, with ChosenKinds fixing the draws and
 * RecordingHost noting the calls made. StartGame draws one kind for the preview and leaves an
 * empty piece of kind 0 falling; the first tick locks that piece and brings the previewed kind
 * into the well. The generator tests check SeededRandom and UnitFromBits, whose values turn into
 * kinds 1 to 7.
 */
#include "well_fixture.h"

#include <array>
#include <cstdint>
#include <set>

namespace velmor::test {
namespace {

// With 10 columns, (10, 25) is 24 * 10 + 9 = 249; the preview has 4 columns, so (4, 3) is 2 * 4 +
// 3 = 11.
TEST(CellIndex, NumbersSquaresFromTheBottomLeftRowByRow) {
    EXPECT_EQ(CellIndex(1, 1), 0);
    EXPECT_EQ(CellIndex(10, 1), 9);
    EXPECT_EQ(CellIndex(1, 2), 10);
    EXPECT_EQ(CellIndex(10, 25), 249);
    EXPECT_EQ(PreviewIndex(1, 1), 0);
    EXPECT_EQ(PreviewIndex(4, 3), 11);
}

struct Entry {
    int kind;
    std::array<std::pair<int, int>, 4> cells; // (column, row) of the well
    // Square indexes counted from the top row, unlike the well's: well cell (6, 23) appears at (25
    // - 23) * 4 + (6 - 4) = 10.
    std::array<int, 4> preview;
};

// Where each kind is first drawn, and how the preview shows it.
const Entry Entries[] = {
    {1, {{{5, 24}, {6, 24}, {5, 23}, {6, 23}}}, {5, 6, 9, 10}},
    {2, {{{4, 24}, {5, 24}, {6, 24}, {7, 24}}}, {4, 5, 6, 7}},
    {3, {{{5, 25}, {6, 25}, {6, 24}, {6, 23}}}, {1, 2, 6, 10}},
    {4, {{{5, 25}, {6, 25}, {5, 24}, {5, 23}}}, {1, 2, 5, 9}},
    {5, {{{6, 25}, {5, 24}, {6, 24}, {6, 23}}}, {2, 5, 6, 10}},
    {6, {{{5, 25}, {5, 24}, {6, 24}, {6, 23}}}, {1, 5, 6, 10}},
    {7, {{{6, 25}, {5, 24}, {6, 24}, {5, 23}}}, {2, 5, 6, 9}},
};

class FirstTick : public ::testing::TestWithParam<Entry> {};

TEST_P(FirstTick, LocksTheEmptyPieceAndBringsInThePreviewedKind) {
    const Entry& e = GetParam();
    // The next kind in the cycle, with 7 followed by 1, so it differs from e.kind and a preview
    // left unchanged by the tick would fail.
    const int following = e.kind % KindCount + 1;
    GameState s;
    s.TickInterval = 125;
    RecordingHost host;
    ChosenKinds random{e.kind, following};

    StartGame(s, host, random);
    EXPECT_EQ(s.CurrentKind, 0);
    // The first tick adds 10 for locking the empty piece, so a start at -10 brings the score to 0
    // when the first real piece appears.
    EXPECT_EQ(s.Score, -10);
    EXPECT_EQ(s.NextKind, e.kind);
    EXPECT_TRUE(host.captions.empty()) << "the display keeps its initial 0";
    for (int j = 0; j < 12; ++j) {
        const bool lit = std::set<int>(e.preview.begin(), e.preview.end()).contains(j);
        EXPECT_EQ(s.Shape3.fill(j), lit ? KindColor(e.kind) : PreviewBlankColor) << j;
        EXPECT_EQ(s.Shape3.border(j), PreviewBlankColor);
    }
    // ASSERT stops at the first wrong square instead of reporting up to 250 of them.
    for (int i = 0; i < 250; ++i) {
        ASSERT_EQ(s.Shape1.fill(i), EmptyColor);
        ASSERT_EQ(s.Shape1.border(i), EmptyColor);
    }

    GravityTick(s, host, random);
    EXPECT_EQ(s.Score, 0);
    EXPECT_EQ(host.captions, std::vector<int>{0});
    EXPECT_EQ(s.CurrentKind, e.kind);
    EXPECT_EQ(s.PieceY, 25);
    EXPECT_EQ(s.NextKind, following);
    int coloured = 0;
    // Exactly four coloured squares, together with the four expected cells below, rule out a stray
    // square elsewhere in the well.
    for (int i = 0; i < 250; ++i) {
        coloured += s.Shape1.fill(i) != EmptyColor;
    }
    EXPECT_EQ(coloured, 4);
    for (auto [column, row] : e.cells) {
        EXPECT_EQ(s.Shape1.fill(CellIndex(column, row)), KindColor(e.kind));
    }
    EXPECT_FALSE(host.over);
}

// The kind goes into the test name, as in Kind3, so two entries of the same kind would clash.
INSTANTIATE_TEST_SUITE_P(EveryKind, FirstTick, ::testing::ValuesIn(Entries),
                         [](const auto& info) { return "Kind" + std::to_string(info.param.kind); });

TEST(StartGame, SetsTheTimerAndAgainForEveryPiece) {
    GameState s;
    s.TickInterval = 40;
    RecordingHost host;
    ChosenKinds random{3, 4};
    StartGame(s, host, random);
    GravityTick(s, host, random);
    // The count covers the start and one tick together: one call for the game and one for each of
    // two pieces, the empty one and kind 3.
    EXPECT_EQ(host.count("timer 40"), 3);
}

TEST(StartGame, ASecondGameStartsFromAnEmptyWhiteWellWhateverTheFirstLeft) {
    GameState s = WellWith({"77..7.....", "1111111.11"});
    Drop(s, 3, 2, 10, 2);
    s.Score = 990;
    RecordingHost host;
    ChosenKinds random{2};
    StartGame(s, host, random);

    // Board and the coloured squares are separate records of the well, so a reset of one would not
    // show that the other was cleared.
    EXPECT_EQ(Locked(s, 25), std::vector<std::string>(25, ".........."));
    EXPECT_EQ(Squares(s, 25), std::vector<std::string>(25, ".........."));
    EXPECT_EQ(s.Score, -10);
    EXPECT_EQ(s.CurrentKind, 0);
    // Box cells count from 1, so row 0 and the columns on either side of the box lie outside it;
    // they must be empty too.
    for (int r = 0; r <= BoxSize; ++r) {
        EXPECT_FALSE(s.CurrentPiece.filled(0, r));
        EXPECT_FALSE(s.CurrentPiece.filled(5, r));
    }
    for (int c = 0; c <= BoxSize + 1; ++c) {
        EXPECT_FALSE(s.CurrentPiece.filled(c, 0));
        for (int r = 1; r <= BoxSize; ++r) {
            EXPECT_FALSE(s.CurrentPiece.filled(c, r)) << "the empty first piece";
        }
    }
}

TEST(SpawnPiece, RewritesEveryPreviewSquareSoNoOldSquareStaysLit) {
    GameState s;
    RecordingHost host;
    ChosenKinds random{2, 1, 1};
    StartGame(s, host, random);
    GravityTick(s, host, random); // kind 2 falls, kind 1 previewed
    // Kind 2 lights squares 4 to 7 and kind 1 lights 5, 6, 9 and 10. Squares 4 and 7 must
    // therefore go blank, while 5 stays lit and has to change colour.
    EXPECT_EQ(s.Shape3.fill(4), PreviewBlankColor);
    EXPECT_EQ(s.Shape3.fill(7), PreviewBlankColor);
    EXPECT_EQ(s.Shape3.fill(5), KindColor(1));
    SpawnPiece(s, host, random); // the same kind twice in a row
    EXPECT_EQ(s.CurrentKind, 1);
    EXPECT_EQ(s.NextKind, 1);
    EXPECT_EQ(s.Shape3.fill(5), KindColor(1));
}

TEST(SeededRandom, DrawsEveryKindAboutOneTimeInSeven) {
    SeededRandom random(12345);
    std::array<int, KindCount + 1> seen{};
    const int draws = 70000;
    for (int i = 0; i < draws; ++i) {
        const double u = random.draw();
        // These stop the test before the value is used as an index: a draw of 1.0 would give 8,
        // one past the end of seen.
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        ++seen[static_cast<int>(u * KindCount) + 1];
    }
    for (int kind = 1; kind <= KindCount; ++kind) {
        // 70000 / 7 is 10000 draws expected per kind. The seed is fixed, so the counts repeat from
        // run to run and the margin of 300 cannot fail by chance.
        EXPECT_NEAR(seen[kind], static_cast<double>(draws) / KindCount, 300) << "kind " << kind;
    }
}

// A change of generator changes every seeded game: it must be a visible decision.
TEST(SeededRandom, ASeedGivesTheSameKindsEveryTime) {
    SeededRandom random(42);
    std::vector<int> kinds;
    kinds.reserve(12);
    for (int i = 0; i < 12; ++i) {
        kinds.push_back(static_cast<int>(random.draw() * KindCount) + 1);
    }
    // The first draw for seed 42 is about 0.755; times 7 that is 5.29, cut to 5, plus 1 gives kind
    // 6.
    EXPECT_EQ(kinds, (std::vector<int>{6, 5, 6, 1, 7, 1, 5, 3, 2, 3, 1, 4}));
}

// Pinned to the last bit: the desktop has always drawn these values for seed 42.
TEST(SeededRandom, ASeedGivesTheSameValuesToTheLastBit) {
    SeededRandom random(42);
    // Hexadecimal literals state each double exactly, so the comparison below needs no tolerance.
    for (const double value : {0x1.82a3befaddcbcp-1, 0x1.472f1f73724ap-1, 0x1.81192cfe1cbcfp-1,
                               0x1.171621fc50d6ap-3, 0x1.ce79451c9a6c3p-1}) {
        EXPECT_EQ(random.draw(), value);
    }
}

// The generator's own values, as the draw turns them into kinds: the last value of kind 6, the
// first of kind 7, and the top 1,024, which round to 1 and are kept just below it (kind 7 on
// every standard library).
TEST(UnitFromBits, GivesEveryBuildTheSameKindUpToTheTopOfTheRange) {
    // Gives the same value on every draw, so that StartGame itself turns it into a kind.
    class OneValue final : public RandomSource {
    public:
        explicit OneValue(double value) : m_value(value) {}
        double draw() override { return m_value; }

    private:
        double m_value;
    };
    // The value is bits / 2^64 rounded to a double. In the upper half of the range doubles lie
    // 2,048 steps apart, so 15811494920322470912 is halfway between two of them and goes to the
    // even, lower one, while one more goes up. Times 7, the lower stays below 6 and gives kind 6;
    // the upper rounds to 6 and gives kind 7.
    const struct {
        std::uint64_t bits;
        double value;
        int kind;
    } cases[] = {
        {0, 0.0, 1},
        {1, 0x1p-64, 1},
        {UINT64_C(1) << 63U, 0.5, 4},
        {UINT64_C(15811494920322470912), 0x1.b6db6db6db6dap-1, 6},
        {UINT64_C(15811494920322470913), 0x1.b6db6db6db6dbp-1, 7},
        {UINT64_MAX - 3072, 0x1.ffffffffffffep-1, 7},
        {UINT64_MAX - 1024, 0x1.fffffffffffffp-1, 7},
        {UINT64_MAX - 1023, 0x1.fffffffffffffp-1, 7},
        {UINT64_MAX, 0x1.fffffffffffffp-1, 7},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UnitFromBits(c.bits), c.value) << c.bits;
        GameState s;
        RecordingHost host;
        OneValue random(UnitFromBits(c.bits));
        StartGame(s, host, random);
        EXPECT_EQ(s.NextKind, c.kind) << c.bits;
    }
}

} // namespace
} // namespace velmor::test
