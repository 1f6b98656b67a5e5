#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <spieltafel/punkt.h>

namespace spieltafel {

/// A circle outline; (X, Y) is the top-left corner of its enclosing square.
class Kreis : public Punkt {
public:
    Kreis(std::int64_t x, std::int64_t y, std::int64_t radius) noexcept : Punkt(x, y), Radius(radius) {}

    /// The radius; the centre is (X + Radius, Y + Radius). Set it before the circle is shown.
    std::int64_t Radius;

    /// True on the whole disc, rim included.
    [[nodiscard]] bool IstEnthalten(std::int64_t x, std::int64_t y) const override;
    /// The midpoint outline; a negative radius draws nothing.
    void Zeichnen(Matrix& m) const override;
    /// "Kreis: X Y Radius".
    [[nodiscard]] std::string String() const override;

    /// Sets the eight mirror images of octant point (x, y) around centre (x0, y0).
    static void setSymetricPixelCirle(std::int64_t x, std::int64_t y, std::int64_t x0, std::int64_t y0,
                                      Matrix& m) noexcept;
};

/// A new circle with X = x, Y = y, Radius = radius.
std::shared_ptr<Kreis> NewKreis(std::int64_t x, std::int64_t y, std::int64_t radius);

}  // namespace spieltafel
