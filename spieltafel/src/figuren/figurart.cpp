/*
 * Looks up the descriptor for a figure's exact type, and provides boxes: two corners become an
 * ordered box, and a box is cut to the board's columns and rows.
 */
#include "figurart.h"

#include <spieltafel/kreis.h>
#include <spieltafel/linie.h>
#include <spieltafel/punkt.h>
#include <spieltafel/rechteck.h>
#include <spieltafel/text.h>
#include <spieltafel/vollkreis.h>
#include <spieltafel/vollrechteck.h>

#include <algorithm>
#include <typeinfo>

#include "zuschnitt.h"

namespace spieltafel {

const Figurart* ArtVon(const Geo& g) noexcept {
    // Compares the dynamic type for equality, so a class derived from Kreis would get nullptr, not
    // KreisArt.
    const std::type_info& typ = typeid(g);
    if (typ == typeid(Punkt)) return &PunktArt;
    if (typ == typeid(Kreis)) return &KreisArt;
    if (typ == typeid(Rechteck)) return &RechteckArt;
    if (typ == typeid(Text)) return &TextArt;
    if (typ == typeid(Linie)) return &LinieArt;
    if (typ == typeid(Vollrechteck)) return &VollrechteckArt;
    if (typ == typeid(Vollkreis)) return &VollkreisArt;
    return nullptr;
}

Figurkasten KastenZwischen(Breit x0, Breit y0, Breit x1, Breit y1) noexcept {
    // Corners (5, 2) and (1, 9) give 1, 2, 5, 9.
    return {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

Zellkasten KastenAufBrett(const std::optional<Figurkasten>& kasten) noexcept {
    if (!kasten) {
        return {};
    }
    const Spanne spalten = spaltenAufBrett(kasten->X0, kasten->X1);
    const Spanne zeilen = zeilenAufBrett(kasten->Y0, kasten->Y1);
    // Missing the board in one direction is enough to leave no cells.
    if (spalten.leer() || zeilen.leer()) {
        return {};
    }
    return {spalten.von, zeilen.von, spalten.bis, zeilen.bis};
}

}  // namespace spieltafel
