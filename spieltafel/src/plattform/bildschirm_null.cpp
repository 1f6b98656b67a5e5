// Screen metrics where no screen can be asked: both heights 0, so start-up leaves the scale alone.

#include "bildschirm.h"

namespace spieltafel::plattform {

Bildschirmmasse LeseBildschirm() { return {}; }

}  // namespace spieltafel::plattform
