#pragma once

// Writes what a player does in the window as a script for the test board: every pointer, wheel and
// key event and every edit of the zoom field, with the time since the start before it.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "brettseite.h"

#include "faedenregeln.h"

namespace spieltafel {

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

    /// Writes one step, after a wait for the milliseconds that passed since the step before, and
    /// holds the clock at the step's time while the step is handled (Aufnahmeuhr::Halte).
    void Schreibe(const std::string& schritt);

    /// Ends the recording and puts it in place of the target; later steps are not written. Gives
    /// "" when that worked, otherwise why not (the first write that failed, say), and then the
    /// target stays as it was.
    std::string Beende();

private:
    Aufnahme(std::FILE* datei, std::string ziel, std::string vorlaeufig, std::shared_ptr<Aufnahmeuhr> uhr);

    // Remembers the first failure and stops writing; called with sperre held.
    void scheitere(const std::string& was) SPIELTAFEL_REQUIRES(sperre);

    Sperre sperre;
    std::FILE* datei SPIELTAFEL_GUARDED_BY(sperre);
    std::string ziel;
    std::string vorlaeufig;
    std::shared_ptr<Aufnahmeuhr> uhr;
    std::string fehler SPIELTAFEL_GUARDED_BY(sperre);
    // Where the board's clock starts, as the test board's does.
    Uhrzeit anfang{};
    std::int64_t geschrieben SPIELTAFEL_GUARDED_BY(sperre) = 0;
};

/// The board's clock while a game is recorded: whole milliseconds, standing at zero until the
/// program function first waits in Pause or ends, as the test board's clock stands while its program
/// starts. So a recording replays to the same board however long the program took to set it up.
class Aufnahmeuhr : public Uhrwerk {
public:
    /// A clock on quelle (the steady clock when none is given).
    explicit Aufnahmeuhr(Zeitquelle quelle = {});
    Uhrzeit Jetzt() override;
    void SchlafeBis(Uhrzeit bis) override;
    void Wecke() override;
    /// The clock starts now, if it has not yet.
    void Beginne();
    /// Holds the clock at the present millisecond, which it gives, until Lasse or until the calling
    /// thread waits in SchlafeBis: the receivers of an event read the time the event was written
    /// down with, as on the test board, where the clock stands while a step is handled.
    Uhrzeit Halte();
    void Lasse();

private:
    // The time since the start, held or not; called with sperre held.
    Uhrzeit laufend() const SPIELTAFEL_REQUIRES(sperre);

    Zeitquelle quelle;
    mutable Sperre sperre;
    std::condition_variable wecker;
    std::optional<Uhrzeit> anfang SPIELTAFEL_GUARDED_BY(sperre);
    std::optional<Uhrzeit> gehalten SPIELTAFEL_GUARDED_BY(sperre);
    std::thread::id halter SPIELTAFEL_GUARDED_BY(sperre);
    bool geweckt SPIELTAFEL_GUARDED_BY(sperre) = false;
};

}  // namespace spieltafel
