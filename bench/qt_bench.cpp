// A drag step through the real window on the offscreen platform: the mouse event, the core's step
// with its full redraw, and the picture brought up to date and its changed part painted at once,
// as a frame does. (On screen a drag's steps share frames; here every step has one.)

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdint>

#include <spieltafel/spieltafel.h>

#include "ja_sager.h"

#include "brettseite.h"
#include "fenster.h"

namespace {

using namespace spieltafel;

void sende(QWidget* ziel, QEvent::Type typ, QPointF p, Qt::MouseButton knopf, Qt::MouseButtons gehalten) {
    QMouseEvent e(typ, p, ziel->mapToGlobal(p), knopf, gehalten, Qt::NoModifier);
    QApplication::sendEvent(ziel, &e);
}

// A board with a rectangle, a draggable circle and so many more plain circles, shown in a window
// whose raster fits the board at the zoom; messe gets the window. The board then forgets the window,
// as closing it would make it do.
template <class Messung>
void imFenster(benchmark::State& state, std::int64_t kreise, int zoom, Messung messe) {
    Brettseite brett;
    brett.NeuesRechteck(120, 200, 40, 40);
    brett.NeuerKreisInteraktiv(std::make_shared<JaSager>(), "egal", 50, 300, 10);
    for (std::int64_t i = 0; i < kreise; ++i) {
        brett.Mal->Hinzu(NewKreis((i * 37) % 380, (i * 53) % 480, 8));
    }
    {
        qt::Hauptfenster fenster(brett);
        fenster.resize(400 * zoom + 8, 500 * zoom + 49);
        brett.aendereZoom(std::to_string(zoom));
        fenster.show();
        if (QTest::qWaitForWindowExposed(&fenster)) {
            messe(fenster);
        } else {
            state.SkipWithError("window not exposed");
        }
    }
    brett.Binde(nullptr, nullptr, nullptr);
}

void BM_ZiehschrittFenster(benchmark::State& state) {
    const int zoom = static_cast<int>(state.range(1));
    imFenster(state, state.range(0), zoom, [&](qt::Hauptfenster& fenster) {
        qt::BrettAnsicht* ansicht = fenster.Ansicht();
        const float z = static_cast<float>(zoom);
        sende(ansicht, QEvent::MouseButtonPress, {60 * z, 310 * z}, Qt::LeftButton, Qt::LeftButton);
        sende(ansicht, QEvent::MouseMove, {63 * z, 310 * z}, Qt::NoButton, Qt::LeftButton);
        float x = 63;
        for (auto _ : state) {
            x = x >= 300 ? 63 : x + 1;
            sende(ansicht, QEvent::MouseMove, {x * z, 310 * z}, Qt::NoButton, Qt::LeftButton);
            fenster.Eingabe().Warte();  // the step runs on the board's event thread
            QApplication::processEvents();
            ansicht->repaint(ansicht->BaueBildWennNoetig());
        }
        sende(ansicht, QEvent::MouseButtonRelease, {x * z, 310 * z}, Qt::LeftButton, Qt::NoButton);
        state.counters["bildaufbauten"] = ansicht->Bildaufbauten();
    });
}
BENCHMARK(BM_ZiehschrittFenster)->Args({0, 1})->Args({998, 1})->Args({0, 4})->Unit(benchmark::kMicrosecond);

// The whole picture built anew and painted, as after a zoom change or a wiped board, at zoom 1 and
// at zoom 4 (1600 x 2000). With QT_QPA_PLATFORM=xcb under an X server this includes handing the
// pixels to the server, the part that the toolkit's ways of doing so (shared memory or not) change.
void BM_VollesBildFenster(benchmark::State& state) {
    imFenster(state, 0, static_cast<int>(state.range(0)), [&](qt::Hauptfenster& fenster) {
        qt::BrettAnsicht* ansicht = fenster.Ansicht();
        for (auto _ : state) {
            ansicht->Veralten();
            ansicht->repaint();
        }
    });
}
BENCHMARK(BM_VollesBildFenster)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication anwendung(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
