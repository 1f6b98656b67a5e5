#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <spieltafel/detail/sperre.h>
#include <spieltafel/geo.h>
#include <spieltafel/kreis.h>
#include <spieltafel/matrix.h>
#include <spieltafel/punkt.h>
#include <spieltafel/rechteck.h>
#include <spieltafel/tastatur.h>
#include <spieltafel/text.h>
#include <spieltafel/verschiebbar.h>
#include <spieltafel/vollkreis.h>
#include <spieltafel/vollrechteck.h>
#include <spieltafel/zeiger.h>

namespace spieltafel {

class Linie;

/// A pointer position relative to the surface's top-left corner, in logical units.
struct Zeigerereignis {
    float X = 0;
    float Y = 0;
};

/// A board cell: column X, row Y.
struct Brettstelle {
    std::int64_t X = 0;
    std::int64_t Y = 0;
};

/// 16-bit grey values of the picture.
inline constexpr std::uint16_t Schwarz = 0;
inline constexpr std::uint16_t Weiss = 65535;

/// Whether board cell (x, y) belongs to the frame drawn around the board: columns 0 and 399 in
/// every row, rows 0 and 499 in every column.
[[nodiscard]] constexpr bool IstRahmen(std::int64_t x, std::int64_t y) noexcept {
    return x == 0 || x == BrettBreite - 1 || y == 0 || y == BrettHoehe - 1;
}

// What the window and the picture builder hand the surface, and what they take from it (the
// library's own side, see Flaechenseite).
class Raster;
class Zoomfeld;
struct Scrollereignis;
struct Tastenereignis;
struct Bildstand;
struct Zellstand;
enum class Zeigerart;

// The surface's book of its cells (spieltafel/src/flaeche/zellbuch.h).
class Zellbuch;

/// The drawing surface: its figures and its picture, and the keys and the pointer as a program
/// asks for them.
///
/// Every operation may be called from any thread; one lock guards the lists, the matrix and
/// the drag state, and no receiver or listener is ever called while it is held. A program usually
/// reaches it through the board (`Spieltafel`), which offers the same placing operations.
class Malflaeche {
public:
    Malflaeche(const Malflaeche&) = delete;
    Malflaeche& operator=(const Malflaeche&) = delete;

    // ---- Placing figures: drawn on top of the picture at once ---------------------------------

    /// Adds a plain figure and, while drawing is on, draws it into the current picture.
    void Hinzu(std::shared_ptr<Geo> o);
    /// Adds a rectangle outline from (x, y) to (x + b, y + h) and gives it back.
    std::shared_ptr<Rechteck> NeuesRechteck(std::int64_t x, std::int64_t y, std::int64_t b, std::int64_t h);
    /// Adds a text whose glyphs sit in the eight rows above y and gives it back.
    std::shared_ptr<Text> NeuerText(std::int64_t x, std::int64_t y, std::string text);
    /// Adds a single cell and gives it back.
    std::shared_ptr<Punkt> NeuerPunkt(std::int64_t x, std::int64_t y);
    /// Adds a circle outline whose enclosing square has its top-left corner at (x, y).
    std::shared_ptr<Kreis> NeuerKreis(std::int64_t x, std::int64_t y, std::int64_t r);
    /// Adds the line from (x1, y1) to (x2, y2), both ends included.
    std::shared_ptr<Linie> NeueLinie(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2);
    /// Adds a filled rectangle: every cell from (x, y) to (x + b, y + h).
    std::shared_ptr<Vollrechteck> NeuesVollrechteck(std::int64_t x, std::int64_t y, std::int64_t b, std::int64_t h);
    /// Adds a filled circle: its outline and every cell inside; (x, y) as for the outline.
    std::shared_ptr<Vollkreis> NeuerVollkreis(std::int64_t x, std::int64_t y, std::int64_t r);

    // ---- Figures that the pointer taps and drags: each registration redraws the board ---------

    /// Registers g as clickable and draggable under name, with quelle as its receiver.
    void NeuesElementHinzu(std::shared_ptr<MausInterface> quelle, std::string name, std::shared_ptr<Geo> g);
    /// Registers a new circle (x, y, r) as clickable and draggable and gives it back.
    std::shared_ptr<Kreis> NeuerKreisInteraktiv(std::shared_ptr<MausInterface> quelle, std::string name, std::int64_t x,
                                                std::int64_t y, std::int64_t r);
    std::shared_ptr<Rechteck> NeuesRechteckInteraktiv(std::shared_ptr<MausInterface> quelle, std::string name,
                                                      std::int64_t x, std::int64_t y, std::int64_t b, std::int64_t h);
    std::shared_ptr<Punkt> NeuerPunktInteraktiv(std::shared_ptr<MausInterface> quelle, std::string name, std::int64_t x,
                                                std::int64_t y);
    std::shared_ptr<Text> NeuerTextInteraktiv(std::shared_ptr<MausInterface> quelle, std::string name, std::int64_t x,
                                              std::int64_t y, std::string text);
    std::shared_ptr<Linie> NeueLinieInteraktiv(std::shared_ptr<MausInterface> quelle, std::string name, std::int64_t x1,
                                               std::int64_t y1, std::int64_t x2, std::int64_t y2);
    std::shared_ptr<Vollrechteck> NeuesVollrechteckInteraktiv(std::shared_ptr<MausInterface> quelle, std::string name,
                                                              std::int64_t x, std::int64_t y, std::int64_t b,
                                                              std::int64_t h);
    std::shared_ptr<Vollkreis> NeuerVollkreisInteraktiv(std::shared_ptr<MausInterface> quelle, std::string name,
                                                        std::int64_t x, std::int64_t y, std::int64_t r);

    // ---- Changing what is on the board: each shows the change with a full redraw ---------------

    /// Takes the figure off the board (plain or registered); false when it is not on this board. A
    /// gesture under way on it ends quietly: its receiver is not asked again.
    bool LoescheObjekt(const std::shared_ptr<Geo>& figur);
    /// Moves the figure's (X, Y) to (x, y) and redraws, in one step; false when it is not on this
    /// board (it is then left where it is).
    bool VerschiebeObjektNach(const std::shared_ptr<Geo>& figur, std::int64_t x, std::int64_t y);
    /// Replaces the content of a text on this board and redraws; false when it is not on this board.
    bool AendereText(const std::shared_ptr<Text>& text, std::string neu);
    /// Whether the boxes of two figures on this board (the smallest rectangles holding every cell
    /// each draws, on the board or off it) share a cell; false when either is not on this board or
    /// draws nothing.
    [[nodiscard]] bool Beruehrt(const std::shared_ptr<Geo>& a, const std::shared_ptr<Geo>& b) const;
    /// Takes every figure off the board and ends any gesture: the blank board. Listeners and zoom stay.
    void Abwischen();
    /// Holds drawing (false) or resumes it with one full redraw (true). While it is held, figures
    /// are added, moved, removed and retexted, but nothing is drawn or repainted.
    void SetZeichnen(bool an);

    /// Adds a keyboard listener.
    void WillTasteninfo(std::shared_ptr<TastaturInterface> listener);
    /// Whether the key with this board name is held down now.
    [[nodiscard]] bool TasteUnten(const std::string& name) const;
    /// Whether the key with this board name was pressed since the last time this was asked for it
    /// (since the surface was made, the first time).
    bool TasteGedrueckt(const std::string& name);
    /// The name of the oldest key press not taken yet, or "" when there is none; the last
    /// TastenImVorrat presses are kept.
    std::string NaechsteTaste();
    /// How many key presses NaechsteTaste keeps: when one more comes, the oldest goes.
    static constexpr std::size_t TastenImVorrat = 64;

    // ---- The pointer anywhere on the board -------------------------------------------------

    /// Adds a pointer listener.
    void WillZeigerinfo(std::shared_ptr<ZeigerInterface> listener);
    /// The board cell where the pointer last was over the board region; (0, 0) before it ever was.
    [[nodiscard]] Brettstelle Maus() const;
    /// Whether the primary button is held.
    [[nodiscard]] bool MausUnten() const;

    /// Holds every drag of the figure to the box from (x0, y0) to (x1, y1), both included (the
    /// corners in either order): no drag step and no release puts its (X, Y) outside. The grab
    /// offset is kept; each step puts the figure at the point of the box nearest to where the
    /// pointer would put it. A second call replaces the box; false when it is not on this board.
    bool Begrenze(const std::shared_ptr<Geo>& figur, std::int64_t x0, std::int64_t y0, std::int64_t x1,
                  std::int64_t y1);

    /// Draws every figure into the current matrix (plain ones first, then the registered ones).
    void AlleZeichnen();
    /// Full redraw: a fresh white matrix, every figure drawn again, a repaint.
    void NeuZeichen();
    /// Asks the raster to show the picture anew.
    void Repaint();

    // Readers of the fields; each gives a consistent copy taken under the lock. A matrix handed out
    // is never written again: the next change draws into a copy.
    [[nodiscard]] std::shared_ptr<const spieltafel::Matrix> Matrix() const;
    [[nodiscard]] std::vector<std::shared_ptr<Geo>> Objekte() const;
    [[nodiscard]] std::vector<std::shared_ptr<TastaturInterface>> Tasteninteressiert() const;
    [[nodiscard]] std::vector<std::shared_ptr<Verschiebbar>> Klickbar() const;
    [[nodiscard]] std::shared_ptr<Verschiebbar> Selektiert() const;
    [[nodiscard]] bool Dragging() const;
    [[nodiscard]] std::int64_t DragX() const;
    [[nodiscard]] std::int64_t DragY() const;
    [[nodiscard]] std::optional<Zeigerereignis> DragEv() const;
    [[nodiscard]] float Zoom() const;
    [[nodiscard]] bool Zeichnen() const;

protected:
    // The window's side: the toolkit's handlers, the raster and the zoom field it binds, the
    // picture builder's copies. The library reaches it through Flaechenseite, of which every
    // surface is one (NewMalflaeche makes them), so a program sees only what it calls.
    Malflaeche();
    ~Malflaeche();

    /// A pointer event at e (logical units): every pointer listener hears it, first to last, in
    /// board cells at the current zoom, when it lies over the board region (ueberBrett); beyond it,
    /// a move when some button is held after it (knopfGehalten) and a release when the primary
    /// button was down. linksGehalten: whether the primary button is held after the event.
    void Zeiger(Zeigerart art, Zeigerereignis e, bool ueberBrett, bool knopfGehalten, bool linksGehalten);

    /// Binds the raster whose refresh Repaint asks for.
    void SetzeRaster(spieltafel::Raster* ras);
    /// Binds the zoom field whose change handler Scrolled calls; unbinding (null) waits until no
    /// thread still calls into the field.
    void SetzeZoomfeld(spieltafel::Zoomfeld* wis);
    /// Sets the zoom that drawing and pointer handling use (the board's zoom handler calls it).
    void setzeZoom(float zoom);

    /// A tap (primary button released without a drag).
    void Tapped(Zeigerereignis e);
    /// A secondary tap; does nothing.
    void TappedSecondary(Zeigerereignis e);
    /// One drag step: grabs a figure at the first step, moves the grabbed one at every later step.
    /// Until a figure is grabbed, it is looked for at the step's own board point.
    void Dragged(Zeigerereignis e);
    /// One drag step of a drag whose press lay on board cell druck (converted at the zoom of the
    /// press): until a figure is grabbed, the figure is looked for at druck and the grab offset is
    /// taken from there, so a quick first move that leaves the pressed figure still grabs it.
    void Dragged(Zeigerereignis e, Brettstelle druck);
    /// The end of a drag.
    void DragEnd();

    /// One zoom step from the wheel: "minus" for DY > 0, "plus" otherwise.
    void Scrolled(Scrollereignis e);
    /// Hands the key's name to every listener, first to last.
    void taste(const Tastenereignis& e);
    /// A key press while the surface holds the focus: calls taste.
    void KeyDown(const Tastenereignis& e);
    /// These do nothing.
    void KeyUp(const Tastenereignis& e);
    void TypedKey(const Tastenereignis& e);
    void TypedRune(char32_t r);
    void FocusGained();
    void FocusLost();
    /// The window saw the key go down (true) or up (false); TasteUnten answers from this.
    void HalteTaste(const std::string& name, bool unten);
    /// The window lost the focus: every key counts as released.
    void LasseTastenLos();

    /// Hands every pointer decision to spur as one line of text (none: no trace).
    void SetzeSpur(std::function<void(const std::string&)> spur);

    /// The pixel callback: the colour of raster pixel (xx, yy); w and h are not used.
    [[nodiscard]] std::uint16_t zeichnen(std::int64_t xx, std::int64_t yy, std::int64_t w, std::int64_t h) const;
    /// Copies the current cells into ziel and gives the zoom, taken together; the surface's own
    /// matrix is not handed out, so figures added later are drawn into it in place.
    float KopiereZellen(spieltafel::Matrix& ziel) const;
    /// Brings ziel, a copy of the cells as of change number seit (0: no copy yet), up to the cells
    /// now by copying only the cells changed since; gives the zoom, the number now and that box.
    Zellstand KopiereAenderungen(spieltafel::Matrix& ziel, std::uint64_t seit) const;
    /// Draws every figure on the board, as it is now, into ziel: the straightforward full redraw
    /// (plain figures, then the registered ones), against which the surface's own cells are checked.
    void ZeichneVollIn(spieltafel::Matrix& ziel) const;

    /// The current matrix and the zoom, taken together, for one picture.
    [[nodiscard]] Bildstand Aufnahme() const;
    /// The bound zoom field, if any.
    [[nodiscard]] spieltafel::Zoomfeld* Zoomfeld() const;

private:
    // A grab offset: the pointer's board point less the figure's position. It may lie beyond the
    // 64-bit range (a figure far off the board grabbed on it), so it is kept in 128 bits as two halves.
    struct Versatz {
        std::uint64_t hoch = 0;
        std::uint64_t tief = 0;
    };

    // A drag step, with the press that began the drag where the front end knows it.
    void ziehschritt(Zeigerereignis e, std::optional<Brettstelle> druck) SPIELTAFEL_EXCLUDES(sperre);
    // The first step of a drag: which figure under the press (or, without one, under the step)
    // the drag grabs, if its receiver lets it.
    void greife(Zeigerereignis e, std::optional<Brettstelle> druck) SPIELTAFEL_EXCLUDES(sperre);
    // A later step: the grabbed figure follows the pointer, if its receiver lets it.
    void ziehe(Zeigerereignis e, const std::shared_ptr<Verschiebbar>& gewaehlt) SPIELTAFEL_EXCLUDES(sperre);
    // Where the pointer's board point less the grab offset lies, held to the figure's box if it has
    // one; the caller holds the lock.
    [[nodiscard]] Brettstelle zielNachZeigerGesperrt(Zeigerereignis e, const Geo& fig) const
        SPIELTAFEL_REQUIRES(sperre);
    // Places the selected figure there; for a figure of the program's own kind the lock is let go
    // meanwhile, as its code sets the place.
    void setzeNachZeiger(const std::shared_ptr<Verschiebbar>& gewaehlt, Zeigerereignis e) SPIELTAFEL_REQUIRES(sperre);
    // The figure's place, read without the lock.
    [[nodiscard]] std::pair<std::int64_t, std::int64_t> ort(const Geo& fig) const SPIELTAFEL_EXCLUDES(sperre);
    // The registration hit at (bx, by): the earliest or the latest registered; anzahl is how many
    // there are. A figure of the program's own kind is tested without the lock, supervised.
    [[nodiscard]] std::shared_ptr<Verschiebbar> trifft(std::int64_t bx, std::int64_t by, bool ersteRegistrierung,
                                                       std::size_t& anzahl) const SPIELTAFEL_EXCLUDES(sperre);
    // A call into the code of a figure of the program's own kind, without the lock: an exception
    // is told once per figure and operation and counts as false.
    template <class Funktion>
    bool eigenerAufruf(const Geo& g, const char* operation, Funktion&& f) const noexcept SPIELTAFEL_EXCLUDES(sperre);
    // The cells a figure of the program's own kind draws, drawn without the lock.
    [[nodiscard]] std::vector<std::uint32_t> zeichneEigene(const Geo& g) const SPIELTAFEL_EXCLUDES(sperre);
    // Before a redraw is carried out: the figures of the program's own kinds draw themselves with
    // the lock let go meanwhile (only when a redraw is pending unless auchOhneAusstehendes).
    void zeichneEigeneVorGesperrt(bool auchOhneAusstehendes = false) const SPIELTAFEL_REQUIRES(sperre);
    // Registers and gives back the figure.
    template <class Figur>
    std::shared_ptr<Figur> registriere(std::shared_ptr<MausInterface> quelle, std::string name,
                                       std::shared_ptr<Figur> g);
    // Tells the first circle or rectangle of a negative size placed on this board (name: the
    // registration's), without the lock.
    void meldeNegativeGroesse(const Geo& g, const std::string* name) SPIELTAFEL_EXCLUDES(sperre);
    // Whether the figure is on this board, plain or registered; the caller holds the lock.
    [[nodiscard]] bool aufDemBrettGesperrt(const Geo* figur) const SPIELTAFEL_REQUIRES(sperre);
    // Ends any gesture on the figure (null: on any figure); the caller holds the lock.
    void vergissGesteGesperrt(const Geo* figur) SPIELTAFEL_REQUIRES(sperre);
    // Carries out a full redraw that was asked for but not yet needed; the caller holds the lock.
    void zeichneAusstehendGesperrt() const SPIELTAFEL_REQUIRES(sperre);
    // Full redraw: asked for now, carried out when the cells are next read; the caller holds the lock.
    void neuZeichnenGesperrt() SPIELTAFEL_REQUIRES(sperre);
    // Repaint request; the caller holds the lock (the raster only posts a request).
    void repaintGesperrt() const SPIELTAFEL_REQUIRES(sperre);
    // Tells a key name no key has, once per operation and name; folge says what that means there.
    void meldeTastenname(const char* operation, const std::string& name, const char* folge) const;
    // Whether pointer decisions are traced, and hands one line to the trace; without the lock.
    [[nodiscard]] bool spurAn() const noexcept { return spurGesetzt.load(std::memory_order_relaxed); }
    void spure(const std::string& zeile) const SPIELTAFEL_EXCLUDES(sperre);

    // The surface's lock (row 4 of the lock order in docs/faeden.md); it guards every field below
    // that names it. The order is written on the locks: zoomfeldBindung before it, eigeneFehlerSperre
    // after it, the board's own locks (spieltafel.h) and the cell book's (zellbuch.h) on theirs.
    mutable detail::Sperre sperre;
    spieltafel::Raster* raster SPIELTAFEL_GUARDED_BY(sperre) = nullptr;
    // The current cells and what they were drawn from. A reader carries out a pending redraw and
    // marks the matrix as handed out; neither changes what the surface shows.
    std::unique_ptr<Zellbuch> buch SPIELTAFEL_PT_GUARDED_BY(sperre);
    mutable bool neuZuZeichnen SPIELTAFEL_GUARDED_BY(sperre) = false;
    std::vector<std::shared_ptr<Geo>> objekte SPIELTAFEL_GUARDED_BY(sperre);
    std::vector<std::shared_ptr<TastaturInterface>> tasteninteressiert SPIELTAFEL_GUARDED_BY(sperre);
    std::vector<std::shared_ptr<Verschiebbar>> klickbar SPIELTAFEL_GUARDED_BY(sperre);
    std::vector<std::string> gehalteneTasten SPIELTAFEL_GUARDED_BY(sperre);
    // The key names pressed since the program last asked for each, and the presses it has not taken.
    std::set<std::string> gedruecktSeitFrage SPIELTAFEL_GUARDED_BY(sperre);
    std::deque<std::string> tastenVorrat SPIELTAFEL_GUARDED_BY(sperre);
    std::vector<std::shared_ptr<ZeigerInterface>> zeigerinteressiert SPIELTAFEL_GUARDED_BY(sperre);
    Brettstelle maus SPIELTAFEL_GUARDED_BY(sperre);
    bool mausUnten SPIELTAFEL_GUARDED_BY(sperre) = false;
    // The boxes that drags of figures are held to.
    std::map<const Geo*, Zellkasten> haltekaesten SPIELTAFEL_GUARDED_BY(sperre);
    std::shared_ptr<Verschiebbar> selektiert SPIELTAFEL_GUARDED_BY(sperre);
    bool dragging SPIELTAFEL_GUARDED_BY(sperre) = false;
    // A drag is under way between its first step and its end; set when the figure it moves was
    // taken off the board, so that its remaining steps move nothing.
    bool zugLaeuft SPIELTAFEL_GUARDED_BY(sperre) = false;
    bool zugVerworfen SPIELTAFEL_GUARDED_BY(sperre) = false;
    Versatz dragX SPIELTAFEL_GUARDED_BY(sperre);
    Versatz dragY SPIELTAFEL_GUARDED_BY(sperre);
    std::optional<Zeigerereignis> dragEv SPIELTAFEL_GUARDED_BY(sperre);
    float zoom SPIELTAFEL_GUARDED_BY(sperre) = 1.0F;
    spieltafel::Zoomfeld* zoomfeld SPIELTAFEL_GUARDED_BY(sperre) = nullptr;
    // Held shared while the surface calls into the bound zoom field, exclusively to bind it: the
    // field may go right after it was unbound.
    mutable detail::GeteilteSperre zoomfeldBindung SPIELTAFEL_ACQUIRED_BEFORE(sperre);
    bool zeichnenAn SPIELTAFEL_GUARDED_BY(sperre) = true;
    std::atomic<bool> spurGesetzt{false};
    // Mistakes that compile but do nothing are told once per board.
    std::atomic<bool> doppeltGemeldet{false};
    std::atomic<bool> groesseGemeldet{false};
    // The wrong key names told so far, with the operation they were given to: each is told once.
    mutable detail::Sperre tastennamenSperre;
    mutable std::set<std::string> gemeldeteTastennamen SPIELTAFEL_GUARDED_BY(tastennamenSperre);
    std::function<void(const std::string&)> spur SPIELTAFEL_GUARDED_BY(sperre);
    // The faults of the program's own figures told so far: each figure's once per operation.
    mutable detail::Sperre eigeneFehlerSperre SPIELTAFEL_ACQUIRED_AFTER(sperre);
    mutable std::set<std::pair<const Geo*, std::string>> eigeneFehler SPIELTAFEL_GUARDED_BY(eigeneFehlerSperre);

    // They write the order of their own locks against this one's (docs/faeden.md).
    friend class Spieltafel;
    friend class Zellbuch;
};

/// A new surface: a white matrix, zoom 1, drawing on, every list empty.
std::shared_ptr<Malflaeche> NewMalflaeche();

}  // namespace spieltafel
