/*
 * Checks the signed 128-bit type Breit and its integer root in two ways: against values worked out
 * by hand, and, where the compiler offers __int128, against that type on edge values and random
 * operands. alsI128 and ausU128 carry values between the two types. ausU128 itself uses Breit's
 * multiplication and addition, so the last test confirms the round trip before it judges the root.
 * The random generators have fixed seeds, so a failing operand comes up again in the next run.
 */
#include "breit.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <vector>

namespace spieltafel {
namespace {

constexpr std::int64_t kleinst = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t groesst = std::numeric_limits<std::int64_t>::max();

// Values chosen by hand, so that these checks run on every compiler.
TEST(Breit, KnownValues) {
    // (2^63 - 1)^2 = 2^126 - 2^64 + 1
    const Breit quadrat = Breit(groesst) * groesst;
    // 2^126 - 2^64 + 1 is (2^62 - 1) * 2^64 + 1, which gives the upper and the lower word.
    EXPECT_EQ(quadrat.oben(), (std::uint64_t{1} << 62) - 1);
    EXPECT_EQ(quadrat.unten(), 1u);
    // (-2^63)^2 = 2^126
    const Breit quadratKleinst = Breit(kleinst) * kleinst;
    EXPECT_EQ(quadratKleinst.oben(), std::uint64_t{1} << 62);
    EXPECT_EQ(quadratKleinst.unten(), 0u);

    // 2^63 has no int64 form, so the expected value has to enter through ausVorzeichenlos.
    EXPECT_EQ(Breit(groesst) + 1, Breit::ausVorzeichenlos(std::uint64_t{1} << 63));
    EXPECT_EQ(Breit(kleinst) - 1 + 1, Breit(kleinst));
    EXPECT_EQ(-Breit(kleinst), Breit::ausVorzeichenlos(std::uint64_t{1} << 63));
    EXPECT_LT(Breit(kleinst) - 1, Breit(kleinst));
    EXPECT_GT(Breit(groesst) + groesst, Breit(groesst));
    EXPECT_LT(Breit(-1), Breit(0));
    // All 64 bits set must count as 2^64 - 1; taken as signed it would be -1 and compare as
    // smaller.
    EXPECT_GT(Breit::ausVorzeichenlos(~std::uint64_t{0}), Breit(groesst));

    EXPECT_TRUE(Breit(kleinst).passtInInt64());
    EXPECT_FALSE((Breit(kleinst) - 1).passtInInt64());
    EXPECT_FALSE((Breit(groesst) + 1).passtInInt64());
    EXPECT_FALSE(Breit::ausVorzeichenlos(std::uint64_t{1} << 63).passtInInt64());
    // Sums outside the 64-bit range stop at its nearer end: 2^64 - 2 gives groesst, -2^64 gives
    // kleinst. The third sum, -1, fits and comes back unchanged.
    EXPECT_EQ((Breit(groesst) + groesst).begrenzt(), groesst);
    EXPECT_EQ((Breit(kleinst) + kleinst).begrenzt(), kleinst);
    EXPECT_EQ((Breit(kleinst) + groesst).begrenzt(), -1);
}

TEST(Breit, RootIsFloorOfSquareRoot) {
    struct Fall {
        Breit wert;
        std::int64_t wurzel;
    };
    // A Breit, so that g * g below is multiplied in 128 bits and does not overflow int64.
    const Breit g = groesst;
    // Neighbours around perfect squares catch a root that is off by one. (10^9 + 7)^2 and the
    // value one below it round to the same double, so a root taken in floating point alone could
    // not tell them apart.
    const std::vector<Fall> faelle{
        {0, 0},
        {1, 1},
        {2, 1},
        {3, 1},
        {4, 2},
        {8, 2},
        {9, 3},
        {Breit(1'000'000'007) * 1'000'000'007 - 1, 1'000'000'006},
        {Breit(1'000'000'007) * 1'000'000'007, 1'000'000'007},
        {g * g - 1, groesst - 1},
        {g * g, groesst},
        {g * g + g + g, groesst},  // (2^63)^2 - 1, the largest value the root accepts
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(wurzel(f.wert), f.wurzel) << f.wert.oben() << " " << f.wert.unten();
    }
}

#ifdef __SIZEOF_INT128__

using I128 = __int128;
using U128 = unsigned __int128;

// The words are joined unsigned, so the top bit is shifted in as a plain bit; the final cast then
// reads it as the sign.
I128 alsI128(Breit b) { return static_cast<I128>((static_cast<U128>(b.oben()) << 64) | b.unten()); }

Breit ausU128(U128 w) {
    // 2^64 does not fit the 64-bit argument, so the upper word is moved up by multiplying with
    // 2^32 twice.
    const Breit zweiHoch32 = Breit::ausVorzeichenlos(std::uint64_t{1} << 32);
    return Breit::ausVorzeichenlos(static_cast<std::uint64_t>(w >> 64)) * zweiHoch32 * zweiHoch32 +
           Breit::ausVorzeichenlos(static_cast<std::uint64_t>(w));
}

// Every operation, on a mix of edge values and random ones, against the compiler's own 128-bit type.
// The operands stay within 64 bits each, and products of products wrap, as unsigned 128-bit does.
TEST(Breit, AgreesWithCompilerInt128) {
    // clang-format off
    std::vector<std::int64_t> werte{0, 1, -1, 2, -2, kleinst, kleinst + 1, groesst, groesst - 1,
                                    0xFFFF'FFFF, 0x1'0000'0000, -0x1'0000'0000,
                                    std::int64_t{1} << 62, -(std::int64_t{1} << 62), 399, 500};
    // clang-format on
    std::mt19937_64 zufall(20240607);
    for (int i = 0; i < 40; ++i) werte.push_back(static_cast<std::int64_t>(zufall()));
    // The shift leaves 31 bits, so these values run from -2^30 to 2^30 - 1 and add operands of
    // moderate size.
    for (int i = 0; i < 10; ++i) werte.push_back(static_cast<std::int64_t>(zufall() >> 33) - (1 << 30));

    const auto umlauf = [](U128 w) { return static_cast<I128>(w); };
    for (const std::int64_t a : werte) {
        EXPECT_EQ(alsI128(-Breit(a)), -static_cast<I128>(a));
        // For kleinst the result is 2^63, so the negation is done in 128 bits.
        EXPECT_EQ(alsI128(betrag(a)), a < 0 ? -static_cast<I128>(a) : a);
        EXPECT_EQ(Breit(a).passtInInt64(), true);
        EXPECT_EQ(Breit(a).alsInt64(), a);
        for (const std::int64_t b : werte) {
            const I128 ia = a, ib = b;
            EXPECT_EQ(alsI128(Breit(a) + b), ia + ib) << a << " + " << b;
            EXPECT_EQ(alsI128(Breit(a) - b), ia - ib) << a << " - " << b;
            EXPECT_EQ(alsI128(Breit(a) * b), ia * ib) << a << " * " << b;
            EXPECT_EQ(Breit(a) * a <=> Breit(b) * b, ia * ia <=> ib * ib) << a << " " << b;
            // The right side is zero for every b, so this compares the doubled a with zero.
            EXPECT_EQ(Breit(a) + a <=> Breit(b) - b, ia + ia <=> ib - ib) << a << " " << b;
            const Breit summe = Breit(a) + a + b;
            EXPECT_EQ(summe.passtInInt64(), ia + ia + ib >= kleinst && ia + ia + ib <= groesst);
            // A wide factor on both sides, wrapping around 2^128.
            EXPECT_EQ(alsI128((Breit(a) * b) * (Breit(b) - a)),
                      umlauf(static_cast<U128>(ia * ib) * static_cast<U128>(ib - ia)))
                << a << " " << b;
        }
    }
}

TEST(Breit, RootAgreesWithDefinition) {
    std::mt19937_64 zufall(7);
    for (int i = 0; i < 2000; ++i) {
        // Uniform over the bits, then cut to below 2^126 at several sizes.
        const U128 roh = (static_cast<U128>(zufall()) << 64) | zufall();
        // The shift runs from 2 to 121, so the bounds go from 2^126 down to 2^7.
        const U128 wert = roh >> (2 + i % 120);
        const Breit breit = ausU128(wert);
        ASSERT_EQ(static_cast<U128>(alsI128(breit)), wert);
        // Together the two bounds admit only the floor: for 8, s = 2 passes as 4 <= 8 < 9. s + 1
        // is at most 2^63, so its square fits U128.
        const auto s = static_cast<U128>(wurzel(breit));
        EXPECT_LE(s * s, wert);
        EXPECT_GT((s + 1) * (s + 1), wert);
    }
}

#endif

}  // namespace
}  // namespace spieltafel
