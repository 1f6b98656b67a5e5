#pragma once

// The figures that the picture test program places, and that the test places again on a board of
// its own without a window to know the expected picture. They reach into every corner that can go
// wrong on the way to the screen: both frame lines, cells off the board on each side, the font's
// every glyph (the German letters too), filled figures, a single cell and a registered figure.

#include <memory>
#include <string>

#include <spieltafel/spieltafel.h>

namespace e2e {

/// A receiver that lets every gesture through and says nothing.
class Einverstanden : public spieltafel::MausInterface {
public:
    bool MitMausAngeklickt(const std::string&, std::int64_t, std::int64_t) override { return true; }
    bool MitMausLosgelassen(const std::string&, std::int64_t, std::int64_t) override { return true; }
    bool MitMausVerschoben(const std::string&, std::int64_t, std::int64_t) override { return true; }
};

inline void PlatziereTestfiguren(spieltafel::Spieltafel& brett) {
    brett.NeuesRechteck(40, 60, 120, 80);
    // Past the right and the bottom edge: nothing of it may show beyond column 399 or row 499.
    brett.NeuesRechteck(350, 460, 100, 100);
    brett.Mal->Hinzu(spieltafel::NewKreis(220, 60, 50));
    // Past the top and the left edge.
    brett.Mal->Hinzu(spieltafel::NewKreis(-30, -30, 60));
    std::string alleZeichen;
    for (int c = 32; c < 127; ++c) alleZeichen.push_back(static_cast<char>(c));
    brett.NeuerText(10, 230, alleZeichen.substr(0, 48));
    brett.NeuerText(10, 242, alleZeichen.substr(48));
    brett.NeuerText(370, 300, "abgeschnitten");
    // The German letters of the font, and the filled figures.
    brett.NeuerText(10, 270, "Gr\u00fc\u00dfe: \u00c4\u00d6\u00dc\u00e4\u00f6\u00fc\u00df");
    brett.NeuesVollrechteck(362, 60, 30, 20);
    brett.NeuerVollkreis(362, 100, 15);
    brett.Mal->Hinzu(std::make_shared<spieltafel::Punkt>(200, 320));
    brett.Mal->Hinzu(std::make_shared<spieltafel::Punkt>(398, 1));
    brett.NeuerKreisInteraktiv(std::make_shared<Einverstanden>(), "kugel", 100, 380, 25);
}

}  // namespace e2e
