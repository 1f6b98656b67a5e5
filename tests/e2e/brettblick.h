#pragma once

// The board as a test sees it from outside the program: where its region lies on the screen,
// what it should show (computed by the core from a matrix and a zoom), and what it says in the
// bitmap font.

#include <optional>
#include <string>
#include <vector>

#include <spieltafel/matrix.h>

#include "xumgebung.h"

namespace e2e {

/// Title of the board's window.
inline const std::string Fenstertitel = "Spieltafel";

/// The board region on the screen: the raster's top-left pixel and its size in device pixels.
struct Brettlage {
    int x = 0;
    int y = 0;
    int breite = 0;
    int hoehe = 0;
};

/// The board region of a board window: it starts 4 pixels inside the window's top-left corner and
/// reaches, rightward along row 0 and downward along column 0, as far as the raster's pure black
/// and white pixels go (the window's own background is neither). None while nothing is drawn.
std::optional<Brettlage> FindeBrett(const XServer& server, const Fensterlage& fenster);

/// The xdotool arguments that move the pointer onto raster pixel (xx, yy), at zoom 1 board cell (xx, yy).
std::vector<std::string> MausNach(const Brettlage& brett, int xx, int yy);

/// A screenshot of the board region.
Bild BrettFoto(const XServer& server, const Brettlage& brett);

/// What a board region of breite x hoehe pixels shows for matrix m at zoom, by the board's own pixel rule.
Bild SollBild(const spieltafel::Matrix& m, float zoom, int breite, int hoehe);

/// "" when ist equals soll; otherwise how many pixels differ and where the first ones are.
std::string Unterschiede(const Bild& ist, const Bild& soll);

/// One look at the board: where it was, what it showed and what it should have shown.
struct Vergleich {
    std::optional<Fensterlage> fenster;
    std::optional<Brettlage> brett;
    Bild ist;
    Bild soll;
};

/// Looks at the board window until its whole region shows what matrix m gives at zoom, or frist
/// has passed; the last look. Window and region are found anew at every look.
Vergleich WarteAufBild(const XServer& server, const spieltafel::Matrix& m, float zoom, Dauer frist = 5s);

/// Closes the board window as a window manager does when its close button is pressed, and waits
/// up to frist for the program to end: its exit status, none if it still runs.
std::optional<int> SchliesseBrett(const XServer& server, Programm& programm, Dauer frist = 5s);

/// Reads a line of the bitmap font off a board picture at zoom 1: the glyphs whose eight rows lie
/// just above row y, seven columns per byte from column x up to the right frame line. A cell that matches no glyph
/// reads as '?'; blanks at the end are dropped.
std::string LeseText(const Bild& brett, int x, int y);

}  // namespace e2e
