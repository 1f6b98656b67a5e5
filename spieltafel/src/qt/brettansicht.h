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
#include "bildweg.h"
#include "eingabe.h"
#include "faedenregeln.h"
#include "zugweg.h"
#include "zustellung.h"

namespace spieltafel::qt {

/// Chooses the toolkit's own event loop over GLib's and the core X pointer events over XInput 2:
/// each makes a drag step cheaper, and neither costs anything at zoom 4 or for a full redraw. Call it
/// before the QApplication exists; a variable already set in the environment is left as it is.
void StelleToolkitEin();

/// The board region of the window: shows the surface's picture and hands Qt's mouse and key
/// events, as raw presses, moves, releases and key names, to the board's input. It decides nothing.
/// Where the board has a window of its own (Bildweg), the pointer's events over it reach the input
/// from there, and Qt's mouse handlers here see none of them.
class BrettAnsicht : public QWidget, public spieltafel::Raster {
    Q_OBJECT

public:
    BrettAnsicht(std::shared_ptr<Malflaeche> mal, Eingabe& eingabe, QWidget* eltern = nullptr);
    ~BrettAnsicht() override;

    /// Marks the picture stale and asks for a repaint; safe from any thread. A change that the
    /// board's input makes on its event thread, outside program code, where the board has a window
    /// of its own, is shown by that thread itself once the input has been handled.
    void Auffrischen() override;
    /// Rebuilds the picture at the next paint (a zoom change, a window refresh); GUI thread only.
    void Veralten();
    /// The picture as the next frame shows it, brought up to date now if it is stale (for tests).
    [[nodiscard]] QImage Bild();
    /// How many times the picture was built (for tests and benchmarks).
    [[nodiscard]] int Bildaufbauten() const { return aufbauten.load(); }
    /// Builds the picture now if it is stale, as a paint would, and gives the region it rewrote.
    QRect BaueBildWennNoetig();

    /// Ends every later request from other threads (the window is closing).
    void Schliessen() { zustellung.Schliessen(); }

signals:
    /// A press (true) or release (false) of a button reached the board by its own window, past the
    /// toolkit, which therefore did none of what it does at one (the window's focus rules).
    void KnopfAmToolkitVorbei(bool gedrueckt);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void showEvent(QShowEvent* e) override;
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
    // Asks this thread for a frame, from any thread; one posted call while none is pending.
    void bitteUmBild();
    // On the event thread, after an input: shows what the input changed, unless this thread must.
    void nachEreignis();
    // Shows the change at once, or with the next frame when it comes in a burst.
    void zeichneBald();
    // One frame: brings the picture up to date and paints what changed since the last frame.
    void ticke();
    // The screen's refresh interval.
    [[nodiscard]] std::chrono::steady_clock::duration bildabstand() const;
    // Lays the board's own window over the board region, where it has one.
    void lege();
    // Shows a region of the board's own window again, whose contents were lost.
    void freigelegt(const QRect& region);
    // Paints the region with the next frame.
    void zeigeAn(const QRect& region);
    // The view's size in device pixels, the picture's size.
    [[nodiscard]] QSize geraetegroesse() const;
    // GUI thread: the view's size and scale as the next build takes them.
    void miss() SPIELTAFEL_REQUIRES(bildsperre);
    // Builds the picture if it is stale at the size last measured, and gives the region it rewrote.
    QRect baue() SPIELTAFEL_REQUIRES(bildsperre);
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
    // When the last picture was painted. A change is painted at once unless it comes sooner than
    // burstAbstand after it; then it waits for the frame clock, which ticks once a refresh interval
    // after that picture, so a burst of hundreds of steps a second wakes this thread only for the
    // frames. taktLaeuft says that a tick is pending, which sees every change; angefordert keeps
    // the wake-ups of a standing clock to one posted call.
    static constexpr std::chrono::milliseconds burstAbstand{2};
    std::atomic<bool> taktLaeuft{false};
    std::atomic<bool> angefordert{false};
    QTimer bildtakt;
    // The picture and its way to the screen, which the GUI thread and the board's event thread
    // (after an input, nachEreignis) both build and show; the build takes the surface's lock
    // within this one.
    Sperre bildsperre;
    std::chrono::steady_clock::time_point letztesBild SPIELTAFEL_GUARDED_BY(bildsperre){};
    QRect auszustellen SPIELTAFEL_GUARDED_BY(bildsperre);
    // Set on the GUI thread when the zoom or the size changed: every row must be written again.
    bool ganzNeu SPIELTAFEL_GUARDED_BY(bildsperre) = true;
    // The view's size in device pixels and its scale, as the GUI thread last measured them.
    QSize geraete SPIELTAFEL_GUARDED_BY(bildsperre);
    qreal verhaeltnis SPIELTAFEL_GUARDED_BY(bildsperre) = 1;
    // Set by a change on the event thread that the event thread shows after the input.
    std::atomic<bool> selbstZeigen{false};
    // The short way for a drag's moves, where there is one, and the last move it took: the toolkit
    // repeats that one before a release or press, as it did not see it.
    std::unique_ptr<Zugweg> zugweg;
    std::optional<Zeigerknopf> kurzerZug;
    // The short way for the pictures and the pointer, where there is one (used under bildsperre),
    // and whether the board's own window shows them now (else the toolkit paints them and delivers
    // the pointer's events): written under bildsperre with the window's way, read by a change on any
    // thread.
    std::unique_ptr<Bildweg> bildweg;
    std::atomic<bool> eigenesFenster{false};
    // The last key release the board heard, to tell a repeat the toolkit did not mark.
    struct Freigabe {
        int taste = 0;
        quint32 scancode = 0;
        quint64 zeit = 0;
    };
    std::optional<Freigabe> letzteFreigabe;
    Bildbauer bauer SPIELTAFEL_GUARDED_BY(bildsperre);
    QImage bild SPIELTAFEL_GUARDED_BY(bildsperre);
    std::atomic<int> aufbauten{0};
};

}  // namespace spieltafel::qt
