#pragma once

// What a Wayland compositor tells a client about its screen, asked before the GUI toolkit exists:
// the toolkit scales a window there by the output's own scale, which start-up has to undo.

#include <chrono>
#include <cstdint>
#include <string>

namespace spieltafel::plattform {

/// The compositor named by WAYLAND_DISPLAY, as its first output describes itself.
struct Waylandausgabe {
    /// Why it did not answer, said for the user ("cannot connect to the Wayland compositor
    /// /run/user/1000/wayland-0 (WAYLAND_DISPLAY)"); empty when it did.
    std::string fehler;
    /// Height of the output's current mode in device pixels; 0 when it announced none.
    std::int64_t geraeteHoehe = 0;
    /// The output's scale, device pixels per unit of its surfaces; 1 when it announced none.
    int skala = 1;
};

/// Connects to the compositor, reads its first output and disconnects. Gives up after frist: a
/// compositor that accepts and never answers does not hold start-up.
Waylandausgabe FrageWayland(std::chrono::milliseconds frist);

}  // namespace spieltafel::plattform
