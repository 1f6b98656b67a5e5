// X11: a move of a drag on the board goes from its core MotionNotify event straight to the board.
// Moves in XInput 2 events (where a user has switched start-up's choice of core events back) go
// the toolkit's way.
//
// The toolkit reads the X events that have arrived in one go, puts what it makes of them into its
// own queue and delivers that queue after the last of them. A move read after any other event of
// the same batch must therefore wait its turn: it goes the toolkit's way, and the short way opens
// again when the event loop wakes for the next batch. This relies on no event handler on the GUI
// thread running an event loop of its own, as none of this library's does.

#include "zugweg.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QPointF>
#include <QWidget>
#include <QWindow>

#include <xcb/xproto.h>

#include <cstdint>
#include <optional>

namespace spieltafel::qt {

namespace {

// What a core pointer move says, copied out of the X event.
struct Zug {
    std::uint32_t fenster = 0;
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::uint16_t zustand = 0;
    bool selberBildschirm = false;
};

// The toolkit's event reader thread wrote the event, and its own lock-free queue handed it to this
// thread; a thread sanitizer sees neither and would call every read of it a race. The event is read
// here alone, out of the sanitizer's view. A sent (synthetic) event has the top bit of its type set
// and is not taken.
#if defined(__GNUC__) || defined(__clang__)
__attribute__((no_sanitize("thread"), noinline))
#endif
std::optional<Zug>
zugAus(const void* nachricht) {
    const auto* e = static_cast<const xcb_generic_event_t*>(nachricht);
    if (e->response_type != XCB_MOTION_NOTIFY) {
        return std::nullopt;
    }
    const auto* m = static_cast<const xcb_motion_notify_event_t*>(nachricht);
    return Zug{m->event, m->event_x, m->event_y, m->state, m->same_screen != 0};
}

class XcbZugweg final : public Zugweg, public QAbstractNativeEventFilter {
public:
    XcbZugweg(QWidget& b, std::function<void(QPoint)> f) : brett(b), bewegt(std::move(f)) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        wach = QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, &brett,
                                [this] { wartet = false; });
    }

    ~XcbZugweg() override {
        QObject::disconnect(wach);
        if (QCoreApplication* app = QCoreApplication::instance()) {
            app->removeNativeEventFilter(this);
        }
    }

    XcbZugweg(const XcbZugweg&) = delete;
    XcbZugweg& operator=(const XcbZugweg&) = delete;

    void Halte(bool h) override {
        haelt = h;
        if (h) {
            // Taken once a press rather than at every move: the board's place in its window, and
            // whether a popup or a modal window takes the pointer's events (the toolkit then hands
            // the board none). Nothing of this library opens either while a button holds the board,
            // and a popup that opened would grab the pointer: its moves come for its own window.
            versatz = brett.mapTo(brett.window(), QPoint(0, 0));
            frei = QApplication::activePopupWidget() == nullptr && QApplication::activeModalWidget() == nullptr;
        }
    }

    bool nativeEventFilter(const QByteArray& typ, void* nachricht, qintptr* /*ergebnis*/) override {
        if (haelt && !wartet && typ == "xcb_generic_event_t" && nimm(nachricht)) {
            return true;
        }
        // Whatever the toolkit takes now waits in its queue until the batch has been read.
        wartet = true;
        return false;
    }

private:
    bool nimm(const void* nachricht) {
        const std::optional<Zug> zug = zugAus(nachricht);
        if (!zug) {
            return false;
        }
        constexpr std::uint16_t gedrueckt = XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3;
        if ((zug->zustand & gedrueckt) == 0 || !zug->selberBildschirm || !frei) {
            return false;
        }
        // The board's own native window, where it has one, or the window it lies in.
        const auto eigenesFenster = brett.internalWinId();
        const bool eigenes = eigenesFenster != 0 && zug->fenster == eigenesFenster;
        const QWidget* fenster = brett.window();
        if (!eigenes && (eigenesFenster != 0 || zug->fenster != fenster->internalWinId())) {
            return false;
        }
        const QWindow* nativ = eigenes ? brett.windowHandle() : fenster->windowHandle();
        if (nativ == nullptr) {
            return false;
        }
        // As the toolkit does it: the window's native pixels to its logical units, rounded to
        // whole ones, then to the board's by the offset taken at the press.
        const QPointF imFenster = QPointF(zug->x, zug->y) * (qreal(1) / nativ->devicePixelRatio());
        bewegt(imFenster.toPoint() - (eigenes ? QPoint() : versatz));
        return true;
    }

    QWidget& brett;
    std::function<void(QPoint)> bewegt;
    QMetaObject::Connection wach;
    bool haelt = false;
    bool wartet = false;
    QPoint versatz;
    bool frei = false;
};

}  // namespace

std::unique_ptr<Zugweg> Zugweg::Fuer(QWidget& brett, std::function<void(QPoint)> bewegt) {
    if (QGuiApplication::platformName() != QStringLiteral("xcb") || QAbstractEventDispatcher::instance() == nullptr) {
        return nullptr;
    }
    return std::make_unique<XcbZugweg>(brett, std::move(bewegt));
}

}  // namespace spieltafel::qt
