/*
 * Draws the numbers that pick the pieces, and makes seeds for them from the local clock or from
 * text.
 */
#include "random_source.h"

#include <charconv>
#include <chrono>
#include <ctime>

namespace velmor {

double SeededRandom::draw() {
    // Some standard libraries round the distribution up to 1.0 now and then; a kind needs a
    // value below 1.
    const double u = m_uniform(m_engine);
    // SpawnPiece computes draw * 7 + 1, so 1.0 would give kind 8, past the piece tables; 0.0 gives
    // kind 1.
    return u < 1.0 ? u : 0.0;
}

std::uint64_t TimeOfDaySeed() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const std::tm local = *std::localtime(&seconds);
    const auto fraction = duration_cast<microseconds>(now.time_since_epoch()) % 1'000'000;
    // At 01:02:03.5 this is 3723, and the seed becomes 3723500000.
    const std::uint64_t wholeSeconds = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    return wholeSeconds * 1'000'000 + static_cast<std::uint64_t>(fraction.count());
}

std::optional<std::uint64_t> SeedFromText(std::string_view text) {
    std::uint64_t seed = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, seed);
    // Parsing stops at the first non-digit, so "12a" reads 12 but leaves stop short of end; a
    // number over 64 bits sets error.
    if (text.empty() || error != std::errc{} || stop != end) {
        return std::nullopt;
    }
    return seed;
}

} // namespace velmor
