#pragma once

// The one header a program includes: the board and every figure it can place.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include <spieltafel/geo.h>
#include <spieltafel/kreis.h>
#include <spieltafel/malflaeche.h>
#include <spieltafel/matrix.h>
#include <spieltafel/punkt.h>
#include <spieltafel/rechteck.h>
#include <spieltafel/tastatur.h>
#include <spieltafel/text.h>
#include <spieltafel/verschiebbar.h>

namespace spieltafel {

/// A label of the control row as the board sees it.
class Beschriftung {
public:
    virtual ~Beschriftung() = default;
    /// Sets the label's text; may be called from any thread.
    virtual void SetzeText(const std::string& text) = 0;
};

/// The board's window as the board sees it.
class Fenster {
public:
    virtual ~Fenster() = default;
    /// Draws the window's content anew, the board's picture included.
    virtual void AktualisiereInhalt() = 0;
};

/// The monotonic clock the stopwatch reads; tests give it a clock of their own.
using Uhrzeit = std::chrono::steady_clock::time_point;
using Zeitquelle = std::function<Uhrzeit()>;

/// The board: one window with the drawing surface, the control row and the stopwatch.
class Spieltafel {
public:
    /// A board whose stopwatch reads jetzt (the steady clock unless given).
    explicit Spieltafel(Zeitquelle jetzt = {});
    ~Spieltafel();
    Spieltafel(const Spieltafel&) = delete;
    Spieltafel& operator=(const Spieltafel&) = delete;

    /// The board's drawing surface.
    const std::shared_ptr<Malflaeche> Mal;
    /// The window, the stopwatch label and the title label; set once by start-up.
    spieltafel::Fenster* Fenster = nullptr;
    Beschriftung* LabelTime = nullptr;
    Beschriftung* LabelText = nullptr;
    /// A flag that nothing in the library reads or writes.
    bool zeichnen = false;

    /// A random integer start + (ende - start) * r, r uniform in [0, 1), in 32-bit float steps.
    static std::int64_t Zufall(std::int64_t start, std::int64_t ende);
    /// Places a rectangle outline on the surface.
    void NeuesRechteck(std::int64_t x, std::int64_t y, std::int64_t b, std::int64_t h);
    /// Places a draggable circle with quelle as its receiver.
    void NeuerKreisInteraktiv(std::shared_ptr<MausInterface> quelle, std::string name, std::int64_t x,
                              std::int64_t y, std::int64_t r);
    /// Places a text.
    void NeuerText(std::int64_t x, std::int64_t y, std::string text);
    /// Adds a keyboard listener.
    void WillTasteninfo(std::shared_ptr<TastaturInterface> listener);
    /// "String ST ".
    [[nodiscard]] std::string String() const;

    /// Starts the stopwatch, or prints "Versuch laufenden Timer zu starten" if it runs.
    void StarteUhr();
    /// Stops the stopwatch and gives the whole milliseconds since its last start.
    std::int64_t StoppeUhr();
    /// Whether the stopwatch runs.
    [[nodiscard]] bool TimerLaeuft() const noexcept { return timerLaeuft.load(std::memory_order_acquire); }
    /// When the stopwatch was last started, if ever.
    [[nodiscard]] std::optional<Uhrzeit> Startzeit() const;

    /// The zoom field's change handler.
    void aendereZoom(const std::string& text);
    /// The zoom as the board knows it (always equal to the surface's).
    [[nodiscard]] float Zoom() const;

    /// Ends the stopwatch task at once; start-up calls it when the window closes.
    void Schliessen();

    /// How often the stopwatch task rewrites the label (400 ms); tests make it long.
    void setzeUhrtakt(std::chrono::milliseconds takt);
    /// How many stopwatch tasks are alive.
    [[nodiscard]] int uhrTasks() const;

private:
    // The body of one stopwatch task; it runs while the stopwatch runs with its start number.
    void uhrLaeuft(std::uint64_t startnummer);

    Zeitquelle jetzt;
    std::atomic<bool> timerLaeuft{false};
    mutable std::mutex uhrSperre;
    std::condition_variable uhrWecker;
    std::optional<Uhrzeit> startzeit;
    std::uint64_t startnummer = 0;
    int laufendeTasks = 0;
    std::chrono::milliseconds uhrtakt{400};
    bool geschlossen = false;

    mutable std::mutex zoomSperre;
    float zoom = 1.0F;
};

/// The text of the stopwatch label after elapsed time: the whole seconds modulo 10000, four digits.
std::string Uhrtext(std::chrono::nanoseconds vergangen);
/// The elapsed time between two readings in nanoseconds, saturating; from no start it saturates high.
std::chrono::nanoseconds Vergangen(std::optional<Uhrzeit> start, Uhrzeit jetzt);

/// Start-up: opens the window, runs f(board) in a thread of its own, and returns the board once
/// the window has been closed. The board lives until the process ends.
Spieltafel& NewSpieltafel(const std::function<void(Spieltafel&)>& f);

}  // namespace spieltafel
