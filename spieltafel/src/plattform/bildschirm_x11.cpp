// Screen metrics on X11, read before the GUI toolkit opens its own connection.
//
// The device height is the height of the default screen. The monitor's own scale is Xft.dpi / 96,
// the same setting the toolkit reads; the logical height is the device height divided by that
// scale, as an integer, which is what a system with a display scale reports as its logical height.
// An Xft.dpi that no monitor has counts as unset (anzeigehoehe.h).
//
// They are read on a plain protocol connection (two round trips, none of Xlib's set-up), which is
// then kept for the board's own window: start-up pays for one connection, not two.

#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "anzeigehoehe.h"
#include "bildschirm.h"

namespace spieltafel::plattform {

namespace {

// The connection LeseBildschirm opened, until someone takes it. Start-up reads the screen on its
// one thread before any other exists, and the board's view takes it on the same thread.
Anzeigeverbindung behalten;

// The resource string of the server (the RESOURCE_MANAGER property of the first screen's root, as
// Xlib reads it); empty when it has none.
std::string leseRessourcen(xcb_connection_t* verbindung, xcb_window_t wurzel) {
    // As much as the property holds, in 32-bit units.
    constexpr std::uint32_t alles = 1U << 24;
    const xcb_get_property_cookie_t frage =
        xcb_get_property(verbindung, 0, wurzel, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 0, alles);
    xcb_get_property_reply_t* antwort = xcb_get_property_reply(verbindung, frage, nullptr);
    if (antwort == nullptr) {
        return {};
    }
    std::string text;
    if (antwort->format == 8) {
        text.assign(static_cast<const char*>(xcb_get_property_value(antwort)),
                    static_cast<std::size_t>(xcb_get_property_value_length(antwort)));
    }
    std::free(antwort);
    return text;
}

// The Xft.dpi setting as the number it reads as; 0 when the server has none.
double leseXftDpi(const std::string& ressourcen) {
    if (ressourcen.empty()) {
        return 0;
    }
    XrmInitialize();
    XrmDatabase datenbank = XrmGetStringDatabase(ressourcen.c_str());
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
    int nummer = 0;
    xcb_connection_t* verbindung = xcb_connect(nullptr, &nummer);
    if (xcb_connection_has_error(verbindung) != 0) {
        xcb_disconnect(verbindung);
        return masse;
    }
    const xcb_setup_t* aufbau = xcb_get_setup(verbindung);
    xcb_screen_iterator_t schirme = xcb_setup_roots_iterator(aufbau);
    const xcb_window_t ersteWurzel = schirme.rem != 0 ? schirme.data->root : 0;
    for (int i = 0; i < nummer && schirme.rem != 0; ++i) {
        xcb_screen_next(&schirme);
    }
    if (schirme.rem == 0) {
        xcb_disconnect(verbindung);
        return masse;
    }
    masse.geraeteHoehe = schirme.data->height_in_pixels;
    masse.monitorSkala = MonitorSkalaAusXftDpi(leseXftDpi(leseRessourcen(verbindung, ersteWurzel)));
    masse.logischeHoehe = LogischeHoehe(masse.geraeteHoehe, masse.monitorSkala);
    if (behalten.verbindung != nullptr) {
        xcb_disconnect(behalten.verbindung);
    }
    behalten = Anzeigeverbindung{verbindung, nummer};
    return masse;
}

Anzeigeverbindung NimmAnzeigeverbindung() { return std::exchange(behalten, Anzeigeverbindung{}); }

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
