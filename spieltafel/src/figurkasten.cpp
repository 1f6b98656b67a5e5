#include "figurkasten.h"

#include <spieltafel/kreis.h>
#include <spieltafel/linie.h>
#include <spieltafel/matrix.h>
#include <spieltafel/punkt.h>
#include <spieltafel/rechteck.h>
#include <spieltafel/text.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <typeinfo>

#include "schriftzeichen.h"

namespace spieltafel {

namespace {

// The box from (x0, y0) to (x1, y1) in either order.
Figurkasten zwischen(Breit x0, Breit y0, Breit x1, Breit y1) {
    return {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

std::optional<Figurkasten> kreisKasten(const Kreis& k) {
    // The outline of radius r around (X + r, Y + r) reaches X and X + 2r in the centre's row and Y
    // and Y + 2r in its column; radius 0 is the one cell (X, Y).
    const std::int64_t r = k.Radius;
    if (r < 0) return std::nullopt;
    const Breit x = k.GetX();
    const Breit y = k.GetY();
    return Figurkasten{x, y, x + Breit(r) * 2, y + Breit(r) * 2};
}

std::optional<Figurkasten> rechteckKasten(const Rechteck& r) {
    // With a negative Breite only the left and right sides are drawn (at X and X + Breite), with a
    // negative Hoehe only the top and bottom sides; with both negative nothing.
    const std::int64_t breite = r.Breite;
    const std::int64_t hoehe = r.Hoehe;
    if (breite < 0 && hoehe < 0) return std::nullopt;
    const Breit x = r.GetX();
    const Breit y = r.GetY();
    return zwischen(x, y, x + breite, y + hoehe);
}

std::optional<Figurkasten> textKasten(const Text& t) {
    // Only the glyph cells that are black count: blanks, at either end, and the rows that no glyph
    // of the text uses are not part of the box.
    const std::string inhalt = t.Inhalt();
    const std::string_view s = inhalt;
    bool gefunden = false;
    std::uint64_t ersterIndex = 0;
    std::uint64_t letzterIndex = 0;
    int ersteSpalte = 0;
    int letzteSpalte = 0;
    int obersteZeile = 8;
    int untersteZeile = -1;
    std::uint64_t j = 0;
    for (std::size_t pos = 0; pos < s.size(); ++j) {
        const Schriftzeichen zeichen = LiesZeichen(s, pos);
        pos += zeichen.laenge;
        const Glyphe* glyphe = GlypheFuer(zeichen);
        if (glyphe == nullptr) continue;
        int links = -1;
        int rechts = -1;
        std::uint8_t alle = 0;
        for (int spalte = 0; spalte < 6; ++spalte) {
            const std::uint8_t wert = (*glyphe)[static_cast<std::size_t>(spalte)];
            if (wert == 0) continue;
            if (links < 0) links = spalte;
            rechts = spalte;
            alle |= wert;
        }
        if (links < 0) continue;
        if (!gefunden) {
            gefunden = true;
            ersterIndex = j;
            ersteSpalte = links;
        }
        letzterIndex = j;
        letzteSpalte = rechts;
        for (int zeile = 0; zeile < 8; ++zeile) {
            if ((alle >> zeile) & 1) {
                obersteZeile = std::min(obersteZeile, zeile);
                untersteZeile = std::max(untersteZeile, zeile);
            }
        }
    }
    if (!gefunden) return std::nullopt;
    const Breit x = t.GetX();
    const Breit bandOben = Breit(t.GetY()) - 8;
    return Figurkasten{x + Breit::ausVorzeichenlos(ersterIndex) * 7 + ersteSpalte, bandOben + obersteZeile,
                       x + Breit::ausVorzeichenlos(letzterIndex) * 7 + letzteSpalte, bandOben + untersteZeile};
}

}  // namespace

std::optional<Figurkasten> KastenAusWerten(const Geo& g) {
    const std::type_info& typ = typeid(g);
    if (typ == typeid(Punkt)) {
        return Figurkasten{g.GetX(), g.GetY(), g.GetX(), g.GetY()};
    }
    if (typ == typeid(Kreis)) return kreisKasten(static_cast<const Kreis&>(g));
    if (typ == typeid(Rechteck)) return rechteckKasten(static_cast<const Rechteck&>(g));
    if (typ == typeid(Text)) return textKasten(static_cast<const Text&>(g));
    if (typ == typeid(Linie)) {
        // Every cell of a line lies between its two ends, which are both drawn.
        const auto& l = static_cast<const Linie&>(g);
        return zwischen(l.GetX(), l.GetY(), l.X2.load(std::memory_order_relaxed), l.Y2.load(std::memory_order_relaxed));
    }
    return std::nullopt;
}

std::optional<Figurkasten> KastenAusZellen(const std::vector<std::uint32_t>& zellen) {
    constexpr auto hoehe = static_cast<std::uint32_t>(BrettHoehe);
    std::optional<Figurkasten> k;
    for (const std::uint32_t zelle : zellen) {
        const Breit x = Breit::ausVorzeichenlos(zelle / hoehe);
        const Breit y = Breit::ausVorzeichenlos(zelle % hoehe);
        k = k ? Figurkasten{std::min(k->X0, x), std::min(k->Y0, y), std::max(k->X1, x), std::max(k->Y1, y)}
              : Figurkasten{x, y, x, y};
    }
    return k;
}

}  // namespace spieltafel
