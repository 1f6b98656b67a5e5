// A draggable ball and a draggable mark whose receiver agrees to everything and prints every
// question it is asked, one line each, at once: "Angeklickt", "Verschoben" or "Losgelassen", then
// the figure's name and position. "bereit" once both are on the board.

#include <cstdio>

#include <spieltafel/spieltafel.h>

namespace {

class Erzaehler : public spieltafel::MausInterface {
public:
    bool MitMausAngeklickt(const std::string& n, std::int64_t x, std::int64_t y) override {
        return sage("Angeklickt", n, x, y);
    }
    bool MitMausLosgelassen(const std::string& n, std::int64_t x, std::int64_t y) override {
        return sage("Losgelassen", n, x, y);
    }
    bool MitMausVerschoben(const std::string& n, std::int64_t x, std::int64_t y) override {
        return sage("Verschoben", n, x, y);
    }

private:
    static bool sage(const char* frage, const std::string& n, std::int64_t x, std::int64_t y) {
        std::printf("%s %s %lld %lld\n", frage, n.c_str(), static_cast<long long>(x), static_cast<long long>(y));
        std::fflush(stdout);
        return true;
    }
};

void lauf(spieltafel::Spieltafel& brett) {
    auto erzaehler = std::make_shared<Erzaehler>();
    brett.NeuerKreisInteraktiv(erzaehler, "kugel", 150, 200, 20);
    brett.NeuerKreisInteraktiv(erzaehler, "marke", 330, 420, 15);
    std::puts("bereit");
    std::fflush(stdout);
}

}  // namespace

int main() {
    spieltafel::NewSpieltafel(lauf);
    return 0;
}
