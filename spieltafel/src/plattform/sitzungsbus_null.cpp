// Systems whose GUI toolkit does not use a D-Bus session bus.

#include "sitzungsbus.h"

namespace spieltafel::plattform {

std::string SchweigenderSitzungsbus(std::chrono::milliseconds /*frist*/) { return {}; }

}  // namespace spieltafel::plattform
