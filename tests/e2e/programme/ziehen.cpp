// A draggable ball and a draggable mark whose receiver agrees to everything and prints every
// question it is asked, one line each, at once: "Angeklickt", "Verschoben" or "Losgelassen", then
// the figure's name and position. A key listener prints 'Taste "name"' for every key it hears.
// With the argument "stift" a pen, a small circle of radius 4 at (60, 100), joins them. "bereit"
// once all is in place.

#include <cstdio>
#include <cstring>

#include <spieltafel/spieltafel.h>

#include "erzaehler.h"

namespace {

class Lauscher : public spieltafel::TastaturInterface {
public:
    void TasteGedrueckt(const std::string& name) override {
        std::printf("Taste \"%s\"\n", name.c_str());
        std::fflush(stdout);
    }
};

bool mitStift = false;

void lauf(spieltafel::Spieltafel& brett) {
    auto erzaehler = std::make_shared<Erzaehler>();
    brett.NeuerKreisInteraktiv(erzaehler, "kugel", 150, 200, 20);
    brett.NeuerKreisInteraktiv(erzaehler, "marke", 330, 420, 15);
    if (mitStift) brett.NeuerKreisInteraktiv(erzaehler, "stift", 60, 100, 4);
    brett.WillTasteninfo(std::make_shared<Lauscher>());
    std::puts("bereit");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    mitStift = argc > 1 && std::strcmp(argv[1], "stift") == 0;
    spieltafel::NewSpieltafel(lauf);
    return 0;
}
