#include <spieltafel/linie.h>

#include "figurart.h"
#include "zuschnitt.h"

namespace spieltafel {

namespace {

// Adds d to a coordinate that another thread may change meanwhile, without losing either change.
// d may exceed the 64-bit range: setting X from one end of the range to the other moves X2 that far.
void verschiebe(std::atomic<std::int64_t>& wert, Breit d) noexcept {
    std::int64_t alt = wert.load(std::memory_order_relaxed);
    while (!wert.compare_exchange_weak(alt, (Breit(alt) + d).begrenzt(), std::memory_order_relaxed)) {
    }
}

// The line seen from its start (see linie.h): step i = 0 to laenge moves i cells along the longer
// axis and k(i) cells along the other one, towards the other end.
struct Bahn {
    // Whether the longer axis is the column axis.
    bool spaltenweise = true;
    std::int64_t hauptAnfang = 0;  // the start on the longer axis
    std::int64_t nebenAnfang = 0;  // the start on the other axis
    // The two distances; both lie below 2^64, and quer <= laenge.
    std::uint64_t laenge = 0;
    std::uint64_t quer = 0;
    // +1 or -1: the direction from the start towards the other end on the other axis.
    std::int64_t nebenRichtung = 1;
};

// The absolute difference of two 64-bit values, which is always below 2^64.
std::uint64_t abstand(std::int64_t a, std::int64_t b) noexcept { return betrag(Breit(b) - a).unten(); }

Bahn bahn(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) noexcept {
    Bahn b;
    const std::uint64_t breite = abstand(x1, x2);
    const std::uint64_t hoehe = abstand(y1, y2);
    b.spaltenweise = breite >= hoehe;
    if (b.spaltenweise) {
        const bool erstes = x1 <= x2;
        b.hauptAnfang = erstes ? x1 : x2;
        b.nebenAnfang = erstes ? y1 : y2;
        b.nebenRichtung = (erstes ? y2 : y1) < b.nebenAnfang ? -1 : 1;
        b.laenge = breite;
        b.quer = hoehe;
    } else {
        const bool erstes = y1 <= y2;
        b.hauptAnfang = erstes ? y1 : y2;
        b.nebenAnfang = erstes ? x1 : x2;
        b.nebenRichtung = (erstes ? x2 : x1) < b.nebenAnfang ? -1 : 1;
        b.laenge = hoehe;
        b.quer = breite;
    }
    return b;
}

Bahn bahn(const Linie& linie) noexcept {
    return bahn(linie.GetX(), linie.GetY(), linie.X2.load(std::memory_order_relaxed),
                linie.Y2.load(std::memory_order_relaxed));
}

struct Teilung {
    std::uint64_t quotient = 0;
    std::uint64_t rest = 0;
};

// The 128-bit number hoch * 2^64 + tief divided by teiler, for hoch < teiler, so that the quotient
// fits in 64 bits: schoolbook division one bit at a time. It runs once per drawing and three times
// per hit test, never per cell.
Teilung teile(std::uint64_t hoch, std::uint64_t tief, std::uint64_t teiler) noexcept {
    Teilung t{0, hoch};
    for (int bit = 63; bit >= 0; --bit) {
        // rest < teiler, so twice rest plus one bit is below 2 * teiler; when it leaves 64 bits it is
        // certainly >= teiler, and the difference, below teiler, comes out right in wrapped arithmetic.
        const bool uebertrag = (t.rest >> 63) != 0;
        t.rest = (t.rest << 1) | ((tief >> bit) & 1);
        t.quotient <<= 1;
        if (uebertrag || t.rest >= teiler) {
            t.rest -= teiler;
            t.quotient |= 1;
        }
    }
    return t;
}

// The state of Bresenham's loop at step i: the offset k on the other axis and the error term
// 2 (i + 1) quer - (2 k + 1) laenge, whose sign decides the next step. The loop keeps the offset
// nearest i * quer / laenge, an exact half rounded up; that is k = q + (2 r >= laenge) with
// i * quer = q * laenge + r. The products exceed 64 bits for far ends, so they are taken in Breit.
struct Schritt {
    Breit k;
    Breit fehler;
};

Schritt schrittBei(const Bahn& b, std::uint64_t i) noexcept {
    // A line of a single cell takes no step after its first.
    if (b.laenge == 0) return {Breit(0), Breit(0)};
    const Breit laenge = Breit::ausVorzeichenlos(b.laenge);
    const Breit quer = Breit::ausVorzeichenlos(b.quer);
    // i and quer lie below 2^64: their product is exact as an unsigned 128-bit number, and its
    // quotient by laenge is at most quer because quer <= laenge.
    const Breit produkt = Breit::ausVorzeichenlos(i) * quer;
    const Teilung t = teile(produkt.oben(), produkt.unten(), b.laenge);
    const Breit q = Breit::ausVorzeichenlos(t.quotient);
    const Breit r = Breit::ausVorzeichenlos(t.rest);
    // 2 (i + 1) quer - (2 k + 1) laenge with i * quer = q * laenge + r, for k = q and k = q + 1.
    const Breit fehlerAbgerundet = r * 2 + quer * 2 - laenge;
    if (t.rest >= b.laenge - t.rest) return {q + 1, fehlerAbgerundet - laenge * 2};
    return {q, fehlerAbgerundet};
}

}  // namespace

// Each tells the board once both ends have moved, so that a redraw between them cannot take the
// line as finished.
void Linie::SetX(std::int64_t x) {
    aendere([&] {
        const std::int64_t alt = X.exchange(x, std::memory_order_relaxed);
        verschiebe(X2, Breit(x) - alt);
    });
}

void Linie::SetY(std::int64_t y) {
    aendere([&] {
        const std::int64_t alt = Y.exchange(y, std::memory_order_relaxed);
        verschiebe(Y2, Breit(y) - alt);
    });
}

void Linie::Verschieben(std::int64_t dx, std::int64_t dy) {
    aendere([&] {
        verschiebe(X, dx);
        verschiebe(Y, dy);
        verschiebe(X2, dx);
        verschiebe(Y2, dy);
    });
}

bool Linie::IstEnthalten(std::int64_t x, std::int64_t y) const {
    const Bahn b = bahn(*this);
    const Breit haupt = b.spaltenweise ? x : y;
    const Breit neben = b.spaltenweise ? y : x;
    // The line has one cell in each step along its longer axis, so the neighbours of (x, y) can only
    // be its cells in the three steps next to haupt.
    for (Breit stelle = haupt - 1; stelle <= haupt + 1; stelle = stelle + 1) {
        const Breit i = stelle - b.hauptAnfang;
        if (i.negativ() || i > Breit::ausVorzeichenlos(b.laenge)) continue;
        const Breit zelle = Breit(b.nebenAnfang) + schrittBei(b, i.unten()).k * b.nebenRichtung;
        if (betrag(zelle - neben) <= 1) return true;
    }
    return false;
}

void Linie::Zeichnen(Matrix& m) const {
    const Bahn b = bahn(*this);
    // Only the steps whose cell lies in a column (row) of the board can set a cell: at most 400
    // (500) of them, wherever the ends lie. The loop starts in the first of them with the state
    // that the unbounded loop would have there.
    const Breit anfang = b.hauptAnfang;
    const Spanne spanne = zuschneiden(anfang, anfang + Breit::ausVorzeichenlos(b.laenge),
                                      b.spaltenweise ? BrettBreite - 1 : BrettHoehe - 1);
    if (spanne.leer()) return;

    const Breit laenge2 = Breit::ausVorzeichenlos(b.laenge) * 2;
    const Breit quer2 = Breit::ausVorzeichenlos(b.quer) * 2;
    Schritt s = schrittBei(b, (Breit(spanne.von) - anfang).unten());
    Breit neben = Breit(b.nebenAnfang) + s.k * b.nebenRichtung;
    for (std::int64_t haupt = spanne.von; haupt <= spanne.bis; ++haupt) {
        if (b.spaltenweise) {
            setzeBreit(m, haupt, neben);
        } else {
            setzeBreit(m, neben, haupt);
        }
        if (!s.fehler.negativ()) {
            neben = neben + b.nebenRichtung;
            s.fehler = s.fehler - laenge2;
        }
        s.fehler = s.fehler + quer2;
    }
}

std::string Linie::String() const {
    return "Linie: " + std::to_string(GetX()) + " " + std::to_string(GetY()) + " " +
           std::to_string(X2.load(std::memory_order_relaxed)) + " " +
           std::to_string(Y2.load(std::memory_order_relaxed));
}

std::shared_ptr<Linie> NewLinie(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
    return std::make_shared<Linie>(x1, y1, x2, y2);
}

// What a line's cells depend on: its two ends, (X, Y) and (X2, Y2) as a and b; their box holds them.
const Figurart LinieArt{
    [](const Geo& g) {
        const auto& l = static_cast<const Linie&>(g);
        Abdruck a;
        a.x = l.GetX();
        a.y = l.GetY();
        a.a = l.X2.load(std::memory_order_relaxed);
        a.b = l.Y2.load(std::memory_order_relaxed);
        return a;
    },
    [](const Abdruck& a) -> std::optional<Figurkasten> { return KastenZwischen(a.x, a.y, a.a, a.b); },
    [](const Abdruck& a, Matrix& m) { Linie(a.x, a.y, a.a, a.b).Zeichnen(m); },
};

}  // namespace spieltafel
