// A ball whose receiver, asked whether it is clicked, waits before it agrees: the milliseconds
// given as the first argument, 3000 unless given. A mark whose receiver agrees at once. The
// program's own thread, told that the wait has begun, adds a rectangle 500 ms into it.
//
// Lines: "bereit" once both figures are placed; "wartet" when the ball's receiver begins to wait
// and "fertig" when it ends; "Angeklickt marke x y" and "Losgelassen marke x y" for the mark.

#include <spieltafel/spieltafel.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

namespace {

void sage(const std::string& zeile) {
    std::fwrite(zeile.data(), 1, zeile.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Tells the program's thread that the receiver has begun to wait.
struct Signal {
    std::mutex sperre;
    std::condition_variable wecker;
    bool gegeben = false;

    void gib() {
        {
            std::lock_guard lock(sperre);
            gegeben = true;
        }
        wecker.notify_all();
    }
    void warte() {
        std::unique_lock lock(sperre);
        wecker.wait(lock, [&] { return gegeben; });
    }
};

// Never destroyed: the receiver and the program's thread may still be using it while the process
// exits, the window closed in the middle of the wait.
Signal& wartenBegonnen = *new Signal;
std::chrono::milliseconds wartezeit{3000};

class Zoegerer : public spieltafel::MausInterface {
public:
    bool MitMausAngeklickt(const std::string&, std::int64_t, std::int64_t) override {
        sage("wartet");
        wartenBegonnen.gib();
        std::this_thread::sleep_for(wartezeit);
        sage("fertig");
        return true;
    }
};

class Erzaehler : public spieltafel::MausInterface {
public:
    bool MitMausAngeklickt(const std::string& n, std::int64_t x, std::int64_t y) override {
        sage("Angeklickt " + n + " " + std::to_string(x) + " " + std::to_string(y));
        return true;
    }
    bool MitMausLosgelassen(const std::string& n, std::int64_t x, std::int64_t y) override {
        sage("Losgelassen " + n + " " + std::to_string(x) + " " + std::to_string(y));
        return true;
    }
};

void lauf(spieltafel::Spieltafel& brett) {
    brett.NeuerKreisInteraktiv(std::make_shared<Zoegerer>(), "kugel", 50, 50, 20);
    brett.NeuerKreisInteraktiv(std::make_shared<Erzaehler>(), "marke", 300, 50, 15);
    sage("bereit");
    wartenBegonnen.warte();
    brett.Pause(500);
    brett.NeuesRechteck(100, 300, 120, 60);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) wartezeit = std::chrono::milliseconds(std::stoll(argv[1]));
    spieltafel::NewSpieltafel(lauf);
    return 0;
}
