#pragma once

// The test board's clock: it stands still until the test advances it, and it knows which threads
// of the program are busy, so that the test can wait until all of them wait in Pause again.

#include <chrono>
#include <condition_variable>
#include <list>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include <spieltafel/spieltafel.h>

#include "aufnahme.h"

namespace spieltafel {

class Pruefuhr : public Uhrwerk {
public:
    Uhrzeit Jetzt() override;
    void SchlafeBis(Uhrzeit bis) override;
    void Wecke() override;

    /// The calling thread belongs to the program: while it runs (not in Pause), the board is busy.
    /// Its Pauses are counted as the given thread's.
    void ZaehleMich(Faden faden);
    /// The Pauses begun so far.
    [[nodiscard]] Pausenstand Pausen() const;
    /// Work for a counted thread has begun or ended (a thread starts, an event is queued, ...).
    void Beginne();
    void Beende();
    /// Waits until no counted thread is busy; false if that did not happen within frist (real time).
    bool WarteAufRuhe(std::chrono::milliseconds frist);
    /// Advances the clock by d, waking each sleep on the way in the order of their ends, waiting for
    /// quiet after each; false if quiet did not come within frist (real time) at some step.
    bool Vergehen(std::chrono::milliseconds d, std::chrono::milliseconds frist);
    /// How far the clock has advanced.
    [[nodiscard]] std::chrono::milliseconds Vergangen() const;

private:
    struct Schlaefer {
        Uhrzeit bis;
        bool gezaehlt;
        bool geweckt = false;
    };

    bool warteAufRuhe(std::unique_lock<std::mutex>& lock, std::chrono::milliseconds frist);

    static constexpr Uhrzeit anfang{std::chrono::hours(1)};
    mutable std::mutex sperre;
    std::condition_variable wecker;
    Uhrzeit jetzt = anfang;
    std::list<Schlaefer*> schlaefer;
    std::map<std::thread::id, Faden> gezaehlte;
    Pausenstand pausen;
    int beschaeftigt = 0;
    bool zu = false;
};

}  // namespace spieltafel
