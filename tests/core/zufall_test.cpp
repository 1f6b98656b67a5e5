#include "zufall.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include <spieltafel/spieltafel.h>

namespace spieltafel {
namespace {

struct Fall {
    std::int64_t start;
    std::int64_t ende;
    float r;
    std::int64_t erwartet;
};

void PrintTo(const Fall& f, std::ostream* os) { *os << f.start << " to " << f.ende << " with r " << f.r; }

class ZufallMitR : public testing::TestWithParam<Fall> {};

TEST_P(ZufallMitR, FloatStepsTruncatedTowardZero) {
    const Fall& f = GetParam();
    EXPECT_EQ(ZufallMit(f.start, f.ende, f.r), f.erwartet) << f.start << ".." << f.ende << " r=" << f.r;
}

constexpr float fastEins = 1.0F - 1.0F / 16777216.0F;  // the largest draw, 1 - 2^-24

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Faelle, ZufallMitR,
    testing::Values(Fall{0, 300, 0.0F, 0}, Fall{0, 300, fastEins, 299}, Fall{7, 7, 0.5F, 7},
                    Fall{15, 400, 0.0F, 15}, Fall{15, 400, fastEins, 399},
                    // A narrow range: the 32-bit sum rounds up to ende from 1 - 2^-16 on.
                    Fall{300, 301, 0.5F, 300}, Fall{300, 301, 0.9999847412109375F, 301},
                    Fall{300, 301, 0.99998F, 300},
                    Fall{-10, 10, 0.25F, -5}, Fall{-10, 10, 0.48F, 0}, Fall{-10, 10, 0.5F, 0},
                    Fall{-10, 10, 0.52F, 0}, Fall{-10, 10, 0.975F, 9}, Fall{-10, 10, fastEins, 9},
                    Fall{10, 0, 0.05F, 9}, Fall{10, 0, 0.5F, 5}, Fall{10, 0, 0.95F, 0},
                    // Sums beyond the 64-bit range saturate instead of being undefined.
                    Fall{INT64_MIN, INT64_MAX, 0.0F, INT64_MIN}, Fall{INT64_MIN, INT64_MAX, fastEins, 9223370937343148032},
                    Fall{INT64_MAX, INT64_MAX, 0.5F, INT64_MAX}, Fall{0, INT64_MAX, 0.5F, 4611686018427387904}));
// clang-format on

TEST(ZieheEinheit, StaysBelowOneAndCoversTheRange) {
    SaeZufall(12345);
    float kleinste = 1;
    float groesste = 0;
    for (int i = 0; i < 200000; ++i) {
        const float r = ZieheEinheit();
        ASSERT_GE(r, 0.0F);
        ASSERT_LT(r, 1.0F);
        // Every draw is a multiple of 2^-24.
        ASSERT_EQ(std::ldexp(r, 24), std::floor(std::ldexp(r, 24)));
        kleinste = std::min(kleinste, r);
        groesste = std::max(groesste, r);
    }
    EXPECT_LT(kleinste, 0.001F);
    EXPECT_GT(groesste, 0.999F);
}

TEST(Zufall, YieldsEveryValueOfASmallRangeAndNeverTheEnd) {
    SaeZufall(99);
    std::set<std::int64_t> gesehen;
    for (int i = 0; i < 20000; ++i) {
        const std::int64_t z = Spieltafel::Zufall(15, 40);
        ASSERT_GE(z, 15);
        ASSERT_LT(z, 40);
        gesehen.insert(z);
    }
    EXPECT_EQ(gesehen.size(), 25U);
}

TEST(Zufall, SameSeedSameSequence) {
    SaeZufall(7);
    const float a = ZieheEinheit();
    SaeZufall(7);
    EXPECT_EQ(ZieheEinheit(), a);
}

}  // namespace
}  // namespace spieltafel
