// Never stops registering: one draggable circle after another all over the board, each a
// registration with its full redraw, with no pause and no look at whether the window is still
// open. "registriert" once the first is on the board.

#include <spieltafel/spieltafel.h>

#include <cstdio>

namespace {

class Einverstanden : public spieltafel::MausInterface {};

void lauf(spieltafel::Spieltafel& brett) {
    auto empfaenger = std::make_shared<Einverstanden>();
    for (std::int64_t i = 0;; ++i) {
        brett.NeuerKreisInteraktiv(empfaenger, "k", (i * 37) % 390, (i * 53) % 490, 4);
        if (i == 0) {
            std::puts("registriert");
            std::fflush(stdout);
        }
    }
}

}  // namespace

int main() {
    spieltafel::NewSpieltafel(lauf);
    return 0;
}
