#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QWidget>

#include <atomic>
#include <memory>

#include <spieltafel/malflaeche.h>

#include "bild.h"
#include "eingabe.h"
#include "zustellung.h"

namespace spieltafel::qt {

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
    /// The picture as last built (for tests).
    [[nodiscard]] const QImage& Bild() const { return bild; }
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
    // The posted answer to a refresh request: brings the picture up to date and repaints what changed.
    void frischeAuf();

    std::shared_ptr<Malflaeche> mal;
    Eingabe& eingabe;
    Zustellung zustellung{this};
    // Set by a refresh request from any thread: the matrix may have changed.
    std::atomic<bool> veraltet{true};
    // Set on the GUI thread when the zoom or the size changed: every row must be written again.
    bool ganzNeu = true;
    Bildbauer bauer;
    QImage bild;
    int aufbauten = 0;
};

}  // namespace spieltafel::qt
