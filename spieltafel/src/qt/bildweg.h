#pragma once

#include <QImage>
#include <QRect>

#include <functional>
#include <memory>

class QWidget;

namespace spieltafel {
class Eingabe;
}

namespace spieltafel::qt {

/// The short way for the board's pictures and its pointer. Where the window system allows it, the
/// board region gets a native window of its own, on connections to the window system of its own:
/// the box a picture changed goes there in one request, with none of the toolkit's paint set-up,
/// no copy into its window buffer and no round trip to the server for it; and a thread of the
/// board's own reads the presses, moves, releases and wheel steps over that window and hands them
/// to the board's input as the toolkit would have, past the toolkit's reader and the GUI thread.
/// Keys, the focus and the control row stay with the toolkit, and so does the pointer while a
/// popup of the toolkit's holds it.
class Bildweg {
public:
    /// What the board's window asks of the board view.
    struct Rueckrufe {
        /// Hands work to the GUI thread, from any thread; a no-op once the window has closed.
        std::function<void(std::function<void()>)> poste;
        /// On the GUI thread: a region of the board's window (logical units) whose contents were
        /// lost and must be shown again.
        std::function<void(QRect)> freigelegt;
        /// On the GUI thread: a press (true) or release (false) of a button reached the board by
        /// its own window, where the toolkit did not see it.
        std::function<void(bool)> knopf;
    };

    /// Nullptr where the window system offers no short way: the toolkit then paints the board and
    /// delivers its pointer events. The pointer events of the board's own window go to eingabe,
    /// which must outlive the object made here.
    static std::unique_ptr<Bildweg> Fuer(QWidget& brett, Eingabe& eingabe, Rueckrufe rueckrufe);

    virtual ~Bildweg() = default;

    /// Lays the board's window over the board region as it is now; false while there is no such
    /// window (the toolkit's window is not there yet, or the window system refused it): the
    /// toolkit must then paint the board and deliver its pointer. GUI thread only.
    virtual bool Lege() = 0;
    /// Shows the region (logical units) of the picture on the board's window. From the GUI thread
    /// or another one; the caller keeps every call of Lege and Zeige under one lock of its own.
    virtual void Zeige(const QImage& bild, const QRect& region) = 0;
};

}  // namespace spieltafel::qt
