#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <spieltafel/kreis.h>

namespace spieltafel {

/// A filled circle: the cells of the circle's outline and every cell inside it; (X, Y) is the
/// top-left corner of its enclosing square, as for the outline.
class Vollkreis : public Kreis {
public:
    using Kreis::Kreis;

    /// The outline's cells and, in each row, every cell between the outline's outermost two.
    void Zeichnen(Matrix& m) const override;
    /// "Vollkreis: X Y Radius".
    [[nodiscard]] std::string String() const override;
};

/// A new filled circle with X = x, Y = y, Radius = radius.
std::shared_ptr<Vollkreis> NewVollkreis(std::int64_t x, std::int64_t y, std::int64_t radius);

}  // namespace spieltafel
