// A game whose loop runs on Pause, played in a real window with keys held across many frames and
// keys tapped, recorded with SPIELTAFEL_AUFNAHME and replayed without a window on the recording:
// every replay ends as the game in the window ended, with the same board cell for cell (both
// written by SPIELTAFEL_ENDBILD) and the same lines on standard output.
//
// Each recording is replayed several times. The suite plays two recordings of 15 s;
// skripte/wiedergabe.sh plays ten, each replayed ten times (SPIELTAFEL_TEST_WIEDERGABEN).

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

#include "brettblick.h"

namespace e2e {
namespace {

using Uhr = std::chrono::steady_clock;

std::string inhalt(const std::string& pfad) {
    std::ifstream datei(pfad, std::ios::binary);
    return {std::istreambuf_iterator<char>(datei), std::istreambuf_iterator<char>()};
}

int zahlAusUmgebung(const char* name, int sonst) {
    const char* wert = std::getenv(name);
    return wert != nullptr && *wert != '\0' ? std::atoi(wert) : sonst;
}

class Wiedergabe : public testing::TestWithParam<int> {};

TEST_P(Wiedergabe, TheCatchingGameRecordedInTheWindowReplaysToItsFinalBoardAndOutput) {
    const int spieldauer = zahlAusUmgebung("SPIELTAFEL_TEST_SPIELDAUER", 15000);
    const int wiedergaben = zahlAusUmgebung("SPIELTAFEL_TEST_WIEDERGABEN", 5);
    const std::string stamm = testing::TempDir() + "wiedergabe_" + std::to_string(::getpid()) + "_" +
                              std::to_string(GetParam()) + "_" +
                              std::to_string(testing::UnitTest::GetInstance()->random_seed());
    const std::string aufnahme = stamm + ".skript";
    const std::string fensterbild = stamm + "_fenster.pbm";

    XServer server;
    Startart aufnehmen;
    aufnehmen.setzen = {"SPIELTAFEL_AUFNAHME=" + aufnahme, "SPIELTAFEL_ENDBILD=" + fensterbild};
    Programm spiel(server, E2E_FANGEN, {}, aufnehmen);
    const std::optional<Fensterlage> fenster = server.WarteAufFenster(Fenstertitel);
    ASSERT_TRUE(fenster) << spiel.Fehlerausgabe();
    server.Xdotool({"windowfocus", "--sync", std::to_string(fenster->id)});

    // The player: an arrow key held for a while (the loop reads it in every frame it is down), a
    // few taps (down for a moment only), a pause with no key; chosen by a generator of the run's
    // own, so that the runs differ from each other.
    std::mt19937 wahl(static_cast<unsigned>(GetParam()) * 7919U + 17U);
    const auto ende = Uhr::now() + Dauer(spieldauer);
    const char* tasten[] = {"Left", "Right"};
    while (Uhr::now() < ende) {
        const char* taste = tasten[wahl() % 2];
        switch (wahl() % 3) {
            case 0:
                server.Xdotool({"keydown", taste});
                std::this_thread::sleep_for(Dauer(150 + wahl() % 900));
                server.Xdotool({"keyup", taste});
                break;
            case 1:
                for (unsigned n = 0; n < 1 + wahl() % 3; ++n) server.Xdotool({"key", taste});
                break;
            default: std::this_thread::sleep_for(Dauer(50 + wahl() % 300)); break;
        }
    }
    ASSERT_EQ(SchliesseBrett(server, spiel), 0) << spiel.Fehlerausgabe();
    const std::vector<std::string> ausgabe = spiel.RestDerAusgabe();
    const std::string brett = inhalt(fensterbild);
    ASSERT_FALSE(brett.empty()) << "no final board from the window; stderr:\n" << spiel.Fehlerausgabe();
    const std::string skript = inhalt(aufnahme);
    ASSERT_NE(skript.find("\ntaste-runter Left\n"), std::string::npos) << skript;
    ASSERT_NE(skript.find("\ntaste-hoch Right\n"), std::string::npos) << skript;

    for (int n = 1; n <= wiedergaben; ++n) {
        const std::string bild = stamm + "_wiedergabe.pbm";
        std::remove(bild.c_str());
        Startart abspielen;
        abspielen.setzen = {"SPIELTAFEL_SKRIPT=" + aufnahme, "SPIELTAFEL_ENDBILD=" + bild};
        Programm wiederholt(server, E2E_FANGEN, {}, abspielen);
        ASSERT_EQ(wiederholt.WarteAufEnde(60s), 0) << "replay " << n << ":\n" << wiederholt.Fehlerausgabe();
        EXPECT_EQ(wiederholt.RestDerAusgabe(), ausgabe) << "replay " << n;
        EXPECT_TRUE(inhalt(bild) == brett) << "replay " << n << " ends on another board";
        if (testing::Test::HasFailure()) {
            // Kept for a look: the recording, the window's final board and the replay's.
            ADD_FAILURE() << "kept: " << aufnahme << ", " << fensterbild << ", " << bild;
            return;
        }
        std::remove(bild.c_str());
    }
    std::remove(aufnahme.c_str());
    std::remove(fensterbild.c_str());
}

INSTANTIATE_TEST_SUITE_P(ZweiAufnahmen, Wiedergabe, testing::Range(0, 2));

}  // namespace
}  // namespace e2e
