#pragma once

#include <array>
#include <cstdint>
#include <memory>

namespace spieltafel {

/// Width of the board in cells (columns 0 to 399).
inline constexpr std::int64_t BrettBreite = 400;
/// Height of the board in cells (rows 0 to 499).
inline constexpr std::int64_t BrettHoehe = 500;

/// The board's picture: 400 columns of 500 cells each; true is black.
struct Matrix {
    /// Cell (x, y) is Punkte[x][y]; the cells of one column lie together.
    std::array<std::array<bool, BrettHoehe>, BrettBreite> Punkte{};

    /// Sets cell (x, y) black when it lies on the board; ignores every other cell.
    void setzePunkt(std::int64_t x, std::int64_t y) noexcept {
        // One unsigned comparison per axis also rejects every negative coordinate.
        if (static_cast<std::uint64_t>(x) < static_cast<std::uint64_t>(BrettBreite) &&
            static_cast<std::uint64_t>(y) < static_cast<std::uint64_t>(BrettHoehe)) {
            Punkte[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = true;
        }
    }

    bool operator==(const Matrix&) const = default;

    /// Whether cell (x, y) is on the board and black.
    [[nodiscard]] bool Gesetzt(std::int64_t x, std::int64_t y) const noexcept {
        return static_cast<std::uint64_t>(x) < static_cast<std::uint64_t>(BrettBreite) &&
               static_cast<std::uint64_t>(y) < static_cast<std::uint64_t>(BrettHoehe) &&
               Punkte[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
    }
};

/// A box of board cells: columns X0 to X1 and rows Y0 to Y1, both included; empty when X0 > X1.
struct Zellkasten {
    std::int64_t X0 = 0;
    std::int64_t Y0 = 0;
    std::int64_t X1 = -1;
    std::int64_t Y1 = -1;

    [[nodiscard]] constexpr bool Leer() const noexcept { return X0 > X1 || Y0 > Y1; }
    /// Grows the box to hold k as well.
    constexpr void Vereinige(const Zellkasten& k) noexcept {
        if (k.Leer()) return;
        if (Leer()) {
            *this = k;
            return;
        }
        X0 = X0 < k.X0 ? X0 : k.X0;
        Y0 = Y0 < k.Y0 ? Y0 : k.Y0;
        X1 = X1 > k.X1 ? X1 : k.X1;
        Y1 = Y1 > k.Y1 ? Y1 : k.Y1;
    }
};

/// The all-white matrix that every new matrix is copied from; never written.
const Matrix& basis() noexcept;

/// A new all-white matrix, a copy of basis().
std::shared_ptr<Matrix> NewMatrix();

}  // namespace spieltafel
