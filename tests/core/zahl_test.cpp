#include "zahl.h"
#include "zoom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace spieltafel {
namespace {

using namespace std::literals;

constexpr double unendlich = std::numeric_limits<double>::infinity();
constexpr double keineZahl = std::numeric_limits<double>::quiet_NaN();

struct Lesefall {
    std::string_view text;
    std::optional<double> wert;  // NaN stands for any not-a-number
};

void PrintTo(const Lesefall& f, std::ostream* aus) { *aus << testing::PrintToString(std::string(f.text)); }

class LeseZahlTest : public testing::TestWithParam<Lesefall> {};

TEST_P(LeseZahlTest, ReadsExactlyTheWholeText) {
    const Lesefall& f = GetParam();
    const std::optional<double> gelesen = LeseZahl(f.text);
    ASSERT_EQ(gelesen.has_value(), f.wert.has_value());
    if (!f.wert) {
        return;
    }
    if (std::isnan(*f.wert)) {
        EXPECT_TRUE(std::isnan(*gelesen)) << *gelesen;
    } else {
        EXPECT_EQ(*gelesen, *f.wert);  // exact: the conversion rounds correctly
        EXPECT_EQ(std::signbit(*gelesen), std::signbit(*f.wert));
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Zahlen, LeseZahlTest,
    testing::Values(
        // Decimal numbers, with the texts a zoom field sees.
        Lesefall{"2", 2.0}, Lesefall{"2.25", 2.25}, Lesefall{"1e1", 10.0}, Lesefall{"0.1", 0.1},
        Lesefall{"29.9", 29.9}, Lesefall{"0.09", 0.09}, Lesefall{"30", 30.0}, Lesefall{"29.97", 29.97},
        Lesefall{"+2", 2.0}, Lesefall{"-2.5", -2.5}, Lesefall{"-0", -0.0}, Lesefall{".5", 0.5},
        Lesefall{"5.", 5.0}, Lesefall{"007", 7.0}, Lesefall{"1E+2", 100.0}, Lesefall{"25e-1", 2.5},
        Lesefall{"0.000001e6", 1.0}, Lesefall{"1.7976931348623157e308", std::numeric_limits<double>::max()},
        // Underflow is no failure: the nearest double, down to a signed zero.
        Lesefall{"1e-310", 1e-310}, Lesefall{"1e-400", 0.0}, Lesefall{"-1e-400", -0.0},
        Lesefall{"0.0001e-320", 0.0}, Lesefall{"1e-99999999999999999999999", 0.0},
        // Hexadecimal floating point; e is a digit there, the exponent is p and optional.
        Lesefall{"0x1p1", 2.0}, Lesefall{"0x1.8p1", 3.0}, Lesefall{"0x10", 16.0}, Lesefall{"0X1P-1", 0.5},
        Lesefall{"-0x.8", -0.5}, Lesefall{"0x1.", 1.0}, Lesefall{"0xAbp0", 171.0}, Lesefall{"0x1e5", 485.0},
        Lesefall{"0x1p-1080", 0.0}, Lesefall{"0x1.fffffffffffffp1023", std::numeric_limits<double>::max()},
        // The words, in any case and with either sign; the caller refuses them.
        Lesefall{"inf", unendlich}, Lesefall{"INF", unendlich}, Lesefall{"-Inf", -unendlich},
        Lesefall{"+InFiNiTy", unendlich}, Lesefall{"nan", keineZahl}, Lesefall{"NaN", keineZahl},
        Lesefall{"-nan", keineZahl},
        // Not numbers.
        Lesefall{"", std::nullopt}, Lesefall{"abc", std::nullopt}, Lesefall{"plus", std::nullopt},
        Lesefall{"Plus", std::nullopt}, Lesefall{" plus", std::nullopt}, Lesefall{"plus ", std::nullopt},
        Lesefall{".", std::nullopt}, Lesefall{"-.", std::nullopt}, Lesefall{"+", std::nullopt},
        Lesefall{"1e", std::nullopt}, Lesefall{"1e+", std::nullopt}, Lesefall{"e5", std::nullopt},
        Lesefall{".e1", std::nullopt}, Lesefall{"1ee5", std::nullopt}, Lesefall{"1.2.3", std::nullopt},
        Lesefall{"1,5", std::nullopt}, Lesefall{"1_0", std::nullopt}, Lesefall{"+-1", std::nullopt},
        Lesefall{"-+1", std::nullopt}, Lesefall{"--1", std::nullopt}, Lesefall{"0x", std::nullopt},
        Lesefall{"0x.", std::nullopt}, Lesefall{"0xp1", std::nullopt}, Lesefall{"0x1p", std::nullopt},
        Lesefall{"0x-1", std::nullopt}, Lesefall{"0x1g", std::nullopt}, Lesefall{"0x1p1.5", std::nullopt},
        Lesefall{"0x0x1", std::nullopt}, Lesefall{"0b101", std::nullopt}, Lesefall{"1p1", std::nullopt},
        Lesefall{"in", std::nullopt}, Lesefall{"infin", std::nullopt}, Lesefall{"nan(1)", std::nullopt},
        Lesefall{"nan()", std::nullopt}, Lesefall{"0xinf", std::nullopt},
        // White space anywhere, and a NUL inside or at the end.
        Lesefall{"  2", std::nullopt}, Lesefall{"2 ", std::nullopt}, Lesefall{"\t2", std::nullopt},
        Lesefall{"2\n", std::nullopt}, Lesefall{"- 2", std::nullopt}, Lesefall{"1\0"sv, std::nullopt},
        Lesefall{"1\0002"sv, std::nullopt},
        // Too large for 64 bits.
        Lesefall{"1e400", std::nullopt}, Lesefall{"-1e400", std::nullopt}, Lesefall{"1.8e308", std::nullopt},
        Lesefall{"1e99999999999999999999999", std::nullopt}, Lesefall{"0x1p1024", std::nullopt},
        Lesefall{"0x1.fffffffffffff8p1023", std::nullopt}));
// clang-format on

TEST(LeseZahl, OverflowIsToldFromUnderflowByMagnitudeNotByExponentAlone) {
    // A long digit string overflows without any exponent; leading zeros of the fraction count down.
    EXPECT_FALSE(LeseZahl(std::string(400, '9')).has_value());
    EXPECT_FALSE(LeseZahl("0." + std::string(10, '0') + "1e320").has_value());
    EXPECT_EQ(LeseZahl("0." + std::string(400, '0') + "1e400"), 0.1);
    EXPECT_EQ(LeseZahl("0." + std::string(400, '0') + "1"), 0.0);
    EXPECT_EQ(LeseZahl("0x0.000001p-1060"), 0.0);
    EXPECT_FALSE(LeseZahl("0x100000p1010").has_value());
}

struct Zoomfall {
    std::string text;
    float aktuell;
    bool angenommen;
    float zoom;
    std::string feldtext;
};

void PrintTo(const Zoomfall& f, std::ostream* aus) { *aus << testing::PrintToString(f.text) << " at " << f.aktuell; }

class ZoomRegelTest : public testing::TestWithParam<Zoomfall> {};

TEST_P(ZoomRegelTest, DecidesZoomAndFieldText) {
    const Zoomfall& f = GetParam();
    const ZoomErgebnis e = ZoomRegel(f.text, f.aktuell);
    EXPECT_EQ(e.angenommen, f.angenommen);
    EXPECT_EQ(e.zoom, f.zoom);  // exact 32-bit values
    EXPECT_EQ(e.feldtext, f.feldtext);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Feldtexte, ZoomRegelTest,
    testing::Values(Zoomfall{"2", 1.0f, true, 2.0f, "2.0"},
                    // 2.25 is exact in binary: the field rounds the half to the even digit.
                    Zoomfall{"2.25", 2.2f, true, 2.25f, "2.2"}, Zoomfall{"2.2", 2.25f, true, 2.2f, "2.2"},
                    Zoomfall{"0.35", 1.0f, true, 0.35f, "0.3"},  // 0.35f lies just below 0.35
                    Zoomfall{"1e1", 1.0f, true, 10.0f, "10.0"}, Zoomfall{"0x1p1", 1.0f, true, 2.0f, "2.0"},
                    Zoomfall{"0.1", 1.0f, true, 0.1f, "0.1"}, Zoomfall{"29.9", 1.0f, true, 29.9f, "29.9"},
                    Zoomfall{"0.09", 1.5f, false, 1.5f, "1.5"}, Zoomfall{"30", 1.5f, false, 1.5f, "1.5"},
                    Zoomfall{"0", 1.5f, false, 1.5f, "1.5"}, Zoomfall{"-2", 1.5f, false, 1.5f, "1.5"},
                    // Accepted as typed although the field then shows a text that will be refused.
                    Zoomfall{"29.97", 1.0f, true, 29.97f, "30.0"},
                    // So close below 30 that the 32-bit zoom would be 30 itself: refused.
                    Zoomfall{"29.9999999", 1.0f, false, 1.0f, "1.0"}, Zoomfall{"29.9999", 1.0f, true, 29.9999f, "30.0"},
                    Zoomfall{"30.0", 29.97f, false, 29.97f, "30.0"},
                    // Steps in 32-bit arithmetic.
                    Zoomfall{"plus", 1.0f, true, 1.1f, "1.1"}, Zoomfall{"minus", 1.0f, true, 0.9f, "0.9"},
                    Zoomfall{"minus", 0.2f, true, 0.1f, "0.1"}, Zoomfall{"minus", 0.1f, false, 0.1f, "0.1"},
                    Zoomfall{"plus", 29.8f, true, 29.9f, "29.9"},
                    Zoomfall{"plus", 29.9f, false, 29.9f, "29.9"},
                    Zoomfall{"plus", 29.97f, false, 29.97f, "30.0"},
                    // Anything else leaves the zoom and writes it back.
                    Zoomfall{"abc", 2.0f, false, 2.0f, "2.0"}, Zoomfall{"Plus", 2.0f, false, 2.0f, "2.0"},
                    Zoomfall{" plus", 2.0f, false, 2.0f, "2.0"}, Zoomfall{"plus ", 2.0f, false, 2.0f, "2.0"},
                    Zoomfall{"MINUS", 2.0f, false, 2.0f, "2.0"}, Zoomfall{"nan", 2.0f, false, 2.0f, "2.0"},
                    Zoomfall{"-Inf", 2.0f, false, 2.0f, "2.0"},
                    Zoomfall{"INFINITY", 2.0f, false, 2.0f, "2.0"}, Zoomfall{"", 1.0f, false, 1.0f, "1.0"},
                    Zoomfall{"1e400", 2.0f, false, 2.0f, "2.0"}, Zoomfall{"2 ", 1.0f, false, 1.0f, "1.0"}));
// clang-format on

TEST(ZoomRegel, StepsFromOneReachTheBoundsThroughTheirFieldTexts) {
    // The board re-reads each step from its one-decimal text; the walk must end at 0.1 and 29.9.
    auto schreite = [](const std::string& richtung) {
        float zoom = 1.0f;
        for (int i = 0; i < 400; ++i) {
            const ZoomErgebnis schritt = ZoomRegel(richtung, zoom);
            if (!schritt.angenommen) {
                break;
            }
            zoom = ZoomRegel(schritt.feldtext, schritt.zoom).zoom;
        }
        return zoom;
    };
    EXPECT_EQ(schreite("minus"), 0.1f);
    EXPECT_EQ(schreite("plus"), 29.9f);
}

}  // namespace
}  // namespace spieltafel
