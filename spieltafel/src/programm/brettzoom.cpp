// The board's zoom field handler: the zoom rule applied on the calling thread, the field and the
// window brought up to date on the window's own thread.

#include <spieltafel/spieltafel.h>

#include <mutex>
#include <shared_mutex>
#include <utility>

#include "brettseite.h"
#include "flaechenseite.h"
#include "zoom.h"

namespace spieltafel {

namespace {

// How deep the calling thread is in showing a zoom change: a write into the field calls the handler
// again from inside it, on the same thread, with the window already held.
thread_local int kettenTiefe = 0;

}  // namespace

void Spieltafel::aendereZoom(const std::string& text) {
    ZoomErgebnis ergebnis;
    {
        const std::lock_guard lock(zoomSperre);
        ergebnis = ZoomRegel(text, Mal->Zoom());
        if (ergebnis.angenommen) {
            Flaechenseite::Seite(*Mal).setzeZoom(ergebnis.zoom);
        }
    }
    if (kettenTiefe > 0) {
        zeigeZoom(ergebnis.feldtext, ergebnis.angenommen);
        return;
    }
    // The field and the window belong to the window's thread: the work is handed to it, and no
    // thread waits for it (a thread that holds a lock while it waits could hold up closing).
    const std::shared_lock lock(bindung);
    if (Fenster == nullptr) {
        zeigeZoom(ergebnis.feldtext, ergebnis.angenommen);
        return;
    }
    bool posten = false;
    {
        const std::lock_guard anzeige(zoomAnzeigeSperre);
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
        const std::lock_guard anzeige(zoomAnzeigeSperre);
        zoomAnzeigeGepostet = false;
        feldtext = std::move(zoomAnzeigeText);
        angenommen = std::exchange(zoomAnzeigeNeu, false);
    }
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
