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

#include <spieltafel/spieltafel.h>

namespace spieltafel {

class Aufnahme {
public:
    /// Opens the script at pfad (none when it cannot be written) and writes its head: the seed of
    /// Zufall and that positions are the window's. jetzt is the board's clock (an Aufnahmeuhr).
    static std::unique_ptr<Aufnahme> Oeffne(const std::string& pfad, std::int64_t saat, Zeitquelle jetzt);
    ~Aufnahme();
    Aufnahme(const Aufnahme&) = delete;
    Aufnahme& operator=(const Aufnahme&) = delete;

    /// Writes one step, after a wait for the milliseconds that passed since the step before.
    void Schreibe(const std::string& schritt);

private:
    Aufnahme(std::FILE* datei, Zeitquelle jetzt);

    std::mutex sperre;
    std::FILE* datei;
    Zeitquelle jetzt;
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

private:
    std::mutex sperre;
    std::condition_variable wecker;
    std::optional<std::chrono::steady_clock::time_point> anfang;
    bool geweckt = false;
};

/// A position in the script's notation: the shortest decimal that reads back as the same float.
std::string Zahltext(float wert);

}  // namespace spieltafel
