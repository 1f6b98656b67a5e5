#pragma once

// The box of a figure: the smallest rectangle holding every cell it draws, on the board or off it.
// For the library's kinds it is worked out from the figure's values, in 128 bits, since a corner
// may lie beyond the 64-bit range (X + 2 * Radius); whether two figures touch compares two boxes.

#include <spieltafel/geo.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "breit.h"

namespace spieltafel {

/// Columns X0 to X1 and rows Y0 to Y1, both included.
struct Figurkasten {
    Breit X0;
    Breit Y0;
    Breit X1;
    Breit Y1;

    friend constexpr bool operator==(const Figurkasten&, const Figurkasten&) noexcept = default;
};

/// The box of a figure of one of the library's kinds (exactly these types, see figurart.h) from its
/// values; none when it draws no cell or is of a program's own kind.
std::optional<Figurkasten> KastenAusWerten(const Geo& g);

/// The box of cells given as x * BrettHoehe + y; none for no cell.
std::optional<Figurkasten> KastenAusZellen(const std::vector<std::uint32_t>& zellen);

/// Whether two boxes share a cell.
constexpr bool Ueberlappen(const Figurkasten& a, const Figurkasten& b) noexcept {
    return a.X0 <= b.X1 && b.X0 <= a.X1 && a.Y0 <= b.Y1 && b.Y0 <= a.Y1;
}

}  // namespace spieltafel
