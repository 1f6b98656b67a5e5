/*
 * Hands the buffer to _write in pieces until it is used up or a call fails.
 */
#include <io.h>

#include <climits>

#include "fehlerkanal.h"

namespace spieltafel {

bool SchreibeAufFehlerkanal(const char* daten, std::size_t laenge) noexcept {
    while (laenge > 0) {
        // _write returns an int, which could not report a larger piece.
        const unsigned stueck = laenge > INT_MAX ? INT_MAX : static_cast<unsigned>(laenge);
        const int n = ::_write(2, daten, stueck);
        if (n <= 0) {
            return false;
        }
        daten += n;
        laenge -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace spieltafel
