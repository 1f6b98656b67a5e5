// The zoom rule and the zoom field's change handler.

#include <spieltafel/spieltafel.h>

#include <charconv>
#include <optional>
#include <utility>

#include "faedenregeln.h"
#include "zahl.h"
#include "zoom.h"

namespace spieltafel {

std::string ZoomText(float zoom) {
    // to_chars rather than "%.1f": the same digits, but no locale can turn the point into a comma.
    char puffer[64];
    const auto ergebnis =
        std::to_chars(puffer, puffer + sizeof puffer, static_cast<double>(zoom), std::chars_format::fixed, 1);
    return std::string(puffer, ergebnis.ptr);
}

ZoomErgebnis ZoomRegel(const std::string& text, float aktuellerZoom) {
    std::optional<double> kandidat;
    // The steps are taken in 32-bit arithmetic: 29.9f + 0.1f is exactly 30 and so refused, and
    // 0.2f - 0.1f is exactly 0.1f and so accepted.
    if (text == "plus") {
        const float summe = aktuellerZoom + 0.1f;
        kandidat = summe;
    } else if (text == "minus") {
        const float differenz = aktuellerZoom - 0.1f;
        kandidat = differenz;
    } else {
        kandidat = LeseZahl(text);
    }
    // Written so that not-a-number fails both comparisons; the bounds compare in 64 bits. A typed
    // value within half a 32-bit step below 30 would become 30 itself once converted, so the
    // converted zoom must stay below 30 too.
    if (kandidat && *kandidat >= 0.1 && *kandidat < 30.0) {
        const float zoom = static_cast<float>(*kandidat);
        if (zoom < 30.0F) {
            return {true, zoom, ZoomText(zoom)};
        }
    }
    return {false, aktuellerZoom, ZoomText(aktuellerZoom)};
}

namespace {

// How deep the calling thread is in showing a zoom change: a write into the field calls the handler
// again from inside it, on the same thread, with the window already held.
thread_local int kettenTiefe = 0;

// How many calls on the calling thread hold the window binding shared while they show a zoom
// change: work that the window's Poste runs at once, and the field's chain, run inside one of them.
thread_local int bindungGehalten = 0;

struct HaeltBindung {
    HaeltBindung() noexcept { ++bindungGehalten; }
    ~HaeltBindung() { --bindungGehalten; }
    HaeltBindung(const HaeltBindung&) = delete;
    HaeltBindung& operator=(const HaeltBindung&) = delete;
};

}  // namespace

void Spieltafel::aendereZoom(const std::string& text) {
    ZoomErgebnis ergebnis;
    {
        const Halter lock(zoomSperre);
        ergebnis = ZoomRegel(text, Mal->Zoom());
        if (ergebnis.angenommen) {
            Mal->setzeZoom(ergebnis.zoom);
        }
    }
    if (kettenTiefe > 0) {
        zeigeZoomGebunden(ergebnis.feldtext, ergebnis.angenommen);
        return;
    }
    // The field and the window belong to the window's thread: the work is handed to it, and no
    // thread waits for it (a thread that holds a lock while it waits could hold up closing).
    const GeteilterHalter lock(bindung);
    const HaeltBindung vermerk;
    if (Fenster == nullptr) {
        zeigeZoom(ergebnis.feldtext, ergebnis.angenommen);
        return;
    }
    bool posten = false;
    {
        const Halter anzeige(zoomAnzeigeSperre);
        posten = !std::exchange(zoomAnzeigeGepostet, true);
        zoomAnzeigeText = ergebnis.feldtext;
        zoomAnzeigeNeu = zoomAnzeigeNeu || ergebnis.angenommen;
    }
    // A program that zooms without pause hands over one piece of work at a time, so that the
    // window's thread never falls behind (a closing would wait behind a queue of them).
    if (posten) {
        Fenster->Poste([this] { zeigeAusstehendenZoom(); });
    }
}

void Spieltafel::zeigeAusstehendenZoom() {
    std::string feldtext;
    bool angenommen = false;
    {
        const Halter anzeige(zoomAnzeigeSperre);
        zoomAnzeigeGepostet = false;
        feldtext = std::move(zoomAnzeigeText);
        angenommen = std::exchange(zoomAnzeigeNeu, false);
    }
    // Run at once by Poste, inside aendereZoom, the binding is held already (taking it shared a
    // second time could wait behind a thread that waits to unbind); run later on the window's
    // thread, it is taken here, as another thread may bind or unbind meanwhile.
    if (bindungGehalten > 0) {
        zeigeZoomGebunden(feldtext, angenommen);
        return;
    }
    const GeteilterHalter lock(bindung);
    const HaeltBindung vermerk;
    zeigeZoom(feldtext, angenommen);
}

// The analysis follows neither a call through the field's change handler nor work that Poste runs
// at once: the call further up this thread's calls that holds the binding is out of its sight.
void Spieltafel::zeigeZoomGebunden(const std::string& feldtext, bool angenommen) SPIELTAFEL_NO_THREAD_SAFETY_ANALYSIS {
    zeigeZoom(feldtext, angenommen);
}

void Spieltafel::zeigeZoom(const std::string& feldtext, bool angenommen) {
    ++kettenTiefe;
    const struct Ende {
        ~Ende() { --kettenTiefe; }
    } ende;
    // Writing a text that differs runs the handler again at once, with that text: the chain ends
    // when a run finds the field already showing what it would write.
    if (spieltafel::Zoomfeld* feld = Mal->Zoomfeld(); feld != nullptr) {
        feld->SetzeText(feldtext);
    }
    if (angenommen && Fenster != nullptr) {
        Fenster->AktualisiereInhalt();
    }
}

}  // namespace spieltafel
