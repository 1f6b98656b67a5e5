// Whether two figures touch: their boxes, the smallest rectangles holding every cell each draws,
// share a cell. The library's kinds are measured from their values, far off the board too; a
// program's own kind by the cells it draws on the board, its code run outside the board's lock.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <spieltafel/spieltafel.h>

#include "aufsicht.h"
#include "ausgabe.h"
#include "brettseite.h"
#include "figurkasten.h"

namespace spieltafel {
namespace {

constexpr std::int64_t kleinst = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t groesst = std::numeric_limits<std::int64_t>::max();

using Platzierung = std::function<std::shared_ptr<Geo>(Spieltafel&)>;

Platzierung kreis(std::int64_t x, std::int64_t y, std::int64_t r) {
    return [=](Spieltafel& b) { return b.NeuerKreis(x, y, r); };
}
Platzierung rechteck(std::int64_t x, std::int64_t y, std::int64_t breite, std::int64_t hoehe) {
    return [=](Spieltafel& b) { return b.NeuesRechteck(x, y, breite, hoehe); };
}
Platzierung punkt(std::int64_t x, std::int64_t y) {
    return [=](Spieltafel& b) { return b.NeuerPunkt(x, y); };
}
Platzierung text(std::int64_t x, std::int64_t y, std::string s) {
    return [=](Spieltafel& b) { return b.NeuerText(x, y, s); };
}
Platzierung linie(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
    return [=](Spieltafel& b) { return b.NeueLinie(x1, y1, x2, y2); };
}

struct Beruehrfall {
    std::string name;
    Platzierung a;
    Platzierung b;
    bool beruehrt;
};

void PrintTo(const Beruehrfall& f, std::ostream* os) { *os << f.name; }

class Beruehrung : public testing::TestWithParam<Beruehrfall> {};

TEST_P(Beruehrung, IsWhetherTheBoxesShareACell) {
    const Beruehrfall& f = GetParam();
    Brettseite brett;
    const auto a = f.a(brett);
    const auto b = f.b(brett);
    EXPECT_EQ(brett.Beruehrt(a, b), f.beruehrt);
    EXPECT_EQ(brett.Beruehrt(b, a), f.beruehrt) << "in the other order";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Figuren, Beruehrung,
    testing::Values(
        // Circle (10, 10, 5): columns and rows 10 to 20, the enclosing square.
        Beruehrfall{"KreiseAnEinerEcke", kreis(10, 10, 5), kreis(20, 20, 5), true},
        Beruehrfall{"KreiseNebeneinander", kreis(10, 10, 5), kreis(21, 10, 5), false},
        Beruehrfall{"KreisUndPunktInDerEcke", kreis(10, 10, 5), punkt(10, 10), true},
        Beruehrfall{"KreisRadius0IstEinPunkt", kreis(7, 7, 0), punkt(7, 7), true},
        Beruehrfall{"KreisRadius0DanebenNicht", kreis(7, 7, 0), punkt(8, 7), false},
        // Two boxes of width 50 at x = 0 and x = 50 share column 50.
        Beruehrfall{"RechteckeTeilenEineSpalte", rechteck(0, 0, 50, 10), rechteck(50, 0, 50, 10), true},
        Beruehrfall{"RechteckeDicht", rechteck(0, 0, 50, 10), rechteck(51, 0, 50, 10), false},
        Beruehrfall{"RechteckUmschliesstPunkt", rechteck(0, 0, 100, 100), punkt(50, 50), true},
        // A negative Breite draws the sides at X and X + Breite: columns 5 to 10.
        Beruehrfall{"RechteckNegativeBreiteLinks", rechteck(10, 10, -5, 5), punkt(5, 15), true},
        Beruehrfall{"RechteckNegativeBreiteRechts", rechteck(10, 10, -5, 5), punkt(11, 10), false},
        Beruehrfall{"RechteckNegativeHoeheOben", rechteck(10, 10, 5, -5), punkt(15, 5), true},
        Beruehrfall{"RechteckBeideNegativ", rechteck(10, 10, -5, -5), rechteck(0, 0, 20, 20), false},
        Beruehrfall{"KreisNegativ", kreis(10, 10, -3), rechteck(0, 0, 20, 20), false},
        // "Hi" at (10, 20): black cells in columns 10 to 19 and rows 12 to 17.
        Beruehrfall{"TextLetzteSchwarzeSpalte", text(10, 20, "Hi"), punkt(19, 17), true},
        Beruehrfall{"TextLeereSpalteDanach", text(10, 20, "Hi"), punkt(20, 17), false},
        Beruehrfall{"TextZeileUnterDenBuchstaben", text(10, 20, "Hi"), punkt(10, 18), false},
        Beruehrfall{"TextOberZeile", text(10, 20, "Hi"), punkt(10, 12), true},
        Beruehrfall{"TextUnterlaenge", text(0, 20, "g"), punkt(2, 19), true},
        // The dots of an umlaut are its top row; a blank character at either end adds nothing.
        Beruehrfall{"TextUmlautPunkte", text(0, 20, " \xC3\x9C "), punkt(8, 12), true},
        Beruehrfall{"TextLeerzeichenAmEnde", text(0, 20, " \xC3\x9C "), punkt(14, 14), false},
        Beruehrfall{"TextNurLeerzeichen", text(0, 20, "  \xC3\xA9"), rechteck(0, 0, 50, 50), false},
        Beruehrfall{"TextLeer", text(0, 20, ""), rechteck(0, 0, 50, 50), false},
        // Every cell of a line lies in the box of its ends.
        Beruehrfall{"LinieEcke", linie(0, 0, 10, 5), punkt(10, 0), true},
        Beruehrfall{"LinieDaneben", linie(0, 0, 10, 5), punkt(11, 0), false},
        Beruehrfall{"LinieRueckwaerts", linie(10, 5, 0, 0), punkt(0, 5), true},
        // Off the board and beyond the 64-bit range: X + 2 Radius = 3 (2^63 - 1).
        Beruehrfall{"KreisJenseitsUndPunkt", kreis(groesst, groesst, groesst), punkt(groesst, groesst), true},
        Beruehrfall{"KreisMitUeberlaufUndPunkt", kreis(groesst - 10, 0, groesst), punkt(groesst, groesst), true},
        Beruehrfall{"KreisWeitRechtsNichtAmBrett", kreis(groesst, 0, groesst), punkt(398, 10), false},
        Beruehrfall{"RiesigerKreisUmDasBrett", kreis(kleinst, kleinst, groesst), punkt(200, 250), true},
        Beruehrfall{"RechteckBisJenseits", rechteck(groesst, 0, groesst, 10), punkt(groesst, 5), true},
        Beruehrfall{"RechteckBisMinusEins", rechteck(kleinst, 0, groesst, 0), punkt(-1, 0), true},
        Beruehrfall{"RechteckBisMinusEinsNichtNull", rechteck(kleinst, 0, groesst, 0), punkt(0, 0), false},
        Beruehrfall{"RechteckKleinsteBreite", rechteck(groesst, 0, kleinst, 0), punkt(-1, 0), true},
        Beruehrfall{"TextGanzRechts", text(groesst, 20, "Hi"), punkt(groesst, 14), true},
        Beruehrfall{"TextGanzRechtsDavor", text(groesst, 20, "Hi"), punkt(groesst - 1, 14), false},
        Beruehrfall{"TextGanzOben", text(0, kleinst, "Hi"), punkt(0, kleinst), false},
        Beruehrfall{"TextGanzUnten", text(0, groesst, "Hi"), punkt(0, groesst - 8), true},
        Beruehrfall{"LinieUeberAlles", linie(kleinst, kleinst, groesst, groesst), punkt(0, 0), true},
        Beruehrfall{"ZweiWeitAuseinander", punkt(kleinst, kleinst), punkt(groesst, groesst), false}),
    [](const testing::TestParamInfo<Beruehrfall>& info) { return info.param.name; });
// clang-format on

// The box of a library figure wholly on the board, worked out from its values, is exactly the box
// of the cells it draws.
TEST(Figurkasten, OfAFigureOnTheBoardIsTheBoxOfItsCells) {
    std::mt19937_64 zufall(7);
    const auto zahl = [&](std::int64_t von, std::int64_t bis) {
        return std::uniform_int_distribution<std::int64_t>(von, bis)(zufall);
    };
    const std::vector<std::string> texte{
        "Hi", "g", " .", "\xC3\x84\xC3\x9F ", "_-_", "Punkte", "\x01 q \x01", "M\xC3\xBCller", "'", "~ ,"};
    std::vector<std::shared_ptr<Geo>> figuren;
    for (int i = 0; i < 200; ++i) {
        // Far enough from the edges that every cell of each figure lies on the board.
        const std::int64_t x = zahl(41, 300);
        const std::int64_t y = zahl(41, 400);
        figuren.push_back(NewKreis(x, y, zahl(0, 40)));
        figuren.push_back(NewRechteck(x, y, zahl(-40, 40), zahl(-40, 40)));
        figuren.push_back(NewLinie(x, y, zahl(1, 398), zahl(1, 498)));
        figuren.push_back(NewText(x, y, texte[static_cast<std::size_t>(i) % texte.size()]));
        figuren.push_back(std::make_shared<Punkt>(x, y));
    }
    for (const auto& figur : figuren) {
        auto m = NewMatrix();
        figur->Zeichnen(*m);
        std::vector<std::uint32_t> zellen;
        for (std::int64_t x = 0; x < BrettBreite; ++x) {
            for (std::int64_t y = 0; y < BrettHoehe; ++y) {
                if (m->Gesetzt(x, y)) zellen.push_back(static_cast<std::uint32_t>(x * BrettHoehe + y));
            }
        }
        EXPECT_EQ(KastenAusWerten(*figur), KastenAusZellen(zellen)) << figur->String();
    }
}

// A figure that is not on this board, or no figure, touches nothing; a figure on the board that
// draws something touches itself.
TEST(Beruehrt, OnlyFiguresOfThisBoard) {
    Brettseite brett;
    Brettseite anderes;
    const auto hier = brett.NeuesRechteck(0, 0, 100, 100);
    const auto dort = anderes.NeuesRechteck(0, 0, 100, 100);
    const auto weg = brett.NeuerPunkt(50, 50);
    const auto lose = NewKreis(40, 40, 5);
    ASSERT_TRUE(brett.LoescheObjekt(weg));
    EXPECT_TRUE(brett.Beruehrt(hier, hier));
    EXPECT_FALSE(brett.Beruehrt(hier, dort));
    EXPECT_FALSE(brett.Beruehrt(hier, weg));
    EXPECT_FALSE(brett.Beruehrt(hier, lose));
    EXPECT_FALSE(brett.Beruehrt(hier, nullptr));
    EXPECT_FALSE(brett.Beruehrt(nullptr, hier));
    const auto ball = brett.NeuerKreisInteraktiv(std::make_shared<MausInterface>(), "ball", 90, 90, 5);
    EXPECT_TRUE(brett.Beruehrt(ball, hier)) << "a registered figure counts too";
    EXPECT_TRUE(brett.VerschiebeObjektNach(ball, 200, 200));
    EXPECT_FALSE(brett.Beruehrt(ball, hier)) << "where it is now";
}

// A cross of the program's own kind is measured by the cells it draws on the board. Its drawing
// reads the board (which needs the board's lock), and one that throws is told once and touches
// nothing.
TEST(Beruehrt, AFigureOfTheProgramsOwnKindByTheCellsItDraws) {
    struct Kreuz : Punkt {
        Spieltafel* brett = nullptr;
        bool werfen = false;
        using Punkt::Punkt;
        void Zeichnen(Matrix& m) const override {
            if (brett != nullptr) (void)brett->Mal->Objekte();
            if (werfen) throw std::runtime_error("Kreuz kaputt");
            for (std::int64_t d = -2; d <= 2; ++d) {
                m.setzePunkt(GetX() + d, GetY());
                m.setzePunkt(GetX(), GetY() + d);
            }
        }
    };
    Brettseite brett;
    auto kreuz = std::make_shared<Kreuz>(100, 100);
    brett.Mal->Hinzu(kreuz);
    kreuz->brett = &brett;
    EXPECT_TRUE(brett.Beruehrt(kreuz, brett.NeuerPunkt(102, 98)));
    EXPECT_TRUE(brett.Beruehrt(brett.NeuerPunkt(98, 102), kreuz));
    EXPECT_FALSE(brett.Beruehrt(kreuz, brett.NeuerPunkt(103, 100)));
    // Off the board it draws no cell.
    EXPECT_TRUE(brett.VerschiebeObjektNach(kreuz, -10, 100));
    EXPECT_FALSE(brett.Beruehrt(kreuz, brett.NeuesRechteck(-20, 90, 30, 20)));

    EXPECT_TRUE(brett.VerschiebeObjektNach(kreuz, 100, 100));
    kreuz->werfen = true;
    testing::internal::CaptureStderr();
    const auto flaeche = brett.NeuesRechteck(0, 0, 300, 300);
    EXPECT_FALSE(brett.Beruehrt(kreuz, flaeche));
    EXPECT_FALSE(brett.Beruehrt(flaeche, kreuz));
    ASSERT_TRUE(LeereFehlerausgabe(std::chrono::seconds(10)));
    const std::string fehler = testing::internal::GetCapturedStderr();
    EXPECT_EQ(
        fehler,
        "spieltafel: the program's own figure kind "
        "spieltafel::(anonymous namespace)::Beruehrt_AFigureOfTheProgramsOwnKindByTheCellsItDraws_Test::TestBody()"
        "::Kreuz in Zeichnen threw an exception: std::runtime_error: Kreuz kaputt\n");
    EXPECT_TRUE(AusnahmeGemeldet());
}

}  // namespace
}  // namespace spieltafel
