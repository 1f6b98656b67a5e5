// Malen: drag on the board to paint; the space bar wipes the board clean.

#include <spieltafel/spieltafel.h>

// The brush: while the button is held, every move draws a line from the last place to the new one.
struct Pinsel : spieltafel::ZeigerInterface {
    explicit Pinsel(spieltafel::Spieltafel& brett) : brett(brett) {}

    spieltafel::Spieltafel& brett;
    std::int64_t altX = 0;
    std::int64_t altY = 0;

    void MausGedrueckt(std::int64_t x, std::int64_t y) override {
        brett.NeuerPunkt(x, y);
        altX = x;
        altY = y;
    }
    void MausBewegt(std::int64_t x, std::int64_t y) override {
        if (!brett.MausUnten()) return;
        brett.NeueLinie(altX, altY, x, y);
        altX = x;
        altY = y;
    }
};

void malen(spieltafel::Spieltafel& brett) {
    brett.WillZeigerinfo(std::make_shared<Pinsel>(brett));
    brett.TextZeigen("Ziehen malt, Leertaste wischt");
    while (brett.Offen()) {
        if (brett.TasteGedrueckt("Space")) brett.Abwischen();
        brett.Pause(20);
    }
}

int main() {
    spieltafel::NewSpieltafel(malen);
    return 0;
}
