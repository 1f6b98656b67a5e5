#include <spieltafel/spieltafel.h>

#include <cstdio>
#include <limits>

#include "ausgabe.h"
#include "breit.h"
#include "zufall.h"

namespace spieltafel {

Spieltafel::Spieltafel(Zeitquelle quelle)
    : Mal(NewMalflaeche()), jetzt(quelle ? std::move(quelle) : Zeitquelle([] { return std::chrono::steady_clock::now(); })) {}

Spieltafel::~Spieltafel() { Schliessen(); }

std::int64_t Spieltafel::Zufall(std::int64_t start, std::int64_t ende) { return ZufallMit(start, ende, ZieheEinheit()); }

void Spieltafel::NeuesRechteck(std::int64_t x, std::int64_t y, std::int64_t b, std::int64_t h) {
    Mal->NeuesRechteck(x, y, b, h);
}

void Spieltafel::NeuerKreisInteraktiv(std::shared_ptr<MausInterface> quelle, std::string name, std::int64_t x,
                                      std::int64_t y, std::int64_t r) {
    Mal->NeuerKreisInteraktiv(std::move(quelle), std::move(name), x, y, r);
}

void Spieltafel::NeuerText(std::int64_t x, std::int64_t y, std::string text) { Mal->NeuerText(x, y, std::move(text)); }

void Spieltafel::WillTasteninfo(std::shared_ptr<TastaturInterface> listener) { Mal->WillTasteninfo(std::move(listener)); }

std::string Spieltafel::String() const { return "String ST "; }

std::chrono::nanoseconds Vergangen(std::optional<Uhrzeit> start, Uhrzeit jetzt) {
    if (!start) {
        // From the zero time the difference is far beyond 64 bits of nanoseconds.
        return std::chrono::nanoseconds(std::numeric_limits<std::int64_t>::max());
    }
    const auto a = std::chrono::duration_cast<std::chrono::nanoseconds>(jetzt.time_since_epoch()).count();
    const auto b = std::chrono::duration_cast<std::chrono::nanoseconds>(start->time_since_epoch()).count();
    return std::chrono::nanoseconds((Breit(a) - b).begrenzt());
}

std::string Uhrtext(std::chrono::nanoseconds vergangen) {
    // Seconds as a double, whole seconds plus the rest, then truncated: the count the label shows.
    const std::int64_t ns = vergangen.count();
    const double sekunden = static_cast<double>(ns / 1000000000) + static_cast<double>(ns % 1000000000) / 1e9;
    const auto ganz = static_cast<long long>(sekunden);
    char text[32];
    std::snprintf(text, sizeof text, "000%lld", ganz);
    const std::string s = text;
    return s.substr(s.size() - 4);
}

std::optional<Uhrzeit> Spieltafel::Startzeit() const {
    std::lock_guard lock(uhrSperre);
    return startzeit;
}

void Spieltafel::StarteUhr() {
    std::unique_lock lock(uhrSperre);
    if (timerLaeuft.load(std::memory_order_relaxed)) {
        lock.unlock();
        SchreibeZeile("Versuch laufenden Timer zu starten");
        return;
    }
    if (geschlossen) {
        return;
    }
    startzeit = jetzt();
    timerLaeuft.store(true, std::memory_order_release);
    const std::uint64_t nummer = ++startnummer;
    ++laufendeTasks;
    lock.unlock();
    // The task is not kept: it ends by itself once the stopwatch stops or the window closes, and
    // Schliessen waits for that.
    std::thread([this, nummer] { uhrLaeuft(nummer); }).detach();
}

std::int64_t Spieltafel::StoppeUhr() {
    std::optional<Uhrzeit> start;
    {
        std::lock_guard lock(uhrSperre);
        timerLaeuft.store(false, std::memory_order_release);
        start = startzeit;
    }
    uhrWecker.notify_all();
    return Vergangen(start, jetzt()).count() / 1000000;
}

void Spieltafel::uhrLaeuft(std::uint64_t nummer) {
    std::unique_lock lock(uhrSperre);
    // A task that a quick stop and start left behind sees a newer start number and ends.
    const auto laeuftNoch = [&] {
        return !geschlossen && timerLaeuft.load(std::memory_order_relaxed) && startnummer == nummer;
    };
    while (laeuftNoch()) {
        const auto start = startzeit;
        lock.unlock();
        const std::string text = Uhrtext(Vergangen(start, jetzt()));
        if (LabelTime != nullptr) {
            LabelTime->SetzeText(text);
        }
        lock.lock();
        uhrWecker.wait_for(lock, uhrtakt, [&] { return !laeuftNoch(); });
    }
    --laufendeTasks;
    // Notified under the lock: once Schliessen sees no task left, no task touches the board again.
    uhrWecker.notify_all();
}

void Spieltafel::Schliessen() {
    std::unique_lock lock(uhrSperre);
    geschlossen = true;
    uhrWecker.notify_all();
    uhrWecker.wait(lock, [&] { return laufendeTasks == 0; });
}

void Spieltafel::setzeUhrtakt(std::chrono::milliseconds takt) {
    std::lock_guard lock(uhrSperre);
    uhrtakt = takt;
}

int Spieltafel::uhrTasks() const {
    std::lock_guard lock(uhrSperre);
    return laufendeTasks;
}

float Spieltafel::Zoom() const {
    std::lock_guard lock(zoomSperre);
    return zoom;
}

}  // namespace spieltafel
