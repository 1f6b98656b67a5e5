#include <spieltafel/vollkreis.h>

#include <algorithm>

#include "figurart.h"
#include "kreisbahn.h"
#include "zuschnitt.h"

namespace spieltafel {

namespace {

// Row y from column von to bis, the board's part of it.
void zeile(Matrix& m, Breit y, Breit von, Breit bis) noexcept {
    if (!y.passtInInt64()) return;
    const Spanne spalten = spaltenAufBrett(von, bis);
    for (std::int64_t x = spalten.von; x <= spalten.bis; ++x) m.setzePunkt(x, y.alsInt64());
}

// For the radii that figures usually have: the outline's midpoint loop, and for each of its eight
// mirror images the row between it and its partner across the centre. That covers the outline's
// cells and every cell inside them. Needs 0 <= radius <= kleinerRadius and the square touching the
// board, which keeps every value far inside the 64-bit range.
void kleinGefuellt(Matrix& m, std::int64_t x0, std::int64_t y0, std::int64_t radius) noexcept {
    std::int64_t x = 0;
    std::int64_t y = radius;
    std::int64_t dHat = 5 - 4 * radius;
    while (y >= x) {
        zeile(m, y0 + y, x0 - x, x0 + x);
        zeile(m, y0 - y, x0 - x, x0 + x);
        zeile(m, y0 + x, x0 - y, x0 + y);
        zeile(m, y0 - x, x0 - y, x0 + y);
        if (dHat > 0) {
            dHat += 8 * (x - y) + 20;
            --y;
        } else {
            dHat += 8 * x + 12;
        }
        ++x;
    }
}

// The y the midpoint loop has in octant column x: the one with y (y - 1) < rest <= y (y + 1), where
// rest = radius^2 - x^2 > 0 (see kreis.cpp).
std::int64_t octantZeile(Breit rest) noexcept {
    const std::int64_t s = wurzel(rest);
    return rest > Breit(s) * (Breit(s) + 1) ? s + 1 : s;
}

// How far the filled circle reaches to either side of the centre in the row d >= 0 rows from it,
// or -1 where it does not reach that row. The outline's outermost cell in that row is the larger of
// two: the mirror image of octant column d (in the row its y), when column d is part of the octant,
// and the last octant column whose y is d, when that column is part of the octant.
std::int64_t reichweite(Breit radiusQuadrat, Breit d) noexcept {
    std::int64_t weit = -1;
    if (const Breit rest = radiusQuadrat - d * d; rest > Breit(0)) {
        const std::int64_t y = octantZeile(rest);
        if (Breit(y) >= d) weit = y;
    }
    // The last column x with y(x) >= d: x^2 < radius^2 - d (d - 1).
    if (const Breit grenze = radiusQuadrat - d * (d - 1); grenze > Breit(0)) {
        const std::int64_t x = wurzel(grenze - 1);
        if (Breit(x) <= d) weit = std::max(weit, x);
    }
    return weit;
}

// For any radius: row by row over the board's rows in the square, each with its reach worked out.
void grossGefuellt(Matrix& m, std::int64_t x, std::int64_t y, std::int64_t radius) noexcept {
    const Breit x0 = Breit(x) + radius;
    const Breit y0 = Breit(y) + radius;
    const Breit radiusQuadrat = Breit(radius) * radius;
    const Spanne zeilen = zeilenAufBrett(y, y0 + radius);
    for (std::int64_t reihe = zeilen.von; reihe <= zeilen.bis; ++reihe) {
        const std::int64_t weit = reichweite(radiusQuadrat, betrag(Breit(reihe) - y0));
        if (weit >= 0) zeile(m, reihe, x0 - weit, x0 + weit);
    }
}

}  // namespace

void Vollkreis::Zeichnen(Matrix& m) const {
    const std::int64_t x = GetX();
    const std::int64_t y = GetY();
    const std::int64_t radius = Radius;
    if (!KreisAufDemBrett(x, y, radius)) return;
    if (radius <= kleinerRadius) {
        kleinGefuellt(m, x + radius, y + radius, radius);
    } else {
        grossGefuellt(m, x, y, radius);
    }
}

std::string Vollkreis::String() const {
    return "Vollkreis: " + std::to_string(GetX()) + " " + std::to_string(GetY()) + " " + std::to_string(Radius);
}

std::shared_ptr<Vollkreis> NewVollkreis(std::int64_t x, std::int64_t y, std::int64_t radius) {
    return std::make_shared<Vollkreis>(x, y, radius);
}

// The same values and box as the outline's.
const Figurart VollkreisArt{
    [](const Geo& g) { return KreisArt.lies(g); },
    [](const Abdruck& a) { return KreisArt.umriss(a); },
    [](const Abdruck& a, Matrix& m) { Vollkreis(a.x, a.y, a.a).Zeichnen(m); },
};

}  // namespace spieltafel
