#include "aufsicht.h"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace spieltafel {

namespace {

struct Laufend {
    unsigned long long nummer;
    std::string wer;
    std::chrono::steady_clock::time_point seit;
};

// The calls now running, the innermost last, and the thread that watches them. Never destroyed:
// the watch thread and program threads may still use it while the process exits.
//
// A drag asks a receiver hundreds of times a second, so a call must not wake the watch thread: only
// the first call after a quiet spell does. Then the watcher sleeps until the innermost call's time
// is up and looks again; a call that ended meanwhile is simply gone, and the innermost one then
// running (whose time is up later, or already) is looked at instead.
struct Wache {
    std::mutex sperre;
    std::condition_variable wecker;
    std::vector<Laufend> laufend;
    unsigned long long naechste = 0;
    unsigned long long gemeldet = 0;
    bool gestartet = false;
    // Whether the watcher waits with no time set, for a call to wake it.
    bool ruht = false;

    void wache() {
        std::unique_lock lock(sperre);
        for (;;) {
            if (laufend.empty() || laufend.back().nummer == gemeldet) {
                ruht = true;
                wecker.wait(lock);
                ruht = false;
                continue;
            }
            const Laufend jetzt = laufend.back();
            if (std::chrono::steady_clock::now() < jetzt.seit + Geduld) {
                wecker.wait_until(lock, jetzt.seit + Geduld);
                continue;
            }
            gemeldet = jetzt.nummer;
            lock.unlock();
            SchreibeFehler(jetzt.wer + " has held back all input for more than " +
                           std::to_string(Geduld.count() / 1000) +
                           " seconds; the window keeps drawing, but taps, drags and keys wait for it. "
                           "Long work belongs in the program function, not in a receiver or listener");
            lock.lock();
        }
    }
};

Wache& wache() {
    static auto* w = new Wache;
    return *w;
}

std::atomic<unsigned long long> ausnahmen{0};

}  // namespace

Aufsicht::Aufsicht(std::string wer) {
    Wache& w = wache();
    std::lock_guard lock(w.sperre);
    if (!w.gestartet) {
        w.gestartet = true;
        std::thread([&w] { w.wache(); }).detach();
    }
    nummer = ++w.naechste;
    w.laufend.push_back(Laufend{nummer, std::move(wer), std::chrono::steady_clock::now()});
    if (w.ruht) {
        w.wecker.notify_one();
    }
}

Aufsicht::~Aufsicht() {
    Wache& w = wache();
    std::lock_guard lock(w.sperre);
    // Calls of several threads may interleave; each takes out its own entry.
    for (auto it = w.laufend.begin(); it != w.laufend.end(); ++it) {
        if (it->nummer == nummer) {
            w.laufend.erase(it);
            break;
        }
    }
    // When a call already named ends inside another, the watcher looks at the outer one now.
    if (w.ruht && nummer == w.gemeldet && !w.laufend.empty()) {
        w.wecker.notify_one();
    }
}

void SchreibeFehler(const std::string& zeile) noexcept {
    static auto* sperre = new std::mutex;
    try {
        const std::string ganz = "spieltafel: " + zeile + "\n";
        std::lock_guard lock(*sperre);
        std::fwrite(ganz.data(), 1, ganz.size(), stderr);
        std::fflush(stderr);
    } catch (...) {
        // Out of memory while reporting: nothing better can be done.
    }
}

void MeldeAusnahme(const std::string& wer) noexcept {
    ausnahmen.fetch_add(1);
    std::string was;
    try {
        throw;
    } catch (const std::exception& e) {
        was = std::string("threw an exception: ") + e.what();
    } catch (...) {
        was = "threw something that is not a std::exception";
    }
    SchreibeFehler(wer + " " + was);
}

bool AusnahmeGemeldet() noexcept { return ausnahmen.load() > 0; }

unsigned long long ZahlDerAusnahmen() noexcept { return ausnahmen.load(); }

}  // namespace spieltafel
