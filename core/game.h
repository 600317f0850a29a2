#pragma once

#include "game_host.h"
#include "game_state.h"
#include "random_source.h"

#include <array>

namespace velmor {

inline constexpr int PointsPerPiece = 10;
inline constexpr int PointsPerRow = 150;
inline constexpr const char* RowSound = "row.wav";

// The gravity period of each speed, 1 slow, 2 medium, 3 fast, in milliseconds.
inline constexpr std::array<int, 4> TickIntervals{0, 275, 125, 40};

// Virtual-key codes of the keys the game listens to.
enum VirtualKey : int {
    VK_P = 80, // pause; the same code in either case
    VK_LEFT = 37,
    VK_UP = 38,
    VK_RIGHT = 39,
    VK_DOWN = 40,
};

// Start of a game: empties the well and the preview, sets the score to -10 and brings in the
// empty first piece, whose lock on the first tick brings the score to 0.
void StartGame(GameState& state, GameHost& host, RandomSource& random);

// Makes the previewed piece the falling one at the top of the well and draws a new next piece.
void SpawnPiece(GameState& state, GameHost& host, RandomSource& random);

// One step of the game clock: lock a resting piece (and bring in the next) or clear the squares
// it leaves; then move it down a row and draw it, ending the game on an overlap.
void GravityTick(GameState& state, GameHost& host, RandomSource& random);

// Scores a landed piece and removes every full row, from the top down.
void ClearFullRows(GameState& state, GameHost& host);

// Turns the falling piece to its next state where the well leaves room.
void RotatePiece(GameState& state);

// A key press in the game window, repeats included; modifiers do not matter.
void KeyDown(GameState& state, GameHost& host, int keyCode);

} // namespace velmor
