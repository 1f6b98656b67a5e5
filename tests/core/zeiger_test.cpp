// The pointer state machine, driven through the surface's handlers with scripted gestures.

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <sstream>
#include <vector>

#include <spieltafel/spieltafel.h>

#include "flaechenseite.h"
#include "gemeinsam/aufzeichner.h"
#include "gemeinsam/zellen.h"

namespace spieltafel {
namespace {

using test::Aufzeichner;

using test::Zaehler;

// For 'K' the radius is in a and b goes unused; for 'R' a and b are width and height.
struct Figur {
    std::string name;
    char art;  // 'K' circle (x, y, r), 'R' rectangle (x, y, b, h)
    std::int64_t x, y, a, b;
};

// One gesture step: T tap, S secondary tap, D drag step, E drag end, Z zoom change.
struct Schritt {
    // For 'Z' x carries the zoom factor. 'E' uses neither coordinate: the surface releases at the
    // last pointer position it was given.
    char art;
    float x = 0;
    float y = 0;
};

struct Fall {
    const char* beschreibung;
    std::vector<Figur> figuren;
    std::vector<Schritt> schritte;
    // Answers queued by question: 'A' click, 'V' move, 'L' release. Once a queue is used up the
    // rows count on a yes: with {'A', {false}} the first click is refused and the second accepted.
    std::map<char, std::deque<bool>> antworten;
    // Each entry is the letter, the name and the figure's position before the step takes effect,
    // so a move from 120 200 to 130 210 is asked as "V ball 120 200".
    std::vector<std::string> fragen;
    std::vector<std::pair<std::int64_t, std::int64_t>> positionen;  // of each figure afterwards
    // Stays true after a drag end, because the figure remains selected until a tap frees the
    // surface.
    bool dragging;
    // In the table each accepted drag step and each accepted release counts one; taps, refusals
    // and zoom changes count none. A grab, two moves and a release make 4.
    int neuZeichnungen;  // repaints caused by the gestures
};

// GoogleTest finds this by argument-dependent lookup and names a failing row by its description
// instead of dumping the struct.
void PrintTo(const Fall& f, std::ostream* os) { *os << f.beschreibung; }

class ZeigerTest : public testing::TestWithParam<Fall> {};

// Plays one row on a fresh surface and then compares the outcome. A drag that grabs the ball at
// (125, 205) keeps the offset (5, 5) to its position (120, 200), so the pointer at (135, 215) puts
// it at (130, 210). The offset stays in board units: if the zoom then becomes 2, the release reads
// the same pointer as (67, 107) and leaves the ball at (62, 102).
TEST_P(ZeigerTest, QuestionsAnswersAndPositions) {
    const Fall& f = GetParam();
    Flaechenseite mal;
    Zaehler zaehler;
    mal.SetzeRaster(&zaehler);
    auto empfaenger = std::make_shared<Aufzeichner>();
    empfaenger->antworten = f.antworten;
    std::vector<std::shared_ptr<Geo>> figuren;
    for (const Figur& fig : f.figuren) {
        std::shared_ptr<Geo> g;
        if (fig.art == 'K') {
            g = NewKreis(fig.x, fig.y, fig.a);
        } else {
            g = NewRechteck(fig.x, fig.y, fig.a, fig.b);
        }
        // The test keeps a pointer to the very object it registers, so the positions read later
        // show what the gestures did to it.
        figuren.push_back(g);
        // The row's order becomes the order of registration, which decides who is asked where
        // figures overlap.
        mal.NeuesElementHinzu(empfaenger, fig.name, g);
    }
    // Taken after registering, because a registration repaints as well and would spoil the count
    // for the gestures.
    const int vorher = zaehler.aufrufe;
    for (const Schritt& s : f.schritte) {
        switch (s.art) {
            case 'T': mal.Tapped({s.x, s.y}); break;
            case 'S': mal.TappedSecondary({s.x, s.y}); break;
            case 'D': mal.Dragged({s.x, s.y}); break;
            case 'E': mal.DragEnd(); break;
            case 'Z': mal.setzeZoom(s.x); break;
            default: FAIL() << "unknown step";
        }
    }
    EXPECT_EQ(empfaenger->fragen, f.fragen);
    // Fatal on a mismatch, because the loop below indexes positionen by figure.
    ASSERT_EQ(figuren.size(), f.positionen.size());
    for (std::size_t i = 0; i < figuren.size(); ++i) {
        EXPECT_EQ(figuren[i]->GetX(), f.positionen[i].first) << "figure " << i;
        EXPECT_EQ(figuren[i]->GetY(), f.positionen[i].second) << "figure " << i;
    }
    EXPECT_EQ(mal.Dragging(), f.dragging);
    EXPECT_EQ(zaehler.aufrufe - vorher, f.neuZeichnungen);
}

// The position is the corner of the bounding square, not the centre, which lies at (130, 210). A
// pointer at (125, 205) is about 7.1 away from the centre and so within the radius of 10.
const Figur ball{"ball", 'K', 120, 200, 10, 0};

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Gesten, ZeigerTest,
    testing::Values(
        Fall{"tap inside asks click then release with the figure's position",
             {ball}, {{'T', 125, 212}}, {}, {"A ball 120 200", "L ball 120 200"}, {{120, 200}}, false, 0},
        Fall{"tap answers are ignored", {ball}, {{'T', 130, 210}}, {{'A', {false}}, {'L', {false}}},
             {"A ball 120 200", "L ball 120 200"}, {{120, 200}}, false, 0},
        Fall{"tap beside every figure asks nobody", {ball}, {{'T', 100, 100}}, {}, {}, {{120, 200}}, false, 0},
        Fall{"secondary tap does nothing", {ball}, {{'S', 130, 210}}, {}, {}, {{120, 200}}, false, 0},
        Fall{"drag grabs, moves by the grab offset and ends",
             {ball}, {{'D', 125, 205}, {'D', 135, 215}, {'D', 145, 230}, {'E'}},
             {}, {"A ball 120 200", "V ball 120 200", "V ball 130 210", "L ball 140 225"},
             {{140, 225}}, true, 4},
        Fall{"refused click: nothing changes, the next step asks again and sets the offset there",
             {ball}, {{'D', 125, 205}, {'D', 128, 208}, {'D', 138, 218}},
             {{'A', {false}}}, {"A ball 120 200", "A ball 120 200", "V ball 120 200"},
             {{130, 210}}, true, 2},
        Fall{"refused move leaves the figure; the next accepted step jumps to the pointer",
             {ball}, {{'D', 125, 205}, {'D', 135, 215}, {'D', 150, 220}},
             {{'V', {false}}}, {"A ball 120 200", "V ball 120 200", "V ball 120 200"},
             {{145, 215}}, true, 2},
        Fall{"refused release leaves the figure where the last step put it and redraws nothing",
             {ball}, {{'D', 125, 205}, {'D', 135, 215}, {'E'}}, {{'L', {false}}},
             {"A ball 120 200", "V ball 120 200", "L ball 130 210"}, {{130, 210}}, true, 2},
        Fall{"drag end with nothing selected does nothing", {ball}, {{'E'}}, {}, {}, {{120, 200}}, false, 0},
        Fall{"a drag step off every figure grabs nothing", {ball}, {{'D', 10, 10}, {'E'}}, {}, {},
             {{120, 200}}, false, 0},
        Fall{"tap after a drag only frees the surface; the second tap asks",
             {ball}, {{'D', 125, 205}, {'E'}, {'T', 125, 205}, {'T', 125, 205}},
             {}, {"A ball 120 200", "L ball 120 200", "A ball 120 200", "L ball 120 200"},
             {{120, 200}}, false, 2},
        Fall{"a drag begun far away while selected moves the old figure without a hit test",
             {ball}, {{'D', 125, 205}, {'E'}, {'D', 200, 300}},
             {}, {"A ball 120 200", "L ball 120 200", "V ball 120 200"}, {{195, 295}}, true, 3},
        Fall{"overlap: a tap asks the later figure, a drag grabs the earlier",
             {{"erst", 'R', 100, 100, 50, 50}, {"spaet", 'R', 120, 120, 50, 50}},
             {{'T', 130, 130}, {'D', 130, 130}, {'D', 140, 130}},
             {}, {"A spaet 120 120", "L spaet 120 120", "A erst 100 100", "V erst 100 100"},
             {{110, 100}, {120, 120}}, true, 2},
        Fall{"zoom 2 halves the board point; the offset stays in board units",
             {ball}, {{'Z', 2}, {'D', 250, 410}, {'D', 270, 430}},
             {}, {"A ball 120 200", "V ball 120 200"}, {{130, 210}}, true, 2},
        Fall{"zoom changed during a drag: later steps and the release use the new zoom",
             {ball}, {{'D', 125, 205}, {'D', 135, 215}, {'Z', 2}, {'E'}},
             {}, {"A ball 120 200", "V ball 120 200", "L ball 130 210"}, {{62, 102}}, true, 3},
        Fall{"positions off the board convert toward zero and drag the figure off",
             {{"rand", 'R', 0, 0, 20, 20}}, {{'D', -0.5F, 10}, {'D', -30.5F, -40}},
             {}, {"A rand 0 0", "V rand 0 0"}, {{-30, -50}}, true, 2},
        Fall{"a press just inside the edge then a move outward grabs nothing at that step",
             {{"kante", 'R', 100, 100, 20, 20}}, {{'D', 98, 110}}, {}, {}, {{100, 100}}, false, 0},
        Fall{"at zoom 0.1 the division is in single precision: pointer 3 is column 30",
             {{"punkt", 'R', 30, 30, 0, 0}}, {{'Z', 0.1F}, {'T', 3, 3}}, {}, {"A punkt 30 30", "L punkt 30 30"},
             {{30, 30}}, false, 0}));
// clang-format on

TEST(Brettpunkt, SinglePrecisionTruncatedTowardZero) {
    EXPECT_EQ(Brettpunkt(101.9F, 2.0F), 50);
    EXPECT_EQ(Brettpunkt(51.0F, 2.0F), 25);
    // Rounding down would give -1 here; cutting toward zero makes cell 0 reach a little past the
    // board's edge.
    EXPECT_EQ(Brettpunkt(-0.5F, 1.0F), 0);
    EXPECT_EQ(Brettpunkt(-1.5F, 1.0F), -1);
    // 0.1F is slightly more than 0.1, so the exact quotient is just below 30. Single precision
    // rounds it to 30 before the cut; in double precision it would end as 29. The next line is the
    // same case, with 400 against 399.
    EXPECT_EQ(Brettpunkt(3.0F, 0.1F), 30);
    EXPECT_EQ(Brettpunkt(440.0F, 1.1F), 400);
    // Beyond the 64-bit range the point saturates instead of being undefined.
    EXPECT_EQ(Brettpunkt(3e38F, 0.1F), INT64_MAX);
    // The quotient exceeds even the float range and becomes minus infinity, so the limit must be
    // chosen before any conversion to an integer.
    EXPECT_EQ(Brettpunkt(-3e38F, 0.1F), INT64_MIN);
}

TEST(Verschiebbar, TextFormJoinsNameFigureAndReceiver) {
    // The numbers are x, y and radius. The receiver appears as MausInterface although an
    // Aufzeichner is passed.
    auto v = NewVerschiebbar(NewKreis(10, 20, 5), "egal", std::make_shared<Aufzeichner>());
    EXPECT_EQ(v->String(), "Verschiebbar: egal Kreis: 10 20 5 MausInterface");
}

TEST(Registrieren, RedrawsTheWholeBoardAtOnce) {
    Flaechenseite mal;
    Zaehler zaehler;
    mal.SetzeRaster(&zaehler);
    auto alt = mal.Matrix();
    mal.NeuerKreisInteraktiv(std::make_shared<Aufzeichner>(), "egal", 50, 50, 10);
    EXPECT_NE(mal.Matrix(), alt) << "a registration installs a fresh matrix";
    // A circle at (50, 50) with radius 10 has its centre at (60, 60), so (60, 50) is its topmost
    // cell.
    EXPECT_TRUE(mal.Matrix()->Gesetzt(60, 50));
    // The total since the raster was attached, so attaching it must not count as a repaint.
    EXPECT_EQ(zaehler.aufrufe, 1);
    ASSERT_EQ(mal.Klickbar().size(), 1U);
    EXPECT_TRUE(mal.Objekte().empty()) << "registered figures are not plain figures";
}

// A receiver may add a text from inside its answer: the surface must not hold its lock then.
TEST(Empfaenger, MayUseTheBoardWhileAnswering) {
    struct Schreiber : MausInterface {
        // A plain pointer, filled in once both objects exist; it must be set before the first
        // release is asked.
        Flaechenseite* mal = nullptr;
        bool MitMausAngeklickt(const std::string&, std::int64_t, std::int64_t) override { return true; }
        bool MitMausLosgelassen(const std::string&, std::int64_t, std::int64_t) override {
            // Calls back into the surface that is waiting for this answer. If the surface held a
            // non-recursive lock across the question, this call would never return.
            mal->NeuerText(10, 15, "x");
            return true;
        }
        // Not asked in this test, since a single drag step only grabs the figure.
        bool MitMausVerschoben(const std::string&, std::int64_t, std::int64_t) override { return true; }
    };
    Flaechenseite mal;
    auto s = std::make_shared<Schreiber>();
    s->mal = &mal;
    mal.NeuerKreisInteraktiv(s, "egal", 100, 100, 10);
    // The point is the circle's centre, so both gestures hit it.
    mal.Tapped({110, 110});
    mal.Dragged({110, 110});
    mal.DragEnd();
    // One text comes from the tap's release and one from the drag's end, so both paths are
    // covered.
    EXPECT_EQ(mal.Objekte().size(), 2U);
}

}  // namespace
}  // namespace spieltafel
