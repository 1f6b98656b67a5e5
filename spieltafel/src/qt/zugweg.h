#pragma once

#include <QPoint>

#include <functional>
#include <memory>

class QWidget;

namespace spieltafel::qt {

/// The short way for the moves of a drag on the board. Where the window system allows it, a move
/// goes from its native event straight to the board, past the toolkit's own delivery. On a drag
/// step, that delivery costs the GUI thread about as much as all the rest of the step. Presses,
/// releases and every other event still come through the toolkit.
///
/// A move takes the short way only when the toolkit would hand it to the board unchanged:
/// - the board holds the pointer, from the press the toolkit delivered to it until the release of
///   the last button;
/// - no popup and no modal window is open;
/// - no other event read with it is still waiting in the toolkit's queue, so that order is kept.
///
/// The point is the one the toolkit gives, in whole logical units of the board.
class Zugweg {
public:
    /// Nullptr where the window system offers no short way: the toolkit then delivers every move.
    /// bewegt is called on the GUI thread with the move's point on the board.
    static std::unique_ptr<Zugweg> Fuer(QWidget& brett, std::function<void(QPoint)> bewegt);

    virtual ~Zugweg() = default;

    /// Whether the board holds the pointer: set by the board's press and release handlers.
    virtual void Halte(bool haelt) = 0;
};

}  // namespace spieltafel::qt
