#pragma once

// The one header a program includes: the board and every figure it can place.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <spieltafel/detail/sperre.h>
#include <spieltafel/geo.h>
#include <spieltafel/kreis.h>
#include <spieltafel/linie.h>
#include <spieltafel/malflaeche.h>
#include <spieltafel/matrix.h>
#include <spieltafel/punkt.h>
#include <spieltafel/rechteck.h>
#include <spieltafel/tastatur.h>
#include <spieltafel/text.h>
#include <spieltafel/uhrzeit.h>
#include <spieltafel/verschiebbar.h>
#include <spieltafel/vollkreis.h>
#include <spieltafel/vollrechteck.h>
#include <spieltafel/zeiger.h>

namespace spieltafel {

class Spieltafel;

/// Opens the window, runs f(board) in a thread of its own, and returns the board once the window
/// has been closed. The board lives until the process ends. A program's main is usually just this:
///
///     int main() { spieltafel::NewSpieltafel([](spieltafel::Spieltafel& brett) { ... }); }
Spieltafel& NewSpieltafel(const std::function<void(Spieltafel&)>& f);

// The window, its labels and the clock as the board sees them (the library's own side).
class Beschriftung;
class Fenster;
class Stoppuhr;
class Uhrwerk;

/// The board: one window with the drawing surface, the control row and the stopwatch.
///
/// Every operation may be called from any thread: from the program function, from a receiver or
/// from a key listener.
class Spieltafel {
public:
    /// A board without a window, a program function, a clock or input of its own: figures placed
    /// on it are drawn into its surface's cells (`Mal->Matrix()`), which is all it shows.
    Spieltafel();
    ~Spieltafel();
    Spieltafel(const Spieltafel&) = delete;
    Spieltafel& operator=(const Spieltafel&) = delete;

    // ---- Placing figures (each gives the new figure back, to change or remove it later) --------

    /// Places a rectangle outline from (x, y) to (x + b, y + h): b + 1 columns, h + 1 rows.
    std::shared_ptr<Rechteck> NeuesRechteck(std::int64_t x, std::int64_t y, std::int64_t b, std::int64_t h);
    /// Places a text whose glyphs sit in the eight rows above y, starting in column x.
    std::shared_ptr<Text> NeuerText(std::int64_t x, std::int64_t y, std::string text);
    /// Places a single cell.
    std::shared_ptr<Punkt> NeuerPunkt(std::int64_t x, std::int64_t y);
    /// Places a circle outline of radius r whose enclosing square has its top-left corner at (x, y).
    std::shared_ptr<Kreis> NeuerKreis(std::int64_t x, std::int64_t y, std::int64_t r);
    /// Places the line from (x1, y1) to (x2, y2), both ends included.
    std::shared_ptr<Linie> NeueLinie(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2);
    /// Places a filled rectangle: every cell from (x, y) to (x + b, y + h).
    std::shared_ptr<Vollrechteck> NeuesVollrechteck(std::int64_t x, std::int64_t y, std::int64_t b, std::int64_t h);
    /// Places a filled circle: the outline of NeuerKreis(x, y, r) and every cell inside it.
    std::shared_ptr<Vollkreis> NeuerVollkreis(std::int64_t x, std::int64_t y, std::int64_t r);

    /// Places a circle that the pointer taps and drags; quelle decides every step under name.
    std::shared_ptr<Kreis> NeuerKreisInteraktiv(std::shared_ptr<MausInterface> quelle, std::string name, std::int64_t x,
                                                std::int64_t y, std::int64_t r);
    /// The same for a rectangle, a cell, a text and a line.
    std::shared_ptr<Rechteck> NeuesRechteckInteraktiv(std::shared_ptr<MausInterface> quelle, std::string name,
                                                      std::int64_t x, std::int64_t y, std::int64_t b, std::int64_t h);
    std::shared_ptr<Punkt> NeuerPunktInteraktiv(std::shared_ptr<MausInterface> quelle, std::string name, std::int64_t x,
                                                std::int64_t y);
    std::shared_ptr<Text> NeuerTextInteraktiv(std::shared_ptr<MausInterface> quelle, std::string name, std::int64_t x,
                                              std::int64_t y, std::string text);
    std::shared_ptr<Linie> NeueLinieInteraktiv(std::shared_ptr<MausInterface> quelle, std::string name, std::int64_t x1,
                                               std::int64_t y1, std::int64_t x2, std::int64_t y2);
    /// The same for the filled figures; they are hit where the outline figures are.
    std::shared_ptr<Vollrechteck> NeuesVollrechteckInteraktiv(std::shared_ptr<MausInterface> quelle, std::string name,
                                                              std::int64_t x, std::int64_t y, std::int64_t b,
                                                              std::int64_t h);
    std::shared_ptr<Vollkreis> NeuerVollkreisInteraktiv(std::shared_ptr<MausInterface> quelle, std::string name,
                                                        std::int64_t x, std::int64_t y, std::int64_t r);

    // ---- Changing the board (each change shows at once) ----------------------------------------

    /// Takes a figure off the board; false when it is not on this board.
    bool LoescheObjekt(const std::shared_ptr<Geo>& figur);
    /// Moves a figure's (X, Y) to (x, y); false when it is not on this board.
    bool VerschiebeObjektNach(const std::shared_ptr<Geo>& figur, std::int64_t x, std::int64_t y);
    /// Replaces what a text on this board says; false when it is not on this board.
    bool AendereText(const std::shared_ptr<Text>& text, std::string neu);
    /// Whether two figures on this board touch: whether their boxes (the smallest rectangles holding
    /// every cell each draws, on the board or off it) share a cell. False when either is not on this
    /// board or draws nothing.
    [[nodiscard]] bool Beruehrt(const std::shared_ptr<Geo>& a, const std::shared_ptr<Geo>& b) const;
    /// Holds every drag of a figure to the box from (x0, y0) to (x1, y1), both included: no drag
    /// step and no release puts its (X, Y) outside (a paddle with y0 == y1 moves only sideways),
    /// while the pointer may go anywhere. A second call replaces the box; false when the figure is
    /// not on this board.
    bool Begrenze(const std::shared_ptr<Geo>& figur, std::int64_t x0, std::int64_t y0, std::int64_t x1,
                  std::int64_t y1);
    /// Takes every figure off the board. Key and pointer listeners, the zoom and the stopwatch stay.
    void Abwischen();
    /// Holds drawing: figures still change, but nothing is drawn until StarteZeichnen.
    void StoppeZeichnen();
    /// Resumes drawing and shows everything with one full redraw.
    void StarteZeichnen();
    /// Shows s in the middle of the control row, in place of "Spieltafel".
    void TextZeigen(const std::string& s);
    /// The number of columns a UTF-8 text covers when drawn (7 per character less the last gap; 0 for "").
    static std::int64_t Textlaenge(const std::string& s);

    // ---- Time, keys and the window -------------------------------------------------------------

    /// Waits ms milliseconds (none for 0 or less); returns at once when the window closes.
    void Pause(std::int64_t ms);
    /// Waits until the next end of a period of ms milliseconds counted from the last Takt's end (from now the first
    /// time), so that a loop's own work does not stretch its period.
    void Takt(std::int64_t ms);
    /// Whether the window is still open: a game's loop runs `while (brett.Offen())`.
    [[nodiscard]] bool Offen() const noexcept { return offen.load(std::memory_order_acquire); }
    /// Whether the key with this name ("Left", "A", "Space", ...) is held down now; a name that no
    /// key has is never held down, and each such name is told once on standard error.
    [[nodiscard]] bool TasteUnten(const std::string& name) const;
    /// Whether the key with this name was pressed at least once since the program last asked this
    /// for that name (since the start, the first time): a tap between two steps of a loop is never lost.
    bool TasteGedrueckt(const std::string& name);
    /// The name of the oldest key press the program has not taken yet, or "" when there is none; the
    /// last 64 presses are kept (and keys without a name are not).
    std::string NaechsteTaste();
    /// Adds a keyboard listener: it hears the name of every key pressed.
    void WillTasteninfo(std::shared_ptr<TastaturInterface> listener);

    /// Adds a pointer listener: it hears every press, move and release of the pointer on the board.
    void WillZeigerinfo(std::shared_ptr<ZeigerInterface> listener);
    /// The board cell where the pointer last was over the board region: its column and its row
    /// (0 and 0 before it ever was).
    [[nodiscard]] std::int64_t MausX() const;
    [[nodiscard]] std::int64_t MausY() const;
    /// Whether the primary (left) button is held down now.
    [[nodiscard]] bool MausUnten() const;

    /// Starts the stopwatch, or prints "Versuch laufenden Timer zu starten" if it runs.
    void StarteUhr();
    /// Stops the stopwatch and gives the whole milliseconds since its last start.
    std::int64_t StoppeUhr();
    /// The whole milliseconds since the last start while the stopwatch runs, without stopping it;
    /// after a stop the value at that stop; 0 before any start.
    [[nodiscard]] std::int64_t LeseUhr() const;
    /// Whether the stopwatch runs.
    [[nodiscard]] bool TimerLaeuft() const noexcept;
    /// When the stopwatch was last started, if ever.
    [[nodiscard]] std::optional<Uhrzeit> Startzeit() const;

    /// A random integer from start up to, not including, ende (down to it when start > ende; start
    /// when equal), each with the same chance, over the whole 64-bit range.
    static std::int64_t Zufall(std::int64_t start, std::int64_t ende);
    /// "String ST ".
    [[nodiscard]] std::string String() const;

    /// Changes the zoom as if text ("2", "0.5", "plus", "minus") was typed into the zoom field: it
    /// is applied at once (Zoom() gives it when this returns), and the field shows it soon after.
    void aendereZoom(const std::string& text);
    /// The zoom: device pixels per board cell, as the zoom field, the wheel or aendereZoom set it last.
    [[nodiscard]] float Zoom() const;

    /// The board's drawing surface: `brett.Mal->Hinzu(figur)` places a figure made beforehand.
    const std::shared_ptr<Malflaeche> Mal;

protected:
    // What the window, start-up and the test board use; the library reaches it through its own
    // class for that side (Brettseite), so a program sees only what it calls.
    explicit Spieltafel(std::shared_ptr<spieltafel::Uhrwerk> uhrwerk);

    // The window, the stopwatch label and the title label while a window is bound (Binde).
    spieltafel::Fenster* Fenster SPIELTAFEL_GUARDED_BY(bindung) = nullptr;
    Beschriftung* LabelTime SPIELTAFEL_GUARDED_BY(bindung) = nullptr;
    Beschriftung* LabelText SPIELTAFEL_GUARDED_BY(bindung) = nullptr;
    // Binds a window and its two labels, or (all null) unbinds them. Unbinding waits until no
    // thread is still calling into them, so that they may go right after.
    void Binde(spieltafel::Fenster* fenster, Beschriftung* zeit, Beschriftung* titel);
    // Unbinds the window and its labels if fenster is the window bound, in one step; false otherwise.
    bool LoeseFenster(const spieltafel::Fenster* fenster);
    // A flag that nothing in the library reads or writes.
    bool zeichnen = false;

    // The window has opened: Offen() is true until Schliessen.
    void Oeffnen() noexcept;
    // The window has closed: the stopwatch task ends at once, Pause returns, Offen() is false.
    void Schliessen();
    // The stopwatch itself.
    [[nodiscard]] Stoppuhr& Uhr() const noexcept { return *uhr; }

private:
    // Shows an applied zoom change in the field (whose change handler runs again for a text that
    // differs) and draws the window anew; on the thread that owns the field.
    void zeigeZoom(const std::string& feldtext, bool angenommen) SPIELTAFEL_REQUIRES_SHARED(bindung);
    // The same, called where a call further up the calling thread holds the binding shared.
    void zeigeZoomGebunden(const std::string& feldtext, bool angenommen);
    // Shows the latest zoom change handed to the window's thread and not shown yet.
    void zeigeAusstehendenZoom();

    // Held shared while the board calls into the bound window or labels, exclusively to bind them
    // (row 2 of the lock order in docs/faeden.md).
    mutable detail::GeteilteSperre bindung SPIELTAFEL_ACQUIRED_AFTER(Malflaeche::zoomfeldBindung);
    std::shared_ptr<spieltafel::Uhrwerk> uhrwerk;
    std::unique_ptr<Stoppuhr> uhr;
    std::atomic<bool> offen{false};

    // Held while the zoom rule reads the zoom and sets the new one, so that two changes from two
    // threads never both start from the same zoom.
    // Where the last Takt ended: the next period is counted from it. Taken alone.
    detail::Sperre taktSperre;
    std::optional<Uhrzeit> taktEnde SPIELTAFEL_GUARDED_BY(taktSperre);

    mutable detail::Sperre zoomSperre SPIELTAFEL_ACQUIRED_AFTER(bindung) SPIELTAFEL_ACQUIRED_BEFORE(Malflaeche::sperre);
    // The zoom change waiting to be shown on the window's thread: however many changes come while
    // one waits, the window's thread is handed one piece of work, which shows the latest.
    // Taken with no lock held or with the binding held shared, and nothing is taken under it.
    detail::Sperre zoomAnzeigeSperre SPIELTAFEL_ACQUIRED_AFTER(bindung);
    bool zoomAnzeigeGepostet SPIELTAFEL_GUARDED_BY(zoomAnzeigeSperre) = false;
    std::string zoomAnzeigeText SPIELTAFEL_GUARDED_BY(zoomAnzeigeSperre);
    bool zoomAnzeigeNeu SPIELTAFEL_GUARDED_BY(zoomAnzeigeSperre) = false;
};

}  // namespace spieltafel
