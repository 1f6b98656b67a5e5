#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>

#include <spieltafel/malflaeche.h>

#include "bild.h"
#include "eingabe.h"
#include "zugweg.h"
#include "zustellung.h"

namespace spieltafel::qt {

/// Chooses the toolkit's own event loop over GLib's and the core X pointer events over XInput 2:
/// each makes a drag step cheaper, and neither costs anything at zoom 4 or for a full redraw. Call it
/// before the QApplication exists; a variable already set in the environment is left as it is.
void StelleToolkitEin();

/// The board region of the window: shows the surface's picture and hands Qt's mouse and key
/// events, as raw presses, moves, releases and key names, to the board's input. It decides nothing.
class BrettAnsicht : public QWidget, public spieltafel::Raster {
    Q_OBJECT

public:
    BrettAnsicht(std::shared_ptr<Malflaeche> mal, Eingabe& eingabe, QWidget* eltern = nullptr);
    ~BrettAnsicht() override;

    /// Marks the picture stale and asks for a repaint; safe from any thread.
    void Auffrischen() override;
    /// Rebuilds the picture at the next paint (a zoom change, a window refresh); GUI thread only.
    void Veralten();
    /// The picture as the next frame shows it, brought up to date now if it is stale (for tests).
    [[nodiscard]] const QImage& Bild();
    /// How many times the picture was built (for tests and benchmarks).
    [[nodiscard]] int Bildaufbauten() const { return aufbauten; }
    /// Builds the picture now if it is stale, as a paint would, and gives the region it rewrote.
    QRect BaueBildWennNoetig();

    /// Ends every later request from other threads (the window is closing).
    void Schliessen() { zustellung.Schliessen(); }

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    bool event(QEvent* e) override;

private:
    // Starts the frame clock, with a tick at once when the last frame is a frame's time ago.
    void starteTakt();
    // One frame: brings the picture up to date and paints what changed since the last frame; the
    // clock stops after a frame in which nothing changed.
    void ticke();
    // Paints the region with the next frame.
    void zeigeAn(const QRect& region);
    // The view's size in device pixels, the picture's size.
    [[nodiscard]] QSize geraetegroesse() const;
    // A press or release the toolkit delivered: whether the board still holds the pointer.
    void halte(const QMouseEvent& e);
    // A move of a drag that came the short way.
    void bewegeKurz(QPoint ort);
    // Whether a key press is an automatic repeat of a held key, marked by the toolkit or not.
    [[nodiscard]] bool istWiederholung(const QKeyEvent& e) const;

    std::shared_ptr<Flaechenseite> mal;
    Eingabe& eingabe;
    Zustellung zustellung{this};
    // Set by a refresh request from any thread: the matrix may have changed.
    std::atomic<bool> veraltet{true};
    // The frame clock. While it runs, each tick builds the picture and paints what changed, so
    // a drag's hundreds of steps a second are shown once per frame of the screen and wake this
    // thread only for the frames. While it stands, a refresh request wakes it with a posted
    // call; angefordert keeps that to one call.
    std::atomic<bool> taktLaeuft{false};
    std::atomic<bool> angefordert{false};
    QTimer bildtakt;
    std::chrono::steady_clock::time_point naechstesBild{};
    QRect auszustellen;
    // Set on the GUI thread when the zoom or the size changed: every row must be written again.
    bool ganzNeu = true;
    // The short way for a drag's moves, where there is one, and the last move it took: the toolkit
    // repeats that one before a release or press, as it did not see it.
    std::unique_ptr<Zugweg> zugweg;
    std::optional<Zeigerknopf> kurzerZug;
    // The last key release the board heard, to tell a repeat the toolkit did not mark.
    struct Freigabe {
        int taste = 0;
        quint32 scancode = 0;
        quint64 zeit = 0;
    };
    std::optional<Freigabe> letzteFreigabe;
    Bildbauer bauer;
    QImage bild;
    int aufbauten = 0;
};

}  // namespace spieltafel::qt
