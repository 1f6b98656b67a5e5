// A submission that does not build: one error, worded alike by every compiler (it names spiel).
#include <spieltafel/spieltafel.h>

int main() { spieltafel::NewSpieltafel(spiel); }
