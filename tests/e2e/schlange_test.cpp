// The snake in a real window: it crawls to the right, an arrow key turns it, and the player who
// reads where the food lies steers it there and sees it grow by a piece.

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>

#include "brettblick.h"

namespace e2e {
namespace {

// The game's fields: 10 x 10 cells from column and row 1 on, 39 across and 49 down; a piece of the
// snake fills 9 x 9 cells of its field, the food is a circle outline, white in its middle.
constexpr int spalten = 39;
constexpr int zeilen = 49;
constexpr int startzeile = 20;

struct Feld {
    int spalte;
    int zeile;
    auto operator<=>(const Feld&) const = default;
};

// The fields whose middle cell is black: the snake's.
std::set<Feld> schlange(const XServer& server, const Brettlage& brett) {
    const Bild bild = BrettFoto(server, brett);
    std::set<Feld> felder;
    for (int s = 0; s < spalten; ++s) {
        for (int z = 0; z < zeilen; ++z) {
            if (bild.at(5 + 10 * s, 5 + 10 * z) == Schwarz) felder.insert({s, z});
        }
    }
    return felder;
}

TEST(Schlange, AnArrowKeyTurnsTheSnakeAndFoodMakesItLonger) {
    XServer server;
    Programm programm(server, E2E_SCHLANGE);
    const std::optional<std::string> zeile = programm.LeseZeile();
    std::smatch teile;
    ASSERT_TRUE(zeile && std::regex_match(*zeile, teile, std::regex("Futter (\\d+) (\\d+)")))
        << zeile.value_or("(no food)") << programm.Fehlerausgabe();
    const Feld futter{std::stoi(teile[1]), std::stoi(teile[2])};
    const std::optional<Fensterlage> fenster = server.WarteAufFenster(Fenstertitel);
    ASSERT_TRUE(fenster) << programm.Fehlerausgabe();
    Brettlage brett;
    std::set<Feld> felder;
    ASSERT_TRUE(WarteBis(
        [&] {
            const std::optional<Brettlage> lage = FindeBrett(server, *fenster);
            if (!lage || lage->breite < spieltafel::BrettBreite) return false;
            brett = *lage;
            felder = schlange(server, brett);
            return felder.size() == 3;
        },
        10s))
        << "the snake never showed";
    for (const Feld& f : felder) ASSERT_EQ(f.zeile, startzeile) << "the snake does not start in its row";
    server.Xdotool({"windowfocus", "--sync", std::to_string(fenster->id)});

    // Turned at once toward the food's row (down when it lies in the start row), the snake goes
    // down or up in one column.
    const bool runter = futter.zeile >= startzeile;
    server.Xdotool({"key", runter ? "Down" : "Up"});
    int spalte = -1;
    ASSERT_TRUE(WarteBis(
        [&] {
            for (const Feld& f : schlange(server, brett)) {
                if (f.zeile != startzeile) spalte = f.spalte;
            }
            return spalte >= 0;
        },
        5s))
        << "the snake did not turn";
    // Food in the start row lies behind the turn or was eaten on the way; the snake then goes
    // along the row below and comes up under it.
    const bool startreihe = futter.zeile == startzeile;
    const int reihe = startreihe ? startzeile + 1 : futter.zeile;
    std::optional<std::string> punkte = programm.LeseZeile(1ms);
    if (!punkte) {
        // In the food's row it turns toward the food; the key goes in as soon as the head is there.
        ASSERT_TRUE(WarteBis(
            [&] {
                return schlange(server, brett).contains({spalte, reihe});
            },
            10s))
            << "the snake never came to row " << reihe;
        if (futter.spalte != spalte) server.Xdotool({"key", futter.spalte > spalte ? "Right" : "Left"});
        if (startreihe) {
            ASSERT_TRUE(WarteBis(
                [&] {
                    return schlange(server, brett).contains({futter.spalte, reihe});
                },
                10s))
                << "the snake never came under the food";
            server.Xdotool({"key", "Up"});
        }
        punkte = programm.LeseZeile();
    }
    ASSERT_EQ(punkte, "Punkte 1") << "the snake did not eat the food at " << futter.spalte << ", " << futter.zeile
                                  << " (turning in column " << spalte << ")";
    EXPECT_TRUE(WarteBis([&] { return schlange(server, brett).size() == 4; }, 5s)) << "the snake did not grow";

    EXPECT_EQ(SchliesseBrett(server, programm), 0) << programm.Fehlerausgabe();
}

}  // namespace
}  // namespace e2e
