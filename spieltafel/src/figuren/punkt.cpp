/*
 * Implements the one-cell figure and its kind description. Changes to the position run inside
 * aendere, while the hit test, drawing and text fetch x and y in two separate calls, not as one
 * pair.
 */
#include <spieltafel/punkt.h>

#include "breit.h"
#include "figurart.h"
#include "figurmelder.h"
#include "streifensperre.h"

namespace spieltafel {

namespace {

// Adds d to a coordinate that another thread may change meanwhile, without losing either change.
void verschiebe(std::atomic<std::int64_t>& wert, std::int64_t d) noexcept {
    std::int64_t alt = wert.load(std::memory_order_relaxed);
    // A failed exchange reloads alt, so the next try adds d to the other thread's value. Summing
    // in Breit keeps alt + d from overflowing before begrenzt narrows it.
    while (!wert.compare_exchange_weak(alt, (Breit(alt) + d).begrenzt(), std::memory_order_relaxed)) {
    }
}

}  // namespace

detail::Sperre& Punkt::meldesperre() const noexcept { return Streifensperre(this); }

// Expects the caller to hold meldesperre() already; with no melder set it does nothing.
void Punkt::meldeGesperrt() const noexcept {
    if (melder) {
        melder->Geaendert(this);
    }
}

void Punkt::SetX(std::int64_t x) {
    aendere([&] { X.store(x, std::memory_order_relaxed); });
}

void Punkt::SetY(std::int64_t y) {
    aendere([&] { Y.store(y, std::memory_order_relaxed); });
}

void Punkt::Verschieben(std::int64_t dx, std::int64_t dy) {
    // One aendere call covers both axes, so the board isn't told between them.
    aendere([&] {
        verschiebe(X, dx);
        verschiebe(Y, dy);
    });
}

bool Punkt::IstEnthalten(std::int64_t x, std::int64_t y) const { return x == GetX() && y == GetY(); }

void Punkt::Zeichnen(Matrix& m) const { m.setzePunkt(GetX(), GetY()); }

std::string Punkt::String() const { return "Punkt: " + std::to_string(GetX()) + " " + std::to_string(GetY()); }

const Figurart PunktArt{
    [](const Geo& g) {
        Abdruck a;
        a.x = g.GetX();
        a.y = g.GetY();
        return a;
    },
    [](const Abdruck& a) -> std::optional<Figurkasten> { return KastenZwischen(a.x, a.y, a.x, a.y); },
    [](const Abdruck& a, Matrix& m) { m.setzePunkt(a.x, a.y); },
};

}  // namespace spieltafel
