// Draws the picture of the board's coordinates that docs/anleitung.md shows: figures placed on a
// board without a window, drawn with the board's own pixel rule at zoom 2, as the window shows them
// at that zoom.
//
//   koordinatenbild docs/koordinaten.png            writes the picture
//   koordinatenbild --pruefe docs/koordinaten.png   exits 0 when the file shows exactly this picture
//
// The test suite runs the second form, so the guide's picture stays what the board draws.

#include <QImage>

#include <cstdio>
#include <cstring>
#include <string>

#include <spieltafel/spieltafel.h>

#include "brettseite.h"
#include "flaechenseite.h"

namespace {

constexpr float zoom = 2.0F;

// The figures of the picture, each with the coordinates it was placed at written beside it.
void zeichneFiguren(spieltafel::Spieltafel& brett) {
    // The axes from the top-left corner (0, 0): x grows to the right, y downward.
    brett.NeuerText(4, 13, "(0,0)");
    brett.NeueLinie(42, 8, 110, 8);
    brett.NeueLinie(110, 8, 105, 5);
    brett.NeueLinie(110, 8, 105, 11);
    brett.NeuerText(116, 12, "x");
    brett.NeueLinie(8, 18, 8, 30);
    brett.NeueLinie(8, 30, 5, 25);
    brett.NeueLinie(8, 30, 11, 25);
    brett.NeuerText(5, 42, "y");

    // A rectangle: columns 40 to 40 + 120, rows 50 to 50 + 60.
    brett.NeuesRechteck(40, 50, 120, 60);
    brett.NeuerText(40, 47, "(40,50)");
    brett.NeuerText(130, 122, "(160,110)");
    brett.NeuerText(170, 76, "NeuesRechteck(40, 50,");
    brett.NeuerText(170, 88, "              120, 60)");

    // A circle and its enclosing square, whose top-left corner is the circle's (X, Y).
    brett.NeuerKreis(40, 150, 50);
    brett.NeuesRechteck(40, 150, 100, 100);
    brett.NeuerText(40, 147, "(40,150)");
    brett.NeueLinie(86, 200, 94, 200);
    brett.NeueLinie(90, 196, 90, 204);
    brett.NeuerText(170, 196, "NeuerKreis(40, 150, 50)");
    brett.NeuerText(170, 210, "centre (90,200)");

    // A text: its glyphs sit in the eight rows above its Y; the line marks row Y itself.
    const std::string zeile = "NeuerText(40, 300, ...)";
    brett.NeuerText(40, 300, zeile);
    brett.NeueLinie(40, 300, 40 + spieltafel::Spieltafel::Textlaenge(zeile) - 1, 300);
    brett.NeuerText(40 + spieltafel::Spieltafel::Textlaenge(zeile) + 8, 304, "<- row 300");

    // A line, both ends included, and a single point.
    brett.NeueLinie(40, 360, 200, 430);
    brett.NeuerText(40, 357, "(40,360)");
    brett.NeuerText(150, 446, "(200,430)");
    brett.NeuerText(230, 380, "NeueLinie(40, 360,");
    brett.NeuerText(230, 392, "          200, 430)");
    brett.NeuerPunkt(200, 470);
    brett.NeuerText(208, 474, "<- NeuerPunkt(200, 470)");

    // The last cell of the board.
    brett.NeuerText(330, 496, "(399,499)");
}

QImage bild() {
    spieltafel::Brettseite brett;
    zeichneFiguren(brett);
    const spieltafel::Bildstand stand{brett.Mal->Matrix(), zoom};
    const int breite = static_cast<int>(spieltafel::BrettBreite * zoom);
    const int hoehe = static_cast<int>(spieltafel::BrettHoehe * zoom);
    QImage b(breite, hoehe, QImage::Format_Grayscale8);
    for (int yy = 0; yy < hoehe; ++yy) {
        uchar* zeile = b.scanLine(yy);
        for (int xx = 0; xx < breite; ++xx) {
            zeile[xx] = spieltafel::Pixelfarbe(stand, xx, yy) == spieltafel::Schwarz ? 0 : 255;
        }
    }
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    const bool pruefen = argc == 3 && std::strcmp(argv[1], "--pruefe") == 0;
    if (argc != 2 && !pruefen) {
        std::fprintf(stderr, "usage: koordinatenbild [--pruefe] FILE.png\n");
        return 2;
    }
    const char* datei = argv[argc - 1];
    const QImage soll = bild();
    if (!pruefen) {
        if (!soll.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither).save(datei, "PNG")) {
            std::fprintf(stderr, "koordinatenbild: cannot write %s\n", datei);
            return 1;
        }
        return 0;
    }
    const QImage ist = QImage(datei).convertToFormat(QImage::Format_Grayscale8);
    if (ist != soll) {
        std::fprintf(stderr,
                     "koordinatenbild: %s is not the picture the board draws now; run "
                     "build/release/tests/anleitung/koordinatenbild %s to draw it anew\n",
                     datei, datei);
        return 1;
    }
    return 0;
}
