#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include <spieltafel/detail/sperre.h>
#include <spieltafel/geo.h>

namespace spieltafel {

class Figurmelder;
class Zellbuch;

/// A single cell, and the first part of every other figure.
///
/// X and Y are atomic because the pointer handlers move figures on the GUI thread while the
/// program that made them may read or move them from its own thread.
class Punkt : public Geo {
public:
    explicit Punkt(std::int64_t x = 0, std::int64_t y = 0) noexcept : X(x), Y(y) {}

    /// Column.
    std::atomic<std::int64_t> X;
    /// Row.
    std::atomic<std::int64_t> Y;

    [[nodiscard]] std::int64_t GetX() const override { return X.load(std::memory_order_relaxed); }
    [[nodiscard]] std::int64_t GetY() const override { return Y.load(std::memory_order_relaxed); }
    /// Sets X; the board the figure is on draws it there at its next redraw.
    void SetX(std::int64_t x) override;
    /// Sets Y; the board the figure is on draws it there at its next redraw.
    void SetY(std::int64_t y) override;
    void Verschieben(std::int64_t dx, std::int64_t dy) override;
    [[nodiscard]] bool IstEnthalten(std::int64_t x, std::int64_t y) const override;
    void Zeichnen(Matrix& m) const override;
    /// "Punkt: X Y".
    [[nodiscard]] std::string String() const override;

protected:
    // Makes the change and tells the board the figure is on, both under the lock that the figure's
    // address picks: a board that takes the lock to ask whether the figure changed since it last
    // read it sees a change only together with its note.
    template <class Aenderung>
    void aendere(Aenderung&& aenderung) const noexcept {
        const std::lock_guard lock(meldesperre());
        aenderung();
        meldeGesperrt();
    }

private:
    friend class Zellbuch;
    [[nodiscard]] detail::Sperre& meldesperre() const noexcept;
    void meldeGesperrt() const noexcept;

    // The board the figure is on, told of every change of its position; set and cleared by that
    // board's cell book, under the lock that the figure's address picks.
    mutable std::shared_ptr<Figurmelder> melder;
};

}  // namespace spieltafel
