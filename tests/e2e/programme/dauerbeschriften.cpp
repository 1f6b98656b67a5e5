// A program whose thread writes the control row's title and zooms without end, so that closing the
// window meets it in the middle of a call into the window. "bereit" once it has begun.

#include <cstdio>
#include <string>

#include <spieltafel/spieltafel.h>

namespace {

void lauf(spieltafel::Spieltafel& brett) {
    std::puts("bereit");
    std::fflush(stdout);
    for (long i = 0;; ++i) {
        brett.TextZeigen(std::to_string(i));
        if (i % 50 == 0) {
            brett.aendereZoom(i % 100 == 0 ? "1.0" : "1.1");
        }
    }
}

}  // namespace

int main() {
    spieltafel::NewSpieltafel(lauf);
    return 0;
}
