/*
 * Answers what a piece looks like from constant tables indexed by kind: its colour, its number of
 * rotation states and the cells of each state. Entry 0 in each table is a placeholder, so kinds 1
 * to 7 index directly. The lookups check no ranges, so the caller must keep kind and state valid.
 */
#include "pieces.h"

namespace velmor {

namespace {

constexpr std::array<Color, KindCount + 1> Colors{
    0,
    Rgb(255, 0, 0),     // 1, the square
    Rgb(0, 180, 0),     // 2, the bar
    Rgb(255, 150, 0),   // 3
    Rgb(100, 100, 100), // 4
    Rgb(200, 0, 200),   // 5
    Rgb(100, 100, 255), // 6
    Rgb(0, 200, 200),   // 7
};

// Must agree with the states listed in Shapes: too high a count would let a rotation reach an
// unlisted state, whose cells are all (0, 0).
constexpr std::array<int, KindCount + 1> StateCounts{0, 1, 2, 4, 4, 4, 2, 2};

// Every state of every kind, as fixed shapes: nothing is turned by arithmetic.
constexpr std::array<std::array<PieceShape, 4>, KindCount + 1> Shapes{{
    {},
    {{{{{2, 2}, {3, 2}, {2, 3}, {3, 3}}}}},
    {{{{{1, 2}, {2, 2}, {3, 2}, {4, 2}}}, {{{2, 1}, {2, 2}, {2, 3}, {2, 4}}}}},
    {{{{{2, 1}, {3, 1}, {3, 2}, {3, 3}}},
      {{{4, 1}, {2, 2}, {3, 2}, {4, 2}}},
      {{{2, 1}, {2, 2}, {2, 3}, {3, 3}}},
      {{{2, 1}, {3, 1}, {4, 1}, {2, 2}}}}},
    {{{{{2, 1}, {3, 1}, {2, 2}, {2, 3}}},
      {{{2, 1}, {3, 1}, {4, 1}, {4, 2}}},
      {{{3, 1}, {3, 2}, {2, 3}, {3, 3}}},
      {{{2, 1}, {2, 2}, {3, 2}, {4, 2}}}}},
    {{{{{3, 1}, {2, 2}, {3, 2}, {3, 3}}},
      {{{3, 1}, {2, 2}, {3, 2}, {4, 2}}},
      {{{2, 1}, {2, 2}, {3, 2}, {2, 3}}},
      {{{2, 1}, {3, 1}, {4, 1}, {3, 2}}}}},
    {{{{{2, 1}, {2, 2}, {3, 2}, {3, 3}}}, {{{3, 1}, {4, 1}, {2, 2}, {3, 2}}}}},
    {{{{{3, 1}, {2, 2}, {3, 2}, {2, 3}}}, {{{2, 1}, {3, 1}, {3, 2}, {4, 2}}}}},
}};

} // namespace

Color KindColor(int kind) {
    return Colors[kind];
}

int RotationStateCount(int kind) {
    return StateCounts[kind];
}

// States count from 1 but are stored from 0: kind 2 in state 2 reads Shapes[2][1], the bar upright
// in column 2.
const PieceShape& RotationShape(int kind, int state) {
    return Shapes[kind][state - 1];
}

} // namespace velmor
