// The throwing game on the test board: chosen draws, gestures as the window gives them, a clock the
// test moves.

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <mutex>

#include <spieltafel/pruefbrett.h>
#include <spieltafel/spieltafel.h>

#include "brettseite.h"
#include "zielwurfspiel.h"

namespace zielwurf {
namespace {

using namespace std::chrono_literals;
using spieltafel::Brettseite;
using spieltafel::Ort;
using spieltafel::Pruefbrett;
using spieltafel::Spieltafel;

// A game whose four draws are chosen: basket at (korbX, korbY), ball's corner at (ballX, ballY).
class Spiel : public testing::Test {
protected:
    std::unique_ptr<Pruefbrett> pruef;
    std::shared_ptr<Zielwurfspiel> spiel;
    std::vector<std::pair<std::int64_t, std::int64_t>> ziehungen;
    std::string startzeile;

    [[nodiscard]] Spieltafel& brett() const { return pruef->Brett(); }

    void starte(std::int64_t korbX, std::int64_t korbY, std::int64_t ballX, std::int64_t ballY) {
        std::deque<std::int64_t> werte{korbX, korbY, ballX, ballY};
        pruef = std::make_unique<Pruefbrett>([&, werte](Spieltafel& b) mutable {
            spiel = NewZielwurfspiel(b, [&](std::int64_t a, std::int64_t e) {
                ziehungen.emplace_back(a, e);
                const std::int64_t w = werte.front();
                werte.pop_front();
                return w;
            });
        });
        for (const std::string& zeile : pruef->Ausgabe()) {
            startzeile += zeile + "\n";
        }
    }

    // Grabs the ball at its centre and lets it go with the centre at (x, y): a press on the centre,
    // the first move (the drag's first step) 3 units right of it, then one move and the release.
    void wirf(std::int64_t x, std::int64_t y) {
        auto ball = brett().Mal->Klickbar().front()->Objekt;
        const auto mitte = [](std::int64_t v) { return static_cast<double>(v + ballradius); };
        pruef->Tippe(Ort::Fenster(0, 0));  // frees the surface if an earlier drag left the ball selected
        pruef->Ziehe({Ort::Fenster(mitte(ball->GetX()), mitte(ball->GetY())),
                      Ort::Fenster(mitte(ball->GetX()) + 3, mitte(ball->GetY())),
                      Ort::Fenster(static_cast<double>(x), static_cast<double>(y))});
    }

    [[nodiscard]] std::vector<std::string> texte() const {
        std::vector<std::string> t;
        for (const auto& o : brett().Mal->Objekte()) {
            if (o->String().rfind("Text: ", 0) == 0) {
                t.push_back(o->String());
            }
        }
        return t;
    }
};

TEST_F(Spiel, StartDrawsInOrderPlacesBasketAndBallAndPrintsTheStartLine) {
    starte(120, 200, 7, 250);
    const std::vector<std::pair<std::int64_t, std::int64_t>> erwartet{{0, 300}, {15, 360}, {0, 300}, {15, 400}};
    EXPECT_EQ(ziehungen, erwartet);
    EXPECT_EQ(startzeile, "Ball   7   250\n");
    ASSERT_EQ(brett().Mal->Objekte().size(), 1U);
    EXPECT_EQ(brett().Mal->Objekte().front()->String(), "Rechteck: 120 200 40 40");
    ASSERT_EQ(brett().Mal->Klickbar().size(), 1U);
    EXPECT_EQ(brett().Mal->Klickbar().front()->String(), "Verschiebbar: egal Kreis: 7 250 10 Zielwurfspiel");
    EXPECT_TRUE(brett().TimerLaeuft());
    EXPECT_EQ(spiel->ballX, 7);
    EXPECT_EQ(spiel->ballY, 250);
}

struct Wurf {
    std::int64_t x;
    std::int64_t y;
    bool versenkt;
};

void PrintTo(const Wurf& w, std::ostream* os) { *os << "centre " << w.x << "," << w.y; }

class Treffer : public Spiel, public testing::WithParamInterface<Wurf> {};

// The basket spans columns and rows 100 to 140; only the 39 x 39 cells inside its outline count.
TEST_P(Treffer, CentreStrictlyInsideTheOutlineSinks) {
    starte(100, 100, 200, 300);
    wirf(GetParam().x, GetParam().y);
    EXPECT_EQ(spiel->versenkt, GetParam().versenkt);
    EXPECT_EQ(brett().TimerLaeuft(), !GetParam().versenkt);
    EXPECT_EQ(texte().size(), GetParam().versenkt ? 1U : 0U);
    auto ball = brett().Mal->Klickbar().front()->Objekt;
    EXPECT_EQ(ball->GetX(), GetParam().x - ballradius) << "the ball stays where it was let go";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Raender, Treffer,
                         testing::Values(Wurf{100, 120, false}, Wurf{101, 120, true}, Wurf{140, 120, false},
                                         Wurf{139, 120, true}, Wurf{120, 100, false}, Wurf{120, 101, true},
                                         Wurf{120, 140, false}, Wurf{120, 139, true}, Wurf{101, 101, true},
                                         Wurf{139, 139, true}, Wurf{30, 30, false}));
// clang-format on

TEST_F(Spiel, SinkingStopsTheWatchAndShowsTheTimeAtTenFifteen) {
    starte(100, 100, 200, 300);
    pruef->Vergehen(875);
    wirf(120, 120);
    EXPECT_EQ(texte(), std::vector<std::string>{"Text: 10 15 Sie haben 875 Millisekunden benoetigt."});
    EXPECT_FALSE(brett().TimerLaeuft());
    // The message's glyphs sit in rows 7 to 14 from column 10 on: the S's first column has bits 1 and 4.
    const auto m = brett().Mal->Matrix();
    EXPECT_TRUE(m->Gesetzt(10, 8));
    EXPECT_TRUE(m->Gesetzt(10, 11));
    EXPECT_FALSE(m->Gesetzt(10, 7));
}

TEST_F(Spiel, AfterSinkingTheBallNeverMovesAgain) {
    starte(100, 100, 200, 300);
    wirf(120, 120);
    ASSERT_TRUE(spiel->versenkt);
    auto ball = brett().Mal->Klickbar().front()->Objekt;
    const auto x = ball->GetX();
    const auto y = ball->GetY();
    // Still selected from the throw: a drag from anywhere is asked to move and refused.
    pruef->Ziehe({Ort::Fenster(297, 400), Ort::Fenster(300, 400)});
    // Freed by a tap: a drag on the ball is refused its grab.
    wirf(250, 250);
    EXPECT_EQ(ball->GetX(), x);
    EXPECT_EQ(ball->GetY(), y);
    EXPECT_EQ(texte().size(), 1U) << "no second message";
    pruef->Vergehen(1000);
    EXPECT_EQ(brett().StoppeUhr(), 1000) << "the stopwatch was stopped once, at the sinking";
}

TEST_F(Spiel, AMissLeavesTheGameInPlayAndTheWatchRunning) {
    starte(100, 100, 200, 300);
    wirf(30, 30);
    EXPECT_FALSE(spiel->versenkt);
    EXPECT_TRUE(brett().TimerLaeuft());
    pruef->Vergehen(2000);
    wirf(110, 130);
    EXPECT_EQ(texte(), std::vector<std::string>{"Text: 10 15 Sie haben 2000 Millisekunden benoetigt."});
}

TEST_F(Spiel, ATapWithTheCentreInsideSinksABallThatStartedThere) {
    starte(100, 100, 110, 110);
    pruef->Tippe(Ort::Fenster(120, 120));
    EXPECT_TRUE(spiel->versenkt);
    EXPECT_EQ(texte().size(), 1U);
}

TEST_F(Spiel, ABallDraggedToTheEndOfTheRangeIsAMiss) {
    starte(100, 100, 200, 300);
    EXPECT_TRUE(spiel->MitMausLosgelassen("egal", INT64_MAX, INT64_MAX));
    EXPECT_FALSE(spiel->versenkt);
}

// The ball is registered before the stopwatch starts. In that gap it cannot be grabbed and a
// release sinks nothing, and no answer waits: a throw is always timed from the start.
TEST(Startfolge, BeforeTheStopwatchRunsTheBallCannotBeThrown) {
    Brettseite brett;
    auto spiel = std::make_shared<Zielwurfspiel>(brett);
    spiel->korb = std::make_unique<Korb>(Korb{brett, 0, 0});
    EXPECT_FALSE(spiel->MitMausAngeklickt("egal", 10, 10)) << "no grab before the start";
    EXPECT_TRUE(spiel->MitMausLosgelassen("egal", 10, 10));
    EXPECT_FALSE(spiel->versenkt) << "a release before the start sinks nothing";
    brett.StarteUhr();
    spiel->Gestartet();
    EXPECT_TRUE(spiel->MitMausAngeklickt("egal", 10, 10));
    EXPECT_TRUE(spiel->MitMausLosgelassen("egal", 10, 10));
    EXPECT_TRUE(spiel->versenkt);
    EXPECT_LT(brett.StoppeUhr(), 9223372036854) << "timed from the start, not from nothing";
}

TEST(Nachricht, PutsTheNumberInPlace) {
    EXPECT_EQ(Nachricht(875), "Sie haben 875 Millisekunden benoetigt.");
    EXPECT_EQ(Nachricht(0), "Sie haben 0 Millisekunden benoetigt.");
}

}  // namespace
}  // namespace zielwurf
