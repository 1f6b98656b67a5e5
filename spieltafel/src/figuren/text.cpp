#include <spieltafel/text.h>

#include <atomic>
#include <limits>
#include <string_view>
#include <utility>

#include "ausgabe.h"
#include "figurart.h"
#include "schriftzeichen.h"
#include "streifensperre.h"
#include "zuschnitt.h"

namespace spieltafel {

namespace {

constexpr std::int64_t glyphenSpalten = 6;
// A drawn character advances by its glyph's columns plus one blank column.
constexpr std::int64_t vorschub = glyphenSpalten + 1;
constexpr std::int64_t glyphenZeilen = 8;
// The columns that the hit area gives a character without a glyph.
constexpr std::int64_t trefferOhneGlyphe = 2;

// The number of characters of s.
std::uint64_t zeichenAnzahl(std::string_view s) noexcept {
    std::uint64_t anzahl = 0;
    for (std::size_t pos = 0; pos < s.size(); pos += LiesZeichen(s, pos).laenge) ++anzahl;
    return anzahl;
}

// wert in capital hexadecimal digits, at least stellen of them.
std::string hexadezimal(std::uint32_t wert, int stellen) {
    constexpr const char* ziffern = "0123456789ABCDEF";
    char ziffernfolge[8] = {};
    int anzahl = 0;
    for (; anzahl < 8 && (anzahl < stellen || wert != 0); ++anzahl, wert >>= 4) {
        ziffernfolge[7 - anzahl] = ziffern[wert & 0xF];
    }
    return std::string(ziffernfolge + 8 - anzahl, ziffernfolge + 8);
}

// The first character without a glyph that any text draws gets one line on standard error, so that
// a student who wonders about a gap learns why; later ones would only repeat it.
void meldeOhneGlyphe(std::string_view inhalt, std::size_t pos, const Schriftzeichen& zeichen) noexcept {
    static std::atomic<bool> gemeldet{false};
    if (gemeldet.load(std::memory_order_relaxed) || gemeldet.exchange(true)) return;
    try {
        std::string zeile = "spieltafel: a text holds ";
        const char32_t wert = zeichen.wert;
        if (!zeichen.utf8) {
            zeile.append("the byte 0x").append(hexadezimal(wert, 2));
            zeile.append(", which is not part of a UTF-8 character, so it is drawn as a blank; write texts in UTF-8");
        } else {
            // A control character would break the line; it is named by its code point alone.
            if (wert < 32 || (wert >= 0x80 && wert <= 0x9F)) {
                zeile.append("the control character U+").append(hexadezimal(wert, 4));
            } else {
                zeile.append("\"").append(inhalt.substr(pos, zeichen.laenge)).append("\" (U+");
                zeile.append(hexadezimal(wert, 4)).append(")");
            }
            zeile.append(
                ", which the font has no glyph for, so it is drawn as a blank; the font has the ASCII characters "
                "and \xC3\xA4 \xC3\xB6 \xC3\xBC \xC3\x84 \xC3\x96 \xC3\x9C \xC3\x9F");
        }
        SchreibeFehlerzeile(std::move(zeile));
    } catch (...) {
        // Out of memory while reporting: the text is drawn all the same.
    }
}

}  // namespace

std::int64_t Textlaenge(const std::string& s) noexcept {
    if (s.empty()) return 0;
    // No string reaches this size, but the count of characters is wider than the result.
    constexpr auto groessteAnzahl = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max() / vorschub);
    const std::uint64_t anzahl = zeichenAnzahl(s);
    if (anzahl > groessteAnzahl) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(anzahl) * vorschub - 1;
}

std::shared_ptr<const std::string> Text::lies() const noexcept {
    const Halter lock(Streifensperre(this));
    return inhalt;
}

void Text::setzeInhalt(std::string neu) {
    auto neuer = std::make_shared<const std::string>(std::move(neu));
    const Halter lock(Streifensperre(this));
    inhalt.swap(neuer);
}

std::string Text::Inhalt() const { return *lies(); }

std::int64_t Text::Textlaenge() const noexcept { return spieltafel::Textlaenge(*lies()); }

bool Text::IstEnthalten(std::int64_t x, std::int64_t y) const {
    const std::shared_ptr<const std::string> text = lies();
    const std::string_view inhalt = *text;
    // The hit width counts a full advance for a character of the font but only two columns for
    // any other, although drawing gives every character a full advance.
    std::uint64_t mitGlyphe = 0;
    std::uint64_t ohneGlyphe = 0;
    for (std::size_t pos = 0; pos < inhalt.size();) {
        const Schriftzeichen zeichen = LiesZeichen(inhalt, pos);
        pos += zeichen.laenge;
        ++(GlypheFuer(zeichen) != nullptr ? mitGlyphe : ohneGlyphe);
    }
    const Breit delta =
        Breit::ausVorzeichenlos(mitGlyphe) * vorschub + Breit::ausVorzeichenlos(ohneGlyphe) * trefferOhneGlyphe;

    const Breit links = GetX();
    const Breit oben = GetY();
    return links <= x && x <= links + delta && oben <= y && y <= oben + glyphenZeilen;
}

void Text::Zeichnen(Matrix& m) const {
    const std::shared_ptr<const std::string> text = lies();
    const std::string_view inhalt = *text;
    const std::int64_t x = GetX();
    const std::int64_t y = GetY();
    if (inhalt.empty() || x > BrettBreite - 1) return;
    const Spanne zeilen = zeilenAufBrett(Breit(y) - glyphenZeilen, Breit(y) - 1);
    if (zeilen.leer()) return;
    // A visible row exists, so y lies in 1..BrettHoehe + 7 and this cannot overflow.
    const std::int64_t bandOben = y - glyphenZeilen;

    // Only the characters whose glyph columns X + 7j to X + 7j + 5 reach the board are drawn, so
    // that a long text or one far to the left costs no more than the board's width and one pass
    // over the bytes before it. The subtractions run in unsigned arithmetic, where they are exact
    // for every x <= 399.
    const std::uint64_t ersterSichtbarer =
        x >= 1 - glyphenSpalten ? 0 : (static_cast<std::uint64_t>(1 - glyphenSpalten - x) + (vorschub - 1)) / vorschub;
    // A text has no more characters than bytes.
    if (ersterSichtbarer >= inhalt.size()) return;
    const std::uint64_t letzterSichtbarer =
        (static_cast<std::uint64_t>(BrettBreite - 1) - static_cast<std::uint64_t>(x)) / vorschub;

    std::size_t pos = 0;
    std::uint64_t j = 0;
    for (; j < ersterSichtbarer && pos < inhalt.size(); ++j) pos += LiesZeichen(inhalt, pos).laenge;
    if (pos >= inhalt.size()) return;
    // The first visible character starts in column -5 or later, and every drawn one left of column 400.
    std::int64_t spalte = (Breit(x) + Breit::ausVorzeichenlos(ersterSichtbarer) * vorschub).alsInt64();
    for (; j <= letzterSichtbarer && pos < inhalt.size(); ++j, spalte += vorschub) {
        const Schriftzeichen zeichen = LiesZeichen(inhalt, pos);
        const Glyphe* glyphe = GlypheFuer(zeichen);
        if (glyphe == nullptr) {
            // Drawn as the blank glyph.
            meldeOhneGlyphe(inhalt, pos, zeichen);
        } else {
            for (std::int64_t spaltenPos = 0; spaltenPos < glyphenSpalten; ++spaltenPos) {
                const std::uint8_t spaltenwert = (*glyphe)[static_cast<std::size_t>(spaltenPos)];
                for (std::int64_t zeile = zeilen.von; zeile <= zeilen.bis; ++zeile) {
                    if ((spaltenwert >> (zeile - bandOben)) & 1) m.setzePunkt(spalte + spaltenPos, zeile);
                }
            }
        }
        pos += zeichen.laenge;
    }
}

std::string Text::String() const {
    return "Text: " + std::to_string(GetX()) + " " + std::to_string(GetY()) + " " + *lies();
}

std::shared_ptr<Text> NewText(std::int64_t x, std::int64_t y, std::string s) {
    return std::make_shared<Text>(x, y, std::move(s));
}

namespace {

std::optional<Figurkasten> textUmriss(const Abdruck& a) {
    // Only the glyph cells that are black count: blanks, at either end, and the rows that no glyph
    // of the text uses are not part of the box.
    const std::string_view s = a.text;
    bool gefunden = false;
    std::uint64_t ersterIndex = 0;
    std::uint64_t letzterIndex = 0;
    int ersteSpalte = 0;
    int letzteSpalte = 0;
    int obersteZeile = 8;
    int untersteZeile = -1;
    std::uint64_t j = 0;
    for (std::size_t pos = 0; pos < s.size(); ++j) {
        const Schriftzeichen zeichen = LiesZeichen(s, pos);
        pos += zeichen.laenge;
        const Glyphe* glyphe = GlypheFuer(zeichen);
        if (glyphe == nullptr) continue;
        int links = -1;
        int rechts = -1;
        std::uint8_t alle = 0;
        for (int spalte = 0; spalte < 6; ++spalte) {
            const std::uint8_t wert = (*glyphe)[static_cast<std::size_t>(spalte)];
            if (wert == 0) continue;
            if (links < 0) links = spalte;
            rechts = spalte;
            alle |= wert;
        }
        if (links < 0) continue;
        if (!gefunden) {
            gefunden = true;
            ersterIndex = j;
            ersteSpalte = links;
        }
        letzterIndex = j;
        letzteSpalte = rechts;
        for (int zeile = 0; zeile < 8; ++zeile) {
            if ((alle >> zeile) & 1) {
                obersteZeile = std::min(obersteZeile, zeile);
                untersteZeile = std::max(untersteZeile, zeile);
            }
        }
    }
    if (!gefunden) return std::nullopt;
    const Breit x = a.x;
    const Breit bandOben = Breit(a.y) - 8;
    return Figurkasten{x + Breit::ausVorzeichenlos(ersterIndex) * 7 + ersteSpalte, bandOben + obersteZeile,
                       x + Breit::ausVorzeichenlos(letzterIndex) * 7 + letzteSpalte, bandOben + untersteZeile};
}

}  // namespace

// What a text's cells depend on: where it starts and its content.
const Figurart TextArt{
    [](const Geo& g) {
        const auto& t = static_cast<const Text&>(g);
        Abdruck a;
        a.x = t.GetX();
        a.y = t.GetY();
        a.text = t.Inhalt();
        return a;
    },
    textUmriss,
    [](const Abdruck& a, Matrix& m) { Text(a.x, a.y, a.text).Zeichnen(m); },
};

}  // namespace spieltafel
