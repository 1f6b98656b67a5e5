// The real game played by an automated player: it reads where the ball starts, finds the basket on
// the screen, drags the ball into it and reads the board's message in the bitmap font.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>

#include <spieltafel/kreis.h>
#include <spieltafel/rechteck.h>
#include <spieltafel/text.h>

#include "brettblick.h"
#include "zielwurfbild.h"

namespace e2e {
namespace {

using Uhr = std::chrono::steady_clock;

// Every cell of the figure drawn alone is black in the picture.
bool zeigt(const Bild& bild, const spieltafel::Geo& figur) {
    spieltafel::Matrix m;
    figur.Zeichnen(m);
    for (int x = 0; x < bild.breite && x < spieltafel::BrettBreite; ++x) {
        for (int y = 0; y < bild.hoehe && y < spieltafel::BrettHoehe; ++y) {
            if (m.Gesetzt(x, y) && bild.at(x, y) != Schwarz) return false;
        }
    }
    return true;
}

// Whether the board has been painted: before its first frame the window may show anything, also
// black all over. Above row 15 the game has nothing, so a row there is white inside the frame.
bool gemalt(const Bild& bild) {
    for (int x = 1; x < spieltafel::BrettBreite - 1; ++x) {
        if (bild.at(x, 5) != Weiss) return false;
    }
    return bild.at(0, 5) == Schwarz && bild.at(spieltafel::BrettBreite - 1, 5) == Schwarz;
}

class Spiel : public testing::Test {
protected:
    XServer server;
    Uhr::time_point gestartet = Uhr::now();
    Programm programm{server, E2E_ZIELWURF};
    Uhr::time_point zeileGelesen;
    Zelle ball{};
    Brettlage brett;
    Bild foto;

    // Reads the start line and waits until the ball shows on the board.
    void SetUp() override {
        const std::optional<std::string> zeile = programm.LeseZeile();
        zeileGelesen = Uhr::now();
        ASSERT_TRUE(zeile) << "no start line; stderr:\n" << programm.Fehlerausgabe();
        std::smatch teile;
        ASSERT_TRUE(std::regex_match(*zeile, teile, std::regex("Ball   (\\d+)   (\\d+)"))) << *zeile;
        ball = {std::stoi(teile[1]), std::stoi(teile[2])};
        const spieltafel::Kreis kugel(ball.x, ball.y, Ballradius);
        ASSERT_TRUE(WarteBis(
            [&] {
                const std::optional<Fensterlage> fenster = server.SucheFenster(Fenstertitel);
                const std::optional<Brettlage> lage = fenster ? FindeBrett(server, *fenster) : std::nullopt;
                if (!lage || lage->breite < 400 || lage->hoehe < 500) return false;
                brett = *lage;
                foto = BrettFoto(server, brett);
                return gemalt(foto) && zeigt(foto, kugel);
            },
            10s))
            << "the ball never showed at " << ball.x << "," << ball.y;
    }

    void maus(int x, int y) { server.Xdotool(MausNach(brett, x, y)); }
};

TEST_F(Spiel, ThePlayerSinksTheBallReadsTheTimeAndTheBallStaysPut) {
    const std::vector<Zelle> koerbe = SucheKoerbe(foto);
    ASSERT_EQ(koerbe.size(), 1U) << "the basket is not one 41 x 41 outline";
    const Zelle korb = koerbe[0];
    Vergleich v = WarteAufBild(server, Spielbild(korb, ball), 1.0F);
    ASSERT_EQ(Unterschiede(v.ist, v.soll), "") << "the board shows more than the basket and the ball";

    // Pressed 3 cells right of the centre: the ball then keeps that point under the pointer, so the
    // pointer ends 3 cells right of the basket's centre. The first move, 3 cells further, grabs it;
    // each step after it waits for the ball to arrive.
    const Zelle mitte{ball.x + Ballradius, ball.y + Ballradius};
    const Zelle griff{mitte.x + 3, mitte.y};
    const Zelle ziel{korb.x + Korbseite / 2 + 3, korb.y + Korbseite / 2};
    std::vector<std::string> druecken = MausNach(brett, griff.x, griff.y);
    druecken.insert(druecken.end(), {"mousedown", "1"});
    server.Xdotool(druecken);
    maus(griff.x + 3, griff.y);
    // The grab itself changes nothing on the screen; a pause keeps it apart from the next move.
    std::this_thread::sleep_for(100ms);
    for (int schritt = 1; schritt <= 4; ++schritt) {
        const Zelle zeiger{griff.x + (ziel.x - griff.x) * schritt / 4, griff.y + (ziel.y - griff.y) * schritt / 4};
        maus(zeiger.x, zeiger.y);
        const Zelle neu{zeiger.x - 3 - Ballradius, zeiger.y - Ballradius};
        v = WarteAufBild(server, Spielbild(korb, neu), 1.0F);
        ASSERT_EQ(Unterschiede(v.ist, v.soll), "")
            << "step " << schritt << ": the ball is not at " << neu.x << "," << neu.y;
    }
    const Uhr::time_point losgelassen = Uhr::now();
    server.Xdotool({"mouseup", "1"});

    const std::regex form("Sie haben (0|[1-9]\\d*) Millisekunden benoetigt\\.");
    std::string nachricht;
    std::smatch teile;
    WarteBis([&] { return std::regex_match(nachricht = LeseText(BrettFoto(server, brett), 10, 15), teile, form); }, 5s);
    const Uhr::time_point gelesen = Uhr::now();
    ASSERT_TRUE(std::regex_match(nachricht, teile, form)) << "the board says \"" << nachricht << "\"";
    // The stopwatch started after the start line was written and stopped at the release.
    const auto ms = [](Uhr::duration d) { return std::chrono::duration_cast<std::chrono::milliseconds>(d).count(); };
    const long long n = std::stoll(teile[1]);
    EXPECT_GE(n, ms(losgelassen - zeileGelesen) - 200);
    EXPECT_LE(n, ms(gelesen - gestartet));
    const Zelle versenkt{korb.x + Korbseite / 2 - Ballradius, korb.y + Korbseite / 2 - Ballradius};
    v = WarteAufBild(server, Spielbild(korb, versenkt, nachricht), 1.0F);
    EXPECT_EQ(Unterschiede(v.ist, v.soll), "");

    // Sunk: another drag from the ball's centre moves nothing. A wheel step toward the user after it
    // shows when the drag has been handled: the picture at 1.1 still has the ball in the basket.
    druecken = MausNach(brett, korb.x + Korbseite / 2, korb.y + Korbseite / 2);
    druecken.insert(druecken.end(), {"mousedown", "1"});
    server.Xdotool(druecken);
    for (int schritt = 1; schritt <= 4; ++schritt) maus(korb.x + 20 + 15 * schritt, korb.y + 20 + 10 * schritt);
    server.Xdotool({"mouseup", "1", "click", "5"});
    v = WarteAufBild(server, Spielbild(korb, versenkt, nachricht), 1.1F);
    EXPECT_EQ(Unterschiede(v.ist, v.soll), "") << "the sunk ball moved, or the wheel did not zoom to 1.1";

    EXPECT_EQ(SchliesseBrett(server, programm), 0) << programm.Fehlerausgabe();
    EXPECT_EQ(programm.RestDerAusgabe(), std::vector<std::string>{}) << "more than the start line";
}

// A game recorded in the window replays on the test board to the same board, cell for cell: the
// recording and a check of the final picture, appended to it, make a script the unchanged game
// passes.
TEST(Aufnahme, AGamePlayedInTheWindowReplaysOnTheTestBoardToTheSameBoard) {
    XServer server;
    const std::string aufnahme = testing::TempDir() + "zielwurf_aufnahme_" + std::to_string(::getpid()) + ".skript";
    Startart art;
    art.setzen = {"SPIELTAFEL_AUFNAHME=" + aufnahme};
    Programm programm(server, E2E_ZIELWURF, {}, art);
    const std::optional<std::string> zeile = programm.LeseZeile();
    ASSERT_TRUE(zeile) << programm.Fehlerausgabe();
    Zelle ball{};
    ASSERT_EQ(std::sscanf(zeile->c_str(), "Ball   %d   %d", &ball.x, &ball.y), 2) << *zeile;
    Brettlage brett;
    Bild foto;
    ASSERT_TRUE(WarteBis(
        [&] {
            const std::optional<Fensterlage> fenster = server.SucheFenster(Fenstertitel);
            const std::optional<Brettlage> lage = fenster ? FindeBrett(server, *fenster) : std::nullopt;
            if (!lage || lage->breite < 400 || lage->hoehe < 500) return false;
            brett = *lage;
            foto = BrettFoto(server, brett);
            return gemalt(foto) && zeigt(foto, spieltafel::Kreis(ball.x, ball.y, Ballradius));
        },
        10s));
    const std::vector<Zelle> koerbe = SucheKoerbe(foto);
    ASSERT_EQ(koerbe.size(), 1U);
    const Zelle korb = koerbe[0];

    // A throw grabbed at the ball's centre with a pause in it, a wheel step out and back, and a throw
    // after the sinking.
    std::vector<std::string> druecken = MausNach(brett, ball.x + Ballradius, ball.y + Ballradius);
    druecken.insert(druecken.end(), {"mousedown", "1"});
    server.Xdotool(druecken);
    server.Xdotool(MausNach(brett, ball.x + Ballradius + 4, ball.y + Ballradius));
    std::this_thread::sleep_for(200ms);
    server.Xdotool(MausNach(brett, korb.x + 20, korb.y + 20));
    server.Xdotool({"mouseup", "1"});
    const Zelle versenkt{korb.x + 10, korb.y + 10};
    ASSERT_TRUE(WarteBis([&] { return LeseText(BrettFoto(server, brett), 10, 15).rfind("Sie haben ", 0) == 0; }, 5s));
    server.Xdotool({"click", "5", "click", "4"});
    druecken = MausNach(brett, korb.x + 20, korb.y + 20);
    druecken.insert(druecken.end(), {"mousedown", "1"});
    server.Xdotool(druecken);
    server.Xdotool(MausNach(brett, 200, 460));
    server.Xdotool({"mouseup", "1"});
    const std::string nachricht = LeseText(BrettFoto(server, brett), 10, 15);
    const Vergleich v = WarteAufBild(server, Spielbild(korb, versenkt, nachricht), 1.0F);
    ASSERT_EQ(Unterschiede(v.ist, v.soll), "");
    EXPECT_EQ(SchliesseBrett(server, programm), 0) << programm.Fehlerausgabe();

    // The board as the window showed it last, as a PBM file beside the recording.
    const std::string bilddatei = aufnahme + ".pbm";
    {
        std::ofstream pbm(bilddatei);
        pbm << "P1\n" << spieltafel::BrettBreite << " " << spieltafel::BrettHoehe << "\n";
        for (int y = 0; y < spieltafel::BrettHoehe; ++y) {
            for (int x = 0; x < spieltafel::BrettBreite; ++x) pbm << (v.ist.at(x, y) == Schwarz ? '1' : '0');
            pbm << "\n";
        }
    }
    std::ifstream gelesen(aufnahme);
    const std::string skript((std::istreambuf_iterator<char>(gelesen)), std::istreambuf_iterator<char>());
    EXPECT_NE(skript.find("\nrad -1\n"), std::string::npos) << skript;
    std::ofstream(aufnahme, std::ios::app)
        << "erwarte text 10 15 " << nachricht << "\nerwarte bild 0 0 " << bilddatei << "\n";

    Startart abspielen;
    abspielen.setzen = {"SPIELTAFEL_SKRIPT=" + aufnahme};
    Programm wiederholt(server, E2E_ZIELWURF, {}, abspielen);
    EXPECT_EQ(wiederholt.WarteAufEnde(30s), 0) << wiederholt.Fehlerausgabe() << "\nthe script:\n" << skript;
    std::remove(aufnahme.c_str());
    std::remove(bilddatei.c_str());
}

}  // namespace
}  // namespace e2e
