#pragma once

// Clipping of figure coordinates to the board. A figure's loops may run over far more cells than the
// board has, and its coordinates may leave the 64-bit range; the figures therefore work out which
// part of a loop can land on the board and run only that part.

#include <spieltafel/matrix.h>

#include <algorithm>
#include <cstdint>

#include "breit.h"

namespace spieltafel {

/// A run of whole numbers von to bis, both included; empty when von > bis.
struct Spanne {
    std::int64_t von = 0;
    std::int64_t bis = -1;

    [[nodiscard]] constexpr bool leer() const noexcept { return von > bis; }
};

/// The part of von..bis that lies in 0..hoechster (hoechster >= 0).
constexpr Spanne zuschneiden(Breit von, Breit bis, std::int64_t hoechster) noexcept {
    const Breit anfang = std::max(von, Breit(0));
    const Breit ende = std::min(bis, Breit(hoechster));
    if (anfang > ende) return {};
    // Both ends now lie in 0..hoechster.
    return {anfang.alsInt64(), ende.alsInt64()};
}

/// The columns of von..bis on the board.
constexpr Spanne spaltenAufBrett(Breit von, Breit bis) noexcept { return zuschneiden(von, bis, BrettBreite - 1); }
/// The rows of von..bis on the board.
constexpr Spanne zeilenAufBrett(Breit von, Breit bis) noexcept { return zuschneiden(von, bis, BrettHoehe - 1); }

/// setzePunkt for a cell whose coordinates may lie outside the 64-bit range.
inline void setzeBreit(Matrix& m, Breit x, Breit y) noexcept {
    if (x.passtInInt64() && y.passtInInt64()) m.setzePunkt(x.alsInt64(), y.alsInt64());
}

}  // namespace spieltafel
