// Figures of a kind of the program's own: their code runs outside the surface's lock and under
// supervision, so a drawing or hit test that throws is told once and the board goes on, and one
// that calls the board from inside does not hold it up.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <spieltafel/spieltafel.h>

#include "aufsicht.h"
#include "flaechenseite.h"
#include "gemeinsam/aufzeichner.h"

namespace spieltafel {
namespace {

using namespace std::chrono_literals;
using test::Aufzeichner;

// A 3 x 3 block at (X, Y); what it does besides, inside its drawing, hit test and moves, the test
// decides before the block is used.
class Klotz : public Geo {
public:
    std::function<void()> beimZeichnen = [] {};
    std::function<void()> beimTreffen = [] {};
    std::function<void()> beimSetzen = [] {};

    [[nodiscard]] std::int64_t GetX() const override { return x; }
    [[nodiscard]] std::int64_t GetY() const override { return y; }
    [[nodiscard]] bool IstEnthalten(std::int64_t px, std::int64_t py) const override {
        beimTreffen();
        return px >= x && px < x + 3 && py >= y && py < y + 3;
    }
    void SetX(std::int64_t neu) override {
        beimSetzen();
        x = neu;
    }
    void SetY(std::int64_t neu) override { y = neu; }
    void Verschieben(std::int64_t dx, std::int64_t dy) override {
        x += dx;
        y += dy;
    }
    void Zeichnen(Matrix& m) const override {
        beimZeichnen();
        for (std::int64_t i = 0; i < 3; ++i) {
            for (std::int64_t j = 0; j < 3; ++j) m.setzePunkt(x + i, y + j);
        }
    }
    [[nodiscard]] std::string String() const override { return "Klotz"; }

private:
    std::atomic<std::int64_t> x{100};
    std::atomic<std::int64_t> y{100};
};

// Runs schritte on a thread of its own; a board that deadlocks is reported and ends the test run,
// as nothing else could end the thread that waits.
void ohneStillstand(const std::function<void()>& schritte) {
    std::mutex sperre;
    std::condition_variable fertig;
    bool zuEnde = false;
    std::thread faden([&] {
        schritte();
        const std::lock_guard lock(sperre);
        zuEnde = true;
        fertig.notify_all();
    });
    std::unique_lock lock(sperre);
    if (!fertig.wait_for(lock, 20s, [&] { return zuEnde; })) {
        ADD_FAILURE() << "the board stood still: program code was called under its lock";
        std::fprintf(stderr, "the board stood still\n");
        std::_Exit(1);
    }
    lock.unlock();
    faden.join();
}

int zaehle(const std::string& text, const std::string& teil) {
    int n = 0;
    for (auto p = text.find(teil); p != std::string::npos; p = text.find(teil, p + 1)) ++n;
    return n;
}

TEST(Eigenart, ADrawingOrHitTestThatThrowsIsToldOnceAndTheBoardGoesOn) {
    Flaechenseite mal;
    auto zeichner = std::make_shared<Klotz>();
    zeichner->beimZeichnen = [] { throw std::runtime_error("Zeichnen kaputt"); };
    auto getroffen = std::make_shared<Klotz>();
    getroffen->beimTreffen = [] { throw std::runtime_error("Treffen kaputt"); };
    auto empfaenger = std::make_shared<Aufzeichner>();
    testing::internal::CaptureStderr();
    mal.Hinzu(zeichner);
    mal.NeuesElementHinzu(empfaenger, "klotz", getroffen);
    for (int i = 0; i < 3; ++i) {
        mal.NeuZeichen();
        (void)mal.Matrix();
        mal.Tapped({101, 101});
        mal.Dragged({101, 101});
        mal.DragEnd();
    }
    const std::string fehler = testing::internal::GetCapturedStderr();
    EXPECT_EQ(zaehle(fehler, "in Zeichnen threw an exception: std::runtime_error: Zeichnen kaputt\n"), 1) << fehler;
    EXPECT_EQ(zaehle(fehler, "in IstEnthalten threw an exception: std::runtime_error: Treffen kaputt\n"), 1) << fehler;
    EXPECT_NE(fehler.find("spieltafel: the program's own figure kind spieltafel::(anonymous namespace)::Klotz in "),
              std::string::npos)
        << fehler;
    EXPECT_TRUE(empfaenger->fragen.empty()) << "a hit test that threw hit nothing";
    EXPECT_TRUE(AusnahmeGemeldet());
    // The block whose hit test throws still draws; the one whose drawing throws draws nothing.
    EXPECT_TRUE(mal.Matrix()->Gesetzt(101, 101));
    zeichner->beimZeichnen = [] {};
    mal.VerschiebeObjektNach(zeichner, 200, 200);
    EXPECT_TRUE(mal.Matrix()->Gesetzt(201, 201)) << "drawn once its drawing works again";
}

// The figure's code asks the board something (as a figure that looks at the keys would) in every
// call the board makes into it: drawing, hit test, its place being set by a drag.
TEST(Eigenart, CodeOfAFigureMayCallTheBoardFromInside) {
    Flaechenseite mal;
    auto klotz = std::make_shared<Klotz>();
    const auto frage = [&] { (void)mal.TasteUnten("LeftShift"), (void)mal.Klickbar(); };
    klotz->beimZeichnen = frage;
    klotz->beimTreffen = frage;
    klotz->beimSetzen = frage;
    auto empfaenger = std::make_shared<Aufzeichner>();
    ohneStillstand([&] {
        mal.NeuesElementHinzu(empfaenger, "klotz", klotz);
        mal.Tapped({101, 101});
        mal.Dragged({101, 101}, {101, 101});
        mal.Dragged({151, 121});
        mal.DragEnd();
        mal.NeuZeichen();
        (void)mal.Matrix();
    });
    EXPECT_EQ(empfaenger->fragen, (std::vector<std::string>{"A klotz 100 100", "L klotz 100 100", "A klotz 100 100",
                                                            "V klotz 100 100", "L klotz 150 120"}));
    const auto zellen = mal.Matrix();
    EXPECT_TRUE(zellen->Gesetzt(151, 121)) << "drawn where the drag put it";
    EXPECT_FALSE(zellen->Gesetzt(101, 101)) << "nothing left where it was";
}

}  // namespace
}  // namespace spieltafel
