// Screen metrics on Windows, read before the GUI toolkit exists.
//
// The process declares no DPI awareness of its own: no manifest entry, no call. GetSystemMetrics,
// asked from a thread that is DPI-unaware for the call, answers in logical pixels, device pixels
// divided by the system's display scale, and the board's scale setting is the ratio of that height
// to the device height of display 0. Qt makes
// the process per-monitor DPI aware later, when the application object sets up its Windows
// platform integration, before the first window is created; from then on GetSystemMetrics would
// answer in device pixels. Nothing here may change the process's awareness, or the toolkit's own
// attempt to set it would be refused.

#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <cstdint>
#include <mutex>
#include <optional>

#include "anzeigehoehe.h"
#include "bildschirm.h"

namespace spieltafel::plattform {

namespace {

// A function of a system DLL, looked up by name when it is first called. Constructing one only
// records the two names, so an object at namespace scope is ready before any dynamic
// initialisation runs; the lookup happens once, also when several threads call at the same time.
template <typename Zeiger>
class Dllfunktion {
public:
    constexpr Dllfunktion(const wchar_t* bibliothek, const char* name) noexcept
        : bibliothek_(bibliothek), name_(name) {}

    Dllfunktion(const Dllfunktion&) = delete;
    Dllfunktion& operator=(const Dllfunktion&) = delete;

    // The function's address, or nullptr when this Windows has no such DLL or function.
    Zeiger Adresse() const {
        std::call_once(aufgeloest_, [this] {
            // The DLL is never freed, so the address stays valid until the process ends.
            if (HMODULE modul = LoadLibraryW(bibliothek_)) {
                // FARPROC reaches the real type through void(*)(), the cast between unrelated
                // function types that compilers accept without a warning.
                adresse_ = reinterpret_cast<Zeiger>(reinterpret_cast<void (*)()>(GetProcAddress(modul, name_)));
            }
        });
        return adresse_;
    }

private:
    const wchar_t* bibliothek_;
    const char* name_;
    mutable std::once_flag aufgeloest_;
    mutable Zeiger adresse_ = nullptr;
};

// The library's own binding to GetSystemMetrics of User32.dll. Like any generic binding into the
// system it hands its argument over as a pointer-sized unsigned value: on both Windows calling
// conventions an int argument occupies a full register or stack slot, so the callee reads the
// same int.
constinit Dllfunktion<std::uintptr_t(WINAPI*)(std::uintptr_t)> getSystemMetricsBindung{L"user32.dll",
                                                                                       "GetSystemMetrics"};

// DPI_AWARENESS_CONTEXT and its values, which older SDK headers do not declare.
using Dpikontext = HANDLE;
const Dpikontext unbewusst = reinterpret_cast<Dpikontext>(static_cast<std::intptr_t>(-1));
const Dpikontext proMonitorBewusstV2 = reinterpret_cast<Dpikontext>(static_cast<std::intptr_t>(-4));
const Dpikontext proMonitorBewusst = reinterpret_cast<Dpikontext>(static_cast<std::intptr_t>(-3));
constexpr int effektiveDpi = 0;  // MDT_EFFECTIVE_DPI

// SetThreadDpiAwarenessContext exists from Windows 10 1607 on, GetDpiForMonitor from Windows 8.1 on;
// looked up by name, they leave the program able to start where they are missing.
constinit Dllfunktion<Dpikontext(WINAPI*)(Dpikontext)> setThreadDpiAwarenessContext{L"user32.dll",
                                                                                    "SetThreadDpiAwarenessContext"};
constinit Dllfunktion<HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*)> getDpiForMonitor{L"shcore.dll",
                                                                                      "GetDpiForMonitor"};

int getSystemMetrics(int nIndex) {
    const auto funktion = getSystemMetricsBindung.Adresse();
    if (funktion == nullptr) {
        return 0;  // what GetSystemMetrics itself answers when the metric cannot be read
    }
    return GanzzahlAusRegister(funktion(static_cast<std::uintptr_t>(nIndex)));
}

BOOL CALLBACK merkeErstenMonitor(HMONITOR monitor, HDC, LPRECT rechteck, LPARAM daten) {
    auto& antwort = *reinterpret_cast<std::optional<AntwortErsterMonitor>*>(daten);
    AntwortErsterMonitor erster;
    if (rechteck != nullptr) {
        erster.rechteckHoehe = std::int64_t{rechteck->bottom} - rechteck->top;
    }
    MONITORINFOEXW info{};
    info.cbSize = sizeof info;
    erster.monitorInfoGelesen = GetMonitorInfoW(monitor, reinterpret_cast<MONITORINFO*>(&info)) != FALSE;
    if (erster.monitorInfoGelesen) {
        DEVMODEW modus{};
        modus.dmSize = sizeof modus;
        erster.anzeigemodusGelesen = EnumDisplaySettingsW(info.szDevice, ENUM_CURRENT_SETTINGS, &modus) != FALSE;
        erster.modusHoehe = modus.dmPelsHeight;
    }
    antwort = erster;
    // Display 0 is the first monitor reported; the enumeration can stop here.
    return FALSE;
}

std::int64_t leseHoeheVonAnzeigeNull() {
    std::optional<AntwortErsterMonitor> antwort;
    // Its result is false also when the callback stops it early, so only the callback's record counts.
    EnumDisplayMonitors(nullptr, nullptr, merkeErstenMonitor, reinterpret_cast<LPARAM>(&antwort));
    return HoeheVonAnzeigeNull(antwort);
}

// For the lifetime of this object the calling thread has the first of the given DPI awareness
// contexts that this Windows accepts.
//
// A DPI-unaware thread is told 96 dpi by every DPI query, whatever the monitor is set to, so the
// monitor's own scale can only be read from an aware thread; and only an unaware thread is told
// logical pixels by GetSystemMetrics. Only this thread's awareness changes, and only until the
// destructor restores it; the process's default awareness stays undeclared. Where the call does
// not exist (before Windows 10 1607) the thread keeps the process's default.
class Dpibewusstsein {
public:
    Dpibewusstsein(Dpikontext erste, Dpikontext zweite) {
        if (const auto setzen = setThreadDpiAwarenessContext.Adresse()) {
            vorher_ = setzen(erste);
            if (vorher_ == nullptr) {
                vorher_ = setzen(zweite);
            }
        }
    }
    ~Dpibewusstsein() {
        if (vorher_ != nullptr) {
            setThreadDpiAwarenessContext.Adresse()(vorher_);
        }
    }
    Dpibewusstsein(const Dpibewusstsein&) = delete;
    Dpibewusstsein& operator=(const Dpibewusstsein&) = delete;

private:
    Dpikontext vorher_ = nullptr;
};

// The height of the screen in logical pixels. A process starts DPI-unaware on Windows when nothing
// declares its awareness, but one whose manifest declares it starts aware, and under wine every
// process does; the thread is made unaware for the one call, so the answer is the same in each.
std::int64_t leseLogischeHoehe() {
    const Dpibewusstsein unbewusstFuerDieAbfrage(unbewusst, unbewusst);
    return getSystemMetrics(SM_CYSCREEN);
}

double leseMonitorSkala() {
    // Windows 10 1607 knows only the first version of per-monitor awareness.
    const Dpibewusstsein bewusst(proMonitorBewusstV2, proMonitorBewusst);
    std::optional<unsigned> monitorDpi;
    if (const auto dpiAbfrage = getDpiForMonitor.Adresse()) {
        const HMONITOR primaer = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
        UINT dpiX = 0;
        UINT dpiY = 0;
        if (dpiAbfrage(primaer, effektiveDpi, &dpiX, &dpiY) == S_OK) {
            monitorDpi = dpiY;
        }
    }
    int bildschirmDpi = 0;
    if (!monitorDpi) {
        if (HDC bildschirm = GetDC(nullptr)) {
            bildschirmDpi = GetDeviceCaps(bildschirm, LOGPIXELSY);
            ReleaseDC(nullptr, bildschirm);
        }
    }
    return MonitorSkalaAusDpi(monitorDpi, bildschirmDpi);
}

}  // namespace

Bildschirmmasse LeseBildschirm() {
    Bildschirmmasse masse;
    masse.logischeHoehe = leseLogischeHoehe();
    masse.geraeteHoehe = leseHoeheVonAnzeigeNull();
    masse.monitorSkala = leseMonitorSkala();
    return masse;
}

// The desktop is there for every program that runs in a session; what would keep a window off it
// cannot be told ahead of the toolkit.
std::string FehlendeAnzeige(bool /*verbindungPruefen*/) { return {}; }

Anzeigeverbindung NimmAnzeigeverbindung() { return {}; }

}  // namespace spieltafel::plattform
