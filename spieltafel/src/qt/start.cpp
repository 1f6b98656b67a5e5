// Start-up: the scale setting, the application, the window, the program's thread, the event loop.

#include <QApplication>
#include <QDir>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <spieltafel/spieltafel.h>

#include <iostream>

#include "aufnahme.h"
#include "aufsicht.h"
#include "ausgabe.h"
#include "bildschirm.h"
#include "brettansicht.h"
#include "fenster.h"
#include "flaechenseite.h"
#include "prozess.h"
#include "sitzungsbus.h"
#include "skalierung.h"
#include "skript.h"
#include "wayland.h"
#include "zufall.h"

namespace spieltafel {

namespace {

// Says in one line why the board cannot start, and ends the process with status 1. The process
// ends at once, without running the static destructors: another thread may be inside the toolkit
// (a board already open), or the toolkit itself is half way through its start.
[[noreturn]] void scheitere(const std::string& grund) {
    LeereFehlerausgabe(std::chrono::milliseconds(500));
    std::fprintf(stderr, "spieltafel: %s\n", grund.c_str());
    std::fflush(nullptr);
    std::_Exit(1);
}

// Before anything opens a file or writes a line: a closed standard descriptor would be taken by
// the display connection and the program's output written into it, and a start line written to a
// pipe nobody reads would end the game before its window opens.
void bereiteProzessVor() {
    plattform::SichereStandardkanaele();
    plattform::UebersteheGeschlosseneRohre();
    FangeMangelAb();
}

// The thread that runs the program's static initialisers, before main, is its main thread. While
// they run the id may not be set yet; then the caller is that thread too.
const std::thread::id hauptthread = std::this_thread::get_id();

bool aufHauptthread() { return hauptthread == std::thread::id() || hauptthread == std::this_thread::get_id(); }

std::atomic<bool> brettOffen{false};

// Marks the process's board as open for as long as start-up and its event loop run.
class Brettwache {
public:
    Brettwache() = default;
    ~Brettwache() { brettOffen.store(false); }
    Brettwache(const Brettwache&) = delete;
    Brettwache& operator=(const Brettwache&) = delete;
};

// The toolkit runs on the main thread only, and one application at a time: a second board, or one
// started on another thread, ends the program with a message instead of inside the toolkit. One
// board after another is fine.
[[nodiscard]] Brettwache pruefeAufruf() {
    const char* schonOffen = "a board is already open; a program shows one board at a time";
    if (brettOffen.load()) {
        scheitere(schonOffen);
    }
    if (!aufHauptthread()) {
        scheitere("NewSpieltafel must be called on the program's main thread, where the GUI toolkit runs");
    }
    if (brettOffen.exchange(true)) {
        scheitere(schonOffen);
    }
    return Brettwache{};
}

// The toolkit's platform plugin as the user chose it, or "" for the toolkit's own choice.
std::string gewaehltePlattform() {
    const char* name = std::getenv("QT_QPA_PLATFORM");
    return name != nullptr ? name : "";
}

// Whether the toolkit opens its window on the system's own X11 display: with the xcb plugin.
bool nutztSystemanzeige(const std::string& plattformname) {
    return plattformname == "xcb" || plattformname.starts_with("xcb:");
}

bool istWayland(const std::string& plattformname) { return plattformname.starts_with("wayland"); }

// The platform start-up settled on, and what the Wayland compositor said where one was asked.
struct Plattformwahl {
    enum class Art { x11, wayland, andere } art = Art::x11;
    plattform::Waylandausgabe wayland;
};

Plattformwahl wahl;

// Whether the toolkit's Wayland platform plugin is installed where the toolkit looks for plugins.
bool waylandPluginDa() {
    QStringList orte;
    for (const QString& pfad : QCoreApplication::libraryPaths()) {
        orte << pfad + QStringLiteral("/platforms");
    }
    if (const QString eigener = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH"); !eigener.isEmpty()) {
        orte << eigener;
    }
    for (const QString& ort : orte) {
        if (!QDir(ort).entryList({QStringLiteral("*qwayland*")}, QDir::Files).isEmpty()) {
            return true;
        }
    }
    return false;
}

// A compositor that accepts and never answers does not hold start-up for longer than this.
constexpr std::chrono::milliseconds waylandFrist{3000};

// Why the window cannot open on the announced Wayland compositor; "" when it can. Fills in what
// the compositor said about its screen.
std::string waylandHindernis(plattform::Waylandausgabe& ausgabe) {
    if (!waylandPluginDa()) {
        return "WAYLAND_DISPLAY is set, but the GUI toolkit's Wayland platform is not installed "
               "(on Debian and Ubuntu: the package qt6-wayland)";
    }
    ausgabe = plattform::FrageWayland(waylandFrist);
    return ausgabe.fehler;
}

// Chooses the platform before the toolkit starts, so that the scale is read from the screen the
// window opens on, and says what is missing where none can open. With a Wayland compositor
// announced (WAYLAND_DISPLAY) and no platform chosen by the user, the window opens there when the
// toolkit can reach it, else on the X11 display, as the toolkit itself would go on; the choice is
// handed to the toolkit, so both agree. The toolkit's own report of a missing display is a page
// of advice that ends in an abort.
void waehlePlattform() {
    const std::string gewaehlt = gewaehltePlattform();
    const char* waylandAnzeige = std::getenv("WAYLAND_DISPLAY");
    const bool waylandAngesagt = waylandAnzeige != nullptr && *waylandAnzeige != '\0';
    if (nutztSystemanzeige(gewaehlt) || (gewaehlt.empty() && !waylandAngesagt)) {
        if (const std::string fehlt = plattform::FehlendeAnzeige(false); !fehlt.empty()) {
            scheitere(fehlt);
        }
        wahl.art = Plattformwahl::Art::x11;
        return;
    }
    if (!gewaehlt.empty() && !istWayland(gewaehlt)) {
        wahl.art = Plattformwahl::Art::andere;
        return;
    }
    const std::string hindernis = waylandHindernis(wahl.wayland);
    if (hindernis.empty()) {
        wahl.art = Plattformwahl::Art::wayland;
        if (gewaehlt.empty()) {
            plattform::SetzeUmgebung("QT_QPA_PLATFORM", "wayland");
        }
        return;
    }
    if (!gewaehlt.empty()) {
        scheitere(hindernis);
    }
    if (const std::string fehlt = plattform::FehlendeAnzeige(true); !fehlt.empty()) {
        scheitere(hindernis + "; and " + fehlt);
    }
    plattform::SetzeUmgebung("QT_QPA_PLATFORM", "xcb");
    wahl.art = Plattformwahl::Art::x11;
}

// The toolkit connects to the D-Bus session bus while the first window is made (its screen reader
// bridge) and waits for the bus's answer without end. A bus that takes connections and never
// answers is put out of the toolkit's reach: it then finds no bus, as on a system without one.
void umgeheSchweigendenSitzungsbus() {
    using namespace std::chrono_literals;
    const std::string bus = plattform::SchweigenderSitzungsbus(1500ms);
    if (!bus.empty() && plattform::SetzeUmgebung("DBUS_SESSION_BUS_ADDRESS", "disabled:")) {
        SchreibeFehler("the D-Bus session bus " + bus +
                       " (DBUS_SESSION_BUS_ADDRESS) does not answer; the window opens without it, so screen "
                       "readers do not see it");
    }
}

// Why the toolkit's platform did not start, as far as start-up can tell.
std::string grundDesFehlstarts() {
    // The toolkit's connection and its pipes came short of descriptors; the display may be fine.
    if (plattform::DeskriptorenKnapp()) {
        return "no file descriptor was left for the window: the process may open no more files (ulimit -n)";
    }
    const std::string gewaehlt = gewaehltePlattform();
    if (wahl.art == Plattformwahl::Art::x11) {
        const std::string fehlt = plattform::FehlendeAnzeige(true);
        if (!fehlt.empty()) {
            return fehlt;
        }
    }
    if (gewaehlt.empty()) {
        return "the graphical platform could not be started";
    }
    return "the graphical platform \"" + gewaehlt + "\" could not be started";
}

// While the application object is made, the toolkit's warnings (a platform plugin it could not
// load, a directory it defaults) say nothing the player can act on; its one fatal message, that no
// platform started, becomes the one line of scheitere.
void meldungBeimAnwendungsstart(QtMsgType typ, const QMessageLogContext& /*ort*/, const QString& /*text*/) {
    if (typ == QtFatalMsg) {
        scheitere(grundDesFehlstarts());
    }
}

QApplication* erzeugeAnwendung(int& argc, char** argv) {
    const QtMessageHandler vorher = qInstallMessageHandler(meldungBeimAnwendungsstart);
    auto* anwendung = new QApplication(argc, argv);
    qInstallMessageHandler(vorher);
    return anwendung;
}

// The toolkit's own settings of its scale, which a user may have in the environment: Qt 6 reads
// all but the last two (Qt 5's, still found in old profiles), and each would scale the window
// apart from its board's cells, so that the pointer misses what the board shows.
constexpr const char* toolkitSkalierung[] = {
    "QT_SCALE_FACTOR",         "QT_ENABLE_HIGHDPI_SCALING",       "QT_FONT_DPI",
    "QT_SCREEN_SCALE_FACTORS", "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_DPI_ADJUSTMENT_POLICY",
    "QT_USE_PHYSICAL_DPI",     "QT_WIDGETS_HIGHDPI_DOWNSCALE",    "QT_AUTO_SCREEN_SCALE_FACTOR",
    "QT_DEVICE_PIXEL_RATIO",
};

// Start-up owns the scale: every setting of the user's goes, also when start-up then sets none
// (a screen height of 0) and the toolkit keeps its own scale from the monitor.
void entferneFremdeSkalierung() {
    for (const char* name : toolkitSkalierung) {
        plattform::EntferneUmgebung(name);
    }
}

// Hands the toolkit its scale before the application exists. The toolkit's own scaling from the
// monitor is switched off and the product, already brought to a tenth, is given as the one factor:
// so one toolkit unit is exactly one device pixel in the usual case, and never a fraction off.
//
// On Wayland the toolkit always draws a window at the output's own scale, whatever else it is
// told; the factor handed to it divides that scale out again, so that there too one unit is one
// device pixel.
void setzeSkalierung() {
    entferneFremdeSkalierung();
    char faktor[32];
    if (wahl.art == Plattformwahl::Art::wayland) {
        const plattform::Waylandausgabe& a = wahl.wayland;
        const Skalierung s = BerechneSkalierung(a.geraeteHoehe / a.skala, a.geraeteHoehe, a.skala);
        std::snprintf(faktor, sizeof faktor, "%.6g", s.toolkitFaktor.value_or(1.0) / a.skala);
    } else {
        const plattform::Bildschirmmasse masse = plattform::LeseBildschirm();
        const Skalierung s = BerechneSkalierung(masse.logischeHoehe, masse.geraeteHoehe, masse.monitorSkala);
        if (!s.toolkitFaktor) {
            return;
        }
        std::snprintf(faktor, sizeof faktor, "%.1f", *s.toolkitFaktor);
    }
    // A failure to set any leaves the toolkit at its own scale; nothing else depends on it. Text
    // is sized at 96 dpi, as everything else is at this scale: the control row keeps its height
    // and the window its 408 x 549 units on a monitor with a display scale.
    plattform::SetzeUmgebung("QT_ENABLE_HIGHDPI_SCALING", "0");
    plattform::SetzeUmgebung("QT_SCALE_FACTOR", faktor);
    plattform::SetzeUmgebung("QT_FONT_DPI", "96");
}

// The value of an environment variable, or "" when it is not set.
std::string umgebung(const char* name) {
    const char* wert = std::getenv(name);
    return wert != nullptr ? wert : "";
}

// Writes the board as it stands at the end (SPIELTAFEL_ENDBILD) to pfad; false, with a line, when
// that failed.
bool schreibeEndbild(const std::string& pfad, const std::string& pbm) {
    std::FILE* datei = std::fopen(pfad.c_str(), "wb");
    bool gut = datei != nullptr && std::fwrite(pbm.data(), 1, pbm.size(), datei) == pbm.size();
    if (datei != nullptr && std::fclose(datei) != 0) {
        gut = false;
    }
    if (!gut) {
        SchreibeFehler("cannot write the final board to " + pfad + ": " + std::strerror(errno));
    }
    return gut;
}

// The program's function, with whatever it throws caught at the library's edge: the student sees
// the line and the board as it was, and the process ends with status 1 once the window is closed.
void laufe(const std::function<void(Spieltafel&)>& f, Spieltafel& brett) {
    if (!f) {
        return;
    }
    try {
        f(brett);
    } catch (...) {
        MeldeAusnahme("the program function");
    }
}

}  // namespace

Spieltafel& NewSpieltafel(const std::function<void(Spieltafel&)>& f) {
    bereiteProzessVor();
    const Brettwache offen = pruefeAufruf();
    // A script plays the program on the test board, without a window.
    if (const std::string skript = umgebung("SPIELTAFEL_SKRIPT"); !skript.empty()) {
        std::function<void(const std::string&)> spur;
        if (umgebung("SPIELTAFEL_SPUR") == "1") {
            spur = [](const std::string& zeile) { SchreibeFehler(zeile); };
        }
        std::string bilanz;
        std::string bild;
        const std::string endbild = umgebung("SPIELTAFEL_ENDBILD");
        int status = SpieleSkript(
            skript, [&f](Spieltafel& b) { laufe(f, b); }, std::cerr, spur, &bilanz, endbild.empty() ? nullptr : &bild);
        if (!endbild.empty() && !bild.empty() && !schreibeEndbild(endbild, bild)) {
            status = 1;
        }
        LeereFehlerausgabe(std::chrono::milliseconds(1000));
        // The closing line comes after every line of the run, the trace's included.
        if (!bilanz.empty()) {
            std::cerr << bilanz << "\n";
        }
        std::fflush(nullptr);
        std::_Exit(status != 0 || AusnahmeGemeldet() ? 1 : 0);
    }
    waehlePlattform();
    umgeheSchweigendenSitzungsbus();
    const auto nanosekunden =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch());
    const auto saat = static_cast<std::int64_t>(nanosekunden.count());
    SaeZufall(saat);
    setzeSkalierung();
    qt::StelleToolkitEin();

    static int argc = 1;
    static char name[] = "spieltafel";
    static char* argv[] = {name, nullptr};
    auto* anwendung = erzeugeAnwendung(argc, argv);

    // The board lives until the process ends: the program's thread may still hold it after the
    // window has closed.
    const std::string aufnahmeDatei = umgebung("SPIELTAFEL_AUFNAHME");
    const auto aufnahmeUhr = aufnahmeDatei.empty() ? nullptr : std::make_shared<Aufnahmeuhr>();
    auto* brett = new Brettseite(aufnahmeUhr ? std::shared_ptr<Uhrwerk>(aufnahmeUhr) : NewUhrwerk());
    auto* fenster = new qt::Hauptfenster(*brett);
    std::shared_ptr<Aufnahme> aufnahme;
    if (aufnahmeUhr) {
        std::string grund;
        aufnahme = Aufnahme::Oeffne(aufnahmeDatei, saat, aufnahmeUhr, grund);
        if (!aufnahme) {
            scheitere("cannot write the recording " + aufnahmeDatei + ": " + grund);
        }
        fenster->Eingabe().SetzeTakt(aufnahmeUhr);
        fenster->Eingabe().SetzeAufnahme([aufnahme](const std::string& schritt) { aufnahme->Schreibe(schritt); });
        aufnahmeUhr->StarteTakt();
    }
    if (umgebung("SPIELTAFEL_SPUR") == "1") {
        Flaechenseite::Seite(*brett->Mal).SetzeSpur([](const std::string& zeile) { SchreibeFehler(zeile); });
    }

    std::thread programm([f, brett, aufnahmeUhr] {
        if (aufnahmeUhr) {
            aufnahmeUhr->ProgrammBeginnt();
        }
        laufe(f, *brett);
        if (aufnahmeUhr) {
            aufnahmeUhr->ProgrammEndet();
        }
    });
    // The program's function is not waited for; it may go on after the window closes.
    programm.detach();

    fenster->show();
    fenster->setFocus(Qt::OtherFocusReason);
    QApplication::exec();

    // A recorded game ends where the window closed: no input is handled after it, and once the
    // program rests its clock stops, so that the end of the recording and the final board belong to
    // the same point of the game. The recording is put in place now, complete (one that failed
    // leaves the earlier file); an input still on its way when the board closes below is not
    // written any more.
    std::string aufnahmeFehler;
    if (aufnahme) {
        fenster->Eingabe().Beende();
        aufnahmeUhr->Halte(std::chrono::milliseconds(500));
        aufnahmeFehler = aufnahme->Beende();
    }
    const std::string endbild = umgebung("SPIELTAFEL_ENDBILD");
    const bool endbildGeschrieben = endbild.empty() || schreibeEndbild(endbild, BrettAlsPbm(*brett->Mal));
    // From here on no thread may reach a widget: requests become no-ops, the stopwatch ends.
    fenster->Schliessen();
    brett->Schliessen();
    if (aufnahmeUhr) {
        aufnahmeUhr->BeendeTakt();
    }
    delete fenster;
    delete anwendung;
    if (!aufnahmeFehler.empty()) {
        SchreibeFehler("cannot write the recording " + aufnahmeDatei + ": " + aufnahmeFehler);
        std::fflush(nullptr);
        std::exit(1);
    }
    if (AusnahmeGemeldet() || !endbildGeschrieben) {
        std::fflush(nullptr);
        std::exit(1);
    }
    return *brett;
}

}  // namespace spieltafel
