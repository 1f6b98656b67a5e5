// The catching game played in a real window: the player reads where a ball falls, holds an arrow
// key until the box is under it and sees the ball caught and taken off the board. The box stops at
// the frame however long a key is held, and closing the window in the middle of the game's loop
// ends the program at once.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <regex>

#include "brettblick.h"

namespace e2e {
namespace {

// The game's figures: the box spans columns X to X + 60 and rows 460 to 480, a ball 17 cells.
constexpr int kastenY = 460;
constexpr int kastenBreite = 60;
constexpr int kastenHoehe = 20;
constexpr int radius = 8;
// The box's leftmost and rightmost columns inside the frame.
constexpr int ganzLinks = 1;
constexpr int ganzRechts = spieltafel::BrettBreite - 2 - kastenBreite;

class Fangen : public testing::Test {
protected:
    XServer server;
    Programm programm{server, E2E_FANGEN};
    std::optional<Fensterlage> fenster;
    Brettlage brett;
    int ersterBall = 0;

    // Waits for the first ball, the window and its box, and gives the window the keyboard.
    void SetUp() override {
        const std::optional<int> ball = naechsterBall();
        ASSERT_TRUE(ball) << programm.Fehlerausgabe();
        ersterBall = *ball;
        fenster = server.WarteAufFenster(Fenstertitel);
        ASSERT_TRUE(fenster) << programm.Fehlerausgabe();
        ASSERT_TRUE(WarteBis(
            [&] {
                const std::optional<Brettlage> lage = FindeBrett(server, *fenster);
                if (lage) brett = *lage;
                return lage && lage->breite >= spieltafel::BrettBreite && kastenX();
            },
            10s))
            << "the box never showed";
        server.Xdotool({"windowfocus", "--sync", std::to_string(fenster->id)});
    }

    // The column of the next ball the game announces.
    std::optional<int> naechsterBall() {
        const std::optional<std::string> zeile = programm.LeseZeile();
        std::smatch teile;
        if (!zeile || !std::regex_match(*zeile, teile, std::regex("Ball (\\d+)"))) {
            ADD_FAILURE() << "not a ball's line: " << zeile.value_or("(none)");
            return std::nullopt;
        }
        return std::stoi(teile[1]);
    }

    // The box's left column, read off its bottom edge, which no ball reaches: a run of exactly 61
    // black cells inside the frame. Before its first frame the window may be black all over, which
    // is no box.
    [[nodiscard]] std::optional<int> kastenX() const {
        const Bild zeile = server.Bildschirmfoto(brett.x, brett.y + kastenY + kastenHoehe, spieltafel::BrettBreite, 1);
        const auto schwarz = [&](int x) { return zeile.at(x, 0) == Schwarz; };
        for (int x = 1; x < spieltafel::BrettBreite - 1;) {
            int ende = x;
            while (ende < spieltafel::BrettBreite - 1 && schwarz(ende)) ++ende;
            if (ende - x == kastenBreite + 1) return x;
            x = ende + 1;
        }
        return std::nullopt;
    }

    // Holds the arrow key toward ziel down until the box has come within a few cells of it.
    void steuere(int ziel) {
        const std::optional<int> jetzt = kastenX();
        ASSERT_TRUE(jetzt) << "the box is not on the board";
        if (std::abs(*jetzt - ziel) <= 4) return;
        const char* taste = ziel < *jetzt ? "Left" : "Right";
        server.Xdotool({"keydown", taste});
        const bool angekommen = WarteBis(
            [&] {
                const std::optional<int> x = kastenX();
                return x && (ziel < *jetzt ? *x <= ziel + 4 : *x >= ziel - 4);
            },
            5s);
        server.Xdotool({"keyup", taste});
        ASSERT_TRUE(angekommen) << "the box did not come to " << ziel;
    }
};

TEST_F(Fangen, TheBoxSteeredUnderAFallingBallCatchesItAndTheBallLeavesTheBoard) {
    const std::regex standform("Gefangen: (\\d+)  Verpasst: (\\d+)");
    int ball = ersterBall;
    // The first ball may fall past while the window opens; then the next one is played.
    for (int versuch = 1;; ++versuch) {
        // Centred under the ball's centre the box has 30 columns to spare on either side.
        ASSERT_NO_FATAL_FAILURE(steuere(std::clamp(ball + radius - kastenBreite / 2, ganzLinks, ganzRechts)));
        const std::optional<std::string> zeile = programm.LeseZeile();
        std::smatch teile;
        ASSERT_TRUE(zeile && std::regex_match(*zeile, teile, standform)) << zeile.value_or("(no score)");
        if (teile[1] == "1") {
            EXPECT_EQ(teile[2].str(), std::to_string(versuch - 1)) << "every ball before was missed";
            break;
        }
        ASSERT_EQ(teile[1].str(), "0") << *zeile;
        ASSERT_LT(versuch, 3) << "the box was under the ball three times and caught none";
        const std::optional<int> naechster = naechsterBall();
        ASSERT_TRUE(naechster);
        ball = *naechster;
    }
    // The caught ball is gone from where it met the box; the next one starts at the top.
    EXPECT_TRUE(naechsterBall());
    const auto frei = [&] {
        const Bild platz =
            server.Bildschirmfoto(brett.x + ball, brett.y + kastenY - 2 * radius - 10, 2 * radius + 1, 2 * radius + 10);
        return std::all_of(platz.pixel.begin(), platz.pixel.end(), [](std::uint32_t p) { return p == Weiss; });
    };
    EXPECT_TRUE(WarteBis(frei, 5s)) << "the caught ball is still on the board at column " << ball;
    EXPECT_TRUE(kastenX()) << "the box is gone";

    EXPECT_EQ(SchliesseBrett(server, programm), 0) << programm.Fehlerausgabe();
}

TEST_F(Fangen, AKeyHeldLongMovesTheBoxToTheFrameAndNoFurther) {
    struct Fall {
        const char* taste;
        int rand;
    };
    for (const Fall& f : {Fall{"Left", ganzLinks}, Fall{"Right", ganzRechts}}) {
        server.Xdotool({"keydown", f.taste});
        EXPECT_TRUE(WarteBis([&] { return kastenX() == f.rand; }, 5s)) << f.taste << ": the box is not at " << f.rand;
        // Held on, the box stays where it is.
        std::this_thread::sleep_for(200ms);
        EXPECT_EQ(kastenX(), f.rand) << f.taste;
        server.Xdotool({"keyup", f.taste});
    }
}

TEST_F(Fangen, ClosingTheWindowInTheGamesLoopEndsTheProgramWithinASecond) {
    // The loop runs: the ball falls and an arrow key is held down when the window closes.
    server.Xdotool({"keydown", "Right"});
    std::this_thread::sleep_for(300ms);
    const auto vorher = std::chrono::steady_clock::now();
    const std::optional<int> status = SchliesseBrett(server, programm, 1000ms);
    const auto dauer = std::chrono::duration_cast<Dauer>(std::chrono::steady_clock::now() - vorher);
    server.Xdotool({"keyup", "Right"});
    EXPECT_EQ(status, 0) << "after " << dauer.count() << " ms; stderr:\n" << programm.Fehlerausgabe();
}

}  // namespace
}  // namespace e2e
