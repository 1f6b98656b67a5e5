#pragma once

// Screen metrics that start-up reads before the GUI toolkit exists. One implementation per
// system, chosen by the build: Win32, X11, or a null one for a machine without a screen.

#include <cstdint>
#include <string>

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

/// Sets a variable of the process environment so that the GUI toolkit reads it; false on failure.
bool SetzeUmgebung(const std::string& name, const std::string& wert);

}  // namespace spieltafel::plattform
