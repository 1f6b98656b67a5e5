// A submission that never gets to its board: it and a process it started wait for ever.
#include <unistd.h>

#include <spieltafel/spieltafel.h>

int main() {
    fork();
    for (;;) pause();
    spieltafel::NewSpieltafel(nullptr);
}
