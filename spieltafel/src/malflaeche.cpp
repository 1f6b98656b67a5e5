/*
 * Keeps the figures of a drawing board, draws them into a shared matrix and turns pointer, wheel
 * and key events into calls on registered receivers. Events and pixels come in screen units;
 * dividing by the zoom turns them into board cells. The lists, the matrix, the zoom and the drag
 * state are guarded by one lock, which is let go before a receiver, key listener or zoom field is
 * called and taken again to store the outcome. Readers take the matrix and zoom as a snapshot, so
 * writers replace or copy a matrix that someone else still holds.
 */
#include <spieltafel/kreis.h>
#include <spieltafel/malflaeche.h>
#include <spieltafel/rechteck.h>
#include <spieltafel/text.h>

#include <cmath>
#include <limits>

#include "breit.h"

namespace spieltafel {

namespace {

// a - b, held at the ends of the 64-bit range: a figure dragged from far off the board must not
// wrap around to the other side.
std::int64_t abstand(std::int64_t a, std::int64_t b) noexcept { return (Breit(a) - b).begrenzt(); }

}  // namespace

// Divides by the zoom and cuts off the fraction: at zoom 2 the pixels 6 and 7 both give cell 3.
// Cutting toward zero also puts pixels less than one cell left of or above the board into cell 0,
// for example -1 at zoom 2.
std::int64_t Brettpunkt(float p, float zoom) noexcept {
    const float q = p / zoom;
    // Truncation toward zero; a quotient beyond the 64-bit range (or NaN) saturates instead of
    // being undefined. Such positions are far off the board either way.
    constexpr float grenze = 9223372036854775808.0F;  // 2^63, exact in float
    // Written as a negation so that not-a-number, for which every comparison is false, lands in
    // this branch too.
    if (!(q < grenze)) {
        return std::isnan(q) ? 0 : std::numeric_limits<std::int64_t>::max();
    }
    // Strictly less, because -2^63 itself is a valid int64_t and converts exactly.
    if (q < -grenze) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(q);
}

std::uint16_t Pixelfarbe(const Bildstand& stand, std::int64_t xx, std::int64_t yy) noexcept {
    if (!stand.Matrix) {
        return Schwarz;
    }
    const std::int64_t x = Brettpunkt(static_cast<float>(xx), stand.Zoom);
    const std::int64_t y = Brettpunkt(static_cast<float>(yy), stand.Zoom);
    if (stand.Matrix->Gesetzt(x, y)) {
        return Schwarz;
    }
    // The frame is one board cell wide, not one pixel, so it grows with the zoom. It is computed
    // here and needs no cells set in the matrix.
    if (x == 0 || x == BrettBreite - 1 || y == 0 || y == BrettHoehe - 1) {
        return Schwarz;
    }
    return Weiss;
}

Malflaeche::Malflaeche() : matrix(NewMatrix()) {}

std::shared_ptr<Malflaeche> NewMalflaeche() { return std::make_shared<Malflaeche>(); }

void Malflaeche::SetzeRaster(spieltafel::Raster* ras) {
    std::lock_guard lock(sperre);
    raster = ras;
}

void Malflaeche::SetzeZoomfeld(spieltafel::Zoomfeld* wis) {
    std::lock_guard lock(sperre);
    zoomfeld = wis;
}

void Malflaeche::Hinzu(std::shared_ptr<Geo> o) {
    if (!o) {
        return;
    }
    std::lock_guard lock(sperre);
    // The figure is recorded even while drawing is off; the next full redraw then picks it up from
    // the list.
    objekte.push_back(o);
    if (!zeichnenAn) {
        return;
    }
    // A picture being built holds the matrix too; draw into a copy then, so a reader never sees a
    // cell change under it. Readers take their reference under this lock, so the count is never
    // too low.
    if (matrix.use_count() > 1) {
        matrix = std::make_shared<spieltafel::Matrix>(*matrix);
    }
    o->Zeichnen(*matrix);
    repaintGesperrt();
}

void Malflaeche::NeuesRechteck(std::int64_t x, std::int64_t y, std::int64_t b, std::int64_t h) {
    Hinzu(NewRechteck(x, y, b, h));
}

void Malflaeche::NeuerText(std::int64_t x, std::int64_t y, std::string text) {
    Hinzu(NewText(x, y, std::move(text)));
}

// Draws the plain objects first and the movable figures after them, each in order of registration.
// The callers hold the lock, since both lists are walked here.
void Malflaeche::alleZeichnenIn(spieltafel::Matrix& ziel) const {
    for (const auto& o : objekte) {
        o->Zeichnen(ziel);
    }
    for (const auto& v : klickbar) {
        v->Objekt->Zeichnen(ziel);
    }
}

// Draws over what the matrix already holds: nothing is cleared, and neither the drawing switch nor
// the raster is touched. NeuZeichen is the way to a fresh picture.
void Malflaeche::AlleZeichnen() {
    std::lock_guard lock(sperre);
    if (matrix.use_count() > 1) {
        matrix = std::make_shared<spieltafel::Matrix>(*matrix);
    }
    alleZeichnenIn(*matrix);
}

// The caller must hold the lock. Starting from a new matrix is what removes a moved figure from
// its old place, and a reader still holding the former matrix keeps an unchanged picture. Drawing
// is switched on as a side effect.
void Malflaeche::neuZeichnenGesperrt() {
    zeichnenAn = true;
    // The new matrix is filled before anyone can see it: the lock is held until it is complete.
    matrix = NewMatrix();
    alleZeichnenIn(*matrix);
    repaintGesperrt();
}

void Malflaeche::NeuZeichen() {
    std::lock_guard lock(sperre);
    neuZeichnenGesperrt();
}

void Malflaeche::repaintGesperrt() const {
    if (raster != nullptr) {
        raster->Auffrischen();
    }
}

void Malflaeche::Repaint() {
    std::lock_guard lock(sperre);
    repaintGesperrt();
}

// Takes a new snapshot, and so the lock, for each single pixel; Pixelfarbe with one shared
// Aufnahme gives the same colour rule for a whole picture.
std::uint16_t Malflaeche::zeichnen(std::int64_t xx, std::int64_t yy, std::int64_t /*w*/, std::int64_t /*h*/) const {
    return Pixelfarbe(Aufnahme(), xx, yy);
}

void Malflaeche::NeuesElementHinzu(std::shared_ptr<MausInterface> quelle, std::string name, std::shared_ptr<Geo> g) {
    if (!g) {
        return;
    }
    auto eintrag = NewVerschiebbar(std::move(g), std::move(name), std::move(quelle));
    std::lock_guard lock(sperre);
    klickbar.push_back(std::move(eintrag));
    if (zeichnenAn) {
        neuZeichnenGesperrt();
    }
}

void Malflaeche::NeuerKreisInteraktiv(std::shared_ptr<MausInterface> quelle, std::string name, std::int64_t x,
                                      std::int64_t y, std::int64_t r) {
    NeuesElementHinzu(std::move(quelle), std::move(name), NewKreis(x, y, r));
}

// Reports a press followed at once by a release to the receiver of the figure hit, ignoring both
// answers. The shared pointer keeps the entry alive once the lock is released.
void Malflaeche::Tapped(Zeigerereignis e) {
    std::shared_ptr<Verschiebbar> getroffen;
    {
        std::lock_guard lock(sperre);
        if (dragging) {
            // The first tap after a drag only frees the surface.
            dragging = false;
            return;
        }
        const std::int64_t bx = Brettpunkt(e.X, zoom);
        const std::int64_t by = Brettpunkt(e.Y, zoom);
        // The figure registered last is on top for a tap.
        for (auto it = klickbar.rbegin(); it != klickbar.rend(); ++it) {
            if ((*it)->Objekt->IstEnthalten(bx, by)) {
                getroffen = *it;
                // With overlapping entries 0, 1 and 2 the tap goes to 2, whereas Dragged would
                // grip 0.
                break;
            }
        }
    }
    if (!getroffen || !getroffen->Empfaenger) {
        return;
    }
    const auto& fig = *getroffen->Objekt;
    getroffen->Empfaenger->MitMausAngeklickt(getroffen->Name, fig.GetX(), fig.GetY());
    getroffen->Empfaenger->MitMausLosgelassen(getroffen->Name, fig.GetX(), fig.GetY());
}

void Malflaeche::TappedSecondary(Zeigerereignis /*e*/) {}

// The first call grips a figure without moving it; later calls move the gripped one. Each step
// asks the receiver first, with the position the figure has before the move, and a false answer
// leaves everything as it was.
void Malflaeche::Dragged(Zeigerereignis e) {
    std::shared_ptr<Verschiebbar> kandidat;
    bool greifen = false;
    std::int64_t bx = 0;
    std::int64_t by = 0;
    {
        std::lock_guard lock(sperre);
        if (dragging) {
            // A running drag stays with its figure and does no hit test, so a fast pointer that
            // leaves the outline does not lose it.
            kandidat = selektiert;
        } else {
            greifen = true;
            bx = Brettpunkt(e.X, zoom);
            by = Brettpunkt(e.Y, zoom);
            // Every entry is tested and each hit replaces the last: the earliest registration wins.
            for (auto it = klickbar.rbegin(); it != klickbar.rend(); ++it) {
                if ((*it)->Objekt->IstEnthalten(bx, by)) {
                    kandidat = *it;
                }
            }
        }
    }
    if (!kandidat || !kandidat->Empfaenger) {
        return;
    }
    Geo& fig = *kandidat->Objekt;
    if (greifen) {
        if (!kandidat->Empfaenger->MitMausAngeklickt(kandidat->Name, fig.GetX(), fig.GetY())) {
            // A refused grip leaves dragging unset, so the next drag event searches and asks
            // again.
            return;
        }
        std::lock_guard lock(sperre);
        dragging = true;
        dragEv = e;
        selektiert = kandidat;
        // Remembers where inside the figure it was gripped, in board cells, so that it does not
        // jump to the pointer. Gripped at 103 with its X at 100, the offset is 3; a pointer at
        // cell 150 later puts it at 147.
        dragX = abstand(bx, fig.GetX());
        dragY = abstand(by, fig.GetY());
        if (zeichnenAn) {
            neuZeichnenGesperrt();
        }
        return;
    }
    if (!kandidat->Empfaenger->MitMausVerschoben(kandidat->Name, fig.GetX(), fig.GetY())) {
        return;
    }
    std::lock_guard lock(sperre);
    fig.SetX(abstand(Brettpunkt(e.X, zoom), dragX));
    fig.SetY(abstand(Brettpunkt(e.Y, zoom), dragY));
    dragEv = e;
    if (zeichnenAn) {
        neuZeichnenGesperrt();
    }
}

// Asks the receiver to accept the release and, if it does, settles the figure at the last
// remembered pointer position. The dragging flag stays set: until a tap clears it, further drag
// events go on with the same figure.
void Malflaeche::DragEnd() {
    std::shared_ptr<Verschiebbar> gewaehlt;
    {
        std::lock_guard lock(sperre);
        if (!dragging || !selektiert) {
            return;
        }
        gewaehlt = selektiert;
    }
    if (!gewaehlt->Empfaenger) {
        return;
    }
    Geo& fig = *gewaehlt->Objekt;
    if (!gewaehlt->Empfaenger->MitMausLosgelassen(gewaehlt->Name, fig.GetX(), fig.GetY())) {
        return;
    }
    std::lock_guard lock(sperre);
    if (dragEv) {
        // The remembered position is converted again with the zoom as it is now.
        fig.SetX(abstand(Brettpunkt(dragEv->X, zoom), dragX));
        // Only the pointer is rescaled, the offset stays in cells: pixel 150 with offset 3 gives
        // 147 at zoom 1 but 72 at zoom 2.
        fig.SetY(abstand(Brettpunkt(dragEv->Y, zoom), dragY));
    }
    if (zeichnenAn) {
        neuZeichnenGesperrt();
    }
}

void Malflaeche::Scrolled(Scrollereignis e) {
    spieltafel::Zoomfeld* feld = nullptr;
    {
        std::lock_guard lock(sperre);
        // Only the pointer is read under the lock. setzeZoom takes the same lock, so the field is
        // told after it is released.
        feld = zoomfeld;
    }
    if (feld != nullptr) {
        feld->MeldeAenderung(e.DY > 0 ? "minus" : "plus");
    }
}

void Malflaeche::taste(const Tastenereignis& e) {
    // Listeners may add listeners; they are called from a copy, with the lock released.
    for (const auto& hoerer : Tasteninteressiert()) {
        hoerer->TasteGedrueckt(e.Name);
    }
}

void Malflaeche::KeyDown(const Tastenereignis& e) { taste(e); }
void Malflaeche::KeyUp(const Tastenereignis& /*e*/) {}
void Malflaeche::TypedKey(const Tastenereignis& /*e*/) {}
void Malflaeche::TypedRune(char32_t /*r*/) {}
void Malflaeche::FocusGained() {}
void Malflaeche::FocusLost() {}

void Malflaeche::WillTasteninfo(std::shared_ptr<TastaturInterface> listener) {
    if (!listener) {
        return;
    }
    std::lock_guard lock(sperre);
    tasteninteressiert.push_back(std::move(listener));
}

// Only stores the value; a new picture needs a separate Repaint. The matrix holds board cells and
// does not depend on the zoom.
void Malflaeche::setzeZoom(float z) {
    std::lock_guard lock(sperre);
    zoom = z;
}

// The returned reference raises the use count, which makes the next Hinzu or AlleZeichnen work on
// a copy for as long as the caller keeps it.
std::shared_ptr<const spieltafel::Matrix> Malflaeche::Matrix() const {
    std::lock_guard lock(sperre);
    return matrix;
}

// Matrix and zoom are read under one lock, so they belong together; separate calls to Matrix and
// Zoom could straddle a change.
Bildstand Malflaeche::Aufnahme() const {
    std::lock_guard lock(sperre);
    return Bildstand{matrix, zoom};
}

// Copies the list, not the figures: later additions do not show in it, but the figures are shared
// with the board.
std::vector<std::shared_ptr<Geo>> Malflaeche::Objekte() const {
    std::lock_guard lock(sperre);
    return objekte;
}

std::vector<std::shared_ptr<TastaturInterface>> Malflaeche::Tasteninteressiert() const {
    std::lock_guard lock(sperre);
    return tasteninteressiert;
}

std::vector<std::shared_ptr<Verschiebbar>> Malflaeche::Klickbar() const {
    std::lock_guard lock(sperre);
    return klickbar;
}

std::shared_ptr<Verschiebbar> Malflaeche::Selektiert() const {
    std::lock_guard lock(sperre);
    return selektiert;
}

bool Malflaeche::Dragging() const {
    std::lock_guard lock(sperre);
    return dragging;
}

std::int64_t Malflaeche::DragX() const {
    std::lock_guard lock(sperre);
    return dragX;
}

std::int64_t Malflaeche::DragY() const {
    std::lock_guard lock(sperre);
    return dragY;
}

std::optional<Zeigerereignis> Malflaeche::DragEv() const {
    std::lock_guard lock(sperre);
    return dragEv;
}

float Malflaeche::Zoom() const {
    std::lock_guard lock(sperre);
    return zoom;
}

bool Malflaeche::Zeichnen() const {
    std::lock_guard lock(sperre);
    return zeichnenAn;
}

spieltafel::Zoomfeld* Malflaeche::Zoomfeld() const {
    std::lock_guard lock(sperre);
    return zoomfeld;
}

}  // namespace spieltafel
