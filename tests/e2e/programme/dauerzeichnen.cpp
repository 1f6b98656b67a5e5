// Never stops drawing: small rectangles and texts all over the board, now and then a registered
// circle with its full redraw, and the stopwatch running. "zeichnet" once the first round is done.

#include <chrono>
#include <cstdio>
#include <thread>

#include <spieltafel/spieltafel.h>

namespace {

class Einverstanden : public spieltafel::MausInterface {
public:
    bool MitMausAngeklickt(const std::string&, std::int64_t, std::int64_t) override { return true; }
    bool MitMausLosgelassen(const std::string&, std::int64_t, std::int64_t) override { return true; }
    bool MitMausVerschoben(const std::string&, std::int64_t, std::int64_t) override { return true; }
};

void lauf(spieltafel::Spieltafel& brett) {
    brett.StarteUhr();
    auto empfaenger = std::make_shared<Einverstanden>();
    for (std::int64_t i = 0;; ++i) {
        const std::int64_t x = (i * 37) % 400;
        const std::int64_t y = (i * 53) % 500;
        brett.NeuesRechteck(x, y, 6, 4);
        brett.NeuerText(y % 400, x + 8, "x");
        if (i % 500 == 0) brett.NeuerKreisInteraktiv(empfaenger, "k", x, y, 5);
        if (i == 0) {
            std::puts("zeichnet");
            std::fflush(stdout);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
}

}  // namespace

int main() {
    spieltafel::NewSpieltafel(lauf);
    return 0;
}
