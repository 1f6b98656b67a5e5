// A draggable ball and a draggable mark whose receiver agrees to everything and prints every
// question it is asked, one line each, at once: "Angeklickt", "Verschoben" or "Losgelassen", then
// the figure's name and position. "bereit" once both are on the board.

#include <cstdio>

#include <spieltafel/spieltafel.h>

#include "erzaehler.h"

namespace {

void lauf(spieltafel::Spieltafel& brett) {
    auto erzaehler = std::make_shared<Erzaehler>();
    brett.NeuerKreisInteraktiv(erzaehler, "kugel", 150, 200, 20);
    brett.NeuerKreisInteraktiv(erzaehler, "marke", 330, 420, 15);
    std::puts("bereit");
    std::fflush(stdout);
}

}  // namespace

int main() {
    spieltafel::NewSpieltafel(lauf);
    return 0;
}
