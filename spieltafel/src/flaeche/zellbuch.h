#pragma once

// The surface's cells, kept up to date figure by figure instead of drawn anew from blank.
//
// For every cell the book keeps how many drawings cover it. A full redraw only looks at the figures
// that may have changed since the last one: it takes a drawing's cells away (a count that drops to
// 0 clears the cell) and adds the new drawing's cells (a count that rises from 0 sets it). Cells
// that no figure changed are never touched, so a drag step costs what the dragged figure costs,
// however many other figures the board holds.
//
// Which figures may have changed: those the board changes itself (moves, retexts, drag steps,
// removals), those that told the book of a move (SetX, SetY and Verschieben of the library's
// kinds do, however the program holds the figure), and those that program code can reach through
// a shared_ptr (a radius or width set directly): a figure whose use count is the board's own can
// be changed by no one but the board, so each figure handed in or out is looked at in the next
// redraw, and after it for as long as someone else holds it. Figures of a kind the board does not
// know (a program's own Geo) are looked at in every redraw; their cells are drawn by the surface
// outside its lock beforehand, as program code must never run under it.
//
// The book keeps a record (what it was drawn with, its entries) only for the figures that may
// change: those someone else holds, registered ones, those of the program's own kinds, and those
// changed since the last redraw. A plain figure of the library's kinds that only the board holds,
// and whose notes of changes come to this board, rests: it is drawn exactly as its values are now,
// so nothing of it is kept but its entry in the surface's list, and a million of them cost their
// own memory and the list's. Before the board changes a resting figure, or hands it out, or takes
// it off, it reads the figure's drawing from its values; a note from a resting figure (moved through
// a plain pointer) leaves its old cells unknown, and the next redraw draws every figure anew.
// When most of the figures looked at changed, they are drawn into a blank matrix as well, which is
// several times faster than counting them; their counts are made once a change needs them.
//
// Not thread-safe: the surface calls it with its lock held.

#include <spieltafel/geo.h>
#include <spieltafel/malflaeche.h>
#include <spieltafel/matrix.h>
#include <spieltafel/punkt.h>
#include <spieltafel/verschiebbar.h>

#include <cstdint>
#include <memory>
#include <memory_resource>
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
    /// A book of the figures in objekte, the surface's list of plain entries, which it reads when
    /// called (under the surface's lock, like every call).
    explicit Zellbuch(const std::vector<std::shared_ptr<Geo>>& objekte);
    ~Zellbuch();
    Zellbuch(const Zellbuch&) = delete;
    Zellbuch& operator=(const Zellbuch&) = delete;

    // ---- What the surface's lists hold --------------------------------------------------------

    /// A plain entry of the figure was added.
    void Aufgenommen(const std::shared_ptr<Geo>& figur);
    /// A registration was added.
    void Aufgenommen(const std::shared_ptr<Verschiebbar>& eintrag);
    /// Every entry of the figure, plain and registered, was taken off the lists; figur is alive.
    void Entfernt(const Geo* figur);
    /// Every list is about to be emptied (the figures in them are still alive).
    void AllesEntfernt();
    /// Whether the figure has an entry in the lists.
    [[nodiscard]] bool AufDemBrett(const Geo* figur) const;
    /// Whether the figure is registered.
    [[nodiscard]] bool Registriert(const Geo* figur) const;

    /// The board is about to change the figure: its drawing is read now, the next redraw looks at it.
    void Geaendert(const std::shared_ptr<Geo>& figur);
    /// The registered figure was handed to program code: the next redraw looks at it.
    void Ausgegeben(const Geo* figur);
    /// Every figure was handed to program code: the next redraw draws every figure anew.
    void AlleAusgegeben();
    /// Every registration was handed to program code.
    void RegistrierteAusgegeben();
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

    // The record of a figure that may change.
    struct Figurstand {
        explicit Figurstand(std::pmr::memory_resource* vorrat) : zeichnungen(vorrat) {}

        const Geo* figur = nullptr;  // alive while the figure has an entry
        std::weak_ptr<const Geo> halter;
        Art art = nullptr;
        std::uint32_t plain = 0;
        std::vector<Registrierung> registrierungen;
        // The drawings that the cells are made of: usually one, none before the figure is drawn,
        // more when it was drawn on top again after a change.
        std::pmr::vector<Zeichnung> zeichnungen;
        // For a figure of the program's own kind: its cells as drawn last outside the lock.
        std::optional<std::vector<std::uint32_t>> vorgezeichnet;
        bool vorgemerkt = false;

        [[nodiscard]] bool aufDemBrett() const { return plain > 0 || !registrierungen.empty(); }
    };

    // A drawing of a figure taken off the board, whose cells the next redraw takes away.
    struct Abzug {
        Art art;
        Zeichnung zeichnung;
    };

    // Where the figures on the board tell of their changes, from any thread, each with its own lock
    // held; the book takes what they told before each redraw.
    class Meldestelle : public Figurmelder {
    public:
        void Geaendert(const Geo* figur) noexcept override;
        [[nodiscard]] bool Abgemeldet() const noexcept override;
        // The figures told of since the last call; alle is set when one could not be noted.
        void Nimm(std::vector<const Geo*>& ziel, bool& alle);
        // Whether the figure told of a change not yet taken.
        [[nodiscard]] bool Hat(const Geo* figur);
        // Drops the figure's note, or every note.
        void Vergiss(const Geo* figur);
        void VergissAlle();
        // The board is gone: notes are dropped from now on.
        void Abmelden();

    private:
        // Taken under the surface's lock, when the book takes what was told, or under a figure's
        // own lock, when it tells (docs/faeden.md); nothing is taken under it.
        mutable Sperre sperre SPIELTAFEL_ACQUIRED_AFTER(Malflaeche::sperre)
            SPIELTAFEL_ACQUIRED_BEFORE(Malflaeche::eigeneFehlerSperre);
        std::unordered_set<const Geo*> figuren SPIELTAFEL_GUARDED_BY(sperre);
        bool alle SPIELTAFEL_GUARDED_BY(sperre) = false;
        bool abgemeldet SPIELTAFEL_GUARDED_BY(sperre) = false;
    };

    Figurstand& stand(const std::shared_ptr<Geo>& figur);
    // Marks the figures that told of a change since the last redraw.
    void nimmMeldungen();
    // Whether the figure rests on this board: no record, and its notes come here.
    [[nodiscard]] bool ruht(const Geo* figur) const;
    [[nodiscard]] bool meldetHier(const Punkt& punkt) const;
    // Makes the figure's notes come here, unless another board that is still there takes them;
    // says whether they came here already (the figure rests here, or has a record), come here
    // from now on, or go elsewhere.
    enum class Melder { schonHier, genommen, anderswo };
    Melder nimmMelder(const Punkt& punkt);
    // Stops the figure from telling this book of its changes, and drops its note.
    void melderAb(const Punkt& punkt);
    // The drawing of a resting figure, read from its values; none when it told of a change since
    // the last redraw (its old cells are unknown then, and the next redraw draws every figure anew).
    std::optional<Zeichnung> ruhendeZeichnung(const Geo& figur, Art art);
    // Drops the figure's record; the figure's entries are gone.
    void vergiss(Figurstand& s);
    void merkeVor(Figurstand& s);
    // Whether no one but the board can reach the figure now.
    [[nodiscard]] bool nurDasBrett(const Figurstand& s, const Verschiebbar* selektiert) const;
    // Whether the figure may rest from now on (the counts hold its one drawing); then its record
    // is to be dropped.
    bool kannRuhen(Figurstand& s);
    // Drops the records of the marked figures that may rest now.
    void fegeVorgemerkte();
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
    // Counts the recorded drawings, for counts that hold only the resting figures'.
    void zaehleNach();
    // Adds a drawing to the figure's and puts its cells on top.
    void obenauf(Figurstand& s, Zeichnung z);
    // Draws every figure on the board anew from blank, as it is now.
    void baueNeu();
    // The matrix to write into: a copy if the current one was handed out.
    Matrix& beschreibbar();
    // Closes the changes of one operation: they get the next number.
    void schliesseAenderung();
    // All cells white and every count 0.
    void leere();
    // Lets go of a list's memory when it holds far more than the records need.
    template <class Liste>
    void kuerze(Liste& liste) const;

    const std::vector<std::shared_ptr<Geo>>& objekte;
    std::shared_ptr<Meldestelle> meldestelle = std::make_shared<Meldestelle>();
    std::vector<const Geo*> gemeldet;  // kept between redraws for its capacity
    std::shared_ptr<Matrix> matrix;
    bool ausgegeben = false;
    std::vector<std::uint32_t> anzahl;  // drawings per cell, index x * BrettHoehe + y
    // Whether anzahl holds the recorded drawings as well; it always holds the resting figures'. A
    // redraw in which most figures changed draws the recorded ones straight into a blank matrix,
    // as that is several times faster than counting; their counts are made again once a change
    // needs them, which taking cells away and a figure starting or ending to rest do.
    bool gezaehlt = true;
    std::unique_ptr<Matrix> skizze;  // all white between two uses
    // The records, with the memory they take, which is kept for the records to come: a program that
    // places many figures makes and drops a record for each, and memory given back would be
    // split up among its figures.
    std::pmr::unsynchronized_pool_resource vorrat;
    std::pmr::unordered_map<const Geo*, Figurstand> figuren{&vorrat};
    std::size_t eigene = 0;  // records of figures of the program's own kinds
    std::vector<Figurstand*> vorgemerkt;
    // How many records there may be before the marked ones are looked over for figures that rest.
    std::size_t fegenAb = 1024;
    std::vector<Abzug> abzuege;
    // What one redraw found changed, kept between redraws for their capacity.
    struct Wechsel {
        Figurstand* stand;
        Zeichnung neu;
    };
    std::vector<Wechsel> wechselPuffer;
    std::vector<Figurstand*> weiterPuffer;
    std::vector<Figurstand*> ruhePuffer;
    // The next redraw draws every figure anew from blank: they were all handed out, the board was
    // wiped, or a resting figure told of a change.
    bool neuAufbau = false;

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
