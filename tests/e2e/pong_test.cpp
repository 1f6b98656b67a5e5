// Pong in a real window: the paddle, dragged up and to the right, moves only sideways; held with
// the button and steered under the falling ball, it sends the ball back up, and the point counts.

#include <gtest/gtest.h>

#include <algorithm>

#include "brettblick.h"

namespace e2e {
namespace {

// The paddle fills columns X to X + 60 and rows 470 to 478; the ball is a filled disc 13 cells across.
constexpr int schlaegerY = 470;
constexpr int schlaegerBreite = 61;
constexpr int schlaegerMitte = 474;

class Pong : public testing::Test {
protected:
    XServer server;
    Programm programm{server, E2E_PONG};
    std::optional<Fensterlage> fenster;
    Brettlage brett;

    void SetUp() override {
        fenster = server.WarteAufFenster(Fenstertitel);
        ASSERT_TRUE(fenster) << programm.Fehlerausgabe();
        ASSERT_TRUE(WarteBis(
            [&] {
                const std::optional<Brettlage> lage = FindeBrett(server, *fenster);
                if (lage) brett = *lage;
                return lage && lage->breite >= spieltafel::BrettBreite && schlaegerX() == 170;
            },
            10s))
            << "the paddle never showed";
    }

    // The paddle's left column, read off its middle row: a run of exactly 61 black cells. None when
    // the row holds no such run (or the ball lies on the paddle).
    [[nodiscard]] std::optional<int> schlaegerX() const {
        const Bild zeile = server.Bildschirmfoto(brett.x, brett.y + schlaegerMitte, spieltafel::BrettBreite, 1);
        for (int x = 1; x < spieltafel::BrettBreite - 1;) {
            int ende = x;
            while (ende < spieltafel::BrettBreite - 1 && zeile.at(ende, 0) == Schwarz) ++ende;
            if (ende - x == schlaegerBreite) return x;
            x = ende + 1;
        }
        return std::nullopt;
    }

    // The ball's top row and middle column above the paddle's rows; none while it is not there.
    [[nodiscard]] std::optional<std::pair<int, int>> ball() const {
        const Bild bild = server.Bildschirmfoto(brett.x, brett.y, spieltafel::BrettBreite, schlaegerY - 1);
        int links = spieltafel::BrettBreite;
        int rechts = -1;
        int oben = -1;
        for (int y = 1; y < bild.hoehe; ++y) {
            for (int x = 1; x < spieltafel::BrettBreite - 1; ++x) {
                if (bild.at(x, y) != Schwarz) continue;
                if (oben < 0) oben = y;
                links = std::min(links, x);
                rechts = std::max(rechts, x);
            }
        }
        if (oben < 0) return std::nullopt;
        return std::pair{oben, (links + rechts) / 2};
    }
};

TEST_F(Pong, ThePaddleDraggedDiagonallyMovesOnlySideways) {
    std::vector<std::string> zug = MausNach(brett, 200, schlaegerMitte);
    zug.insert(zug.end(), {"mousedown", "1"});
    server.Xdotool(zug);
    server.Xdotool(MausNach(brett, 250, 400));
    server.Xdotool(MausNach(brett, 300, 300));
    server.Xdotool({"mouseup", "1"});
    EXPECT_TRUE(WarteBis([&] { return schlaegerX() == 270; }, 5s)) << "the paddle is not at column 270";
    // Its rows are the same: the row above it and the row below it are white where it lies.
    const Bild ueber = server.Bildschirmfoto(brett.x + 270, brett.y + schlaegerY - 1, schlaegerBreite, 1);
    const Bild unter = server.Bildschirmfoto(brett.x + 270, brett.y + schlaegerY + 9, schlaegerBreite, 1);
    const auto weiss = [](const Bild& b) {
        return std::all_of(b.pixel.begin(), b.pixel.end(), [](std::uint32_t p) { return p == Weiss; });
    };
    EXPECT_TRUE(weiss(unter)) << "the paddle left its rows";
    EXPECT_TRUE(weiss(ueber) || ball()) << "the paddle left its rows";
    EXPECT_EQ(SchliesseBrett(server, programm), 0) << programm.Fehlerausgabe();
}

TEST_F(Pong, ThePaddleKeptUnderTheBallSendsItBackUpAndScores) {
    // Pressed on the paddle's middle and held: the paddle follows the pointer's column wherever it goes.
    std::vector<std::string> zug = MausNach(brett, 200, schlaegerMitte);
    zug.insert(zug.end(), {"mousedown", "1"});
    server.Xdotool(zug);
    std::optional<std::string> stand;
    int tiefste = 0;
    int wende = -1;  // the ball's top row when it was seen going up again
    const auto bis = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < bis && wende < 0) {
        if (const auto b = ball()) {
            server.Xdotool(MausNach(brett, std::clamp(b->second, 31, 368), 300));
            if (b->first > tiefste) tiefste = b->first;
            // Up by some rows from the lowest it came, without starting anew at the top.
            if (stand == "Punkte: 1  Verpasst: 0" && b->first < tiefste - 10 && b->first > 100) wende = b->first;
        }
        if (!stand) stand = programm.LeseZeile(1ms);
    }
    server.Xdotool({"mouseup", "1"});
    EXPECT_EQ(stand, "Punkte: 1  Verpasst: 0") << programm.Fehlerausgabe();
    EXPECT_GE(tiefste, 440) << "the ball never came down to the paddle";
    EXPECT_GE(wende, 0) << "the ball did not go back up";
    EXPECT_EQ(SchliesseBrett(server, programm), 0) << programm.Fehlerausgabe();
}

}  // namespace
}  // namespace e2e
