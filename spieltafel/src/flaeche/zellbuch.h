#pragma once

// The surface's cells, kept up to date figure by figure instead of drawn anew from blank.
//
// For every cell the book keeps how many drawings cover it, and for every figure on the board what
// it was last drawn with (its kind and the values its cells depend on). A full redraw then only
// looks at the figures that may have changed since: it takes a drawing's cells away (a count that
// drops to 0 clears the cell) and adds the new drawing's cells (a count that rises from 0 sets it).
// Cells that no figure changed are never touched, so a drag step costs what the dragged figure
// costs, however many other figures the board holds.
//
// Which figures may have changed: those the board changed itself (moves, retexts, drag steps,
// removals), those that told the book of a move (SetX, SetY and Verschieben of the library's
// kinds do, however the program holds the figure), and those that program code can reach through
// a shared_ptr (a radius or width set directly): a figure whose use count is the board's own can
// be changed by no one but the board, so each figure handed in or out is looked at in the next
// redraw, and after it for as long as someone else holds it. Figures of a kind the board does not
// know (a program's own Geo) are looked at in every redraw; their cells are drawn by the surface
// outside its lock beforehand, as program code must never run under it. When most of the figures looked at changed,
// they are all drawn into a blank matrix instead, which is several times faster than counting; the counts are made
// again once a change needs them.
//
// Not thread-safe: the surface calls it with its lock held.

#include <spieltafel/geo.h>
#include <spieltafel/malflaeche.h>
#include <spieltafel/matrix.h>
#include <spieltafel/verschiebbar.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "faedenregeln.h"
#include "figurart.h"
#include "figurmelder.h"

namespace spieltafel {

class Zellbuch {
public:
    Zellbuch();
    ~Zellbuch();
    Zellbuch(const Zellbuch&) = delete;
    Zellbuch& operator=(const Zellbuch&) = delete;

    // ---- What the surface's lists hold --------------------------------------------------------

    /// A plain entry of the figure was added.
    void Aufgenommen(const std::shared_ptr<Geo>& figur);
    /// A registration was added.
    void Aufgenommen(const std::shared_ptr<Verschiebbar>& eintrag);
    /// Every entry of the figure, plain and registered, was taken off the lists.
    void Entfernt(const Geo* figur);
    /// Every list was emptied.
    void AllesEntfernt();
    /// Whether the figure has an entry in the lists.
    [[nodiscard]] bool AufDemBrett(const Geo* figur) const;
    /// Whether the figure is registered.
    [[nodiscard]] bool Registriert(const Geo* figur) const;

    /// The board changed the figure: the next redraw looks at it.
    void Geaendert(const Geo* figur);
    /// The figure was handed to program code: the next redraw looks at it.
    void Ausgegeben(const Geo* figur);
    /// Every figure was handed to program code.
    void AlleAusgegeben();

    // ---- Figures of the program's own kinds ---------------------------------------------------

    /// Whether the book draws figures of this kind itself (the library's own kinds, exactly).
    [[nodiscard]] static bool BekannteArt(const Geo& g) noexcept;
    /// Whether a figure of the program's own kind is on the board.
    [[nodiscard]] bool HatEigene() const { return eigene > 0; }
    /// The figures of the program's own kinds on the board, to be drawn outside the surface's lock.
    [[nodiscard]] std::vector<std::shared_ptr<Geo>> EigeneAufDemBrett() const;
    /// The cells (index x * BrettHoehe + y) a figure of the program's own kind drew just now; the
    /// redraws from now on take them as the figure's drawing.
    void Vorgezeichnet(const Geo* figur, std::vector<std::uint32_t> zellen);
    /// The cells set in skizze, which is left white.
    [[nodiscard]] static std::vector<std::uint32_t> LiesUndLeere(Matrix& skizze);

    // ---- Drawing --------------------------------------------------------------------------------

    /// Draws the figure as it is now on top of the cells; its earlier cells stay.
    void ZeichneObenauf(const Geo* figur);
    /// Draws every figure on the board as it is now on top of the cells.
    void ZeichneAlleObenauf();
    /// The full redraw: afterwards the cells are exactly those of the figures on the board as they
    /// are now. selektiert is the surface's selected registration (it holds one of its own).
    void ZeichneNeu(const Verschiebbar* selektiert);

    // ---- The cells ------------------------------------------------------------------------------

    [[nodiscard]] const Matrix& Zellen() const { return *matrix; }
    /// The current matrix for a reader; it is never written again, the next change goes to a copy.
    [[nodiscard]] std::shared_ptr<const Matrix> Ausgeben();
    /// The number of the latest change of the cells; it only grows.
    [[nodiscard]] std::uint64_t Nummer() const { return nummer; }
    /// The box of the cells changed after change number seit (every cell for 0).
    [[nodiscard]] Zellkasten AenderungenSeit(std::uint64_t seit) const;

private:
    // A figure's kind as the book sees it: one of the library's (their description), or none for a
    // figure of the program's own kind, whose drawing is the cells it set.
    using Art = const Figurart*;
    // The values a figure's cells depend on, as read at one moment.
    using Zeichnung = Abdruck;

    struct Registrierung {
        std::weak_ptr<const Verschiebbar> halter;
        const Verschiebbar* eintrag = nullptr;
    };

    struct Figurstand {
        const Geo* figur = nullptr;  // alive while the figure has an entry
        std::weak_ptr<const Geo> halter;
        Art art = nullptr;
        std::uint32_t plain = 0;
        std::vector<Registrierung> registrierungen;
        // The drawings that the cells are made of: usually one, none before the figure is drawn,
        // more when it was drawn on top again after a change.
        std::vector<Zeichnung> zeichnungen;
        // For a figure of the program's own kind: its cells as drawn last outside the lock.
        std::optional<std::vector<std::uint32_t>> vorgezeichnet;
        bool vorgemerkt = false;

        [[nodiscard]] bool aufDemBrett() const { return plain > 0 || !registrierungen.empty(); }
    };

    // Where the figures on the board tell of their changes, from any thread; the book takes what
    // they told before each redraw.
    class Meldestelle : public Figurmelder {
    public:
        void Geaendert(const Geo* figur) noexcept override;
        // The figures told of since the last call; alle is set when one could not be noted.
        void Nimm(std::vector<const Geo*>& ziel, bool& alle);

    private:
        // Row 5 of the lock order (docs/faeden.md): taken under the surface's lock, when the book
        // takes what was told, or with no lock held, when a figure tells.
        Sperre sperre SPIELTAFEL_ACQUIRED_AFTER(Malflaeche::sperre)
            SPIELTAFEL_ACQUIRED_BEFORE(Malflaeche::eigeneFehlerSperre);
        std::unordered_set<const Geo*> figuren SPIELTAFEL_GUARDED_BY(sperre);
        bool alle SPIELTAFEL_GUARDED_BY(sperre) = false;
    };

    Figurstand& stand(const std::shared_ptr<Geo>& figur);
    // Marks the figures that told of a change since the last redraw.
    void nimmMeldungen();
    // Stops the figure from telling this book of its changes.
    void melderAb(const Figurstand& s);
    // Drops the figure's entry.
    void vergiss(const Figurstand& s);
    void merkeVor(Figurstand& s);
    // Whether no one but the board can reach the figure now.
    [[nodiscard]] bool nurDasBrett(const Figurstand& s, const Verschiebbar* selektiert) const;
    // What the figure is now; for a figure of its own kind its cells are drawn and read back.
    Zeichnung jetzt(const Figurstand& s);
    [[nodiscard]] static bool gleich(const Zeichnung& a, const Zeichnung& b);
    // The board cells that hold every cell of the drawing.
    [[nodiscard]] static Zellkasten kasten(Art art, const Zeichnung& z);
    // Draws the drawing into ziel.
    static void zeichneIn(Art art, const Zeichnung& z, Matrix& ziel);
    // Adds (richtung 1) or takes away (-1) the drawing's cells in the counts, and sets or clears a
    // cell whose count leaves or reaches 0 (only the counts when nurAnzahl).
    void zaehle(Art art, const Zeichnung& z, int richtung, bool nurAnzahl = false);
    // Counts every drawing anew, for counts that were given up.
    void zaehleAlles();
    // Adds a drawing to the figure's and puts its cells on top.
    void obenauf(Figurstand& s, Zeichnung z);
    // The matrix to write into: a copy if the current one was handed out.
    Matrix& beschreibbar();
    // Closes the changes of one operation: they get the next number.
    void schliesseAenderung();
    // All cells white, and every count 0 unless the counts are given up (mitAnzahl false).
    void leere(bool mitAnzahl = true);

    std::shared_ptr<Meldestelle> meldestelle = std::make_shared<Meldestelle>();
    std::vector<const Geo*> gemeldet;  // kept between redraws for its capacity
    std::shared_ptr<Matrix> matrix;
    bool ausgegeben = false;
    std::vector<std::uint32_t> anzahl;  // drawings per cell, index x * BrettHoehe + y
    // Whether anzahl holds the counts. A redraw in which most figures changed draws every figure
    // straight into a blank matrix, as that is several times faster than counting; the counts
    // are made again once a change needs them, which only taking cells away does.
    bool gezaehlt = true;
    std::unique_ptr<Matrix> skizze;  // all white between two uses
    std::unordered_map<const Geo*, Figurstand> figuren;
    std::size_t eigene = 0;  // entries of figures of the program's own kinds
    std::vector<Figurstand*> vorgemerkt;
    // What one redraw found changed, kept between redraws for their capacity.
    struct Wechsel {
        Figurstand* stand;
        Zeichnung neu;
    };
    std::vector<Wechsel> wechselPuffer;
    std::vector<Figurstand*> weiterPuffer;
    // Every figure is to be looked at in the next redraw (they were all handed out).
    bool alleVorgemerkt = false;
    // The board was wiped since the last redraw.
    bool abgewischt = false;

    // The changes of the cells: for the last few operations the box it changed, older ones merged.
    struct Aenderung {
        std::uint64_t nummer;
        Zellkasten kasten;
    };
    std::vector<Aenderung> aenderungen;
    Zellkasten offen;
    std::uint64_t nummer = 1;
};

}  // namespace spieltafel
