// What a beginner's game loop leans on: Pause and Offen, the stopwatch read while it runs, held
// keys, receivers that override only what they need, and the lines that explain a mistake.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <spieltafel/pruefbrett.h>
#include <spieltafel/spieltafel.h>

#include "brettseite.h"
#include "flaechenseite.h"
#include "gemeinsam/handuhr.h"

namespace spieltafel {
namespace {

using namespace std::chrono_literals;

TEST(Pause, ReturnsAtOnceForNothingAndWhenTheBoardCloses) {
    Brettseite brett;
    brett.Pause(0);
    brett.Pause(-5);
    brett.Pause(INT64_MIN);
    // A pause of years ends with the board; a test that hangs here has found one that does not.
    std::thread spiel([&] { brett.Pause(INT64_MAX); });
    brett.Oeffnen();
    EXPECT_TRUE(brett.Offen());
    brett.Schliessen();
    spiel.join();
    EXPECT_FALSE(brett.Offen());
    brett.Pause(1000000);  // after closing: at once
}

// A loop whose steps take their own time (a pause here, on the clock the test owns) still ends its
// periods on the grid that its first Takt began; a step longer than a period skips the ends it
// missed.
TEST(Takt, TheLoopsOwnWorkDoesNotStretchThePeriod) {
    const std::vector<std::int64_t> arbeit = {7, 0, 19, 45, 7, 3};
    std::vector<std::int64_t> enden;
    Pruefbrett pruef([&](Spieltafel& brett) {
        brett.StarteUhr();
        for (const std::int64_t ms : arbeit) {
            brett.Pause(ms);
            brett.Takt(20);
            enden.push_back(brett.LeseUhr());
        }
        brett.Takt(0);
        brett.Takt(-3);
        enden.push_back(brett.LeseUhr());
    });
    pruef.Vergehen(200);
    // The first period is counted from the first call, after the first step's 7 ms.
    EXPECT_EQ(enden, (std::vector<std::int64_t>{27, 47, 67, 127, 147, 167, 167}));
}

TEST(LeseUhr, ZeroBeforeAStartThenTheRunningCountThenTheCountAtTheStop) {
    test::Handuhr uhr;
    Brettseite brett(uhr.quelle());
    EXPECT_EQ(brett.LeseUhr(), 0);
    brett.StarteUhr();
    uhr.vor(1500ms);
    EXPECT_EQ(brett.LeseUhr(), 1500);
    EXPECT_TRUE(brett.TimerLaeuft()) << "reading does not stop it";
    uhr.vor(250ms);
    EXPECT_EQ(brett.StoppeUhr(), 1750);
    uhr.vor(5s);
    EXPECT_EQ(brett.LeseUhr(), 1750);
}

TEST(TasteUnten, HeldFromPressToReleaseAndAllReleasedWhenTheWindowLosesTheFocus) {
    Flaechenseite mal;
    EXPECT_FALSE(mal.TasteUnten("Left"));
    mal.HalteTaste("Left", true);
    mal.HalteTaste("A", true);
    mal.HalteTaste("Left", true);
    EXPECT_TRUE(mal.TasteUnten("Left"));
    mal.HalteTaste("Left", false);
    EXPECT_FALSE(mal.TasteUnten("Left")) << "one release after two presses";
    EXPECT_TRUE(mal.TasteUnten("A"));
    mal.LasseTastenLos();
    EXPECT_FALSE(mal.TasteUnten("A"));
}

// The keys without a name of their own are all called "": that name is held like any other, and
// asking for it is no mistake to be told.
TEST(TasteUnten, TheKeysWithoutANameAreHeldAsTheEmptyName) {
    Flaechenseite mal;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(mal.TasteUnten(""));
    mal.HalteTaste("", true);
    EXPECT_TRUE(mal.TasteUnten(""));
    EXPECT_FALSE(mal.TasteUnten("A"));
    mal.HalteTaste("", false);
    EXPECT_FALSE(mal.TasteUnten(""));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// Mistakes that compile but do nothing are told on standard error: a wrong key name once per name,
// a figure registered twice once per board.
TEST(Fehlerhinweise, ANameNoKeyHasAndAFigureRegisteredTwice) {
    Flaechenseite mal;
    testing::internal::CaptureStderr();
    for (const char* name : {"left", "RIGHT", "left", "RIGHT", "left"}) EXPECT_FALSE(mal.TasteUnten(name)) << name;
    auto ball = NewKreis(10, 10, 5);
    mal.NeuesElementHinzu(nullptr, "ball", ball);
    mal.NeuesElementHinzu(nullptr, "ball", ball);
    mal.NeuesElementHinzu(nullptr, "ball", ball);
    const std::string fehler = testing::internal::GetCapturedStderr();
    const auto tastenzeile = [](const std::string& name) {
        return "spieltafel: TasteUnten(\"" + name +
               "\"): no key has that name, so it is never held down; key names are written like \"Left\", \"A\", "
               "\"Space\", \"Return\" (see the key table in docs/anleitung.md)\n";
    };
    EXPECT_EQ(fehler, tastenzeile("left") + tastenzeile("RIGHT") +
                          "spieltafel: figure \"ball\" is registered a second time; a figure needs one registration "
                          "(a drag grabs it by its first one, a tap asks the receiver of its last one)\n");
}

// A circle or rectangle of a negative size is told where it is placed, by whichever operation,
// once per board; one of size 0 is a figure like any other.
TEST(Fehlerhinweise, AFigureOfANegativeSizeIsToldOncePerBoard) {
    struct Fall {
        std::string name;
        std::function<void(Flaechenseite&)> platziere;
        std::string zeile;
    };
    const std::string nieGetroffen = " and is never hit; width and height are 0 or more\n";
    const std::vector<Fall> faelle{
        {"NeuerKreis", [](Flaechenseite& m) { m.NeuerKreis(10, 20, -5); },
         "spieltafel: \"Kreis: 10 20 -5\" has a negative radius, so it draws nothing; a radius is 0 or more\n"},
        {"NeuesRechteck", [](Flaechenseite& m) { m.NeuesRechteck(1, 2, -3, 4); },
         "spieltafel: \"Rechteck: 1 2 -3 4\" has a negative width, so it draws only its left and right sides" +
             nieGetroffen},
        {"Hinzu", [](Flaechenseite& m) { m.Hinzu(NewRechteck(1, 2, 3, -4)); },
         "spieltafel: \"Rechteck: 1 2 3 -4\" has a negative height, so it draws only its top and bottom sides" +
             nieGetroffen},
        {"NeuerKreisInteraktiv", [](Flaechenseite& m) { m.NeuerKreisInteraktiv(nullptr, "ball", 0, 0, -1); },
         "spieltafel: figure \"ball\" (Kreis: 0 0 -1) has a negative radius, so it draws nothing; a radius is 0 or "
         "more\n"},
        {"NeuesRechteckInteraktiv", [](Flaechenseite& m) { m.NeuesRechteckInteraktiv(nullptr, "kiste", 5, 5, -1, -1); },
         "spieltafel: figure \"kiste\" (Rechteck: 5 5 -1 -1) has a negative width and height, so it draws nothing" +
             nieGetroffen},
        {"NeuesElementHinzu", [](Flaechenseite& m) { m.NeuesElementHinzu(nullptr, "rad", NewKreis(3, 3, -2)); },
         "spieltafel: figure \"rad\" (Kreis: 3 3 -2) has a negative radius, so it draws nothing; a radius is 0 or "
         "more\n"},
    };
    for (const Fall& f : faelle) {
        Flaechenseite mal;
        testing::internal::CaptureStderr();
        mal.NeuerKreis(50, 50, 0);
        mal.NeuesRechteck(50, 50, 0, 0);
        f.platziere(mal);
        f.platziere(mal);
        mal.NeuerKreis(1, 1, -9);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), f.zeile) << f.name;
    }
}

// A receiver overrides only what it needs; the others answer true.
TEST(MausInterface, AnswersTrueToWhatAReceiverLeavesOut) {
    struct NurLoslassen : MausInterface {
        int losgelassen = 0;
        bool MitMausLosgelassen(const std::string&, std::int64_t, std::int64_t) override {
            ++losgelassen;
            return true;
        }
    };
    Flaechenseite mal;
    auto empfaenger = std::make_shared<NurLoslassen>();
    auto ball = mal.NeuerKreisInteraktiv(empfaenger, "ball", 100, 100, 10);
    mal.Dragged({110, 110});
    mal.Dragged({150, 130});
    mal.DragEnd();
    EXPECT_EQ(ball->GetX(), 140) << "grabbed and moved: the left-out answers were true";
    EXPECT_EQ(empfaenger->losgelassen, 1);
}

}  // namespace
}  // namespace spieltafel
