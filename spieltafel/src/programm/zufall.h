#pragma once

// The process-wide random source behind Spieltafel::Zufall.

#include <cstdint>
#include <functional>

namespace spieltafel {

/// Seeds the process-wide generator (start-up seeds it with the clock in nanoseconds, a test board
/// with its script's seed). A generator that is used before any seed seeds itself from the
/// system's random source, so that it differs from run to run.
void SaeZufall(std::int64_t saat);

/// The next 64 random bits of the process-wide generator.
std::uint64_t ZieheBits();

/// A whole number from start up to, not including, ende (from start down to, not including, ende
/// when start > ende; start when they are equal), every one with the same chance, exactly, over the
/// whole 64-bit range. ziehe gives 64 random bits; it is asked once, and again only for the rare
/// draw that would make some numbers likelier than others.
std::int64_t ZufallAus(std::int64_t start, std::int64_t ende, const std::function<std::uint64_t()>& ziehe);

}  // namespace spieltafel
