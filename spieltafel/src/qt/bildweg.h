#pragma once

#include <QImage>
#include <QRect>

#include <functional>
#include <memory>

class QWidget;

namespace spieltafel::qt {

/// The short way for the board's pictures. Where the window system allows it, the board region
/// gets a native window of its own, on a connection to the window system of its own, and the box a
/// picture changed goes there in one request: none of the toolkit's paint set-up, no copy into its
/// window buffer and no round trip to the server for it. That window takes no input: presses, moves,
/// keys and the wheel still reach the board through the toolkit, as before.
class Bildweg {
public:
    /// Nullptr where the window system offers no short way: the toolkit then paints the board.
    /// freigelegt is called on the GUI thread with a region of the board's window (logical units)
    /// whose contents were lost and must be shown again.
    static std::unique_ptr<Bildweg> Fuer(QWidget& brett, std::function<void(QRect)> freigelegt);

    virtual ~Bildweg() = default;

    /// Lays the board's window over the board region as it is now; false while there is no such
    /// window (the toolkit's window is not there yet, or the window system refused it): the
    /// toolkit must then paint the board.
    virtual bool Lege() = 0;
    /// Shows the region (logical units) of the picture on the board's window.
    virtual void Zeige(const QImage& bild, const QRect& region) = 0;
};

}  // namespace spieltafel::qt
