/*
 * Token buckets are filled lazily: no timer runs, and Take works out what its key has earned since
 * its last call. Take's lock on the map covers both helpers, which take none themselves.
 */
#include "tables/rate_limit.h"

#include <algorithm>

namespace velmor::tables {

double RateLimiter::Refilled(const Bucket& bucket, std::int64_t nowMs) const {
    // A clock that steps back earns nothing rather than taking tokens away. At 2 tokens a second,
    // 1,500 ms add 3.
    const double seconds =
        static_cast<double>(std::max<std::int64_t>(0, nowMs - bucket.atMs)) / 1000;
    return std::min(m_limit.burst, bucket.tokens + seconds * m_limit.perSecond);
}

void RateLimiter::ForgetQuietKeys(std::int64_t nowMs) {
    std::erase_if(m_buckets, [&](const auto& entry) {
        return Refilled(entry.second, nowMs) >= m_limit.burst;
    });
    // Every key busy: a flood of new keys; starting afresh keeps the memory bounded.
    if (m_buckets.size() >= MaxKeys) {
        m_buckets.clear();
    }
}

bool RateLimiter::Take(std::string_view key, std::int64_t nowMs) {
    const std::lock_guard lock(m_mutex);
    auto found = m_buckets.find(std::string(key));
    if (found == m_buckets.end()) {
        if (m_buckets.size() >= MaxKeys) {
            ForgetQuietKeys(nowMs);
        }
        found = m_buckets.emplace(key, Bucket{m_limit.burst, nowMs}).first;
    }
    Bucket& bucket = found->second;
    bucket.tokens = Refilled(bucket, nowMs);
    bucket.atMs = nowMs;
    if (bucket.tokens < 1) {
        // A refusal spends nothing, so fractions of a token go on adding up.
        return false;
    }
    bucket.tokens -= 1;
    return true;
}

} // namespace velmor::tables
