/*
 * Checks what KeyDown does to a game: left and right shift the falling piece, down drops it at
 * once, P asks the host to pause, and the idle cases change nothing. Tests build a state with
 * WellWith, place a piece with Drop, send keys, and compare the coloured squares, the locked marks
 * or the whole state. A hard drop takes two steps: the key moves and marks the piece, and the next
 * GravityTick adds the points.
 */
#include "well_fixture.h"

namespace velmor::test {
namespace {

struct Move {
    const char* name;
    std::vector<std::string> well; // bottom rows, top first, with the piece not drawn
    // x and y place the top left corner of the piece's box, with column 1 at the left wall and row
    // 1 on the floor. The flat bar fills the box's second row, so y = 3 puts it in row 2, and x =
    // 4 in columns 4 to 7.
    int kind, state, x, y;
    std::vector<int> keys;
    std::vector<std::string> after; // the squares afterwards
};

class Keys : public ::testing::TestWithParam<Move> {};

TEST_P(Keys, MoveThePieceWholeOrNotAtAll) {
    const Move& m = GetParam();
    GameState s = WellWith(m.well);
    Drop(s, m.kind, m.x, m.y, m.state);
    RecordingHost host;
    for (int key : m.keys) {
        KeyDown(s, host, key);
    }
    // The number of rows in the expected picture decides how many bottom rows are compared. A
    // square left coloured behind the piece fails here just as a missing one does.
    EXPECT_EQ(Squares(s, static_cast<int>(m.after.size())), m.after);
    EXPECT_TRUE(host.calls.empty());
}

// The held keys send more presses than there is room for, and the surplus must have no effect: the
// flat bar reaches columns 1 to 4 after three of five presses. For kind 4 only the cell at (5,1)
// would hit the block at (4,1), yet no cell moves; the block has the piece's own colour and still
// counts. Kind 7 moves three times, then its lowest cell at (8,1) meets the block at (9,1).
INSTANTIATE_TEST_SUITE_P(
    Shifts, Keys,
    ::testing::Values(Move{"FlatBarLeft",
                           {"..........", ".........."},
                           2,
                           1,
                           4,
                           3,
                           {VK_LEFT},
                           {"..2222....", ".........."}},
                      Move{"FlatBarRight",
                           {"..........", ".........."},
                           2,
                           1,
                           4,
                           3,
                           {VK_RIGHT},
                           {"....2222..", ".........."}},
                      Move{"HeldLeftStopsAtTheWall",
                           {"..........", ".........."},
                           2,
                           1,
                           4,
                           3,
                           {VK_LEFT, VK_LEFT, VK_LEFT, VK_LEFT, VK_LEFT},
                           {"2222......", ".........."}},
                      Move{"HeldRightStopsAtTheWall",
                           {"..........", ".........."},
                           6,
                           1,
                           4,
                           4,
                           {VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT},
                           {"........6.", "........66", ".........6", ".........."}},
                      Move{"OneBlockedCellBlocksTheWholePiece",
                           {"..........", "..........", "...4......"},
                           4,
                           1,
                           4,
                           3,
                           {VK_LEFT},
                           {"....44....", "....4.....", "...44....."}},
                      Move{"StackStopsAHeldRight",
                           {"..........", "..........", "........1."},
                           7,
                           1,
                           4,
                           3,
                           {VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT},
                           {"........7.", ".......77.", ".......71."}}),
    [](const auto& info) { return std::string(info.param.name); });

// In the first case the piece falls two rows until its lowest cell fills the gap at (5,1). That
// completes row 1, which still stands afterwards, because the key itself clears no rows. In the
// second the piece already touches the floor, so the first key only ends its control and the other
// four find nothing to move.
INSTANTIATE_TEST_SUITE_P(
    HardDrop, Keys,
    ::testing::Values(Move{"FromMidAirToTheStack",
                           {"..........", "..........", "..........", "..........", "5555.55555"},
                           6,
                           1,
                           3,
                           5,
                           {VK_DOWN},
                           {"..........", "..........", "...6......", "...66.....", "5555655555"}},
                      Move{"ThenNoKeyActsUntilTheNextTick",
                           {"..........", "..........", ".........."},
                           3,
                           1,
                           4,
                           3,
                           {VK_DOWN, VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN},
                           {"....33....", ".....3....", ".....3...."}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HardDrop, MarksThePieceAndLeavesTheLockToTheNextTick) {
    GameState s = WellWith({"..........", "..........", "....11...."});
    Drop(s, 1, 4, 10);
    RecordingHost host;
    ChosenKinds random{2};
    KeyDown(s, host, VK_DOWN);
    // Kind 0 means no falling piece, which is what makes later keys idle, although the squares are
    // already locked in place.
    EXPECT_EQ(s.CurrentKind, 0);
    EXPECT_EQ(Locked(s, 3), (std::vector<std::string>{"....XX....", "....XX....", "....XX...."}));
    EXPECT_EQ(s.Score, 100) << "no points of its own";

    // The tick adds the 10 points for the landed piece, taking the score from 100 to 110, and must
    // not mark any further square in these rows.
    GravityTick(s, host, random);
    EXPECT_EQ(s.Score, 110);
    EXPECT_EQ(Locked(s, 3), (std::vector<std::string>{"....XX....", "....XX....", "....XX...."}));
}

TEST(HardDrop, APieceAlreadyRestingStaysAndIsMarked) {
    GameState s = WellWith({"..........", ".........."});
    Drop(s, 1, 4, 3); // cells in rows 2 and 1: on the floor
    RecordingHost host;
    KeyDown(s, host, VK_DOWN);
    // A drop of zero rows is valid: the position stays, but the piece is still marked and given
    // up.
    EXPECT_EQ(s.PieceY, 3);
    EXPECT_EQ(s.CurrentKind, 0);
    EXPECT_EQ(Squares(s, 2), (std::vector<std::string>{"....11....", "....11...."}));
    EXPECT_EQ(Locked(s, 2), (std::vector<std::string>{"....XX....", "....XX...."}));
}

TEST(KeyDown, PPausesAlwaysAndChangesNothing) {
    GameState s = WellWith({".........."});
    RecordingHost host;
    // The copy is taken before the key, so any field touched by pausing would show up in the
    // comparison.
    const GameState before = s;
    KeyDown(s, host, VK_P);
    EXPECT_EQ(host.calls, std::vector<std::string>{"pause"});
    EXPECT_TRUE(SameGame(s, before));
}

struct Idle {
    const char* name;
    int kind; // 0: no falling piece
    int key;
};

class KeysThatDoNothing : public ::testing::TestWithParam<Idle> {};

TEST_P(KeysThatDoNothing, LeaveTheGameAsItWas) {
    const Idle& c = GetParam();
    GameState s = WellWith({"..........", "4........."});
    if (c.kind != 0) {
        Drop(s, c.kind, 4, 12);
    } else {
        // Only the kind is zeroed, so the position and box of a real piece remain. A key that
        // failed to check the kind would have something to move, and the comparison would catch
        // it.
        Drop(s, 3, 4, 12);
        s.CurrentKind = 0;
    }
    const GameState before = s;
    RecordingHost host;
    KeyDown(s, host, c.key);
    EXPECT_TRUE(SameGame(s, before));
    EXPECT_TRUE(host.calls.empty());
}

// Kind 1 is the square, which has no other state to turn to. The plain numbers are key codes, sent
// while a piece that could move is falling.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeysThatDoNothing,
    ::testing::Values(Idle{"UpOnTheSquare", 1, VK_UP}, Idle{"UpWithoutPiece", 0, VK_UP},
                      Idle{"LeftWithoutPiece", 0, VK_LEFT}, Idle{"RightWithoutPiece", 0, VK_RIGHT},
                      Idle{"DownWithoutPiece", 0, VK_DOWN}, Idle{"Space", 5, 32},
                      Idle{"Enter", 5, 13}, Idle{"Escape", 5, 27}, Idle{"LetterO", 5, 79}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace velmor::test
