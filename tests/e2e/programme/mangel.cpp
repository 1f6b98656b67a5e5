// A program for a process that is short of something: with the argument "figuren" its function
// places a million figures (under a memory limit, memory runs out inside the board), otherwise it
// places one and waits for the window to close.
//
// Lines: "bereit" once the figures are placed.

#include <spieltafel/spieltafel.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    const bool viele = argc > 1 && std::string(argv[1]) == "figuren";
    spieltafel::NewSpieltafel([viele](spieltafel::Spieltafel& brett) {
        for (int i = 0; i < (viele ? 1000000 : 1); ++i) {
            brett.NeuerKreis(i % 400, i % 500, 10);
        }
        std::puts("bereit");
        std::fflush(stdout);
    });
    return 0;
}
