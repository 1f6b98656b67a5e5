#include "brettansicht.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <new>

#include "aufsicht.h"
#include "tasten.h"

namespace spieltafel::qt {

namespace {

unsigned knoepfe(Qt::MouseButtons b) {
    unsigned k = KeinKnopf;
    if (b & Qt::LeftButton) k |= LinkerKnopf;
    if (b & Qt::RightButton) k |= RechterKnopf;
    if (b & Qt::MiddleButton) k |= MittlererKnopf;
    if (b & ~(Qt::LeftButton | Qt::RightButton | Qt::MiddleButton)) k |= AndererKnopf;
    return k;
}

Zeigerknopf zeigerknopf(const QMouseEvent& e) {
    const QPointF p = e.position();
    return Zeigerknopf{static_cast<float>(p.x()), static_cast<float>(p.y()), knoepfe(e.button()), knoepfe(e.buttons())};
}

}  // namespace

void StelleToolkitEin() {
    // Sending pictures without shared memory would save as much again on a drag step, but makes a
    // full picture at zoom 4 half as slow again: that one stays as the toolkit has it.
    for (const char* name : {"QT_NO_GLIB", "QT_XCB_NO_XI2"}) {
        if (!qEnvironmentVariableIsSet(name)) {
            qputenv(name, "1");
        }
    }
}

BrettAnsicht::BrettAnsicht(std::shared_ptr<Malflaeche> flaeche, Eingabe& eingang, QWidget* eltern)
    : QWidget(eltern), mal(std::static_pointer_cast<Flaechenseite>(std::move(flaeche))), eingabe(eingang) {
    // The board takes the focus only by Tab, never by a click.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves with no button held reach the board too: a program's pointer listeners hear them.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    bildtakt.setSingleShot(true);
    bildtakt.setTimerType(Qt::PreciseTimer);
    connect(&bildtakt, &QTimer::timeout, this, [this] { ticke(); });
    mal->SetzeRaster(this);
    zugweg = Zugweg::Fuer(*this, [this](QPoint ort) { bewegeKurz(ort); });
    bildweg =
        Bildweg::Fuer(*this, eingabe,
                      Bildweg::Rueckrufe{[this](std::function<void()> arbeit) { zustellung.Poste(std::move(arbeit)); },
                                         [this](const QRect& region) { freigelegt(region); },
                                         [this](bool gedrueckt) { emit KnopfAmToolkitVorbei(gedrueckt); }});
    if (bildweg) {
        eingabe.SetzeNachEreignis([this] { nachEreignis(); });
    }
}

BrettAnsicht::~BrettAnsicht() {
    // First, and waiting for a call under way: the event thread shows nothing of this view after it.
    eingabe.SetzeNachEreignis(nullptr);
    zustellung.Schliessen();
    mal->SetzeRaster(nullptr);
}

void BrettAnsicht::Auffrischen() {
    veraltet.store(true);
    // The library's own step of an input (a dragged figure moved) is shown by the event thread
    // right after it, without waking this thread. What program code changes is asked for at once,
    // as the code may go on for long (a receiver that pauses).
    if (eigenesFenster.load() && eingabe.LaeuftHier() && !ImProgrammcode()) {
        selbstZeigen.store(true);
        return;
    }
    bitteUmBild();
}

void BrettAnsicht::bitteUmBild() {
    // A pending frame picks the change up; otherwise this thread's loop is woken, once.
    if (!taktLaeuft.load() && !angefordert.exchange(true)) {
        zustellung.Poste([this] {
            angefordert.store(false);
            zeichneBald();
        });
    }
}

void BrettAnsicht::nachEreignis() {
    if (!selbstZeigen.exchange(false)) {
        return;
    }
    {
        const Halter lock(bildsperre);
        // The GUI thread's frame clock keeps a burst to the screen's frames, and the GUI thread
        // alone measures the view: a change of size, or a window no longer there, is left to it.
        const auto jetzt = std::chrono::steady_clock::now();
        if (eigenesFenster.load() && !ganzNeu && bild.size() == geraete && !taktLaeuft.load() &&
            jetzt - letztesBild >= burstAbstand) {
            auszustellen |= baue();
            if (!auszustellen.isEmpty()) {
                bildweg->Zeige(bild, auszustellen);
                auszustellen = {};
                letztesBild = std::chrono::steady_clock::now();
            }
            return;
        }
    }
    bitteUmBild();
}

std::chrono::steady_clock::duration BrettAnsicht::bildabstand() const {
    const QScreen* bildschirm = screen();
    const qreal rate = bildschirm != nullptr ? bildschirm->refreshRate() : 0;
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / (rate >= 24 && rate <= 500 ? rate : 60)));
}

void BrettAnsicht::zeichneBald() {
    if (bildtakt.isActive()) {
        return;
    }
    std::chrono::steady_clock::time_point letztes;
    {
        const Halter lock(bildsperre);
        letztes = letztesBild;
    }
    const auto jetzt = std::chrono::steady_clock::now();
    // A change that comes a while after the last picture is shown at once: a drag step of a hand,
    // a key, a game's step. One that comes right after it belongs to a burst (a fast pointer, a
    // loop that never pauses) and waits for a frame of the screen, with all that comes meanwhile.
    if (jetzt - letztes >= burstAbstand) {
        ticke();
        return;
    }
    taktLaeuft.store(true);
    const auto warte =
        std::max<std::chrono::steady_clock::duration>(letztes + bildabstand() - jetzt, std::chrono::milliseconds(1));
    bildtakt.start(std::chrono::ceil<std::chrono::milliseconds>(warte));
}

void BrettAnsicht::ticke() {
    // Cleared before the build reads the cells: a request that finds it clear posts its own call.
    taktLaeuft.store(false);
    Halter lock(bildsperre);
    miss();
    auszustellen |= baue();
    if (auszustellen.isEmpty()) {
        return;
    }
    const QRect region = auszustellen;
    auszustellen = {};
    // Painted now, not at the next pass of the loop: the picture reaches the screen before this
    // thread turns to anything else.
    if (eigenesFenster.load()) {
        bildweg->Zeige(bild, region);
    } else {
        // The paint takes the picture under the lock itself.
        lock.unlock();
        repaint(region);
        lock.lock();
    }
    letztesBild = std::chrono::steady_clock::now();
}

void BrettAnsicht::lege() {
    bool vorher = false;
    bool jetzt = false;
    {
        const Halter lock(bildsperre);
        vorher = eigenesFenster.load();
        jetzt = bildweg && bildweg->Lege();
        eigenesFenster.store(jetzt);
        miss();
    }
    if (vorher && !jetzt) {
        update();
    }
}

void BrettAnsicht::freigelegt(const QRect& region) {
    bool veraltetNoch = false;
    {
        const Halter lock(bildsperre);
        // A picture of the wrong size is built first, and what the build rewrote goes with the lost
        // region, so that the window shows one picture throughout. A stale picture is shown as it
        // is: its update follows as any other.
        miss();
        if (bild.size() != geraete) {
            auszustellen |= baue();
        }
        bildweg->Zeige(bild, region | auszustellen);
        auszustellen = {};
        letztesBild = std::chrono::steady_clock::now();
        veraltetNoch = veraltet.load() || ganzNeu;
    }
    if (veraltetNoch) {
        zeichneBald();
    }
}

void BrettAnsicht::zeigeAn(const QRect& region) {
    {
        const Halter lock(bildsperre);
        auszustellen |= region;
    }
    zeichneBald();
}

QImage BrettAnsicht::Bild() {
    QRect geaendert;
    QImage kopie;
    {
        const Halter lock(bildsperre);
        miss();
        geaendert = baue();
        kopie = bild;
    }
    if (!geaendert.isEmpty()) {
        zeigeAn(geaendert);
    }
    return kopie;
}

void BrettAnsicht::Veralten() {
    bool eigen = false;
    {
        const Halter lock(bildsperre);
        ganzNeu = true;
        eigen = eigenesFenster.load();
    }
    veraltet.store(true);
    if (eigen) {
        zeichneBald();
    } else {
        update();
    }
}

QSize BrettAnsicht::geraetegroesse() const {
    const qreal verhaeltnis = devicePixelRatioF();
    return {static_cast<int>(std::lround(width() * verhaeltnis)),
            static_cast<int>(std::lround(height() * verhaeltnis))};
}

void BrettAnsicht::miss() {
    verhaeltnis = devicePixelRatioF();
    geraete = geraetegroesse();
}

QRect BrettAnsicht::BaueBildWennNoetig() {
    const Halter lock(bildsperre);
    miss();
    return baue();
}

QRect BrettAnsicht::baue() {
    const QSize groesse = geraete;
    const int breite = groesse.width();
    const int hoehe = groesse.height();
    if (bild.size() != groesse) {
        bild = QImage(groesse, QImage::Format_RGB32);
        // The toolkit gives a null picture when the system gives it no memory: the build would write
        // through a null pointer. It is the lack of memory that ends the program anywhere else.
        if (bild.isNull() && !groesse.isEmpty()) {
            throw std::bad_alloc();
        }
        ganzNeu = true;
    }
    if (!veraltet.load() && !ganzNeu) {
        return {};
    }
    // Cleared before the cells are read, so a change that lands after it asks for the next build.
    veraltet.store(false);
    bild.setDevicePixelRatio(verhaeltnis);
    auto* pixel = reinterpret_cast<std::uint32_t*>(bild.bits());
    const std::size_t abstand = static_cast<std::size_t>(bild.bytesPerLine()) / sizeof(std::uint32_t);
    const Bildkasten kasten = bauer.Aktualisiere(*mal, breite, hoehe, pixel, abstand, ganzNeu);
    ganzNeu = false;
    ++aufbauten;
    if (kasten.leer()) {
        return {};
    }
    // Device pixels back to the widget's units, rounded outward.
    const int links = static_cast<int>(std::floor(kasten.X / verhaeltnis));
    const int oben = static_cast<int>(std::floor(kasten.Y / verhaeltnis));
    const int rechts = static_cast<int>(std::ceil((kasten.X + kasten.Breite) / verhaeltnis));
    const int unten = static_cast<int>(std::ceil((kasten.Y + kasten.Hoehe) / verhaeltnis));
    return QRect(links, oben, rechts - links, unten - oben);
}

void BrettAnsicht::paintEvent(QPaintEvent* e) {
    Halter lock(bildsperre);
    // The board's own window covers what the toolkit would paint here.
    if (eigenesFenster.load()) {
        return;
    }
    miss();
    // A paint of the whole board brings the picture up to date itself. A paint of a part shows the
    // picture as the last frame built it: what one build changed is painted in one go, so the
    // screen never shows a change in part (a text's new glyphs beside its old ones, a figure's
    // cells beside where it was), and a change not yet built comes with the next frame. Only a
    // picture of the wrong size is built for a part too; what it rewrote elsewhere is painted next.
    QRect nachzuholen;
    if (bild.size() != geraete || QRegion(rect()).subtracted(e->region()).isEmpty()) {
        const QRect geaendert = baue();
        if (!geaendert.isEmpty() && !e->rect().contains(geaendert)) {
            nachzuholen = geaendert;
        }
    } else if (veraltet.load() || ganzNeu) {
        QMetaObject::invokeMethod(
            this, [this] { zeichneBald(); }, Qt::QueuedConnection);
    }
    {
        QPainter maler(this);
        // Only the region asked for: a drag step repaints the box around the moving figure.
        const QRect ziel = e->rect();
        const qreal v = bild.devicePixelRatio();
        maler.drawImage(ziel, bild, QRectF(ziel.x() * v, ziel.y() * v, ziel.width() * v, ziel.height() * v));
    }
    lock.unlock();
    if (!nachzuholen.isEmpty()) {
        zeigeAn(nachzuholen);
    }
}

void BrettAnsicht::resizeEvent(QResizeEvent* e) {
    {
        const Halter lock(bildsperre);
        ganzNeu = true;
    }
    eingabe.SetzeGroesse(width(), height());
    QWidget::resizeEvent(e);
    lege();
    if (eigenesFenster.load()) {
        zeichneBald();
    }
}

void BrettAnsicht::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    lege();
}

void BrettAnsicht::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    lege();
}

void BrettAnsicht::mousePressEvent(QMouseEvent* e) {
    halte(*e);
    eingabe.Gedrueckt(zeigerknopf(*e));
    e->accept();
}

void BrettAnsicht::mouseMoveEvent(QMouseEvent* e) {
    const Zeigerknopf knopf = zeigerknopf(*e);
    // Before a press or release the toolkit moves to its point first: after a drag that came the
    // short way, that repeats the last move the board had, and is no step.
    const bool wiederholt =
        kurzerZug && kurzerZug->X == knopf.X && kurzerZug->Y == knopf.Y && kurzerZug->Gehalten == knopf.Gehalten;
    kurzerZug.reset();
    if (!wiederholt) {
        eingabe.Bewegt(knopf);
    }
}

void BrettAnsicht::mouseReleaseEvent(QMouseEvent* e) {
    halte(*e);
    eingabe.Losgelassen(zeigerknopf(*e));
}

void BrettAnsicht::halte(const QMouseEvent& e) {
    kurzerZug.reset();
    if (zugweg) {
        zugweg->Halte(e.buttons() != Qt::NoButton);
    }
}

void BrettAnsicht::bewegeKurz(QPoint ort) {
    kurzerZug = Zeigerknopf{static_cast<float>(ort.x()), static_cast<float>(ort.y()), KeinKnopf,
                            knoepfe(QGuiApplication::mouseButtons())};
    eingabe.Bewegt(*kurzerZug);
}

void BrettAnsicht::wheelEvent(QWheelEvent* e) {
    QPoint schritt = e->angleDelta();
    // Shift turns a wheel movement without a horizontal part into a horizontal one.
    if ((e->modifiers() & Qt::ShiftModifier) && schritt.x() == 0) {
        schritt = QPoint(schritt.y(), 0);
    }
    eingabe.Scrolled(Scrollereignis{static_cast<float>(schritt.x()), static_cast<float>(schritt.y())});
    e->accept();
}

bool BrettAnsicht::event(QEvent* e) {
    // Tab moves the focus before keyPressEvent would see it; the focused board still hears it.
    if (e->type() == QEvent::KeyPress) {
        auto* taste = static_cast<QKeyEvent*>(e);
        if ((taste->key() == Qt::Key_Tab || taste->key() == Qt::Key_Backtab) && !taste->isAutoRepeat()) {
            eingabe.KeyDown(Tastenereignis{Tastenname(*taste)});
        }
    }
    return QWidget::event(e);
}

bool BrettAnsicht::istWiederholung(const QKeyEvent& e) const {
    if (e.isAutoRepeat()) {
        return true;
    }
    // An X server repeats a held key as a release and a press at the same time. The toolkit marks
    // the pair only when the press had already been read at the release; on a busy machine it
    // often had not. No hand lets a key go and presses it again within the same millisecond.
    return letzteFreigabe && e.timestamp() != 0 && letzteFreigabe->zeit == e.timestamp() &&
           letzteFreigabe->taste == e.key() && letzteFreigabe->scancode == e.nativeScanCode();
}

void BrettAnsicht::keyPressEvent(QKeyEvent* e) {
    const Tastenereignis taste{Tastenname(*e)};
    const bool wiederholt = istWiederholung(*e);
    letzteFreigabe.reset();
    // The key is down again after the release of an unmarked repeat.
    eingabe.HalteTaste(taste.Name);
    if (wiederholt) {
        eingabe.TypedKey(taste);
    } else {
        eingabe.KeyDown(taste);
    }
    e->accept();
}

void BrettAnsicht::keyReleaseEvent(QKeyEvent* e) {
    if (!e->isAutoRepeat()) {
        letzteFreigabe = Freigabe{e->key(), e->nativeScanCode(), e->timestamp()};
        eingabe.KeyUp(Tastenereignis{Tastenname(*e)});
    }
    e->accept();
}

void BrettAnsicht::focusInEvent(QFocusEvent* e) {
    eingabe.Stelle([](Flaechenseite& m) { m.FocusGained(); });
    QWidget::focusInEvent(e);
}

void BrettAnsicht::focusOutEvent(QFocusEvent* e) {
    eingabe.Stelle([](Flaechenseite& m) { m.FocusLost(); });
    QWidget::focusOutEvent(e);
}

}  // namespace spieltafel::qt
