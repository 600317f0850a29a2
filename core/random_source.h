#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string_view>

namespace velmor {

// Where the kinds of the next pieces come from.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A value uniform in [0, 1).
    virtual double draw() = 0;
};

class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(std::uint64_t seed = 0) : m_engine(seed) {}

    void seed(std::uint64_t seed) { m_engine.seed(seed); }
    double draw() override;

private:
    std::mt19937_64 m_engine;
};

// The value in [0, 1) that the generator's 64 bits give: bits / 2^64 to the nearest double, the
// top values (which round to 1) kept just below 1. Made here rather than by a standard
// distribution, whose mapping each standard library defines its own way, so that a seed gives
// the same kinds on every build.
double UnitFromBits(std::uint64_t bits);

// The seed the menu takes at every load: the time of day in seconds since local midnight,
// fraction included, kept to the microsecond.
std::uint64_t TimeOfDaySeed();

// The seed a player gives as text, as `--seed N` and the page's `?seed=N` take it: decimal
// digits alone, 0 to 18446744073709551615; nothing for any other text.
std::optional<std::uint64_t> SeedFromText(std::string_view text);

} // namespace velmor
