#pragma once

#include <chrono>

namespace spieltafel {

/// A point in time of the monotonic clock the stopwatch reads.
using Uhrzeit = std::chrono::steady_clock::time_point;

}  // namespace spieltafel
