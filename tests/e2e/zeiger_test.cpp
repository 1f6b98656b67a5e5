// The input a game's own loop and listeners read, from the real X server: a pointer listener hears
// moves with no button over the board and every press, move and release in order, also beyond the
// board while the button is held; a paddle held to its row moves only sideways however the pointer
// goes; the loop sees a tap of a key that came between two of its steps, and the key presses it
// has not taken, the last 64 of them. Each runs the way the board reads the pointer on X11 (its own
// window's connection), at a monitor scale, and the toolkit's way (SPIELTAFEL_QT_MALT=1), which
// must give the same.

#include <gtest/gtest.h>

#include <spieltafel/rechteck.h>

#include "brettblick.h"

namespace e2e {
namespace {

spieltafel::Matrix mitSchlaegerBei(std::int64_t x) {
    spieltafel::Matrix m;
    spieltafel::Rechteck(x, 450, 60, 10).Zeichnen(m);
    return m;
}

// A way for the pointer's events to reach the board.
struct Zeigerweg {
    const char* name;
    std::vector<std::string> umgebung;
    int xftDpi;  // 0: none set
};

void PrintTo(const Zeigerweg& w, std::ostream* os) { *os << w.name; }

class Zeiger : public testing::TestWithParam<Zeigerweg> {
protected:
    XServer server;
    std::optional<Programm> programm;
    Fensterlage fenster;
    Brettlage brett;

    void SetUp() override {
        if (GetParam().xftDpi != 0) server.SetzeXftDpi(GetParam().xftDpi);
        Startart art;
        art.setzen = GetParam().umgebung;
        programm.emplace(server, E2E_ZEIGER, std::vector<std::string>{}, art);
        ASSERT_EQ(programm->LeseZeile(), "bereit") << programm->Fehlerausgabe();
        const Vergleich v = WarteAufBild(server, mitSchlaegerBei(150), 1.0F);
        ASSERT_TRUE(v.brett) << programm->Fehlerausgabe();
        ASSERT_EQ(Unterschiede(v.ist, v.soll), "");
        fenster = *v.fenster;
        brett = *v.brett;
    }

    // The next line that is no pointer listener's.
    std::optional<std::string> naechsteFrage() {
        for (;;) {
            std::optional<std::string> zeile = programm->LeseZeile();
            if (!zeile || zeile->rfind("Maus ", 0) != 0) return zeile;
        }
    }
};

TEST_P(Zeiger, AListenerHearsMovesWithNoButtonAndEveryPressMoveAndReleaseInOrder) {
    // Where the pointer was before the window came may have been over the board: the first move
    // the test makes is looked for among those lines.
    server.Xdotool(MausNach(brett, 100, 120));
    for (std::optional<std::string> zeile = programm->LeseZeile(); zeile != "Maus bewegt 100 120";
         zeile = programm->LeseZeile()) {
        ASSERT_TRUE(zeile) << "the move with no button was not heard; " << programm->Fehlerausgabe();
    }
    server.Xdotool(MausNach(brett, 130, 125));
    EXPECT_EQ(programm->LeseZeile(), "Maus bewegt 130 125");
    server.Xdotool({"mousedown", "1"});
    EXPECT_EQ(programm->LeseZeile(), "Maus gedrueckt 130 125");
    for (const int x : {131, 160, 250}) {
        server.Xdotool(MausNach(brett, x, 140));
        EXPECT_EQ(programm->LeseZeile(), "Maus bewegt " + std::to_string(x) + " 140");
    }
    // Beyond the board's left edge, outside the window: heard while the button is held.
    server.Xdotool({"mousemove", std::to_string(brett.x - 2), std::to_string(brett.y + 150)});
    EXPECT_EQ(programm->LeseZeile(), "Maus bewegt -2 150");
    server.Xdotool({"mouseup", "1"});
    EXPECT_EQ(programm->LeseZeile(), "Maus losgelassen -2 150");
    server.Xdotool(MausNach(brett, 60, 70));
    EXPECT_EQ(programm->LeseZeile(), "Maus bewegt 60 70");

    EXPECT_EQ(SchliesseBrett(server, *programm), 0) << programm->Fehlerausgabe();
    EXPECT_EQ(programm->RestDerAusgabe(), std::vector<std::string>{});
}

TEST_P(Zeiger, APaddleHeldToItsRowMovesOnlySideways) {
    // Pressed 20 cells right of its corner; dragged up and to the right, far beyond the board.
    std::vector<std::string> zug = MausNach(brett, 170, 455);
    zug.insert(zug.end(), {"mousedown", "1"});
    server.Xdotool(zug);
    // The first move grabs it; each later one asks with the place before the step.
    server.Xdotool(MausNach(brett, 174, 455));
    EXPECT_EQ(naechsteFrage(), "Angeklickt schlaeger 150 450") << programm->Fehlerausgabe();
    server.Xdotool(MausNach(brett, 200, 300));
    EXPECT_EQ(naechsteFrage(), "Verschoben schlaeger 150 450");
    server.Xdotool(MausNach(brett, 250, 100));
    EXPECT_EQ(naechsteFrage(), "Verschoben schlaeger 180 450");
    server.Xdotool({"mousemove", std::to_string(brett.x + 600), std::to_string(brett.y + 20)});
    EXPECT_EQ(naechsteFrage(), "Verschoben schlaeger 230 450");
    server.Xdotool(MausNach(brett, 300, 20));
    EXPECT_EQ(naechsteFrage(), "Verschoben schlaeger 338 450") << "held at the box's right edge";
    server.Xdotool({"mouseup", "1"});
    EXPECT_EQ(naechsteFrage(), "Losgelassen schlaeger 280 450");
    const Vergleich v = WarteAufBild(server, mitSchlaegerBei(280), 1.0F);
    EXPECT_EQ(Unterschiede(v.ist, v.soll), "") << "the paddle is not at (280, 450) alone";
    EXPECT_EQ(SchliesseBrett(server, *programm), 0) << programm->Fehlerausgabe();
}

TEST_P(Zeiger, TheLoopSeesATapBetweenTwoStepsAndTheLast64KeyPresses) {
    server.Xdotool({"windowfocus", "--sync", std::to_string(fenster.id)});
    // A tap takes a few milliseconds; the loop asks every 300.
    server.Xdotool({"key", "space"});
    EXPECT_EQ(naechsteFrage(), "Space") << programm->Fehlerausgabe();
    std::vector<std::string> tasten = {"key", "--delay", "2"};
    std::string erwartet = "Vorrat:";
    // With the Space above, 72 presses wait: the Space and the first seven letters go.
    for (int n = 0; n < 70; ++n) {
        const char buchstabe = static_cast<char>('a' + n % 26);
        tasten.emplace_back(1, buchstabe);
        if (n >= 7) erwartet += std::string(" ") + static_cast<char>(buchstabe - 'a' + 'A');
    }
    tasten.emplace_back("Return");
    server.Xdotool(tasten);
    EXPECT_EQ(naechsteFrage(), erwartet + " Return") << programm->Fehlerausgabe();
    EXPECT_EQ(SchliesseBrett(server, *programm), 0) << programm->Fehlerausgabe();
    EXPECT_EQ(programm->RestDerAusgabe(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Wege, Zeiger,
                         testing::Values(Zeigerweg{"EigenesFenster", {}, 0}, Zeigerweg{"Monitorskala144", {}, 144},
                                         Zeigerweg{"QtMalt", {"SPIELTAFEL_QT_MALT=1"}, 0}),
                         [](const testing::TestParamInfo<Zeigerweg>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
