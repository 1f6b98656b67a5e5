#pragma once

#include <QImage>
#include <QRect>
#include <QPointF>
#include <QWidget>

#include <atomic>
#include <memory>

#include <spieltafel/malflaeche.h>

#include "bild.h"
#include "zustellung.h"

namespace spieltafel::qt {

/// The board region of the window: shows the surface's picture and turns Qt's mouse, wheel and key
/// events into the surface's gestures and key names. It decides nothing itself.
class BrettAnsicht : public QWidget, public spieltafel::Raster {
    Q_OBJECT

public:
    BrettAnsicht(std::shared_ptr<Malflaeche> mal, QWidget* eltern = nullptr);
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
    static Zeigerereignis ereignis(QPointF p);
    // The posted answer to a refresh request: brings the picture up to date and repaints what changed.
    void frischeAuf();

    std::shared_ptr<Malflaeche> mal;
    Zustellung zustellung{this};
    // Set by a refresh request from any thread: the matrix may have changed.
    std::atomic<bool> veraltet{true};
    // Set on the GUI thread when the zoom or the size changed: every row must be written again.
    bool ganzNeu = true;
    Bildbauer bauer;
    QImage bild;
    // The cells and zoom the picture was built from last, so that the next build rewrites only the
    // rows that changed. A copy of its own: holding the surface's matrix would make every figure
    // added to it copy the matrix first.
    std::unique_ptr<Matrix> gebauteZellen = std::make_unique<Matrix>();
    float gebauterZoom = 0;
    bool gebautGueltig = false;
    int aufbauten = 0;

    // The gesture under way: where the button went down and whether it became a drag.
    QPointF druckpunkt;
    bool gedrueckt = false;
    bool ziehend = false;
    bool nachZiehen = false;
};

}  // namespace spieltafel::qt
