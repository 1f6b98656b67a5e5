#include <spieltafel/rechteck.h>

#include "figurart.h"
#include "zuschnitt.h"

namespace spieltafel {

bool Rechteck::IstEnthalten(std::int64_t x, std::int64_t y) const {
    const Breit links = GetX();
    const Breit oben = GetY();
    return links <= x && x <= links + Breite && oben <= y && y <= oben + Hoehe;
}

void Rechteck::Zeichnen(Matrix& m) const {
    const Breit links = GetX();
    const Breit oben = GetY();
    const Breit rechts = links + Breite;
    const Breit unten = oben + Hoehe;

    // The top and bottom sides run from column X to X + Breite; only their columns on the board
    // are visited. With a negative Breite the run is empty.
    const Spanne spalten = spaltenAufBrett(links, rechts);
    for (std::int64_t i = spalten.von; i <= spalten.bis; ++i) {
        setzeBreit(m, i, oben);
        setzeBreit(m, i, unten);
    }
    // The left and right sides run from row Y to Y + Hoehe.
    const Spanne zeilen = zeilenAufBrett(oben, unten);
    for (std::int64_t i = zeilen.von; i <= zeilen.bis; ++i) {
        setzeBreit(m, links, i);
        setzeBreit(m, rechts, i);
    }
}

std::string Rechteck::String() const {
    return "Rechteck: " + std::to_string(GetX()) + " " + std::to_string(GetY()) + " " + std::to_string(Breite) + " " +
           std::to_string(Hoehe);
}

std::shared_ptr<Rechteck> NewRechteck(std::int64_t x, std::int64_t y, std::int64_t b, std::int64_t h) {
    return std::make_shared<Rechteck>(x, y, b, h);
}

// What a rectangle's cells depend on: its corner, Breite (a) and Hoehe (b).
const Figurart RechteckArt{
    [](const Geo& g) {
        const auto& r = static_cast<const Rechteck&>(g);
        Abdruck a;
        a.x = r.GetX();
        a.y = r.GetY();
        a.a = r.Breite;
        a.b = r.Hoehe;
        return a;
    },
    // With a negative Breite only the left and right sides are drawn (at X and X + Breite), with a
    // negative Hoehe only the top and bottom sides; with both negative nothing.
    [](const Abdruck& a) -> std::optional<Figurkasten> {
        if (a.a < 0 && a.b < 0) return std::nullopt;
        return KastenZwischen(a.x, a.y, Breit(a.x) + a.a, Breit(a.y) + a.b);
    },
    [](const Abdruck& a, Matrix& m) { Rechteck(a.x, a.y, a.a, a.b).Zeichnen(m); },
};

}  // namespace spieltafel
