#pragma once

// Helpers of the core tests: a window of the board as text, counts and differences of cells, and a
// raster that counts its refresh requests.

#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>

#include <spieltafel/malflaeche.h>
#include <spieltafel/matrix.h>

#include "flaechenseite.h"

namespace spieltafel::test {

// The cells of a window of the board, '#' for black and '.' for white, one line per row.
inline std::string bild(const Matrix& m, std::int64_t links, std::int64_t oben, std::int64_t breite,
                        std::int64_t hoehe) {
    std::string text;
    for (std::int64_t y = oben; y < oben + hoehe; ++y) {
        for (std::int64_t x = links; x < links + breite; ++x) text += m.Gesetzt(x, y) ? '#' : '.';
        text += '\n';
    }
    return text;
}

inline std::int64_t schwarze(const Matrix& m) {
    std::int64_t anzahl = 0;
    for (const auto& spalte : m.Punkte) {
        for (const bool zelle : spalte) anzahl += zelle ? 1 : 0;
    }
    return anzahl;
}

// Empty when both matrices agree, else the first cell where they differ.
inline std::string unterschied(const Matrix& ist, const Matrix& soll) {
    if (std::memcmp(&ist.Punkte, &soll.Punkte, sizeof ist.Punkte) == 0) return {};
    for (std::int64_t x = 0; x < BrettBreite; ++x) {
        for (std::int64_t y = 0; y < BrettHoehe; ++y) {
            if (ist.Gesetzt(x, y) != soll.Gesetzt(x, y)) {
                return "cell (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                       (ist.Gesetzt(x, y) ? "black" : "white");
            }
        }
    }
    return {};
}

/// A raster that counts how often the surface asks for the picture anew.
class Zaehler : public Raster {
public:
    std::atomic<int> aufrufe{0};
    void Auffrischen() override { ++aufrufe; }
};

}  // namespace spieltafel::test
