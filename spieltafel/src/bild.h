#pragma once

// Builds the board's picture for the window: every raster pixel coloured by the pixel rule,
// written straight into 32-bit pixels, the format the window paints without converting.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <spieltafel/malflaeche.h>

namespace spieltafel {

inline constexpr std::uint32_t BildSchwarz = 0xFF000000U;
inline constexpr std::uint32_t BildWeiss = 0xFFFFFFFFU;

/// The raster rows von to bis - 1 that a build wrote.
struct Zeilenbereich {
    int von = 0;
    int bis = 0;
    [[nodiscard]] bool leer() const noexcept { return von >= bis; }
};

/// Fills a breite x hoehe picture at ziel (zeilenabstand pixels from one row to the next).
/// Pixel for pixel the same as Pixelfarbe, but the board column of each raster column is computed
/// once per picture, each board row's colours once per row, and a raster row that shows the same
/// board row as the one above is copied.
class Bildbauer {
public:
    /// Writes the whole picture.
    Zeilenbereich Baue(const Bildstand& stand, int breite, int hoehe, std::uint32_t* ziel, std::size_t zeilenabstand);
    /// Brings a picture that shows the cells gezeigt, at the same zoom and size, up to stand: only
    /// the raster rows that show a board row whose cells changed are written again, and gezeigt
    /// takes on the changed columns.
    Zeilenbereich BaueNach(const Bildstand& stand, Matrix& gezeigt, int breite, int hoehe, std::uint32_t* ziel,
                           std::size_t zeilenabstand);
    /// Brings the picture at ziel up to what the surface shows now and gives the rows it wrote.
    /// The builder remembers what it built last: only the rows whose board rows changed are
    /// written again, unless ganzNeu (the size changed, or the picture is new) or the zoom changed.
    Zeilenbereich Aktualisiere(const Malflaeche& mal, int breite, int hoehe, std::uint32_t* ziel,
                               std::size_t zeilenabstand, bool ganzNeu);

private:
    static constexpr std::int64_t zeilenProGruppe = 8;
    static constexpr std::size_t gruppen = (BrettHoehe + zeilenProGruppe - 1) / zeilenProGruppe;
    using Farbzeile = std::array<std::uint32_t, BrettBreite + 1>;
    using Aenderungen = std::array<bool, gruppen>;

    // Writes the raster rows whose board row lies in a changed group of eight rows (all rows when
    // geaendert is null).
    Zeilenbereich baueZeilen(const Bildstand& stand, int breite, int hoehe, std::uint32_t* ziel,
                             std::size_t zeilenabstand, const Aenderungen* geaendert);

    // The colours of board row y (y >= 0): one per board column, then white for off the board.
    const Farbzeile& farbenDerZeile(const Matrix& m, std::int64_t y);
    // Fills the colour tables of the eight board rows from erste on.
    void fuelleGruppe(const Matrix& m, std::int64_t erste);

    // The cells as the surface has them now, and as the picture shows them: copies of the builder's
    // own, so that the surface never has to copy its matrix before drawing into it.
    std::shared_ptr<Matrix> jetzt = std::make_shared<Matrix>();
    std::unique_ptr<Matrix> gezeigt = std::make_unique<Matrix>();
    float gezeigterZoom = 0;
    bool gezeigtGueltig = false;

    std::vector<std::size_t> spalten;
    std::array<Farbzeile, zeilenProGruppe> gruppe{};
    Farbzeile abseitsZeile{};
    std::int64_t gruppeAb = -1;
};

}  // namespace spieltafel
