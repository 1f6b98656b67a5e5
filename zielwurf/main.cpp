/*
 * Hands the board doLauf, which places basket and ball and starts the stopwatch.
 */
#include <spieltafel/spieltafel.h>

#include "zielwurfspiel.h"

int main() {
    spieltafel::NewSpieltafel(zielwurf::doLauf);
    return 0;
}
