// The input a game's own loop and listeners read, each said on stdout at once, one line each: a
// pointer listener says "Maus gedrueckt|bewegt|losgelassen x y"; a paddle at (150, 450), 61 x 11
// cells, is held to its row and its receiver says every question ("Angeklickt schlaeger 150 450");
// the loop, every 300 ms, says "Space" when Space was pressed since it last asked, and when Return
// was pressed it says "Vorrat:" and every key press it has not taken yet. "bereit" once all is in
// place.

#include <cstdio>

#include <spieltafel/spieltafel.h>

#include "erzaehler.h"

namespace {

struct Zeiger : spieltafel::ZeigerInterface {
    void MausGedrueckt(std::int64_t x, std::int64_t y) override { sage("gedrueckt", x, y); }
    void MausBewegt(std::int64_t x, std::int64_t y) override { sage("bewegt", x, y); }
    void MausLosgelassen(std::int64_t x, std::int64_t y) override { sage("losgelassen", x, y); }
    static void sage(const char* was, std::int64_t x, std::int64_t y) {
        std::printf("Maus %s %lld %lld\n", was, static_cast<long long>(x), static_cast<long long>(y));
        std::fflush(stdout);
    }
};

void lauf(spieltafel::Spieltafel& brett) {
    brett.WillZeigerinfo(std::make_shared<Zeiger>());
    auto schlaeger = brett.NeuesRechteckInteraktiv(std::make_shared<Erzaehler>(), "schlaeger", 150, 450, 60, 10);
    brett.Begrenze(schlaeger, 1, 450, 338, 450);
    std::puts("bereit");
    std::fflush(stdout);
    while (brett.Offen()) {
        if (brett.TasteGedrueckt("Space")) std::puts("Space");
        if (brett.TasteGedrueckt("Return")) {
            std::string vorrat = "Vorrat:";
            for (std::string name = brett.NaechsteTaste(); !name.empty(); name = brett.NaechsteTaste()) {
                vorrat += " " + name;
            }
            std::puts(vorrat.c_str());
        }
        std::fflush(stdout);
        brett.Pause(300);
    }
}

}  // namespace

int main() {
    spieltafel::NewSpieltafel(lauf);
    return 0;
}
