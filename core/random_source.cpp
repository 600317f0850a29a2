/*
 * Turns 64-bit generator output into draws below 1, and makes the seeds that start the generator,
 * from the local clock or from a player's text.
 */
#include "random_source.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <ctime>

namespace velmor {

double SeededRandom::draw() {
    return UnitFromBits(m_engine());
}

double UnitFromBits(std::uint64_t bits) {
    const double unit = static_cast<double>(bits) * 0x1p-64;
    // Bits from 2^64 - 1024 up round to 1.0, which would make SpawnPiece draw kind 8 of 7.
    return unit < 1.0 ? unit : std::nextafter(1.0, 0.0);
}

std::uint64_t TimeOfDaySeed() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const std::tm local = *std::localtime(&seconds);
    const auto fraction = duration_cast<microseconds>(now.time_since_epoch()) % 1'000'000;
    const std::uint64_t wholeSeconds = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    return wholeSeconds * 1'000'000 + static_cast<std::uint64_t>(fraction.count());
}

std::optional<std::uint64_t> SeedFromText(std::string_view text) {
    std::uint64_t seed = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, seed);
    // The stop check refuses trailing text such as "12a"; the error check refuses signs and
    // overflow.
    if (text.empty() || error != std::errc{} || stop != end) {
        return std::nullopt;
    }
    return seed;
}

} // namespace velmor
