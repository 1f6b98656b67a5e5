#pragma once

// A signed 128-bit integer for the few sums and products of 64-bit board values that do not fit
// in 64 bits: X + Breite, a centre X + Radius, Radius * Radius, X + 7 per byte. It is written in
// plain C++ so that every compiler builds it the same way.

#include <compare>
#include <concepts>
#include <cstdint>
#include <limits>

namespace spieltafel {

/// A signed 128-bit integer in two's complement; + - * wrap around 2^128 like unsigned types do,
/// so they are exact as long as the true result lies in [-2^127, 2^127).
class Breit {
public:
    constexpr Breit() noexcept = default;
    /// Any signed integer widens implicitly, so that board values mix freely with wide ones.
    template <std::signed_integral Ganz>
    constexpr Breit(Ganz wert) noexcept
        : hoch(wert < 0 ? ~std::uint64_t{0} : 0), tief(static_cast<std::uint64_t>(std::int64_t{wert})) {}
    /// An unsigned number would silently turn negative on the way through int64_t; it must be
    /// named with ausVorzeichenlos.
    template <std::unsigned_integral Ganz>
    Breit(Ganz) = delete;

    /// The value of an unsigned 64-bit number.
    static constexpr Breit ausVorzeichenlos(std::uint64_t wert) noexcept { return Breit(0, wert); }
    /// The value whose upper and lower 64 bits these are (the inverse of oben and unten).
    static constexpr Breit ausHaelften(std::uint64_t oben, std::uint64_t unten) noexcept { return Breit(oben, unten); }

    friend constexpr Breit operator+(Breit a, Breit b) noexcept {
        const std::uint64_t summeTief = a.tief + b.tief;
        return Breit(a.hoch + b.hoch + (summeTief < a.tief ? 1 : 0), summeTief);
    }
    friend constexpr Breit operator-(Breit a) noexcept { return Breit(~a.hoch, ~a.tief) + Breit(1); }
    friend constexpr Breit operator-(Breit a, Breit b) noexcept {
        return Breit(a.hoch - b.hoch - (a.tief < b.tief ? 1 : 0), a.tief - b.tief);
    }
    friend constexpr Breit operator*(Breit a, Breit b) noexcept {
        Breit produkt = vollesProdukt(a.tief, b.tief);
        produkt.hoch += a.hoch * b.tief + a.tief * b.hoch;
        return produkt;
    }

    friend constexpr bool operator==(Breit a, Breit b) noexcept = default;
    friend constexpr std::strong_ordering operator<=>(Breit a, Breit b) noexcept {
        // The upper halves compare as signed numbers, the lower halves as unsigned ones.
        const auto obenA = static_cast<std::int64_t>(a.hoch);
        const auto obenB = static_cast<std::int64_t>(b.hoch);
        if (obenA != obenB) return obenA <=> obenB;
        return a.tief <=> b.tief;
    }

    [[nodiscard]] constexpr bool negativ() const noexcept { return (hoch >> 63) != 0; }

    /// Whether the value is an int64_t.
    [[nodiscard]] constexpr bool passtInInt64() const noexcept {
        return hoch == (static_cast<std::int64_t>(tief) < 0 ? ~std::uint64_t{0} : 0);
    }
    /// The value as an int64_t; only meaningful when passtInInt64().
    [[nodiscard]] constexpr std::int64_t alsInt64() const noexcept { return static_cast<std::int64_t>(tief); }
    /// The value brought into the int64_t range: values beyond it become its nearest end.
    [[nodiscard]] constexpr std::int64_t begrenzt() const noexcept {
        if (passtInInt64()) return alsInt64();
        return negativ() ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    }

    /// The upper and lower 64 bits.
    [[nodiscard]] constexpr std::uint64_t oben() const noexcept { return hoch; }
    [[nodiscard]] constexpr std::uint64_t unten() const noexcept { return tief; }

private:
    constexpr Breit(std::uint64_t oben, std::uint64_t unten) noexcept : hoch(oben), tief(unten) {}

    // The exact 128-bit product of two unsigned 64-bit numbers, from four 32-bit partial products.
    static constexpr Breit vollesProdukt(std::uint64_t a, std::uint64_t b) noexcept {
        constexpr std::uint64_t maske = 0xFFFF'FFFF;
        const std::uint64_t aTief = a & maske, aHoch = a >> 32;
        const std::uint64_t bTief = b & maske, bHoch = b >> 32;
        const std::uint64_t tt = aTief * bTief;
        const std::uint64_t ht = aHoch * bTief;
        const std::uint64_t th = aTief * bHoch;
        const std::uint64_t hh = aHoch * bHoch;
        // The middle column collects three terms below 2^32 each, so it cannot overflow.
        const std::uint64_t mitte = (tt >> 32) + (ht & maske) + (th & maske);
        return Breit(hh + (ht >> 32) + (th >> 32) + (mitte >> 32), (mitte << 32) | (tt & maske));
    }

    std::uint64_t hoch = 0;
    std::uint64_t tief = 0;
};

/// The absolute value; exact for every value but -2^127.
constexpr Breit betrag(Breit a) noexcept { return a.negativ() ? -a : a; }

/// The largest s with s * s <= wert, for 0 <= wert < 2^126.
constexpr std::int64_t wurzel(Breit wert) noexcept {
    // A bisection over the result: 63 steps, each one exact multiplication. Its callers take at
    // most a handful of roots per drawing, so this simple form is fast enough.
    std::int64_t unten = 0;                                        // unten * unten <= wert
    std::int64_t oben = std::numeric_limits<std::int64_t>::max();  // wert < (oben + 1)^2 for wert < 2^126
    while (unten < oben) {
        const std::int64_t abstand = oben - unten;
        const std::int64_t mitte = unten + abstand / 2 + abstand % 2;
        if (Breit(mitte) * mitte <= wert) {
            unten = mitte;
        } else {
            oben = mitte - 1;
        }
    }
    return unten;
}

}  // namespace spieltafel
