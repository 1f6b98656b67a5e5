// X11: the board view is a native window of the toolkit's, and the pictures go to a child window of
// it, as large as the board, on two X connections of this board's own:
// - the pictures' (the one start-up read the screen on, where it kept one): the GUI thread makes
//   the child and lays it, and the GUI thread or the event thread (an input's own step) sends it
//   the pictures, under a lock of the board view's; it selects no events, so nothing but an error
//   ever waits on it;
// - the pointer's selects the child's presses, releases, moves and Expose events, and a thread of
//   the board's own blocks on it alone. A press makes the implicit grab for this connection, so a
//   drag's moves and its release come here too, wherever the pointer goes meanwhile. Keys go to
//   the toolkit's window as before, and a popup of the toolkit's that grabs the pointer gets the
//   pointer's events itself.
//
// The board's input hears keys and pointer events in the order the server made them, as it did when
// both came through the toolkit's one connection. The pointer's connection therefore selects the
// key events of the toolkit's windows too (a selection of its own; the toolkit gets them as
// before) and so reads each key in its place among the pointer's events. There the thread waits
// until the GUI thread has handed that key to the input, and the GUI thread, before it hands a key
// on, waits until the thread has come to it: whatever came before a key is in the input before it,
// whatever came after behind it. The GUI thread knows which key the toolkit delivers by the keys
// its connection read: each one read before it is delivered or dropped by then, and all of them
// once the event loop has come round. Either wait ends after a moment also for a key the other
// side never sees.
//
// The GUI thread's writes never read the pointer's connection: an event that a writer reads from
// the socket waits in the connection's queue, and a thread blocked in poll() would not learn of it.
// Only the child's making writes to the pointer's connection from the GUI thread, and the child's
// first Expose, which comes after it, wakes the thread for whatever that write read.
//
// A picture's box is sent with a plain PutImage, the pixels in the request itself: for the boxes of
// a drag step that costs less than the toolkit's shared-memory way with its round trip, and the
// request is done with the pixels when the call returns, so the next build may write them at once.
// The picture is in the server's own layout (32 bits a pixel, 8 to each of red, green, blue, in the
// byte order of this machine); a server with another layout gets no short way.

#include "bildweg.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <sys/socket.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <bitset>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <thread>
#include <vector>

#include "bildschirm.h"
#include "eingabe.h"
#include "faedenregeln.h"

namespace spieltafel::qt {

namespace {

// The toolkit's names for the buttons of a core event: 1 to 3 as they are, 8 and up (back,
// forward and the extra buttons the toolkit knows, up to 31) as one other button; 4 to 7 are the
// wheel, none else is a button.
unsigned knopfAus(std::uint8_t nummer) {
    switch (nummer) {
        case 1: return LinkerKnopf;
        case 2: return MittlererKnopf;
        case 3: return RechterKnopf;
        default: return nummer >= 8 && nummer <= 31 ? AndererKnopf : KeinKnopf;
    }
}

// The toolkit's wheel step for buttons 4 to 7 (its angleDelta), Alt turning it as the toolkit
// does, and Shift a vertical step into a horizontal one as the board's wheel handler does.
Scrollereignis radschritt(std::uint8_t nummer, std::uint16_t zustand) {
    float x = 0;
    float y = 0;
    switch (nummer) {
        case 4: y = 120; break;
        case 5: y = -120; break;
        case 6: x = 120; break;
        default: x = -120; break;
    }
    // Alt is the first modifier of the usual key maps, as the toolkit finds it there.
    if ((zustand & XCB_MOD_MASK_1) != 0) {
        std::swap(x, y);
    }
    if ((zustand & XCB_MOD_MASK_SHIFT) != 0 && x == 0) {
        std::swap(x, y);
    }
    return Scrollereignis{x, y};
}

// A key event as both connections see it: the same press or release, key and server time.
struct Tastenmarke {
    bool gedrueckt = false;
    std::uint8_t taste = 0;
    std::uint32_t zeit = 0;
    bool operator==(const Tastenmarke&) const = default;
};

// Takes marke out of liste if it is there.
bool nimm(std::deque<Tastenmarke>& liste, const Tastenmarke& marke) {
    const auto it = std::find(liste.begin(), liste.end(), marke);
    if (it == liste.end()) {
        return false;
    }
    liste.erase(it);
    return true;
}

// Adds marke; a list never holds more than the last few, so a key one side never saw is forgotten.
void merke(std::deque<Tastenmarke>& liste, const Tastenmarke& marke) {
    if (liste.size() == 64) {
        liste.pop_front();
    }
    liste.push_back(marke);
}

// A key event the toolkit's connection read, and the window it was read at.
struct GeleseneTaste {
    Tastenmarke marke;
    xcb_window_t fenster = 0;
};

// The toolkit's event reader thread wrote the event, and its own lock-free queue handed it to this
// thread; a thread sanitizer sees neither and would call every read of it a race. The event is read
// here alone, out of the sanitizer's view. A sent event (the top bit of its type set) is not taken.
#if defined(__GNUC__) || defined(__clang__)
__attribute__((no_sanitize("thread"), noinline))
#endif
std::optional<GeleseneTaste>
tasteAus(const void* nachricht) {
    const auto* e = static_cast<const xcb_generic_event_t*>(nachricht);
    if (e->response_type != XCB_KEY_PRESS && e->response_type != XCB_KEY_RELEASE) {
        return std::nullopt;
    }
    const auto* t = static_cast<const xcb_key_press_event_t*>(nachricht);
    return GeleseneTaste{Tastenmarke{e->response_type == XCB_KEY_PRESS, t->detail, t->time}, t->event};
}

// How long either side waits for the other at a key.
constexpr std::chrono::milliseconds tastenfrist{100};

// Installed on the toolkit's top-level window, where the toolkit delivers every key: it runs the
// key's delivery itself, between the two waits.
class Tastenwaechter final : public QObject {
public:
    explicit Tastenwaechter(std::function<bool(QObject*, QKeyEvent&)> f) : liefere(std::move(f)) {}

    bool eventFilter(QObject* ziel, QEvent* e) override {
        if ((e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) && e->spontaneous()) {
            return liefere(ziel, static_cast<QKeyEvent&>(*e));
        }
        return false;
    }

private:
    std::function<bool(QObject*, QKeyEvent&)> liefere;
};

class XcbBildweg final : public Bildweg, public QAbstractNativeEventFilter {
public:
    XcbBildweg(QWidget& b, Eingabe& e, Rueckrufe r, xcb_connection_t* bilder, xcb_connection_t* zeiger,
               const xcb_screen_t& s)
        : brett(b),
          eingabe(e),
          rueckrufe(std::move(r)),
          verbindung(bilder),
          zeigerverbindung(zeiger),
          tiefe(s.root_depth),
          sicht(s.root_visual),
          farben(s.default_colormap) {
        // Requests beyond the core limit of 256 KB need BIG-REQUESTS; asked once, here.
        groessteAnfrage = std::size_t{xcb_get_maximum_request_length(verbindung)} * 4;
        QCoreApplication::instance()->installNativeEventFilter(this);
        wach = QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, &brett, [this] {
            if (!gelesen.empty()) {
                erledige(std::nullopt);
            }
        });
        leser = std::thread([this] { lies(); });
    }

    ~XcbBildweg() override {
        QObject::disconnect(wach);
        if (QCoreApplication* app = QCoreApplication::instance()) {
            app->removeNativeEventFilter(this);
        }
        {
            const Halter lock(tastenSperre);
            endet = true;
        }
        tastenWecker.notify_all();
        // The socket shut down wakes the thread from its wait, and the connection reports an
        // error to every later call: the thread ends. The server takes the child window and its
        // graphics context with the connections.
        shutdown(xcb_get_file_descriptor(zeigerverbindung), SHUT_RDWR);
        leser.join();
        xcb_disconnect(zeigerverbindung);
        xcb_disconnect(verbindung);
    }

    XcbBildweg(const XcbBildweg&) = delete;
    XcbBildweg& operator=(const XcbBildweg&) = delete;

    bool Lege() override {
        const QWindow* nativ = brett.windowHandle();
        const auto eltern = static_cast<xcb_window_t>(brett.internalWinId());
        if (kaputt || nativ == nullptr || eltern == 0) {
            return false;
        }
        const qreal v = nativ->devicePixelRatio();
        verhaeltnis.store(v);
        hauptfenster.store(static_cast<std::uint32_t>(brett.window()->internalWinId()));
        const QRect ort(0, 0, static_cast<int>(std::lround(brett.width() * v)),
                        static_cast<int>(std::lround(brett.height() * v)));
        if (ort.isEmpty()) {
            return fenster != 0;
        }
        if (fenster == 0 || eltern != elternfenster) {
            return mache(eltern, ort);
        }
        bewache();
        if (ort != gelegt) {
            const std::uint32_t werte[] = {static_cast<std::uint32_t>(ort.x()), static_cast<std::uint32_t>(ort.y()),
                                           static_cast<std::uint32_t>(ort.width()),
                                           static_cast<std::uint32_t>(ort.height())};
            xcb_configure_window(
                verbindung, fenster,
                XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, werte);
            xcb_flush(verbindung);
            gelegt = ort;
            verwirf();
        }
        return true;
    }

    void Zeige(const QImage& bild, const QRect& region) override {
        // Until the window is first exposed it is not on the screen, and the server drops what is
        // drawn into it: the whole picture goes with that exposure.
        if (fenster == 0 || bild.isNull() || !sichtbar.load()) {
            return;
        }
        const qreal v = bild.devicePixelRatio();
        const QRect kasten = QRectF(region.x() * v, region.y() * v, region.width() * v, region.height() * v)
                                 .toAlignedRect()
                                 .intersected(QRect(QPoint(0, 0), bild.size()));
        if (kasten.isEmpty()) {
            return;
        }
        const auto zeilenlaenge = static_cast<std::size_t>(kasten.width()) * 4;
        // As many rows a request as fit under the server's limit, less the request's own header: with
        // big requests (any server of today) a whole picture goes in one, so that the screen never
        // shows a part of it.
        const int zeilenJeAnfrage = static_cast<int>(std::max<std::size_t>(1, (groessteAnfrage - 64) / zeilenlaenge));
        const bool ganzeZeilen = kasten.x() == 0 && kasten.width() == bild.width() &&
                                 static_cast<std::size_t>(bild.bytesPerLine()) == zeilenlaenge;
        for (int y = kasten.top(); y <= kasten.bottom(); y += zeilenJeAnfrage) {
            const int zeilen = std::min(zeilenJeAnfrage, kasten.bottom() + 1 - y);
            const std::uint8_t* daten = bild.constScanLine(y);
            if (!ganzeZeilen) {
                // The box's rows side by side, as the request carries them.
                puffer.resize(zeilenlaenge * static_cast<std::size_t>(zeilen));
                for (int z = 0; z < zeilen; ++z) {
                    std::memcpy(puffer.data() + zeilenlaenge * static_cast<std::size_t>(z),
                                bild.constScanLine(y + z) + static_cast<std::size_t>(kasten.x()) * 4, zeilenlaenge);
                }
                daten = puffer.data();
            }
            xcb_put_image(verbindung, XCB_IMAGE_FORMAT_Z_PIXMAP, fenster, grafik,
                          static_cast<std::uint16_t>(kasten.width()), static_cast<std::uint16_t>(zeilen),
                          static_cast<std::int16_t>(kasten.x()), static_cast<std::int16_t>(y), 0, tiefe,
                          static_cast<std::uint32_t>(zeilenlaenge * static_cast<std::size_t>(zeilen)), daten);
        }
        xcb_flush(verbindung);
        verwirf();
        // A big picture leaves a big buffer behind: it goes.
        if (puffer.capacity() > (std::size_t{1} << 16)) {
            std::vector<std::uint8_t>().swap(puffer);
        }
    }

private:
    bool mache(xcb_window_t eltern, const QRect& ort) {
        if (fenster != 0) {
            xcb_free_gc(verbindung, grafik);
            xcb_destroy_window(verbindung, fenster);
        }
        const xcb_window_t neu = xcb_generate_id(verbindung);
        sichtbar.store(false);
        // No background: the server never clears what the picture is about to cover. The contents
        // stay where they are when the window grows, so only the new part is exposed.
        const std::uint32_t werte[] = {XCB_BACK_PIXMAP_NONE, 0, XCB_GRAVITY_NORTH_WEST, farben};
        const xcb_void_cookie_t gemacht = xcb_create_window_checked(
            verbindung, tiefe, neu, eltern, static_cast<std::int16_t>(ort.x()), static_cast<std::int16_t>(ort.y()),
            static_cast<std::uint16_t>(ort.width()), static_cast<std::uint16_t>(ort.height()), 0,
            XCB_WINDOW_CLASS_INPUT_OUTPUT, sicht,
            XCB_CW_BACK_PIXMAP | XCB_CW_BORDER_PIXEL | XCB_CW_BIT_GRAVITY | XCB_CW_COLORMAP, werte);
        // Once, when the window is made: a parent on another server or gone already is refused here.
        if (xcb_generic_error_t* fehler = xcb_request_check(verbindung, gemacht)) {
            std::free(fehler);
            fenster = 0;
            kaputt = true;
            return false;
        }
        // The pointer's thread takes the events of this window from now on. The selection is in
        // place before the window is mapped, so that its first Expose comes to that connection.
        fenster = neu;
        eigenesFenster.store(neu);
        const std::uint32_t ereignisse[] = {XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_BUTTON_PRESS |
                                            XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION};
        const xcb_void_cookie_t gewaehlt =
            xcb_change_window_attributes_checked(zeigerverbindung, neu, XCB_CW_EVENT_MASK, ereignisse);
        // The keys as they reach the toolkit: at the board's native window while the pointer is over
        // the board, else at the top-level window; selected only where the toolkit selects them, so
        // that none stops at a window the toolkit does not hear.
        for (const xcb_window_t wo : {eltern, static_cast<xcb_window_t>(hauptfenster.load())}) {
            constexpr std::uint32_t tasten = XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE;
            xcb_get_window_attributes_reply_t* art = xcb_get_window_attributes_reply(
                zeigerverbindung, xcb_get_window_attributes(zeigerverbindung, wo), nullptr);
            if (art != nullptr && (art->all_event_masks & tasten) == tasten) {
                xcb_change_window_attributes(zeigerverbindung, wo, XCB_CW_EVENT_MASK, &tasten);
            }
            std::free(art);
        }
        xcb_flush(zeigerverbindung);
        if (xcb_generic_error_t* fehler = xcb_request_check(zeigerverbindung, gewaehlt)) {
            std::free(fehler);
            eigenesFenster.store(0);
            xcb_destroy_window(verbindung, neu);
            xcb_flush(verbindung);
            fenster = 0;
            kaputt = true;
            return false;
        }
        grafik = xcb_generate_id(verbindung);
        const std::uint32_t keineMeldung[] = {0};
        xcb_create_gc(verbindung, grafik, fenster, XCB_GC_GRAPHICS_EXPOSURES, keineMeldung);
        xcb_map_window(verbindung, fenster);
        xcb_flush(verbindung);
        elternfenster = eltern;
        gelegt = ort;
        verwirf();
        bewache();
        return true;
    }

    // The key filter sits on the toolkit's top-level window as it is now.
    void bewache() {
        QWindow* haupt = brett.window()->windowHandle();
        if (haupt != bewacht) {
            if (bewacht) {
                bewacht->removeEventFilter(&waechter);
            }
            bewacht = haupt;
            if (haupt != nullptr) {
                haupt->installEventFilter(&waechter);
            }
        }
    }

    // On the GUI thread, the toolkit's connection's key events as they are read: the toolkit
    // delivers them in this order, or drops one (a release of a key that is not down).
    bool nativeEventFilter(const QByteArray& typ, void* nachricht, qintptr* /*ergebnis*/) override {
        if (typ == "xcb_generic_event_t" && fenster != 0) {
            if (const std::optional<GeleseneTaste> t = tasteAus(nachricht)) {
                gelesen.push_back(Gelesen{t->marke, t->fenster == elternfenster || t->fenster == hauptfenster.load()});
                if (gelesen.size() > 64) {
                    gelesen.pop_front();
                }
            }
        }
        return false;
    }

    // On the GUI thread: every key read so far is delivered or dropped (the event loop has come
    // round), or every one read before bis (bis is being delivered, and the toolkit delivers in
    // order; a key it was not read with leaves the list as it is).
    void erledige(const std::optional<Tastenmarke>& bis) {
        auto ende = gelesen.end();
        if (bis) {
            ende = std::find_if(gelesen.begin(), gelesen.end(), [&](const Gelesen& g) { return g.marke == *bis; });
            if (ende == gelesen.end()) {
                return;
            }
        }
        if (ende == gelesen.begin()) {
            return;
        }
        {
            const Halter lock(tastenSperre);
            for (auto it = gelesen.begin(); it != ende; ++it) {
                merke(erledigt, it->marke);
            }
        }
        gelesen.erase(gelesen.begin(), ende);
        tastenWecker.notify_all();
    }

    // On the GUI thread, a key the toolkit is about to deliver to its window: once the pointer's
    // thread has come to it, delivered here, and then the thread may go on.
    bool liefereTaste(QObject* ziel, QKeyEvent& e) {
        const Tastenmarke marke{e.type() == QEvent::KeyPress, static_cast<std::uint8_t>(e.nativeScanCode()),
                                static_cast<std::uint32_t>(e.timestamp())};
        erledige(marke);
        // Only a key that the pointer's connection sees as well is waited for: one read at a window
        // it selects keys on, and not sent by another client (which may have sent it to the toolkit
        // alone).
        const bool gelesenHier = !gelesen.empty() && gelesen.front().marke == marke;
        if (gelesenHier && gelesen.front().beobachtet) {
            Halter lock(tastenSperre);
            tastenWecker.wait_for(lock.nativ(), tastenfrist,
                                  [&]() SPIELTAFEL_REQUIRES(tastenSperre) { return endet || nimm(gesehen, marke); });
        }
        // The window's own handling, as the toolkit would have called it next; the toolkit then
        // takes the event as delivered.
        static_cast<QObject*>(ziel)->event(&e);
        if (gelesenHier) {
            {
                const Halter lock(tastenSperre);
                merke(erledigt, marke);
            }
            const auto it =
                std::find_if(gelesen.begin(), gelesen.end(), [&](const Gelesen& g) { return g.marke == marke; });
            if (it != gelesen.end()) {
                gelesen.erase(it);
            }
            tastenWecker.notify_all();
        }
        return true;
    }

    // What waits on the GUI thread's connection (an error of an unchecked request, a keyboard
    // mapping's news) is of no use here: it goes, so that the queue does not grow.
    void verwirf() {
        while (xcb_generic_event_t* e = xcb_poll_for_queued_event(verbindung)) {
            std::free(e);
        }
    }

    // The pointer's thread: every event of the child window until the connection ends.
    void lies() {
        while (xcb_generic_event_t* e = xcb_wait_for_event(zeigerverbindung)) {
            behandle(*e);
            std::free(e);
        }
    }

    void behandle(const xcb_generic_event_t& e) {
        // Events another client sent (the top bit of the type set) count as the toolkit counts
        // them: as the server's own.
        const std::uint8_t art = e.response_type & 0x7f;
        const xcb_window_t eigenes = eigenesFenster.load();
        if (art == XCB_EXPOSE) {
            const auto& x = reinterpret_cast<const xcb_expose_event_t&>(e);
            if (x.window == eigenes) {
                sichtbar.store(true);
                verliere(QRect(x.x, x.y, x.width, x.height));
            }
        } else if (art == XCB_BUTTON_PRESS || art == XCB_BUTTON_RELEASE) {
            // A press and a release have the same layout.
            const auto& k = reinterpret_cast<const xcb_button_press_event_t&>(e);
            if (k.event == eigenes) {
                knopf(k, art == XCB_BUTTON_PRESS);
            }
        } else if (art == XCB_KEY_PRESS || art == XCB_KEY_RELEASE) {
            // A key another client sent may have gone to the toolkit alone: it is not waited for.
            const auto& t = reinterpret_cast<const xcb_key_press_event_t&>(e);
            // A release of a key that is not down (one sent for a key that is up) does not reach the
            // toolkit's connection: it is not waited for either.
            const bool war = tastenUnten.test(t.detail);
            tastenUnten.set(t.detail, art == XCB_KEY_PRESS);
            if ((e.response_type & 0x80) == 0 && (art == XCB_KEY_PRESS || war)) {
                warteAufTaste(Tastenmarke{art == XCB_KEY_PRESS, t.detail, t.time});
            }
        } else if (art == XCB_MOTION_NOTIFY) {
            const auto& m = reinterpret_cast<const xcb_motion_notify_event_t&>(e);
            if (m.event == eigenes) {
                letzterOrt = Ort{m.root_x, m.root_y};
                eingabe.Bewegt(zeigerknopf(m.event_x, m.event_y, KeinKnopf, gehalten(m.state)));
            }
        }
    }

    // A key among the pointer's events: everything before it has been handed on; what comes after
    // waits until the GUI thread has handed the key on too, or dropped it as the toolkit does.
    void warteAufTaste(const Tastenmarke& marke) {
        Halter lock(tastenSperre);
        merke(gesehen, marke);
        tastenWecker.notify_all();
        tastenWecker.wait_for(lock.nativ(), tastenfrist,
                              [&]() SPIELTAFEL_REQUIRES(tastenSperre) { return endet || nimm(erledigt, marke); });
    }

    // A press or release: the wheel's buttons are its steps; any other button as the toolkit gives
    // it, with the move to its point first when the pointer was last seen elsewhere.
    void knopf(const xcb_button_press_event_t& k, bool gedrueckt) {
        if (k.detail >= 4 && k.detail <= 7) {
            if (gedrueckt) {
                letzterOrt = Ort{k.root_x, k.root_y};
                eingabe.Scrolled(radschritt(k.detail, k.state));
            }
            return;
        }
        const unsigned welcher = knopfAus(k.detail);
        if (welcher == KeinKnopf) {
            return;
        }
        const unsigned vorher = gehalten(k.state);
        if (!letzterOrt || letzterOrt->x != k.root_x || letzterOrt->y != k.root_y) {
            letzterOrt = Ort{k.root_x, k.root_y};
            eingabe.Bewegt(zeigerknopf(k.event_x, k.event_y, KeinKnopf, vorher));
        }
        if (welcher == AndererKnopf) {
            const std::uint32_t bit = std::uint32_t{1} << k.detail;
            andereGehalten = gedrueckt ? (andereGehalten | bit) : (andereGehalten & ~bit);
        }
        unsigned danach = gehalten(k.state);
        if (welcher != AndererKnopf) {
            danach = gedrueckt ? (danach | welcher) : (danach & ~welcher);
        }
        if (gedrueckt) {
            // The toolkit gives its window the keyboard at a press, as a window of its own that is
            // clicked takes it, with the press's own time: the server refuses an older one.
            if (const std::uint32_t haupt = hauptfenster.load(); haupt != 0) {
                xcb_set_input_focus(zeigerverbindung, XCB_INPUT_FOCUS_PARENT, haupt, k.time);
                xcb_flush(zeigerverbindung);
            }
            eingabe.Gedrueckt(zeigerknopf(k.event_x, k.event_y, welcher, danach));
        } else {
            eingabe.Losgelassen(zeigerknopf(k.event_x, k.event_y, welcher, danach));
        }
        rueckrufe.poste([this, gedrueckt] { rueckrufe.knopf(gedrueckt); });
    }

    // The buttons held as the server states them (1 to 3), and the others as this thread saw them
    // go down and up.
    [[nodiscard]] unsigned gehalten(std::uint16_t zustand) const {
        unsigned k = andereGehalten != 0 ? AndererKnopf : KeinKnopf;
        if ((zustand & XCB_BUTTON_MASK_1) != 0) k |= LinkerKnopf;
        if ((zustand & XCB_BUTTON_MASK_2) != 0) k |= MittlererKnopf;
        if ((zustand & XCB_BUTTON_MASK_3) != 0) k |= RechterKnopf;
        return k;
    }

    // As the toolkit does it: the window's device pixels to its logical units, rounded to whole
    // ones.
    [[nodiscard]] Zeigerknopf zeigerknopf(std::int16_t x, std::int16_t y, unsigned welcher, unsigned halten) const {
        const QPoint ort = (QPointF(x, y) * (qreal(1) / verhaeltnis.load())).toPoint();
        return Zeigerknopf{static_cast<float>(ort.x()), static_cast<float>(ort.y()), welcher, halten};
    }

    // A lost region, noted on the pointer's thread; the GUI thread shows it again, with whatever
    // else was lost until it came to it.
    void verliere(const QRect& r) {
        bool planen = false;
        {
            const Halter lock(verlorenSperre);
            verloren |= r;
            planen = !geplant;
            geplant = true;
        }
        if (planen) {
            rueckrufe.poste([this] { liefere(); });
        }
    }

    void liefere() {
        QRect r;
        {
            const Halter lock(verlorenSperre);
            r = verloren;
            verloren = {};
            geplant = false;
        }
        if (r.isEmpty() || fenster == 0) {
            return;
        }
        const qreal v = brett.windowHandle() != nullptr ? brett.windowHandle()->devicePixelRatio() : 1;
        rueckrufe.freigelegt(QRectF(r.x() / v, r.y() / v, r.width() / v, r.height() / v).toAlignedRect());
    }

    QWidget& brett;
    Eingabe& eingabe;
    Rueckrufe rueckrufe;
    // The GUI thread's connection, and the pointer's.
    xcb_connection_t* verbindung;
    xcb_connection_t* zeigerverbindung;
    std::uint8_t tiefe;
    xcb_visualid_t sicht;
    xcb_colormap_t farben;
    std::size_t groessteAnfrage = 0;
    // The GUI thread's own.
    xcb_window_t fenster = 0;
    xcb_window_t elternfenster = 0;
    xcb_gcontext_t grafik = 0;
    QRect gelegt;
    bool kaputt = false;
    std::vector<std::uint8_t> puffer;
    // Written by the GUI thread, read by the pointer's: the child window whose events count, the
    // board's device pixels per logical unit, and the toolkit's top-level window.
    std::atomic<std::uint32_t> eigenesFenster{0};
    std::atomic<qreal> verhaeltnis{1};
    std::atomic<std::uint32_t> hauptfenster{0};
    // Set by the pointer's thread at the child window's first Expose, cleared when it is made anew.
    std::atomic<bool> sichtbar{false};
    // The pointer's thread's own: where the pointer was last seen (root coordinates) and the
    // buttons beyond the third that are held, one bit each.
    struct Ort {
        std::int16_t x = 0;
        std::int16_t y = 0;
    };
    std::optional<Ort> letzterOrt;
    std::uint32_t andereGehalten = 0;
    // The keys down, as this thread saw them go down and up.
    std::bitset<256> tastenUnten;
    // The window's lost regions not yet shown again, and whether the GUI thread has been asked to.
    Sperre verlorenSperre;
    QRect verloren SPIELTAFEL_GUARDED_BY(verlorenSperre);
    bool geplant SPIELTAFEL_GUARDED_BY(verlorenSperre) = false;
    // The keys the pointer's thread has come to and the GUI thread not yet, and those the GUI thread
    // has handed on and the pointer's thread not yet come to; whether the view goes.
    Sperre tastenSperre;
    std::condition_variable tastenWecker;
    std::deque<Tastenmarke> gesehen SPIELTAFEL_GUARDED_BY(tastenSperre);
    std::deque<Tastenmarke> erledigt SPIELTAFEL_GUARDED_BY(tastenSperre);
    bool endet SPIELTAFEL_GUARDED_BY(tastenSperre) = false;
    // The GUI thread's: the key events its connection read that are not yet delivered, each with
    // whether the pointer's connection sees it too; the key filter and the window it sits on.
    struct Gelesen {
        Tastenmarke marke;
        bool beobachtet = false;
    };
    std::deque<Gelesen> gelesen;
    QMetaObject::Connection wach;
    Tastenwaechter waechter{[this](QObject* ziel, QKeyEvent& e) { return liefereTaste(ziel, e); }};
    QPointer<QWindow> bewacht;
    // Last: it starts once everything above is set up, and is joined before any of it goes.
    std::thread leser;
};

// Whether the screen takes the picture's pixels as they are: a true-colour root visual of depth 24
// with red, green and blue in the bytes a 32-bit pixel of this machine has them, stored 32 bits a
// pixel.
bool passt(const xcb_setup_t& aufbau, const xcb_screen_t& schirm) {
    constexpr std::uint32_t eins = 1;
    const bool kleinesEnde = *reinterpret_cast<const std::uint8_t*>(&eins) == 1;
    if (schirm.root_depth != 24 ||
        aufbau.image_byte_order != (kleinesEnde ? XCB_IMAGE_ORDER_LSB_FIRST : XCB_IMAGE_ORDER_MSB_FIRST)) {
        return false;
    }
    bool format = false;
    for (auto f = xcb_setup_pixmap_formats_iterator(&aufbau); f.rem != 0; xcb_format_next(&f)) {
        format = format || (f.data->depth == 24 && f.data->bits_per_pixel == 32 && f.data->scanline_pad == 32);
    }
    for (auto t = xcb_screen_allowed_depths_iterator(&schirm); t.rem != 0; xcb_depth_next(&t)) {
        for (auto s = xcb_depth_visuals_iterator(t.data); s.rem != 0; xcb_visualtype_next(&s)) {
            if (s.data->visual_id == schirm.root_visual) {
                return format && s.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR && s.data->red_mask == 0xff0000 &&
                       s.data->green_mask == 0xff00 && s.data->blue_mask == 0xff;
            }
        }
    }
    return false;
}

}  // namespace

std::unique_ptr<Bildweg> Bildweg::Fuer(QWidget& brett, Eingabe& eingabe, Rueckrufe rueckrufe) {
    // The connection start-up read the screen on, if it kept one: the pictures take it over, or it
    // goes.
    const plattform::Anzeigeverbindung behalten = plattform::NimmAnzeigeverbindung();
    xcb_connection_t* bilder = behalten.verbindung;
    int nummer = behalten.bildschirm;
    // The toolkit's way stays where a user asks for it.
    if (QGuiApplication::platformName() != QStringLiteral("xcb") || qEnvironmentVariableIsSet("SPIELTAFEL_QT_MALT") ||
        QAbstractEventDispatcher::instance() == nullptr) {
        if (bilder != nullptr) {
            xcb_disconnect(bilder);
        }
        return nullptr;
    }
    const QByteArray anzeige = qgetenv("DISPLAY");
    const char* name = anzeige.isEmpty() ? nullptr : anzeige.constData();
    if (bilder == nullptr) {
        bilder = xcb_connect(name, &nummer);
    }
    xcb_connection_t* zeiger = xcb_connect(name, nullptr);
    const auto aufgeben = [&] {
        xcb_disconnect(zeiger);
        xcb_disconnect(bilder);
        return nullptr;
    };
    if (xcb_connection_has_error(bilder) != 0 || xcb_connection_has_error(zeiger) != 0) {
        return aufgeben();
    }
    const xcb_setup_t* aufbau = xcb_get_setup(bilder);
    auto schirme = xcb_setup_roots_iterator(aufbau);
    for (int i = 0; i < nummer && schirme.rem != 0; ++i) {
        xcb_screen_next(&schirme);
    }
    if (schirme.rem == 0 || !passt(*aufbau, *schirme.data)) {
        return aufgeben();
    }
    // The board view becomes a native window of the toolkit's, without making its neighbours native
    // too, as the toolkit otherwise would to keep their stacking order.
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    brett.setAttribute(Qt::WA_NativeWindow);
    return std::make_unique<XcbBildweg>(brett, eingabe, std::move(rueckrufe), bilder, zeiger, *schirme.data);
}

}  // namespace spieltafel::qt
