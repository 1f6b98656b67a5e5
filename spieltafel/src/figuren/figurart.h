#pragma once

// What the board needs to know of each of the library's figure kinds, said once, by the kind
// itself (in its own source file): the values its cells depend on, the smallest box that holds
// every cell it draws (on the board or off it), and its drawing from those values alone. A new figure kind gives its
// own description and one line in ArtVon; nothing else in the surface knows the kinds.

#include <spieltafel/geo.h>
#include <spieltafel/matrix.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "breit.h"
#include "figurkasten.h"

namespace spieltafel {

/// The values a figure's cells depend on, read at one moment. What a, b and text mean is the
/// kind's own affair; for a figure of the program's own kind, zellen are the cells it set
/// (index x * BrettHoehe + y).
struct Abdruck {
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::int64_t a = 0;
    std::int64_t b = 0;
    std::string text;
    std::vector<std::uint32_t> zellen;

    bool operator==(const Abdruck&) const = default;
};

/// One of the library's figure kinds.
struct Figurart {
    /// Reads the values of g, a figure of exactly this kind.
    Abdruck (*lies)(const Geo& g);
    /// The smallest box holding every cell the drawing sets, on the board or off it; none when it
    /// sets no cell.
    std::optional<Figurkasten> (*umriss)(const Abdruck& a);
    /// Draws the drawing into m, from its values alone: another thread may change the figure.
    void (*zeichne)(const Abdruck& a, Matrix& m);
};

extern const Figurart PunktArt;
extern const Figurart KreisArt;
extern const Figurart RechteckArt;
extern const Figurart TextArt;
extern const Figurart LinieArt;
extern const Figurart VollrechteckArt;
extern const Figurart VollkreisArt;

/// The kind of g when it is exactly one of the library's kinds; none for a program's own kind
/// (also for a program's class derived from one of them: it may draw differently).
[[nodiscard]] const Figurart* ArtVon(const Geo& g) noexcept;

/// The box from (x0, y0) to (x1, y1), corners in either order.
[[nodiscard]] Figurkasten KastenZwischen(Breit x0, Breit y0, Breit x1, Breit y1) noexcept;

/// The board's part of a box.
[[nodiscard]] Zellkasten KastenAufBrett(const std::optional<Figurkasten>& kasten) noexcept;

}  // namespace spieltafel
