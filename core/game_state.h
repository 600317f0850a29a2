#pragma once

#include "grid.h"
#include "surface.h"

#include <cstdint>

namespace velmor {

inline constexpr int WellColumns = 10;
inline constexpr int WellRows = 25;
inline constexpr int BoxSize = 4;
// The preview shows box rows 1..3; no piece enters with a cell in row 4.
inline constexpr int PreviewRows = 3;

// Everything a game keeps between events. One instance lives for the whole run; a new game
// resets only what the start of a game names, the rest is set by the first piece.
struct GameState {
    // Locked blocks: columns 1..10, rows 1..25 from the floor up.
    Grid<WellColumns, WellRows> Board;
    // The falling piece's box; column 0, column 5 and row 0 stay empty, so that the erase
    // rules can look one step outside the box.
    Grid<BoxSize + 1, BoxSize> CurrentPiece;
    Grid<BoxSize, BoxSize> NextPiece;
    Grid<BoxSize, BoxSize> RotationBox;

    int CurrentKind = 0; // 0: no falling piece (the empty first piece, or one that has landed)
    int NextKind = 0;
    Color CurrentColor = 0;
    Color NextColor = 0;
    int PieceX = 0; // well column of box column 1
    int PieceY = 0; // well row of box row 1
    int RotationState = 0;
    int CandidateState = 0;
    std::int32_t Score = 0;
    int TickInterval = 0; // milliseconds

    // The colour of every well cell, square CellIndex(column, row).
    Surface<std::size_t{WellColumns} * WellRows> Shape1;
    // The next-piece preview, square PreviewIndex(column, row).
    Surface<std::size_t{BoxSize} * PreviewRows> Shape3;
};

// The square of well cell (column 1..10, row 1..25): 0 is the bottom-left cell, 249 the top-right.
constexpr int CellIndex(int column, int row) {
    return (row - 1) * WellColumns + column - 1;
}

// The preview square of box cell (column 1..4, row 1..3): 0 is the top-left square.
constexpr int PreviewIndex(int column, int row) {
    return (row - 1) * BoxSize + column - 1;
}

} // namespace velmor
