// The board's zoom field handler: the zoom rule applied on the calling thread, the field and the
// window brought up to date on the window's own thread.

#include <spieltafel/spieltafel.h>

#include <utility>

#include "brettseite.h"
#include "faedenregeln.h"
#include "flaechenseite.h"
#include "zoom.h"

namespace spieltafel {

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
            Flaechenseite::Seite(*Mal).setzeZoom(ergebnis.zoom);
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
    if (spieltafel::Zoomfeld* feld = Flaechenseite::Seite(*Mal).Zoomfeld(); feld != nullptr) {
        feld->SetzeText(feldtext);
    }
    if (angenommen && Fenster != nullptr) {
        Fenster->AktualisiereInhalt();
    }
}

}  // namespace spieltafel
