#pragma once

#include "core/game.h"
#include "core/pieces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

namespace velmor::test {

// Records every call the rules make to the world outside them.
class RecordingHost final : public GameHost {
public:
    std::vector<std::string> calls;
    std::vector<int> captions;
    bool over = false;

    void setTimerPeriod(int ms) override { calls.emplace_back("timer " + std::to_string(ms)); }
    void playSound(std::string_view file) override {
        calls.emplace_back("sound " + std::string(file));
    }
    void focusGameWindow() override { calls.emplace_back("focus"); }
    void setScoreCaption(std::int32_t score) override {
        calls.emplace_back("caption " + std::to_string(score));
        captions.push_back(score);
    }
    void showPause() override { calls.emplace_back("pause"); }
    void endGame() override {
        calls.emplace_back("end");
        over = true;
    }
    int count(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
};

// Hands out chosen kinds, one per draw; kind 1 once the list runs out.
class ChosenKinds final : public RandomSource {
public:
    explicit ChosenKinds(std::initializer_list<int> kinds = {}) : m_kinds(kinds) {}
    double draw() override {
        const int kind = m_kinds.empty() ? 1 : m_kinds.front();
        if (!m_kinds.empty()) {
            m_kinds.pop_front();
        }
        return (kind - 1 + 0.5) / KindCount;
    }

private:
    std::deque<int> m_kinds;
};

// One character per square: '.' white, '1'..'7' the colour of that kind, '?' anything else.
inline char SquareChar(Color color) {
    if (color == EmptyColor) {
        return '.';
    }
    for (int kind = 1; kind <= KindCount; ++kind) {
        if (KindColor(kind) == color) {
            return static_cast<char>('0' + kind);
        }
    }
    return '?';
}

// The bottom rows of the well as the squares show them, top row first.
inline std::vector<std::string> Squares(const GameState& s, int rows) {
    std::vector<std::string> picture;
    for (int row = rows; row >= 1; --row) {
        std::string line;
        for (int column = 1; column <= WellColumns; ++column) {
            line += SquareChar(s.Shape1.fill(CellIndex(column, row)));
        }
        picture.push_back(line);
    }
    return picture;
}

// The bottom rows of Board, top row first: 'X' occupied, '.' empty.
inline std::vector<std::string> Locked(const GameState& s, int rows) {
    std::vector<std::string> picture;
    for (int row = rows; row >= 1; --row) {
        std::string line;
        for (int column = 1; column <= WellColumns; ++column) {
            line += s.Board.filled(column, row) ? 'X' : '.';
        }
        picture.push_back(line);
    }
    return picture;
}

// A game in progress whose bottom rows hold the locked blocks drawn (top row first), with
// '.' for an empty cell and '1'..'7' for a block of that kind's colour.
inline GameState WellWith(const std::vector<std::string>& rows) {
    GameState s;
    for (std::size_t i = 0; i < decltype(s.Shape1)::size(); ++i) {
        s.Shape1.reset(i, EmptyColor);
    }
    const int height = static_cast<int>(rows.size());
    for (int i = 0; i < height; ++i) {
        const int row = height - i;
        for (int column = 1; column <= WellColumns; ++column) {
            const char cell = rows[i][column - 1];
            if (cell != '.') {
                s.Board(column, row) = Filled;
                s.Shape1.setFill(CellIndex(column, row), KindColor(cell - '0'));
            }
        }
    }
    s.Score = 100;
    s.TickInterval = 125;
    s.Shape1.takeChanged();
    return s;
}

// Puts a falling piece of the kind in the rotation state with its box at (x, y), drawn.
inline void Drop(GameState& s, int kind, int x, int y, int state = 1) {
    s.CurrentKind = kind;
    s.CurrentColor = KindColor(kind);
    s.RotationState = state;
    s.PieceX = x;
    s.PieceY = y;
    s.CurrentPiece.clear(BoxSize, BoxSize);
    for (const BoxCell& cell : RotationShape(kind, state)) {
        s.CurrentPiece(cell.column, cell.row) = Filled;
        s.Shape1.setFill(CellIndex(x + cell.column - 1, y - cell.row + 1), s.CurrentColor);
    }
    s.Shape1.takeChanged();
}

// Everything a key or a tick may change, for "nothing changed" checks.
inline bool SameGame(const GameState& a, const GameState& b) {
    for (std::size_t i = 0; i < decltype(a.Shape1)::size(); ++i) {
        if (a.Shape1.fill(i) != b.Shape1.fill(i)) {
            return false;
        }
    }
    for (std::size_t i = 0; i < decltype(a.Shape3)::size(); ++i) {
        if (a.Shape3.fill(i) != b.Shape3.fill(i)) {
            return false;
        }
    }
    return a.Board == b.Board && a.CurrentPiece == b.CurrentPiece && a.NextPiece == b.NextPiece &&
           a.CurrentKind == b.CurrentKind && a.NextKind == b.NextKind && a.PieceX == b.PieceX &&
           a.PieceY == b.PieceY && a.RotationState == b.RotationState && a.Score == b.Score;
}

} // namespace velmor::test
