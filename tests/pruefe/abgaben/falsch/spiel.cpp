/*
 * Lays out score, goal, ball and start text with a plain MausInterface as receiver, so no code
 * here reacts to them.
 */
#include "spiel.h"

using namespace spieltafel;

void spiel(Spieltafel& brett) {
    auto empfaenger = std::make_shared<MausInterface>();
    brett.NeuerText(250, 20, "Punkte: 0");
    brett.NeuesRechteckInteraktiv(empfaenger, "tor", 300, 300, 40, 40);
    brett.NeuerKreisInteraktiv(empfaenger, "ball", 40, 400, 8);
    brett.NeuerTextInteraktiv(empfaenger, "start", 20, 40, "Start");
}
