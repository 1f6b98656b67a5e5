// The example games malen, schlange and pong played on the test board, whose clock the test owns:
// strokes that paint and a key that wipes them, a snake that turns, grows and ends at the wall or
// on itself, a paddle that only moves sideways and a ball it sends back.

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <utility>

#include <spieltafel/pruefbrett.h>

void malen(spieltafel::Spieltafel& brett);
void schlange(spieltafel::Spieltafel& brett);
void pong(spieltafel::Spieltafel& brett);

namespace {

using spieltafel::Ort;
using spieltafel::Pruefbrett;

// ---- Malen ------------------------------------------------------------------------------------

TEST(Malen, ADragPaintsAlongThePointerAndANewStrokeStartsWhereItIsPressed) {
    Pruefbrett pruef(malen);
    pruef.Ziehe({Ort::Brett(100, 100), Ort::Brett(120, 100), Ort::Brett(150, 130)});
    EXPECT_EQ(pruef.Bild(98, 100, 122, 100), "..#####################..\n");
    EXPECT_TRUE(pruef.Schwarz(135, 115));
    EXPECT_TRUE(pruef.Schwarz(150, 130));
    // Moving with no button held paints nothing; the next stroke is not joined to the last.
    pruef.Bewege(Ort::Brett(300, 300));
    pruef.Ziehe({Ort::Brett(200, 200), Ort::Brett(210, 200)});
    EXPECT_FALSE(pruef.Schwarz(300, 300));
    EXPECT_FALSE(pruef.Schwarz(175, 165)) << "the new stroke was joined to the end of the last";
    EXPECT_EQ(pruef.Bild(199, 200, 211, 200), ".###########.\n");
    // A tap paints a single cell.
    pruef.Tippe(Ort::Brett(50, 400));
    EXPECT_EQ(pruef.Bild(49, 399, 51, 401), "...\n.#.\n...\n");
}

TEST(Malen, TheSpaceBarWipesTheBoardAndPaintingGoesOn) {
    Pruefbrett pruef(malen);
    pruef.Ziehe({Ort::Brett(100, 100), Ort::Brett(120, 100)});
    pruef.Taste("Space");
    pruef.Vergehen(20);
    EXPECT_TRUE(pruef.Figuren().empty());
    EXPECT_FALSE(pruef.Schwarz(110, 100));
    pruef.Ziehe({Ort::Brett(10, 10), Ort::Brett(20, 10)});
    EXPECT_TRUE(pruef.Schwarz(15, 10));
    EXPECT_EQ(pruef.Titel(), "Ziehen malt, Leertaste wischt");
}

// ---- Schlange ---------------------------------------------------------------------------------

std::size_t anzahl(const Pruefbrett& pruef, const std::string& art) {
    const std::vector<spieltafel::Figurangabe> figuren = pruef.Figuren();
    return static_cast<std::size_t>(
        std::count_if(figuren.begin(), figuren.end(), [&](const auto& f) { return f.Art == art; }));
}

constexpr std::int64_t schritt = 150;  // the snake's pace in milliseconds

struct Feld {
    std::int64_t spalte;
    std::int64_t zeile;
    auto operator<=>(const Feld&) const = default;
};

// The fields the snake's pieces fill, read off the figures: a piece is a filled 9 x 9 square.
std::set<Feld> schlangenfelder(const Pruefbrett& pruef) {
    std::set<Feld> felder;
    for (const spieltafel::Figurangabe& f : pruef.Figuren()) {
        if (f.Art == "vollrechteck") felder.insert({(f.X - 1) / 10, (f.Y - 1) / 10});
    }
    return felder;
}

// The field of the food the game printed last.
Feld letztesFutter(const Pruefbrett& pruef) {
    const std::regex form("Futter (\\d+) (\\d+)");
    Feld futter{-1, -1};
    for (const std::string& zeile : pruef.Ausgabe()) {
        std::smatch teile;
        if (std::regex_match(zeile, teile, form)) futter = {std::stoi(teile[1]), std::stoi(teile[2])};
    }
    return futter;
}

// A game of snake played step by step: the test follows where the head is and which way it goes.
struct Schlangenspiel {
    Pruefbrett pruef;
    Feld kopf{8, 20};  // after the first step, which the game takes at once
    std::int64_t dx = 1;
    std::int64_t dy = 0;

    explicit Schlangenspiel(std::int64_t saat) : pruef(schlange, saat) {}

    // Presses the keys, in order, and lets one step pass.
    void schritte(const std::vector<std::string>& tasten = {}) {
        for (const std::string& t : tasten) pruef.Taste(t);
        pruef.Vergehen(schritt);
        for (const std::string& t : tasten) {
            if (dx == 0 && (t == "Left" || t == "Right")) {
                dx = t == "Left" ? -1 : 1;
                dy = 0;
                break;
            }
            if (dy == 0 && (t == "Up" || t == "Down")) {
                dx = 0;
                dy = t == "Up" ? -1 : 1;
                break;
            }
        }
        kopf = {kopf.spalte + dx, kopf.zeile + dy};
    }

    // Steers the head onto the field: first into its row, then along it.
    void steuereNach(Feld ziel) {
        for (int n = 0; n < 200 && kopf != ziel; ++n) {
            std::vector<std::string> tasten;
            if (dy == 0 && kopf.zeile != ziel.zeile) tasten = {ziel.zeile > kopf.zeile ? "Down" : "Up"};
            if (dx == 0 && kopf.zeile == ziel.zeile) tasten = {ziel.spalte > kopf.spalte ? "Right" : "Left"};
            if (dy == 0 && kopf.zeile == ziel.zeile && (ziel.spalte - kopf.spalte) * dx < 0)
                tasten = {kopf.zeile < 48 ? "Down" : "Up"};
            schritte(tasten);
        }
        ASSERT_EQ(kopf, ziel) << "the head never came to the food";
    }
};

TEST(Schlange, TheSnakeCrawlsRightAndTurnsOnEveryArrowKeyInTheOrderTheyCame) {
    Schlangenspiel spiel(1);
    EXPECT_EQ(schlangenfelder(spiel.pruef), (std::set<Feld>{{6, 20}, {7, 20}, {8, 20}}));
    spiel.schritte();
    EXPECT_EQ(schlangenfelder(spiel.pruef), (std::set<Feld>{{7, 20}, {8, 20}, {9, 20}}));
    // Two taps between two steps: the first turns it now, the second at the next step.
    spiel.pruef.Taste("Down");
    spiel.pruef.Taste("Left");
    spiel.pruef.Vergehen(schritt);
    EXPECT_EQ(schlangenfelder(spiel.pruef), (std::set<Feld>{{8, 20}, {9, 20}, {9, 21}}));
    spiel.pruef.Vergehen(schritt);
    EXPECT_EQ(schlangenfelder(spiel.pruef), (std::set<Feld>{{9, 20}, {9, 21}, {8, 21}}));
    // Straight back into itself is no turn: the snake goes on to the left.
    spiel.pruef.Taste("Right");
    spiel.pruef.Vergehen(schritt);
    EXPECT_EQ(schlangenfelder(spiel.pruef), (std::set<Feld>{{9, 21}, {8, 21}, {7, 21}}));
    EXPECT_EQ(spiel.pruef.Titel(), "Punkte: 0");
}

TEST(Schlange, FoodMakesTheSnakeLongerAndCountsAPointAndNewFoodAppears) {
    Schlangenspiel spiel(1);
    const Feld futter = letztesFutter(spiel.pruef);
    ASSERT_NE(futter.spalte, -1) << "no food was printed";
    EXPECT_EQ(anzahl(spiel.pruef, "kreis"), 1U);
    ASSERT_NO_FATAL_FAILURE(spiel.steuereNach(futter));
    EXPECT_EQ(spiel.pruef.Titel(), "Punkte: 1");
    EXPECT_EQ(schlangenfelder(spiel.pruef).size(), 4U);
    EXPECT_TRUE(schlangenfelder(spiel.pruef).contains(futter));
    EXPECT_EQ(anzahl(spiel.pruef, "kreis"), 1U) << "the eaten food stays, or no new one came";
    EXPECT_NE(letztesFutter(spiel.pruef), futter);
    // It stays four long as it crawls on.
    spiel.schritte();
    spiel.schritte();
    EXPECT_EQ(schlangenfelder(spiel.pruef).size(), 4U);
}

TEST(Schlange, TheGameEndsWhenTheHeadLeavesTheBoardAndNotBefore) {
    // clang-format off
    const struct Fall { std::string taste; std::int64_t schritteBisRand; } faelle[] = {
        {"", 38 - 8},      // right: fields up to 38
        {"Up", 20},        // up: rows down to 0
        {"Down", 48 - 20}, // down: rows up to 48
    };
    // clang-format on
    for (const Fall& f : faelle) {
        Schlangenspiel spiel(1);
        if (!f.taste.empty()) spiel.pruef.Taste(f.taste);
        for (std::int64_t n = 0; n < f.schritteBisRand; ++n) spiel.pruef.Vergehen(schritt);
        EXPECT_EQ(spiel.pruef.Titel().rfind("Verloren", 0), std::string::npos) << f.taste << ": over too soon";
        spiel.pruef.Vergehen(schritt);
        EXPECT_EQ(spiel.pruef.Titel().rfind("Verloren! Punkte: ", 0), 0U) << f.taste << ": " << spiel.pruef.Titel();
        const std::vector<std::string> ausgabe = spiel.pruef.Ausgabe();
        ASSERT_FALSE(ausgabe.empty());
        EXPECT_EQ(ausgabe.back().rfind("Verloren mit ", 0), 0U) << f.taste << ": " << ausgabe.back();
    }
}

TEST(Schlange, TheHeadMayTakeTheFieldTheTailLeavesButBitingItselfEndsTheGame) {
    Schlangenspiel spiel(1);
    ASSERT_NO_FATAL_FAILURE(spiel.steuereNach(letztesFutter(spiel.pruef)));
    ASSERT_EQ(schlangenfelder(spiel.pruef).size(), 4U);
    // Four long, a tight turn round puts the head where the tail just was: the game goes on.
    const auto umkehr = [&] {
        const bool waagrecht = spiel.dy == 0;
        const std::string quer = spiel.kopf.zeile < 24 ? "Down" : "Up";
        const std::string zurueck = waagrecht ? (spiel.dx > 0 ? "Left" : "Right") : (spiel.dy > 0 ? "Up" : "Down");
        const std::string seit = spiel.kopf.spalte < 19 ? "Right" : "Left";
        spiel.schritte({waagrecht ? quer : seit});
        spiel.schritte({zurueck});
    };
    umkehr();
    spiel.schritte(
        {spiel.dy == 0 ? (spiel.kopf.zeile < 24 ? "Up" : "Down") : (spiel.kopf.spalte < 19 ? "Left" : "Right")});
    EXPECT_EQ(spiel.pruef.Titel(), "Punkte: 1");
    ASSERT_EQ(schlangenfelder(spiel.pruef).size(), 4U);
    ASSERT_NO_FATAL_FAILURE(spiel.steuereNach(letztesFutter(spiel.pruef)));
    ASSERT_EQ(spiel.pruef.Titel(), "Punkte: 2");
    // Five long, the same turn bites the body.
    umkehr();
    spiel.schritte(
        {spiel.dy == 0 ? (spiel.kopf.zeile < 24 ? "Up" : "Down") : (spiel.kopf.spalte < 19 ? "Left" : "Right")});
    EXPECT_EQ(spiel.pruef.Titel(), "Verloren! Punkte: 2");
}

// ---- Pong -------------------------------------------------------------------------------------

TEST(Pong, ThePaddleDraggedAnywhereMovesOnlySidewaysAndStaysInsideTheFrame) {
    Pruefbrett pruef(pong);
    ASSERT_EQ(pruef.Figur("schlaeger").Y, 470);
    // clang-format off
    const struct Fall { std::int64_t x, y, sollX; } faelle[] = {
        {300, 200, 270},  // up and right: the centre follows sideways only
        {100, 499, 70},   // down and left
        {500, 100, 338},  // beyond the right frame
        {-80, 474, 1},    // beyond the left frame
    };
    // clang-format on
    for (const Fall& f : faelle) {
        pruef.ZieheNach("schlaeger", f.x, f.y);
        EXPECT_EQ(pruef.Figur("schlaeger").X, f.sollX) << f.x << ", " << f.y;
        EXPECT_EQ(pruef.Figur("schlaeger").Y, 470) << f.x << ", " << f.y;
    }
}

// The ball, the one filled circle on the board.
spieltafel::Figurangabe ball(const Pruefbrett& pruef) {
    for (const spieltafel::Figurangabe& f : pruef.Figuren()) {
        if (f.Art == "vollkreis") return f;
    }
    ADD_FAILURE() << "no ball on the board";
    return {};
}

TEST(Pong, TheBallBouncesOffTheWallsAndThePaddleAndAMissCounts) {
    Pruefbrett pruef(pong, 5);
    EXPECT_EQ(pruef.Titel(), "Punkte: 0  Verpasst: 0");
    // The paddle is held under the ball: it falls, comes back up off the paddle, off the top, and
    // again, and never leaves the board's columns.
    std::int64_t vorigY = ball(pruef).Y;
    int wenden = 0;
    for (int n = 0; n < 1000 && wenden < 4; ++n) {
        const spieltafel::Figurangabe b = ball(pruef);
        ASSERT_GE(b.X, 0);
        ASSERT_LE(b.X + 12, 398);
        if (b.Y > 400 && b.Y < 460) pruef.ZieheNach("schlaeger", b.MitteX, 474);
        pruef.Vergehen(20);
        const std::int64_t y = ball(pruef).Y;
        if ((y - vorigY) * (b.Y - vorigY) < 0 || (n > 0 && (y - b.Y) * (b.Y - vorigY) < 0)) ++wenden;
        vorigY = b.Y;
    }
    EXPECT_GE(wenden, 4) << "the ball did not come back twice";
    EXPECT_EQ(pruef.Titel(), "Punkte: 2  Verpasst: 0");
    // The paddle out of the way: the ball falls past it and starts again at the top.
    pruef.ZieheNach("schlaeger", ball(pruef).MitteX < 200 ? 360 : 40, 474);
    for (int n = 0; n < 1000 && pruef.Titel() == "Punkte: 2  Verpasst: 0"; ++n) pruef.Vergehen(20);
    EXPECT_EQ(pruef.Titel(), "Punkte: 2  Verpasst: 1");
    pruef.Vergehen(20);
    EXPECT_EQ(ball(pruef).Y, 33) << "the ball did not start again at the top";
    std::vector<std::string> ausgabe = pruef.Ausgabe();
    std::erase_if(ausgabe, [](const std::string& zeile) { return zeile.rfind("Punkte: ", 0) != 0; });
    EXPECT_EQ(ausgabe,
              (std::vector<std::string>{"Punkte: 1  Verpasst: 0", "Punkte: 2  Verpasst: 0", "Punkte: 2  Verpasst: 1"}));
}

}  // namespace
