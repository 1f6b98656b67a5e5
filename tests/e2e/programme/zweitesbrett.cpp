// Opens boards in the ways a program may try beyond the one board on the main thread:
//
//   gleichzeitig  the program's function opens a second board while the first is open
//   nebenfaden    a thread other than the main thread opens the board
//   nacheinander  a second board after the first has been closed; says "erstes geschlossen" between

#include <cstdio>
#include <string_view>
#include <thread>

#include <spieltafel/spieltafel.h>

namespace {

void nichts(spieltafel::Spieltafel& /*brett*/) {}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view art = argc > 1 ? argv[1] : "";
    if (art == "gleichzeitig") {
        spieltafel::NewSpieltafel([](spieltafel::Spieltafel&) { spieltafel::NewSpieltafel(nichts); });
    } else if (art == "nebenfaden") {
        std::thread faden([] { spieltafel::NewSpieltafel(nichts); });
        faden.join();
    } else if (art == "nacheinander") {
        spieltafel::NewSpieltafel(nichts);
        std::puts("erstes geschlossen");
        std::fflush(stdout);
        spieltafel::NewSpieltafel(nichts);
    } else {
        std::fprintf(stderr, "zweitesbrett: gleichzeitig, nebenfaden or nacheinander\n");
        return 2;
    }
    return 0;
}
