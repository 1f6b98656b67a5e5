// X11: the board view is a native window of the toolkit's, and the pictures go to a child window of
// it, made on an X connection of this board's own and as large as the board. The child selects no
// input events, so the X server hands presses, moves and keys on to the board's native window, as
// if the child were not there; only the child's Expose events come to this connection, and a socket
// notifier reads them.
//
// A picture's box is sent with a plain PutImage, the pixels in the request itself: for the boxes of
// a drag step that costs less than the toolkit's shared-memory way with its round trip, and the
// request is done with the pixels when the call returns, so the next build may write them at once.
// The picture is in the server's own layout (32 bits a pixel, 8 to each of red, green, blue, in the
// byte order of this machine); a server with another layout gets no short way.

#include "bildweg.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bildschirm.h"

namespace spieltafel::qt {

namespace {

class XcbBildweg final : public Bildweg {
public:
    XcbBildweg(QWidget& b, std::function<void(QRect)> f, xcb_connection_t* c, const xcb_screen_t& s)
        : brett(b),
          freigelegt(std::move(f)),
          verbindung(c),
          tiefe(s.root_depth),
          sicht(s.root_visual),
          farben(s.default_colormap) {
        // Requests beyond the core limit of 256 KB need BIG-REQUESTS; asked once, here.
        groessteAnfrage = std::size_t{xcb_get_maximum_request_length(verbindung)} * 4;
        melder = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(verbindung), QSocketNotifier::Read);
        QObject::connect(melder.get(), &QSocketNotifier::activated, &brett, [this] { leseEreignisse(); });
    }

    ~XcbBildweg() override {
        melder.reset();
        // The server takes the child window and its graphics context with the connection.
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
        const QRect ort(0, 0, static_cast<int>(std::lround(brett.width() * v)),
                        static_cast<int>(std::lround(brett.height() * v)));
        if (ort.isEmpty()) {
            return fenster != 0;
        }
        if (fenster == 0 || eltern != elternfenster) {
            return mache(eltern, ort);
        }
        if (ort != gelegt) {
            const std::uint32_t werte[] = {static_cast<std::uint32_t>(ort.x()), static_cast<std::uint32_t>(ort.y()),
                                           static_cast<std::uint32_t>(ort.width()),
                                           static_cast<std::uint32_t>(ort.height())};
            xcb_configure_window(
                verbindung, fenster,
                XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, werte);
            xcb_flush(verbindung);
            gelegt = ort;
            nimmGelesene();
        }
        return true;
    }

    void Zeige(const QImage& bild, const QRect& region) override {
        // Until the window is first exposed it is not on the screen, and the server drops what is
        // drawn into it: the whole picture goes with that exposure.
        if (fenster == 0 || bild.isNull() || !sichtbar) {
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
        nimmGelesene();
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
        fenster = xcb_generate_id(verbindung);
        sichtbar = false;
        // No background: the server never clears what the picture is about to cover. The contents
        // stay where they are when the window grows, so only the new part is exposed.
        const std::uint32_t werte[] = {XCB_BACK_PIXMAP_NONE, 0, XCB_GRAVITY_NORTH_WEST, XCB_EVENT_MASK_EXPOSURE,
                                       farben};
        const xcb_void_cookie_t gemacht = xcb_create_window_checked(
            verbindung, tiefe, fenster, eltern, static_cast<std::int16_t>(ort.x()), static_cast<std::int16_t>(ort.y()),
            static_cast<std::uint16_t>(ort.width()), static_cast<std::uint16_t>(ort.height()), 0,
            XCB_WINDOW_CLASS_INPUT_OUTPUT, sicht,
            XCB_CW_BACK_PIXMAP | XCB_CW_BORDER_PIXEL | XCB_CW_BIT_GRAVITY | XCB_CW_EVENT_MASK | XCB_CW_COLORMAP, werte);
        // Once, when the window is made: a parent on another server or gone already is refused here.
        if (xcb_generic_error_t* fehler = xcb_request_check(verbindung, gemacht)) {
            std::free(fehler);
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
        // The check above may have read events that the notifier will not announce.
        nimmGelesene();
        return true;
    }

    // The socket has data: the events it brought, and any read before.
    void leseEreignisse() {
        sammle(xcb_poll_for_event);
        if (xcb_connection_has_error(verbindung) != 0) {
            // The server went away: the toolkit will end the program; nothing more is read here.
            melder->setEnabled(false);
            return;
        }
        liefere();
    }

    // A request may read what the server sent meanwhile while it waits to write (a big picture
    // does): those events wait in the connection's queue, and the socket will not announce them.
    // They are taken after every request and handed on from the event loop.
    void nimmGelesene() {
        sammle(xcb_poll_for_queued_event);
        if (!verloren.isEmpty() && !geplant) {
            geplant = true;
            QMetaObject::invokeMethod(
                &brett,
                [this] {
                    geplant = false;
                    liefere();
                },
                Qt::QueuedConnection);
        }
    }

    void sammle(xcb_generic_event_t* (*naechstes)(xcb_connection_t*)) {
        while (xcb_generic_event_t* e = naechstes(verbindung)) {
            if ((e->response_type & 0x7f) == XCB_EXPOSE) {
                const auto* x = reinterpret_cast<const xcb_expose_event_t*>(e);
                if (x->window == fenster) {
                    sichtbar = true;
                    verloren |= QRect(x->x, x->y, x->width, x->height);
                }
            }
            std::free(e);
        }
    }

    void liefere() {
        if (verloren.isEmpty()) {
            return;
        }
        const QRect r = verloren;
        verloren = {};
        const qreal v = brett.windowHandle() != nullptr ? brett.windowHandle()->devicePixelRatio() : 1;
        freigelegt(QRectF(r.x() / v, r.y() / v, r.width() / v, r.height() / v).toAlignedRect());
    }

    QWidget& brett;
    std::function<void(QRect)> freigelegt;
    xcb_connection_t* verbindung;
    std::uint8_t tiefe;
    xcb_visualid_t sicht;
    xcb_colormap_t farben;
    std::size_t groessteAnfrage = 0;
    std::unique_ptr<QSocketNotifier> melder;
    xcb_window_t fenster = 0;
    xcb_window_t elternfenster = 0;
    xcb_gcontext_t grafik = 0;
    QRect gelegt;
    bool kaputt = false;
    // Whether the server has exposed the window since it was made.
    bool sichtbar = false;
    // The window's lost regions not yet shown again, and whether the event loop will show them.
    QRect verloren;
    bool geplant = false;
    std::vector<std::uint8_t> puffer;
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

std::unique_ptr<Bildweg> Bildweg::Fuer(QWidget& brett, std::function<void(QRect)> freigelegt) {
    // The connection start-up read the screen on, if it kept one: the board's window takes it over,
    // or it goes.
    xcb_connection_t* verbindung = plattform::NimmAnzeigeverbindung();
    // The toolkit's way stays where a user asks for it.
    if (QGuiApplication::platformName() != QStringLiteral("xcb") || qEnvironmentVariableIsSet("SPIELTAFEL_QT_MALT")) {
        if (verbindung != nullptr) {
            xcb_disconnect(verbindung);
        }
        return nullptr;
    }
    int nummer = 0;
    const QByteArray anzeige = qgetenv("DISPLAY");
    const char* name = anzeige.isEmpty() ? nullptr : anzeige.constData();
    if (verbindung == nullptr) {
        verbindung = xcb_connect(name, &nummer);
    } else {
        // The screen the name gives, as xcb_connect would have told it.
        char* rechner = nullptr;
        int anzeigeNummer = 0;
        if (xcb_parse_display(name, &rechner, &anzeigeNummer, &nummer) == 0) {
            nummer = 0;
        }
        std::free(rechner);
    }
    if (xcb_connection_has_error(verbindung) != 0) {
        xcb_disconnect(verbindung);
        return nullptr;
    }
    const xcb_setup_t* aufbau = xcb_get_setup(verbindung);
    auto schirme = xcb_setup_roots_iterator(aufbau);
    for (int i = 0; i < nummer && schirme.rem != 0; ++i) {
        xcb_screen_next(&schirme);
    }
    if (schirme.rem == 0 || !passt(*aufbau, *schirme.data)) {
        xcb_disconnect(verbindung);
        return nullptr;
    }
    // The board view becomes a native window of the toolkit's, without making its neighbours native
    // too, as the toolkit otherwise would to keep their stacking order.
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    brett.setAttribute(Qt::WA_NativeWindow);
    return std::make_unique<XcbBildweg>(brett, std::move(freigelegt), verbindung, *schirme.data);
}

}  // namespace spieltafel::qt
