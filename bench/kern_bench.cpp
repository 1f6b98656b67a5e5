// The core's hot paths: what one drag step costs, a full redraw of many figures, a picture build.

#include <benchmark/benchmark.h>

#include <limits>
#include <vector>

#include <spieltafel/linie.h>
#include <spieltafel/spieltafel.h>

#include "ja_sager.h"

#include "bild.h"

namespace {

using namespace spieltafel;

// The game's board (a basket and a ball) plus extra mixed figures.
void belege(Malflaeche& mal, int weitere) {
    mal.NeuesRechteck(120, 200, 40, 40);
    mal.NeuerKreisInteraktiv(std::make_shared<JaSager>(), "egal", 50, 300, 10);
    for (int i = 0; i < weitere; ++i) {
        const std::int64_t x = (i * 37) % 380;
        const std::int64_t y = (i * 53) % 480;
        switch (i % 4) {
            case 0: mal.NeuesRechteck(x, y, 15, 10); break;
            case 1: mal.Hinzu(NewKreis(x, y, 8)); break;
            case 2: mal.NeuerText(x, y + 8, "Text"); break;
            default: mal.Hinzu(std::make_shared<Punkt>(x, y)); break;
        }
    }
}

// One accepted drag step: the receiver is asked, the ball moves, the board is redrawn.
void BM_Ziehschritt(benchmark::State& state) {
    Malflaeche mal;
    belege(mal, static_cast<int>(state.range(0)));
    mal.Dragged({60, 310});
    float x = 60;
    for (auto _ : state) {
        x = x >= 300 ? 60 : x + 1;
        mal.Dragged({x, 310});
    }
    state.counters["figuren"] = static_cast<double>(state.range(0) + 2);
}
BENCHMARK(BM_Ziehschritt)->Arg(0)->Arg(998)->Unit(benchmark::kMicrosecond);

void BM_VollesNeuzeichnen(benchmark::State& state) {
    Malflaeche mal;
    belege(mal, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        mal.NeuZeichen();
    }
}
BENCHMARK(BM_VollesNeuzeichnen)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Building the window's picture: zoom 1 on the usual region, zoom 4 on a 1600 x 2000 raster.
void BM_Bildaufbau(benchmark::State& state) {
    Malflaeche mal;
    belege(mal, 100);
    const float zoom = static_cast<float>(state.range(0));
    mal.setzeZoom(zoom);
    const int breite = 400 * static_cast<int>(state.range(0));
    const int hoehe = 510 * static_cast<int>(state.range(0));
    std::vector<std::uint32_t> bild(static_cast<std::size_t>(breite) * hoehe);
    Bildbauer bauer;
    for (auto _ : state) {
        bauer.Baue(mal.Aufnahme(), breite, hoehe, bild.data(), breite);
        benchmark::DoNotOptimize(bild.data());
    }
}
BENCHMARK(BM_Bildaufbau)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

// A drag step's picture update: only the rows around the ball are written again.
void BM_Bildnachtrag(benchmark::State& state) {
    Malflaeche mal;
    belege(mal, 0);
    const int zoom = static_cast<int>(state.range(0));
    mal.setzeZoom(static_cast<float>(zoom));
    const int breite = 400 * zoom;
    const int hoehe = 510 * zoom;
    std::vector<std::uint32_t> bild(static_cast<std::size_t>(breite) * hoehe);
    Bildbauer bauer;
    bauer.Baue(mal.Aufnahme(), breite, hoehe, bild.data(), breite);
    Matrix gezeigt = *mal.Matrix();
    mal.Dragged({60.0F * zoom, 310.0F * zoom});
    float x = 60;
    for (auto _ : state) {
        x = x >= 300 ? 60 : x + 1;
        mal.Dragged({x * zoom, 310.0F * zoom});
        bauer.BaueNach(mal.Aufnahme(), gezeigt, breite, hoehe, bild.data(), breite);
        benchmark::DoNotOptimize(bild.data());
    }
}
BENCHMARK(BM_Bildnachtrag)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

// Figures at the ends of the 64-bit range cost what the board costs, not what the figure spans.
void BM_ExtremeFiguren(benchmark::State& state) {
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    constexpr auto min = std::numeric_limits<std::int64_t>::min();
    std::vector<std::shared_ptr<Geo>> figuren{
        NewKreis(min / 2, min / 2, max),         NewKreis(-max / 4, 0, max / 4), NewRechteck(-10, -10, max, max),
        NewRechteck(min, min, max, max),         NewText(max - 5, 20, std::string(100000, 'W')),
        NewText(-1000000, 20, std::string(1000000, 'W')), NewKreis(200, 250, 1000000000000000)};
    auto m = NewMatrix();
    for (auto _ : state) {
        for (const auto& f : figuren) {
            f->Zeichnen(*m);
        }
        benchmark::DoNotOptimize(m->Punkte.data());
    }
}
BENCHMARK(BM_ExtremeFiguren)->Unit(benchmark::kMicrosecond);

// A line across the whole board, 400 steps: with ends on the board (0) and with ends at the ends of
// the 64-bit range (1), which adds one 128-bit division for the loop's state in column 0.
void BM_LinieZeichnen(benchmark::State& state) {
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    constexpr auto min = std::numeric_limits<std::int64_t>::min();
    const auto linie = state.range(0) == 0 ? NewLinie(0, 3, 399, 300) : NewLinie(min + 1, 0, max, 499);
    auto m = NewMatrix();
    for (auto _ : state) {
        linie->Zeichnen(*m);
        benchmark::DoNotOptimize(m->Punkte.data());
    }
}
BENCHMARK(BM_LinieZeichnen)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A hit test on a line with far ends, as a tap or the start of a drag asks it.
void BM_LinieTreffer(benchmark::State& state) {
    const auto linie = NewLinie(-6'123'456'789'012'345'541, -4'987'654'321'098'765'121,
                                3'000'000'000'000'000'138, 2'443'548'387'594'595'786);
    std::int64_t x = 0;
    for (auto _ : state) {
        x = x >= 399 ? 0 : x + 1;
        benchmark::DoNotOptimize(linie->IstEnthalten(x, 250));
    }
}
BENCHMARK(BM_LinieTreffer);

}  // namespace
