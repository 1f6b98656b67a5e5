#pragma once

// Writes what a player does in the window as a script for the test board: every pointer, wheel and
// key event and every edit of the zoom field, with the time since the start before it.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

#include <spieltafel/spieltafel.h>

namespace spieltafel {

class Aufnahme {
public:
    /// Opens the script at pfad (none when it cannot be written) and writes its head: the seed of
    /// Zufall and that positions are the window's. jetzt reads the time since the program started.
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
    // The time the program started, where the test board's clock starts too.
    Uhrzeit anfang{};
    std::int64_t geschrieben = 0;
};

/// A position in the script's notation: the shortest decimal that reads back as the same float.
std::string Zahltext(float wert);

}  // namespace spieltafel
