// The board's input without a window: raw presses, moves and releases become gestures, and every
// receiver and listener runs on the event thread, one event at a time and in order.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <tuple>

#include <spieltafel/spieltafel.h>

#include "aufsicht.h"
#include "eingabe.h"
#include "flaechenseite.h"
#include "gemeinsam/aufzeichner.h"

namespace spieltafel {
namespace {

using namespace std::chrono_literals;
using test::Aufzeichner;

struct Gestenfall {
    const char* beschreibung;
    // P press, M move, R release: position, the button that changed, the buttons held afterwards.
    std::vector<std::tuple<char, float, float, unsigned, unsigned>> ereignisse;
    std::vector<std::string> fragen;
    std::pair<std::int64_t, std::int64_t> ende;  // the figure's corner afterwards
};

void PrintTo(const Gestenfall& f, std::ostream* os) { *os << f.beschreibung; }

class Gesten : public testing::TestWithParam<Gestenfall> {};

constexpr unsigned L = LinkerKnopf;
constexpr unsigned R = RechterKnopf;
constexpr unsigned M = MittlererKnopf;
constexpr unsigned N = KeinKnopf;

// A 41 x 41 square at (100, 100) on a board region of 400 x 500.
TEST_P(Gesten, PressMoveAndReleaseBecomeTheRightQuestions) {
    auto mal = NeueFlaechenseite();
    auto empfaenger = std::make_shared<Aufzeichner>();
    auto figur = mal->NeuesRechteckInteraktiv(empfaenger, "f", 100, 100, 40, 40);
    Gestenerkennung gesten(mal);
    for (const auto& [art, x, y, knopf, gehalten] : GetParam().ereignisse) {
        const Zeigerknopf e{x, y, knopf, gehalten};
        if (art == 'P') {
            gesten.Gedrueckt(e);
        } else if (art == 'M') {
            gesten.Bewegt(e);
        } else {
            gesten.Losgelassen(e, 400, 500);
        }
    }
    EXPECT_EQ(empfaenger->fragen, GetParam().fragen);
    EXPECT_EQ(std::make_pair(figur->GetX(), figur->GetY()), GetParam().ende);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Tabelle, Gesten,
    testing::Values(
        Gestenfall{"a move of 1.9 units stays a tap at the release position",
                   {{'P', 110, 110, L, L}, {'M', 111.9F, 110, N, L}, {'R', 111.9F, 110, L, N}},
                   {"A f 100 100", "L f 100 100"}, {100, 100}},
        Gestenfall{"a move of 2 units is a drag; its release ends it and is no tap",
                   {{'P', 110, 110, L, L}, {'M', 112, 110, N, L}, {'M', 120, 130, N, L}, {'R', 120, 130, L, N}},
                   {"A f 100 100", "V f 100 100", "L f 110 120"}, {110, 120}},
        Gestenfall{"a release away from the last move is the drag's last step: the figure ends under it",
                   {{'P', 110, 110, L, L}, {'M', 112, 110, N, L}, {'M', 120, 130, N, L}, {'R', 124, 135, L, N}},
                   {"A f 100 100", "V f 100 100", "V f 110 120", "L f 114 125"}, {114, 125}},
        Gestenfall{"the right button alone never drags and its tap asks nobody",
                   {{'P', 110, 110, R, R}, {'M', 130, 140, N, R}, {'R', 130, 140, R, N}}, {}, {100, 100}},
        Gestenfall{"the middle button drags; the pressed point ends under the released pointer",
                   {{'P', 110, 110, M, M}, {'M', 115, 110, N, M}, {'R', 115, 110, M, N}},
                   {"A f 100 100", "L f 100 100"}, {105, 100}},
        // After a drag no release is a tap: the tap that follows only frees the surface, the next one asks.
        Gestenfall{"a second button during a gesture belongs to it; the first release ends the drag",
                   {{'P', 110, 110, L, L}, {'M', 115, 110, N, L}, {'P', 115, 110, R, L | R},
                    {'R', 115, 110, R, L}, {'R', 115, 110, L, N},
                    {'P', 110, 110, L, L}, {'R', 110, 110, L, N}, {'P', 110, 110, L, L}, {'R', 110, 110, L, N}},
                   {"A f 100 100", "L f 100 100", "A f 105 100", "L f 105 100"}, {105, 100}},
        Gestenfall{"the drag's own button released first: the last release is no tap",
                   {{'P', 110, 110, L, L}, {'M', 115, 110, N, L}, {'P', 115, 110, R, L | R},
                    {'R', 115, 110, L, R}, {'R', 115, 110, R, N},
                    {'P', 110, 110, L, L}, {'R', 110, 110, L, N}, {'P', 110, 110, L, L}, {'R', 110, 110, L, N}},
                   {"A f 100 100", "L f 100 100", "A f 105 100", "L f 105 100"}, {105, 100}},
        Gestenfall{"a middle-button drag with the left pressed during it: the last release is no tap",
                   {{'P', 110, 110, M, M}, {'M', 115, 110, N, M}, {'P', 115, 110, L, M | L},
                    {'R', 115, 110, M, L}, {'R', 115, 110, L, N},
                    {'P', 110, 110, L, L}, {'R', 110, 110, L, N}, {'P', 110, 110, L, L}, {'R', 110, 110, L, N}},
                   {"A f 100 100", "L f 100 100", "A f 105 100", "L f 105 100"}, {105, 100}},
        Gestenfall{"a drag's release is no tap; a tap after it frees the surface, the next one asks",
                   {{'P', 110, 110, L, L}, {'M', 115, 110, N, L}, {'R', 115, 110, L, N},
                    {'P', 110, 110, L, L}, {'R', 110, 110, L, N}, {'P', 110, 110, L, L}, {'R', 110, 110, L, N}},
                   {"A f 100 100", "L f 100 100", "A f 105 100", "L f 105 100"}, {105, 100}},
        Gestenfall{"a release outside the board region after no drag is no tap",
                   {{'P', 110, 110, L, L}, {'R', -0.6F, 110, L, N}}, {}, {100, 100}},
        Gestenfall{"a move without a press does nothing", {{'M', 130, 130, N, L}, {'R', 130, 130, L, N}}, {},
                   {100, 100}}));
// clang-format on

struct Randfall {
    float x;
    bool getippt;
};

void PrintTo(const Randfall& f, std::ostream* os) { *os << "released at " << f.x; }

class Bereichsrand : public testing::TestWithParam<Randfall> {};

// Whether a release is inside the board region (400 units wide) is decided at the nearest unit,
// halves upward: a release just off an edge is on it. A bar across the whole width and beyond
// tells whether the release tapped.
TEST_P(Bereichsrand, AReleaseRoundsToTheNearestUnit) {
    const Randfall& f = GetParam();
    auto mal = NeueFlaechenseite();
    auto empfaenger = std::make_shared<Aufzeichner>();
    mal->NeuesRechteckInteraktiv(empfaenger, "balken", -10, 100, 420, 40);
    Gestenerkennung gesten(mal);
    gesten.Gedrueckt({f.x, 120, L, L});
    gesten.Losgelassen({f.x, 120, L, N}, 400, 500);
    EXPECT_EQ(!empfaenger->fragen.empty(), f.getippt);
}

INSTANTIATE_TEST_SUITE_P(Tabelle, Bereichsrand,
                         testing::Values(Randfall{-0.3F, true}, Randfall{-0.5F, true}, Randfall{-0.6F, false},
                                         Randfall{399.4F, true}, Randfall{399.6F, false}));

// A quick first move: a real mouse reports it as one jump, often off the figure that was pressed.
struct Wurffall {
    const char* figur;
    char art;  // 'K' circle (x, y, r), 'R' rectangle (x, y, b, h)
    std::int64_t x, y, a, b;
    float zoom;
    // The press and the first move, in board cells from the press; a second move of 3 cells
    // further right and the release follow.
    std::int64_t druckX, druckY, sprungX, sprungY;
    bool gegriffen;
};

void PrintTo(const Wurffall& f, std::ostream* os) {
    *os << f.figur << " at zoom " << f.zoom << ", pressed at " << f.druckX << "," << f.druckY << ", first move "
        << f.sprungX << "," << f.sprungY;
}

class Wuerfe : public testing::TestWithParam<Wurffall> {};

// The figure pressed is the figure grabbed, and the pressed point stays under the pointer: the
// figure ends where the release puts that point. A drag begun beside every figure grabs nothing.
TEST_P(Wuerfe, ADragGrabsTheFigureThatWasPressed) {
    const Wurffall& f = GetParam();
    auto mal = NeueFlaechenseite();
    mal->setzeZoom(f.zoom);
    auto empfaenger = std::make_shared<Aufzeichner>();
    std::shared_ptr<Geo> figur;
    if (f.art == 'K') {
        figur = mal->NeuerKreisInteraktiv(empfaenger, "f", f.x, f.y, f.a);
    } else {
        figur = mal->NeuesRechteckInteraktiv(empfaenger, "f", f.x, f.y, f.a, f.b);
    }
    // The centre of a cell at this zoom, in logical units.
    const auto ort = [&](std::int64_t zelle) { return (static_cast<float>(zelle) + 0.5F) * f.zoom; };
    const std::int64_t losX = f.druckX + f.sprungX + 3;
    const std::int64_t losY = f.druckY + f.sprungY;
    Gestenerkennung gesten(mal);
    gesten.Gedrueckt({ort(f.druckX), ort(f.druckY), L, L});
    gesten.Bewegt({ort(f.druckX + f.sprungX), ort(f.druckY + f.sprungY), N, L});
    gesten.Bewegt({ort(losX), ort(losY), N, L});
    gesten.Losgelassen({ort(losX), ort(losY), L, N}, 800, 1000);
    if (f.gegriffen) {
        EXPECT_EQ(figur->GetX(), f.x + losX - f.druckX);
        EXPECT_EQ(figur->GetY(), f.y + losY - f.druckY);
        ASSERT_FALSE(empfaenger->fragen.empty());
        EXPECT_EQ(empfaenger->fragen.front(), "A f " + std::to_string(f.x) + " " + std::to_string(f.y));
        EXPECT_EQ(mal->DragX(), f.druckX - f.x);
        EXPECT_EQ(mal->DragY(), f.druckY - f.y);
    } else {
        EXPECT_EQ(std::make_pair(figur->GetX(), figur->GetY()), std::make_pair(f.x, f.y));
        EXPECT_TRUE(empfaenger->fragen.empty());
        EXPECT_FALSE(mal->Dragging());
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Tabelle, Wuerfe,
    testing::Values(
        // A pen of radius 4 pressed at its centre (104, 104).
        Wurffall{"pen", 'K', 100, 100, 4, 0, 1, 104, 104, 1, 0, true},
        Wurffall{"pen", 'K', 100, 100, 4, 0, 1, 104, 104, 5, 0, true},
        Wurffall{"pen", 'K', 100, 100, 4, 0, 1, 104, 104, 10, -7, true},
        Wurffall{"pen", 'K', 100, 100, 4, 0, 1, 104, 104, 40, 0, true},
        Wurffall{"pen", 'K', 100, 100, 4, 0, 2, 104, 104, 1, 0, true},
        Wurffall{"pen", 'K', 100, 100, 4, 0, 2, 104, 104, 5, 5, true},
        Wurffall{"pen", 'K', 100, 100, 4, 0, 2, 104, 104, -40, 0, true},
        // The ball of the throwing game, radius 10, pressed 3 cells right of its centre.
        Wurffall{"ball", 'K', 35, 358, 10, 0, 1, 48, 368, 10, 0, true},
        Wurffall{"ball", 'K', 35, 358, 10, 0, 1, 48, 368, 20, -6, true},
        Wurffall{"ball", 'K', 35, 358, 10, 0, 1, 48, 368, 40, -40, true},
        Wurffall{"ball", 'K', 35, 358, 10, 0, 2, 48, 368, 12, 0, true},
        // A large square pressed near its corner, and a jump that stays on it.
        Wurffall{"square", 'R', 100, 100, 40, 40, 1, 102, 139, 30, 30, true},
        Wurffall{"square", 'R', 100, 100, 40, 40, 2, 139, 101, 20, 0, true},
        // Pressed beside the figure, the first move lands on it: nothing is grabbed.
        Wurffall{"pen beside", 'K', 100, 100, 4, 0, 1, 94, 104, 10, 0, false},
        Wurffall{"pen beside", 'K', 100, 100, 4, 0, 2, 94, 104, 10, 0, false},
        Wurffall{"square beside", 'R', 100, 100, 40, 40, 1, 90, 120, 20, 0, false}));
// clang-format on

// A press at one zoom and a drag at another: the press's cell is taken at the zoom of the press,
// and the trace tells where the drag was pressed.
TEST(Wurf, ThePressIsConvertedAtTheZoomOfThePress) {
    auto mal = NeueFlaechenseite();
    auto empfaenger = std::make_shared<Aufzeichner>();
    auto stift = mal->NeuerKreisInteraktiv(empfaenger, "stift", 100, 100, 4);
    std::vector<std::string> spur;
    mal->SetzeSpur([&](const std::string& zeile) { spur.push_back(zeile); });
    Gestenerkennung gesten(mal);
    gesten.Gedrueckt({104.5F, 104.5F, L, L});
    mal->setzeZoom(2);
    gesten.Bewegt({300, 300, N, L});
    gesten.Losgelassen({300, 300, L, N}, 800, 1000);
    EXPECT_EQ(empfaenger->fragen, (std::vector<std::string>{"A stift 100 100", "L stift 100 100"}));
    EXPECT_EQ(std::make_pair(stift->GetX(), stift->GetY()), std::make_pair(std::int64_t{146}, std::int64_t{146}));
    ASSERT_FALSE(spur.empty());
    EXPECT_EQ(spur.front(),
              "drag step at 150,150 (pressed at 104,104): grabs \"stift\", MitMausAngeklickt -> true, at 100,100, "
              "later steps keep the pointer 4,4 from its corner");
}

// A receiver that blocks until the test lets it go, and says when it has started.
class Sperrer : public MausInterface {
public:
    std::mutex sperre;
    std::condition_variable wecker;
    bool begonnen = false;
    bool frei = false;

    bool MitMausAngeklickt(const std::string&, std::int64_t, std::int64_t) override {
        std::unique_lock lock(sperre);
        begonnen = true;
        wecker.notify_all();
        wecker.wait(lock, [&] { return frei; });
        return true;
    }
    bool MitMausLosgelassen(const std::string&, std::int64_t, std::int64_t) override { return true; }
    bool MitMausVerschoben(const std::string&, std::int64_t, std::int64_t) override { return true; }

    void warteAufBeginn() {
        std::unique_lock lock(sperre);
        wecker.wait(lock, [&] { return begonnen; });
    }
    void gibFrei() {
        std::lock_guard lock(sperre);
        frei = true;
        wecker.notify_all();
    }
};

TEST(Ereignisfaden, AReceiverThatWaitsHoldsBackOnlyFurtherInput) {
    auto mal = NeueFlaechenseite();
    auto sperrer = std::make_shared<Sperrer>();
    mal->NeuerKreisInteraktiv(sperrer, "ball", 100, 100, 10);
    Eingabe eingabe(mal);
    eingabe.SetzeGroesse(400, 500);
    eingabe.Gedrueckt({110, 110, L, L});
    eingabe.Losgelassen({110, 110, L, N});
    sperrer->warteAufBeginn();
    // The thread that hands the events over is free: it adds a figure and reads the picture while
    // the receiver still waits.
    mal->NeuesRechteck(300, 300, 10, 10);
    EXPECT_TRUE(mal->Matrix()->Gesetzt(300, 300));
    // A key given now waits for the receiver; it is heard after it, in order.
    struct Lauscher : TastaturInterface {
        std::vector<std::string> namen;
        void TasteGedrueckt(const std::string& name) override { namen.push_back(name); }
    };
    auto lauscher = std::make_shared<Lauscher>();
    mal->WillTasteninfo(lauscher);
    eingabe.Taste({"Left"});
    sperrer->gibFrei();
    eingabe.Warte();
    EXPECT_EQ(lauscher->namen, std::vector<std::string>{"Left"});
}

TEST(Ereignisfaden, ClosingDoesNotWaitForAReceiverThatStillRuns) {
    auto mal = NeueFlaechenseite();
    auto sperrer = std::make_shared<Sperrer>();
    mal->NeuerKreisInteraktiv(sperrer, "ball", 100, 100, 10);
    const auto vorher = std::chrono::steady_clock::now();
    {
        Eingabe eingabe(mal);
        eingabe.SetzeGroesse(400, 500);
        eingabe.Gedrueckt({110, 110, L, L});
        eingabe.Losgelassen({110, 110, L, N});
        sperrer->warteAufBeginn();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - vorher, 2s);
    // Let the detached event thread finish its event; it touches only what it holds itself.
    sperrer->gibFrei();
}

// What runs after an input (the window shows there what the input changed) runs also where the
// library's own change is followed by program code in the same input, which may go on for long: a
// release away from the last move is the drag's last step, and its move is seen before the release
// is asked about.
TEST(NachEreignis, SeesTheLibrarysChangeBeforeTheProgramCodeThatFollowsIt) {
    auto mal = NeueFlaechenseite();
    using Ort = std::pair<std::int64_t, std::int64_t>;
    struct Empfaenger : MausInterface {
        std::function<void()> beimLoslassen;
        std::atomic<bool> hierGelaufen{false};
        const Eingabe* eingabe = nullptr;
        bool MitMausAngeklickt(const std::string&, std::int64_t, std::int64_t) override { return true; }
        bool MitMausVerschoben(const std::string&, std::int64_t, std::int64_t) override {
            hierGelaufen = eingabe->LaeuftHier();
            return true;
        }
        bool MitMausLosgelassen(const std::string&, std::int64_t, std::int64_t) override {
            beimLoslassen();
            return true;
        }
    };
    auto empfaenger = std::make_shared<Empfaenger>();
    auto figur = mal->NeuesRechteckInteraktiv(empfaenger, "f", 100, 100, 40, 40);
    Eingabe eingabe(mal);
    empfaenger->eingabe = &eingabe;
    eingabe.SetzeGroesse(400, 500);
    // Both run on the event thread alone.
    std::vector<Ort> gesehen;
    std::optional<Ort> vorDemLoslassen;
    eingabe.SetzeNachEreignis([&] { gesehen.emplace_back(figur->GetX(), figur->GetY()); });
    empfaenger->beimLoslassen = [&] { vorDemLoslassen = gesehen.back(); };
    eingabe.Gedrueckt({110, 110, L, L});
    eingabe.Bewegt({112, 110, N, L});
    eingabe.Bewegt({120, 130, N, L});
    eingabe.Losgelassen({124, 135, L, N});
    eingabe.Warte();
    eingabe.SetzeNachEreignis(nullptr);
    EXPECT_EQ(vorDemLoslassen, Ort(114, 125)) << "the last step's move was not seen before the release's receiver";
    EXPECT_EQ(gesehen.back(), Ort(114, 125));
    EXPECT_TRUE(empfaenger->hierGelaufen) << "a receiver runs on the input's event thread";
    EXPECT_FALSE(eingabe.LaeuftHier());
}

// A receiver or listener that throws is reported by name, its answer counts as false, and the
// board goes on.
TEST(Ausnahmen, AreCaughtAtTheLibrarysEdgeAndNamed) {
    struct Werfer : MausInterface {
        bool MitMausAngeklickt(const std::string&, std::int64_t, std::int64_t) override { return true; }
        bool MitMausLosgelassen(const std::string&, std::int64_t, std::int64_t) override { return true; }
        bool MitMausVerschoben(const std::string&, std::int64_t, std::int64_t) override {
            throw std::runtime_error("kaputt");
        }
    };
    struct WerfenderLauscher : TastaturInterface {
        void TasteGedrueckt(const std::string&) override { throw 42; }
    };
    Flaechenseite mal;
    auto ball = mal.NeuerKreisInteraktiv(std::make_shared<Werfer>(), "ball", 100, 100, 10);
    mal.WillTasteninfo(std::make_shared<WerfenderLauscher>());
    testing::internal::CaptureStderr();
    mal.Dragged({110, 110});
    mal.Dragged({150, 150});
    mal.taste({"A"});
    const std::string fehler = testing::internal::GetCapturedStderr();
    EXPECT_NE(fehler.find("spieltafel: the receiver of figure \"ball\" in MitMausVerschoben threw an exception: "
                          "std::runtime_error: kaputt\n"),
              std::string::npos)
        << fehler;
    EXPECT_NE(fehler.find("spieltafel: a key listener in TasteGedrueckt(\"A\") threw something that is not a "
                          "std::exception (int)\n"),
              std::string::npos)
        << fehler;
    EXPECT_EQ(ball->GetX(), 100) << "the refused step leaves the ball";
    EXPECT_TRUE(AusnahmeGemeldet());
}

// The watcher of program code names a call that holds on, once, also when it comes after many
// quick calls and inside another; a quick call is never named, and the outer call is named once the
// inner one has ended.
TEST(Aufsicht, NamesEachCallThatHoldsOnOnceAndNoQuickOne) {
    auto zaehle = [](const std::string& text, const std::string& teil) {
        int n = 0;
        for (auto p = text.find(teil); p != std::string::npos; p = text.find(teil, p + 1)) ++n;
        return n;
    };
    testing::internal::CaptureStderr();
    for (int i = 0; i < 1000; ++i) {
        const Aufsicht kurz("a quick call");
    }
    {
        const Aufsicht aussen("the outer call");
        std::this_thread::sleep_for(500ms);
        {
            const Aufsicht lang("the inner call");
            std::this_thread::sleep_for(Geduld + 300ms);
        }
        std::this_thread::sleep_for(1s);
    }
    const std::string fehler = testing::internal::GetCapturedStderr();
    EXPECT_EQ(zaehle(fehler, "spieltafel: the inner call has held back all input for more than 2 seconds"), 1)
        << fehler;
    EXPECT_EQ(zaehle(fehler, "spieltafel: the outer call has held back all input"), 1) << fehler;
    EXPECT_EQ(zaehle(fehler, "quick"), 0) << fehler;
}

}  // namespace
}  // namespace spieltafel
