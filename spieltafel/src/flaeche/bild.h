#pragma once

// Builds the board's picture for the window: every raster pixel coloured by the pixel rule,
// written straight into 32-bit pixels, the format the window paints without converting.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <spieltafel/malflaeche.h>

#include "flaechenseite.h"

namespace spieltafel {

inline constexpr std::uint32_t BildSchwarz = 0xFF000000U;
inline constexpr std::uint32_t BildWeiss = 0xFFFFFFFFU;

/// The raster rows von to bis - 1 that a build wrote.
struct Zeilenbereich {
    int von = 0;
    int bis = 0;
    [[nodiscard]] bool leer() const noexcept { return von >= bis; }
};

/// The raster pixels a build wrote: columns X to X + Breite - 1, rows Y to Y + Hoehe - 1.
struct Bildkasten {
    int X = 0;
    int Y = 0;
    int Breite = 0;
    int Hoehe = 0;
    [[nodiscard]] bool leer() const noexcept { return Breite <= 0 || Hoehe <= 0; }
};

/// Fills a breite x hoehe picture at ziel (zeilenabstand pixels from one row to the next).
/// Pixel for pixel the same as Pixelfarbe, but the board column of each raster column is computed
/// once per picture, each board row's colours once per row, and a raster row that shows the same
/// board row as the one above is copied.
class Bildbauer {
public:
    /// Writes the whole picture.
    Zeilenbereich Baue(const Bildstand& stand, int breite, int hoehe, std::uint32_t* ziel, std::size_t zeilenabstand);
    /// Brings the picture at ziel up to what the surface shows now and gives the pixels it wrote.
    /// The builder keeps a copy of the cells it built from and takes from the surface only the
    /// cells changed since: only the pixels that show them are written again, unless ganzNeu (the
    /// picture is new or was drawn over) or the zoom or the size changed.
    Bildkasten Aktualisiere(const Malflaeche& mal, int breite, int hoehe, std::uint32_t* ziel,
                            std::size_t zeilenabstand, bool ganzNeu);
    /// Writes the pixels that show the board cells in kasten (a box on the board), from m.
    Bildkasten BaueKasten(const Matrix& m, float zoom, const Zellkasten& kasten, int breite, int hoehe,
                          std::uint32_t* ziel, std::size_t zeilenabstand);

private:
    static constexpr std::int64_t zeilenProGruppe = 8;
    using Farbzeile = std::array<std::uint32_t, BrettBreite + 1>;

    // Writes every raster row.
    Zeilenbereich baueZeilen(const Bildstand& stand, int breite, int hoehe, std::uint32_t* ziel,
                             std::size_t zeilenabstand);

    // The colours of board row y (y >= 0): one per board column, then white for off the board.
    const Farbzeile& farbenDerZeile(const Matrix& m, std::int64_t y);
    // Fills the colour tables of the eight board rows from erste on, for board columns von to bis.
    void fuelleGruppe(const Matrix& m, std::int64_t erste, std::size_t von = 0, std::size_t bis = BrettBreite - 1);
    // The board column of every raster column and the board row of every raster row.
    void tabellen(float zoom, int breite, int hoehe);

    // The cells as the picture shows them: the builder's own copy, brought up to date from the
    // surface by the changed cells alone.
    std::shared_ptr<Matrix> jetzt = std::make_shared<Matrix>();
    std::uint64_t gezeigteNummer = 0;
    float gezeigterZoom = 0;
    int gezeigteBreite = 0;
    int gezeigteHoehe = 0;
    bool gezeigtGueltig = false;

    // The tables of tabellen, for this zoom and size. A raster column off the board has the colour
    // table's last slot; deckungsgleich raster columns from the left show the board column of their
    // own number.
    float tabellenZoom = 0;
    std::vector<std::size_t> spalten;
    std::vector<std::int64_t> zeilen;
    std::size_t deckungsgleich = 0;
    std::array<Farbzeile, zeilenProGruppe> gruppe{};
    Farbzeile abseitsZeile{};
    std::int64_t gruppeAb = -1;
};

}  // namespace spieltafel
