#include "well_fixture.h"

namespace velmor::test {
namespace {

TEST(GravityTick, APieceThatReachesTheFloorRestsThereOneTickBeforeItLocks) {
    GameState s = WellWith({".........."});
    Drop(s, 1, 4, 4); // the square's cells reach rows 2 and 1 with one tick
    RecordingHost host;
    ChosenKinds random{5};

    GravityTick(s, host, random);
    EXPECT_EQ(s.CurrentKind, 1) << "arrived on the floor, not yet locked";
    EXPECT_EQ(Locked(s, 2), (std::vector<std::string>{"..........", ".........."}));
    EXPECT_EQ(Squares(s, 3), (std::vector<std::string>{"..........", "....11....", "....11...."}));

    GravityTick(s, host, random);
    EXPECT_EQ(Locked(s, 2), (std::vector<std::string>{"....XX....", "....XX...."}));
    EXPECT_EQ(s.Score, 110);
    EXPECT_EQ(s.CurrentKind, 0) << "the previewed kind came in";
    EXPECT_EQ(s.PieceY, 25);
}

TEST(GravityTick, APieceOnTheStackRestsTooAndMayStillBeShiftedOffIt) {
    GameState s = WellWith({"....4.....", "....4....."});
    Drop(s, 2, 3, 5); // the flat bar reaches row 3, right on top of the column
    RecordingHost host;
    ChosenKinds random{5};
    GravityTick(s, host, random);
    EXPECT_EQ(s.CurrentKind, 2);
    EXPECT_EQ(Squares(s, 3), (std::vector<std::string>{"..2222....", "....4.....", "....4....."}));

    KeyDown(s, host, VK_RIGHT);
    KeyDown(s, host, VK_RIGHT); // columns 5..8 still rest on the column's top
    KeyDown(s, host, VK_RIGHT); // columns 6..9 are clear of it
    GravityTick(s, host, random);
    EXPECT_EQ(s.CurrentKind, 2) << "it falls on instead of locking";
    EXPECT_EQ(Squares(s, 3), (std::vector<std::string>{"..........", "....42222.", "....4....."}));
}

TEST(GravityTick, AFallWhitensOnlyTheSquaresThePieceLeaves) {
    GameState s = WellWith({".........."});
    Drop(s, 3, 4, 20); // cells (5,20) (6,20) (6,19) (6,18)
    RecordingHost host;
    ChosenKinds random;
    GravityTick(s, host, random);
    // Left behind: (5,20) and (6,20); newly covered: (5,19) and (6,17).
    EXPECT_EQ(s.Shape1.takeChanged(), (std::vector<int>{CellIndex(6, 17), CellIndex(5, 19),
                                                        CellIndex(5, 20), CellIndex(6, 20)}));
    EXPECT_EQ(s.Shape1.fill(CellIndex(6, 19)), KindColor(3));
    EXPECT_EQ(s.Shape1.fill(CellIndex(6, 18)), KindColor(3));
}

// The upright bar is the one shape that fills the box's bottom row.
TEST(GravityTick, AnUprightBarFallsWholeAndLeavesNothingOfItInTheNextPiece) {
    GameState s = WellWith({".........."});
    Drop(s, 2, 4, 5, 2); // cells (5,5) to (5,2)
    RecordingHost host;
    ChosenKinds random{1};
    GravityTick(s, host, random);
    EXPECT_EQ(Squares(s, 5), (std::vector<std::string>{"..........", "....2.....", "....2.....",
                                                       "....2.....", "....2....."}));
    GravityTick(s, host, random); // it rests on the floor
    GravityTick(s, host, random); // it locks, and the square comes in
    int cells = 0;
    for (int c = 1; c <= BoxSize; ++c) {
        for (int r = 1; r <= BoxSize; ++r) {
            cells += s.CurrentPiece.filled(c, r) ? 1 : 0;
        }
    }
    EXPECT_EQ(cells, 4);
}

TEST(GravityTick, AnEmptyWellNeverEndsTheGame) {
    GameState s;
    s.TickInterval = 125;
    RecordingHost host;
    SeededRandom random(7);
    StartGame(s, host, random);
    for (int tick = 0; tick < 30; ++tick) {
        GravityTick(s, host, random);
        ASSERT_FALSE(host.over);
    }
}

// Game over is decided on the new piece's squares in column order, each column from the top.
struct Overlap {
    const char* name;
    std::vector<std::string> well; // the top rows, row 25 first
    int kind;
    std::vector<std::string> after; // the same rows as shown afterwards
};

class NewPiece : public ::testing::TestWithParam<Overlap> {};

TEST_P(NewPiece, OverALockedBlockEndsTheGameKeepingTheSquaresAlreadyDrawn) {
    const Overlap& o = GetParam();
    std::vector<std::string> rows = o.well;
    rows.resize(WellRows, "..........");
    GameState s = WellWith(rows);
    s.CurrentKind = 0; // the piece before has landed
    s.NextKind = o.kind;
    s.NextColor = KindColor(o.kind);
    s.NextPiece.clear(BoxSize, BoxSize);
    for (const BoxCell& cell : RotationShape(o.kind, 1)) {
        s.NextPiece(cell.column, cell.row) = Filled;
    }
    RecordingHost host;
    ChosenKinds random{1};

    GravityTick(s, host, random);
    EXPECT_TRUE(host.over);
    EXPECT_EQ(host.calls.back(), "end") << "the tick stops at once";
    std::vector<std::string> shown = Squares(s, 25);
    shown.resize(o.after.size());
    EXPECT_EQ(shown, o.after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NewPiece,
    ::testing::Values(
        // Kind 3 covers (5,25) (6,25) (6,24) (6,23); the block at (6,24) is of kind 7.
        Overlap{"OtherColour",
                {"..........", ".....7....", ".........."},
                3,
                {"....33....", ".....7....", ".........."}},
        // The first cell in order, (5,25), already meets kind 5's block: nothing is drawn.
        Overlap{"FirstCell",
                {"....5.....", "..........", ".........."},
                6,
                {"....5.....", "..........", ".........."}},
        // A block of the piece's own colour hides from the colour test, but it is still a block.
        Overlap{"OwnColour",
                {"..........", ".....3....", ".........."},
                3,
                {"....33....", ".....3....", ".........."}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace velmor::test
