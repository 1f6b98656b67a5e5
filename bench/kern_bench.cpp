// The core's hot paths: what one drag step costs, a full redraw of many figures, a picture build,
// registering many figures.

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <fstream>
#include <limits>
#include <vector>

#include <spieltafel/linie.h>
#include <spieltafel/spieltafel.h>

#include "ja_sager.h"

#include "bild.h"
#include "flaechenseite.h"

namespace {

using namespace spieltafel;

// The game's board (a basket and a ball) plus extra mixed plain figures, which are given back.
std::vector<std::shared_ptr<Geo>> belege(Flaechenseite& mal, int weitere) {
    std::vector<std::shared_ptr<Geo>> figuren;
    figuren.reserve(static_cast<std::size_t>(weitere));
    mal.NeuesRechteck(120, 200, 40, 40);
    mal.NeuerKreisInteraktiv(std::make_shared<JaSager>(), "egal", 50, 300, 10);
    for (int i = 0; i < weitere; ++i) {
        const std::int64_t x = (i * 37) % 380;
        const std::int64_t y = (i * 53) % 480;
        switch (i % 4) {
            case 0: figuren.push_back(mal.NeuesRechteck(x, y, 15, 10)); break;
            case 1: figuren.push_back(NewKreis(x, y, 8)); break;
            case 2: figuren.push_back(mal.NeuerText(x, y + 8, "Text")); break;
            default: figuren.push_back(std::make_shared<Punkt>(x, y)); break;
        }
        if (i % 4 == 1 || i % 4 == 3) {
            mal.Hinzu(figuren.back());
        }
    }
    return figuren;
}

// One accepted drag step as the window shows it: the receiver is asked, the ball moves, and the
// window's picture (400 x 510 at zoom 1, 1600 x 2040 at zoom 4) is brought up to date, which
// carries out the step's redraw. The board holds 2 figures, 1,000, 100,000 or a million; the
// program has let go of all but the ball's receiver.
void BM_Ziehschritt(benchmark::State& state) {
    Flaechenseite mal;
    belege(mal, static_cast<int>(state.range(0)));
    const int zoom = static_cast<int>(state.range(1));
    mal.setzeZoom(static_cast<float>(zoom));
    const int breite = 400 * zoom;
    const int hoehe = 510 * zoom;
    std::vector<std::uint32_t> bild(static_cast<std::size_t>(breite) * static_cast<std::size_t>(hoehe));
    Bildbauer bauer;
    bauer.Aktualisiere(mal, breite, hoehe, bild.data(), static_cast<std::size_t>(breite), true);
    const auto z = static_cast<float>(zoom);
    mal.Dragged({60 * z, 310 * z});
    // The first step after placing looks at every figure once, as the program let go of them since.
    mal.Dragged({61 * z, 310 * z});
    bauer.Aktualisiere(mal, breite, hoehe, bild.data(), static_cast<std::size_t>(breite), false);
    float x = 61;
    for (auto _ : state) {
        x = x >= 300 ? 60 : x + 1;
        mal.Dragged({x * z, 310 * z});
        bauer.Aktualisiere(mal, breite, hoehe, bild.data(), static_cast<std::size_t>(breite), false);
        benchmark::DoNotOptimize(bild.data());
    }
    state.counters["figuren"] = static_cast<double>(state.range(0) + 2);
}
BENCHMARK(BM_Ziehschritt)
    ->Args({0, 1})
    ->Args({998, 1})
    ->Args({99998, 1})
    ->Args({999998, 1})
    ->Args({0, 4})
    ->Args({99998, 4})
    ->Unit(benchmark::kMicrosecond);

// A full redraw, carried out by the next reader of the cells. Range 1 says what changed before
// it: nothing (0), or every figure, which the program holds and moves by one cell (1).
void BM_VollesNeuzeichnen(benchmark::State& state) {
    Flaechenseite mal;
    auto figuren = belege(mal, static_cast<int>(state.range(0)));
    const bool alleBewegt = state.range(1) != 0;
    if (!alleBewegt) {
        figuren.clear();
    }
    Matrix zellen;
    std::int64_t schritt = 1;
    for (auto _ : state) {
        for (const auto& f : figuren) {
            f->SetX(f->GetX() + schritt);
        }
        schritt = -schritt;
        mal.NeuZeichen();
        mal.KopiereZellen(zellen);
        benchmark::DoNotOptimize(zellen.Punkte.data());
    }
}
BENCHMARK(BM_VollesNeuzeichnen)->Args({0, 0})->Args({10000, 0})->Args({10000, 1})->Unit(benchmark::kMicrosecond);

// Registering figures in a loop, as a program's start does, and then showing them: the time per
// figure must not grow with their number.
void BM_Registrieren(benchmark::State& state) {
    const auto anzahl = static_cast<int>(state.range(0));
    auto empfaenger = std::make_shared<JaSager>();
    Matrix zellen;
    for (auto _ : state) {
        Flaechenseite mal;
        for (int i = 0; i < anzahl; ++i) {
            mal.NeuerKreisInteraktiv(empfaenger, "k", (i * 37) % 380, (i * 53) % 480, 5);
        }
        mal.KopiereZellen(zellen);
        benchmark::DoNotOptimize(zellen.Punkte.data());
    }
    state.SetItemsProcessed(state.iterations() * anzahl);
}
BENCHMARK(BM_Registrieren)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Building the window's picture: zoom 1 on the usual region, zoom 4 on a 1600 x 2000 raster.
void BM_Bildaufbau(benchmark::State& state) {
    Flaechenseite mal;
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

// Figures at the ends of the 64-bit range cost what the board costs, not what the figure spans.
void BM_ExtremeFiguren(benchmark::State& state) {
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    constexpr auto min = std::numeric_limits<std::int64_t>::min();
    std::vector<std::shared_ptr<Geo>> figuren{NewKreis(min / 2, min / 2, max),
                                              NewKreis(-max / 4, 0, max / 4),
                                              NewRechteck(-10, -10, max, max),
                                              NewRechteck(min, min, max, max),
                                              NewText(max - 5, 20, std::string(100000, 'W')),
                                              NewText(-1000000, 20, std::string(1000000, 'W')),
                                              NewKreis(200, 250, 1000000000000000)};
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
    const auto linie = NewLinie(-6'123'456'789'012'345'541, -4'987'654'321'098'765'121, 3'000'000'000'000'000'138,
                                2'443'548'387'594'595'786);
    std::int64_t x = 0;
    for (auto _ : state) {
        x = x >= 399 ? 0 : x + 1;
        benchmark::DoNotOptimize(linie->IstEnthalten(x, 250));
    }
}
BENCHMARK(BM_LinieTreffer);

// What placing plain figures costs in memory: 1,000,000 figures of one kind (range 0: points,
// circles, rectangles, texts, or 4: the first three in turn) put on a board with its operation,
// the program letting go of each, then a redraw and a reading of the cells, as the window's next
// frame does. The counters give the growth per figure in the allocator's bytes in use (chunk
// headers included) and in resident memory; the surface's lists and cells are part of it.
std::size_t belegteBytes() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

std::size_t residenteBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t gesamt = 0;
    std::size_t resident = 0;
    statm >> gesamt >> resident;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

void BM_SpeicherJeFigur(benchmark::State& state) {
    constexpr int anzahl = 1'000'000;
    const auto art = state.range(0);
    double bytes = 0;
    double resident = 0;
    Matrix zellen;
    for (auto _ : state) {
        malloc_trim(0);
        const std::size_t belegtVorher = belegteBytes();
        const std::size_t residentVorher = residenteBytes();
        auto mal = std::make_unique<Flaechenseite>();
        for (int i = 0; i < anzahl; ++i) {
            const std::int64_t x = (i * 37) % 380;
            const std::int64_t y = (i * 53) % 480;
            switch (art == 4 ? i % 3 : art) {
                case 0: mal->NeuerPunkt(x, y); break;
                case 1: mal->NeuerKreis(x, y, 8); break;
                case 2: mal->NeuesRechteck(x, y, 15, 10); break;
                default: mal->NeuerText(x, y + 8, "Text"); break;
            }
        }
        mal->NeuZeichen();
        mal->KopiereZellen(zellen);
        benchmark::DoNotOptimize(zellen.Punkte.data());
        bytes = static_cast<double>(belegteBytes() - belegtVorher) / anzahl;
        resident = static_cast<double>(residenteBytes() - residentVorher) / anzahl;
        state.PauseTiming();
        mal.reset();
        state.ResumeTiming();
    }
    state.counters["bytes_je_figur"] = bytes;
    state.counters["resident_je_figur"] = resident;
}
BENCHMARK(BM_SpeicherJeFigur)->DenseRange(0, 4)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
