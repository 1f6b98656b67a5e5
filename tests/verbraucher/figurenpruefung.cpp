// Draws figures at the edges of what the board accepts, through the installed headers and library,
// and checks their cells. Exits 0 when every check holds.

#include <spieltafel/spieltafel.h>

#include <cstdint>
#include <cstdio>
#include <limits>

namespace {

// Failures counted by pruefe(); main turns the count into the exit status.
int fehler = 0;

// Reports and carries on, so one run lists every failed check.
void pruefe(bool bedingung, const char* was) {
    if (!bedingung) {
        std::printf("FALSCH: %s\n", was);
        ++fehler;
    }
}

// Counts over the whole board, so a stray cell anywhere fails a check as well as a missing one.
int zaehle(const spieltafel::Matrix& m) {
    int n = 0;
    for (const auto& spalte : m.Punkte) {
        for (bool zelle : spalte) {
            n += zelle ? 1 : 0;
        }
    }
    return n;
}

}  // namespace

int main() {
    using namespace spieltafel;
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    constexpr auto min = std::numeric_limits<std::int64_t>::min();

    // Each drawing check starts with an empty matrix, because Zeichnen adds to what is already
    // there.
    auto m = NewMatrix();
    NewKreis(100, 100, 1)->Zeichnen(*m);
    pruefe(zaehle(*m) == 4 && m->Gesetzt(102, 101) && !m->Gesetzt(101, 101), "radius 1: four cells around the centre");

    m = NewMatrix();
    NewKreis(100, 100, 10)->Zeichnen(*m);
    pruefe(zaehle(*m) == 56, "radius 10: 56 cells");

    m = NewMatrix();
    NewKreis(100, 100, -5)->Zeichnen(*m);
    pruefe(zaehle(*m) == 0 && NewKreis(100, 100, -5)->IstEnthalten(93, 95),
           "negative radius: nothing drawn, still hit");

    m = NewMatrix();
    NewRechteck(10, 10, 0, 0)->Zeichnen(*m);
    pruefe(zaehle(*m) == 1 && m->Gesetzt(10, 10), "rectangle 0 x 0: one cell");
    pruefe(!NewRechteck(10, 10, -3, 5)->IstEnthalten(9, 12), "negative width: never hit");

    m = NewMatrix();
    NewText(10, 20, "Hi")->Zeichnen(*m);
    pruefe(m->Gesetzt(10, 12) && m->Gesetzt(17, 17) && !m->Gesetzt(20, 15), "Hi at (10, 20)");
    // Two characters of 7 columns reach from 10 to 24, and column 24 still counts as hit.
    pruefe(NewText(10, 20, "Hi")->IstEnthalten(24, 28) && !NewText(10, 20, "Hi")->IstEnthalten(25, 28), "Hi hit area");
    pruefe(NewText(0, 0, "\xC3\xA4")->IstEnthalten(7, 0) && !NewText(0, 0, "\xC3\xA4")->IstEnthalten(8, 0),
           "an umlaut is one character of the font: 7 columns of hit width");
    pruefe(NewText(0, 0, "\xC3\xA9")->IstEnthalten(2, 0) && !NewText(0, 0, "\xC3\xA9")->IstEnthalten(3, 0),
           "a character outside the font adds 2 to the hit width");
    // The umlaut takes two bytes in UTF-8, so the text has seven bytes but six characters.
    pruefe(Textlaenge("M\xC3\xBCller") == 41, "Textlaenge counts characters");

    // Huge figures draw exactly their on-board cells and do not take forever.
    m = NewMatrix();
    NewRechteck(-10, -10, 1000000000000000, 1000000000000000)->Zeichnen(*m);
    pruefe(zaehle(*m) == 0, "a rectangle around the whole board shows nothing");
    m = NewMatrix();
    NewRechteck(5, 5, max, max)->Zeichnen(*m);
    // Only the two edges that meet at (5, 5) lie on the board. They have 395 and 495 cells and
    // share the corner, which makes 889.
    pruefe(zaehle(*m) == 395 + 495 - 1, "a rectangle running off to the end of the range");
    m = NewMatrix();
    // The smallest value plus the largest is -1, so even the circle's nearest edge stays off the
    // board.
    NewKreis(min, min, max)->Zeichnen(*m);
    NewText(max, 10, "weit weg")->Zeichnen(*m);
    // One count covers the circle and the text, as both were drawn into the same matrix.
    pruefe(zaehle(*m) == 0, "figures at the ends of the range");
    pruefe(NewKreis(0, 0, max)->IstEnthalten(max, max) && !NewKreis(0, 0, max)->IstEnthalten(min, min),
           "hit tests at the ends of the range");

    std::printf("%s\n", fehler == 0 ? "alle Pruefungen bestanden" : "Pruefungen fehlgeschlagen");
    return fehler == 0 ? 0 : 1;
}
