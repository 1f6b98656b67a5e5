#pragma once

// Screen metrics that start-up reads before the GUI toolkit exists. One implementation per
// system, chosen by the build: Win32, X11, or a null one for a machine without a screen.

#include <cstdint>
#include <string>

// The scale learnt here reaches the toolkit through the environment, so the two come together.
#include "umgebung.h"

struct xcb_connection_t;

namespace spieltafel::plattform {

struct Bildschirmmasse {
    /// Height of the primary screen in logical pixels (device pixels divided by the system's scale).
    std::int64_t logischeHoehe = 0;
    /// Height of display 0 in device pixels; 0 when no monitor is reported.
    std::int64_t geraeteHoehe = 0;
    /// The monitor's own scale, device pixels per logical pixel (1.0 at 96 dpi).
    double monitorSkala = 1.0;
};

/// Reads the metrics of the screen the window will open on.
Bildschirmmasse LeseBildschirm();

/// X11: the connection to the display (DISPLAY) that LeseBildschirm opened, and the number of the
/// screen it names, handed to the caller, who then owns the connection; verbindung is nullptr on
/// other systems, or when there is none or it was taken already.
struct Anzeigeverbindung {
    xcb_connection_t* verbindung = nullptr;
    int bildschirm = 0;
};
Anzeigeverbindung NimmAnzeigeverbindung();

/// What keeps a window from opening on the system's own display, said for the user ("no graphical
/// display (DISPLAY is not set)"); empty when nothing is known to. Whether the display answers is
/// only tried when verbindungPruefen, as that opens a connection.
std::string FehlendeAnzeige(bool verbindungPruefen);

}  // namespace spieltafel::plattform
