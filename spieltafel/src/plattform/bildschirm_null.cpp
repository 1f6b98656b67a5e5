// Screen metrics where no screen can be asked: both heights 0, so start-up leaves the scale alone;
// and nothing known about the display either.

#include "bildschirm.h"

namespace spieltafel::plattform {

Bildschirmmasse LeseBildschirm() { return {}; }

std::string FehlendeAnzeige(bool /*verbindungPruefen*/) { return {}; }

Anzeigeverbindung NimmAnzeigeverbindung() { return {}; }

}  // namespace spieltafel::plattform
