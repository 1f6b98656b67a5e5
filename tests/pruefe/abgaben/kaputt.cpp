// A submission that does not build.
#include <spieltafel/spieltafel.h>

int main() { spieltafel::NewSpieltafel(spiel) }
