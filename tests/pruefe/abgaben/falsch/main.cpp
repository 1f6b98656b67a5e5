/*
 * Starts the board with spiel as the function that lays it out.
 */
#include "spiel.h"

int main() { spieltafel::NewSpieltafel(spiel); }
