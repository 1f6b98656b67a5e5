// Screen metrics on X11, read with Xlib before the GUI toolkit opens its own connection.
//
// The device height is the height of the default screen. The monitor's own scale is Xft.dpi / 96,
// the same setting the toolkit reads; the logical height is the device height divided by that
// scale, as an integer, which is what a system with a display scale reports as its logical height.

#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "bildschirm.h"

namespace spieltafel::plattform {

namespace {

double leseXftDpi(Display* anzeige) {
    const char* ressourcen = XResourceManagerString(anzeige);
    if (ressourcen == nullptr) {
        return 0;
    }
    XrmInitialize();
    XrmDatabase datenbank = XrmGetStringDatabase(ressourcen);
    if (datenbank == nullptr) {
        return 0;
    }
    char* typ = nullptr;
    XrmValue wert{};
    double dpi = 0;
    if (XrmGetResource(datenbank, "Xft.dpi", "Xft.Dpi", &typ, &wert) && wert.addr != nullptr) {
        dpi = std::strtod(wert.addr, nullptr);
    }
    XrmDestroyDatabase(datenbank);
    return std::isfinite(dpi) && dpi > 0 ? dpi : 0;
}

}  // namespace

Bildschirmmasse LeseBildschirm() {
    Bildschirmmasse masse;
    Display* anzeige = XOpenDisplay(nullptr);
    if (anzeige == nullptr) {
        return masse;
    }
    const int bildschirm = DefaultScreen(anzeige);
    masse.geraeteHoehe = DisplayHeight(anzeige, bildschirm);
    const double dpi = leseXftDpi(anzeige);
    masse.monitorSkala = dpi > 0 ? dpi / 96.0 : 1.0;
    masse.logischeHoehe = static_cast<std::int64_t>(static_cast<double>(masse.geraeteHoehe) / masse.monitorSkala);
    XCloseDisplay(anzeige);
    return masse;
}

}  // namespace spieltafel::plattform
