/*
 * Repeats write until every byte is out or a call fails.
 */
#include <unistd.h>

#include <cerrno>

#include "fehlerkanal.h"

namespace spieltafel {

bool SchreibeAufFehlerkanal(const char* daten, std::size_t laenge) noexcept {
    while (laenge > 0) {
        const ssize_t n = ::write(STDERR_FILENO, daten, laenge);
        // An interrupted call wrote nothing, so daten and laenge still fit the retry.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        daten += n;
        laenge -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace spieltafel
