// The recording of a game played in the window: a script written beside its target and put in
// place only when it is complete, and the board's clock while it is written.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include <spieltafel/spieltafel.h>

#include "aufnahme.h"
#include "eingabe.h"
#include "gemeinsam/handuhr.h"
#include "gemeinsam/ordner.h"

namespace spieltafel {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using test::inhalt;
using test::Ordner;

constexpr unsigned L = LinkerKnopf;
constexpr unsigned N = KeinKnopf;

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

// While a game is recorded, the receivers of an event read the time the event was written down
// with, however long they take, as they do when the script is replayed on the test board; a receiver
// that pauses lets the time run on, and after the event it runs on anyway. The clock is the test's:
// its milliseconds pass only where the test says.
TEST(Aufnahme, TheReceiversOfAnEventReadTheTimeItWasWrittenDownWith) {
    test::Handuhr zeit;
    auto uhr = std::make_shared<Aufnahmeuhr>(zeit.quelle());
    uhr->Beginne();
    struct Langsam : MausInterface {
        std::shared_ptr<Aufnahmeuhr> uhr;
        test::Handuhr* zeit = nullptr;
        std::vector<Uhrzeit> gelesen;
        bool MitMausAngeklickt(const std::string&, std::int64_t, std::int64_t) override {
            gelesen.push_back(uhr->Jetzt());
            zeit->vor(30ms);  // 30 ms of work
            gelesen.push_back(uhr->Jetzt());
            return true;
        }
        bool MitMausLosgelassen(const std::string&, std::int64_t, std::int64_t) override {
            gelesen.push_back(uhr->Jetzt());
            // A pause of 30 ms, over which the clock has passed by the time the sleep looks.
            const Uhrzeit bis = uhr->Jetzt() + 30ms;
            zeit->vor(30ms);
            uhr->SchlafeBis(bis);
            gelesen.push_back(uhr->Jetzt());
            return true;
        }
    };
    auto langsam = std::make_shared<Langsam>();
    langsam->uhr = uhr;
    langsam->zeit = &zeit;
    const Ordner ordner;
    const fs::path pfad = ordner.pfad / "aufnahme_uhr.skript";
    std::string grund;
    std::shared_ptr<Aufnahme> aufnahme = Aufnahme::Oeffne(pfad.string(), 1, uhr, grund);
    ASSERT_NE(aufnahme, nullptr) << grund;
    auto mal = NewMalflaeche();
    mal->NeuerKreisInteraktiv(langsam, "ball", 100, 100, 10);
    {
        Eingabe eingabe(mal);
        eingabe.SetzeAufnahme([aufnahme](const std::string& s) { aufnahme->Schreibe(s); }, [uhr] { uhr->Lasse(); });
        eingabe.SetzeGroesse(400, 500);
        zeit.vor(20ms);
        eingabe.Gedrueckt({110, 110, L, L});
        eingabe.Warte();
        zeit.vor(7ms);
        eingabe.Losgelassen({110, 110, L, N});
        eingabe.Warte();
    }
    zeit.vor(5ms);
    const Uhrzeit danach = uhr->Jetzt();
    ASSERT_EQ(aufnahme->Beende(), "");
    EXPECT_EQ(inhalt(pfad),
              "# recorded in the window; replay it with SPIELTAFEL_SKRIPT\nsaat 1\nkoordinaten fenster\n"
              "warte 20\ndruecke 110 110\nwarte 7\nlasse-los 110 110\n");
    const auto ms = [](Uhrzeit t) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(t - Uhrzeit()).count();
    };
    ASSERT_EQ(langsam->gelesen.size(), 4U);
    // A tap is known at its release: both questions come with the release, written down at 27.
    EXPECT_EQ(ms(langsam->gelesen[0]), 27);
    EXPECT_EQ(ms(langsam->gelesen[1]), 27) << "30 ms of work inside the receiver";
    EXPECT_EQ(ms(langsam->gelesen[2]), 27);
    EXPECT_EQ(ms(langsam->gelesen[3]), 87) << "a pause inside the receiver lets the time run on";
    EXPECT_EQ(ms(danach), 92) << "the clock runs on after the event";
}

}  // namespace
}  // namespace spieltafel
