// The example games malen, schlange and pong played on the test board, whose clock the test owns:
// strokes that paint and a key that wipes them, a snake that turns, grows and ends at the wall or
// on itself, a paddle that only moves sideways and a ball it sends back.

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <utility>

#include <spieltafel/pruefbrett.h>

void malen(spieltafel::Spieltafel& brett);

namespace {

using spieltafel::Ort;
using spieltafel::Pruefbrett;

// ---- Malen ------------------------------------------------------------------------------------

TEST(Malen, ADragPaintsAlongThePointerAndANewStrokeStartsWhereItIsPressed) {
    Pruefbrett pruef(malen);
    pruef.Ziehe({Ort::Brett(100, 100), Ort::Brett(120, 100), Ort::Brett(150, 130)});
    EXPECT_EQ(pruef.Bild(98, 100, 122, 100), "..#####################..\n");
    EXPECT_TRUE(pruef.Schwarz(135, 115));
    EXPECT_TRUE(pruef.Schwarz(150, 130));
    // Moving with no button held paints nothing; the next stroke is not joined to the last.
    pruef.Bewege(Ort::Brett(300, 300));
    pruef.Ziehe({Ort::Brett(200, 200), Ort::Brett(210, 200)});
    EXPECT_FALSE(pruef.Schwarz(300, 300));
    EXPECT_FALSE(pruef.Schwarz(175, 165)) << "the new stroke was joined to the end of the last";
    EXPECT_EQ(pruef.Bild(199, 200, 211, 200), ".###########.\n");
    // A tap paints a single cell.
    pruef.Tippe(Ort::Brett(50, 400));
    EXPECT_EQ(pruef.Bild(49, 399, 51, 401), "...\n.#.\n...\n");
}

TEST(Malen, TheSpaceBarWipesTheBoardAndPaintingGoesOn) {
    Pruefbrett pruef(malen);
    pruef.Ziehe({Ort::Brett(100, 100), Ort::Brett(120, 100)});
    pruef.Taste("Space");
    pruef.Vergehen(20);
    EXPECT_TRUE(pruef.Figuren().empty());
    EXPECT_FALSE(pruef.Schwarz(110, 100));
    pruef.Ziehe({Ort::Brett(10, 10), Ort::Brett(20, 10)});
    EXPECT_TRUE(pruef.Schwarz(15, 10));
    EXPECT_EQ(pruef.Titel(), "Ziehen malt, Leertaste wischt");
}

}  // namespace
