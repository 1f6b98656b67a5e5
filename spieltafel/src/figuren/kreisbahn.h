#pragma once

// The two ways in which a circle's outline is drawn: the plain midpoint loop for the radii that
// figures usually have, and, beyond kleinerRadius, a loop that visits only the part of the outline
// that can land on the board.

#include <spieltafel/matrix.h>

#include <cstdint>

namespace spieltafel {

/// The largest radius drawn with the plain midpoint loop. Its cost grows with the radius; that of
/// the board-bounded loop does not, but each of its steps costs more. Measured, the two meet near
/// a radius of 1000.
inline constexpr std::int64_t kleinerRadius = 1000;

/// Whether a circle with top-left corner (x, y) and this radius has cells to draw on the board:
/// a radius of 0 or more, and its square x..x + 2 radius, y..y + 2 radius touching the board.
[[nodiscard]] bool KreisAufDemBrett(std::int64_t x, std::int64_t y, std::int64_t radius) noexcept;

/// Draws the midpoint outline of the circle with top-left corner (x, y) and radius >= 1 into m, at
/// a cost bounded by the board's size for every position and radius.
void kreisAufBrett(Matrix& m, std::int64_t x, std::int64_t y, std::int64_t radius) noexcept;

}  // namespace spieltafel
