// Start-up: the scale setting, the application, the window, the program's thread, the event loop.

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <thread>

#include <spieltafel/spieltafel.h>

#include "bildschirm.h"
#include "fenster.h"
#include "prozess.h"
#include "skalierung.h"
#include "zufall.h"

namespace spieltafel {

namespace {

// Before anything opens a file or writes a line: a closed standard descriptor would be taken by
// the display connection and the program's output written into it, and a start line written to a
// pipe nobody reads would end the game before its window opens.
void bereiteProzessVor() {
    plattform::SichereStandardkanaele();
    plattform::UebersteheGeschlosseneRohre();
}

// Hands the toolkit its scale before the application exists. The toolkit's own scaling from the
// monitor is switched off and the product, already brought to a tenth, is given as the one factor:
// so one toolkit unit is exactly one device pixel in the usual case, and never a fraction off.
void setzeSkalierung() {
    const plattform::Bildschirmmasse masse = plattform::LeseBildschirm();
    const Skalierung s = BerechneSkalierung(masse.logischeHoehe, masse.geraeteHoehe, masse.monitorSkala);
    if (!s.toolkitFaktor) {
        return;
    }
    char faktor[32];
    std::snprintf(faktor, sizeof faktor, "%.1f", *s.toolkitFaktor);
    // A failure to set any leaves the toolkit at its own scale; nothing else depends on it. Text
    // is sized at 96 dpi, as everything else is at this scale: the control row keeps its height
    // and the window its 408 x 549 units on a monitor with a display scale.
    plattform::SetzeUmgebung("QT_ENABLE_HIGHDPI_SCALING", "0");
    plattform::SetzeUmgebung("QT_SCALE_FACTOR", faktor);
    plattform::SetzeUmgebung("QT_FONT_DPI", "96");
}

}  // namespace

Spieltafel& NewSpieltafel(const std::function<void(Spieltafel&)>& f) {
    bereiteProzessVor();
    const auto nanosekunden = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    SaeZufall(static_cast<std::int64_t>(nanosekunden.count()));
    setzeSkalierung();

    static int argc = 1;
    static char name[] = "spieltafel";
    static char* argv[] = {name, nullptr};
    auto* anwendung = new QApplication(argc, argv);

    // The board lives until the process ends: the program's thread may still hold it after the
    // window has closed.
    auto* brett = new Spieltafel();
    auto* fenster = new qt::Hauptfenster(*brett);

    std::thread programm([f, brett] {
        if (f) {
            f(*brett);
        }
    });
    // The program's function is not waited for; it may go on after the window closes.
    programm.detach();

    fenster->show();
    fenster->setFocus(Qt::OtherFocusReason);
    QApplication::exec();

    // From here on no thread may reach a widget: requests become no-ops, the stopwatch ends.
    fenster->Schliessen();
    brett->Schliessen();
    brett->Fenster = nullptr;
    brett->LabelTime = nullptr;
    brett->LabelText = nullptr;
    delete fenster;
    delete anwendung;
    return *brett;
}

}  // namespace spieltafel
