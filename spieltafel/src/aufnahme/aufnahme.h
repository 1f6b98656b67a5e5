#pragma once

// Writes what a player does in the window as a script for the test board: every pointer, wheel and
// key event and every edit of the zoom field, with the time since the start before it and the
// Pause of the program it came in. While a game is recorded, its clock is the test board's clock,
// moved on by the real time: so the game runs in the window as its recording replays.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "brettseite.h"
#include "eingabe.h"
#include "faedenregeln.h"

namespace spieltafel {

/// The threads of a program whose Pauses a clock counts: the program function's, and the event
/// thread's, where receivers and listeners run.
enum class Faden { Programm, Empfaenger };

/// How many Pauses each of them has begun.
struct Pausenstand {
    std::int64_t Programm = 0;
    std::int64_t Empfaenger = 0;
    bool operator==(const Pausenstand&) const = default;
};

/// Where a recorded game stands: the clock's milliseconds since the start and the Pauses begun.
struct Aufnahmestand {
    std::int64_t Ms = 0;
    Pausenstand Pausen;
};

class Aufnahmeuhr;

/// A recording is written into a temporary file beside its target and put in place only when it
/// is complete, so an earlier recording at the target is kept whole when this one fails.
class Aufnahme {
public:
    /// Begins the script for pfad and writes its head: the seed of Zufall and that positions are the
    /// window's. uhr is the board's clock. None, with the reason in grund, when pfad is no regular
    /// file (a pipe, a device, a directory) or nothing can be written beside it.
    static std::unique_ptr<Aufnahme> Oeffne(const std::string& pfad, std::int64_t saat,
                                            std::shared_ptr<Aufnahmeuhr> uhr, std::string& grund);
    /// Throws the unfinished recording away; the target stays as it was.
    ~Aufnahme();
    Aufnahme(const Aufnahme&) = delete;
    Aufnahme& operator=(const Aufnahme&) = delete;

    /// Writes one step, after a wait for the milliseconds that passed since the step before and,
    /// when it changed, the Pause the program waits in (a "pause" line).
    void Schreibe(const std::string& schritt);

    /// Ends the recording with the time and the Pause the game stands at (Aufnahmeuhr::Halte
    /// stopped the clock there) and puts it in place of the target; later steps are not written.
    /// Gives "" when that worked, otherwise why not (the first write that failed, say), and then
    /// the target stays as it was.
    std::string Beende();

private:
    Aufnahme(std::FILE* datei, std::string ziel, std::string vorlaeufig, std::shared_ptr<Aufnahmeuhr> uhr);

    // Remembers the first failure and stops writing.
    void scheitere(const std::string& was) SPIELTAFEL_REQUIRES(sperre);
    // The wait and the Pause up to where the game stands; false when a write failed.
    bool schreibeStand() SPIELTAFEL_REQUIRES(sperre);

    Sperre sperre;
    std::FILE* datei SPIELTAFEL_GUARDED_BY(sperre);
    std::string ziel;
    std::string vorlaeufig;
    std::shared_ptr<Aufnahmeuhr> uhr;
    std::string fehler SPIELTAFEL_GUARDED_BY(sperre);
    std::int64_t geschrieben SPIELTAFEL_GUARDED_BY(sperre) = 0;
    Pausenstand vermerkt SPIELTAFEL_GUARDED_BY(sperre);
};

/// The board's clock while a game is recorded: the test board's clock (whole milliseconds that move
/// only while every thread of the program rests), moved on by the real time. While the program
/// function and the receivers wait in Pause or have ended and no input waits, the clock goes to the
/// end of the next Pause that the real time has passed, waking it, or else to the present
/// millisecond, in the steps the test board takes; it stands while any of them runs. An input is
/// handled only while the program function rests. So the game's course follows from its Pauses,
/// the clock and its input, exactly as when its recording is replayed; only a program that runs
/// on for more than a tenth of a second without resting is let go on by the real time.
class Aufnahmeuhr : public Uhrwerk, public Eingabetakt {
public:
    /// A clock after quelle (the steady clock when none is given); it stands at zero until the
    /// program function first waits in Pause or ends.
    explicit Aufnahmeuhr(Zeitquelle quelle = {});
    /// Stops the thread of StarteTakt.
    ~Aufnahmeuhr() override;
    Aufnahmeuhr(const Aufnahmeuhr&) = delete;
    Aufnahmeuhr& operator=(const Aufnahmeuhr&) = delete;

    Uhrzeit Jetzt() override;
    void SchlafeBis(Uhrzeit bis) override;
    void Wecke() override;

    void Angestellt() override;
    void Beginne() override;
    void Beende() override;

    /// The calling thread is about to run the program function; it runs until its first Pause.
    void ProgrammBeginnt();
    /// The program function has ended.
    void ProgrammEndet();
    /// Moves the clock in a thread of its own (Takt, every millisecond) until Wecke.
    void StarteTakt();
    /// Wecke, and waits until that thread has ended.
    void BeendeTakt();
    /// One step of the clock, as described above; a test calls it by hand.
    void Takt();
    /// Waits until the program function and the receivers rest and no input waits; false when that
    /// did not happen within frist (real time).
    bool WarteAufRuhe(std::chrono::milliseconds frist);
    /// Stops the clock for good and holds back input, once the program function and the receivers
    /// rest (at most frist later, in real time): where the recording ends.
    Aufnahmestand Halte(std::chrono::milliseconds frist);
    /// Where the game stands now.
    Aufnahmestand Stand();

private:
    struct Schlaefer {
        std::int64_t bis;
        std::optional<Faden> faden;
        bool geweckt = false;
    };

    // Input waiting behind a receiver that pauses waits for the clock: it does not hold the clock.
    [[nodiscard]] bool ruhig() const SPIELTAFEL_REQUIRES(sperre) {
        return !programmLaeuft && !empfaengerLaeuft && (wartend == 0 || empfaengerSchlaeft);
    }
    [[nodiscard]] std::int64_t echt() const SPIELTAFEL_REQUIRES(sperre);
    void beginneUhr() SPIELTAFEL_REQUIRES(sperre);
    void wecke() SPIELTAFEL_REQUIRES(sperre);
    void takt() SPIELTAFEL_REQUIRES(sperre);

    Zeitquelle quelle;
    mutable Sperre sperre;
    std::condition_variable wecker;
    std::int64_t jetzt SPIELTAFEL_GUARDED_BY(sperre) = 0;
    std::optional<Uhrzeit> anfang SPIELTAFEL_GUARDED_BY(sperre);
    std::list<Schlaefer*> schlaefer SPIELTAFEL_GUARDED_BY(sperre);
    std::thread::id programm SPIELTAFEL_GUARDED_BY(sperre);
    std::thread::id empfaenger SPIELTAFEL_GUARDED_BY(sperre);
    bool programmLaeuft SPIELTAFEL_GUARDED_BY(sperre) = true;
    // When the program function last began to run, and since when the clock has found the game
    // busy, by the source's time.
    Uhrzeit programmLaeuftSeit SPIELTAFEL_GUARDED_BY(sperre){};
    bool empfaengerLaeuft SPIELTAFEL_GUARDED_BY(sperre) = false;
    bool empfaengerSchlaeft SPIELTAFEL_GUARDED_BY(sperre) = false;
    int wartend SPIELTAFEL_GUARDED_BY(sperre) = 0;
    Pausenstand pausen SPIELTAFEL_GUARDED_BY(sperre);
    bool zu SPIELTAFEL_GUARDED_BY(sperre) = false;
    bool angehalten SPIELTAFEL_GUARDED_BY(sperre) = false;
    std::optional<Uhrzeit> unruhigSeit SPIELTAFEL_GUARDED_BY(sperre);
    std::thread taktgeber;
};

}  // namespace spieltafel
