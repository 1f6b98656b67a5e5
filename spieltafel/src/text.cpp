#include <spieltafel/text.h>

#include <algorithm>
#include <limits>
#include <utility>

#include "figurart.h"
#include "streifensperre.h"
#include "zuschnitt.h"

namespace spieltafel {

namespace {

constexpr std::int64_t glyphenSpalten = 6;
// A drawn byte advances by its glyph's columns plus one blank column.
constexpr std::int64_t vorschub = glyphenSpalten + 1;
constexpr std::int64_t glyphenZeilen = 8;

constexpr bool imFont(unsigned char byte) noexcept { return byte >= 32 && byte <= 127; }

}  // namespace

std::int64_t Textlaenge(const std::string& s) noexcept {
    if (s.empty()) return 0;
    // No string reaches this size, but the count of bytes is wider than the result.
    constexpr auto groessteAnzahl = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max() / vorschub);
    const std::uint64_t anzahl = s.size();
    if (anzahl > groessteAnzahl) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(anzahl) * vorschub - 1;
}

std::shared_ptr<const std::string> Text::lies() const noexcept {
    const std::lock_guard lock(Streifensperre(this));
    return inhalt;
}

void Text::setzeInhalt(std::string neu) {
    auto neuer = std::make_shared<const std::string>(std::move(neu));
    const std::lock_guard lock(Streifensperre(this));
    inhalt.swap(neuer);
}

std::string Text::Inhalt() const { return *lies(); }

std::int64_t Text::Textlaenge() const noexcept { return spieltafel::Textlaenge(*lies()); }

bool Text::IstEnthalten(std::int64_t x, std::int64_t y) const {
    const std::shared_ptr<const std::string> text = lies();
    const std::string& inhalt = *text;
    // The hit width counts a full advance for a byte of the font but only two columns for any other
    // byte, although drawing gives every byte a full advance.
    const auto imFontAnzahl = static_cast<std::uint64_t>(
        std::count_if(inhalt.begin(), inhalt.end(), [](char c) { return imFont(static_cast<unsigned char>(c)); }));
    const std::uint64_t andereAnzahl = inhalt.size() - imFontAnzahl;
    const Breit delta = Breit::ausVorzeichenlos(imFontAnzahl) * vorschub + Breit::ausVorzeichenlos(andereAnzahl) * 2;

    const Breit links = GetX();
    const Breit oben = GetY();
    return links <= x && x <= links + delta && oben <= y && y <= oben + glyphenZeilen;
}

void Text::Zeichnen(Matrix& m) const {
    const std::shared_ptr<const std::string> text = lies();
    const std::string& inhalt = *text;
    const std::int64_t x = GetX();
    const std::int64_t y = GetY();
    if (inhalt.empty() || x > BrettBreite - 1) return;
    const Spanne zeilen = zeilenAufBrett(Breit(y) - glyphenZeilen, Breit(y) - 1);
    if (zeilen.leer()) return;
    // A visible row exists, so y lies in 1..BrettHoehe + 7 and this cannot overflow.
    const std::int64_t bandOben = y - glyphenZeilen;

    // Only the bytes whose glyph columns X + 7j to X + 7j + 5 reach the board are visited, so that a
    // long text or one far to the left costs no more than the board's width. The subtractions run
    // in unsigned arithmetic, where they are exact for every x <= 399.
    const std::uint64_t ersterSichtbarer =
        x >= 1 - glyphenSpalten ? 0 : (static_cast<std::uint64_t>(1 - glyphenSpalten - x) + (vorschub - 1)) / vorschub;
    if (ersterSichtbarer >= inhalt.size()) return;
    const std::uint64_t letzterSichtbarer = std::min<std::uint64_t>(
        (static_cast<std::uint64_t>(BrettBreite - 1) - static_cast<std::uint64_t>(x)) / vorschub, inhalt.size() - 1);

    // The first visible byte starts in column -5 or later, and every visited one left of column 400.
    std::int64_t spalte = (Breit(x) + Breit::ausVorzeichenlos(ersterSichtbarer) * vorschub).alsInt64();
    for (std::uint64_t j = ersterSichtbarer; j <= letzterSichtbarer; ++j, spalte += vorschub) {
        const auto byte = static_cast<unsigned char>(inhalt[static_cast<std::size_t>(j)]);
        // Every other byte, each byte of a multi-byte character too, is drawn as the blank glyph.
        if (!imFont(byte)) continue;
        const Glyphe& glyphe = font()[byte - 32];
        for (std::int64_t pos = 0; pos < glyphenSpalten; ++pos) {
            const std::uint8_t spaltenwert = glyphe[static_cast<std::size_t>(pos)];
            for (std::int64_t zeile = zeilen.von; zeile <= zeilen.bis; ++zeile) {
                if ((spaltenwert >> (zeile - bandOben)) & 1) m.setzePunkt(spalte + pos, zeile);
            }
        }
    }
}

std::string Text::String() const {
    return "Text: " + std::to_string(GetX()) + " " + std::to_string(GetY()) + " " + *lies();
}

std::shared_ptr<Text> NewText(std::int64_t x, std::int64_t y, std::string s) {
    return std::make_shared<Text>(x, y, std::move(s));
}

// What a text's cells depend on: where it starts and its bytes. Its glyphs lie in the eight rows
// above Y, seven columns per byte at most: a box from the byte count is never too small.
const Figurart TextArt{
    [](const Geo& g) {
        const auto& t = static_cast<const Text&>(g);
        Abdruck a;
        a.x = t.GetX();
        a.y = t.GetY();
        a.text = t.Inhalt();
        return a;
    },
    [](const Abdruck& a) -> Zellkasten {
        if (a.text.empty()) return {};
        const Breit breite = Breit::ausVorzeichenlos(a.text.size()) * vorschub;
        return KastenZwischen(a.x, Breit(a.y) - glyphenZeilen, Breit(a.x) + breite, Breit(a.y) - 1);
    },
    [](const Abdruck& a, Matrix& m) { Text(a.x, a.y, a.text).Zeichnen(m); },
};

}  // namespace spieltafel
