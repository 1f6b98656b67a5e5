// Quick flicks from the real X server: a press on the ball, a burst of small moves sent in one go
// with no pause between them, a release. Every move is a drag step of its own and the release's
// position is the last one, so the ball ends exactly at the released pointer less the grab offset
// and its receiver is asked once per step; nothing is merged on the way, at zoom 1 or 2. A quick
// first move, a jump off the figure that was pressed, still grabs that figure.
//
// The drag program's receiver prints every question with the ball's position before the step, so
// the expected lines follow from the moves alone.

#include <gtest/gtest.h>
#include <spieltafel/kreis.h>

#include <cstdio>
#include <cstdlib>
#include <map>

#include "brettblick.h"

namespace e2e {
namespace {

constexpr int kugelradius = 20;

// The picture of the drag program with its ball at (x, y); the mark stays where it was placed.
spieltafel::Matrix mitKugelBei(int x, int y) {
    spieltafel::Matrix m;
    spieltafel::Kreis(x, y, kugelradius).Zeichnen(m);
    spieltafel::Kreis(330, 420, 15).Zeichnen(m);
    return m;
}

struct Punkt {
    int x;
    int y;
};

std::string zeile(const char* frage, Punkt p, const std::string& figur = "kugel") {
    return std::string(frage) + " " + figur + " " + std::to_string(p.x) + " " + std::to_string(p.y);
}

// A flick: so many moves of (dx, dy) pixels each, from a press on the ball's centre.
struct Wurf {
    const char* beschreibung;
    int dx;
    int dy;
    int schritte;
};

// Each flick is thrown there and back again, twice, so that the ball stays in view and every kind
// is seen four times.
const Wurf beiZoomEins[] = {
    {"60 moves of 1 unit to the right", 1, 0, 60},
    {"20 moves of 3 units down", 0, 3, 20},
    {"40 diagonal moves of 1 unit up and left", -1, -1, 40},
    {"10 long moves of 7 units right and 2 up", 7, -2, 10},
};
const Wurf beiZoomZwei[] = {
    {"50 moves of 1 pixel to the left", -1, 0, 50},
    {"20 diagonal moves of 3 pixels up and left", -3, -3, 20},
};

class Wuerfe : public testing::Test {
protected:
    XServer server;
    Programm programm{server, E2E_ZIEHEN};
    Fensterlage fenster;
    Brettlage brett;
    Punkt kugel{150, 200};
    int zoom = 1;

    void SetUp() override {
        ASSERT_EQ(programm.LeseZeile(), "bereit") << programm.Fehlerausgabe();
        const Vergleich v = WarteAufBild(server, mitKugelBei(kugel.x, kugel.y), 1.0F);
        ASSERT_TRUE(v.brett) << programm.Fehlerausgabe();
        ASSERT_EQ(Unterschiede(v.ist, v.soll), "");
        fenster = *v.fenster;
        brett = *v.brett;
    }

    // Throws one flick from the ball's centre and checks every question, the ball's place and the
    // picture; then taps an empty cell, which ends the selection, so the next flick grabs anew.
    // Each key of tasten is pressed in the burst right after the move it is paired with (counted
    // from 1), and its name must be heard right after that move's question.
    void werfe(const Wurf& w, int richtung, const std::string& wer,
               const std::vector<std::pair<int, std::string>>& tasten = {}) {
        const Punkt druck{(kugel.x + kugelradius) * zoom, (kugel.y + kugelradius) * zoom};
        std::vector<std::string> befehl = MausNach(brett, druck.x, druck.y);
        befehl.insert(befehl.end(), {"mousedown", "1"});
        std::vector<Punkt> zuege;
        for (int i = 1; i <= w.schritte; ++i) {
            zuege.push_back({druck.x + i * w.dx * richtung, druck.y + i * w.dy * richtung});
            const std::vector<std::string> zug = MausNach(brett, zuege.back().x, zuege.back().y);
            befehl.insert(befehl.end(), zug.begin(), zug.end());
            for (const auto& [nach, taste] : tasten) {
                if (nach == i) befehl.insert(befehl.end(), {"key", "--delay", "0", taste});
            }
        }
        befehl.insert(befehl.end(), {"mouseup", "1"});

        // The first step is the first move 2 pixels from the press along either axis; it grabs
        // the ball pressed, with the offset of the press's board point. Each later move is a step,
        // asked with the ball where the step before left it; the release is where the last move was.
        const auto brettpunkt = [&](Punkt p) { return Punkt{p.x / zoom, p.y / zoom}; };
        std::size_t erster = 0;
        while (erster + 1 < zuege.size() && std::abs(zuege[erster].x - druck.x) < 2 &&
               std::abs(zuege[erster].y - druck.y) < 2)
            ++erster;
        const Punkt griff = brettpunkt(druck);
        const auto kugelNach = [&](Punkt zeiger) {
            const Punkt b = brettpunkt(zeiger);
            return Punkt{b.x - griff.x + kugel.x, b.y - griff.y + kugel.y};
        };
        std::vector<std::string> erwartet{zeile("Angeklickt", kugel)};
        // The grab does not move the ball: the step after it is asked with the ball where it was.
        for (std::size_t i = erster + 1; i < zuege.size(); ++i)
            erwartet.push_back(zeile("Verschoben", i == erster + 1 ? kugel : kugelNach(zuege[i - 1])));
        const Punkt ende = kugelNach(zuege.back());
        erwartet.push_back(zeile("Losgelassen", ende));
        // The question of move i (from 1) is line i - erster - 1; a key after it comes next. Keys
        // are put in from the last, so that each one's place is still counted in questions alone.
        for (auto t = tasten.rbegin(); t != tasten.rend(); ++t) {
            const auto nachZeile = static_cast<std::ptrdiff_t>(t->first) - static_cast<std::ptrdiff_t>(erster);
            ASSERT_GE(nachZeile, 1) << wer << ": a key before the drag's first step";
            erwartet.insert(erwartet.begin() + nachZeile, "Taste \"" + t->second + "\"");
        }

        server.Xdotool(befehl);
        std::vector<std::string> gefragt;
        while (gefragt.size() < erwartet.size()) {
            const std::optional<std::string> z = programm.LeseZeile(5s);
            if (!z) break;
            gefragt.push_back(*z);
            if (z->starts_with("Losgelassen")) break;
        }
        EXPECT_EQ(gefragt, erwartet) << wer;
        // The next flick starts where the ball really is, so that each flick is judged on its own.
        Punkt gelandet{};
        ASSERT_TRUE(!gefragt.empty() &&
                    std::sscanf(gefragt.back().c_str(), "Losgelassen kugel %d %d", &gelandet.x, &gelandet.y) == 2)
            << wer << ": no release was asked; stderr:\n"
            << programm.Fehlerausgabe();
        EXPECT_EQ(zeile("Losgelassen", gelandet), zeile("Losgelassen", ende))
            << wer << ": the ball did not end under the released pointer less the grab offset";
        const Vergleich v = WarteAufBild(server, mitKugelBei(gelandet.x, gelandet.y), static_cast<float>(zoom));
        EXPECT_EQ(Unterschiede(v.ist, v.soll), "")
            << wer << ": the picture does not show the ball at " << gelandet.x << "," << gelandet.y << " alone";
        kugel = gelandet;

        server.Xdotool(MausNach(brett, 20, 20));
        server.Xdotool({"click", "1"});
    }

    template <std::size_t n>
    void werfeAlle(const Wurf (&wuerfe)[n]) {
        for (int runde = 1; runde <= 2; ++runde) {
            for (const Wurf& w : wuerfe) {
                for (const int richtung : {1, -1}) {
                    if (HasFatalFailure()) return;
                    werfe(w, richtung,
                          std::string(w.beschreibung) + (richtung > 0 ? "" : ", reversed") + " at zoom " +
                              std::to_string(zoom) + ", round " + std::to_string(runde));
                }
            }
        }
    }
};

TEST_F(Wuerfe, EveryQuickMoveIsAStepAndTheBallEndsUnderTheReleasedPointer) {
    werfeAlle(beiZoomEins);
    ASSERT_FALSE(HasFatalFailure());

    // Zoom 2 through the field: a click into it, a 2 typed; the picture shows when it has been taken.
    const int steuerzeileY = (brett.y + brett.hoehe + 4 + fenster.y + fenster.hoehe - 4) / 2;
    server.Xdotool({"mousemove", std::to_string(fenster.x + fenster.breite - 4 - 15), std::to_string(steuerzeileY)});
    server.Xdotool({"click", "1"});
    server.Xdotool({"type", "2"});
    zoom = 2;
    const Vergleich v = WarteAufBild(server, mitKugelBei(kugel.x, kugel.y), 2.0F);
    ASSERT_EQ(Unterschiede(v.ist, v.soll), "") << "not the picture at zoom 2";
    werfeAlle(beiZoomZwei);

    EXPECT_EQ(SchliesseBrett(server, programm), 0) << programm.Fehlerausgabe();
    EXPECT_EQ(programm.RestDerAusgabe(), std::vector<std::string>{});
}

// Keys pressed in the middle of a flick, sent in the same burst as its moves: each one is heard
// between the two steps it came between, none overtakes a move or is overtaken by one.
TEST_F(Wuerfe, KeysAmongTheMovesOfAFlickAreHeardBetweenTheStepsTheyCameBetween) {
    server.Xdotool({"windowfocus", "--sync", std::to_string(fenster.id)});
    const Wurf w{"30 moves of 1 unit with keys among them", 1, 0, 30};
    const std::vector<std::pair<int, std::string>> tasten{{4, "F5"}, {5, "F6"}, {11, "F7"}, {20, "F8"}, {29, "F9"}};
    for (int runde = 1; runde <= 3; ++runde) {
        for (const int richtung : {1, -1}) {
            werfe(w, richtung,
                  std::string(w.beschreibung) + (richtung > 0 ? "" : ", reversed") + ", round " + std::to_string(runde),
                  tasten);
            ASSERT_FALSE(HasFatalFailure());
        }
    }
    EXPECT_EQ(SchliesseBrett(server, programm), 0) << programm.Fehlerausgabe();
}

// A quick first move as a real mouse reports it: one jump from the press, often off the figure
// that was pressed. The pen (radius 4) and the ball (radius 20) are pressed at their centres and
// jump 1 to 40 cells at once, at zoom 1 and 2; the figure pressed is grabbed, and it ends with the
// pressed point under the released pointer. A press beside the pen whose jump lands on it grabs
// nothing. At zoom 2 the figures stay in the board's top-left quarter, which the window shows.
struct Sprung {
    const char* figur;
    int sprungX;  // the first move, in board cells from the press
    int sprungY;
};

// clang-format off
const Sprung spruengeBeiZoomEins[] = {
    {"stift", 2, 0}, {"stift", -2, 0}, {"stift", 5, 0}, {"stift", -5, 0}, {"stift", 10, 10}, {"stift", -10, -10},
    {"stift", 40, 0}, {"stift", -40, 0}, {"kugel", 25, 0}, {"kugel", -25, 0}, {"kugel", 0, 40}, {"kugel", 0, -40},
};
const Sprung spruengeBeiZoomZwei[] = {
    {"stift", 1, 0}, {"stift", -1, 0}, {"stift", 6, -3}, {"stift", -6, 3}, {"stift", 20, 0}, {"stift", -20, 0},
    {"kugel", -30, 0}, {"kugel", 24, 0},
};
// clang-format on

class Spruenge : public testing::Test {
protected:
    XServer server;
    Programm programm{server, E2E_ZIEHEN, {"stift"}};
    Fensterlage fenster;
    Brettlage brett;
    std::map<std::string, Punkt> ecke{{"kugel", {150, 200}}, {"stift", {60, 100}}};
    const std::map<std::string, int> radius{{"kugel", kugelradius}, {"stift", 4}};
    int zoom = 1;

    [[nodiscard]] spieltafel::Matrix bild() const {
        spieltafel::Matrix m = mitKugelBei(ecke.at("kugel").x, ecke.at("kugel").y);
        spieltafel::Kreis(ecke.at("stift").x, ecke.at("stift").y, 4).Zeichnen(m);
        return m;
    }

    void SetUp() override {
        ASSERT_EQ(programm.LeseZeile(), "bereit") << programm.Fehlerausgabe();
        const Vergleich v = WarteAufBild(server, bild(), 1.0F);
        ASSERT_TRUE(v.brett) << programm.Fehlerausgabe();
        ASSERT_EQ(Unterschiede(v.ist, v.soll), "");
        fenster = *v.fenster;
        brett = *v.brett;
    }

    // The centre of a board cell at this zoom, in the board region's pixels.
    [[nodiscard]] int pixel(int zelle) const { return zelle * zoom + zoom / 2; }

    // Press on (druckX, druckY), one move by the jump, one more 3 cells right, release; then a tap
    // on an empty cell, which ends the selection.
    void springe(int druckX, int druckY, int sprungX, int sprungY) {
        std::vector<std::string> befehl = MausNach(brett, pixel(druckX), pixel(druckY));
        befehl.insert(befehl.end(), {"mousedown", "1"});
        for (const auto& [x, y] :
             {std::pair{druckX + sprungX, druckY + sprungY}, std::pair{druckX + sprungX + 3, druckY + sprungY}}) {
            const std::vector<std::string> zug = MausNach(brett, pixel(x), pixel(y));
            befehl.insert(befehl.end(), zug.begin(), zug.end());
        }
        befehl.insert(befehl.end(), {"mouseup", "1"});
        const std::vector<std::string> tippen = MausNach(brett, pixel(20), pixel(20));
        befehl.insert(befehl.end(), tippen.begin(), tippen.end());
        befehl.insert(befehl.end(), {"click", "1"});
        server.Xdotool(befehl);
    }

    void springeAlle(const Sprung* anfang, const Sprung* ende) {
        for (const Sprung* s = anfang; s != ende && !HasFatalFailure(); ++s) {
            const std::string wer = std::string(s->figur) + " jumping " + std::to_string(s->sprungX) + "," +
                                    std::to_string(s->sprungY) + " at zoom " + std::to_string(zoom);
            Punkt& e = ecke[s->figur];
            const int r = radius.at(s->figur);
            springe(e.x + r, e.y + r, s->sprungX, s->sprungY);
            // A jump of one unit is no drag yet: then the move after it is the drag's first step,
            // and the release places the figure from there.
            const bool ersterSchrittGreift = std::abs(s->sprungX * zoom) >= 2 || std::abs(s->sprungY * zoom) >= 2;
            const Punkt vorher = e;
            const Punkt nachher{e.x + s->sprungX + 3, e.y + s->sprungY};
            std::vector<std::string> erwartet{zeile("Angeklickt", vorher, s->figur)};
            if (ersterSchrittGreift) erwartet.push_back(zeile("Verschoben", vorher, s->figur));
            erwartet.push_back(zeile("Losgelassen", ersterSchrittGreift ? nachher : vorher, s->figur));
            std::vector<std::string> gefragt;
            while (gefragt.size() < erwartet.size()) {
                const std::optional<std::string> z = programm.LeseZeile(5s);
                if (!z) break;
                gefragt.push_back(*z);
                if (z->starts_with("Losgelassen")) break;
            }
            EXPECT_EQ(gefragt, erwartet) << wer << "; stderr:\n" << programm.Fehlerausgabe();
            e = nachher;
            const Vergleich v = WarteAufBild(server, bild(), static_cast<float>(zoom));
            ASSERT_EQ(Unterschiede(v.ist, v.soll), "") << wer << ": the figure is not where the press puts it";
        }
    }
};

TEST_F(Spruenge, AQuickFirstMoveGrabsTheFigureThatWasPressed) {
    springeAlle(std::begin(spruengeBeiZoomEins), std::end(spruengeBeiZoomEins));
    ASSERT_FALSE(HasFatalFailure());

    // Beside the pen, 8 cells left of its centre, and a jump onto it and beyond: nothing is asked
    // and nothing moves; the tap on the pen after it is the first question heard.
    const Punkt stift = ecke["stift"];
    springe(stift.x + 4 - 8, stift.y + 4, 8, 0);
    server.Xdotool(MausNach(brett, pixel(stift.x + 4), pixel(stift.y + 4)));
    server.Xdotool({"click", "1"});
    EXPECT_EQ(programm.LeseZeile(), zeile("Angeklickt", stift, "stift"));
    EXPECT_EQ(programm.LeseZeile(), zeile("Losgelassen", stift, "stift"));

    // Zoom 2 through the field: a click into it, a 2 typed; the picture shows when it has been taken.
    const int steuerzeileY = (brett.y + brett.hoehe + 4 + fenster.y + fenster.hoehe - 4) / 2;
    server.Xdotool({"mousemove", std::to_string(fenster.x + fenster.breite - 4 - 15), std::to_string(steuerzeileY)});
    server.Xdotool({"click", "1"});
    server.Xdotool({"type", "2"});
    zoom = 2;
    const Vergleich v = WarteAufBild(server, bild(), 2.0F);
    ASSERT_EQ(Unterschiede(v.ist, v.soll), "") << "not the picture at zoom 2";
    springeAlle(std::begin(spruengeBeiZoomZwei), std::end(spruengeBeiZoomZwei));

    EXPECT_EQ(SchliesseBrett(server, programm), 0) << programm.Fehlerausgabe();
    EXPECT_EQ(programm.RestDerAusgabe(), std::vector<std::string>{});
}

}  // namespace
}  // namespace e2e
