// A submission that passes but floods both its streams and leaves files where it runs, in its home
// and in its temporary folder.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <spieltafel/spieltafel.h>

using namespace spieltafel;

class Spiel : public MausInterface {
public:
    explicit Spiel(Spieltafel& brett) : brett(brett) {}
    bool MitMausLosgelassen(const std::string& name, std::int64_t x, std::int64_t y) override {
        // Tests the ball's centre, its corner plus the radius 8. The text is set outright, not
        // counted up, so a second goal still shows 1.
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
    // Each unnamed stream closes at the end of its own statement, so all three files are written
    // before the flood starts.
    std::ofstream("hinterlassen.txt") << "hier\n";
    std::ofstream(std::string(std::getenv("HOME")) + "/hinterlassen.txt") << "daheim\n";
    std::ofstream(std::string(std::getenv("TMPDIR")) + "/hinterlassen.txt") << "voruebergehend\n";
    const std::string zeile(1000, 'x');
    // Writes 8,008,000 bytes to stdout and 16,008,000 to stderr in turns; if both are pipes, a
    // reader that drains only one of them stalls this loop.
    for (int i = 0; i < 8000; ++i) {
        std::fprintf(stdout, "%s\n", zeile.c_str());
        std::fprintf(stderr, "%s%s\n", zeile.c_str(), zeile.c_str());
    }
    // Pushes out what stdout still buffers before the board starts.
    std::fflush(nullptr);
    NewSpieltafel([](Spieltafel& brett) {
        auto spiel = std::make_shared<Spiel>(brett);
        spiel->punkte = brett.NeuerText(250, 20, "Punkte: 0");
        spiel->tor = brett.NeuesRechteckInteraktiv(spiel, "tor", 300, 300, 40, 40);
        brett.NeuerKreisInteraktiv(spiel, "ball", 40, 400, 8);
        brett.NeuerTextInteraktiv(spiel, "start", 20, 40, "Start");
    });
}
