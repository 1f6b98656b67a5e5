#include <gtest/gtest.h>
#include <spieltafel/kreis.h>
#include <spieltafel/punkt.h>
#include <spieltafel/rechteck.h>
#include <spieltafel/text.h>
#include <spieltafel/vollkreis.h>
#include <spieltafel/vollrechteck.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ausgabe.h"
#include "gemeinsam/zellen.h"
#include "kreisbahn.h"

namespace spieltafel {
namespace {

constexpr std::int64_t kleinst = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t groesst = std::numeric_limits<std::int64_t>::max();

std::shared_ptr<Matrix> gezeichnet(const Geo& figur) {
    auto m = NewMatrix();
    figur.Zeichnen(*m);
    return m;
}

using test::bild;
using test::schwarze;
using test::unterschied;

// ---------------------------------------------------------------------------------------------
// Pictures of small figures.

struct Bildfall {
    std::string name;
    std::shared_ptr<Geo> figur;
    std::int64_t links, oben, breite, hoehe;
    std::string bild;
    // Black cells on the whole board, so that a stray cell outside the window is caught as well.
    std::int64_t schwarz;
};

void PrintTo(const Bildfall& f, std::ostream* os) { *os << f.name; }

class FigurBild : public testing::TestWithParam<Bildfall> {};

TEST_P(FigurBild, SetsExactlyThePicturedCells) {
    const Bildfall& f = GetParam();
    const auto m = gezeichnet(*f.figur);
    EXPECT_EQ(bild(*m, f.links, f.oben, f.breite, f.hoehe), f.bild);
    EXPECT_EQ(schwarze(*m), f.schwarz);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Figuren, FigurBild,
    testing::Values(
        // Radius 1: the four neighbours of the centre (X + 1, Y + 1), not the centre itself.
        Bildfall{"KreisRadius1", NewKreis(3, 3, 1), 3, 3, 3, 3,
                 ".#.\n"
                 "#.#\n"
                 ".#.\n",
                 4},
        Bildfall{"KreisRadius2", NewKreis(0, 0, 2), 0, 0, 5, 5,
                 ".###.\n"
                 "#...#\n"
                 "#...#\n"
                 "#...#\n"
                 ".###.\n",
                 12},
        Bildfall{"KreisRadius3", NewKreis(0, 0, 3), 0, 0, 7, 7,
                 "..###..\n"
                 ".#...#.\n"
                 "#.....#\n"
                 "#.....#\n"
                 "#.....#\n"
                 ".#...#.\n"
                 "..###..\n",
                 16},
        Bildfall{"KreisRadius0", NewKreis(7, 7, 0), 6, 6, 3, 3,
                 "...\n"
                 ".#.\n"
                 "...\n",
                 1},
        Bildfall{"KreisRadius10", NewKreis(100, 100, 10), 0, 0, 0, 0, "", 56},
        Bildfall{"KreisNegativerRadius", NewKreis(10, 10, -3), 0, 0, 0, 0, "", 0},
        // Centre (0, 0): only the quarter with x, y >= 0 lands on the board.
        Bildfall{"KreisObenLinks", NewKreis(-2, -2, 2), 0, 0, 3, 3,
                 "..#\n"
                 "..#\n"
                 "##.\n",
                 4},
        // Centre (399, 250): only the left half.
        Bildfall{"KreisRechterRand", NewKreis(397, 248, 2), 397, 248, 3, 5,
                 ".##\n"
                 "#..\n"
                 "#..\n"
                 "#..\n"
                 ".##\n",
                 7},
        Bildfall{"RechteckUmriss", NewRechteck(1, 1, 3, 2), 0, 0, 6, 5,
                 "......\n"
                 ".####.\n"
                 ".#..#.\n"
                 ".####.\n"
                 "......\n",
                 10},
        Bildfall{"RechteckGroesse0", NewRechteck(2, 2, 0, 0), 1, 1, 3, 3,
                 "...\n"
                 ".#.\n"
                 "...\n",
                 1},
        // A negative Breite leaves only the two vertical sides, at X and X + Breite.
        Bildfall{"RechteckNegativeBreite", NewRechteck(2, 1, -2, 3), 0, 0, 4, 6,
                 "....\n"
                 "#.#.\n"
                 "#.#.\n"
                 "#.#.\n"
                 "#.#.\n"
                 "....\n",
                 8},
        // A negative Hoehe leaves only the two horizontal sides, at Y and Y + Hoehe.
        Bildfall{"RechteckNegativeHoehe", NewRechteck(1, 3, 3, -2), 0, 0, 6, 5,
                 "......\n"
                 ".####.\n"
                 "......\n"
                 ".####.\n"
                 "......\n",
                 8},
        Bildfall{"RechteckBeideNegativ", NewRechteck(5, 5, -1, -1), 0, 0, 0, 0, "", 0},
        Bildfall{"RechteckUntenRechts", NewRechteck(396, 497, 10, 10), 395, 496, 5, 4,
                 ".....\n"
                 ".####\n"
                 ".#...\n"
                 ".#...\n",
                 6},
        // H in columns 10 to 15, i in 17 to 22 with its black cells in 17 to 19, rows 12 to 19.
        Bildfall{"TextHi", NewText(10, 20, "Hi"), 9, 11, 16, 10,
                 "................\n"
                 ".#....#..#......\n"
                 ".#....#.........\n"
                 ".######.##......\n"
                 ".#....#..#......\n"
                 ".#....#..#......\n"
                 ".#....#.###.....\n"
                 "................\n"
                 "................\n"
                 "................\n",
                 24},
        // An umlaut in UTF-8 is one character: the H follows it seven columns later.
        Bildfall{"TextUmlaut", NewText(10, 20, "\xC3\xA4H"), 9, 12, 15, 8,
                 "..#..#..#....#.\n"
                 "...##...#....#.\n"
                 ".....#..######.\n"
                 "...###..#....#.\n"
                 ".##..#..#....#.\n"
                 "..####..#....#.\n"
                 "...............\n"
                 "...............\n",
                 31},
        // A character without a glyph (\u00E9 in UTF-8) is one blank glyph; so is every byte that is not
        // part of a UTF-8 character (a lone lead byte, a stray continuation byte).
        Bildfall{"TextOhneGlyphe", NewText(10, 20, "\xC3\xA9H\xC3H\x80H"), 16, 14, 36, 3,
                 ".######........######........######.\n"
                 ".#....#........#....#........#....#.\n"
                 ".#....#........#....#........#....#.\n",
                 48},
        // The German letters: the capitals shrink to rows 2 to 5 below their dots in the top row.
        Bildfall{"TextDeutsch", NewText(1, 9, "\xC3\x84\xC3\x96\xC3\x9C\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F"), 0, 0, 50, 10,
                 "..................................................\n"
                 "..#..#...#..#...#..#...#..#...#..#...#.#....##....\n"
                 "........................##.....##...#...#..#..#...\n"
                 "..####...####..#....#.....#..##..#..#...#..#.#....\n"
                 ".#....#.#....#.#....#...###..#...#..#...#..#..#...\n"
                 ".######.#....#.#....#.##..#...#.#...#...#..#...#..\n"
                 ".#....#..####...####...####....##....###...#.##...\n"
                 "..................................................\n"
                 "..................................................\n"
                 "..................................................\n",
                 96},
        // Bits 6 and 7 reach below the capitals' rows: descenders, the semicolon, the underscore.
        Bildfall{"TextGlyphen", NewText(0, 8, "Aq;_"), 0, 0, 28, 8,
                 ".####.......................\n"
                 "#....#......................\n"
                 "#....#..####...#............\n"
                 "######.#...#................\n"
                 "#....#.#...#................\n"
                 "#....#..####...#............\n"
                 "...........#...#.....######.\n"
                 "...........##.#.............\n",
                 43},
        // Y = 3: glyph rows 0 to 4 would lie above row 0; rows 5 to 7 land on rows 0 to 2.
        Bildfall{"TextUeberZeile8", NewText(0, 3, "H"), 0, 0, 7, 3,
                 "#....#.\n"
                 ".......\n"
                 ".......\n",
                 2},
        Bildfall{"TextLeer", NewText(10, 20, ""), 0, 0, 0, 0, "", 0},
        Bildfall{"TextNurLeerzeichen", NewText(10, 20, " \x7F\x01\x1F\x80\xFF"), 0, 0, 0, 0, "", 0},
        Bildfall{"Punkt", std::make_shared<Punkt>(399, 499), 398, 498, 2, 2,
                 "..\n"
                 ".#\n",
                 1}),
    [](const testing::TestParamInfo<Bildfall>& info) { return info.param.name; });
// clang-format on

// ---------------------------------------------------------------------------------------------
// Hit tests, inclusive, in exact arithmetic also at the ends of the 64-bit range.

struct Trefferfall {
    std::string name;
    std::shared_ptr<Geo> figur;
    std::vector<std::pair<std::int64_t, std::int64_t>> innen;
    std::vector<std::pair<std::int64_t, std::int64_t>> aussen;
};

void PrintTo(const Trefferfall& f, std::ostream* os) { *os << f.name; }

class FigurTreffer : public testing::TestWithParam<Trefferfall> {};

TEST_P(FigurTreffer, HitsExactlyItsArea) {
    const Trefferfall& f = GetParam();
    for (const auto& [x, y] : f.innen) EXPECT_TRUE(f.figur->IstEnthalten(x, y)) << x << ", " << y;
    for (const auto& [x, y] : f.aussen) EXPECT_FALSE(f.figur->IstEnthalten(x, y)) << x << ", " << y;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Figuren, FigurTreffer,
    testing::Values(
        // The whole disc around (5, 5), rim included.
        Trefferfall{"Kreis",
                    NewKreis(0, 0, 5),
                    {{5, 5}, {10, 5}, {0, 5}, {5, 0}, {5, 10}, {8, 9}, {9, 8}},
                    {{11, 5}, {-1, 5}, {9, 9}, {0, 0}, {10, 10}}},
        // A negative radius draws nothing but hits within 3 of (X + Radius, Y + Radius) = (7, 7).
        Trefferfall{"KreisNegativ",
                    NewKreis(10, 10, -3),
                    {{7, 7}, {4, 7}, {7, 10}, {9, 9}},
                    {{3, 7}, {9, 10}, {10, 10}, {13, 13}}},
        Trefferfall{"KreisRadius0", NewKreis(3, 4, 0), {{3, 4}}, {{4, 4}, {2, 4}, {3, 5}, {3, 3}}},
        // Centre (-1, -1), radius 2^63 - 1.
        Trefferfall{"KreisRiesig",
                    NewKreis(kleinst, kleinst, groesst),
                    {{0, 0}, {kleinst, -1}, {groesst - 1, -1}, {-1, kleinst}},
                    {{kleinst, 0}, {groesst, -1}, {groesst, groesst}, {kleinst, kleinst}}},
        // Centre (2^64 - 2, 2^64 - 2) lies beyond every board position: nothing can reach it.
        Trefferfall{"KreisMitteJenseits",
                    NewKreis(groesst, groesst, groesst),
                    {},
                    {{groesst, groesst}, {0, 0}, {kleinst, kleinst}, {groesst, 0}}},
        // Radius -2^63: centre (-2^63, -2^63) and a squared radius of 2^126.
        Trefferfall{"KreisKleinsterRadius",
                    NewKreis(0, 0, kleinst),
                    {{kleinst, kleinst}, {0, kleinst}, {kleinst, 0}, {kleinst / 2, kleinst / 2}},
                    {{0, kleinst + 1}, {groesst, kleinst}, {0, 0}, {-1, -1}, {1, kleinst}}},
        // Centre (-2^64, -2^64): wrapped arithmetic would put it at (0, 0).
        Trefferfall{"KreisMitteUnterhalb",
                    NewKreis(kleinst, kleinst, kleinst),
                    {},
                    {{0, 0}, {kleinst, kleinst}, {-1, -1}}},
        Trefferfall{"Rechteck",
                    NewRechteck(1, 1, 3, 2),
                    {{1, 1}, {4, 1}, {1, 3}, {4, 3}, {2, 2}},
                    {{0, 1}, {5, 1}, {1, 0}, {1, 4}}},
        Trefferfall{"RechteckGroesse0", NewRechteck(2, 2, 0, 0), {{2, 2}}, {{3, 2}, {1, 2}, {2, 3}, {2, 1}}},
        // Drawn, yet never hit.
        Trefferfall{"RechteckNegativeBreite", NewRechteck(2, 1, -2, 3), {}, {{2, 1}, {0, 1}, {1, 2}, {2, 4}}},
        Trefferfall{"RechteckNegativeHoehe", NewRechteck(1, 3, 3, -2), {}, {{1, 3}, {1, 1}, {2, 2}, {4, 1}}},
        // X + Breite = Y + Hoehe = -1.
        Trefferfall{"RechteckVonKleinst",
                    NewRechteck(kleinst, kleinst, groesst, groesst),
                    {{kleinst, kleinst}, {-1, -1}, {-1, kleinst}},
                    {{0, -1}, {-1, 0}, {groesst, groesst}}},
        // X + Breite = Y + Hoehe = 2^64 - 2, beyond every position.
        Trefferfall{"RechteckBisJenseits",
                    NewRechteck(groesst, groesst, groesst, groesst),
                    {{groesst, groesst}},
                    {{groesst - 1, groesst}, {groesst, groesst - 1}, {kleinst, kleinst}}},
        Trefferfall{"RechteckKleinsteBreite",
                    NewRechteck(0, 0, kleinst, 5),
                    {},
                    {{0, 0}, {kleinst, 0}, {-1, 3}, {groesst, 0}}},
        // Columns 10 to 24, rows 20 to 28: below the drawn rows 12 to 19.
        Trefferfall{"TextHi",
                    NewText(10, 20, "Hi"),
                    {{10, 20}, {24, 20}, {10, 28}, {24, 28}, {17, 25}},
                    {{9, 20}, {25, 20}, {10, 19}, {10, 29}, {11, 12}}},
        Trefferfall{"TextLeer", NewText(10, 20, ""), {{10, 20}, {10, 28}}, {{11, 20}, {9, 20}, {10, 29}}},
        Trefferfall{"TextGanzRechts",
                    NewText(groesst, groesst, "Hi"),
                    {{groesst, groesst}},
                    {{groesst - 1, groesst}, {groesst, groesst - 1}}},
        Trefferfall{"TextGanzLinks",
                    NewText(kleinst, kleinst, "Hi"),
                    {{kleinst, kleinst}, {kleinst + 14, kleinst + 8}},
                    {{kleinst + 15, kleinst}, {kleinst, kleinst + 9}, {groesst, groesst}}},
        Trefferfall{"Punkt", std::make_shared<Punkt>(3, 4), {{3, 4}}, {{4, 4}, {3, 5}, {2, 4}}},
        Trefferfall{"PunktKleinst",
                    std::make_shared<Punkt>(kleinst, groesst),
                    {{kleinst, groesst}},
                    {{groesst, kleinst}, {kleinst, kleinst}}}),
    [](const testing::TestParamInfo<Trefferfall>& info) { return info.param.name; });
// clang-format on

// A character with a glyph adds 7 columns to the hit width, every other character 2; drawing
// advances 7 per character. A text is UTF-8: a well-formed sequence is one character, and every
// byte that is not part of one (a lone lead byte, a stray continuation, an overlong form, a
// surrogate, a code point above U+10FFFF) is a character of its own.
TEST(TextTreffer, WidthCountsCharactersOutsideTheFontAsTwo) {
    // clang-format off
    const std::vector<std::pair<std::string, std::int64_t>> breiten{
        {"Hi", 14},             {"", 0},                  {"\xC3\xA4", 7},          {"H\xC3\xA4", 14},
        {"a\x01z", 16},         {" ", 7},                 {"\x7F", 7},              {"\x1F", 2},
        {"\n", 2},              {"\x80\xFF", 4},          {"\xC3\xA9", 2},          {"\xE2\x82\xAC", 2},
        {"\xF0\x9F\x98\x80", 2}, {"\xC3", 2},              {"\xC3H", 9},             {"\xC0\xAF", 4},
        {"\xE0\x80\x80", 6},     {"\xED\xA0\x80", 6},      {"\xF4\x90\x80\x80", 8},  {"\xF4\x8F\xBF\xBF", 2},
        {"\xE2\x82", 4},         {"M\xC3\xBCller", 42},
    };
    // clang-format on
    for (const auto& [inhalt, breite] : breiten) {
        const auto text = NewText(-3, 40, inhalt);
        EXPECT_TRUE(text->IstEnthalten(-3 + breite, 40)) << inhalt;
        EXPECT_TRUE(text->IstEnthalten(-3 + breite, 48)) << inhalt;
        EXPECT_FALSE(text->IstEnthalten(-3 + breite + 1, 40)) << inhalt;
    }
}

// The rightmost column with a black cell, -1 for a white board.
std::int64_t rechteSchwarzeSpalte(const Matrix& m) {
    for (std::int64_t x = BrettBreite - 1; x >= 0; --x) {
        for (std::int64_t y = 0; y < BrettHoehe; ++y) {
            if (m.Gesetzt(x, y)) return x;
        }
    }
    return -1;
}

// Seven columns per character less the gap after the last glyph. A character outside the font
// takes a full advance too, drawn as the blank glyph, while the hit area gives it only two columns.
TEST(Textlaenge, CoversTheDrawnColumns) {
    struct Fall {
        std::string name;
        std::string inhalt;
        std::int64_t laenge;
        // Whether the hit area reaches the last drawn column.
        bool ganzGetroffen;
    };
    // Every byte value in turn, a million bytes, ending in H.
    std::string million(1'000'000, '\0');
    for (std::size_t j = 0; j < million.size(); ++j) million[j] = static_cast<char>(j % 256);
    million.back() = 'H';
    const std::vector<Fall> faelle{
        {"Leer", "", 0, true},
        {"EinByte", "H", 6, true},
        {"ZweiBytes", "iH", 13, true},
        {"Steuerbyte", "\x01H", 13, false},
        {"Umlaut", "\xC3\xA4H", 13, true},
        {"Mueller", "M\xC3\xBCllerH", 48, true},
        {"Deutsch", "\xC3\x84\xC3\x96\xC3\x9C\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9FH", 55, true},
        {"Euro",
         "\xE2\x82\xAC"
         "H",
         13, false},
        {"UngueltigeBytes",
         "\xC3\xC3\xA4\xE2\x82"
         "H",
         34, false},
        {"Lang", std::string(999, 'x') + "H", 6999, true},
        {"Million", million, 6'999'999, false},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(Textlaenge(f.inhalt), f.laenge) << f.name;
        const auto text = NewText(301 - f.laenge, 20, f.inhalt);
        EXPECT_EQ(text->Textlaenge(), f.laenge) << f.name;
        // Each text ends in H, whose right column is black: the last drawn column is
        // X + Textlaenge - 1 = 300.
        EXPECT_EQ(rechteSchwarzeSpalte(*gezeichnet(*text)), f.inhalt.empty() ? -1 : 300) << f.name;
        if (!f.inhalt.empty()) {
            EXPECT_EQ(text->IstEnthalten(300, 20), f.ganzGetroffen) << f.name;
        }
    }
}

// A text far to the left is drawn from the character that reaches the board, counted in characters,
// not in bytes: after 99,999 umlauts of two bytes each, "\u00E4\u00DFH" land in columns 3 to 22, and the
// umlaut before them shows its right columns.
TEST(TextZeichnen, ALongTextOfUmlautsShowsTheCharactersThatReachTheBoard) {
    std::string lang;
    for (int i = 0; i < 100'000; ++i) lang += "\xC3\xA4";
    lang += "\xC3\x9FH";
    const auto m = gezeichnet(*NewText(3 - 7 * 99'999, 20, lang));
    const auto soll = gezeichnet(*NewText(-4, 20, "\xC3\xA4\xC3\xA4\xC3\x9FH"));
    EXPECT_EQ(unterschied(*m, *soll), "");
    EXPECT_EQ(rechteSchwarzeSpalte(*m), 22);
}

// The first character without a glyph that a program draws is named once on standard error, by
// its text and code point (a control character and a byte that is not UTF-8 by their values
// alone); characters that are not drawn, because they lie off the board, are not told. Each case
// runs in a fresh process, as the line is told once per process.
TEST(TextZeichnen, TheFirstCharacterWithoutAGlyphIsToldOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string rest =
        ", which the font has no glyph for, so it is drawn as a blank; the font has the ASCII "
        "characters and \xC3\xA4 \xC3\xB6 \xC3\xBC \xC3\x84 \xC3\x96 \xC3\x9C \xC3\x9F\n";
    // clang-format off
    const std::vector<std::pair<std::string, std::string>> faelle{
        {"M\xC3\xBCller \xC3\xA9t\xC3\xA9 \xC3\xB1", "\"\xC3\xA9\" (U+00E9)" + rest},
        {"\xF0\x9F\x98\x80 \xC3\xA9", "\"\xF0\x9F\x98\x80\" (U+1F600)" + rest},
        {"Zeile\nZeile", "the control character U+000A" + rest},
        {"M\xFCller", "the byte 0xFC, which is not part of a UTF-8 character, so it is drawn as a blank; write "
                       "texts in UTF-8\n"},
    };
    // clang-format on
    for (const auto& [inhalt, zeile] : faelle) {
        const std::string erwartet = "spieltafel: a text holds " + zeile;
        EXPECT_EXIT(
            {
                testing::internal::CaptureStderr();
                auto m = NewMatrix();
                NewText(-1000, 20, "\xE2\x82\xAC")->Zeichnen(*m);
                NewText(10, 20, "\xC3\xA4\xC3\xB6\xC3\xBC \x7F")->Zeichnen(*m);
                NewText(10, 40, inhalt)->Zeichnen(*m);
                NewText(10, 60, inhalt + "\xE2\x82\xAC\x01")->Zeichnen(*m);
                LeereFehlerausgabe(std::chrono::seconds(10));
                const std::string gesehen = testing::internal::GetCapturedStderr();
                std::fputs(gesehen.c_str(), stderr);
                std::_Exit(gesehen == erwartet ? 0 : 1);
            },
            testing::ExitedWithCode(0), "")
            << inhalt;
    }
}

// ---------------------------------------------------------------------------------------------
// Text forms and moving.

TEST(FigurText, FieldsInPlainDecimal) {
    const std::vector<std::pair<std::shared_ptr<Geo>, std::string>> faelle{
        {NewKreis(10, 20, 5), "Kreis: 10 20 5"},
        {NewKreis(-1, 0, kleinst), "Kreis: -1 0 -9223372036854775808"},
        {NewRechteck(-5, 0, 10, 10), "Rechteck: -5 0 10 10"},
        {NewRechteck(groesst, kleinst, 0, -7), "Rechteck: 9223372036854775807 -9223372036854775808 0 -7"},
        {NewText(10, 15, "Sie haben 42 Millisekunden benoetigt."), "Text: 10 15 Sie haben 42 Millisekunden benoetigt."},
        {NewText(1, -2, "\xC3\xA4 "), "Text: 1 -2 \xC3\xA4 "},
        {std::make_shared<Punkt>(3, -4), "Punkt: 3 -4"},
    };
    for (const auto& [figur, text] : faelle) EXPECT_EQ(figur->String(), text);
}

TEST(FigurVerschieben, AddsAndSaturatesAtTheEnds) {
    struct Fall {
        std::int64_t start, d, ziel;
    };
    const std::vector<Fall> faelle{
        {5, 3, 8},
        {5, -8, -3},
        {groesst - 1, 5, groesst},
        {kleinst + 1, -5, kleinst},
        {kleinst, groesst, -1},
        {groesst, kleinst, -1},
        {groesst, groesst, groesst},
        {kleinst, kleinst, kleinst},
    };
    for (const Fall& f : faelle) {
        // Through Geo, on a derived figure: its own fields stay as they are.
        const auto kreis = NewKreis(f.start, 11, 7);
        static_cast<Geo&>(*kreis).Verschieben(f.d, 0);
        EXPECT_EQ(kreis->GetX(), f.ziel) << f.start << " + " << f.d;
        EXPECT_EQ(kreis->GetY(), 11);
        EXPECT_EQ(kreis->Radius, 7);

        Punkt punkt(-4, f.start);
        punkt.Verschieben(0, f.d);
        EXPECT_EQ(punkt.GetX(), -4);
        EXPECT_EQ(punkt.GetY(), f.ziel) << f.start << " + " << f.d;
    }
}

// ---------------------------------------------------------------------------------------------
// The circle's two ways of drawing against the plain midpoint loop.

// The midpoint loop as it stands, visiting every cell of the outline. Its sums stay in 64 bits for
// the radii and positions used here, and its cost grows with the radius.
void kreisReferenz(Matrix& m, std::int64_t links, std::int64_t oben, std::int64_t radius) {
    const std::int64_t x0 = links + radius;
    const std::int64_t y0 = oben + radius;
    std::int64_t x = 0;
    std::int64_t y = radius;
    std::int64_t dHat = 5 - 4 * radius;
    while (y >= x) {
        m.setzePunkt(x0 + x, y0 + y);
        m.setzePunkt(x0 - x, y0 + y);
        m.setzePunkt(x0 + x, y0 - y);
        m.setzePunkt(x0 - x, y0 - y);
        m.setzePunkt(x0 + y, y0 + x);
        m.setzePunkt(x0 - y, y0 + x);
        m.setzePunkt(x0 + y, y0 - x);
        m.setzePunkt(x0 - y, y0 - x);
        if (dHat > 0) {
            dHat += 8 * (x - y) + 20;
            --y;
        } else {
            dHat += 8 * x + 12;
        }
        ++x;
    }
}

TEST(KreisWege, BoardPartMatchesFullLoopForEveryRadiusUpTo3000) {
    auto soll = NewMatrix();
    auto ausschnitt = NewMatrix();
    auto figur = NewMatrix();
    for (std::int64_t r = 1; r <= 3000; ++r) {
        // Centres on the board, on its edges and corners, and beyond them so that only an arc shows.
        const std::pair<std::int64_t, std::int64_t> mitten[] = {
            {200, 250},           {0, 0},
            {399, 499},           {-r / 2, 250},
            {200, 499 + r / 3},   {399 + r - 2, 100},
            {-r + 5, -r / 2 + 7}, {(r * 37) % 900 - 250, (r * 53) % 1100 - 300},
        };
        const auto [mx, my] = mitten[r % 8];
        *soll = basis();
        *ausschnitt = basis();
        *figur = basis();
        kreisReferenz(*soll, mx - r, my - r, r);
        kreisAufBrett(*ausschnitt, mx - r, my - r, r);
        NewKreis(mx - r, my - r, r)->Zeichnen(*figur);
        ASSERT_EQ(unterschied(*ausschnitt, *soll), "") << "radius " << r << ", centre " << mx << ", " << my;
        ASSERT_EQ(unterschied(*figur, *soll), "") << "radius " << r << ", centre " << mx << ", " << my;
    }
}

TEST(KreisWege, LargeRadiiMatchFullLoop) {
    for (const std::int64_t r : {kleinerRadius, kleinerRadius + 1, std::int64_t{5000}, std::int64_t{123'457},
                                 std::int64_t{1'000'000}, std::int64_t{3'000'001}}) {
        const auto diagonal = static_cast<std::int64_t>(std::floor(static_cast<double>(r) / std::sqrt(2.0)));
        const std::pair<std::int64_t, std::int64_t> mitten[] = {
            {250 - r, 250},                    // the right rim through column 250
            {200, 260 + r},                    // the top rim through row 260
            {200 - diagonal, 250 - diagonal},  // the end of the octant through (200, 250)
            {399 + diagonal, -diagonal},       // the same, mirrored, through the top-right corner
            {200, 250},                        // the board lies inside the circle
        };
        for (const auto& [mx, my] : mitten) {
            auto soll = NewMatrix();
            kreisReferenz(*soll, mx - r, my - r, r);
            const auto ist = gezeichnet(*NewKreis(mx - r, my - r, r));
            EXPECT_EQ(unterschied(*ist, *soll), "") << "radius " << r << ", centre " << mx << ", " << my;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Filled figures: the outline's cells and every cell inside.

// The filled circle as its definition says, from the plain midpoint loop: in each row, every cell
// between the outline's outermost two, wherever they lie.
void vollkreisReferenz(Matrix& m, std::int64_t links, std::int64_t oben, std::int64_t radius) {
    const std::int64_t x0 = links + radius;
    const std::int64_t y0 = oben + radius;
    std::map<std::int64_t, std::int64_t> weit;  // row offset from the centre -> farthest column offset
    const auto merke = [&](std::int64_t dx, std::int64_t dy) {
        auto [eintrag, neu] = weit.try_emplace(dy, std::abs(dx));
        if (!neu) eintrag->second = std::max(eintrag->second, std::abs(dx));
    };
    std::int64_t x = 0;
    std::int64_t y = radius;
    std::int64_t dHat = 5 - 4 * radius;
    while (y >= x) {
        for (const std::int64_t v : {-1, 1}) {
            merke(x, v * y);
            merke(y, v * x);
        }
        if (dHat > 0) {
            dHat += 8 * (x - y) + 20;
            --y;
        } else {
            dHat += 8 * x + 12;
        }
        ++x;
    }
    for (const auto& [dy, dx] : weit) {
        for (std::int64_t spalte = std::max<std::int64_t>(x0 - dx, 0); spalte <= std::min(x0 + dx, BrettBreite - 1);
             ++spalte) {
            m.setzePunkt(spalte, y0 + dy);
        }
    }
}

TEST(Vollkreis, IsTheOutlineAndEveryCellBetweenItsOutermostCellsInEachRow) {
    auto soll = NewMatrix();
    auto umriss = NewMatrix();
    for (std::int64_t r = 0; r <= 2600; r += (r < 120 ? 1 : 37)) {
        // On the board, over its edges, and (for the large radii) holding the whole board.
        const std::pair<std::int64_t, std::int64_t> mitten[] = {
            {200, 250}, {0, 0}, {399 + r / 2, 100}, {-r + 3, 400}, {(r * 37) % 900 - 250, (r * 53) % 1100 - 300}};
        for (const auto& [mx, my] : mitten) {
            *soll = basis();
            *umriss = basis();
            vollkreisReferenz(*soll, mx - r, my - r, r);
            const auto ist = gezeichnet(*NewVollkreis(mx - r, my - r, r));
            ASSERT_EQ(unterschied(*ist, *soll), "") << "radius " << r << ", centre " << mx << ", " << my;
            NewKreis(mx - r, my - r, r)->Zeichnen(*umriss);
            for (std::size_t spalte = 0; spalte < umriss->Punkte.size(); ++spalte) {
                for (std::size_t zeile = 0; zeile < umriss->Punkte[spalte].size(); ++zeile) {
                    ASSERT_TRUE(!umriss->Punkte[spalte][zeile] || ist->Punkte[spalte][zeile])
                        << "an outline cell is not filled: radius " << r << ", cell " << spalte << ", " << zeile;
                }
            }
        }
    }
}

TEST(Vollkreis, FarOffAndHugeCirclesAreBoundedAndExact) {
    // A circle around the board fills all of it; one far off fills nothing; the extreme values
    // neither overflow nor run for long.
    EXPECT_EQ(schwarze(*gezeichnet(*NewVollkreis(200 - 3'000'000, 250 - 3'000'000, 3'000'000))),
              BrettBreite * BrettHoehe);
    EXPECT_EQ(schwarze(*gezeichnet(*NewVollkreis(groesst, groesst, groesst))), 0);
    // Centred on (-1, -1): the disc holds the board.
    EXPECT_EQ(schwarze(*gezeichnet(*NewVollkreis(kleinst, kleinst, groesst))), BrettBreite * BrettHoehe);
    EXPECT_EQ(schwarze(*gezeichnet(*NewVollkreis(-groesst / 2, -groesst / 2, groesst / 2))), BrettBreite * BrettHoehe);
    EXPECT_EQ(schwarze(*gezeichnet(*NewVollkreis(10, 10, -1))), 0);
    EXPECT_EQ(NewVollkreis(1, 2, 3)->String(), "Vollkreis: 1 2 3");
}

TEST(Vollrechteck, IsEveryCellOfItsBoxAndItsOutline) {
    // clang-format off
    struct Fall { std::int64_t x, y, b, h, schwarz; };
    const Fall faelle[] = {
        {10, 20, 3, 2, 12}, {10, 20, 0, 0, 1}, {-5, -5, 9, 9, 25}, {390, 490, 100, 100, 100},
        {10, 20, -3, 2, 6},  // a negative width draws the outline's two sides, as the outline does
        {kleinst, kleinst, groesst, groesst, 0}, {-100, -100, groesst, groesst, BrettBreite * BrettHoehe},
    };
    // clang-format on
    for (const Fall& f : faelle) {
        const auto ist = gezeichnet(*NewVollrechteck(f.x, f.y, f.b, f.h));
        EXPECT_EQ(schwarze(*ist), f.schwarz) << f.x << " " << f.y << " " << f.b << " " << f.h;
        const auto umriss = gezeichnet(*NewRechteck(f.x, f.y, f.b, f.h));
        for (std::size_t spalte = 0; spalte < umriss->Punkte.size(); ++spalte) {
            for (std::size_t zeile = 0; zeile < umriss->Punkte[spalte].size(); ++zeile) {
                ASSERT_TRUE(!umriss->Punkte[spalte][zeile] || ist->Punkte[spalte][zeile]);
            }
        }
    }
    EXPECT_EQ(bild(*gezeichnet(*NewVollrechteck(1, 1, 2, 1)), 0, 0, 5, 4), ".....\n.###.\n.###.\n.....\n");
    EXPECT_EQ(NewVollrechteck(1, 2, 3, 4)->String(), "Vollrechteck: 1 2 3 4");
}

TEST(KreisWege, MirrorsAreExactForAnyInput) {
    auto m = NewMatrix();
    Kreis::setSymetricPixelCirle(1, 2, 10, 20, *m);
    EXPECT_EQ(bild(*m, 8, 18, 5, 5),
              ".#.#.\n"
              "#...#\n"
              ".....\n"
              "#...#\n"
              ".#.#.\n");
    // Sums of -2^64 + 5 wrap around to 5 in 64-bit arithmetic; the true cells all lie off the board.
    *m = basis();
    Kreis::setSymetricPixelCirle(kleinst + 5, 0, kleinst, 10, *m);
    Kreis::setSymetricPixelCirle(0, kleinst + 5, 10, kleinst, *m);
    EXPECT_EQ(schwarze(*m), 0);
}

// ---------------------------------------------------------------------------------------------
// Figures at the ends of the 64-bit range: drawing finishes at once and sets exactly the board
// cells of the unbounded loops, checked against each figure's definition cell by cell.

#ifdef __SIZEOF_INT128__

using I128 = __int128;

I128 betrag128(I128 a) { return a < 0 ? -a : a; }

// A cell is on the outline when, seen from the centre, its smaller offset p is an octant column and
// its larger offset q is that column's row: the one q with q (q - 1) < r^2 - p^2 <= q (q + 1).
bool aufKreis(I128 links, I128 oben, I128 r, I128 x, I128 y) {
    if (r < 0) return false;
    if (r == 0) return x == links && y == oben;
    const I128 u = betrag128(x - (links + r));
    const I128 v = betrag128(y - (oben + r));
    const I128 p = u < v ? u : v;
    const I128 q = u < v ? v : u;
    if (q > r) return false;
    const I128 rest = r * r - p * p;
    return q * (q - 1) < rest && rest <= q * (q + 1);
}

bool aufRechteck(I128 links, I128 oben, I128 breite, I128 hoehe, I128 x, I128 y) {
    const I128 rechts = links + breite;
    const I128 unten = oben + hoehe;
    return (links <= x && x <= rechts && (y == oben || y == unten)) ||
           (oben <= y && y <= unten && (x == links || x == rechts));
}

bool aufText(I128 links, I128 zeileUnten, const std::string& inhalt, I128 x, I128 y) {
    const I128 zeile = y - (zeileUnten - 8);
    const I128 abstand = x - links;
    if (zeile < 0 || zeile > 7 || abstand < 0) return false;
    const I128 byteNummer = abstand / 7;
    const auto pos = static_cast<std::size_t>(abstand % 7);
    if (pos == 6 || byteNummer >= static_cast<I128>(inhalt.size())) return false;
    const auto byte = static_cast<unsigned char>(inhalt[static_cast<std::size_t>(byteNummer)]);
    if (byte < 32 || byte > 127) return false;
    return (font()[byte - 32][pos] >> static_cast<int>(zeile)) & 1;
}

struct Extremfall {
    std::string name;
    std::shared_ptr<Geo> figur;
    std::function<bool(I128, I128)> zelle;
    std::int64_t schwarz;
};

// Every byte value in turn, two million bytes.
const std::string& langerText() {
    static const std::string text = [] {
        std::string t(2'000'000, '\0');
        for (std::size_t j = 0; j < t.size(); ++j) t[j] = static_cast<char>(j % 256);
        return t;
    }();
    return text;
}

Extremfall kreisFall(std::string name, std::int64_t x, std::int64_t y, std::int64_t r, std::int64_t schwarz) {
    return {std::move(name), NewKreis(x, y, r), [=](I128 cx, I128 cy) { return aufKreis(x, y, r, cx, cy); }, schwarz};
}

Extremfall rechteckFall(std::string name, std::int64_t x, std::int64_t y, std::int64_t b, std::int64_t h,
                        std::int64_t schwarz) {
    return {std::move(name), NewRechteck(x, y, b, h), [=](I128 cx, I128 cy) { return aufRechteck(x, y, b, h, cx, cy); },
            schwarz};
}

Extremfall textFall(std::string name, std::int64_t x, std::int64_t y, const std::string& inhalt, std::int64_t schwarz) {
    return {std::move(name), NewText(x, y, inhalt),
            [x, y, inhalt](I128 cx, I128 cy) { return aufText(x, y, inhalt, cx, cy); }, schwarz};
}

Extremfall punktFall(std::string name, std::int64_t x, std::int64_t y, std::int64_t schwarz) {
    return {std::move(name), std::make_shared<Punkt>(x, y), [=](I128 cx, I128 cy) { return cx == x && cy == y; },
            schwarz};
}

void PrintTo(const Extremfall& f, std::ostream* os) { *os << f.name; }

class FigurExtrem : public testing::TestWithParam<Extremfall> {};

TEST_P(FigurExtrem, SetsTheBoardCellsOfTheUnboundedLoop) {
    const Extremfall& f = GetParam();
    const auto m = gezeichnet(*f.figur);
    auto soll = NewMatrix();
    for (std::int64_t x = 0; x < BrettBreite; ++x) {
        for (std::int64_t y = 0; y < BrettHoehe; ++y) {
            if (f.zelle(x, y)) soll->setzePunkt(x, y);
        }
    }
    EXPECT_EQ(unterschied(*m, *soll), "");
    EXPECT_EQ(schwarze(*m), f.schwarz);
}

// floor(r / sqrt(2)) for r = 2^62 and r = 5 * 10^18: centres that put the end of the octant, where
// the outline runs at 45 degrees, through cell (200, 250).
constexpr std::int64_t diagonal62 = 3'260'954'456'333'195'553;
constexpr std::int64_t diagonal5e18 = 3'535'533'905'932'737'622;
constexpr std::int64_t zweiHoch62 = std::int64_t{1} << 62;

// One case per line.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Figuren, FigurExtrem,
    testing::Values(
        kreisFall("KreisRiesigUmDasBrett", kleinst, kleinst, groesst, 0),
        kreisFall("KreisMitteJenseits", groesst, groesst, groesst, 0),
        kreisFall("KreisKleinsterRadius", kleinst, kleinst, kleinst, 0),
        kreisFall("KreisKleinsterRadiusAmBrett", 0, 0, kleinst, 0),
        // The left rim of radius 2^63 - 1 runs down column 100; the centre lies beyond 2^63.
        kreisFall("KreisLinkerRandSpalte100", 100, kleinst + 251, groesst, 500),
        kreisFall("KreisObererRandZeile100", kleinst + 201, 100, groesst, 400),
        kreisFall("KreisRechterRandSpalte200", 200 - 2'000'000'000'000'000, 250 - 1'000'000'000'000'000,
                  1'000'000'000'000'000, 500),
        kreisFall("KreisDiagonal2hoch62", 200 - diagonal62 - zweiHoch62, 250 - diagonal62 - zweiHoch62,
                  zweiHoch62, 400),
        kreisFall("KreisDiagonal5e18", 200 - diagonal5e18 - 5'000'000'000'000'000'000,
                  250 - diagonal5e18 - 5'000'000'000'000'000'000, 5'000'000'000'000'000'000, 400),
        kreisFall("KreisKleinGanzRechts", groesst, 200, 5, 0),
        kreisFall("KreisKleinGanzLinks", kleinst, kleinst, 5, 0),
        rechteckFall("RechteckVonKleinst", kleinst, kleinst, groesst, groesst, 0),
        rechteckFall("RechteckBisJenseits", 5, 7, groesst, groesst, 395 + 493 - 1),
        rechteckFall("RechteckBreite1e15", 10, 20, 1'000'000'000'000'000, 1'000'000'000'000'000,
                     390 + 480 - 1),
        rechteckFall("RechteckVonWeitLinksOben", -1'000'000'000'000'000, -1'000'000'000'000'000,
                     1'000'000'000'000'100, 1'000'000'000'000'200, 201 + 101 - 1),
        rechteckFall("RechteckGanzJenseits", groesst, groesst, groesst, groesst, 0),
        rechteckFall("RechteckNegativeHoeheVollbreit", 0, 3, groesst, -1, 800),
        rechteckFall("RechteckKleinsteBreite", 399, 0, kleinst, 499, 500),
        rechteckFall("RechteckAllesKleinst", kleinst, kleinst, kleinst, kleinst, 0),
        textFall("TextGanzRechts", groesst, 100, "Hi", 0),
        textFall("TextGanzLinks", kleinst, 100, "Hi", 0),
        textFall("TextGanzOben", 10, kleinst, "Hi", 0),
        textFall("TextGanzUnten", 10, groesst, "Hi", 0),
        // Only glyph row 0, the top row, lands on the board, in row 499.
        textFall("TextNurObersteZeile", 3, 507, "HT", 8),
        textFall("TextAmRechtenRand", 396, 8, "Hallo", 9),
        // The byte at index 10^6 starts in column -3; every byte value passes by.
        textFall("TextLangVonLinks", -7'000'003, 50, langerText(), 718),
        textFall("TextLangWeitLinks", -zweiHoch62, 300, langerText(), 0),
        punktFall("PunktKleinstGroesst", kleinst, groesst, 0),
        punktFall("PunktUntenRechts", 399, 499, 1),
        punktFall("PunktNebenDemBrett", 400, 0, 0)),
    [](const testing::TestParamInfo<Extremfall>& info) { return info.param.name; });
// clang-format on

#endif

}  // namespace
}  // namespace spieltafel
