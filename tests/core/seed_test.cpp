/*
 * Checks SeedFromText against a table of texts, each paired with the seed it must give, or with
 * nullopt where the text must be refused.
 */
#include "core/random_source.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace velmor {
namespace {

TEST(SeedFromText, TakesDecimalDigitsAloneWithinSixtyFourBits) {
    // 18446744073709551615 is 2^64 - 1, the largest seed; one more must be refused, not wrapped
    // round to 0.
    const struct {
        const char* text = nullptr;
        std::optional<std::uint64_t> seed;
    } cases[] = {
        {"0", 0},
        {"42", 42},
        {"007", 7},
        {"18446744073709551615", UINT64_MAX},
        {"18446744073709551616", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"-1", std::nullopt},
        {"+1", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"1e3", std::nullopt},
        {"0x10", std::nullopt},
        {"12a", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SeedFromText(c.text), c.seed) << '"' << c.text << '"';
    }
}

} // namespace
} // namespace velmor
