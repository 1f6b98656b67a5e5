#pragma once

// The test board's clock: it stands still until the test advances it, and it knows which threads
// of the program are busy, so that the test can wait until all of them wait in Pause again.

#include <chrono>
#include <condition_variable>
#include <list>
#include <map>
#include <thread>

#include "aufnahme.h"
#include "brettseite.h"
#include "faedenregeln.h"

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
    // A thread in SchlafeBis; its fields are read and written with sperre held.
    struct Schlaefer {
        Uhrzeit bis;
        bool gezaehlt;
        bool geweckt = false;
    };

    bool warteAufRuhe(Halter<Sperre>& lock, std::chrono::milliseconds frist) SPIELTAFEL_REQUIRES(sperre);

    static constexpr Uhrzeit anfang{std::chrono::hours(1)};
    mutable Sperre sperre;
    std::condition_variable wecker;
    Uhrzeit jetzt SPIELTAFEL_GUARDED_BY(sperre) = anfang;
    std::list<Schlaefer*> schlaefer SPIELTAFEL_GUARDED_BY(sperre);
    std::map<std::thread::id, Faden> gezaehlte SPIELTAFEL_GUARDED_BY(sperre);
    Pausenstand pausen SPIELTAFEL_GUARDED_BY(sperre);
    int beschaeftigt SPIELTAFEL_GUARDED_BY(sperre) = 0;
    bool zu SPIELTAFEL_GUARDED_BY(sperre) = false;
};

}  // namespace spieltafel
