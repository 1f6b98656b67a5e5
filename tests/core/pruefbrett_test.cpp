// The test board: a program run without a window, its clock stepped by the test, its input given
// and its board read back as text.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <spieltafel/pruefbrett.h>

#include "skript.h"
#include "zielwurfspiel.h"

namespace spieltafel {
namespace {

// A ball falls one row every 10 ms until the window closes; the arrow keys move a box.
void fallen(Spieltafel& brett) {
    auto ball = brett.NeuerKreis(100, 20, 3);
    auto kasten = brett.NeuesRechteck(100, 400, 20, 5);
    while (brett.Offen()) {
        if (brett.TasteUnten("Left")) {
            brett.VerschiebeObjektNach(kasten, kasten->GetX() - 1, kasten->GetY());
        }
        brett.VerschiebeObjektNach(ball, ball->GetX(), ball->GetY() + 1);
        brett.Pause(10);
    }
}

TEST(Pruefbrett, TheClockMovesOnlyWhenTheTestSaysAndEveryPauseOnTheWayIsWoken) {
    Pruefbrett pruef(fallen);
    EXPECT_EQ(pruef.Zeit(), 0);
    EXPECT_TRUE(pruef.Schwarz(103, 21)) << "one step before the first pause";
    pruef.Vergehen(95);
    EXPECT_EQ(pruef.Zeit(), 95);
    // Woken at 10, 20, ..., 90: nine rows more, wherever the threads were scheduled.
    EXPECT_TRUE(pruef.Schwarz(103, 30));
    EXPECT_FALSE(pruef.Schwarz(103, 29));
    pruef.Vergehen(5);
    EXPECT_TRUE(pruef.Schwarz(103, 31));
}

TEST(Pruefbrett, HeldKeysAreSeenByTheGamesLoop) {
    Pruefbrett pruef(fallen);
    pruef.TasteRunter("Left");
    pruef.Vergehen(30);
    pruef.TasteHoch("Left");
    pruef.Vergehen(30);
    EXPECT_EQ(pruef.Bild(96, 400, 100, 400), ".####\n") << "moved three columns left while held, no more";
}

// A receiver that pauses holds back only the input: the test sees the board while it waits.
TEST(Pruefbrett, AReceiverThatPausesIsSteppedByTheClockToo) {
    struct Umdreher : MausInterface {
        Spieltafel* brett = nullptr;
        std::shared_ptr<Text> text;
        bool MitMausLosgelassen(const std::string&, std::int64_t, std::int64_t) override {
            brett->AendereText(text, "AUF");
            brett->Pause(800);
            brett->AendereText(text, "ZU");
            return true;
        }
    };
    auto umdreher = std::make_shared<Umdreher>();
    Pruefbrett pruef([&](Spieltafel& brett) {
        umdreher->brett = &brett;
        umdreher->text = brett.NeuerText(50, 80, "ZU");
        brett.NeuesRechteckInteraktiv(umdreher, "karte", 40, 60, 40, 30);
    });
    pruef.Tippe(Ort::Brett(60, 75));
    EXPECT_EQ(pruef.LeseText(50, 80), "AUF");
    pruef.Vergehen(799);
    EXPECT_EQ(pruef.LeseText(50, 80), "AUF");
    pruef.Vergehen(1);
    EXPECT_EQ(pruef.LeseText(50, 80), "ZU");
    ASSERT_FALSE(pruef.Spur().empty());
    EXPECT_EQ(pruef.Spur().back(),
              "tap at 60,75: \"karte\" hit, MitMausAngeklickt -> true, MitMausLosgelassen -> true (answers of a tap "
              "move nothing)");
}

TEST(Pruefbrett, TheThrowingGameIsPlayedAndReadBack) {
    Pruefbrett pruef(zielwurf::doLauf, 7);
    const std::vector<std::string> ausgabe = pruef.Ausgabe();
    ASSERT_FALSE(ausgabe.empty());
    int ballX = 0;
    int ballY = 0;
    ASSERT_EQ(std::sscanf(ausgabe.back().c_str(), "Ball   %d   %d", &ballX, &ballY), 2) << ausgabe.back();
    const std::shared_ptr<Geo> korb = pruef.Brett().Mal->Objekte().front();
    pruef.Vergehen(1234);
    EXPECT_EQ(pruef.Zeitanzeige(), "0001");
    // Pressed 3 cells right of the ball's centre, the first move 3 cells further, let go 3 cells
    // right of the basket's centre: the pressed point stays under the pointer.
    pruef.Ziehe({Ort::Brett(ballX + 13, ballY + 10), Ort::Brett(ballX + 16, ballY + 10),
                 Ort::Brett(korb->GetX() + 23, korb->GetY() + 20)});
    EXPECT_EQ(pruef.LeseText(10, 15), "Sie haben 1234 Millisekunden benoetigt.");
    const auto ball = pruef.Brett().Mal->Klickbar().front()->Objekt;
    EXPECT_EQ(ball->GetX(), korb->GetX() + 10);
    EXPECT_EQ(ball->GetY(), korb->GetY() + 10);
    pruef.Vergehen(5000);
    EXPECT_EQ(pruef.Zeitanzeige(), "0001") << "stopped at the throw";
}

TEST(Pruefbrett, ZoomFieldAndWheelGoThroughTheBoardsHandler) {
    Pruefbrett pruef([](Spieltafel& brett) { brett.NeuesRechteck(0, 0, 1, 1); });
    pruef.TippeInsZoomfeld("2");
    EXPECT_EQ(pruef.Zoomtext(), "2.0");
    pruef.Rad(1);
    EXPECT_EQ(pruef.Zoomtext(), "2.1");
    pruef.LeereZoomfeld();
    EXPECT_EQ(pruef.Zoomtext(), "2.1") << "an empty field is set back to the zoom";
    const std::string raster = pruef.RasterPbm();
    EXPECT_EQ(raster.substr(0, raster.find('\n', 3) + 1), "P1\n840 1050\n");
}

TEST(Pruefbrett, AProgramThatNeverPausesIsReported) {
    EXPECT_THROW(Pruefbrett([](Spieltafel& brett) {
                     while (brett.Offen()) {
                     }
                 }),
                 std::runtime_error);
}

// Numbers at the ends of the 64-bit range are refused or read in a wider range: no operation
// overflows, and none loops as long as such a number says.
// A receiver that pauses is woken when the test board goes and may go on computing with the board
// for a while: the board waits for it, as it waits for the program function.
TEST(Pruefbrett, GoingAwayWaitsForAReceiverStillRunning) {
    struct Langsam : MausInterface {
        Spieltafel* brett = nullptr;
        std::atomic<bool> fertig{false};
        bool MitMausLosgelassen(const std::string&, std::int64_t, std::int64_t) override {
            brett->Pause(60000);
            // Computing after the wake, longer than the board would wait for a moment.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            brett->NeuerText(10, 20, "noch da");
            fertig = true;
            return true;
        }
    };
    auto empfaenger = std::make_shared<Langsam>();
    {
        Pruefbrett pruef([&](Spieltafel& brett) {
            empfaenger->brett = &brett;
            brett.NeuerKreisInteraktiv(empfaenger, "ball", 100, 100, 10);
        });
        pruef.Tippe(Ort::Brett(110, 110));
    }
    EXPECT_TRUE(empfaenger->fertig) << "the test board went while its receiver still ran";
}

TEST(Pruefbrett, NumbersAtTheEndsOfTheRangeAreRefusedOrReadWide) {
    constexpr std::int64_t kleinste = INT64_MIN;
    constexpr std::int64_t groesste = INT64_MAX;
    Pruefbrett pruef([](Spieltafel& brett) { brett.NeuerText(0, 15, "Hallo"); });
    for (const std::int64_t ms : {std::int64_t{-5}, Pruefbrett::LaengsterSchritt + 1, groesste, kleinste}) {
        EXPECT_THROW(pruef.Vergehen(ms), std::out_of_range) << ms;
    }
    EXPECT_EQ(pruef.Zeit(), 0);
    pruef.Vergehen(Pruefbrett::LaengsterSchritt);
    EXPECT_EQ(pruef.Zeit(), Pruefbrett::LaengsterSchritt);

    EXPECT_EQ(pruef.LeseText(0, 15), "Hallo");
    EXPECT_EQ(pruef.LeseText(-5, 15), "") << "the first block is off the board but for its last column";
    for (const auto& [x, y] : std::vector<std::pair<std::int64_t, std::int64_t>>{
             {kleinste, 15}, {-1000000000, 15}, {groesste, 15}, {0, kleinste}, {0, groesste}, {0, kleinste + 7}}) {
        EXPECT_EQ(pruef.LeseText(x, y), "") << x << "," << y;
    }
    EXPECT_EQ(pruef.Bild(groesste - 2, 0, groesste, 1), "###\n...\n") << "row 0 is the frame's, across";
    EXPECT_EQ(pruef.Bild(kleinste, kleinste, kleinste + 1, kleinste), "..\n");
    EXPECT_THROW((void)pruef.Bild(kleinste, 0, groesste, 0), std::out_of_range);
    EXPECT_THROW((void)pruef.Bild(0, 0, 10000, 0), std::out_of_range);
    EXPECT_EQ(pruef.Bild(0, 0, 9999, 0).size(), 10001U);

    pruef.Rad(INT_MIN);
    EXPECT_EQ(pruef.Zoomtext(), "0.1") << "as far as the wheel goes";
    pruef.Rad(INT_MAX);
    EXPECT_EQ(pruef.Zoomtext(), "29.9");
}

// The clock stops at LaengsteZeit in all, however it is summed, so that no Pause's end beyond it
// overflows.
TEST(Pruefbrett, TheClockStopsAtItsLongestTime) {
    Pruefbrett pruef(nullptr);
    while (pruef.Zeit() + Pruefbrett::LaengsterSchritt <= Pruefbrett::LaengsteZeit) {
        pruef.Vergehen(Pruefbrett::LaengsterSchritt);
    }
    pruef.Vergehen(Pruefbrett::LaengsteZeit - pruef.Zeit());
    EXPECT_EQ(pruef.Zeit(), Pruefbrett::LaengsteZeit);
    EXPECT_THROW(pruef.Vergehen(1), std::out_of_range);
    pruef.Vergehen(0);
}

// A script as a file of the test's own, played against a program; what the run said on its error
// stream and its result.
struct Lauf {
    std::string fehler;
    int ergebnis = 0;
};

Lauf spiele(const std::string& pfad, const std::function<void(Spieltafel&)>& programm,
            std::function<void(const std::string&)> spur = {}) {
    std::ostringstream fehler;
    const int ergebnis = SpieleSkript(pfad, programm, fehler, std::move(spur));
    return {fehler.str(), ergebnis};
}

std::string skriptdatei(const std::string& name, const std::string& text) {
    const std::string pfad = testing::TempDir() + name;
    std::ofstream(pfad, std::ios::binary) << text;
    return pfad;
}

// What cannot be read as a script is one line naming it, and the run fails; a file larger than the
// bound is not read to its end (a device would never end), a line longer than its bound is one line.
TEST(Skript, AScriptThatCannotBeReadIsOneLineAndFails) {
    const std::string ordner = testing::TempDir() + "ein_ordner";
    std::remove(ordner.c_str());
    ASSERT_TRUE(std::filesystem::create_directories(ordner) || std::filesystem::is_directory(ordner));
    const std::string gross = skriptdatei("gross.skript", std::string(4194305, '#'));
    struct Fall {
        std::string pfad;
        std::string fehler;
    };
    // clang-format off
    const std::vector<Fall> faelle = {
        {ordner,                  ordner + ": cannot read the script: Is a directory\n"},
        {"/dev/zero",             "/dev/zero: the script is larger than 4194304 bytes (4 MiB)\n"},
        {gross,                   gross + ": the script is larger than 4194304 bytes (4 MiB)\n"},
        {ordner + "/fehlt",       ordner + "/fehlt: cannot read the script: No such file or directory\n"},
    };
    // clang-format on
    for (const Fall& fall : faelle) {
        const Lauf lauf = spiele(fall.pfad, nullptr);
        EXPECT_EQ(lauf.fehler, fall.fehler);
        EXPECT_EQ(lauf.ergebnis, 1) << fall.pfad;
    }
    const std::string lang = skriptdatei(
        "lang.skript", "erwarte weiss 5 5\nerwarte text 0 15 " + std::string(4100, 'a') + "\nerwarte weiss 0 0\n");
    const Lauf lauf = spiele(lang, nullptr);
    EXPECT_EQ(lauf.fehler, lang + ":2: the line is longer than 4096 characters\n" + lang +
                               ":3: expected cell 0,0 to be white, it is not\n");
    EXPECT_EQ(lauf.ergebnis, 1);
    std::filesystem::remove(ordner);
    std::remove(gross.c_str());
    std::remove(lang.c_str());
}

// Every number of a script is checked before it is used: a wait backward or beyond an hour, a cell
// or place far off the board, each is a line of its own that names it, and the run goes on.
TEST(Skript, NumbersOutOfRangeAreLinesThatCannotBeRead) {
    const std::string zelle = "\": a cell is two whole numbers, x and y, each from -1000000 to 1000000\n";
    const std::string ort = "\": a place is two numbers, x and y, each from -1000000 to 1000000\n";
    const std::string warte = "\": a wait is a whole number of milliseconds from 0 to 3600000 (one hour)\n";
    // clang-format off
    const std::vector<std::pair<std::string, std::string>> faelle = {
        {"warte -5",                                      warte},
        {"warte 3600001",                                 warte},
        {"warte 100000000000",                            warte},
        {"warte 9223372036854775807",                     warte},
        {"erwarte text -9223372036854775808 15 a",        zelle},
        {"erwarte text -1000000001 15 a",                 zelle},
        {"erwarte bild 9223372036854775807 0 x.pbm",      zelle},
        {"erwarte schwarz 0 -9223372036854775808",        zelle},
        {"tippe 1e308 5",                                 ort},
        {"druecke nan 5",                                 ort},
        {"bewege 5 inf",                                  ort},
    };
    // clang-format on
    std::string text;
    std::string erwartet;
    const std::string pfad = testing::TempDir() + "zahlen.skript";
    for (std::size_t n = 0; n < faelle.size(); ++n) {
        text += faelle[n].first + "\n";
        erwartet += pfad + ":" + std::to_string(n + 1) + ": cannot read \"" + faelle[n].first + faelle[n].second;
    }
    text += "warte 3600000\nerwarte schwarz 0 0\n";
    skriptdatei("zahlen.skript", text);
    const Lauf lauf = spiele(pfad, [](Spieltafel& brett) {
        while (brett.Offen()) brett.Pause(1000);
    });
    EXPECT_EQ(lauf.fehler, erwartet);
    EXPECT_EQ(lauf.ergebnis, 1);
    std::remove(pfad.c_str());
}

// Program code that throws during a step is named with the step, and the run goes on: a receiver,
// and a figure of the program's own kind whose drawing throws (it then draws nothing).
TEST(Skript, AnExceptionOfTheProgramNamesItsStep) {
    struct Werfer : MausInterface {
        bool MitMausAngeklickt(const std::string&, std::int64_t, std::int64_t) override {
            throw std::runtime_error("Empfaenger kaputt");
        }
    };
    // A point that cannot draw itself once it has moved right of column 45.
    struct Sprungpunkt : Geo {
        std::int64_t x = 40;
        std::int64_t y = 60;
        [[nodiscard]] std::int64_t GetX() const override { return x; }
        [[nodiscard]] std::int64_t GetY() const override { return y; }
        [[nodiscard]] bool IstEnthalten(std::int64_t, std::int64_t) const override { return false; }
        void SetX(std::int64_t neu) override { x = neu; }
        void SetY(std::int64_t neu) override { y = neu; }
        void Verschieben(std::int64_t dx, std::int64_t dy) override { x += dx, y += dy; }
        void Zeichnen(Matrix& m) const override {
            if (x > 45) throw std::runtime_error("Figur kaputt");
            m.setzePunkt(x, y);
        }
        [[nodiscard]] std::string String() const override { return "Sprungpunkt"; }
    };
    const std::string pfad = skriptdatei("ausnahme.skript",
                                         "tippe 50 110\nerwarte weiss 50 110\nwarte 100\nerwarte schwarz 41 60\n"
                                         "erwarte schwarz 1 1\nwarte 10\n");
    testing::internal::CaptureStderr();
    const Lauf lauf = spiele(pfad, [](Spieltafel& brett) {
        brett.NeuesRechteckInteraktiv(std::make_shared<Werfer>(), "karte", 40, 100, 40, 30);
        auto punkt = std::make_shared<Sprungpunkt>();
        brett.Mal->Hinzu(punkt);
        while (brett.Offen()) {
            brett.Pause(10);
            brett.VerschiebeObjektNach(punkt, punkt->GetX() + 1, punkt->GetY());
        }
    });
    const std::string programm = testing::internal::GetCapturedStderr();
    EXPECT_NE(
        programm.find(
            "the receiver of figure \"karte\" in MitMausAngeklickt threw an exception: std::runtime_error: Empfaenger "
            "kaputt"),
        std::string::npos)
        << programm;
    EXPECT_NE(programm.find("in Zeichnen threw an exception: std::runtime_error: Figur kaputt"), std::string::npos)
        << programm;
    EXPECT_EQ(lauf.fehler, pfad + ":1: the program threw an exception during this step (reported above)\n" + pfad +
                               ":4: expected cell 41,60 to be black, it is not\n" + pfad +
                               ":4: the program threw an exception during this step (reported above)\n" + pfad +
                               ":5: expected cell 1,1 to be black, it is not\n");
    EXPECT_EQ(lauf.ergebnis, 1);
    std::remove(pfad.c_str());
}

// The board's pointer decisions go to the trace function of a script's run, as the window's do.
TEST(Skript, PointerDecisionsGoToTheTrace) {
    const std::string pfad = skriptdatei("spur.skript", "tippe 60 75\n");
    std::vector<std::string> spur;
    const Lauf lauf = spiele(
        pfad,
        [](Spieltafel& brett) {
            brett.NeuesRechteckInteraktiv(std::make_shared<MausInterface>(), "karte", 40, 60, 40, 30);
        },
        [&spur](const std::string& zeile) { spur.push_back(zeile); });
    EXPECT_EQ(lauf.fehler, "");
    ASSERT_EQ(spur.size(), 1U);
    EXPECT_EQ(spur[0].rfind("tap at 60,75: \"karte\" hit", 0), 0U) << spur[0];
    std::remove(pfad.c_str());
}

}  // namespace
}  // namespace spieltafel
