// A submission in two files that forgets to count the goal.
#pragma once

#include <spieltafel/spieltafel.h>

void spiel(spieltafel::Spieltafel& brett);
