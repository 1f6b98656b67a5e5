#include <spieltafel/vollrechteck.h>

#include "figurart.h"
#include "zuschnitt.h"

namespace spieltafel {

namespace {

// Every cell of the box on the board; only the board's part of it is visited.
void fuelle(Matrix& m, Breit links, Breit oben, Breit rechts, Breit unten) noexcept {
    const Spanne spalten = spaltenAufBrett(links, rechts);
    const Spanne zeilen = zeilenAufBrett(oben, unten);
    for (std::int64_t x = spalten.von; x <= spalten.bis; ++x) {
        for (std::int64_t y = zeilen.von; y <= zeilen.bis; ++y) m.setzePunkt(x, y);
    }
}

}  // namespace

void Vollrechteck::Zeichnen(Matrix& m) const {
    const Breit links = GetX();
    const Breit oben = GetY();
    // The outline too: with a negative size it still draws the sides that the box leaves out.
    Rechteck::Zeichnen(m);
    fuelle(m, links, oben, links + Breite, oben + Hoehe);
}

std::string Vollrechteck::String() const {
    return "Vollrechteck: " + std::to_string(GetX()) + " " + std::to_string(GetY()) + " " + std::to_string(Breite) +
           " " + std::to_string(Hoehe);
}

std::shared_ptr<Vollrechteck> NewVollrechteck(std::int64_t x, std::int64_t y, std::int64_t b, std::int64_t h) {
    return std::make_shared<Vollrechteck>(x, y, b, h);
}

// The same values and box as the outline's.
const Figurart VollrechteckArt{
    [](const Geo& g) { return RechteckArt.lies(g); },
    [](const Abdruck& a) { return RechteckArt.umriss(a); },
    [](const Abdruck& a, Matrix& m) { Vollrechteck(a.x, a.y, a.a, a.b).Zeichnen(m); },
};

}  // namespace spieltafel
