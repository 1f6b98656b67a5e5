#include "ausgabe.h"

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <thread>

#include "faedenregeln.h"
#include "fehlerkanal.h"

namespace spieltafel {

void SchreibeZeile(const std::string& text) {
    // Never destroyed: a thread may still print while the process exits.
    static auto* sperre = new Sperre;
    const Halter lock(*sperre);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

namespace {

using namespace std::chrono_literals;

// How much may wait for standard error before further lines are dropped: a trace of a long drag,
// well beyond what a pipe holds.
constexpr std::size_t hoechstensWartend = 1024 * 1024;

// How long a caller waits for its own line when the writer had written all before it. Standard
// error that is read takes a line at once; one nobody reads costs this once, and from then on the
// writer is behind and no caller waits.
constexpr auto kurzeWeile = 250ms;

// How long the process's end waits for standard error without a line getting out.
constexpr auto fristAmEnde = 1000ms;

void schreibeJetzt(std::string zeile) {
    zeile += '\n';
    SchreibeAufFehlerkanal(zeile.data(), zeile.size());
}

// The lines on their way to standard error and the thread that writes them. Never destroyed: the
// writer and other threads may still use it while the process exits.
struct Fehlerkanal {
    Sperre sperre;
    std::condition_variable neu;
    std::condition_variable geschrieben;
    std::deque<std::string> schlange SPIELTAFEL_GUARDED_BY(sperre);
    std::size_t wartend SPIELTAFEL_GUARDED_BY(sperre) = 0;
    // Lines queued and lines written so far; the writer is up to date when the two are equal.
    unsigned long long eingereiht SPIELTAFEL_GUARDED_BY(sperre) = 0;
    unsigned long long fertig SPIELTAFEL_GUARDED_BY(sperre) = 0;
    unsigned long long verworfen SPIELTAFEL_GUARDED_BY(sperre) = 0;
    enum class Faden { ungestartet, laeuft, keiner } faden SPIELTAFEL_GUARDED_BY(sperre) = Faden::ungestartet;

    void schreibe() {
        Halter lock(sperre);
        for (;;) {
            neu.wait(lock.nativ(), [&]() SPIELTAFEL_REQUIRES(sperre) { return !schlange.empty(); });
            std::string zeile = std::move(schlange.front());
            schlange.pop_front();
            lock.unlock();
            const std::size_t groesse = zeile.size();
            schreibeJetzt(std::move(zeile));
            lock.lock();
            wartend -= groesse;
            ++fertig;
            // What was dropped is said once the lines before it are out, in their place.
            if (schlange.empty() && verworfen > 0) {
                einreihen("spieltafel: " + std::to_string(verworfen) +
                          " lines for standard error were left out here, as it was not read fast enough");
                verworfen = 0;
            }
            geschrieben.notify_all();
        }
    }

    void einreihen(std::string zeile) SPIELTAFEL_REQUIRES(sperre) {
        wartend += zeile.size();
        schlange.push_back(std::move(zeile));
        ++eingereiht;
        neu.notify_one();
    }
};

Fehlerkanal& kanal() {
    static auto* k = new Fehlerkanal;
    return *k;
}

void leereAmEnde() { LeereFehlerausgabe(fristAmEnde); }

}  // namespace

void SchreibeFehlerzeile(std::string zeile) noexcept {
    try {
        Fehlerkanal& k = kanal();
        Halter lock(k.sperre);
        if (k.faden == Fehlerkanal::Faden::ungestartet) {
            try {
                std::thread([&k] { k.schreibe(); }).detach();
                k.faden = Fehlerkanal::Faden::laeuft;
                std::atexit(leereAmEnde);
            } catch (...) {
                // Without a thread of its own the line is written here and now.
                k.faden = Fehlerkanal::Faden::keiner;
            }
        }
        if (k.faden == Fehlerkanal::Faden::keiner) {
            lock.unlock();
            schreibeJetzt(std::move(zeile));
            return;
        }
        if (k.wartend + zeile.size() > hoechstensWartend) {
            ++k.verworfen;
            return;
        }
        const bool aufDemLaufenden = k.fertig == k.eingereiht;
        k.einreihen(std::move(zeile));
        const unsigned long long nummer = k.eingereiht;
        // So the line comes out where it belongs among what others write to standard error directly.
        if (aufDemLaufenden) {
            k.geschrieben.wait_for(lock.nativ(), kurzeWeile,
                                   [&]() SPIELTAFEL_REQUIRES(k.sperre) { return k.fertig >= nummer; });
        }
    } catch (...) {
        // Out of memory while reporting: nothing better can be done.
    }
}

bool LeereFehlerausgabe(std::chrono::milliseconds frist) noexcept {
    try {
        Fehlerkanal& k = kanal();
        Halter lock(k.sperre);
        const auto allesDraussen = [&]() SPIELTAFEL_REQUIRES(k.sperre) {
            return k.fertig == k.eingereiht && k.verworfen == 0;
        };
        while (!allesDraussen()) {
            const unsigned long long bisher = k.fertig;
            if (!k.geschrieben.wait_for(lock.nativ(), frist, [&]() SPIELTAFEL_REQUIRES(k.sperre) {
                    return k.fertig != bisher || allesDraussen();
                })) {
                return false;
            }
        }
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace spieltafel
