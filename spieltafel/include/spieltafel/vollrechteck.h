#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <spieltafel/rechteck.h>

namespace spieltafel {

/// A filled rectangle: every cell from column X to X + Breite and row Y to Y + Hoehe.
class Vollrechteck : public Rechteck {
public:
    using Rechteck::Rechteck;

    void Zeichnen(Matrix& m) const override;
    /// "Vollrechteck: X Y Breite Hoehe".
    [[nodiscard]] std::string String() const override;
};

/// A new filled rectangle with X = x, Y = y, Breite = b, Hoehe = h.
std::shared_ptr<Vollrechteck> NewVollrechteck(std::int64_t x, std::int64_t y, std::int64_t b, std::int64_t h);

}  // namespace spieltafel
