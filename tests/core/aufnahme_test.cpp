// The recording of a game played in the window: a script written beside its target and put in
// place only when it is complete, and the board's clock while it is written.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include <spieltafel/spieltafel.h>

#include "aufnahme.h"
#include "eingabe.h"
#include "gemeinsam/handuhr.h"
#include "gemeinsam/ordner.h"
#include "skript.h"

namespace spieltafel {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using test::inhalt;
using test::Ordner;

// A new recording leaves the earlier one whole while it is written and replaces it in one step
// when it ends; one that is thrown away leaves it too.
TEST(Aufnahme, TheRecordingIsPutInPlaceOnlyWhenComplete) {
    const Ordner ordner;
    const fs::path ziel = ordner.pfad / "gut.skript";
    std::ofstream(ziel, std::ios::binary) << "die fruehere Aufnahme\n";
    auto uhr = std::make_shared<Aufnahmeuhr>([] { return Uhrzeit(); });
    std::string grund;
    {
        auto verworfen = Aufnahme::Oeffne(ziel.string(), 3, uhr, grund);
        ASSERT_NE(verworfen, nullptr) << grund;
        verworfen->Schreibe("tippe 1 2");
    }
    EXPECT_EQ(inhalt(ziel), "die fruehere Aufnahme\n");
    EXPECT_EQ(ordner.namen(), std::vector<std::string>{"gut.skript"});

    auto aufnahme = Aufnahme::Oeffne(ziel.string(), 7, uhr, grund);
    ASSERT_NE(aufnahme, nullptr) << grund;
    aufnahme->Schreibe("tippe 1 2");
    EXPECT_EQ(inhalt(ziel), "die fruehere Aufnahme\n") << "untouched while the game runs";
    EXPECT_EQ(aufnahme->Beende(), "");
    EXPECT_EQ(inhalt(ziel),
              "# recorded in the window; replay it with SPIELTAFEL_SKRIPT\nsaat 7\nkoordinaten fenster\ntippe 1 2\n");
    EXPECT_EQ(ordner.namen(), std::vector<std::string>{"gut.skript"});
}

// A game whose loop runs on Pause: a box moved one cell in every frame that an arrow key is held,
// the frame of each Space press written down, and a key listener that reads the stopwatch, works,
// pauses and reads it again. Its end depends on which of its Pauses each input falls in.
struct Spielprotokoll {
    std::mutex sperre;
    std::vector<std::string> zeilen;
    void schreibe(std::string zeile) {
        std::lock_guard lock(sperre);
        zeilen.push_back(std::move(zeile));
    }
};

std::function<void(Spieltafel&)> spielMitRahmen(Spielprotokoll& protokoll, std::function<void()> arbeit,
                                                std::int64_t bilddauer = 20) {
    return [&protokoll, arbeit, bilddauer](Spieltafel& brett) {
        struct Hoerer : TastaturInterface {
            Spieltafel* brett = nullptr;
            Spielprotokoll* protokoll = nullptr;
            std::function<void()> arbeit;
            void TasteGedrueckt(const std::string& name) override {
                if (name != "A") return;
                const std::int64_t vorher = brett->LeseUhr();
                arbeit();
                const std::int64_t nachDerArbeit = brett->LeseUhr();
                brett->Pause(30);
                protokoll->schreibe("A " + std::to_string(vorher) + " " + std::to_string(nachDerArbeit) + " " +
                                    std::to_string(brett->LeseUhr()));
            }
        };
        auto hoerer = std::make_shared<Hoerer>();
        hoerer->brett = &brett;
        hoerer->protokoll = &protokoll;
        hoerer->arbeit = arbeit;
        brett.WillTasteninfo(hoerer);
        brett.StarteUhr();
        std::int64_t x = 100;
        auto kasten = brett.NeuesRechteck(x, 200, 20, 10);
        for (int bild = 1; brett.Offen(); ++bild) {
            if (brett.TasteUnten("Left")) --x;
            if (brett.TasteUnten("Right")) ++x;
            if (brett.TasteGedrueckt("Space")) protokoll.schreibe("Space " + std::to_string(bild));
            brett.VerschiebeObjektNach(kasten, x, 200);
            brett.Pause(bilddauer);
        }
    };
}

// Recorded at a pace whose real milliseconds come 3 at a time (so every Pause of 20 ms would end a
// millisecond late on a real clock) and with input that comes at any millisecond, the game replays
// on the test board to the same board and the same record: each input in the Pause it came in, the
// listener's readings of the stopwatch the same. The listener reads the time of its event however
// long its work takes, and its own Pause lets the time run on.
TEST(Aufnahme, AGameRecordedAtThePaceOfItsPausesReplaysToTheSameEnd) {
    test::Handuhr zeit;
    auto uhr = std::make_shared<Aufnahmeuhr>(zeit.quelle());
    const Ordner ordner;
    const fs::path pfad = ordner.pfad / "gespielt.skript";
    std::string grund;
    std::shared_ptr<Aufnahme> aufnahme = Aufnahme::Oeffne(pfad.string(), 5, uhr, grund);
    ASSERT_NE(aufnahme, nullptr) << grund;
    Spielprotokoll gespielt;
    Brettseite brett(uhr);
    brett.Oeffnen();
    std::string endbild;
    {
        Eingabe eingabe(brett.Mal);
        eingabe.SetzeGroesse(400, 500);
        eingabe.SetzeTakt(uhr);
        eingabe.SetzeAufnahme([aufnahme](const std::string& s) { aufnahme->Schreibe(s); });
        std::thread programm([&] {
            uhr->ProgrammBeginnt();
            spielMitRahmen(gespielt, [&] { zeit.vor(30ms); })(brett);
            uhr->ProgrammEndet();
        });
        const auto taste = [&](const std::string& name) {
            eingabe.HalteTaste(name);
            eingabe.KeyDown(Tastenereignis{name});
        };
        // The player's input at these real milliseconds.
        // clang-format off
        const std::vector<std::pair<int, std::function<void()>>> spieler = {
            {47, [&] { taste("Left"); }},     {133, [&] { eingabe.TasteHoch("Left"); }},
            {160, [&] { taste("Space"); }},   {161, [&] { eingabe.TasteHoch("Space"); }},
            {202, [&] { taste("Right"); }},   {230, [&] { eingabe.TypedKey(Tastenereignis{"Right"}); }},
            {262, [&] { taste("A"); }},       {263, [&] { eingabe.TasteHoch("A"); }},
            {271, [&] { taste("Space"); }},   {272, [&] { eingabe.TasteHoch("Space"); }},
            {300, [&] { eingabe.LasseTastenLos(); }},
        };
        // clang-format on
        std::size_t naechster = 0;
        ASSERT_TRUE(uhr->WarteAufRuhe(5s));
        for (int ms = 0; ms <= 420; ms += 3) {
            for (; naechster < spieler.size() && spieler[naechster].first <= ms; ++naechster) {
                spieler[naechster].second();
            }
            ASSERT_TRUE(uhr->WarteAufRuhe(5s));
            zeit.vor(3ms);
            uhr->Takt();
            ASSERT_TRUE(uhr->WarteAufRuhe(5s));
        }
        const Aufnahmestand ende = uhr->Halte(5s);
        // 423 real milliseconds of the pace and 30 of the listener's work; the loop's Pauses begin
        // at 0, 20, ... 440 ms of the board's time.
        EXPECT_EQ(ende.Ms, 453);
        EXPECT_EQ(ende.Pausen.Programm, 23);
        EXPECT_EQ(ende.Pausen.Empfaenger, 1);
        ASSERT_EQ(aufnahme->Beende(), "");
        endbild = BrettAlsPbm(*brett.Mal);
        brett.Schliessen();
        programm.join();
    }
    // The first Space came at 162, in the Pause that began at 160: the loop saw it in its 10th frame.
    // The listener heard A at 264 and read 264 also after 30 ms of work; its Pause ended at 294.
    // The second Space, given at 303 real milliseconds, came at 300 after the loop's Pause that
    // began there: its 17th frame.
    EXPECT_EQ(gespielt.zeilen, (std::vector<std::string>{"Space 10", "A 264 264 294", "Space 17"}));

    const std::string skript = inhalt(pfad);
    Spielprotokoll wiedergegeben;
    std::ostringstream fehler;
    std::vector<std::string> spur;
    std::string bilanz;
    std::string wiederEndbild;
    EXPECT_EQ(SpieleSkript(
                  pfad.string(), spielMitRahmen(wiedergegeben, [] {}), fehler,
                  [&](const std::string& zeile) { spur.push_back(zeile); }, &bilanz, &wiederEndbild),
              0)
        << fehler.str();
    EXPECT_EQ(wiedergegeben.zeilen, gespielt.zeilen) << skript;
    EXPECT_TRUE(wiederEndbild == endbild) << skript;
    for (const std::string& zeile : spur) {
        EXPECT_EQ(zeile.find("replayed where"), std::string::npos) << zeile << "\n" << skript;
    }
    // Each input with the Pause it came in, the Pauses of the receivers once they paused.
    EXPECT_NE(skript.find("warte 48\npause 3\ntaste-runter Left\n"), std::string::npos) << skript;
    EXPECT_NE(skript.find("warte 30\npause 15 1\ntaste-hoch A\n"), std::string::npos) << skript;
    EXPECT_EQ(skript.substr(skript.size() - 21), "warte 123\npause 23 1\n") << "where the game ended";

    // Another program, one whose loop pauses twice as often, plays the recording at its times: the
    // pause lines fail nothing (a grading tool finds no line of the script's), and the trace says
    // where the replay first left the recorded course.
    Spielprotokoll anders;
    std::ostringstream andereFehler;
    spur.clear();
    EXPECT_EQ(SpieleSkript(pfad.string(),
                           spielMitRahmen(
                               anders, [] {}, 10),
                           andereFehler, [&](const std::string& zeile) { spur.push_back(zeile); }),
              0);
    EXPECT_EQ(andereFehler.str(), "");
    ASSERT_FALSE(spur.empty());
    EXPECT_EQ(spur.front(), pfad.string() +
                                ":5: recorded where the program function had begun 3 Pauses and its receivers 0, "
                                "replayed where they have begun 5 and 0: from here on the replay may differ "
                                "from the recorded game");
}

// A program function that runs on without a Pause is not held up by the recording, nor is its
// input: a tenth of a second after it began the key reaches it, the clock starts and then follows
// the time.
TEST(Aufnahme, AProgramThatNeverRestsStillGetsItsInputAndTheTime) {
    test::Handuhr zeit;
    auto uhr = std::make_shared<Aufnahmeuhr>(zeit.quelle());
    Brettseite brett(uhr);
    brett.Oeffnen();
    std::atomic<bool> laeuft{false};
    std::atomic<bool> gesehen{false};
    {
        Eingabe eingabe(brett.Mal);
        eingabe.SetzeTakt(uhr);
        std::thread programm([&] {
            uhr->ProgrammBeginnt();
            laeuft = true;
            while (brett.Offen()) {
                if (brett.TasteGedrueckt("Space")) gesehen = true;
                std::this_thread::yield();
            }
            uhr->ProgrammEndet();
        });
        while (!laeuft) std::this_thread::yield();
        eingabe.HalteTaste("Space");
        eingabe.KeyDown(Tastenereignis{"Space"});
        zeit.vor(150ms);
        for (int n = 0; n < 5000 && !gesehen; ++n) {
            uhr->Takt();
            std::this_thread::sleep_for(1ms);
        }
        EXPECT_TRUE(gesehen);
        EXPECT_TRUE(brett.Mal->TasteUnten("Space"));
        // The clock started there, and follows the time once the game has been busy so long.
        zeit.vor(150ms);
        uhr->Takt();
        EXPECT_EQ(uhr->Stand().Ms, 150);
        EXPECT_EQ(uhr->Stand().Pausen.Programm, 0);
        brett.Schliessen();
        programm.join();
    }
}

}  // namespace
}  // namespace spieltafel
