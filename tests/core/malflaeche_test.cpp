// The surface's picture: what the pixel callback shows, and how adding and redrawing change it.

#include <gtest/gtest.h>

#include <vector>

#include <spieltafel/spieltafel.h>

#include "bild.h"
#include "flaechenseite.h"
#include "gemeinsam/zellen.h"

namespace spieltafel {
namespace {

bool schwarz(const Flaechenseite& mal, std::int64_t xx, std::int64_t yy) {
    return mal.zeichnen(xx, yy, 0, 0) == Schwarz;
}

TEST(Bildpunkt, EmptyBoardShowsOnlyItsFrameAndTheFrameRunsOnPastTheBoard) {
    Flaechenseite mal;
    for (std::int64_t x : {0, 399}) {
        for (std::int64_t y : {0, 1, 250, 498, 499}) {
            EXPECT_TRUE(schwarz(mal, x, y)) << x << "," << y;
        }
    }
    EXPECT_FALSE(schwarz(mal, 1, 1));
    EXPECT_FALSE(schwarz(mal, 398, 498));
    EXPECT_FALSE(schwarz(mal, 200, 250));
    EXPECT_TRUE(schwarz(mal, 450, 0));
    EXPECT_FALSE(schwarz(mal, 450, 10));
    EXPECT_TRUE(schwarz(mal, 0, 600));
    EXPECT_FALSE(schwarz(mal, 10, 600));
    EXPECT_EQ(mal.zeichnen(200, 250, 400, 500), Weiss);
}

struct Zoomfall {
    float zoom;
    std::int64_t rasterSpalte;
    std::int64_t brettSpalte;  // the board column that raster column shows
};

void PrintTo(const Zoomfall& f, std::ostream* os) { *os << "zoom " << f.zoom << ", raster column " << f.rasterSpalte; }

class ZoomSpalte : public testing::TestWithParam<Zoomfall> {};

// Each case marks the one board cell that the raster column should show and checks that exactly
// that cell lights the raster pixel (row 20 of the raster at the same zoom).
TEST_P(ZoomSpalte, ShowsTheBoardColumnOfSinglePrecisionDivision) {
    const Zoomfall f = GetParam();
    const std::int64_t rasterZeile = 20;
    const std::int64_t brettZeile = Brettpunkt(static_cast<float>(rasterZeile), f.zoom);
    Flaechenseite mal;
    mal.setzeZoom(f.zoom);
    mal.Hinzu(std::make_shared<Punkt>(f.brettSpalte, brettZeile));
    EXPECT_TRUE(schwarz(mal, f.rasterSpalte, rasterZeile));
    Flaechenseite daneben;
    daneben.setzeZoom(f.zoom);
    daneben.Hinzu(std::make_shared<Punkt>(f.brettSpalte + 1, brettZeile));
    daneben.Hinzu(std::make_shared<Punkt>(f.brettSpalte - 1, brettZeile));
    EXPECT_FALSE(schwarz(daneben, f.rasterSpalte, rasterZeile));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Zooms, ZoomSpalte,
                         testing::Values(Zoomfall{1.0F, 17, 17}, Zoomfall{2.0F, 201, 100}, Zoomfall{2.0F, 797, 398},
                                         Zoomfall{1.5F, 3, 2}, Zoomfall{0.1F, 3, 30}, Zoomfall{0.5F, 7, 14},
                                         Zoomfall{1.1F, 437, 397}));
// clang-format on

TEST(Bildpunkt, FrameWidthAndOffBoardColumnsFollowTheZoom) {
    Flaechenseite mal;
    mal.setzeZoom(2.0F);
    EXPECT_TRUE(schwarz(mal, 0, 100));
    EXPECT_TRUE(schwarz(mal, 1, 100));
    EXPECT_FALSE(schwarz(mal, 2, 100));
    EXPECT_TRUE(schwarz(mal, 798, 100));
    EXPECT_TRUE(schwarz(mal, 799, 100));
    EXPECT_FALSE(schwarz(mal, 800, 100));
    // At 1.1 raster column 440 is board column 400 in single precision: off the board, white.
    mal.setzeZoom(1.1F);
    EXPECT_FALSE(schwarz(mal, 440, 100));
    EXPECT_TRUE(schwarz(mal, 439, 100));
    // At 0.5 only even board columns show: column 399 never appears, 400 is raster column 200.
    mal.setzeZoom(0.5F);
    EXPECT_FALSE(schwarz(mal, 199, 100));
    EXPECT_FALSE(schwarz(mal, 200, 100));
    EXPECT_TRUE(schwarz(mal, 100, 0));
    EXPECT_FALSE(schwarz(mal, 100, 249)) << "row 498 is not the frame";
}

TEST(Bildpunkt, UnboundCallbackIsBlack) { EXPECT_EQ(Pixelfarbe(Bildstand{}, 200, 250), Schwarz); }

// The picture builder must agree with the pixel rule everywhere, frame lines past the board included.
TEST(Bildbauer, MatchesThePixelRulePixelForPixel) {
    Flaechenseite mal;
    mal.NeuesRechteck(10, 10, 300, 400);
    mal.NeuerText(20, 40, "Hallo");
    mal.Hinzu(NewKreis(200, 200, 90));
    for (float zoom : {1.0F, 2.0F, 1.5F, 0.1F, 1.1F, 0.5F, 0.9F, 2.2F, 29.9F}) {
        mal.setzeZoom(zoom);
        const Bildstand stand = mal.Aufnahme();
        const int breite = 613;
        const int hoehe = 587;
        std::vector<std::uint32_t> bild(static_cast<std::size_t>(breite) * hoehe + 3);
        Bildbauer bauer;
        bauer.Baue(stand, breite, hoehe, bild.data(), breite);
        int falsch = 0;
        for (int yy = 0; yy < hoehe; ++yy) {
            for (int xx = 0; xx < breite; ++xx) {
                const bool erwartet = Pixelfarbe(stand, xx, yy) == Schwarz;
                const bool ist = bild[static_cast<std::size_t>(yy) * breite + xx] == BildSchwarz;
                falsch += erwartet != ist ? 1 : 0;
            }
        }
        EXPECT_EQ(falsch, 0) << "zoom " << zoom;
    }
}

// A small move of a figure rewrites only the pixels of the cells it changed.
TEST(Bildbauer, ASmallMoveRewritesOnlyTheChangedCellsBox) {
    Flaechenseite mal;
    auto ball = NewKreis(50, 60, 10);
    mal.Hinzu(ball);
    std::vector<std::uint32_t> bild(400 * 510);
    Bildbauer bauer;
    bauer.Aktualisiere(mal, 400, 510, bild.data(), 400, true);
    mal.VerschiebeObjektNach(ball, 51, 60);
    const Bildkasten kasten = bauer.Aktualisiere(mal, 400, 510, bild.data(), 400, false);
    // The circle's square was columns 50 to 70, rows 60 to 80; it now starts one column later.
    EXPECT_EQ(kasten.X, 50);
    EXPECT_EQ(kasten.Y, 60);
    EXPECT_EQ(kasten.Breite, 22);
    EXPECT_EQ(kasten.Hoehe, 21);
}

using test::Zaehler;

TEST(Hinzu, DrawsOnTopAtOnceWithoutAFullRedraw) {
    Flaechenseite mal;
    Zaehler zaehler;
    mal.SetzeRaster(&zaehler);
    mal.NeuesRechteck(10, 10, 5, 5);
    // A figure moved without a redraw keeps its old cells until the next full redraw.
    auto punkt = std::make_shared<Punkt>(200, 200);
    mal.Hinzu(punkt);
    punkt->SetX(201);
    mal.NeuesRechteck(100, 100, 5, 5);
    EXPECT_TRUE(mal.Matrix()->Gesetzt(200, 200)) << "no full redraw";
    EXPECT_FALSE(mal.Matrix()->Gesetzt(201, 200));
    EXPECT_TRUE(mal.Matrix()->Gesetzt(10, 10));
    EXPECT_TRUE(mal.Matrix()->Gesetzt(105, 105));
    EXPECT_EQ(zaehler.aufrufe, 3);
}

TEST(Hinzu, NeverChangesAPictureSomeoneIsReading) {
    Flaechenseite mal;
    const Bildstand gelesen = mal.Aufnahme();
    mal.NeuesRechteck(10, 10, 5, 5);
    EXPECT_FALSE(gelesen.Matrix->Gesetzt(10, 10)) << "the reader's snapshot stays as it was";
    EXPECT_TRUE(mal.Matrix()->Gesetzt(10, 10));
}

TEST(NeuZeichen, AMovedFigureShowsOnlyAtItsNewPlaceAfterTheRedraw) {
    Flaechenseite mal;
    auto punkt = std::make_shared<Punkt>(5, 5);
    mal.Hinzu(punkt);
    punkt->SetX(7);
    EXPECT_TRUE(mal.Matrix()->Gesetzt(5, 5)) << "old cells stay until the redraw";
    EXPECT_FALSE(mal.Matrix()->Gesetzt(7, 5));
    mal.NeuZeichen();
    EXPECT_FALSE(mal.Matrix()->Gesetzt(5, 5));
    EXPECT_TRUE(mal.Matrix()->Gesetzt(7, 5));
}

TEST(Matrix, SetzePunktIgnoresEveryCellOffTheBoard) {
    auto m = NewMatrix();
    for (auto [x, y] : std::vector<std::pair<std::int64_t, std::int64_t>>{
             {-1, 0}, {400, 0}, {0, -1}, {0, 500}, {INT64_MIN, 0}, {0, INT64_MAX}}) {
        m->setzePunkt(x, y);
    }
    EXPECT_EQ(*m, basis()) << "nothing set";
    m->setzePunkt(0, 0);
    m->setzePunkt(399, 499);
    EXPECT_TRUE(m->Punkte[0][0]);
    EXPECT_TRUE(m->Punkte[399][499]);
    // Cell (x, y) is element x * 500 + y of the flat picture.
    EXPECT_EQ(&m->Punkte[1][2] - &m->Punkte[0][0], 502);
}

}  // namespace
}  // namespace spieltafel
