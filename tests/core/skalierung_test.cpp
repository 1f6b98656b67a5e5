/*
 * Checks, over a table of screens and a few single values, how the rows in use, the rows of the
 * screen and the monitor's scale become a setting text and an optional toolkit factor in tenths.
 */
#include "skalierung.h"

#include <gtest/gtest.h>

#include <cmath>

namespace spieltafel {
namespace {

struct Fall {
    std::int64_t realY;
    std::int64_t screenY;
    double monitorSkala;
    // The quotient realY / screenY with six decimals; dividing by 0 rows gives "inf" or "nan".
    const char* einstellung;
    // Quotient times monitorSkala, in tenths: 682 / 1024 * 1.5 is about 0.999, so 1.0. Empty where
    // the quotient is 0, infinite or not a number.
    std::optional<double> faktor;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Fall's namespace.
void PrintTo(const Fall& f, std::ostream* os) {
    *os << f.realY << " of " << f.screenY << " rows at scale " << f.monitorSkala;
}

class SkalierungTest : public testing::TestWithParam<Fall> {};

TEST_P(SkalierungTest, SettingTextAndToolkitFactor) {
    const Fall& f = GetParam();
    const Skalierung s = BerechneSkalierung(f.realY, f.screenY, f.monitorSkala);
    EXPECT_EQ(s.einstellung, f.einstellung);
    // Compared first, since the check below is skipped when either side is empty.
    EXPECT_EQ(s.toolkitFaktor.has_value(), f.faktor.has_value());
    if (s.toolkitFaktor && f.faktor) {
        EXPECT_DOUBLE_EQ(*s.toolkitFaktor, *f.faktor);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Bildschirme, SkalierungTest,
    testing::Values(Fall{1080, 1080, 1.0, "1.000000", 1.0},     // 100 %
                    Fall{1440, 2160, 1.5, "0.666667", 1.0},     // 150 % on 2160 rows
                    Fall{864, 1080, 1.25, "0.800000", 1.0},     // 125 %
                    Fall{682, 1024, 1.5, "0.666016", 1.0},      // 1024 rows at 150 %: 682 / 1024
                    Fall{512, 1024, 2.0, "0.500000", 1.0},      // 200 %
                    Fall{1024, 1024, 2.0, "1.000000", 2.0},     // logical = device on a 2x monitor
                    Fall{0, 1080, 1.0, "0.000000", std::nullopt},  // the screen metric failed
                    Fall{1080, 0, 1.0, "inf", std::nullopt},       // no monitor reported
                    Fall{0, 0, 1.0, "nan", std::nullopt}));
// clang-format on

TEST(AufZehntel, HalvesGoAwayFromZero) {
    EXPECT_DOUBLE_EQ(AufZehntel(1.0000005), 1.0);
    EXPECT_DOUBLE_EQ(AufZehntel(0.15), 0.2);
    // 12.5 tenths exactly: rounding halves to even would give 1.2.
    EXPECT_DOUBLE_EQ(AufZehntel(1.25), 1.3);
    EXPECT_DOUBLE_EQ(AufZehntel(0.999), 1.0);
    EXPECT_DOUBLE_EQ(AufZehntel(1.04), 1.0);
}

}  // namespace
}  // namespace spieltafel
