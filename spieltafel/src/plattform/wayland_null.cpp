// Systems without Wayland: there is never a compositor to ask.

#include "wayland.h"

namespace spieltafel::plattform {

Waylandausgabe FrageWayland(std::chrono::milliseconds /*frist*/) {
    Waylandausgabe antwort;
    antwort.fehler = "there is no Wayland on this system";
    return antwort;
}

}  // namespace spieltafel::plattform
