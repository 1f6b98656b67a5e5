#pragma once

#include <cstdint>

namespace spieltafel {

/// A pointer listener: hears where the pointer is pressed, moved and let go anywhere on the board,
/// in board cells at the current zoom, on the board's event thread, one event at a time and in the
/// order they came; while it runs, further input waits (the window keeps drawing).
///
/// It hears every move over the board region, with a button held or none, and every press and
/// release of the primary (left) button there; while a button is held it hears the moves and the
/// release beyond the board region too. Figures that are tapped and dragged go on as before: their
/// receivers are asked after the listeners have heard the event. Each operation does nothing unless
/// a listener overrides it.
struct ZeigerInterface {
    virtual ~ZeigerInterface() = default;

    /// The primary button went down at board cell (x, y).
    virtual void MausGedrueckt(std::int64_t /*x*/, std::int64_t /*y*/) {}
    /// The pointer moved to board cell (x, y).
    virtual void MausBewegt(std::int64_t /*x*/, std::int64_t /*y*/) {}
    /// The primary button went up at board cell (x, y).
    virtual void MausLosgelassen(std::int64_t /*x*/, std::int64_t /*y*/) {}
};

}  // namespace spieltafel
