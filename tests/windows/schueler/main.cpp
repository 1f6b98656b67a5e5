// A student's game on Windows: a rectangle to see, a ball whose receiver throws when the ball is
// let go, and a listener that prints every key name it hears. "bereit" once all is in place.
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

#include <spieltafel/spieltafel.h>

struct Ball : spieltafel::MausInterface {
    bool MitMausAngeklickt(const std::string&, std::int64_t, std::int64_t) override { return true; }
    bool MitMausVerschoben(const std::string&, std::int64_t, std::int64_t) override { return true; }
    bool MitMausLosgelassen(const std::string&, std::int64_t, std::int64_t) override {
        throw std::runtime_error("Ball zerbrochen");
    }
};

struct Lauscher : spieltafel::TastaturInterface {
    void TasteGedrueckt(const std::string& name) override { std::cout << "Taste \"" << name << "\"" << std::endl; }
};

int main() {
    spieltafel::NewSpieltafel([](spieltafel::Spieltafel& brett) {
        brett.NeuesRechteck(100, 100, 50, 30);
        brett.NeuerKreisInteraktiv(std::make_shared<Ball>(), "ball", 290, 40, 10);
        brett.WillTasteninfo(std::make_shared<Lauscher>());
        std::cout << "bereit" << std::endl;
    });
}
