#pragma once

// The process-wide random source behind Spieltafel::Zufall.

#include <cstdint>

namespace spieltafel {

/// Seeds the process-wide generator (start-up seeds it with the clock in nanoseconds).
void SaeZufall(std::int64_t saat);

/// A uniform 32-bit float in [0, 1) from the process-wide generator: 24 random bits times 2^-24,
/// so 1.0 itself can never come.
float ZieheEinheit();

/// start + (ende - start) * r in 32-bit float steps, truncated toward zero; a sum beyond the
/// 64-bit range saturates.
std::int64_t ZufallMit(std::int64_t start, std::int64_t ende, float r) noexcept;

}  // namespace spieltafel
