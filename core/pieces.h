#pragma once

#include "surface.h"

#include <array>

namespace velmor {

inline constexpr int KindCount = 7;

// A cell of a piece box: column 1..4 from the left, row 1..4 from the top.
struct BoxCell {
    int column;
    int row;
};

using PieceShape = std::array<BoxCell, 4>;

// The colour of each kind 1..7; every kind has its own, and none is white.
Color KindColor(int kind);

// How many rotation states kind 1..7 runs through: 1, 2 or 4.
int RotationStateCount(int kind);

// The four filled cells of kind 1..7 in rotation state 1..RotationStateCount(kind).
// State 1 is the shape in which the piece enters the well.
const PieceShape& RotationShape(int kind, int state);

} // namespace velmor
