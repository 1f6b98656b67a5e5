#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <spieltafel/punkt.h>

namespace spieltafel {

/// A rectangle outline from column X to X + Breite and row Y to Y + Hoehe, both ends included.
class Rechteck : public Punkt {
public:
    Rechteck(std::int64_t x, std::int64_t y, std::int64_t b, std::int64_t h) noexcept
        : Punkt(x, y), Breite(b), Hoehe(h) {}

    /// Width minus one: the outline is Breite + 1 cells wide. Set it before the rectangle is shown.
    std::int64_t Breite;
    /// Height minus one. Set it before the rectangle is shown.
    std::int64_t Hoehe;

    /// True on the whole area inside the outline, outline included.
    [[nodiscard]] bool IstEnthalten(std::int64_t x, std::int64_t y) const override;
    void Zeichnen(Matrix& m) const override;
    /// "Rechteck: X Y Breite Hoehe".
    [[nodiscard]] std::string String() const override;
};

/// A new rectangle with X = x, Y = y, Breite = b, Hoehe = h.
std::shared_ptr<Rechteck> NewRechteck(std::int64_t x, std::int64_t y, std::int64_t b, std::int64_t h);

}  // namespace spieltafel
