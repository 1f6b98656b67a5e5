// The smallest program on the board: one rectangle, one circle, one text and one point.

#include <spieltafel/spieltafel.h>

namespace {

void zeichneFiguren(spieltafel::Spieltafel& brett) {
    brett.NeuesRechteck(40, 60, 120, 80);
    brett.Mal->Hinzu(spieltafel::NewKreis(220, 60, 50));
    brett.NeuerText(40, 200, "Hallo, Spieltafel!");
    brett.Mal->Hinzu(std::make_shared<spieltafel::Punkt>(200, 300));
}

}  // namespace

int main() {
    spieltafel::NewSpieltafel(zeichneFiguren);
    return 0;
}
