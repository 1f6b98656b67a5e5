#include "bild.h"

#include <algorithm>
#include <cstring>

namespace spieltafel {

namespace {

// Index of the slot that stands for every column off the board in a row's colour table.
constexpr std::size_t abseits = static_cast<std::size_t>(BrettBreite);
// Black differs from white in the colour bits only.
constexpr std::uint32_t umschlag = BildWeiss ^ BildSchwarz;

}  // namespace

void Bildbauer::fuelleGruppe(const Matrix& m, std::int64_t erste, std::size_t von, std::size_t bis) {
    // The cells of one column lie together, so one read of eight bytes gives a column's cells in
    // eight neighbouring rows: the picture is turned from columns into rows eight rows at a time.
    const std::size_t anzahl = static_cast<std::size_t>(std::min<std::int64_t>(zeilenProGruppe, BrettHoehe - erste));
    for (std::size_t x = von; x <= bis; ++x) {
        std::uint8_t zellen[zeilenProGruppe] = {};
        const bool* quelle = &m.Punkte[x][static_cast<std::size_t>(erste)];
        if (anzahl == zeilenProGruppe) {
            std::memcpy(zellen, quelle, zeilenProGruppe);  // a constant size: one load
        } else {
            std::memcpy(zellen, quelle, anzahl);
        }
        for (std::size_t i = 0; i < zeilenProGruppe; ++i) {
            gruppe[i][x] = BildWeiss ^ (umschlag * (zellen[i] != 0 ? 1U : 0U));
        }
    }
    for (std::size_t i = 0; i < zeilenProGruppe; ++i) {
        const std::int64_t y = erste + static_cast<std::int64_t>(i);
        auto& farben = gruppe[i];
        // The frame as IstRahmen has it: a frame row is black across the whole raster, columns 0
        // and 399 are black in every row, and the columns off the board are white elsewhere.
        if (IstRahmen(1, y)) {
            farben.fill(BildSchwarz);
            continue;
        }
        farben[0] = BildSchwarz;
        farben[abseits - 1] = BildSchwarz;
        farben[abseits] = BildWeiss;
    }
    // A group filled for part of the columns is not kept for a later row.
    gruppeAb = von == 0 && bis == abseits - 1 ? erste : -1;
}

void Bildbauer::tabellen(float zoom, int breite, int hoehe) {
    if (zoom == tabellenZoom && spalten.size() == static_cast<std::size_t>(breite) &&
        zeilen.size() == static_cast<std::size_t>(hoehe)) {
        return;
    }
    tabellenZoom = zoom;
    spalten.resize(static_cast<std::size_t>(breite));
    deckungsgleich = 0;
    for (int xx = 0; xx < breite; ++xx) {
        const std::int64_t x = Brettpunkt(static_cast<float>(xx), zoom);
        spalten[static_cast<std::size_t>(xx)] = x >= 0 && x < BrettBreite ? static_cast<std::size_t>(x) : abseits;
        if (x == xx && x < BrettBreite && deckungsgleich == static_cast<std::size_t>(xx)) {
            ++deckungsgleich;
        }
    }
    zeilen.resize(static_cast<std::size_t>(hoehe));
    for (int yy = 0; yy < hoehe; ++yy) {
        zeilen[static_cast<std::size_t>(yy)] = Brettpunkt(static_cast<float>(yy), zoom);
    }
}

const std::array<std::uint32_t, BrettBreite + 1>& Bildbauer::farbenDerZeile(const Matrix& m, std::int64_t y) {
    if (y >= BrettHoehe) {
        // Below the board only the frame columns run on.
        abseitsZeile.fill(BildWeiss);
        abseitsZeile[0] = BildSchwarz;
        abseitsZeile[abseits - 1] = BildSchwarz;
        return abseitsZeile;
    }
    const std::int64_t erste = y - y % zeilenProGruppe;
    if (erste != gruppeAb) {
        fuelleGruppe(m, erste);
    }
    return gruppe[static_cast<std::size_t>(y - erste)];
}

Zeilenbereich Bildbauer::Baue(const Bildstand& stand, int breite, int hoehe, std::uint32_t* ziel,
                              std::size_t zeilenabstand) {
    return baueZeilen(stand, breite, hoehe, ziel, zeilenabstand);
}

Bildkasten Bildbauer::Aktualisiere(const Malflaeche& mal, int breite, int hoehe, std::uint32_t* ziel,
                                   std::size_t zeilenabstand, bool ganzNeu) {
    const bool alles = ganzNeu || !gezeigtGueltig;
    // The copy is exact either way: the cells changed since the last build, or all of them.
    const Zellstand stand = Flaechenseite::Seite(mal).KopiereAenderungen(*jetzt, alles ? 0 : gezeigteNummer);
    gezeigteNummer = stand.Nummer;
    if (alles || stand.Zoom != gezeigterZoom || breite != gezeigteBreite || hoehe != gezeigteHoehe) {
        const Zeilenbereich bereich = Baue(Bildstand{jetzt, stand.Zoom}, breite, hoehe, ziel, zeilenabstand);
        gezeigterZoom = stand.Zoom;
        gezeigteBreite = breite;
        gezeigteHoehe = hoehe;
        gezeigtGueltig = true;
        return Bildkasten{0, bereich.von, breite, bereich.bis - bereich.von};
    }
    return BaueKasten(*jetzt, stand.Zoom, stand.Geaendert, breite, hoehe, ziel, zeilenabstand);
}

Bildkasten Bildbauer::BaueKasten(const Matrix& m, float zoom, const Zellkasten& kasten, int breite, int hoehe,
                                 std::uint32_t* ziel, std::size_t zeilenabstand) {
    if (kasten.Leer() || breite <= 0 || hoehe <= 0) {
        return {};
    }
    tabellen(zoom, breite, hoehe);
    // Raster columns and rows show board columns and rows in ascending order, so the pixels that
    // show the box form one rectangle. Off the board a column has the slot after the last board
    // column, which keeps the order.
    const auto x0 = static_cast<std::size_t>(kasten.X0);
    const auto x1 = static_cast<std::size_t>(kasten.X1);
    const auto links = std::lower_bound(spalten.begin(), spalten.end(), x0) - spalten.begin();
    const auto rechts = std::upper_bound(spalten.begin(), spalten.end(), x1) - spalten.begin();
    const auto oben = std::lower_bound(zeilen.begin(), zeilen.end(), kasten.Y0) - zeilen.begin();
    const auto unten = std::upper_bound(zeilen.begin(), zeilen.end(), kasten.Y1) - zeilen.begin();
    if (links >= rechts || oben >= unten) {
        return {};  // no pixel shows these cells at this zoom
    }
    const auto von = static_cast<std::size_t>(links);
    const auto anzahl = static_cast<std::size_t>(rechts - links);
    gruppeAb = -1;
    std::int64_t vorige = -1;
    for (auto yy = oben; yy < unten; ++yy) {
        std::uint32_t* zeile = ziel + static_cast<std::size_t>(yy) * zeilenabstand;
        const std::int64_t y = zeilen[static_cast<std::size_t>(yy)];
        if (y == vorige) {
            std::memcpy(zeile + von, zeile - zeilenabstand + von, anzahl * sizeof(std::uint32_t));
            continue;
        }
        vorige = y;
        const std::int64_t erste = y - y % zeilenProGruppe;
        if (erste != gruppeAb) {
            fuelleGruppe(m, erste, x0, x1);
            gruppeAb = erste;
        }
        const auto& farben = gruppe[static_cast<std::size_t>(y - erste)];
        for (std::size_t xx = von; xx < von + anzahl; ++xx) {
            zeile[xx] = farben[spalten[xx]];
        }
    }
    // Later full-width rows must not take this group for complete.
    gruppeAb = -1;
    return Bildkasten{static_cast<int>(links), static_cast<int>(oben), static_cast<int>(anzahl),
                      static_cast<int>(unten - oben)};
}

Zeilenbereich Bildbauer::baueZeilen(const Bildstand& stand, int breite, int hoehe, std::uint32_t* ziel,
                                    std::size_t zeilenabstand) {
    if (breite <= 0 || hoehe <= 0) {
        return {};
    }
    const auto zeileVon = [&](int yy) { return ziel + static_cast<std::size_t>(yy) * zeilenabstand; };
    const auto breiteBytes = static_cast<std::size_t>(breite) * sizeof(std::uint32_t);
    if (!stand.Matrix) {
        for (int yy = 0; yy < hoehe; ++yy) {
            std::fill_n(zeileVon(yy), breite, BildSchwarz);
        }
        return {0, hoehe};
    }
    // Every raster column shows one board column: worked out once per zoom and size. Where raster
    // column and board column coincide (zoom 1), a row's colours are copied as they are.
    tabellen(stand.Zoom, breite, hoehe);
    const Matrix& m = *stand.Matrix;
    gruppeAb = -1;
    std::int64_t vorige = -1;
    for (int yy = 0; yy < hoehe; ++yy) {
        std::uint32_t* zeile = zeileVon(yy);
        const std::int64_t y = zeilen[static_cast<std::size_t>(yy)];
        if (y == vorige) {
            // Raster rows that show the same board row are the same pixels.
            std::memcpy(zeile, zeileVon(yy - 1), breiteBytes);
            continue;
        }
        vorige = y;
        const auto& farben = farbenDerZeile(m, y);
        std::memcpy(zeile, farben.data(), deckungsgleich * sizeof(std::uint32_t));
        for (std::size_t xx = deckungsgleich; xx < static_cast<std::size_t>(breite); ++xx) {
            zeile[xx] = farben[spalten[xx]];
        }
    }
    return {0, hoehe};
}

}  // namespace spieltafel
