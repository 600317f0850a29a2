#pragma once

#include "tables/config.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace velmor::tables {

// A bucket of requests for each key (an address, a player) that refills at the rate's pace up
// to its burst; a request finds a token in its bucket or is refused.
class RateLimiter {
public:
    explicit RateLimiter(RateLimit limit) : m_limit(limit) {}

    bool Take(std::string_view key, std::int64_t nowMs);

private:
    struct Bucket {
        double tokens = 0;
        std::int64_t atMs = 0;
    };
    // Past this many keys the full buckets, whose keys have been quiet, are let go.
    static constexpr std::size_t MaxKeys = 100'000;

    void ForgetQuietKeys(std::int64_t nowMs);
    double Refilled(const Bucket& bucket, std::int64_t nowMs) const;

    RateLimit m_limit;
    std::mutex m_mutex;
    std::unordered_map<std::string, Bucket> m_buckets;
};

} // namespace velmor::tables
