// The board's picture on a real screen: at every monitor scale one board cell is one device pixel,
// the window shows exactly what the pixel rule gives for the placed figures, the frame lines run on
// where the region is larger than the board, and closing the window ends the program cleanly.

#include <gtest/gtest.h>

#include <spieltafel/spieltafel.h>

#include "brettblick.h"
#include "brettseite.h"
#include "testfiguren.h"

namespace e2e {
namespace {

struct Bildschirm {
    int xftDpi;
    int breite;
    int hoehe;
};

void PrintTo(const Bildschirm& b, std::ostream* os) { *os << b.xftDpi << " dpi, " << b.breite << "x" << b.hoehe; }

std::string name(const testing::TestParamInfo<Bildschirm>& info) {
    return std::to_string(info.param.xftDpi) + "dpi_" + std::to_string(info.param.breite) + "x" +
           std::to_string(info.param.hoehe);
}

// The picture the test figures give, placed on a board without a window.
spieltafel::Matrix testfigurenBild() {
    spieltafel::Brettseite ohneFenster;
    PlatziereTestfiguren(ohneFenster);
    return *ohneFenster.Mal->Matrix();
}

class Brettbild : public testing::TestWithParam<Bildschirm> {};

TEST_P(Brettbild, EveryVisibleCellIsOneDevicePixelOfTheRightColourAndClosingExitsZero) {
    XServer server(GetParam().breite, GetParam().hoehe);
    server.SetzeXftDpi(GetParam().xftDpi);
    Programm programm(server, E2E_FIGUREN);

    const Vergleich v = WarteAufBild(server, testfigurenBild(), 1.0F);
    ASSERT_TRUE(v.brett) << "no board window appeared; stderr:\n" << programm.Fehlerausgabe();
    // Compared over the whole region, also where it reaches past the board: a scale other than
    // exactly 1 or a shifted picture changes thousands of pixels.
    EXPECT_EQ(Unterschiede(v.ist, v.soll), "");
    EXPECT_GE(v.brett->breite, 400);

    EXPECT_EQ(SchliesseBrett(server, programm), 0) << programm.Fehlerausgabe();
    EXPECT_EQ(programm.RestDerAusgabe(), std::vector<std::string>{}) << "the program printed something";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Monitorskalen, Brettbild,
                         testing::Values(Bildschirm{96, 1024, 768}, Bildschirm{120, 1024, 768},
                                         Bildschirm{144, 1024, 768}, Bildschirm{192, 1600, 1200},
                                         Bildschirm{96, 1280, 1024}),
                         name);
// clang-format on

// At the scale of 1 the window's size in device pixels is its size in units, and its region holds
// the whole board.
class Fenstergroesse : public testing::TestWithParam<Bildschirm> {};

TEST_P(Fenstergroesse, WindowIs408By549AndItsRegionHoldsTheWholeBoard) {
    XServer server(GetParam().breite, GetParam().hoehe);
    server.SetzeXftDpi(GetParam().xftDpi);
    Programm programm(server, E2E_FIGUREN);

    const Vergleich v = WarteAufBild(server, testfigurenBild(), 1.0F);
    ASSERT_TRUE(v.brett) << "no board window appeared; stderr:\n" << programm.Fehlerausgabe();
    EXPECT_EQ(v.fenster->breite, 408);
    EXPECT_EQ(v.fenster->hoehe, 549);
    EXPECT_EQ(v.brett->breite, 400);
    EXPECT_GE(v.brett->hoehe, 500);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Monitorskalen, Fenstergroesse,
                         testing::Values(Bildschirm{96, 1024, 768}, Bildschirm{96, 1280, 1024},
                                         Bildschirm{120, 1024, 768}, Bildschirm{144, 1024, 768},
                                         Bildschirm{192, 1600, 1200}),
                         name);
// clang-format on

TEST(Brettrahmen, FrameLinesRunOnAcrossARegionLargerThanTheBoard) {
    XServer server(1024, 768);
    server.SetzeXftDpi(96);
    Programm programm(server, E2E_FIGUREN);
    const std::optional<Fensterlage> fenster = server.WarteAufFenster(Fenstertitel);
    ASSERT_TRUE(fenster) << programm.Fehlerausgabe();

    // As a user would drag the window's corner: the region grows, the board keeps its cells.
    server.Xdotool({"windowsize", std::to_string(fenster->id), "640", "700"});
    Vergleich v;
    WarteBis(
        [&] {
            v = WarteAufBild(server, testfigurenBild(), 1.0F, 0ms);
            return v.brett && v.brett->breite == 632 && v.brett->hoehe > 600;
        },
        5s);
    ASSERT_TRUE(v.brett);
    ASSERT_EQ(v.brett->breite, 632);
    ASSERT_GT(v.brett->hoehe, 600);
    EXPECT_EQ(Unterschiede(v.ist, v.soll), "");
    // Right of the board rows 0 and 499 go on black, below it columns 0 and 399.
    EXPECT_EQ(v.ist.at(450, 0), Schwarz);
    EXPECT_EQ(v.ist.at(450, 499), Schwarz);
    EXPECT_EQ(v.ist.at(450, 10), Weiss);
    EXPECT_EQ(v.ist.at(0, 600), Schwarz);
    EXPECT_EQ(v.ist.at(399, 600), Schwarz);
    EXPECT_EQ(v.ist.at(10, 600), Weiss);
    EXPECT_EQ(v.ist.at(450, 600), Weiss);

    EXPECT_EQ(SchliesseBrett(server, programm), 0) << programm.Fehlerausgabe();
}

}  // namespace
}  // namespace e2e
