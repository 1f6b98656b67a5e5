#pragma once

// Writes what a player does in the window as a script for the test board: every pointer, wheel and
// key event and every edit of the zoom field, with the time since the start before it.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include <spieltafel/spieltafel.h>

namespace spieltafel {

class Aufnahmeuhr;

class Aufnahme {
public:
    /// Opens the script at pfad (none when it cannot be written) and writes its head: the seed of
    /// Zufall and that positions are the window's. uhr is the board's clock.
    static std::unique_ptr<Aufnahme> Oeffne(const std::string& pfad, std::int64_t saat,
                                            std::shared_ptr<Aufnahmeuhr> uhr);
    ~Aufnahme();
    Aufnahme(const Aufnahme&) = delete;
    Aufnahme& operator=(const Aufnahme&) = delete;

    /// Writes one step, after a wait for the milliseconds that passed since the step before, and
    /// holds the clock at the step's time while the step is handled (Aufnahmeuhr::Halte).
    void Schreibe(const std::string& schritt);

private:
    Aufnahme(std::FILE* datei, std::shared_ptr<Aufnahmeuhr> uhr);

    std::mutex sperre;
    std::FILE* datei;
    std::shared_ptr<Aufnahmeuhr> uhr;
    // Where the board's clock starts, as the test board's does.
    Uhrzeit anfang{};
    std::int64_t geschrieben = 0;
};

/// The board's clock while a game is recorded: whole milliseconds, standing at zero until the
/// program function first waits in Pause or ends, as the test board's clock stands while its program
/// starts. So a recording replays to the same board however long the program took to set it up.
class Aufnahmeuhr : public Uhrwerk {
public:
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
    Uhrzeit laufend() const;

    std::mutex sperre;
    std::condition_variable wecker;
    std::optional<std::chrono::steady_clock::time_point> anfang;
    std::optional<Uhrzeit> gehalten;
    std::thread::id halter;
    bool geweckt = false;
};

/// A position in the script's notation: the shortest decimal that reads back as the same float.
std::string Zahltext(float wert);

}  // namespace spieltafel
