#include "brettansicht.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

#include "tasten.h"

namespace spieltafel::qt {

namespace {

// How far the pointer must move from the press, in logical units along either axis, for the
// gesture to become a drag.
constexpr double ziehSchwelle = 2.0;

}  // namespace

BrettAnsicht::BrettAnsicht(std::shared_ptr<Malflaeche> flaeche, QWidget* eltern)
    : QWidget(eltern), mal(std::move(flaeche)) {
    // The board takes the focus only by Tab, never by a click.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    mal->SetzeRaster(this);
}

BrettAnsicht::~BrettAnsicht() {
    zustellung.Schliessen();
    mal->SetzeRaster(nullptr);
}

void BrettAnsicht::Auffrischen() {
    // The first request since the last build posts the update; later ones ride along with it.
    if (!veraltet.exchange(true)) {
        zustellung.Poste([this] { frischeAuf(); });
    }
}

void BrettAnsicht::frischeAuf() {
    const QRect geaendert = BaueBildWennNoetig();
    if (!geaendert.isEmpty()) {
        update(geaendert);
    }
}

void BrettAnsicht::Veralten() {
    ganzNeu = true;
    veraltet.store(true);
    update();
}

QRect BrettAnsicht::BaueBildWennNoetig() {
    const qreal verhaeltnis = devicePixelRatioF();
    const int breite = static_cast<int>(std::lround(width() * verhaeltnis));
    const int hoehe = static_cast<int>(std::lround(height() * verhaeltnis));
    if (bild.width() != breite || bild.height() != hoehe) {
        bild = QImage(breite, hoehe, QImage::Format_RGB32);
        ganzNeu = true;
    }
    if (!veraltet.load() && !ganzNeu) {
        return {};
    }
    // Cleared before the snapshot, so a change that lands after it asks for the next build.
    veraltet.store(false);
    bild.setDevicePixelRatio(verhaeltnis);
    const Bildstand stand = mal->Aufnahme();
    auto* pixel = reinterpret_cast<std::uint32_t*>(bild.bits());
    const std::size_t abstand = static_cast<std::size_t>(bild.bytesPerLine()) / sizeof(std::uint32_t);
    Zeilenbereich bereich;
    const bool nurAenderungen = !ganzNeu && gebautGueltig && stand.Matrix && gebauterZoom == stand.Zoom;
    if (breite > 0 && hoehe > 0) {
        bereich = nurAenderungen ? bauer.BaueNach(stand, *gebauteZellen, breite, hoehe, pixel, abstand)
                                 : bauer.Baue(stand, breite, hoehe, pixel, abstand);
    }
    // After an update the copy has taken on the changed columns itself; after a full build it is
    // taken whole.
    if (stand.Matrix && !(nurAenderungen && breite > 0 && hoehe > 0)) {
        *gebauteZellen = *stand.Matrix;
    }
    gebautGueltig = stand.Matrix != nullptr;
    gebauterZoom = stand.Zoom;
    ganzNeu = false;
    ++aufbauten;
    if (bereich.leer()) {
        return {};
    }
    // Device rows back to the widget's units, rounded outward.
    const int oben = static_cast<int>(std::floor(bereich.von / verhaeltnis));
    const int unten = static_cast<int>(std::ceil(bereich.bis / verhaeltnis));
    return QRect(0, oben, width(), unten - oben);
}

void BrettAnsicht::paintEvent(QPaintEvent* e) {
    // A paint that comes before a posted refresh builds the picture itself; rows it rewrote outside
    // this paint's region are painted next.
    const QRect geaendert = BaueBildWennNoetig();
    if (!geaendert.isEmpty() && !e->rect().contains(geaendert)) {
        update(geaendert);
    }
    QPainter maler(this);
    // Only the region asked for: a drag step repaints the rows around the moving figure.
    const QRect ziel = e->rect();
    const qreal v = bild.devicePixelRatio();
    maler.drawImage(ziel, bild, QRectF(ziel.x() * v, ziel.y() * v, ziel.width() * v, ziel.height() * v));
}

void BrettAnsicht::resizeEvent(QResizeEvent* e) {
    ganzNeu = true;
    QWidget::resizeEvent(e);
}

Zeigerereignis BrettAnsicht::ereignis(QPointF p) {
    return Zeigerereignis{static_cast<float>(p.x()), static_cast<float>(p.y())};
}

void BrettAnsicht::mousePressEvent(QMouseEvent* e) {
    // A further button pressed during a gesture belongs to that gesture.
    if (e->buttons() == e->button()) {
        druckpunkt = e->position();
        gedrueckt = true;
        ziehend = false;
        nachZiehen = false;
    }
    e->accept();
}

void BrettAnsicht::mouseMoveEvent(QMouseEvent* e) {
    if (!gedrueckt || e->buttons() == Qt::NoButton) {
        return;
    }
    if (!ziehend) {
        if (e->buttons() == Qt::RightButton) {
            return;
        }
        const QPointF weg = e->position() - druckpunkt;
        if (std::abs(weg.x()) < ziehSchwelle && std::abs(weg.y()) < ziehSchwelle) {
            return;
        }
        ziehend = true;
    }
    mal->Dragged(ereignis(e->position()));
}

void BrettAnsicht::mouseReleaseEvent(QMouseEvent* e) {
    if (!gedrueckt) {
        return;
    }
    const bool letzterKnopf = e->buttons() == Qt::NoButton;
    if (ziehend) {
        ziehend = false;
        nachZiehen = true;
        mal->DragEnd();
    } else if (!nachZiehen && rect().contains(e->position().toPoint())) {
        if (e->button() == Qt::LeftButton) {
            mal->Tapped(ereignis(e->position()));
        } else if (e->button() == Qt::RightButton) {
            mal->TappedSecondary(ereignis(e->position()));
        }
    }
    if (letzterKnopf) {
        gedrueckt = false;
        nachZiehen = false;
    }
}

void BrettAnsicht::wheelEvent(QWheelEvent* e) {
    QPoint schritt = e->angleDelta();
    // Shift turns a wheel movement without a horizontal part into a horizontal one.
    if ((e->modifiers() & Qt::ShiftModifier) && schritt.x() == 0) {
        schritt = QPoint(schritt.y(), 0);
    }
    mal->Scrolled(Scrollereignis{static_cast<float>(schritt.x()), static_cast<float>(schritt.y())});
    e->accept();
}

bool BrettAnsicht::event(QEvent* e) {
    // Tab moves the focus before keyPressEvent would see it; the focused board still hears it.
    if (e->type() == QEvent::KeyPress) {
        auto* taste = static_cast<QKeyEvent*>(e);
        if ((taste->key() == Qt::Key_Tab || taste->key() == Qt::Key_Backtab) && !taste->isAutoRepeat()) {
            mal->KeyDown(Tastenereignis{Tastenname(*taste)});
        }
    }
    return QWidget::event(e);
}

void BrettAnsicht::keyPressEvent(QKeyEvent* e) {
    const Tastenereignis taste{Tastenname(*e)};
    if (e->isAutoRepeat()) {
        mal->TypedKey(taste);
    } else {
        mal->KeyDown(taste);
    }
    e->accept();
}

void BrettAnsicht::keyReleaseEvent(QKeyEvent* e) {
    if (!e->isAutoRepeat()) {
        mal->KeyUp(Tastenereignis{Tastenname(*e)});
    }
    e->accept();
}

void BrettAnsicht::focusInEvent(QFocusEvent* e) {
    mal->FocusGained();
    QWidget::focusInEvent(e);
}

void BrettAnsicht::focusOutEvent(QFocusEvent* e) {
    mal->FocusLost();
    QWidget::focusOutEvent(e);
}

}  // namespace spieltafel::qt
