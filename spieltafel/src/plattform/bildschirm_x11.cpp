// Screen metrics on X11, read with Xlib before the GUI toolkit opens its own connection.
//
// The device height is the height of the default screen. The monitor's own scale is Xft.dpi / 96,
// the same setting the toolkit reads; the logical height is the device height divided by that
// scale, as an integer, which is what a system with a display scale reports as its logical height.
// An Xft.dpi that no monitor has counts as unset (anzeigehoehe.h).

#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <cstdlib>

#include "anzeigehoehe.h"
#include "bildschirm.h"

namespace spieltafel::plattform {

namespace {

// The Xft.dpi setting as the number it reads as; 0 when the server has none.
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
    return dpi;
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
    masse.monitorSkala = MonitorSkalaAusXftDpi(leseXftDpi(anzeige));
    masse.logischeHoehe = LogischeHoehe(masse.geraeteHoehe, masse.monitorSkala);
    XCloseDisplay(anzeige);
    return masse;
}

std::string FehlendeAnzeige(bool verbindungPruefen) {
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0') {
        return "no graphical display (DISPLAY is not set)";
    }
    if (verbindungPruefen) {
        Display* anzeige = XOpenDisplay(name);
        if (anzeige == nullptr) {
            return std::string("cannot connect to the graphical display ") + name;
        }
        XCloseDisplay(anzeige);
    }
    return {};
}

}  // namespace spieltafel::plattform
