#pragma once

// The library's own side of a board: what the window, start-up, the test board and the tests bind
// and call beyond what a program calls. A program's header shows none of it.

#include <spieltafel/spieltafel.h>

#include <functional>
#include <memory>
#include <string>

#include "uhrwerk.h"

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
    /// Runs arbeit on the thread that owns the window's controls, without waiting for it: now when
    /// called there, later otherwise, never once the window has closed. Without a window: now.
    virtual void Poste(std::function<void()> arbeit) { arbeit(); }
};

/// A board as its window, start-up, the test board and the tests make and hold it.
class Brettseite final : public Spieltafel {
public:
    /// A board whose stopwatch reads jetzt (the steady clock unless given).
    explicit Brettseite(Zeitquelle jetzt = {}) : Spieltafel(NewUhrwerk(std::move(jetzt))) {}
    /// A board that reads and sleeps by uhrwerk.
    explicit Brettseite(std::shared_ptr<spieltafel::Uhrwerk> uhrwerk) : Spieltafel(std::move(uhrwerk)) {}
    ~Brettseite() = default;
    Brettseite(const Brettseite&) = delete;
    Brettseite& operator=(const Brettseite&) = delete;

    using Spieltafel::Binde;
    using Spieltafel::Fenster;
    using Spieltafel::LabelText;
    using Spieltafel::LabelTime;
    using Spieltafel::LoeseFenster;
    using Spieltafel::Oeffnen;
    using Spieltafel::Schliessen;
    using Spieltafel::Uhr;
    using Spieltafel::zeichnen;
};

}  // namespace spieltafel
