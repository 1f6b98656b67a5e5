// The test board: a program run without a window, its clock stepped by the test, its input given
// and its board read back as text.

#include <gtest/gtest.h>

#include <iostream>

#include <spieltafel/pruefbrett.h>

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

}  // namespace
}  // namespace spieltafel
