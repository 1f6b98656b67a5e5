#pragma once

// The one write to standard error that the line writer makes, one file per system (chosen by the
// build): straight to the descriptor, past the C library's stream. A write that waits for a full
// pipe then holds no lock of the stream, which the process's exit needs to flush it.

#include <cstddef>

namespace spieltafel {

/// Writes all laenge bytes to standard error, waiting as long as it takes; false when it failed.
bool SchreibeAufFehlerkanal(const char* daten, std::size_t laenge) noexcept;

}  // namespace spieltafel
