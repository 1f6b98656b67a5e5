// The memory game played in a real window: the player reads the layout the game prints, taps a
// wrong pair, which shows both animals while the receiver pauses and then turns back, and taps
// pairs, which leave the board, also when the taps come faster than the receiver answers. Closing
// the window while the receiver pauses ends the program at once.

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include <spieltafel/rechteck.h>
#include <spieltafel/text.h>

#include "brettblick.h"

namespace e2e {
namespace {

// Card i's outline: 81 x 81 cells, four to a row.
constexpr int kartenseite = 80;
int kartenX(int karte) { return 20 + karte % 4 * 95; }
int kartenY(int karte) { return 60 + karte / 4 * 100; }

// What the board shows: the tries, the cards still lying and the animals turned face up.
struct Stand {
    int versuche = 0;
    std::vector<int> liegend;
    std::map<int, std::string> offen;
};

spieltafel::Matrix spielbild(const Stand& s) {
    spieltafel::Matrix m;
    spieltafel::Text(20, 30, "Versuche: " + std::to_string(s.versuche)).Zeichnen(m);
    for (const int karte : s.liegend)
        spieltafel::Rechteck(kartenX(karte), kartenY(karte), kartenseite, kartenseite).Zeichnen(m);
    for (const auto& [karte, tier] : s.offen) {
        spieltafel::Text(kartenX(karte) + kartenseite / 2 - spieltafel::Textlaenge(tier) / 2, kartenY(karte) + 44, tier)
            .Zeichnen(m);
    }
    return m;
}

std::vector<int> alleKarten() {
    std::vector<int> karten;
    for (int karte = 0; karte < 16; ++karte) karten.push_back(karte);
    return karten;
}

class Memory : public testing::Test {
protected:
    XServer server;
    Programm programm{server, E2E_MEMORY};
    std::vector<std::string> tiere;
    Brettlage brett;

    // Reads the layout and waits for all sixteen cards face down.
    void SetUp() override {
        const std::optional<std::string> zeile = programm.LeseZeile();
        ASSERT_TRUE(zeile) << "no layout; stderr:\n" << programm.Fehlerausgabe();
        std::istringstream woerter(*zeile);
        std::string wort;
        woerter >> wort;
        ASSERT_EQ(wort, "Karten") << *zeile;
        while (woerter >> wort) tiere.push_back(wort);
        ASSERT_EQ(tiere.size(), 16U) << *zeile;
        const Vergleich v = WarteAufBild(server, spielbild({0, alleKarten(), {}}), 1.0F, 10s);
        ASSERT_TRUE(v.brett) << programm.Fehlerausgabe();
        ASSERT_EQ(Unterschiede(v.ist, v.soll), "") << "not sixteen cards face down";
        brett = *v.brett;
    }

    void tippe(int karte) {
        std::vector<std::string> befehl = MausNach(brett, kartenX(karte) + 40, kartenY(karte) + 20);
        befehl.insert(befehl.end(), {"click", "1"});
        server.Xdotool(befehl);
    }

    // The card that holds the same animal as karte (gleich) or the first that holds another.
    [[nodiscard]] int partner(int karte, bool gleich) const {
        for (int andere = 0; andere < 16; ++andere) {
            if (andere != karte && (tiere[andere] == tiere[karte]) == gleich) return andere;
        }
        return -1;
    }

    void erwarte(const Stand& s, const std::string& wann, Dauer frist = 5s) {
        const Vergleich v = WarteAufBild(server, spielbild(s), 1.0F, frist);
        EXPECT_EQ(Unterschiede(v.ist, v.soll), "") << wann;
    }
};

TEST_F(Memory, AWrongPairTurnsBackAfterThePauseAndEveryPairFoundLeavesTheBoard) {
    const int a = 0;
    const int b = partner(a, false);
    tippe(a);
    erwarte({0, alleKarten(), {{a, tiere[a]}}}, "after the first tap");
    tippe(b);
    // Both animals are on the board only while the receiver pauses: seeing them shows that the
    // window draws while a receiver waits.
    erwarte({1, alleKarten(), {{a, tiere[a]}, {b, tiere[b]}}}, "while the receiver pauses over a wrong pair");
    erwarte({1, alleKarten(), {}}, "after the wrong pair turned back");

    const int c = partner(a, true);
    tippe(a);
    tippe(c);
    std::vector<int> liegend;
    for (int karte : alleKarten()) {
        if (karte != a && karte != c) liegend.push_back(karte);
    }
    erwarte({2, liegend, {}}, "after the first pair was found");

    // The other pairs tapped at once: the taps wait while the receiver pauses and are answered in
    // order, so that each pair is found in turn and the board is empty but for the tries.
    std::vector<bool> getippt(16, false);
    getippt[a] = getippt[c] = true;
    for (int karte : alleKarten()) {
        if (getippt[karte]) continue;
        const int gleich = partner(karte, true);
        tippe(karte);
        tippe(gleich);
        getippt[karte] = getippt[gleich] = true;
    }
    erwarte({9, {}, {}}, "after all pairs were tapped", 20s);

    EXPECT_EQ(SchliesseBrett(server, programm), 0) << programm.Fehlerausgabe();
    EXPECT_EQ(programm.RestDerAusgabe(), std::vector<std::string>{}) << "more than the layout";
}

TEST_F(Memory, ClosingTheWindowWhileTheReceiverPausesEndsTheProgramWithinASecond) {
    const int a = 0;
    const int b = partner(a, false);
    tippe(a);
    tippe(b);
    erwarte({1, alleKarten(), {{a, tiere[a]}, {b, tiere[b]}}}, "while the receiver pauses over a wrong pair");
    const auto vorher = std::chrono::steady_clock::now();
    const std::optional<int> status = SchliesseBrett(server, programm, 1000ms);
    const auto dauer = std::chrono::duration_cast<Dauer>(std::chrono::steady_clock::now() - vorher);
    EXPECT_EQ(status, 0) << "after " << dauer.count() << " ms; stderr:\n" << programm.Fehlerausgabe();
}

}  // namespace
}  // namespace e2e
