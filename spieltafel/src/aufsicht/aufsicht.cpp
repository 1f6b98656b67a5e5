#include "aufsicht.h"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <system_error>
#include <thread>
#include <typeinfo>
#include <vector>

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#define SPIELTAFEL_CXXABI 1
#endif

#include "ausgabe.h"
#include "faedenregeln.h"
#include "fehlerkanal.h"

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
// running (whose time is up later, or already) is looked at instead. With none running, it rests
// only once no call has begun for as long as a call may take: a quick call is mostly over before
// the watcher it woke has run, and resting at once would have the next call wake it again.
struct Wache {
    Sperre sperre;
    std::condition_variable wecker;
    std::vector<Laufend> laufend SPIELTAFEL_GUARDED_BY(sperre);
    unsigned long long naechste SPIELTAFEL_GUARDED_BY(sperre) = 0;
    unsigned long long gemeldet SPIELTAFEL_GUARDED_BY(sperre) = 0;
    bool gestartet SPIELTAFEL_GUARDED_BY(sperre) = false;
    // Whether the watcher waits with no time set, for a call to wake it.
    bool ruht SPIELTAFEL_GUARDED_BY(sperre) = false;
    // When the last call began.
    std::chrono::steady_clock::time_point letzterBeginn SPIELTAFEL_GUARDED_BY(sperre){};

    void wache() {
        Halter lock(sperre);
        for (;;) {
            if (laufend.empty() || laufend.back().nummer == gemeldet) {
                if (std::chrono::steady_clock::now() < letzterBeginn + Geduld) {
                    wecker.wait_until(lock.nativ(), letzterBeginn + Geduld);
                    continue;
                }
                ruht = true;
                wecker.wait(lock.nativ());
                ruht = false;
                continue;
            }
            const Laufend jetzt = laufend.back();
            if (std::chrono::steady_clock::now() < jetzt.seit + Geduld) {
                wecker.wait_until(lock.nativ(), jetzt.seit + Geduld);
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

namespace {

// How many calls of program code this thread is inside.
thread_local int programmtiefe = 0;
// What runs before this thread enters program code from the library's own.
thread_local void (*vorDemProgramm)(void*) = nullptr;
thread_local void* vorDemProgrammZiel = nullptr;

}  // namespace

bool ImProgrammcode() noexcept { return programmtiefe > 0; }

void SetzeVorProgrammcode(void (*f)(void*), void* ziel) noexcept {
    vorDemProgramm = f;
    vorDemProgrammZiel = ziel;
}

Aufsicht::Aufsicht(std::string wer) {
    if (programmtiefe == 0 && vorDemProgramm != nullptr) {
        vorDemProgramm(vorDemProgrammZiel);
    }
    Wache& w = wache();
    const Halter lock(w.sperre);
    if (!w.gestartet) {
        w.gestartet = true;
        std::thread([&w] { w.wache(); }).detach();
    }
    nummer = ++w.naechste;
    w.letzterBeginn = std::chrono::steady_clock::now();
    w.laufend.push_back(Laufend{nummer, std::move(wer), w.letzterBeginn});
    if (w.ruht) {
        w.wecker.notify_one();
    }
    ++programmtiefe;
}

Aufsicht::~Aufsicht() {
    --programmtiefe;
    Wache& w = wache();
    const Halter lock(w.sperre);
    // Calls of several threads may interleave; each takes out its own entry.
    for (auto it = w.laufend.begin(); it != w.laufend.end(); ++it) {
        if (it->nummer == nummer) {
            w.laufend.erase(it);
            break;
        }
    }
    // When a call already named ends inside another, the watcher looks at the outer one now.
    if (nummer == w.gemeldet && !w.laufend.empty()) {
        w.wecker.notify_one();
    }
}

void SchreibeFehler(const std::string& zeile) noexcept {
    try {
        SchreibeFehlerzeile("spieltafel: " + zeile);
    } catch (...) {
        // Out of memory while reporting: nothing better can be done.
    }
}

namespace {

using namespace std::chrono_literals;

// The lines for a system that gave no more: written without asking for memory.
constexpr const char* speicherFehlt =
    "spieltafel: out of memory: the system gives the program no more memory, so it ends here\n";
constexpr const char* fadenFehlt =
    "spieltafel: no thread could be started: the system gives the program no more "
    "threads (or no memory for one), so it ends here\n";

[[noreturn]] void scheitereAmMangel(const char* zeile) noexcept {
    // What was reported before comes first, if standard error takes it.
    LeereFehlerausgabe(500ms);
    SchreibeAufFehlerkanal(zeile, std::strlen(zeile));
    std::_Exit(1);
}

// Called while an exception is handled: when it says that the system would not give memory or a
// thread, the process ends, as nothing after it can be relied on (not even a line on a window).
void endeBeiMangel(const std::exception_ptr& ausnahme) noexcept {
    if (!ausnahme) {
        return;
    }
    try {
        std::rethrow_exception(ausnahme);
    } catch (const std::bad_alloc&) {
        scheitereAmMangel(speicherFehlt);
    } catch (const std::system_error& e) {
        if (e.code() == std::errc::resource_unavailable_try_again) {
            scheitereAmMangel(fadenFehlt);
        }
    } catch (...) {
    }
}

std::terminate_handler vorherigerAbbruch = nullptr;

[[noreturn]] void beimAbbruch() {
    endeBeiMangel(std::current_exception());
    if (vorherigerAbbruch != nullptr) {
        vorherigerAbbruch();
    }
    std::abort();
}

// The reports of the gesture now on this thread: each code that threw in it, with how often it
// threw again. A drag asks its receiver hundreds of times, and one that always throws would fill
// standard error with the same line.
struct Wiederholung {
    std::string wer;
    unsigned long long mehr = 0;
};

struct Geste {
    bool offen = false;
    std::vector<Wiederholung> gemeldet;
};

thread_local Geste geste;

// The name of a type as the program wrote it ("std::invalid_argument"); where the compiler's
// runtime cannot demangle it, the name it keeps.
std::string typname(const std::type_info& typ) {
#ifdef SPIELTAFEL_CXXABI
    int status = 0;
    char* lesbar = abi::__cxa_demangle(typ.name(), nullptr, nullptr, &status);
    if (status == 0 && lesbar != nullptr) {
        std::string name(lesbar);
        std::free(lesbar);
        return name;
    }
    std::free(lesbar);
#endif
    return typ.name();
}

// The type of the exception being handled, when the runtime can say it.
const std::type_info* typDerAusnahme() noexcept {
#ifdef SPIELTAFEL_CXXABI
    return abi::__cxa_current_exception_type();
#else
    return nullptr;
#endif
}

}  // namespace

void MeldeAusnahme(const std::string& wer) noexcept {
    endeBeiMangel(std::current_exception());
    ausnahmen.fetch_add(1);
    try {
        std::string was;
        try {
            throw;
        } catch (const std::exception& e) {
            const char* text = e.what();
            was = "threw an exception: " + typname(typeid(e)) + ": " + (text != nullptr ? text : "(no description)");
        } catch (...) {
            was = "threw something that is not a std::exception";
            if (const std::type_info* typ = typDerAusnahme()) {
                was += " (" + typname(*typ) + ")";
            }
        }
        if (geste.offen) {
            for (Wiederholung& w : geste.gemeldet) {
                if (w.wer == wer) {
                    ++w.mehr;
                    return;
                }
            }
            geste.gemeldet.push_back(Wiederholung{wer, 0});
        }
        SchreibeFehler(wer + " " + was);
    } catch (...) {
        endeBeiMangel(std::current_exception());
    }
}

void GestenAnfang() noexcept {
    // A gesture whose end never came (its release went elsewhere) is told as it stands.
    GestenEnde("gesture");
    geste.offen = true;
}

void GestenEnde(const char* art) noexcept {
    if (!geste.offen) {
        return;
    }
    geste.offen = false;
    try {
        for (const Wiederholung& w : geste.gemeldet) {
            if (w.mehr > 0) {
                SchreibeFehler(w.wer + " threw " + std::to_string(w.mehr) +
                               (w.mehr == 1 ? " more time" : " more times") + " in this " + art);
            }
        }
    } catch (...) {
        endeBeiMangel(std::current_exception());
    }
    geste.gemeldet.clear();
}

void FangeMangelAb() noexcept {
    static std::once_flag einmal;
    std::call_once(einmal, [] { vorherigerAbbruch = std::set_terminate(beimAbbruch); });
}

bool AusnahmeGemeldet() noexcept { return ausnahmen.load() > 0; }

unsigned long long ZahlDerAusnahmen() noexcept { return ausnahmen.load(); }

}  // namespace spieltafel
