// The same game laid out otherwise: other places and sizes, the score at the bottom.
#include <spieltafel/spieltafel.h>

using namespace spieltafel;

class Spiel : public MausInterface {
public:
    explicit Spiel(Spieltafel& brett) : brett(brett) {}
    bool MitMausLosgelassen(const std::string& name, std::int64_t x, std::int64_t y) override {
        // x and y are the ball's top-left corner, so adding its radius 12 tests the centre: a
        // release at (45, 45) gives (57, 57), inside the goal that starts at (50, 50).
        if (name == "ball" && tor->IstEnthalten(x + 12, y + 12)) brett.AendereText(punkte, "Punkte: 1");
        return true;
    }
    bool MitMausAngeklickt(const std::string& name, std::int64_t, std::int64_t) override {
        if (name == "start") brett.TextZeigen("los");
        return true;
    }
    Spieltafel& brett;
    // Null until the set-up in main fills it, because the goal can only be created once this
    // object exists to be its receiver.
    std::shared_ptr<Rechteck> tor;
    std::shared_ptr<Text> punkte;
};

int main() {
    NewSpieltafel([](Spieltafel& brett) {
        auto spiel = std::make_shared<Spiel>(brett);
        brett.NeuerTextInteraktiv(spiel, "start", 300, 480, "Start");
        spiel->tor = brett.NeuesRechteckInteraktiv(spiel, "tor", 50, 50, 60, 30);
        brett.NeuerKreisInteraktiv(spiel, "ball", 200, 250, 12);
        spiel->punkte = brett.NeuerText(10, 490, "Punkte: 0");
    });
}
