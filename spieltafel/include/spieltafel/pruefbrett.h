#pragma once

// A board without a window, for tests of games: the program runs as under NewSpieltafel, but the
// test owns the clock, gives the input and reads the board back as text.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <spieltafel/spieltafel.h>

namespace spieltafel {

/// A place on the board for the test board's input: a board cell (its centre at the current
/// zoom) or a position in the board region of the window, in logical units as the pointer gives it.
struct Ort {
    double X = 0;
    double Y = 0;
    bool ImFenster = false;

    /// The centre of board cell (x, y).
    static Ort Brett(double x, double y) { return Ort{x, y, false}; }
    /// Position (x, y) in the window's board region (at zoom 1 the same as the cell's corner).
    static Ort Fenster(double x, double y) { return Ort{x, y, true}; }
};

/// A pointer button of the test board.
enum class Maustaste { Links, Rechts, Mitte };

/// A figure on the board as the test board lists it (Pruefbrett::Figuren).
struct Figurangabe {
    /// The kind: "punkt", "linie", "rechteck", "kreis", "text", "vollrechteck", "vollkreis", or
    /// "eigen" for a class of the program's own (also one derived from a kind of the library).
    std::string Art;
    /// The figure's X and Y (GetX, GetY).
    std::int64_t X = 0;
    std::int64_t Y = 0;
    /// The columns and rows its cells span, less one, as a rectangle's Breite and Hoehe count:
    /// a circle 2r each, a line the distance of its ends, a text its Textlaenge less one and 7, a
    /// point 0, a figure of the program's own kind the box of the cells it draws on the board.
    std::int64_t Breite = 0;
    std::int64_t Hoehe = 0;
    /// Its centre: a circle's (X + r, Y + r), a rectangle's (X + Breite / 2, Y + Hoehe / 2), the
    /// middle of a text's drawn band, a line's midpoint, a point itself, the middle of the box a
    /// figure of the program's own kind draws (its X, Y when it draws nothing on the board).
    std::int64_t MitteX = 0;
    std::int64_t MitteY = 0;
    /// A text's content; empty for every other kind.
    std::string Inhalt;
    /// Whether the figure was registered for the pointer (Neu...Interaktiv, NeuesElementHinzu),
    /// and the name it was registered under.
    bool Registriert = false;
    std::string Name;
};

/// A board without a window. It runs a program function exactly as NewSpieltafel does — in a thread
/// of its own, against a board with a surface, a zoom field and a control row — and delivers input
/// through the same core code as the real window. Its clock moves only when the test says
/// (Vergehen): the stopwatch, Pause, LeseUhr and the seconds label read it, and nothing sleeps for
/// real. Every input operation returns once the input has been handled (or its receiver waits in
/// Pause).
class Pruefbrett {
public:
    /// Seeds Zufall with saat and starts programm; returns once the program waits in Pause or has
    /// ended. A program function that neither pauses nor ends within ten seconds of real time
    /// is reported with an exception.
    explicit Pruefbrett(std::function<void(Spieltafel&)> programm, std::int64_t saat = 1);
    /// Closes the board: Pause returns at once and Offen() is false, so a game's loop ends; waits
    /// for the program function to end (a few seconds at most).
    ~Pruefbrett();
    Pruefbrett(const Pruefbrett&) = delete;
    Pruefbrett& operator=(const Pruefbrett&) = delete;

    /// The board the program runs on.
    [[nodiscard]] Spieltafel& Brett();

    // ---- The clock ----------------------------------------------------------------------------

    /// The longest step of the clock in one Vergehen: one hour.
    static constexpr std::int64_t LaengsterSchritt = 3600000;
    /// How far the clock goes in all: 2^40 ms, about 34 years.
    static constexpr std::int64_t LaengsteZeit = std::int64_t{1} << 40;

    /// Advances the clock by ms milliseconds, waking every Pause that ends on the way in order, and
    /// returns once every thread of the program again waits in Pause or has ended. A negative ms,
    /// one beyond LaengsterSchritt or a clock beyond LaengsteZeit is refused with
    /// std::out_of_range.
    void Vergehen(std::int64_t ms);
    /// The milliseconds the clock has advanced since the board was made.
    [[nodiscard]] std::int64_t Zeit() const;
    /// How many Pauses the program function has begun (a Pause of 0 ms or less is none).
    [[nodiscard]] std::int64_t Pausen() const;
    /// How many Pauses the receivers and listeners have begun, all together.
    [[nodiscard]] std::int64_t PausenDerEmpfaenger() const;

    // ---- Input --------------------------------------------------------------------------------

    /// One pointer event. A move with no button held (none pressed since the last release) moves
    /// the pointer alone: pointer listeners hear it and MausX and MausY follow it.
    void Druecke(Ort ort, Maustaste taste = Maustaste::Links);
    void Bewege(Ort ort);
    void LasseLos(Ort ort, Maustaste taste = Maustaste::Links);
    /// Press and release at one place.
    void Tippe(Ort ort, Maustaste taste = Maustaste::Links);
    /// Press at the first place, a move to each further one, release at the last.
    void Ziehe(const std::vector<Ort>& weg, Maustaste taste = Maustaste::Links);
    /// Wheel steps over the board: positive toward the user (larger), negative away (smaller); at
    /// most 1000 either way are given, more than the zoom's whole range takes.
    void Rad(int schritte);
    /// A key goes down or up, by its board name ("Left", "A", "Space"); nothing else has the focus.
    void TasteRunter(const std::string& name);
    void TasteHoch(const std::string& name);
    /// A key pressed and released.
    void Taste(const std::string& name);
    /// Types text into the zoom field, one character at a time after what it holds.
    void TippeInsZoomfeld(const std::string& text);
    /// Empties the zoom field, as selecting its text and deleting it would.
    void LeereZoomfeld();
    /// The zoom field's text becomes text in one edit (as pasting over a selection does).
    void AendereZoomfeld(const std::string& text);

    // ---- What a test reads --------------------------------------------------------------------

    /// The board's cells from (x0, y0) to (x1, y1), both included, as rows of '#' (black) and
    /// '.' (white), each row ended by a line feed; the frame counts as black. A region more than
    /// 10000 cells wide or high is refused with std::out_of_range.
    [[nodiscard]] std::string Bild(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) const;
    /// The whole board so.
    [[nodiscard]] std::string Bild() const;
    /// The whole board as a plain PBM file (P1).
    [[nodiscard]] std::string BildPbm() const;
    /// The picture at the current zoom, as the window would show the whole board, as a plain PBM file.
    [[nodiscard]] std::string RasterPbm() const;
    /// Whether cell (x, y) is black (a figure's cell or the frame).
    [[nodiscard]] bool Schwarz(std::int64_t x, std::int64_t y) const;
    /// The text in the bitmap font whose glyphs sit in the eight rows above y from column x on, read
    /// up to the first cell block that is no glyph or lies wholly off the board; trailing blanks
    /// left out.
    [[nodiscard]] std::string LeseText(std::int64_t x, std::int64_t y) const;
    /// The control row: the stopwatch label, the middle label and the zoom field's text.
    [[nodiscard]] std::string Zeitanzeige() const;
    [[nodiscard]] std::string Titel() const;
    [[nodiscard]] std::string Zoomtext() const;
    /// Every line the process printed on standard output since the board was made (none where
    /// standard output cannot be caught).
    [[nodiscard]] std::vector<std::string> Ausgabe() const;
    /// The pointer decisions of the board so far, one line each.
    [[nodiscard]] std::vector<std::string> Spur() const;

    // ---- Wherever the program put them --------------------------------------------------------

    /// The place (as NeuerText(x, y, ...) takes it) where text is drawn in the font, looked for from
    /// the top row down and from the left; a part of a longer text counts, trailing blanks are left
    /// out. None when it is drawn nowhere, or text is empty.
    [[nodiscard]] std::optional<Brettstelle> FindeText(const std::string& text) const;
    /// Whether text is drawn somewhere on the board (FindeText) or is part of the middle label.
    [[nodiscard]] bool ZeigtText(const std::string& text) const;
    /// Every figure on the board: the plain ones in the order they were added, then the registered
    /// ones in the order of their registration.
    [[nodiscard]] std::vector<Figurangabe> Figuren() const;
    /// The kinds a figure of Figuren() can be, one name each ("punkt" ... "eigen").
    [[nodiscard]] static const std::vector<std::string>& Figurarten();
    /// The one figure registered under name; std::invalid_argument, with a line saying why, when
    /// no figure or more than one is registered under it.
    [[nodiscard]] Figurangabe Figur(const std::string& name) const;
    /// Taps the figure registered under name: at its centre, or at the cell of the figure nearest to
    /// it where the centre does not hit the figure (a text's hit area lies below its glyphs).
    void TippeAuf(const std::string& name);
    /// Drags the figure registered under name as a player would: pressed where TippeAuf taps, moved
    /// and released so that its centre ends at (x, y) if its receiver lets it follow.
    void ZieheNach(const std::string& name, std::int64_t x, std::int64_t y);
    /// Drags the figure registered under name onto the centre of the one registered under ziel.
    void ZieheAuf(const std::string& name, const std::string& ziel);

private:
    struct Innen;
    // Shared with the program's thread, which may outlive the test board when its program ignores
    // that the board has closed.
    std::shared_ptr<Innen> innen;
};

}  // namespace spieltafel
