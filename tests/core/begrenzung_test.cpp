// Drags held to a box: every drag step and the release put the figure at the point of its box
// nearest to where the pointer would put it, with the grab offset kept, and the receiver is asked
// with the held positions.

#include <gtest/gtest.h>

#include <tuple>

#include <spieltafel/spieltafel.h>

#include "eingabe.h"
#include "flaechenseite.h"
#include "gemeinsam/aufzeichner.h"

namespace spieltafel {
namespace {

constexpr unsigned L = LinkerKnopf;
constexpr unsigned N = KeinKnopf;

struct Begrenzungsfall {
    const char* beschreibung;
    std::int64_t x0, y0, x1, y1;
    // Pressed at (110, 110), 10 cells right of and below the corner of a square at (100, 100); then
    // these moves, and the release at the last place.
    std::vector<std::pair<float, float>> weg;
    std::vector<std::string> fragen;
    std::pair<std::int64_t, std::int64_t> ende;
};

void PrintTo(const Begrenzungsfall& f, std::ostream* os) { *os << f.beschreibung; }

class Begrenzung : public testing::TestWithParam<Begrenzungsfall> {};

TEST_P(Begrenzung, EveryStepAndTheReleaseStayInTheBox) {
    const Begrenzungsfall& f = GetParam();
    auto mal = NeueFlaechenseite();
    auto empfaenger = std::make_shared<test::Aufzeichner>();
    auto figur = mal->NeuesRechteckInteraktiv(empfaenger, "f", 100, 100, 40, 40);
    ASSERT_TRUE(mal->Begrenze(figur, f.x0, f.y0, f.x1, f.y1));
    Gestenerkennung gesten(mal);
    gesten.Gedrueckt({110, 110, L, L});
    for (const auto& [x, y] : f.weg) gesten.Bewegt({x, y, N, L});
    gesten.Losgelassen({f.weg.back().first, f.weg.back().second, L, N}, 400, 500);
    EXPECT_EQ(empfaenger->fragen, f.fragen);
    EXPECT_EQ(std::make_pair(figur->GetX(), figur->GetY()), f.ende);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Tabelle, Begrenzung,
    testing::Values(
        Begrenzungsfall{"a paddle held to one row moves only sideways", 0, 100, 350, 100,
                        {{150, 180}, {160, 30}, {200, 50}},
                        {"A f 100 100", "V f 100 100", "V f 150 100", "L f 190 100"}, {190, 100}},
        Begrenzungsfall{"the corners in either order make the same box", 350, 100, 0, 100,
                        {{150, 180}, {160, 30}, {200, 50}},
                        {"A f 100 100", "V f 100 100", "V f 150 100", "L f 190 100"}, {190, 100}},
        Begrenzungsfall{"beyond the box it waits at the edge and follows again at once, the offset kept",
                        50, 50, 200, 300,
                        {{112, 110}, {400, 110}, {150, 110}},
                        {"A f 100 100", "V f 100 100", "V f 200 100", "L f 140 100"}, {140, 100}},
        Begrenzungsfall{"a release beyond the box places it at the box's nearest corner", 50, 50, 200, 300,
                        {{112, 110}, {150, 110}, {-100, 900}},
                        {"A f 100 100", "V f 100 100", "V f 140 100", "L f 50 300"}, {50, 300}},
        Begrenzungsfall{"a box of one cell holds it still", 100, 100, 100, 100,
                        {{112, 110}, {300, 400}},
                        {"A f 100 100", "V f 100 100", "L f 100 100"}, {100, 100}}));
// clang-format on

// Only a figure on the board gets a box, and it loses it when it is taken off: placed again, it
// follows the pointer as before. A second box replaces the first.
TEST(Begrenzung, BelongsToTheFigureWhileItIsOnTheBoard) {
    auto mal = NeueFlaechenseite();
    auto empfaenger = std::make_shared<MausInterface>();
    const auto ziehe = [&](float vonX, float nachX) {
        Gestenerkennung gesten(mal);
        gesten.Gedrueckt({vonX, 110, L, L});
        gesten.Bewegt({vonX + 2, 110, N, L});
        gesten.Bewegt({nachX, 110, N, L});
        gesten.Losgelassen({nachX, 110, L, N}, 400, 500);
    };
    EXPECT_FALSE(mal->Begrenze(NewRechteck(100, 100, 40, 40), 0, 0, 10, 10));
    EXPECT_FALSE(mal->Begrenze(nullptr, 0, 0, 10, 10));
    auto figur = mal->NeuesRechteckInteraktiv(empfaenger, "f", 100, 100, 40, 40);
    ASSERT_TRUE(mal->Begrenze(figur, 0, 100, 120, 100));
    ASSERT_TRUE(mal->Begrenze(figur, 0, 100, 130, 100));
    ziehe(110, 200);
    EXPECT_EQ(figur->GetX(), 130) << "the second box holds it";
    ASSERT_TRUE(mal->LoescheObjekt(figur));
    EXPECT_FALSE(mal->Begrenze(figur, 0, 0, 10, 10));
    mal->NeuesElementHinzu(empfaenger, "f", figur);
    ziehe(140, 200);
    EXPECT_EQ(figur->GetX(), 190) << "placed again, it has no box";
}

}  // namespace
}  // namespace spieltafel
