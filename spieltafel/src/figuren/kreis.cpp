#include <spieltafel/kreis.h>

#include <algorithm>
#include <array>

#include "figurart.h"
#include "kreisbahn.h"
#include "zuschnitt.h"

namespace spieltafel {

namespace {

void setze(Matrix& m, std::int64_t x, std::int64_t y) noexcept { m.setzePunkt(x, y); }
void setze(Matrix& m, Breit x, Breit y) noexcept { setzeBreit(m, x, y); }

// The eight mirror images of octant point (x, y) around (x0, y0), in the order the outline is built.
// Zahl is int64_t where the caller knows that no sum leaves that range, Breit everywhere else.
template <class Zahl>
void achtZellen(Zahl x, Zahl y, Zahl x0, Zahl y0, Matrix& m) noexcept {
    setze(m, x0 + x, y0 + y);
    setze(m, x0 - x, y0 + y);
    setze(m, x0 + x, y0 - y);
    setze(m, x0 - x, y0 - y);
    setze(m, x0 + y, y0 + x);
    setze(m, x0 - y, y0 + x);
    setze(m, x0 + y, y0 - x);
    setze(m, x0 - y, y0 - x);
}

// The midpoint loop over one eighth of the circle, from (0, radius) until y < x. dHat is four times
// the circle's equation at the midpoint between the two candidate cells of the next column; it
// starts odd and moves in even steps, so it is never 0.
// Needs 0 <= radius <= kleinerRadius and the outline's square touching the board, which keeps every
// value here far inside the 64-bit range.
void kreisDurchlaufen(Matrix& m, std::int64_t x0, std::int64_t y0, std::int64_t radius) noexcept {
    std::int64_t x = 0;
    std::int64_t y = radius;
    std::int64_t dHat = 5 - 4 * radius;
    while (y >= x) {
        achtZellen(x, y, x0, y0, m);
        if (dHat > 0) {
            dHat += 8 * (x - y) + 20;
            --y;
        } else {
            dHat += 8 * x + 12;
        }
        ++x;
    }
}

// The y of octant column x: the midpoint loop keeps the cell whose row lies nearest the circle, which
// is the one y >= 0 with y * (y - 1) < rest <= y * (y + 1), where rest = radius^2 - x^2 > 0.
std::int64_t octantZeile(Breit rest) noexcept {
    const std::int64_t s = wurzel(rest);  // s^2 <= rest < (s + 1)^2
    return rest > Breit(s) * (Breit(s) + 1) ? s + 1 : s;
}

// The midpoint loop from octant column von to bis (0 <= von <= bis < radius), started with the y
// the loop has in column von; its decision is the same as the one on dHat, stated on rest.
void octantStueck(Matrix& m, Breit x0, Breit y0, Breit radiusQuadrat, std::int64_t von, std::int64_t bis) noexcept {
    Breit rest = radiusQuadrat - Breit(von) * von;
    std::int64_t y = octantZeile(rest);
    for (std::int64_t x = von; y >= x; ++x) {
        achtZellen<Breit>(x, y, x0, y0, m);
        if (x == bis) break;
        rest = rest - (Breit(x) * 2 + 1);  // now radius^2 - (x + 1)^2
        // The midpoint (x + 1, y - 1/2) lies outside the circle: step down a row.
        if (rest <= Breit(y) * (y - 1)) --y;
    }
}

}  // namespace

void kreisAufBrett(Matrix& m, std::int64_t x, std::int64_t y, std::int64_t radius) noexcept {
    const Breit x0 = Breit(x) + radius;
    const Breit y0 = Breit(y) + radius;
    // The four mirror images (x0 +- u, ...) put x0 +- u into a column, the other four put y0 +- u
    // into a row. So only the octant columns u in these four runs can set a cell on the board.
    // Column radius itself is never drawn for radius >= 1: the octant ends near radius / sqrt(2).
    const std::int64_t letzte = radius - 1;
    std::array<Spanne, 4> laeufe{
        zuschneiden(x0 - (BrettBreite - 1), x0, letzte),
        zuschneiden(-x0, (BrettBreite - 1) - x0, letzte),
        zuschneiden(y0 - (BrettHoehe - 1), y0, letzte),
        zuschneiden(-y0, (BrettHoehe - 1) - y0, letzte),
    };
    std::sort(laeufe.begin(), laeufe.end(), [](Spanne a, Spanne b) { return a.von < b.von; });

    const Breit radiusQuadrat = Breit(radius) * radius;
    std::int64_t naechste = 0;  // the first octant column not yet visited
    for (const Spanne& lauf : laeufe) {
        const std::int64_t von = std::max(lauf.von, naechste);
        if (von > lauf.bis) continue;
        octantStueck(m, x0, y0, radiusQuadrat, von, lauf.bis);
        naechste = lauf.bis + 1;
    }
}

bool Kreis::IstEnthalten(std::int64_t x, std::int64_t y) const {
    const Breit r = Radius;
    const Breit xdiff = Breit(GetX()) + r - x;
    const Breit ydiff = Breit(GetY()) + r - y;
    // Ruling out the far points first leaves squares of at most 2^126, so that neither they nor the
    // difference below can overflow.
    const Breit rBetrag = betrag(r);
    if (betrag(xdiff) > rBetrag || betrag(ydiff) > rBetrag) return false;
    return xdiff * xdiff <= r * r - ydiff * ydiff;
}

bool KreisAufDemBrett(std::int64_t x, std::int64_t y, std::int64_t radius) noexcept {
    if (radius < 0) return false;
    const Breit durchmesser = Breit(radius) * 2;
    return !spaltenAufBrett(x, Breit(x) + durchmesser).leer() && !zeilenAufBrett(y, Breit(y) + durchmesser).leer();
}

void Kreis::Zeichnen(Matrix& m) const {
    const std::int64_t x = GetX();
    const std::int64_t y = GetY();
    const std::int64_t radius = Radius;
    if (!KreisAufDemBrett(x, y, radius)) return;
    if (radius <= kleinerRadius) {
        kreisDurchlaufen(m, x + radius, y + radius, radius);
    } else {
        kreisAufBrett(m, x, y, radius);
    }
}

std::string Kreis::String() const {
    return "Kreis: " + std::to_string(GetX()) + " " + std::to_string(GetY()) + " " + std::to_string(Radius);
}

void Kreis::setSymetricPixelCirle(std::int64_t x, std::int64_t y, std::int64_t x0, std::int64_t y0,
                                  Matrix& m) noexcept {
    achtZellen<Breit>(x, y, x0, y0, m);
}

std::shared_ptr<Kreis> NewKreis(std::int64_t x, std::int64_t y, std::int64_t radius) {
    return std::make_shared<Kreis>(x, y, radius);
}

// What a circle's cells depend on: its corner and radius (a); its enclosing square holds them.
const Figurart KreisArt{
    [](const Geo& g) {
        const auto& k = static_cast<const Kreis&>(g);
        Abdruck a;
        a.x = k.GetX();
        a.y = k.GetY();
        a.a = k.Radius;
        return a;
    },
    // The outline reaches X and X + 2r in the centre's row and Y and Y + 2r in its column; radius 0
    // is the one cell (X, Y).
    [](const Abdruck& a) -> std::optional<Figurkasten> {
        if (a.a < 0) return std::nullopt;
        const Breit durchmesser = Breit(a.a) * 2;
        return KastenZwischen(a.x, a.y, Breit(a.x) + durchmesser, Breit(a.y) + durchmesser);
    },
    [](const Abdruck& a, Matrix& m) { Kreis(a.x, a.y, a.a).Zeichnen(m); },
};

}  // namespace spieltafel
