#pragma once

// The decisions of the screen metrics, kept apart from the calls that feed them so that they can be
// tested on any system. Win32: which height stands for display 0 when a call fails, how a result
// register becomes an integer, and which DPI reading gives the monitor's scale. X11: which Xft.dpi
// setting is believed, and how the logical height follows from the device height.

#include <cstdint>
#include <optional>

namespace spieltafel::plattform {

/// What the calls learnt of the first monitor that the enumeration reported.
struct AntwortErsterMonitor {
    /// Height of the monitor rectangle that the enumeration passed to its callback.
    std::int64_t rechteckHoehe = 0;
    /// GetMonitorInfoW gave the monitor's device name.
    bool monitorInfoGelesen = false;
    /// EnumDisplaySettingsW read the current display mode of that device.
    bool anzeigemodusGelesen = false;
    /// dmPelsHeight of the current display mode.
    std::int64_t modusHoehe = 0;
};

/// Height of display 0 in device pixels: the current mode's height, the rectangle's height when
/// either call failed, and 0 when no monitor was reported.
constexpr std::int64_t HoeheVonAnzeigeNull(const std::optional<AntwortErsterMonitor>& monitor) {
    if (!monitor) {
        return 0;
    }
    // The mode is only asked for once the device name is known; without the name its fields say nothing.
    if (monitor->monitorInfoGelesen && monitor->anzeigemodusGelesen) {
        return monitor->modusHoehe;
    }
    return monitor->rechteckHoehe;
}

/// The int that a foreign function left in a pointer-sized result register.
///
/// On x64 the upper half of the register is undefined after a function that returns a 32-bit int,
/// so only the lower 32 bits are taken, and read as signed.
constexpr int GanzzahlAusRegister(std::uintptr_t registerinhalt) {
    return static_cast<int>(static_cast<std::uint32_t>(registerinhalt & 0xFFFFFFFFu));
}

/// The monitor's own scale, device pixels per logical pixel: the monitor's effective DPI if it was
/// read, else the screen's DPI, each over 96; 1.0 when neither reading is usable.
constexpr double MonitorSkalaAusDpi(std::optional<unsigned> monitorDpi, int bildschirmDpi) {
    constexpr double grundDpi = 96.0;
    if (monitorDpi && *monitorDpi > 0) {
        return static_cast<double>(*monitorDpi) / grundDpi;
    }
    if (bildschirmDpi > 0) {
        return static_cast<double>(bildschirmDpi) / grundDpi;
    }
    return 1.0;
}

/// The monitor's own scale from X11's Xft.dpi setting, dpi / 96; 1.0, as if it were unset, for a
/// setting that is not a number from 24 to 960 dpi.
///
/// Xft.dpi is any text a user or a desktop wrote into the server's resources. No monitor is set to
/// a quarter of 96 dpi or to ten times it; a value beyond would only give a window too small or too
/// large to use, or a logical height that no integer holds.
constexpr double MonitorSkalaAusXftDpi(double dpi) {
    constexpr double kleinsteDpi = 24.0;
    constexpr double groessteDpi = 960.0;
    constexpr double grundDpi = 96.0;
    // Written so that not-a-number fails both comparisons and lands on 1.0 too.
    if (dpi >= kleinsteDpi && dpi <= groessteDpi) {
        return dpi / grundDpi;
    }
    return 1.0;
}

/// The logical height of a screen: its device rows divided by the monitor's scale, cut to an
/// integer; 0 when the scale is not positive or the quotient is no 64-bit integer.
constexpr std::int64_t LogischeHoehe(std::int64_t geraeteHoehe, double monitorSkala) {
    if (!(monitorSkala > 0)) {
        return 0;
    }
    const double hoehe = static_cast<double>(geraeteHoehe) / monitorSkala;
    // The conversion is defined only for values inside the integer's range; 2^63 itself is not.
    if (!(hoehe >= -0x1p63 && hoehe < 0x1p63)) {
        return 0;
    }
    return static_cast<std::int64_t>(hoehe);
}

}  // namespace spieltafel::plattform
