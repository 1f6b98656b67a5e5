#include <gtest/gtest.h>
#include <spieltafel/linie.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "gemeinsam/zellen.h"

namespace spieltafel {
namespace {

constexpr std::int64_t kleinst = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t groesst = std::numeric_limits<std::int64_t>::max();

struct Enden {
    std::int64_t x1, y1, x2, y2;
};

std::shared_ptr<Matrix> gezeichnet(const Enden& e) {
    auto m = NewMatrix();
    NewLinie(e.x1, e.y1, e.x2, e.y2)->Zeichnen(*m);
    return m;
}

std::shared_ptr<Matrix> umgekehrtGezeichnet(const Enden& e) { return gezeichnet({e.x2, e.y2, e.x1, e.y1}); }

using test::bild;
using test::schwarze;
using test::unterschied;

// The textbook all-octant Bresenham loop, visiting every cell from the line's start (the end with
// the smaller coordinate along the longer axis) to its other end. Its sums stay in 64 bits for
// moderate ends, and its cost grows with the line's length.
void linieReferenz(Matrix& m, Enden e) {
    const bool spaltenweise = std::abs(e.x2 - e.x1) >= std::abs(e.y2 - e.y1);
    if (spaltenweise ? e.x2 < e.x1 : e.y2 < e.y1) e = {e.x2, e.y2, e.x1, e.y1};
    std::int64_t x = e.x1;
    std::int64_t y = e.y1;
    const std::int64_t dx = std::abs(e.x2 - e.x1);
    const std::int64_t dy = -std::abs(e.y2 - e.y1);
    const std::int64_t sx = e.x1 < e.x2 ? 1 : -1;
    const std::int64_t sy = e.y1 < e.y2 ? 1 : -1;
    std::int64_t fehler = dx + dy;
    while (true) {
        m.setzePunkt(x, y);
        if (x == e.x2 && y == e.y2) break;
        const std::int64_t doppelt = 2 * fehler;
        if (doppelt >= dy) {
            fehler += dy;
            x += sx;
        }
        if (doppelt <= dx) {
            fehler += dx;
            y += sy;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Pictures of small lines, each drawn with its ends in both orders.

struct Bildfall {
    std::string name;
    Enden enden;
    std::int64_t links, oben, breite, hoehe;
    std::string bild;
    // Black cells on the whole board, so that a stray cell outside the window is caught as well.
    std::int64_t schwarz;
};

void PrintTo(const Bildfall& f, std::ostream* os) { *os << f.name; }

class LinieBild : public testing::TestWithParam<Bildfall> {};

TEST_P(LinieBild, SetsExactlyThePicturedCellsInEitherOrder) {
    const Bildfall& f = GetParam();
    const auto m = gezeichnet(f.enden);
    EXPECT_EQ(bild(*m, f.links, f.oben, f.breite, f.hoehe), f.bild);
    EXPECT_EQ(schwarze(*m), f.schwarz);
    EXPECT_EQ(unterschied(*umgekehrtGezeichnet(f.enden), *m), "");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Linien, LinieBild,
    testing::Values(
        // Slope 1/3 and 3 in the four ways a line can lean; with both orders, all eight directions.
        Bildfall{"FlachFallend",
                 {1, 1, 7, 3},
                 0,
                 0,
                 9,
                 5,
                 ".........\n"
                 ".##......\n"
                 "...###...\n"
                 "......##.\n"
                 ".........\n",
                 7},
        Bildfall{"FlachSteigend",
                 {1, 3, 7, 1},
                 0,
                 0,
                 9,
                 5,
                 ".........\n"
                 "......##.\n"
                 "...###...\n"
                 ".##......\n"
                 ".........\n",
                 7},
        Bildfall{"SteilFallend",
                 {1, 1, 3, 7},
                 0,
                 0,
                 5,
                 9,
                 ".....\n"
                 ".#...\n"
                 ".#...\n"
                 "..#..\n"
                 "..#..\n"
                 "..#..\n"
                 "...#.\n"
                 "...#.\n"
                 ".....\n",
                 7},
        Bildfall{"SteilSteigend",
                 {3, 1, 1, 7},
                 0,
                 0,
                 5,
                 9,
                 ".....\n"
                 "...#.\n"
                 "...#.\n"
                 "..#..\n"
                 "..#..\n"
                 "..#..\n"
                 ".#...\n"
                 ".#...\n"
                 ".....\n",
                 7},
        // Column 3 lies exactly half-way between rows 1 and 2: the cell farther from the start
        // (1, 1), whichever end comes first.
        Bildfall{"GleichstandFlach",
                 {5, 2, 1, 1},
                 0,
                 0,
                 7,
                 4,
                 ".......\n"
                 ".##....\n"
                 "...###.\n"
                 ".......\n",
                 5},
        // Row 3 lies half-way between columns 2 and 1; the start is the upper end (2, 1).
        Bildfall{"GleichstandSteil",
                 {2, 1, 1, 5},
                 0,
                 0,
                 4,
                 7,
                 "....\n"
                 "..#.\n"
                 "..#.\n"
                 ".#..\n"
                 ".#..\n"
                 ".#..\n"
                 "....\n",
                 5},
        Bildfall{"Einzelpunkt",
                 {3, 3, 3, 3},
                 2,
                 2,
                 3,
                 3,
                 "...\n"
                 ".#.\n"
                 "...\n",
                 1},
        Bildfall{"Waagrecht",
                 {1, 1, 5, 1},
                 0,
                 0,
                 7,
                 3,
                 ".......\n"
                 ".#####.\n"
                 ".......\n",
                 5},
        Bildfall{"Senkrecht",
                 {1, 1, 1, 4},
                 0,
                 0,
                 3,
                 6,
                 "...\n"
                 ".#.\n"
                 ".#.\n"
                 ".#.\n"
                 ".#.\n"
                 "...\n",
                 4},
        Bildfall{"Diagonal",
                 {1, 1, 4, 4},
                 0,
                 0,
                 6,
                 6,
                 "......\n"
                 ".#....\n"
                 "..#...\n"
                 "...#..\n"
                 "....#.\n"
                 "......\n",
                 4},
        Bildfall{"Gegendiagonal",
                 {4, 1, 1, 4},
                 0,
                 0,
                 6,
                 6,
                 "......\n"
                 "....#.\n"
                 "...#..\n"
                 "..#...\n"
                 ".#....\n"
                 "......\n",
                 4},
        // The part left of column 0 and above row 0 is cut off; column 0 is step 4 of 8.
        Bildfall{"RandObenLinks",
                 {-4, -2, 4, 2},
                 0,
                 0,
                 6,
                 4,
                 "#.....\n"
                 ".##...\n"
                 "...##.\n"
                 "......\n",
                 5},
        Bildfall{"RandUntenRechts",
                 {396, 497, 403, 501},
                 395,
                 496,
                 5,
                 4,
                 ".....\n"
                 ".#...\n"
                 "..##.\n"
                 "....#\n",
                 4}),
    [](const testing::TestParamInfo<Bildfall>& info) { return info.param.name; });
// clang-format on

// ---------------------------------------------------------------------------------------------
// Moderate ends, most of them off the board, against the loop that visits every cell.

TEST(LinieWege, RandomEndsMatchTheFullLoopInEitherOrder) {
    std::mt19937_64 zufall(20240611);
    std::uniform_int_distribution<std::int64_t> koordinate(-2000, 2400);
    auto soll = NewMatrix();
    for (int durchlauf = 0; durchlauf < 3000; ++durchlauf) {
        const Enden e{koordinate(zufall), koordinate(zufall), koordinate(zufall), koordinate(zufall)};
        *soll = basis();
        linieReferenz(*soll, e);
        const std::string wo =
            std::to_string(e.x1) + " " + std::to_string(e.y1) + " " + std::to_string(e.x2) + " " + std::to_string(e.y2);
        ASSERT_EQ(unterschied(*gezeichnet(e), *soll), "") << wo;
        ASSERT_EQ(unterschied(*umgekehrtGezeichnet(e), *soll), "") << wo;
    }
}

// The hit area is the drawn line grown by one cell on every side, diagonals included.
TEST(LinieWege, HitAreaIsTheDrawnCellsAndTheirNeighbours) {
    std::mt19937_64 zufall(77);
    std::uniform_int_distribution<std::int64_t> spalte(1, BrettBreite - 2);
    std::uniform_int_distribution<std::int64_t> zeile(1, BrettHoehe - 2);
    std::uniform_int_distribution<std::int64_t> versatz(-30, 30);
    for (int durchlauf = 0; durchlauf < 400; ++durchlauf) {
        const std::int64_t x1 = spalte(zufall);
        const std::int64_t y1 = zeile(zufall);
        // Keeping the whole line and its neighbours on the board lets the picture show every cell.
        const std::int64_t x2 = std::clamp<std::int64_t>(x1 + versatz(zufall), 1, BrettBreite - 2);
        const std::int64_t y2 = std::clamp<std::int64_t>(y1 + versatz(zufall), 1, BrettHoehe - 2);
        const auto linie = NewLinie(x1, y1, x2, y2);
        const auto m = gezeichnet({x1, y1, x2, y2});
        for (std::int64_t x = std::min(x1, x2) - 2; x <= std::max(x1, x2) + 2; ++x) {
            for (std::int64_t y = std::min(y1, y2) - 2; y <= std::max(y1, y2) + 2; ++y) {
                bool nachbar = false;
                for (std::int64_t u = x - 1; u <= x + 1; ++u) {
                    for (std::int64_t v = y - 1; v <= y + 1; ++v) nachbar = nachbar || m->Gesetzt(u, v);
                }
                ASSERT_EQ(linie->IstEnthalten(x, y), nachbar) << linie->String() << " at " << x << ", " << y;
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Hit tests in exact arithmetic at the ends of the 64-bit range.

struct Trefferfall {
    std::string name;
    Enden enden;
    std::vector<std::pair<std::int64_t, std::int64_t>> innen;
    std::vector<std::pair<std::int64_t, std::int64_t>> aussen;
};

void PrintTo(const Trefferfall& f, std::ostream* os) { *os << f.name; }

class LinieTreffer : public testing::TestWithParam<Trefferfall> {};

TEST_P(LinieTreffer, HitsTheLineAndItsNeighboursOnly) {
    const Trefferfall& f = GetParam();
    const auto vorwaerts = NewLinie(f.enden.x1, f.enden.y1, f.enden.x2, f.enden.y2);
    const auto rueckwaerts = NewLinie(f.enden.x2, f.enden.y2, f.enden.x1, f.enden.y1);
    for (const auto& [x, y] : f.innen) {
        EXPECT_TRUE(vorwaerts->IstEnthalten(x, y)) << x << ", " << y;
        EXPECT_TRUE(rueckwaerts->IstEnthalten(x, y)) << x << ", " << y;
    }
    for (const auto& [x, y] : f.aussen) {
        EXPECT_FALSE(vorwaerts->IstEnthalten(x, y)) << x << ", " << y;
        EXPECT_FALSE(rueckwaerts->IstEnthalten(x, y)) << x << ", " << y;
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Linien, LinieTreffer,
    testing::Values(
        // Cells (0, 0), (1, 1), (2, 1), (3, 2), (4, 2): one cell beyond either end still hits.
        Trefferfall{"Kurz",
                    {0, 0, 4, 2},
                    {{-1, -1}, {-1, 1}, {2, 0}, {5, 3}, {5, 1}, {2, 2}, {0, 2}},
                    {{-2, 0}, {6, 2}, {1, 3}, {4, 0}, {4, 4}, {0, 3}}},
        Trefferfall{"Punkt", {3, 3, 3, 3}, {{2, 2}, {4, 4}, {3, 3}}, {{5, 3}, {3, 1}, {1, 1}}},
        // Row 100 left of column 0, row 101 from column 0 on.
        Trefferfall{"FlacherSprung",
                    {kleinst, 100, groesst, 101},
                    {{0, 102}, {0, 99}, {-1, 99}, {kleinst, 99}, {groesst, 102}, {kleinst, 101}},
                    {{1, 99}, {-2, 102}, {0, 103}, {kleinst, 102}, {groesst, 99}, {groesst, 103}}},
        // Column 200 above row 0, column 201 from row 0 on.
        Trefferfall{"SteilerSprung",
                    {200, kleinst, 201, groesst},
                    {{199, 0}, {202, 5}, {200, kleinst}, {199, kleinst}, {202, groesst}},
                    {{199, 1}, {203, 5}, {202, -2}, {199, groesst}, {203, kleinst}}},
        // x + y = -1 along the whole range.
        Trefferfall{
            "Gegendiagonal",
            {kleinst, groesst, groesst, kleinst},
            {{0, -1}, {0, 0}, {-1, -1}, {kleinst, groesst}, {groesst, kleinst}, {groesst - 1, kleinst}},
            {{1, 1}, {-2, -2}, {kleinst, kleinst}, {groesst, groesst}, {kleinst + 1, groesst - 4}}},
        // Nothing wraps around: the opposite end of the range is far away.
        Trefferfall{"GanzRechtsUnten",
                    {groesst, groesst, groesst, groesst},
                    {{groesst, groesst}, {groesst - 1, groesst - 1}},
                    {{kleinst, kleinst}, {kleinst, groesst}, {groesst - 2, groesst}}},
        Trefferfall{
            "GanzLinksOben",
            {kleinst, kleinst, kleinst + 5, kleinst},
            {{kleinst, kleinst + 1}, {kleinst + 6, kleinst + 1}},
            {{groesst, groesst}, {groesst, kleinst}, {kleinst + 7, kleinst}, {kleinst, kleinst + 2}}}),
    [](const testing::TestParamInfo<Trefferfall>& info) { return info.param.name; });
// clang-format on

// ---------------------------------------------------------------------------------------------
// Ends anywhere in the 64-bit range: drawing finishes at once and sets exactly the board cells of
// the unbounded loop, checked against the line's definition cell by cell.

#ifdef __SIZEOF_INT128__

using I128 = __int128;
using U128 = unsigned __int128;

I128 betrag128(I128 a) { return a < 0 ? -a : a; }

// Whether (x, y) is a cell of the line: step i along the longer axis from the start, and on the
// other axis the offset nearest i * quer / laenge, an exact half rounded away from the start.
bool aufLinie(const Enden& e, I128 x, I128 y) {
    const I128 breite = betrag128(I128{e.x2} - e.x1);
    const I128 hoehe = betrag128(I128{e.y2} - e.y1);
    const bool spaltenweise = breite >= hoehe;
    I128 hauptAnfang = spaltenweise ? e.x1 : e.y1;
    I128 nebenAnfang = spaltenweise ? e.y1 : e.x1;
    I128 hauptEnde = spaltenweise ? e.x2 : e.y2;
    I128 nebenEnde = spaltenweise ? e.y2 : e.x2;
    if (hauptEnde < hauptAnfang) {
        std::swap(hauptAnfang, hauptEnde);
        std::swap(nebenAnfang, nebenEnde);
    }
    const I128 laenge = hauptEnde - hauptAnfang;
    const I128 quer = betrag128(nebenEnde - nebenAnfang);
    const I128 i = (spaltenweise ? x : y) - hauptAnfang;
    if (i < 0 || i > laenge) return false;
    // i * quer < 2^128 and a half of laenge on top still fits the unsigned type.
    const U128 k = laenge == 0 ? 0 : (U128(i) * U128(quer) + U128(laenge / 2)) / U128(laenge);
    const I128 neben = nebenEnde < nebenAnfang ? nebenAnfang - I128(k) : nebenAnfang + I128(k);
    return (spaltenweise ? y : x) == neben;
}

struct Extremfall {
    std::string name;
    Enden enden;
    std::int64_t schwarz;
};

void PrintTo(const Extremfall& f, std::ostream* os) { *os << f.name; }

class LinieExtrem : public testing::TestWithParam<Extremfall> {};

TEST_P(LinieExtrem, SetsTheBoardCellsOfTheUnboundedLoopInEitherOrder) {
    const Extremfall& f = GetParam();
    auto soll = NewMatrix();
    for (std::int64_t x = 0; x < BrettBreite; ++x) {
        for (std::int64_t y = 0; y < BrettHoehe; ++y) {
            if (aufLinie(f.enden, x, y)) soll->setzePunkt(x, y);
        }
    }
    const auto m = gezeichnet(f.enden);
    EXPECT_EQ(unterschied(*m, *soll), "");
    EXPECT_EQ(unterschied(*umgekehrtGezeichnet(f.enden), *soll), "");
    EXPECT_EQ(schwarze(*m), f.schwarz);
}

// The ends of a line through (137, 311) at a slope of no simple ratio.
constexpr std::int64_t schraegX = 6'123'456'789'012'345'678;
constexpr std::int64_t schraegY = 4'987'654'321'098'765'432;

// One case per line.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Linien, LinieExtrem,
    testing::Values(
        Extremfall{"WaagrechtUeberAlles", {kleinst, 250, groesst, 250}, 400},
        Extremfall{"SenkrechtUeberAlles", {17, groesst, 17, kleinst}, 500},
        Extremfall{"Diagonal", {kleinst, kleinst, groesst, groesst}, 400},
        // x + y = -1: the line passes the top-left corner without touching the board.
        Extremfall{"GegendiagonalNebenDemBrett", {kleinst, groesst, groesst, kleinst}, 0},
        Extremfall{"GegendiagonalUeberDieEcke", {kleinst + 5, groesst, groesst, kleinst + 5}, 5},
        // Column 0 is step 2^63 - 1 of 2^64 - 2: exactly half-way between rows 249 and 250.
        Extremfall{"GleichstandInSpalte0", {kleinst + 1, 0, groesst, 499}, 400},
        // Rows below 0 hold column 200, from row 0 on column 201: the step lies at i = 2^63.
        Extremfall{"SteilerSprungInZeile0", {200, kleinst, 201, groesst}, 500},
        Extremfall{"FlacherSprungInSpalte0", {kleinst, 100, groesst, 101}, 400},
        Extremfall{"FastSenkrecht", {150 - 1'000'000'000'000'000, kleinst, 150 + 1'000'000'000'000'003, groesst}, 500},
        Extremfall{"FlachVonWeitHer", {-1'000'000'000'000'000'007, 0, 1'000'000'000'000'000'011, 499}, 400},
        Extremfall{"SchraegDurchsBrett", {137 - schraegX, 311 - schraegY, 137 + 3'000'000'000'000'000'001, 311 + 2'443'548'387'594'595'475}, 369},
        Extremfall{"SteilDurchsBrett", {311 - schraegY, 137 - schraegX, 311 + 2'443'548'387'594'595'475, 137 + 3'000'000'000'000'000'001}, 246},
        // Only (399, 499) of the line lies on the board.
        Extremfall{"UeberDieEckeUntenRechts", {400 - 700'000'000'000'000'000, 497 + 900'000'000'000'000'001, 400 + 700'000'000'000'000'000, 497 - 900'000'000'000'000'000}, 1},
        Extremfall{"EinEndeAufDemBrett", {200, 250, groesst, groesst - 3}, 200},
        Extremfall{"VonGanzLinksAufsBrett", {kleinst, kleinst + 7, 100, 100}, 101},
        Extremfall{"GanzRechtsUnten", {groesst, groesst, groesst - 5, groesst - 3}, 0},
        Extremfall{"SenkrechtGanzLinks", {kleinst, kleinst, kleinst, groesst}, 0},
        Extremfall{"PunktKleinst", {kleinst, kleinst, kleinst, kleinst}, 0}),
    [](const testing::TestParamInfo<Extremfall>& info) { return info.param.name; });
// clang-format on

#endif

// ---------------------------------------------------------------------------------------------
// Moving, through Geo as the surface does.

TEST(LinieVerschieben, MovesBothEndsAndSaturatesEachCoordinate) {
    struct Fall {
        std::string name;
        Enden start;
        std::function<void(Geo&)> schritt;
        Enden ziel;
    };
    const std::vector<Fall> faelle{
        {"SetX", {0, 0, 10, 5}, [](Geo& g) { g.SetX(3); }, {3, 0, 13, 5}},
        {"SetY", {0, 0, 10, 5}, [](Geo& g) { g.SetY(-7); }, {0, -7, 10, -2}},
        {"SetXZurueck", {4, 1, -6, 1}, [](Geo& g) { g.SetX(-4); }, {-4, 1, -14, 1}},
        // The offset 2^64 - 1 of a jump across the whole range is not lost on the way.
        {"SetXUeberAlles", {kleinst, 0, kleinst + 3, 0}, [](Geo& g) { g.SetX(groesst); }, {groesst, 0, groesst, 0}},
        {"SetYUeberAlles", {0, groesst, 0, groesst - 1}, [](Geo& g) { g.SetY(kleinst); }, {0, kleinst, 0, kleinst}},
        {"SetXNachKleinst", {groesst, 0, 0, 0}, [](Geo& g) { g.SetX(kleinst); }, {kleinst, 0, kleinst, 0}},
        {"SetXVersatzKleinst", {groesst, 0, 0, 0}, [](Geo& g) { g.SetX(-1); }, {-1, 0, kleinst, 0}},
        {"Verschieben", {1, 2, 3, 4}, [](Geo& g) { g.Verschieben(10, -20); }, {11, -18, 13, -16}},
        {"VerschiebenSaettigt",
         {groesst - 1, kleinst + 1, 0, 0},
         [](Geo& g) { g.Verschieben(5, -5); },
         {groesst, kleinst, 5, -5}},
        {"VerschiebenUeberAlles",
         {kleinst, groesst, groesst, kleinst},
         [](Geo& g) { g.Verschieben(groesst, kleinst); },
         {-1, -1, groesst, kleinst}},
    };
    for (const Fall& f : faelle) {
        const auto linie = NewLinie(f.start.x1, f.start.y1, f.start.x2, f.start.y2);
        f.schritt(*linie);
        EXPECT_EQ(linie->GetX(), f.ziel.x1) << f.name;
        EXPECT_EQ(linie->GetY(), f.ziel.y1) << f.name;
        EXPECT_EQ(linie->X2.load(), f.ziel.x2) << f.name;
        EXPECT_EQ(linie->Y2.load(), f.ziel.y2) << f.name;
    }
}

TEST(LinieText, EndsInPlainDecimal) {
    const std::vector<std::pair<Enden, std::string>> faelle{
        {{1, 2, 3, 4}, "Linie: 1 2 3 4"},
        {{-5, 0, 10, -1}, "Linie: -5 0 10 -1"},
        {{kleinst, groesst, 0, kleinst}, "Linie: -9223372036854775808 9223372036854775807 0 -9223372036854775808"},
    };
    for (const auto& [e, text] : faelle) EXPECT_EQ(NewLinie(e.x1, e.y1, e.x2, e.y2)->String(), text);
}

}  // namespace
}  // namespace spieltafel
