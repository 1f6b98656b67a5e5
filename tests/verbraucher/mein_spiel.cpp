/*
 * Puts a text and an interactive circle on a board, and prints the name and position it is given
 * when the mouse lets the circle go. Its three mouse callbacks all return true.
 */
#include <spieltafel/spieltafel.h>

#include <iostream>

struct Ball : spieltafel::MausInterface {
    bool MitMausAngeklickt(const std::string&, std::int64_t, std::int64_t) override { return true; }
    bool MitMausVerschoben(const std::string&, std::int64_t, std::int64_t) override { return true; }
    bool MitMausLosgelassen(const std::string& name, std::int64_t x, std::int64_t y) override {
        std::cout << name << " liegt bei " << x << ", " << y << std::endl;
        return true;
    }
};

int main() {
    spieltafel::NewSpieltafel([](spieltafel::Spieltafel& brett) {
        brett.NeuerText(20, 30, "Zieh mich!");
        brett.NeuerKreisInteraktiv(std::make_shared<Ball>(), "ball", 180, 230, 20);
    });
}
