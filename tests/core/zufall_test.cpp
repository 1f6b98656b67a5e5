#include "zufall.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <vector>

#include <spieltafel/spieltafel.h>

namespace spieltafel {
namespace {

constexpr std::uint64_t alleBits = ~std::uint64_t{0};
// The smallest draw of 24 bits: the draw 0 itself is one that most ranges draw again.
constexpr std::uint64_t kleinsteKurz = std::uint64_t{1} << 40U;

// The random bits a draw gets, in order; after them, all ones.
struct Folge {
    std::vector<std::uint64_t> worte;
    std::size_t gegeben = 0;
    std::uint64_t operator()() { return gegeben < worte.size() ? worte[gegeben++] : (++gegeben, alleBits); }
};

struct Fall {
    const char* name;
    std::int64_t start;
    std::int64_t ende;
    std::vector<std::uint64_t> worte;
    std::int64_t erwartet;
    std::size_t ziehungen;
};

void PrintTo(const Fall& f, std::ostream* os) { *os << f.name; }

class ZufallAusBits : public testing::TestWithParam<Fall> {};

TEST_P(ZufallAusBits, GivesTheNumberTheBitsStandFor) {
    const Fall& f = GetParam();
    Folge folge{f.worte};
    EXPECT_EQ(ZufallAus(f.start, f.ende, std::ref(folge)), f.erwartet);
    EXPECT_EQ(folge.gegeben, f.ziehungen) << "random words asked for";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Faelle, ZufallAusBits,
    testing::Values(
        Fall{"KleinsteZiehung", 0, 300, {kleinsteKurz}, 0, 1},
        Fall{"GroessteZiehung", 0, 300, {alleBits}, 299, 1},
        // In float steps the largest draws of a narrow range rounded up to ende.
        Fall{"EngerBereich", 300, 301, {alleBits}, 300, 1},
        Fall{"GrosseZahlen", 1700000000000, 1700000000100, {alleBits}, 1700000000099, 1},
        Fall{"NegativerAnfang", -3, 4, {kleinsteKurz}, -3, 1},
        Fall{"Abwaerts", 10, 0, {kleinsteKurz}, 10, 1},
        Fall{"AbwaertsGroesste", 10, 0, {alleBits}, 1, 1},
        Fall{"Gleich", 7, 7, {12345}, 7, 1},
        Fall{"GanzerBereichKleinste", INT64_MIN, INT64_MAX, {1}, INT64_MIN, 1},
        Fall{"GanzerBereichGroesste", INT64_MIN, INT64_MAX, {alleBits}, INT64_MAX - 1, 1},
        Fall{"GanzerBereichAbwaerts", INT64_MAX, INT64_MIN, {alleBits}, INT64_MIN + 1, 1},
        // Bits that would make one number likelier are drawn again: for 3 numbers the 24-bit draw 0,
        // for 2^63 + 1 numbers the 64-bit draw 0.
        Fall{"VerworfenKurz", 0, 3, {0, alleBits}, 2, 2},
        Fall{"VerworfenLang", INT64_MIN, 1, {0, alleBits}, 0, 2}),
    [](const testing::TestParamInfo<Fall>& info) { return std::string(info.param.name); });
// clang-format on

// Every 24-bit draw, once each: every number of the range comes from the same count of the draws
// that are taken, so each has exactly the same chance.
TEST(ZufallAus, GivesEveryNumberOfASmallRangeFromTheSameCountOfDraws) {
    struct Bereich {
        std::int64_t start;
        std::int64_t ende;
    };
    for (const Bereich b : {Bereich{-3, 4}, Bereich{0, 300}, Bereich{4, -3}}) {
        const std::int64_t kleinste = b.start < b.ende ? b.start : b.ende + 1;
        const std::int64_t breite = b.start < b.ende ? b.ende - b.start : b.start - b.ende;
        std::vector<std::uint64_t> anzahl(static_cast<std::size_t>(breite));
        for (std::uint64_t k = 0; k < (std::uint64_t{1} << 24U); ++k) {
            Folge folge{{k << 40U}};
            const std::int64_t z = ZufallAus(b.start, b.ende, std::ref(folge));
            ASSERT_GE(z, kleinste);
            ASSERT_LT(z, kleinste + breite);
            if (folge.gegeben == 1) {
                ++anzahl[static_cast<std::size_t>(z - kleinste)];
            }
        }
        for (std::size_t i = 0; i < anzahl.size(); ++i) {
            EXPECT_EQ(anzahl[i], anzahl[0])
                << b.start << ".." << b.ende << ": " << kleinste + static_cast<std::int64_t>(i);
        }
        EXPECT_GT(anzahl[0], 0U);
    }
}

TEST(Zufall, YieldsEveryValueOfARangeAndNeverTheEnd) {
    SaeZufall(99);
    struct Bereich {
        std::int64_t start;
        std::int64_t ende;
    };
    for (const Bereich b :
         {Bereich{15, 40}, Bereich{1700000000000, 1700000000100}, Bereich{1000000000, 1000000010}, Bereich{-3, 4}}) {
        std::set<std::int64_t> gesehen;
        for (int i = 0; i < 20000; ++i) {
            const std::int64_t z = Spieltafel::Zufall(b.start, b.ende);
            ASSERT_GE(z, b.start);
            ASSERT_LT(z, b.ende);
            gesehen.insert(z);
        }
        EXPECT_EQ(static_cast<std::int64_t>(gesehen.size()), b.ende - b.start) << b.start << ".." << b.ende;
    }
}

TEST(Zufall, SameSeedSameSequence) {
    SaeZufall(7);
    const std::int64_t a = Spieltafel::Zufall(INT64_MIN, INT64_MAX);
    SaeZufall(7);
    EXPECT_EQ(Spieltafel::Zufall(INT64_MIN, INT64_MAX), a);
}

// A generator nobody seeded gives other numbers in every process: each child process here is new
// and writes its first number to a file of its own.
TEST(Zufall, UnseededDiffersFromRunToRun) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Names of this run's own: runs of other builds may share the temporary folder. The child that
    // a death test starts runs this test anew, so the name is handed to it in the environment.
    const char* const name = "SPIELTAFEL_TEST_ZUFALL_LAUF";
    if (std::getenv(name) == nullptr) {
        const std::string neu = std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
#ifdef _WIN32
        _putenv_s(name, neu.c_str());
#else
        setenv(name, neu.c_str(), 1);
#endif
    }
    const std::string lauf = std::getenv(name);
    const auto datei = [&](int i) { return testing::TempDir() + "zufall_ungesaet_" + lauf + "_" + std::to_string(i); };
    const auto ersteZahl = [](const std::string& pfad) {
        std::ofstream(pfad) << Spieltafel::Zufall(INT64_MIN, INT64_MAX);
        std::exit(0);
    };
    EXPECT_EXIT(ersteZahl(datei(0)), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(ersteZahl(datei(1)), testing::ExitedWithCode(0), "");
    std::string zahlen[2];
    for (int i = 0; i < 2; ++i) {
        std::ifstream(datei(i)) >> zahlen[i];
        std::remove(datei(i).c_str());
    }
    ASSERT_FALSE(zahlen[0].empty());
    EXPECT_NE(zahlen[0], zahlen[1]);
}

}  // namespace
}  // namespace spieltafel
