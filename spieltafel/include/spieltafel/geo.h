#pragma once

#include <cstdint>
#include <string>

#include <spieltafel/matrix.h>

namespace spieltafel {

/// The interface of every figure on the board.
class Geo {
public:
    virtual ~Geo() = default;

    /// The figure's X (for most figures the left column).
    [[nodiscard]] virtual std::int64_t GetX() const = 0;
    /// The figure's Y.
    [[nodiscard]] virtual std::int64_t GetY() const = 0;
    /// Whether board position (x, y) hits the figure.
    [[nodiscard]] virtual bool IstEnthalten(std::int64_t x, std::int64_t y) const = 0;
    /// Sets X; no bounds, no redraw.
    virtual void SetX(std::int64_t x) = 0;
    /// Sets Y; no bounds, no redraw.
    virtual void SetY(std::int64_t y) = 0;
    /// Moves the figure by (dx, dy), saturating at the ends of the 64-bit range.
    virtual void Verschieben(std::int64_t dx, std::int64_t dy) = 0;
    /// Sets the figure's cells in m.
    virtual void Zeichnen(Matrix& m) const = 0;
    /// The figure's text form.
    [[nodiscard]] virtual std::string String() const = 0;
};

}  // namespace spieltafel
