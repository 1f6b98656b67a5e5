#pragma once

// The D-Bus session bus as start-up meets it: the GUI toolkit connects to it while the first
// window is made (for the screen reader bridge) and waits for its answer without end.

#include <chrono>
#include <string>

namespace spieltafel::plattform {

/// The address of the session bus that takes a connection but does not answer within frist, as
/// the D-Bus library would pick it (DBUS_SESSION_BUS_ADDRESS, else $XDG_RUNTIME_DIR/bus); empty
/// when it answers, when there is none to reach, and for a kind of address not tried here.
std::string SchweigenderSitzungsbus(std::chrono::milliseconds frist);

}  // namespace spieltafel::plattform
