#pragma once

// The board's stopwatch: started and stopped by the program, read in whole milliseconds, and
// shown as whole seconds in the control row by a task of its own while it runs.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <spieltafel/uhrzeit.h>

#include "uhrwerk.h"

#include "faedenregeln.h"

namespace spieltafel {

/// The text of the stopwatch label after elapsed time: the whole seconds modulo 10000, four digits.
std::string Uhrtext(std::chrono::nanoseconds vergangen);
/// The elapsed time between two readings in nanoseconds, saturating; from no start it saturates high.
std::chrono::nanoseconds Vergangen(std::optional<Uhrzeit> start, Uhrzeit jetzt);

class Stoppuhr {
public:
    /// A stopwatch reading jetzt; zeige writes the label's text (from the stopwatch's task).
    Stoppuhr(Zeitquelle jetzt, std::function<void(const std::string&)> zeige);
    /// Ends the task, as Schliessen does.
    ~Stoppuhr();
    Stoppuhr(const Stoppuhr&) = delete;
    Stoppuhr& operator=(const Stoppuhr&) = delete;

    /// Starts, or prints "Versuch laufenden Timer zu starten" when it runs already.
    void Starte();
    /// Stops and gives the whole milliseconds since the last start (saturated from no start).
    std::int64_t Stoppe();
    /// While it runs, the whole milliseconds since the last start; after a stop, the value at that
    /// stop; 0 before any start.
    [[nodiscard]] std::int64_t Lese() const;
    [[nodiscard]] bool Laeuft() const noexcept { return laeuft.load(std::memory_order_acquire); }
    [[nodiscard]] std::optional<Uhrzeit> Startzeit() const;
    /// Ends the task at once and keeps it from starting again; waits until it has ended.
    void Schliesse();

    /// How often the task looks at the time (400 ms); tests make it long.
    void SetzeTakt(std::chrono::milliseconds takt);
    /// How many tasks are alive.
    [[nodiscard]] int Tasks() const;

private:
    // The body of one task; it runs while the stopwatch runs with its start number.
    void laufe(std::uint64_t nummer);

    Zeitquelle jetzt;
    std::function<void(const std::string&)> zeige;
    std::atomic<bool> laeuft{false};
    mutable Sperre sperre;
    std::condition_variable wecker;
    std::optional<Uhrzeit> startzeit SPIELTAFEL_GUARDED_BY(sperre);
    std::int64_t gestoppt SPIELTAFEL_GUARDED_BY(sperre) = 0;
    std::uint64_t startnummer SPIELTAFEL_GUARDED_BY(sperre) = 0;
    int laufendeTasks SPIELTAFEL_GUARDED_BY(sperre) = 0;
    std::chrono::milliseconds takt SPIELTAFEL_GUARDED_BY(sperre){400};
    bool geschlossen SPIELTAFEL_GUARDED_BY(sperre) = false;
};

}  // namespace spieltafel
