// The pointer anywhere on the board: pointer listeners hear raw presses, moves and releases in
// board cells, in order, beside the figures' gestures; the board knows where the pointer last was
// and whether its button is held; the test board and its scripts drive it as the window does.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <tuple>

#include <spieltafel/pruefbrett.h>

#include "eingabe.h"
#include "flaechenseite.h"
#include "gemeinsam/ordner.h"
#include "skript.h"

namespace spieltafel {
namespace {

constexpr unsigned L = LinkerKnopf;
constexpr unsigned R = RechterKnopf;
constexpr unsigned N = KeinKnopf;

std::string stelle(std::int64_t x, std::int64_t y) { return std::to_string(x) + " " + std::to_string(y); }

// Writes down what it hears, with the button as the board tells it from inside the listener.
struct Hoerer : ZeigerInterface {
    // Not owned: the surface owns its listeners.
    const Flaechenseite* mal = nullptr;
    std::vector<std::string>* protokoll = nullptr;

    void MausGedrueckt(std::int64_t x, std::int64_t y) override { sage("gedrueckt", x, y); }
    void MausBewegt(std::int64_t x, std::int64_t y) override { sage("bewegt", x, y); }
    void MausLosgelassen(std::int64_t x, std::int64_t y) override { sage("losgelassen", x, y); }

    void sage(const char* was, std::int64_t x, std::int64_t y) const {
        protokoll->push_back(std::string(was) + " " + stelle(x, y) + (mal->MausUnten() ? " unten" : ""));
    }
};

// A figure's receiver writing into the same record: "A|V|L name x y".
struct Empfaenger : MausInterface {
    std::vector<std::string>* protokoll = nullptr;
    bool MitMausAngeklickt(const std::string& n, std::int64_t x, std::int64_t y) override { return sage("A", n, x, y); }
    bool MitMausVerschoben(const std::string& n, std::int64_t x, std::int64_t y) override { return sage("V", n, x, y); }
    bool MitMausLosgelassen(const std::string& n, std::int64_t x, std::int64_t y) override {
        return sage("L", n, x, y);
    }
    bool sage(const char* was, const std::string& n, std::int64_t x, std::int64_t y) const {
        protokoll->push_back(std::string(was) + " " + n + " " + stelle(x, y));
        return true;
    }
};

struct Zeigerfall {
    const char* beschreibung;
    float zoom;
    // P press, M move, R release: position, the button that changed, the buttons held afterwards.
    std::vector<std::tuple<char, float, float, unsigned, unsigned>> ereignisse;
    std::vector<std::string> gehoert;
    Brettstelle maus;
    bool unten;
};

void PrintTo(const Zeigerfall& f, std::ostream* os) { *os << f.beschreibung; }

class Zeigerhoerer : public testing::TestWithParam<Zeigerfall> {};

// A board region of 400 x 500 with a draggable 41 x 41 square at (100, 100).
TEST_P(Zeigerhoerer, HearEveryPressMoveAndReleaseInOrderBesideTheGestures) {
    const Zeigerfall& f = GetParam();
    auto mal = NeueFlaechenseite();
    mal->setzeZoom(f.zoom);
    std::vector<std::string> protokoll;
    auto empfaenger = std::make_shared<Empfaenger>();
    empfaenger->protokoll = &protokoll;
    mal->NeuesRechteckInteraktiv(empfaenger, "f", 100, 100, 40, 40);
    auto hoerer = std::make_shared<Hoerer>();
    hoerer->mal = mal.get();
    hoerer->protokoll = &protokoll;
    mal->WillZeigerinfo(hoerer);
    Eingabe eingabe(mal);
    eingabe.SetzeGroesse(400, 500);
    for (const auto& [art, x, y, knopf, gehalten] : f.ereignisse) {
        const Zeigerknopf e{x, y, knopf, gehalten};
        if (art == 'P') {
            eingabe.Gedrueckt(e);
        } else if (art == 'M') {
            eingabe.Bewegt(e);
        } else {
            eingabe.Losgelassen(e);
        }
    }
    eingabe.Warte();
    EXPECT_EQ(protokoll, f.gehoert);
    EXPECT_EQ(stelle(mal->Maus().X, mal->Maus().Y), stelle(f.maus.X, f.maus.Y));
    EXPECT_EQ(mal->MausUnten(), f.unten);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Tabelle, Zeigerhoerer,
    testing::Values(
        Zeigerfall{"moves with no button over the board are heard in cells, to the region's last one", 1,
                   {{'M', 10.5F, 20.5F, N, N}, {'M', 399.4F, 499.4F, N, N}},
                   {"bewegt 10 20", "bewegt 399 499"}, {399, 499}, false},
        Zeigerfall{"a move with no button beyond the region is not heard and leaves the pointer's place", 1,
                   {{'M', 50, 60, N, N}, {'M', -5, 60, N, N}, {'M', 50, 510, N, N}},
                   {"bewegt 50 60"}, {50, 60}, false},
        Zeigerfall{"press, moves and release in order, the button held from the press to the release", 1,
                   {{'P', 10, 10, L, L}, {'M', 11, 10, N, L}, {'M', 30, 40, N, L}, {'R', 30, 40, L, N}},
                   {"gedrueckt 10 10 unten", "bewegt 11 10 unten", "bewegt 30 40 unten", "losgelassen 30 40"},
                   {30, 40}, false},
        Zeigerfall{"with the button held, moves and the release beyond the region are heard; the place stays", 1,
                   {{'P', 390, 250, L, L}, {'M', 420, 250, N, L}, {'M', -30, -2, N, L}},
                   {"gedrueckt 390 250 unten", "bewegt 420 250 unten", "bewegt -30 -2 unten"}, {390, 250}, true},
        Zeigerfall{"the release beyond the region ends what the press began", 1,
                   {{'P', 390, 250, L, L}, {'M', 420, 250, N, L}, {'R', 420, 260, L, N}},
                   {"gedrueckt 390 250 unten", "bewegt 420 250 unten", "losgelassen 420 260"}, {390, 250}, false},
        Zeigerfall{"the right button's press and release are not heard, its moves are, also beyond", 1,
                   {{'M', 50, 50, N, N}, {'P', 50, 50, R, R}, {'M', 450, 50, N, R}, {'R', 450, 50, R, N},
                    {'M', 460, 50, N, N}},
                   {"bewegt 50 50", "bewegt 450 50"}, {50, 50}, false},
        Zeigerfall{"at zoom 2 a listener hears board cells", 2,
                   {{'M', 21, 41, N, N}, {'P', 201, 399, L, L}},
                   {"bewegt 10 20", "gedrueckt 100 199 unten"}, {100, 199}, true},
        Zeigerfall{"over a figure the listener hears first, then the figure's receiver is asked as before", 1,
                   {{'P', 110, 110, L, L}, {'M', 115, 110, N, L}, {'R', 120, 110, L, N}},
                   {"gedrueckt 110 110 unten", "bewegt 115 110 unten", "A f 100 100", "losgelassen 120 110",
                    "V f 100 100", "L f 110 100"}, {120, 110}, false}));
// clang-format on

// Listeners are heard one after another, first added first; one that throws is told and the next
// still hears the event. The board's place of the pointer is read by the loop between events.
TEST(Zeigerhoerer, OneThatThrowsIsToldAndTheOthersStillHear) {
    struct Werfer : ZeigerInterface {
        void MausBewegt(std::int64_t, std::int64_t) override { throw std::runtime_error("kaputt"); }
    };
    auto mal = NeueFlaechenseite();
    std::vector<std::string> protokoll;
    auto hoerer = std::make_shared<Hoerer>();
    hoerer->mal = mal.get();
    hoerer->protokoll = &protokoll;
    mal->WillZeigerinfo(std::make_shared<Werfer>());
    mal->WillZeigerinfo(nullptr);
    mal->WillZeigerinfo(hoerer);
    testing::internal::CaptureStderr();
    {
        Eingabe eingabe(mal);
        eingabe.SetzeGroesse(400, 500);
        eingabe.Bewegt({70, 80, N, N});
        eingabe.Warte();
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "spieltafel: a pointer listener in MausBewegt threw an exception: std::runtime_error: kaputt\n");
    EXPECT_EQ(protokoll, std::vector<std::string>{"bewegt 70 80"});
}

// A recording writes down every move a listener or the pointer's place may hear: over the board
// region with no button held too, beyond it only while a button is held.
TEST(Zeigerhoerer, ARecordingKeepsTheMovesThatReachTheBoard) {
    auto mal = NeueFlaechenseite();
    std::vector<std::string> schritte;
    {
        Eingabe eingabe(mal);
        eingabe.SetzeAufnahme([&](const std::string& s) { schritte.push_back(s); });
        eingabe.SetzeGroesse(400, 500);
        eingabe.Bewegt({50, 60.5F, N, N});
        eingabe.Bewegt({-5, 60, N, N});
        eingabe.Gedrueckt({50, 60, L, L});
        eingabe.Bewegt({-5, 60, N, L});
        eingabe.Losgelassen({-5, 60, L, N});
        eingabe.Warte();
    }
    EXPECT_EQ(schritte,
              (std::vector<std::string>{"bewege 50 60.5", "druecke 50 60", "bewege -5 60", "lasse-los -5 60"}));
}

// A painting program: its listener draws a point wherever the pointer moves while the button is
// held, and its loop shows where the pointer is. On the test board and in a script, a move with
// no button held is a move of the pointer alone.
void malen(Spieltafel& brett) {
    struct Pinsel : ZeigerInterface {
        Spieltafel* brett = nullptr;
        void MausBewegt(std::int64_t x, std::int64_t y) override {
            if (brett->MausUnten()) brett->NeuerPunkt(x, y);
        }
    };
    auto pinsel = std::make_shared<Pinsel>();
    pinsel->brett = &brett;
    brett.WillZeigerinfo(pinsel);
    auto zeiger = brett.NeuerPunkt(0, 0);
    while (brett.Offen()) {
        brett.VerschiebeObjektNach(zeiger, brett.MausX(), brett.MausY() + 100);
        brett.Pause(10);
    }
}

TEST(Zeigerhoerer, TheTestBoardMovesThePointerWithAndWithoutAButton) {
    Pruefbrett pruef(malen);
    pruef.Bewege(Ort::Brett(20, 30));
    pruef.Vergehen(10);
    EXPECT_EQ(pruef.Bild(19, 29, 21, 31), "...\n...\n...\n") << "no button: nothing painted";
    EXPECT_TRUE(pruef.Schwarz(20, 130)) << "the loop saw where the pointer is";
    EXPECT_FALSE(pruef.Brett().MausUnten());
    pruef.Druecke(Ort::Brett(20, 30));
    EXPECT_TRUE(pruef.Brett().MausUnten());
    pruef.Bewege(Ort::Brett(21, 30));
    pruef.Bewege(Ort::Brett(22, 31));
    pruef.LasseLos(Ort::Brett(22, 31));
    pruef.Bewege(Ort::Brett(23, 32));
    EXPECT_EQ(pruef.Bild(19, 29, 23, 32), ".....\n..#..\n...#.\n.....\n") << "painted only while held";
    EXPECT_FALSE(pruef.Brett().MausUnten());
    EXPECT_EQ(stelle(pruef.Brett().MausX(), pruef.Brett().MausY()), "23 32");
}

TEST(Zeigerhoerer, AScriptsMoveWithNoButtonHeldIsAMoveOfThePointerAlone) {
    const test::Ordner ordner;
    const std::string pfad = (ordner.pfad / "malen.skript").string();
    std::ofstream(pfad) << "bewege 40 50\nwarte 10\nerwarte schwarz 40 150\nerwarte weiss 40 50\n"
                           "druecke 40 50\nbewege 41 50\nbewege 42 50\nlasse-los 42 50\nbewege 60 60\n"
                           "erwarte schwarz 41 50\nerwarte schwarz 42 50\nerwarte weiss 60 60\n"
                           "warte 10\nerwarte schwarz 60 160\n";
    std::ostringstream fehler;
    EXPECT_EQ(SpieleSkript(pfad, malen, fehler), 0) << fehler.str();
    EXPECT_EQ(fehler.str(), "");
}

}  // namespace
}  // namespace spieltafel
