#pragma once

// Builds the board's picture for the window: every raster pixel coloured by the pixel rule,
// written straight into 32-bit pixels, the format the window paints without converting.

#include <cstddef>
#include <cstdint>
#include <vector>

#include <spieltafel/malflaeche.h>

namespace spieltafel {

inline constexpr std::uint32_t BildSchwarz = 0xFF000000U;
inline constexpr std::uint32_t BildWeiss = 0xFFFFFFFFU;

/// Fills a breite x hoehe picture at ziel (zeilenabstand pixels from one row to the next).
/// Pixel for pixel the same as Pixelfarbe, but the board column of each raster column and the
/// board row of each raster row are computed once per picture instead of once per pixel.
class Bildbauer {
public:
    void Baue(const Bildstand& stand, int breite, int hoehe, std::uint32_t* ziel, std::size_t zeilenabstand);

private:
    std::vector<std::int64_t> spalten;
    std::vector<std::int64_t> zeilen;
};

}  // namespace spieltafel
