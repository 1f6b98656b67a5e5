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
struct Wache {
    std::mutex sperre;
    std::condition_variable wecker;
    std::vector<Laufend> laufend;
    unsigned long long naechste = 0;
    unsigned long long gemeldet = 0;
    bool gestartet = false;

    void wache() {
        std::unique_lock lock(sperre);
        for (;;) {
            wecker.wait(lock, [&] { return !laufend.empty() && laufend.back().nummer != gemeldet; });
            const Laufend jetzt = laufend.back();
            const bool vorbei = wecker.wait_until(
                lock, jetzt.seit + Geduld, [&] { return laufend.empty() || laufend.back().nummer != jetzt.nummer; });
            if (!vorbei) {
                gemeldet = jetzt.nummer;
                lock.unlock();
                SchreibeFehler(jetzt.wer + " has held back all input for more than " +
                               std::to_string(Geduld.count() / 1000) +
                               " seconds; the window keeps drawing, but taps, drags and keys wait for it. "
                               "Long work belongs in the program function, not in a receiver or listener");
                lock.lock();
            }
        }
    }
};

Wache& wache() {
    static auto* w = new Wache;
    return *w;
}

std::atomic<bool> ausnahme{false};

}  // namespace

Aufsicht::Aufsicht(std::string wer) {
    Wache& w = wache();
    std::lock_guard lock(w.sperre);
    if (!w.gestartet) {
        w.gestartet = true;
        std::thread([&w] { w.wache(); }).detach();
    }
    nummer = ++w.naechste;
    vorige = w.laufend.empty() ? 0 : w.laufend.back().nummer;
    w.laufend.push_back(Laufend{nummer, std::move(wer), std::chrono::steady_clock::now()});
    w.wecker.notify_all();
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
    w.wecker.notify_all();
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
    ausnahme.store(true);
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

bool AusnahmeGemeldet() noexcept { return ausnahme.load(); }

}  // namespace spieltafel
