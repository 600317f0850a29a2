/*
 * Turns pieces with the up key and checks the turned shape, its place in the well and the squares
 * repainted. Each case builds a well, places a piece with Drop, presses keys through KeyDown and
 * reads the result from the GameState. One table drives a full cycle of turns for the kinds with
 * more than one state, and another lists turns that must be refused. The remaining tests cover
 * repainting, the floor row and a bar beside the wall.
 */
#include "well_fixture.h"

namespace velmor::test {
namespace {

// The box of every state as drawn in the rules, top row first.
struct Turns {
    int kind;
    // Entry i is the box for RotationState i + 1, and the number of entries is the number of turns
    // that make a full cycle.
    std::vector<std::vector<std::string>> states;
};

const Turns Table[] = {
    {2, {{"....", "XXXX", "....", "...."}, {".X..", ".X..", ".X..", ".X.."}}},
    {3,
     {{".XX.", "..X.", "..X.", "...."},
      {"...X", ".XXX", "....", "...."},
      {".X..", ".X..", ".XX.", "...."},
      {".XXX", ".X..", "....", "...."}}},
    {4,
     {{".XX.", ".X..", ".X..", "...."},
      {".XXX", "...X", "....", "...."},
      {"..X.", "..X.", ".XX.", "...."},
      {".X..", ".XXX", "....", "...."}}},
    {5,
     {{"..X.", ".XX.", "..X.", "...."},
      {"..X.", ".XXX", "....", "...."},
      {".X..", ".XX.", ".X..", "...."},
      {".XXX", "..X.", "....", "...."}}},
    {6, {{".X..", ".XX.", "..X.", "...."}, {"..XX", ".XX.", "....", "...."}}},
    {7, {{"..X.", ".XX.", ".X..", "...."}, {".XX.", "..XX", "....", "...."}}},
};

// The squares of the well under the piece's box, as a box picture.
std::vector<std::string> BoxSquares(const GameState& s) {
    std::vector<std::string> box;
    for (int r = 1; r <= BoxSize; ++r) {
        std::string line;
        for (int c = 1; c <= BoxSize; ++c) {
            // PieceX and PieceY give the box's top left cell. Well rows count upwards, so the row
            // falls as r grows: at PieceY 15, box row 3 is well row 13.
            const Color shown = s.Shape1.fill(CellIndex(s.PieceX + c - 1, s.PieceY - r + 1));
            // A square of some other colour becomes '?', which no expected picture holds, so it
            // fails the comparison.
            line += shown == s.CurrentColor ? 'X' : shown == EmptyColor ? '.' : '?';
        }
        box.push_back(line);
    }
    return box;
}

class Rotation : public ::testing::TestWithParam<Turns> {};

TEST_P(Rotation, RunsThroughEveryStateAndBackToTheFirstShapeAndPlace) {
    const Turns& t = GetParam();
    GameState s = WellWith({".........."});
    Drop(s, t.kind, 4, 15);
    RecordingHost host;
    const int count = static_cast<int>(t.states.size());
    for (int turn = 1; turn <= count; ++turn) {
        // States count from 1 and wrap: with four states, turns 1 to 4 give 2, 3, 4, 1.
        const int state = turn % count + 1;
        KeyDown(s, host, VK_UP);
        EXPECT_EQ(s.RotationState, state);
        EXPECT_EQ(BoxSquares(s), t.states[state - 1]) << "kind " << t.kind << " state " << state;
        int coloured = 0;
        // Counts over the whole well, because squares left coloured outside the box would not show
        // in BoxSquares.
        for (int i = 0; i < 250; ++i) {
            coloured += s.Shape1.fill(i) != EmptyColor;
        }
        EXPECT_EQ(coloured, 4);
    }
    EXPECT_EQ(s.PieceX, 4);
    EXPECT_EQ(s.PieceY, 15);
}

INSTANTIATE_TEST_SUITE_P(EveryTurningKind, Rotation, ::testing::ValuesIn(Table),
                         [](const auto& info) { return "Kind" + std::to_string(info.param.kind); });

TEST(RotatePiece, PaintsOnlyTheSquaresThatChange) {
    GameState s = WellWith({".........."});
    Drop(s, 3, 4, 25);
    RecordingHost host;
    KeyDown(s, host, VK_UP);
    EXPECT_EQ(s.RotationState, 2);
    // New: (7,25) (5,24) (7,24); left: (5,25) (6,25) (6,23); (6,24) is covered before and after.
    EXPECT_EQ(s.Shape1.takeChanged(),
              (std::vector<int>{CellIndex(6, 23), CellIndex(5, 24), CellIndex(7, 24),
                                CellIndex(5, 25), CellIndex(6, 25), CellIndex(7, 25)}));
    EXPECT_EQ(s.Shape1.fill(CellIndex(7, 25)), KindColor(3));
    EXPECT_EQ(s.Shape1.fill(CellIndex(6, 24)), KindColor(3));
}

struct Refusal {
    const char* name;
    std::vector<std::string> well;
    int kind, state, x, y;
};

class RefusedTurn : public ::testing::TestWithParam<Refusal> {};

TEST_P(RefusedTurn, ChangesNothingAndIsRefusedAgain) {
    const Refusal& c = GetParam();
    GameState s = WellWith(c.well);
    Drop(s, c.kind, c.x, c.y, c.state);
    // Copied after Drop, so the comparison covers only what the key presses do.
    const GameState before = s;
    RecordingHost host;
    KeyDown(s, host, VK_UP);
    EXPECT_TRUE(SameGame(s, before));
    KeyDown(s, host, VK_UP);
    EXPECT_TRUE(SameGame(s, before));
    EXPECT_TRUE(host.calls.empty());
}

// Each turn fails on one obstacle. The flat bar at y 2 would need rows 2 to -1; the upright bars
// would need column 0 or columns past 10; kind 7 would need (7,2), which is occupied.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedTurn,
    ::testing::Values(
        Refusal{"FlatBarOnTheFloor", {".........."}, 2, 1, 4, 2},
        Refusal{"UprightBarAtTheLeftWall", {".........."}, 2, 2, 0, 10},
        Refusal{"UprightBarAtTheRightWall", {".........."}, 2, 2, 9, 10},
        Refusal{"OneOccupiedCell", {"..........", "......1...", ".........."}, 7, 1, 4, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RotatePiece, ATurnMayReachTheFloorRow) {
    GameState s = WellWith({".........."});
    Drop(s, 3, 4, 3, 2); // the flat state's lowest cells on row 2
    RecordingHost host;
    KeyDown(s, host, VK_UP);
    EXPECT_EQ(s.RotationState, 3);
    // The box's empty fourth row now lies at row 0, below the floor, and must not block the turn.
    EXPECT_EQ(Squares(s, 3), (std::vector<std::string>{"....3.....", "....3.....", "....33...."}));
}

TEST(RotatePiece, AnUprightBarTurnsOnceItHasRoomAwayFromTheWall) {
    GameState s = WellWith({".........."});
    Drop(s, 2, 0, 10, 2);
    RecordingHost host;
    KeyDown(s, host, VK_UP);
    EXPECT_EQ(s.RotationState, 2);
    // At x 0 the flat bar would cover columns 0 to 3; one step right makes that 1 to 4, which
    // fits.
    KeyDown(s, host, VK_RIGHT);
    KeyDown(s, host, VK_UP);
    EXPECT_EQ(s.RotationState, 1);
    EXPECT_EQ(Squares(s, 9)[0], "2222......");
}

} // namespace
} // namespace velmor::test
