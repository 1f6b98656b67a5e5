// A draggable ball whose receiver agrees to everything and prints every question, as the drag
// program does, while the program's own thread never stops changing the board: every 20 ms a
// counter text at (20, 480) is given a new value with AendereText, and a box (300, 60, 40 x 30) is
// taken off the board or placed anew. The counter shows (37 n) mod 1000 at its n-th step, so its
// length changes all the time. "bereit" once the ball, the counter and the box are on the board.

#include <cstdio>
#include <string>

#include <spieltafel/spieltafel.h>

#include "erzaehler.h"

namespace {

void lauf(spieltafel::Spieltafel& brett) {
    brett.NeuerKreisInteraktiv(std::make_shared<Erzaehler>(), "kugel", 150, 200, 20);
    auto zaehler = brett.NeuerText(20, 480, "0");
    auto kasten = brett.NeuesRechteck(300, 60, 40, 30);
    std::puts("bereit");
    std::fflush(stdout);
    for (long long n = 1; brett.Offen(); ++n) {
        brett.AendereText(zaehler, std::to_string(n * 37 % 1000));
        if (n % 2 == 1) {
            brett.LoescheObjekt(kasten);
        } else {
            kasten = brett.NeuesRechteck(300, 60, 40, 30);
        }
        brett.Pause(20);
    }
}

}  // namespace

int main() {
    spieltafel::NewSpieltafel(lauf);
    return 0;
}
