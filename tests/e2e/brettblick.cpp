/*
 * Finds the board's region on the screen, compares its photo with what the board's pixel rule
 * gives, and reads text back from it. A look goes from window to region to photo. FindeBrett
 * returns the region in screen coordinates, while positions inside a photo count from the region's
 * top left corner. Nothing is kept between calls, so a region found earlier no longer fits once
 * the window moves or changes size.
 */
#include "brettblick.h"

#include <algorithm>
#include <memory>
#include <sstream>

#include <spieltafel/malflaeche.h>
#include <spieltafel/text.h>

#include "flaechenseite.h"

namespace e2e {

namespace {

// The board's layout keeps its region this far inside the window on every side.
constexpr int innenrand = 4;

bool rein(std::uint32_t p) { return p == Schwarz || p == Weiss; }

// What a raster of breite x hoehe pixels shows for matrix m at zoom: the board's own pixel rule.
Bild Soll(const spieltafel::Matrix& m, float zoom, int breite, int hoehe) {
    const spieltafel::Bildstand stand{std::make_shared<const spieltafel::Matrix>(m), zoom};
    Bild bild{breite, hoehe, {}};
    bild.pixel.reserve(static_cast<std::size_t>(breite) * static_cast<std::size_t>(hoehe));
    for (int yy = 0; yy < hoehe; ++yy) {
        for (int xx = 0; xx < breite; ++xx) {
            // Everything but black becomes the photo's white, so both pictures hold the same two
            // values and compare exactly.
            bild.pixel.push_back(spieltafel::Pixelfarbe(stand, xx, yy) == spieltafel::Schwarz ? Schwarz : Weiss);
        }
    }
    return bild;
}

}  // namespace

std::optional<Brettlage> FindeBrett(const XServer& server, const Fensterlage& fenster) {
    if (fenster.breite <= 2 * innenrand || fenster.hoehe <= 2 * innenrand) return std::nullopt;
    const Bild bild = server.Bildschirmfoto(fenster.x, fenster.y, fenster.breite, fenster.hoehe);
    // Only the region's top row and left column are walked, from its corner to the first pixel
    // that is neither black nor white. In a window 408 wide, a width of 400 means that the walk
    // stopped at pixel 404.
    int breite = 0;
    while (innenrand + breite < fenster.breite && rein(bild.at(innenrand + breite, innenrand))) ++breite;
    int hoehe = 0;
    while (innenrand + hoehe < fenster.hoehe && rein(bild.at(innenrand, innenrand + hoehe))) ++hoehe;
    if (breite < 2 || hoehe < 2) return std::nullopt;
    return Brettlage{fenster.x + innenrand, fenster.y + innenrand, breite, hoehe};
}

std::vector<std::string> MausNach(const Brettlage& brett, int xx, int yy) {
    return {"mousemove", std::to_string(brett.x + xx), std::to_string(brett.y + yy)};
}

Bild BrettFoto(const XServer& server, const Brettlage& brett) {
    return server.Bildschirmfoto(brett.x, brett.y, brett.breite, brett.hoehe);
}

Bild SollBild(const spieltafel::Matrix& m, float zoom, int breite, int hoehe) { return Soll(m, zoom, breite, hoehe); }

std::string Unterschiede(const Bild& ist, const Bild& soll) {
    if (ist.breite != soll.breite || ist.hoehe != soll.hoehe) {
        std::ostringstream s;
        s << "size " << ist.breite << "x" << ist.hoehe << ", expected " << soll.breite << "x" << soll.hoehe;
        return s.str();
    }
    std::ostringstream erste;
    int anzahl = 0;
    for (int y = 0; y < ist.hoehe; ++y) {
        for (int x = 0; x < ist.breite; ++x) {
            if (ist.at(x, y) == soll.at(x, y)) continue;
            // All differences are counted, but only the first eight are written out.
            if (++anzahl <= 8) {
                erste << " (" << x << "," << y << ") is " << std::hex << ist.at(x, y) << " not " << soll.at(x, y)
                      << std::dec;
            }
        }
    }
    if (anzahl == 0) return {};
    return std::to_string(anzahl) + " pixels differ, first:" + erste.str();
}

Vergleich WarteAufBild(const XServer& server, const spieltafel::Matrix& m, float zoom, Dauer frist) {
    Vergleich v;
    WarteBis(
        [&] {
            // Each look starts empty, so an old photo never stands beside a window that has since
            // gone. When the time runs out, the caller gets the last look, equal or not.
            v = Vergleich{server.SucheFenster(Fenstertitel), std::nullopt, {}, {}};
            if (v.fenster) v.brett = FindeBrett(server, *v.fenster);
            if (!v.brett) return false;
            v.ist = BrettFoto(server, *v.brett);
            v.soll = Soll(m, zoom, v.brett->breite, v.brett->hoehe);
            return v.ist == v.soll;
        },
        frist);
    return v;
}

std::optional<int> SchliesseBrett(const XServer& server, Programm& programm, Dauer frist) {
    const std::optional<Fensterlage> fenster = server.SucheFenster(Fenstertitel);
    // Without a window there is nothing to close, so no time is spent waiting.
    if (!fenster) return programm.WarteAufEnde(0ms);
    server.SchliesseFenster(*fenster);
    return programm.WarteAufEnde(frist);
}

// y is the row just below the glyphs: for y = 480, rows 472 to 479 are read. Reading runs on to
// the board's right side instead of stopping at a blank, so remains of a longer text show up in
// the result.
std::string LeseText(const Bild& brett, int x, int y) {
    const auto schwarz = [&](int xx, int yy) {
        return xx >= 0 && yy >= 0 && xx < brett.breite && yy < brett.hoehe && brett.at(xx, yy) == Schwarz;
    };
    const auto& glyphen = spieltafel::font();
    std::string text;
    // Only cells left of the frame's last column can hold a whole glyph.
    for (int links = x; links + 5 < std::min<int>(brett.breite, spieltafel::BrettBreite - 1); links += 7) {
        std::optional<char> zeichen;
        for (std::size_t i = 0; i < glyphen.size() && !zeichen; ++i) {
            bool passt = true;
            for (int spalte = 0; spalte < 6 && passt; ++spalte) {
                for (int zeile = 0; zeile < 8 && passt; ++zeile) {
                    // Bit 0 is the glyph's top row. White must match as well as black, so one
                    // stray pixel rules a glyph out.
                    const bool gesetzt = (glyphen[i][static_cast<std::size_t>(spalte)] >> zeile) & 1;
                    passt = gesetzt == schwarz(links + spalte, y - 8 + zeile);
                }
            }
            if (passt) zeichen = static_cast<char>(32 + i);
        }
        text.push_back(zeichen.value_or('?'));
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace e2e
