// Memory: sixteen cards hide eight pairs of animals. A tap turns a card; when two are turned, a
// pair leaves the board and two different animals turn back after a moment. The layout, row by
// row, is printed at the start, so that a test can play along.

#include <spieltafel/spieltafel.h>

#include <iostream>
#include <string>
#include <utility>
#include <vector>

// The receiver of all sixteen cards; each card is registered under its number, 0 to 15.
struct Memory : spieltafel::MausInterface {
    Memory(spieltafel::Spieltafel& brett, std::vector<std::string> tiere) : brett(brett), tiere(std::move(tiere)) {}

    spieltafel::Spieltafel& brett;
    std::vector<std::string> tiere;  // the animal on card i
    std::vector<std::shared_ptr<spieltafel::Rechteck>> karten;
    std::shared_ptr<spieltafel::Text> versuchsText;
    std::shared_ptr<spieltafel::Text> ersteBild;
    int erste = -1;  // the card turned first, -1 while none is
    int versuche = 0;
    int paare = 0;

    // A tap turns the card. The answer false keeps the card from being dragged.
    bool MitMausAngeklickt(const std::string& name, std::int64_t x, std::int64_t y) override {
        const int karte = std::stoi(name);
        if (karte == erste) return false;
        auto bild = brett.NeuerText(x + 40 - brett.Textlaenge(tiere[karte]) / 2, y + 44, tiere[karte]);
        if (erste < 0) {
            erste = karte;
            ersteBild = bild;
            return false;
        }
        brett.AendereText(versuchsText, "Versuche: " + std::to_string(++versuche));
        brett.Pause(800);  // both animals stay in sight for a moment; the window keeps drawing
        if (tiere[karte] == tiere[erste]) {
            brett.LoescheObjekt(karten[karte]);
            brett.LoescheObjekt(karten[erste]);
            if (++paare == 8) brett.TextZeigen("Geschafft in " + std::to_string(brett.StoppeUhr() / 1000) + " s");
        }
        brett.LoescheObjekt(bild);
        brett.LoescheObjekt(ersteBild);
        erste = -1;
        return false;
    }
};

void spiele(spieltafel::Spieltafel& brett) {
    std::vector<std::string> tiere = {"Hund", "Katze", "Maus", "Igel", "Fuchs", "Wolf", "Hase", "Eule",
                                      "Hund", "Katze", "Maus", "Igel", "Fuchs", "Wolf", "Hase", "Eule"};
    for (int i = 15; i > 0; --i) std::swap(tiere[i], tiere[brett.Zufall(0, i + 1)]);
    auto spiel = std::make_shared<Memory>(brett, tiere);
    spiel->versuchsText = brett.NeuerText(20, 30, "Versuche: 0");
    brett.StoppeZeichnen();  // nothing shows until every card is laid and known to the receiver
    for (int i = 0; i < 16; ++i) {
        spiel->karten.push_back(
            brett.NeuesRechteckInteraktiv(spiel, std::to_string(i), 20 + i % 4 * 95, 60 + i / 4 * 100, 80, 80));
    }
    brett.StarteZeichnen();
    std::cout << "Karten";
    for (const std::string& tier : tiere) std::cout << " " << tier;
    std::cout << std::endl;
    brett.StarteUhr();
}

int main() {
    spieltafel::NewSpieltafel(spiele);
    return 0;
}
