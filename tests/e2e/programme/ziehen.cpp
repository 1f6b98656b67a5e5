// A draggable ball and a draggable mark whose receiver agrees to everything and prints every
// question it is asked, one line each, at once: "Angeklickt", "Verschoben" or "Losgelassen", then
// the figure's name and position. A key listener prints 'Taste "name"' for every key it hears.
// "bereit" once all is in place.

#include <cstdio>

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

void lauf(spieltafel::Spieltafel& brett) {
    auto erzaehler = std::make_shared<Erzaehler>();
    brett.NeuerKreisInteraktiv(erzaehler, "kugel", 150, 200, 20);
    brett.NeuerKreisInteraktiv(erzaehler, "marke", 330, 420, 15);
    brett.WillTasteninfo(std::make_shared<Lauscher>());
    std::puts("bereit");
    std::fflush(stdout);
}

}  // namespace

int main() {
    spieltafel::NewSpieltafel(lauf);
    return 0;
}
