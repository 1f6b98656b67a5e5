#pragma once

#include <spieltafel/punkt.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace spieltafel {

/// A straight line of cells from the first end (X, Y) to the second end (X2, Y2), both included.
///
/// The cells: along the longer axis (the columns when both axes are equally long) the line has one
/// cell in every column or row from one end to the other. In each of them it takes the cell of the
/// other axis that lies nearest the exact line between the two ends' centres; where two cells lie
/// equally near, the one farther from the start. The start is the end with the smaller coordinate
/// along the longer axis, whichever of the two is the first end, so swapping the ends draws the
/// same cells. This is Bresenham's loop run from that end.
class Linie : public Punkt {
public:
    Linie(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) noexcept
        : Punkt(x1, y1), X2(x2), Y2(y2) {}

    /// Column of the second end.
    std::atomic<std::int64_t> X2;
    /// Row of the second end.
    std::atomic<std::int64_t> Y2;

    /// Sets X and moves X2 by the same amount, so that the line keeps its shape; X2 saturates.
    void SetX(std::int64_t x) override;
    /// Sets Y and moves Y2 by the same amount, so that the line keeps its shape; Y2 saturates.
    void SetY(std::int64_t y) override;
    /// Moves both ends by (dx, dy); each coordinate saturates on its own at the ends of the range.
    void Verschieben(std::int64_t dx, std::int64_t dy) override;
    /// True on every cell of the line and on its eight neighbours, so that a thin line can be grabbed.
    [[nodiscard]] bool IstEnthalten(std::int64_t x, std::int64_t y) const override;
    /// Sets the line's cells that lie on the board, at a cost bounded by the board for any ends.
    void Zeichnen(Matrix& m) const override;
    /// "Linie: X Y X2 Y2".
    [[nodiscard]] std::string String() const override;
};

/// A new line from (x1, y1) to (x2, y2).
std::shared_ptr<Linie> NewLinie(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2);

}  // namespace spieltafel
