// The throwing game on a board that also holds many plain figures (100,000 unless the first
// argument says otherwise), for whole-program measurements of how a drag step's cost depends on
// them. The figures fill the rows below the reach of ball and basket, so that they never hide the
// ball: rectangles, circles, texts and points, as the program would place them, let go at once.

#include <spieltafel/spieltafel.h>

#include <cstdlib>

#include "zielwurfspiel.h"

int main(int argc, char** argv) {
    const long anzahl = argc > 1 ? std::atol(argv[1]) : 100000;
    spieltafel::NewSpieltafel([anzahl](spieltafel::Spieltafel& st) {
        for (long i = 0; i < anzahl; ++i) {
            const std::int64_t x = 1 + (i * 37) % 375;
            const std::int64_t y = 440 + (i * 53) % 40;
            switch (i % 4) {
                case 0: st.NeuesRechteck(x, y, 15, 10); break;
                case 1: st.NeuerKreis(x, y, 8); break;
                case 2: st.NeuerText(x, y + 8, "Text"); break;
                default: st.NeuerPunkt(x, y); break;
            }
        }
        zielwurf::doLauf(st);
    });
    return 0;
}
