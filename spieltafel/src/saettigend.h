/*
 * Each function tests its operands against a limit shifted by b before it calculates, because
 * signed overflow is undefined and cannot be detected afterwards.
 */
#pragma once

// 64-bit arithmetic that stops at the ends of the range instead of overflowing.

#include <cstdint>
#include <limits>

namespace spieltafel {

inline std::int64_t PlusSaettigend(std::int64_t a, std::int64_t b) noexcept {
    constexpr auto min = std::numeric_limits<std::int64_t>::min();
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    if (b > 0 && a > max - b) {
        return max;
    }
    if (b < 0 && a < min - b) {
        return min;
    }
    return a + b;
}

inline std::int64_t MinusSaettigend(std::int64_t a, std::int64_t b) noexcept {
    constexpr auto min = std::numeric_limits<std::int64_t>::min();
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    // Adding the negative b to max cannot overflow, whereas negating b would for the lowest value:
    // there max + b is -1, so a = 0 gives max and a = -1 is still exact.
    if (b < 0 && a > max + b) {
        return max;
    }
    if (b > 0 && a < min + b) {
        return min;
    }
    return a - b;
}

}  // namespace spieltafel
