/*
 * Finds a figure's box either from a snapshot of its values, handed to its kind's umriss, or by
 * folding set cells into their lowest and highest column and row.
 */
#include "figurkasten.h"

#include <spieltafel/matrix.h>

#include <algorithm>

#include "figurart.h"

namespace spieltafel {

std::optional<Figurkasten> KastenAusWerten(const Geo& g) {
    const Figurart* art = ArtVon(g);
    if (art == nullptr) {
        return std::nullopt;
    }
    return art->umriss(art->lies(g));
}

std::optional<Figurkasten> KastenAusZellen(const std::vector<std::uint32_t>& zellen) {
    constexpr auto hoehe = static_cast<std::uint32_t>(BrettHoehe);
    std::optional<Figurkasten> k;
    for (const std::uint32_t zelle : zellen) {
        // Undoes x * BrettHoehe + y: index BrettHoehe + 3 gives column 1, row 3.
        const Breit x = Breit::ausVorzeichenlos(zelle / hoehe);
        const Breit y = Breit::ausVorzeichenlos(zelle % hoehe);
        k = k ? Figurkasten{std::min(k->X0, x), std::min(k->Y0, y), std::max(k->X1, x), std::max(k->Y1, y)}
              : Figurkasten{x, y, x, y};
    }
    return k;
}

}  // namespace spieltafel
