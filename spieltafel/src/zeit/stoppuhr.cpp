#include "stoppuhr.h"

#include <cstdio>
#include <limits>
#include <thread>

#include "ausgabe.h"
#include "breit.h"

namespace spieltafel {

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

Stoppuhr::Stoppuhr(Zeitquelle quelle, std::function<void(const std::string&)> zeigen)
    : jetzt(std::move(quelle)), zeige(std::move(zeigen)) {}

Stoppuhr::~Stoppuhr() { Schliesse(); }

std::optional<Uhrzeit> Stoppuhr::Startzeit() const {
    const Halter lock(sperre);
    return startzeit;
}

void Stoppuhr::Starte() {
    Halter lock(sperre);
    if (laeuft.load(std::memory_order_relaxed)) {
        lock.unlock();
        SchreibeZeile("Versuch laufenden Timer zu starten");
        return;
    }
    if (geschlossen) {
        return;
    }
    startzeit = jetzt();
    laeuft.store(true, std::memory_order_release);
    const std::uint64_t nummer = ++startnummer;
    ++laufendeTasks;
    lock.unlock();
    // The task is not kept: it ends by itself once the stopwatch stops or the window closes, and
    // Schliesse waits for that.
    std::thread([this, nummer] { laufe(nummer); }).detach();
}

std::int64_t Stoppuhr::Stoppe() {
    std::int64_t ms = 0;
    {
        const Halter lock(sperre);
        laeuft.store(false, std::memory_order_release);
        ms = Vergangen(startzeit, jetzt()).count() / 1000000;
        gestoppt = ms;
    }
    wecker.notify_all();
    return ms;
}

std::int64_t Stoppuhr::Lese() const {
    const Halter lock(sperre);
    if (!laeuft.load(std::memory_order_relaxed)) {
        return gestoppt;
    }
    return Vergangen(startzeit, jetzt()).count() / 1000000;
}

void Stoppuhr::laufe(std::uint64_t nummer) {
    Halter lock(sperre);
    // A task that a quick stop and start left behind sees a newer start number and ends.
    const auto laeuftNoch = [&]() SPIELTAFEL_REQUIRES(sperre) {
        return !geschlossen && laeuft.load(std::memory_order_relaxed) && startnummer == nummer;
    };
    // The label changes once a second: it is written only when its text changes, so the window
    // is not woken for nothing in between.
    std::string gezeigt;
    while (laeuftNoch()) {
        const auto start = startzeit;
        lock.unlock();
        std::string text = Uhrtext(Vergangen(start, jetzt()));
        if (text != gezeigt && zeige) {
            zeige(text);
            gezeigt = std::move(text);
        }
        lock.lock();
        wecker.wait_for(lock.nativ(), takt, [&]() SPIELTAFEL_REQUIRES(sperre) { return !laeuftNoch(); });
    }
    --laufendeTasks;
    // Notified under the lock: once Schliesse sees no task left, no task touches the board again.
    wecker.notify_all();
}

void Stoppuhr::Schliesse() {
    Halter lock(sperre);
    geschlossen = true;
    wecker.notify_all();
    wecker.wait(lock.nativ(), [&]() SPIELTAFEL_REQUIRES(sperre) { return laufendeTasks == 0; });
}

void Stoppuhr::SetzeTakt(std::chrono::milliseconds t) {
    const Halter lock(sperre);
    takt = t;
}

int Stoppuhr::Tasks() const {
    const Halter lock(sperre);
    return laufendeTasks;
}

}  // namespace spieltafel
