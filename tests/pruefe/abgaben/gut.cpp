// A submission that does what the assignment asks.
#include <spieltafel/spieltafel.h>

using namespace spieltafel;

class Spiel : public MausInterface {
public:
    explicit Spiel(Spieltafel& brett) : brett(brett) {}
    bool MitMausLosgelassen(const std::string& name, std::int64_t x, std::int64_t y) override {
        // The position is the ball's top-left corner, and adding the radius 8 gives its centre.
        // Released at (295, 295), the centre (303, 303) lies inside the goal that starts at (300,
        // 300).
        if (name == "ball" && tor->IstEnthalten(x + 8, y + 8)) brett.AendereText(punkte, "Punkte: 1");
        return true;
    }
    bool MitMausAngeklickt(const std::string& name, std::int64_t, std::int64_t) override {
        if (name == "start") brett.TextZeigen("los");
        return true;
    }
    Spieltafel& brett;
    std::shared_ptr<Rechteck> tor;
    std::shared_ptr<Text> punkte;
};

int main() {
    NewSpieltafel([](Spieltafel& brett) {
        auto spiel = std::make_shared<Spiel>(brett);
        // Both pointers are filled before the ball is registered, so its release handler never
        // finds them null.
        spiel->punkte = brett.NeuerText(250, 20, "Punkte: 0");
        spiel->tor = brett.NeuesRechteckInteraktiv(spiel, "tor", 300, 300, 40, 40);
        brett.NeuerKreisInteraktiv(spiel, "ball", 40, 400, 8);
        brett.NeuerTextInteraktiv(spiel, "start", 20, 40, "Start");
    });
}
