#pragma once

// A clock for tests that moves only when the test moves it.

#include <chrono>
#include <mutex>

#include <spieltafel/spieltafel.h>

#include "brettseite.h"

namespace spieltafel::test {

struct Handuhr {
    std::mutex sperre;
    Uhrzeit jetzt{std::chrono::hours(1000)};

    void vor(std::chrono::nanoseconds d) {
        std::lock_guard lock(sperre);
        jetzt += d;
    }

    Zeitquelle quelle() {
        return [this] {
            std::lock_guard lock(sperre);
            return jetzt;
        };
    }
};

}  // namespace spieltafel::test
