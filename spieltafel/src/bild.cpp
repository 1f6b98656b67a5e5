/*
 * Paints a whole picture: each raster column and row is mapped to its board cell once, then the
 * pixels are coloured from those two tables. Frame cells and set points come out black, other
 * cells white.
 */
#include "bild.h"

#include <algorithm>

namespace spieltafel {

void Bildbauer::Baue(const Bildstand& stand, int breite, int hoehe, std::uint32_t* ziel, std::size_t zeilenabstand) {
    if (breite <= 0 || hoehe <= 0) {
        return;
    }
    if (!stand.Matrix) {
        // Steps by zeilenabstand, so pixels past breite in a row stay untouched.
        for (int yy = 0; yy < hoehe; ++yy) {
            std::fill_n(ziel + static_cast<std::size_t>(yy) * zeilenabstand, breite, BildSchwarz);
        }
        return;
    }
    spalten.resize(static_cast<std::size_t>(breite));
    zeilen.resize(static_cast<std::size_t>(hoehe));
    for (int xx = 0; xx < breite; ++xx) {
        spalten[static_cast<std::size_t>(xx)] = Brettpunkt(static_cast<float>(xx), stand.Zoom);
    }
    for (int yy = 0; yy < hoehe; ++yy) {
        zeilen[static_cast<std::size_t>(yy)] = Brettpunkt(static_cast<float>(yy), stand.Zoom);
    }
    const Matrix& m = *stand.Matrix;
    for (int yy = 0; yy < hoehe; ++yy) {
        std::uint32_t* zeile = ziel + static_cast<std::size_t>(yy) * zeilenabstand;
        const std::int64_t y = zeilen[static_cast<std::size_t>(yy)];
        if (y == 0 || y == BrettHoehe - 1) {
            // A frame row is black across the whole raster.
            std::fill_n(zeile, breite, BildSchwarz);
            continue;
        }
        const bool aufBrett = y > 0 && y < BrettHoehe;
        for (int xx = 0; xx < breite; ++xx) {
            const std::int64_t x = spalten[static_cast<std::size_t>(xx)];
            // Frame columns are tested without aufBrett, so they stay black in rows beyond the
            // board too.
            bool schwarz = x == 0 || x == BrettBreite - 1;
            // Guards the index into Punkte: a raster larger than the zoomed board reaches cells
            // outside it, which stay white.
            if (!schwarz && aufBrett && x > 0 && x < BrettBreite) {
                schwarz = m.Punkte[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
            }
            zeile[xx] = schwarz ? BildSchwarz : BildWeiss;
        }
    }
}

}  // namespace spieltafel
