// Checks the Win32 screen metrics in a real Windows process, run under wine by wine_test.sh: the
// heights that start-up reads, the scale setting computed from them, that reading them leaves the
// DPI awareness as it was, and that the setting reaches both environment reads of the C runtime
// that the toolkit uses.
//
//   bildschirm_wine.exe <device rows> <dpi> <logical rows> <scale setting>
//
// A program without a manifest starts DPI-unaware on Windows; wine instead starts every process
// per-monitor aware, as Windows starts one whose manifest says so. Each thread here but one makes
// itself unaware first, and wine then answers as Windows does: logical pixels from GetSystemMetrics
// and 96 dpi from every DPI query. The one thread that stays aware must read the same metrics.
//
// Prints each value and one line per failed check; the exit status is 0 only if all checks pass.

#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "bildschirm.h"
#include "skalierung.h"

namespace {

using spieltafel::plattform::Bildschirmmasse;

int fehler = 0;

void pruefe(bool bedingung, const std::string& was) {
    if (!bedingung) {
        std::printf("FEHLER: %s\n", was.c_str());
        ++fehler;
    }
}

bool gleich(const Bildschirmmasse& a, const Bildschirmmasse& b) {
    return a.logischeHoehe == b.logischeHoehe && a.geraeteHoehe == b.geraeteHoehe && a.monitorSkala == b.monitorSkala;
}

template <typename Zeiger>
Zeiger systemFunktion(const wchar_t* bibliothek, const char* name) {
    return reinterpret_cast<Zeiger>(reinterpret_cast<void (*)()>(GetProcAddress(LoadLibraryW(bibliothek), name)));
}

using Dpikontext = HANDLE;
const Dpikontext unbewusst = reinterpret_cast<Dpikontext>(static_cast<std::intptr_t>(-1));
const Dpikontext proMonitorBewusstV2 = reinterpret_cast<Dpikontext>(static_cast<std::intptr_t>(-4));

// The calling thread's awareness: 0 unaware, 1 system, 2 per monitor; -1 if it cannot be asked.
int bewusstseinDesThreads() {
    const auto holen = systemFunktion<Dpikontext(WINAPI*)()>(L"user32.dll", "GetThreadDpiAwarenessContext");
    const auto deuten = systemFunktion<int(WINAPI*)(Dpikontext)>(L"user32.dll", "GetAwarenessFromDpiAwarenessContext");
    return holen != nullptr && deuten != nullptr ? deuten(holen()) : -1;
}

// The process's default awareness, numbered as above.
int bewusstseinDesProzesses() {
    const auto abfrage = systemFunktion<HRESULT(WINAPI*)(HANDLE, int*)>(L"shcore.dll", "GetProcessDpiAwareness");
    int bewusstsein = -1;
    return abfrage != nullptr && abfrage(nullptr, &bewusstsein) == S_OK ? bewusstsein : -1;
}

// The calling thread answers from now on as a thread of a DPI-unaware process on Windows.
bool werdeUnbewusst() {
    const auto setzen = systemFunktion<Dpikontext(WINAPI*)(Dpikontext)>(L"user32.dll", "SetThreadDpiAwarenessContext");
    return setzen != nullptr && setzen(unbewusst) != nullptr && bewusstseinDesThreads() == 0;
}

std::wstring breit(const std::string& text) { return std::wstring(text.begin(), text.end()); }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::printf("usage: bildschirm_wine.exe <device rows> <dpi> <logical rows> <scale setting>\n");
        return 2;
    }
    const std::int64_t geraeteZeilen = std::strtoll(argv[1], nullptr, 10);
    const double dpi = std::strtod(argv[2], nullptr);
    const std::int64_t logischeZeilen = std::strtoll(argv[3], nullptr, 10);
    const std::string einstellung = argv[4];

    const int prozessVorher = bewusstseinDesProzesses();
    pruefe(werdeUnbewusst(), "the thread cannot be made DPI-unaware");

    // Several threads make the first call together: the bindings are resolved once and all agree,
    // also the first thread, which keeps the awareness the process started with.
    std::vector<Bildschirmmasse> gelesen(4);
    {
        std::vector<std::thread> threads;
        for (std::size_t i = 0; i < gelesen.size(); ++i) {
            threads.emplace_back([&masse = gelesen[i], i] {
                if (i > 0) {
                    werdeUnbewusst();
                }
                masse = spieltafel::plattform::LeseBildschirm();
            });
        }
        for (auto& thread : threads) {
            thread.join();
        }
    }
    const Bildschirmmasse masse = spieltafel::plattform::LeseBildschirm();
    for (const auto& anderes : gelesen) {
        pruefe(gleich(anderes, masse), "concurrent first calls read different metrics");
    }

    std::printf("logischeHoehe %lld\n", static_cast<long long>(masse.logischeHoehe));
    std::printf("geraeteHoehe %lld\n", static_cast<long long>(masse.geraeteHoehe));
    std::printf("monitorSkala %f\n", masse.monitorSkala);
    pruefe(masse.logischeHoehe == logischeZeilen,
           "GetSystemMetrics(SM_CYSCREEN) is not " + std::to_string(logischeZeilen));
    pruefe(masse.geraeteHoehe == geraeteZeilen, "device height of display 0 is not " + std::to_string(geraeteZeilen));
    pruefe(masse.monitorSkala == dpi / 96.0, "monitor scale is not " + std::to_string(dpi / 96.0));

    const spieltafel::Skalierung skalierung =
        spieltafel::BerechneSkalierung(masse.logischeHoehe, masse.geraeteHoehe, masse.monitorSkala);
    std::printf("ry %.9g\n", static_cast<double>(skalierung.ry));
    std::printf("einstellung %s\n", skalierung.einstellung.c_str());
    std::printf("toolkitFaktor %s\n",
                skalierung.toolkitFaktor ? std::to_string(*skalierung.toolkitFaktor).c_str() : "-");
    pruefe(skalierung.einstellung == einstellung, "scale setting is not " + einstellung);
    // The point of the setting: one device pixel per toolkit unit on display 0.
    pruefe(skalierung.toolkitFaktor && *skalierung.toolkitFaktor == 1.0, "toolkit factor is not 1.0");

    // Reading the DPI makes the thread aware for a moment; it must be unaware again afterwards.
    pruefe(bewusstseinDesThreads() == 0, "the thread's DPI awareness was not restored");
    pruefe(bewusstseinDesProzesses() == prozessVorher, "the process's DPI awareness changed");

    // The scale setting as start-up hands it over, read back the two ways the toolkit reads it.
    const std::string name = "SPIELTAFEL_PRUEFWERT";
    pruefe(spieltafel::plattform::SetzeUmgebung(name, skalierung.einstellung), "SetzeUmgebung failed");
    const char* schmal = std::getenv(name.c_str());
    pruefe(schmal != nullptr && skalierung.einstellung == schmal, "getenv does not see the setting");
    wchar_t puffer[64] = {};
    std::size_t laenge = 0;
    const bool breitGelesen = _wgetenv_s(&laenge, puffer, 64, breit(name).c_str()) == 0 && laenge > 0;
    pruefe(breitGelesen && breit(skalierung.einstellung) == puffer, "_wgetenv_s does not see the setting");

    // What the toolkit does next, when its application object starts: declare the process
    // per-monitor aware. That is refused if anything before it declared an awareness. Only a
    // process that started unaware can show it, which a wine process never does.
    const auto setzeProzess = systemFunktion<BOOL(WINAPI*)(Dpikontext)>(L"user32.dll", "SetProcessDpiAwarenessContext");
    if (prozessVorher == 0 && setzeProzess != nullptr) {
        pruefe(setzeProzess(proMonitorBewusstV2) != FALSE, "the process's DPI awareness was already declared");
    }

    std::printf("%s\n", fehler == 0 ? "ok" : "failed");
    return fehler == 0 ? 0 : 1;
}
