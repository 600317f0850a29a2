#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

namespace velmor {

// A 24-bit RGB value, 0xRRGGBB; the game only sets colours and compares them whole.
using Color = std::uint32_t;

inline constexpr Color EmptyColor = 0xFFFFFF;
inline constexpr Color PreviewBlankColor = 0xE0E0E0;

inline constexpr Color Rgb(int red, int green, int blue) {
    return static_cast<Color>(red << 16 | green << 8 | blue);
}

// A row of coloured squares whose fill colour reads back exactly as set. It remembers which
// squares changed since the window last took them, so that only those are repainted.
template <std::size_t Size> class Surface {
public:
    static constexpr std::size_t size() { return Size; }

    Color fill(std::size_t index) const { return m_fill[index]; }
    Color border(std::size_t index) const { return m_border[index]; }

    void setFill(std::size_t index, Color color) {
        if (m_fill[index] != color) {
            m_fill[index] = color;
            m_changed.set(index);
        }
    }

    // Border and fill together, as the start of a game sets every square.
    void reset(std::size_t index, Color color) {
        m_border[index] = color;
        m_fill[index] = color;
        m_changed.set(index);
    }

    // The squares changed since the last call, in increasing order; forgets them.
    std::vector<int> takeChanged() {
        std::vector<int> changed;
        for (std::size_t i = 0; i < Size; ++i) {
            if (m_changed.test(i)) {
                changed.push_back(static_cast<int>(i));
            }
        }
        m_changed.reset();
        return changed;
    }

private:
    std::array<Color, Size> m_fill{};
    std::array<Color, Size> m_border{};
    std::bitset<Size> m_changed;
};

} // namespace velmor
