// Program code that throws: the ball's receiver in every MitMausVerschoben ("Kugel zerbrochen"),
// the key listener for every key ("Taste zerbrochen"), and with the argument "gleich" the program
// function itself once both figures are placed ("Programm gibt auf"). The mark's receiver agrees,
// prints its questions and, when the mark is let go, adds a rectangle.
//
// Lines: "bereit" once both figures and the listener are in place; "Angeklickt name x y" and
// "Losgelassen name x y" for the questions that do not throw.

#include <spieltafel/spieltafel.h>

#include <cstdio>
#include <stdexcept>
#include <string>

namespace {

void sage(const std::string& zeile) {
    std::fwrite(zeile.data(), 1, zeile.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void sage(const char* frage, const std::string& n, std::int64_t x, std::int64_t y) {
    sage(std::string(frage) + " " + n + " " + std::to_string(x) + " " + std::to_string(y));
}

class Zerbrechlich : public spieltafel::MausInterface {
public:
    bool MitMausAngeklickt(const std::string& n, std::int64_t x, std::int64_t y) override {
        sage("Angeklickt", n, x, y);
        return true;
    }
    bool MitMausVerschoben(const std::string&, std::int64_t, std::int64_t) override {
        throw std::runtime_error("Kugel zerbrochen");
    }
    bool MitMausLosgelassen(const std::string& n, std::int64_t x, std::int64_t y) override {
        sage("Losgelassen", n, x, y);
        return true;
    }
};

class Marke : public spieltafel::MausInterface {
public:
    explicit Marke(spieltafel::Spieltafel& brett) : brett(brett) {}
    bool MitMausAngeklickt(const std::string& n, std::int64_t x, std::int64_t y) override {
        sage("Angeklickt", n, x, y);
        return true;
    }
    bool MitMausLosgelassen(const std::string& n, std::int64_t x, std::int64_t y) override {
        brett.NeuesRechteck(100, 300, 120, 60);
        sage("Losgelassen", n, x, y);
        return true;
    }

private:
    spieltafel::Spieltafel& brett;
};

class ZerbrechlicherLauscher : public spieltafel::TastaturInterface {
public:
    void TasteGedrueckt(const std::string&) override { throw std::runtime_error("Taste zerbrochen"); }
};

bool gleichAufgeben = false;

void lauf(spieltafel::Spieltafel& brett) {
    brett.NeuerKreisInteraktiv(std::make_shared<Zerbrechlich>(), "kugel", 50, 50, 20);
    brett.NeuerKreisInteraktiv(std::make_shared<Marke>(brett), "marke", 300, 50, 15);
    brett.WillTasteninfo(std::make_shared<ZerbrechlicherLauscher>());
    sage("bereit");
    if (gleichAufgeben) throw std::runtime_error("Programm gibt auf");
}

}  // namespace

int main(int argc, char** argv) {
    gleichAufgeben = argc > 1 && std::string(argv[1]) == "gleich";
    spieltafel::NewSpieltafel(lauf);
    return 0;
}
