#include "game.h"

#include "pieces.h"

namespace velmor {

namespace {

// Calls visit(column, row) for every filled cell of a piece box, column by column from the
// left and each column from the top: the order in which cells are drawn and tested.
template <typename Box, typename Visit> void ForEachFilled(const Box& box, Visit visit) {
    for (int c = 1; c <= BoxSize; ++c) {
        for (int r = 1; r <= BoxSize; ++r) {
            if (box.filled(c, r)) {
                visit(c, r);
            }
        }
    }
}

int WellColumn(const GameState& s, int c) {
    return s.PieceX + c - 1;
}
int WellRow(const GameState& s, int r) {
    return s.PieceY - r + 1;
}

void PaintCell(GameState& s, int c, int r, Color color) {
    s.Shape1.setFill(CellIndex(WellColumn(s, c), WellRow(s, r)), color);
}

bool InsideWell(int x) {
    return x >= 1 && x <= WellColumns;
}

// The landing test: the falling piece rests when a cell lies on the floor or on a locked block.
// It only ever marks the piece as landed, never the other way.
void MarkIfResting(GameState& s) {
    ForEachFilled(s.CurrentPiece, [&](int c, int r) {
        const int x = WellColumn(s, c);
        const int y = WellRow(s, r);
        if (y == 1 || (InsideWell(x) && y > 1 && s.Board.filled(x, y - 1))) {
            s.CurrentKind = 0;
        }
    });
}

void MarkPieceInBoard(GameState& s) {
    ForEachFilled(s.CurrentPiece,
                  [&](int c, int r) { s.Board(WellColumn(s, c), WellRow(s, r)) = Filled; });
}

// A piece may shift by one column when every cell's target lies inside the well and is free.
bool CanShift(const GameState& s, int dx) {
    bool free = true;
    ForEachFilled(s.CurrentPiece, [&](int c, int r) {
        const int x = WellColumn(s, c) + dx;
        if (!InsideWell(x) || s.Board.filled(x, WellRow(s, r))) {
            free = false;
        }
    });
    return free;
}

// Only the squares the piece leaves turn white: those of cells with no cell behind them on the
// trailing side. Every square the piece covers afterwards is painted.
void Shift(GameState& s, int dx) {
    if (!CanShift(s, dx)) {
        return;
    }
    s.PieceX += dx;
    ForEachFilled(s.CurrentPiece, [&](int c, int r) {
        if (!s.CurrentPiece.filled(c - dx, r)) {
            s.Shape1.setFill(CellIndex(WellColumn(s, c) - dx, WellRow(s, r)), EmptyColor);
        }
        PaintCell(s, c, r, s.CurrentColor);
    });
}

void HardDrop(GameState& s) {
    ForEachFilled(s.CurrentPiece, [&](int c, int r) { PaintCell(s, c, r, EmptyColor); });
    for (MarkIfResting(s); s.CurrentKind != 0; MarkIfResting(s)) {
        --s.PieceY;
    }
    ForEachFilled(s.CurrentPiece, [&](int c, int r) {
        PaintCell(s, c, r, s.CurrentColor);
        s.Board(WellColumn(s, c), WellRow(s, r)) = Filled;
    });
}

bool RowIsFull(const GameState& s, int row) {
    for (int column = 1; column <= WellColumns; ++column) {
        if (!s.Board.filled(column, row)) {
            return false;
        }
    }
    return true;
}

// Every row above the removed one drops by one, its colours with it; the top row is left empty.
void RemoveRow(GameState& s, int row) {
    for (int column = 1; column <= WellColumns; ++column) {
        for (int k = row; k < WellRows; ++k) {
            s.Board(column, k) = s.Board(column, k + 1);
            s.Shape1.setFill(CellIndex(column, k), s.Shape1.fill(CellIndex(column, k + 1)));
        }
    }
    for (int column = 1; column <= WellColumns; ++column) {
        s.Board(column, WellRows) = Empty;
        s.Shape1.setFill(CellIndex(column, WellRows), EmptyColor);
    }
}

void AddPoints(GameState& s, GameHost& host, int points) {
    s.Score += points;
    host.setScoreCaption(s.Score);
}

// Before a one-row fall, only the squares of cells with no cell of the piece above them are left.
void EraseLeftSquares(GameState& s) {
    ForEachFilled(s.CurrentPiece, [&](int c, int r) {
        if (!s.CurrentPiece.filled(c, r - 1)) {
            PaintCell(s, c, r, EmptyColor);
        }
    });
}

// Draws the piece at its new row. A square of a locked block ends the game; the cells drawn
// before it stay drawn.
void DrawFallenPiece(GameState& s, GameHost& host) {
    for (int c = 1; c <= BoxSize; ++c) {
        for (int r = 1; r <= BoxSize; ++r) {
            if (!s.CurrentPiece.filled(c, r)) {
                continue;
            }
            const int x = WellColumn(s, c);
            const int y = WellRow(s, r);
            const Color shown = s.Shape1.fill(CellIndex(x, y));
            // A block of the piece's own colour hides from the colour test; the well itself
            // still knows the cell is taken.
            if ((shown != EmptyColor && shown != s.CurrentColor) || s.Board.filled(x, y)) {
                host.endGame();
                return;
            }
            PaintCell(s, c, r, s.CurrentColor);
        }
    }
}

void ShowNextPiece(GameState& s) {
    for (int c = 1; c <= BoxSize; ++c) {
        for (int r = 1; r <= PreviewRows; ++r) {
            s.Shape3.setFill(PreviewIndex(c, r), PreviewBlankColor);
            if (s.NextPiece.filled(c, r)) {
                s.Shape3.setFill(PreviewIndex(c, r), s.NextColor);
            }
        }
    }
}

int NextRotationState(const GameState& s) {
    const int next = s.RotationState + 1;
    return next > RotationStateCount(s.CurrentKind) ? 1 : next;
}

bool RotationFits(const GameState& s) {
    bool fits = true;
    ForEachFilled(s.RotationBox, [&](int c, int r) {
        const int x = WellColumn(s, c);
        const int y = WellRow(s, r);
        if (!InsideWell(x) || y < 1 || (fits && s.Board.filled(x, y))) {
            fits = false;
        }
    });
    return fits;
}

} // namespace

void StartGame(GameState& s, GameHost& host, RandomSource& random) {
    s.NextPiece.clear(BoxSize, BoxSize);
    s.Board.clear(WellColumns, WellRows);
    s.Score = -10;
    host.setTimerPeriod(s.TickInterval);
    for (std::size_t i = 0; i < decltype(s.Shape3)::size(); ++i) {
        s.Shape3.reset(i, PreviewBlankColor);
    }
    for (std::size_t i = 0; i < decltype(s.Shape1)::size(); ++i) {
        s.Shape1.reset(i, EmptyColor);
    }
    s.NextKind = 0;
    SpawnPiece(s, host, random);
}

void SpawnPiece(GameState& s, GameHost& host, RandomSource& random) {
    host.setTimerPeriod(s.TickInterval);
    s.CurrentKind = s.NextKind;
    s.CurrentColor = s.NextColor;
    s.NextKind = static_cast<int>(random.draw() * KindCount) + 1;
    s.PieceX = 4;
    s.PieceY = WellRows + 1;
    s.RotationState = 1;
    for (int c = 1; c <= BoxSize; ++c) {
        for (int r = 1; r <= BoxSize; ++r) {
            s.CurrentPiece(c, r) = s.NextPiece(c, r);
            s.NextPiece(c, r) = Empty;
        }
    }
    for (const BoxCell& cell : RotationShape(s.NextKind, 1)) {
        s.NextPiece(cell.column, cell.row) = Filled;
    }
    s.NextColor = KindColor(s.NextKind);
    ShowNextPiece(s);
}

void GravityTick(GameState& s, GameHost& host, RandomSource& random) {
    MarkIfResting(s);
    if (s.CurrentKind == 0) {
        MarkPieceInBoard(s);
        ClearFullRows(s, host);
        SpawnPiece(s, host, random);
    } else {
        EraseLeftSquares(s);
    }
    --s.PieceY;
    DrawFallenPiece(s, host);
}

void ClearFullRows(GameState& s, GameHost& host) {
    AddPoints(s, host, PointsPerPiece);
    for (int row = WellRows; row >= 1; --row) {
        if (!RowIsFull(s, row)) {
            continue;
        }
        host.playSound(RowSound);
        host.focusGameWindow();
        AddPoints(s, host, PointsPerRow);
        RemoveRow(s, row);
    }
}

void RotatePiece(GameState& s) {
    s.CandidateState = NextRotationState(s);
    s.RotationBox.clear(BoxSize, BoxSize);
    for (const BoxCell& cell : RotationShape(s.CurrentKind, s.CandidateState)) {
        s.RotationBox(cell.column, cell.row) = Filled;
    }
    if (!RotationFits(s)) {
        return;
    }
    s.RotationState = s.CandidateState;
    for (int c = 1; c <= BoxSize; ++c) {
        for (int r = 1; r <= BoxSize; ++r) {
            const bool after = s.RotationBox.filled(c, r);
            const bool before = s.CurrentPiece.filled(c, r);
            if (after && !before) {
                PaintCell(s, c, r, s.CurrentColor);
            } else if (before && !after) {
                PaintCell(s, c, r, EmptyColor);
            }
            s.CurrentPiece(c, r) = s.RotationBox(c, r);
        }
    }
}

void KeyDown(GameState& s, GameHost& host, int keyCode) {
    switch (keyCode) {
    case VK_P:
        host.showPause();
        break;
    case VK_UP:
        if (s.CurrentKind > 1) {
            RotatePiece(s);
        }
        break;
    case VK_LEFT:
        if (s.CurrentKind > 0) {
            Shift(s, -1);
        }
        break;
    case VK_RIGHT:
        if (s.CurrentKind > 0) {
            Shift(s, +1);
        }
        break;
    case VK_DOWN:
        if (s.CurrentKind > 0) {
            HardDrop(s);
        }
        break;
    default:
        break;
    }
}

} // namespace velmor
