#pragma once

// A float brought to a 64-bit integer without undefined behaviour.

#include <cmath>
#include <cstdint>
#include <limits>

namespace spieltafel {

/// q truncated toward zero; beyond the 64-bit range the nearest end, not-a-number 0.
[[nodiscard]] inline std::int64_t BegrenztGanz(float q) noexcept {
    constexpr float grenze = 9223372036854775808.0F;  // 2^63, exact in float
    if (std::isnan(q)) {
        return 0;
    }
    if (q >= grenze) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (q < -grenze) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(q);
}

}  // namespace spieltafel
