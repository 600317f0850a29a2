#pragma once

#include <array>
#include <cstdint>

namespace velmor {

// A cell of a grid: 0 empty, -1 filled or occupied.
using Flag = std::int16_t;
inline constexpr Flag Empty = 0;
inline constexpr Flag Filled = -1;

// A grid of flags addressed (column, row) with columns 0..MaxColumn and rows 0..MaxRow.
// The cells in use start at 1; the margin around them is never written, so a look one step
// outside the cells in use reads as empty.
template <int MaxColumn, int MaxRow> class Grid {
public:
    Flag& operator()(int column, int row) { return m_cells[column][row]; }
    Flag operator()(int column, int row) const { return m_cells[column][row]; }

    bool filled(int column, int row) const { return m_cells[column][row] != Empty; }

    // Empties columns 1..lastColumn and rows 1..lastRow; the margin stays as it is.
    void clear(int lastColumn, int lastRow) {
        for (int c = 1; c <= lastColumn; ++c) {
            for (int r = 1; r <= lastRow; ++r) {
                m_cells[c][r] = Empty;
            }
        }
    }

    bool operator==(const Grid&) const = default;

private:
    std::array<std::array<Flag, MaxRow + 1>, MaxColumn + 1> m_cells{};
};

} // namespace velmor
