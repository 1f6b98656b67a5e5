// The zoom field's change handler.

#include <spieltafel/spieltafel.h>

#include "zahl.h"

namespace spieltafel {

void Spieltafel::aendereZoom(const std::string& text) {
    // The handler writes into the zoom field and refreshes the window: with a window, that happens
    // on the window's own thread, whichever thread asked.
    if (Fenster != nullptr) {
        Fenster->Ausfuehren([&] { aendereZoomHier(text); });
    } else {
        aendereZoomHier(text);
    }
}

void Spieltafel::aendereZoomHier(const std::string& text) {
    const ZoomErgebnis ergebnis = ZoomRegel(text, Zoom());
    spieltafel::Zoomfeld* feld = Mal->Zoomfeld();
    if (ergebnis.angenommen) {
        {
            std::lock_guard lock(zoomSperre);
            zoom = ergebnis.zoom;
        }
        Mal->setzeZoom(ergebnis.zoom);
    }
    // Writing a text that differs runs this handler again at once, with that text: the chain ends
    // when a run finds the field already showing what it would write.
    if (feld != nullptr) {
        feld->SetzeText(ergebnis.feldtext);
    }
    if (ergebnis.angenommen && Fenster != nullptr) {
        Fenster->AktualisiereInhalt();
    }
}

}  // namespace spieltafel
