#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include <spieltafel/punkt.h>

namespace spieltafel {

/// One glyph of the bitmap font: six column values, bit i set means row i of the band is black.
using Glyphe = std::array<std::uint8_t, 6>;

/// The 96 glyphs for the ASCII characters 32 to 127; glyph index = character - 32. The German
/// letters beyond ASCII have glyphs of their own, which this table does not hold.
const std::array<Glyphe, 96>& font() noexcept;

/// The columns that s covers when drawn: seven per character less the blank column after the last
/// glyph, 7n - 1 for n characters and 0 for none. s is read as UTF-8 ("Müller" has 6 characters:
/// 41 columns); a byte that is not part of a well-formed UTF-8 character counts as a character of
/// its own. A character without a glyph counts like any other, because it is drawn as the blank
/// glyph and the next one starts seven columns later. Saturates at the int64 end.
std::int64_t Textlaenge(const std::string& s) noexcept;

/// A line of text in the bitmap font; X is the first glyph's left column, Y the row just below it.
///
/// The text is UTF-8. The font has a glyph for the ASCII characters 32 to 127 (127 is blank) and
/// for ä ö ü Ä Ö Ü ß; every other character, and every byte that is not part of a
/// well-formed UTF-8 character, is drawn as a blank glyph, and the first one that any text draws
/// is named once on standard error.
class Text : public Punkt {
public:
    Text(std::int64_t x, std::int64_t y, std::string s)
        : Punkt(x, y), inhalt(std::make_shared<const std::string>(std::move(s))) {}

    /// The bytes of the text as they were given, as a copy: the board may replace them
    /// (`AendereText`) from another thread at any time, and a copy is whole either way.
    [[nodiscard]] std::string Inhalt() const;

    /// The columns that the text covers when drawn, X to X + Textlaenge() - 1.
    [[nodiscard]] std::int64_t Textlaenge() const noexcept;
    /// True for columns X to X + (7 per character with a glyph, 2 per other character) and rows Y to
    /// Y + 8; so the hit area is narrower than Textlaenge() when the text has characters without one.
    [[nodiscard]] bool IstEnthalten(std::int64_t x, std::int64_t y) const override;
    /// Draws the glyphs into rows Y - 8 to Y - 1, seven columns per character.
    void Zeichnen(Matrix& m) const override;
    /// "Text: X Y text".
    [[nodiscard]] std::string String() const override;

private:
    friend class Malflaeche;
    // Replaces the content; only the surface does this. Readers on other threads keep the content
    // they took until they let it go.
    void setzeInhalt(std::string neu);
    [[nodiscard]] std::shared_ptr<const std::string> lies() const noexcept;

    // The text field; C++ forbids a data member named like its class, so it is called inhalt. It is
    // replaced whole and read under a lock that the figure's address picks.
    std::shared_ptr<const std::string> inhalt;
};

/// A new text with X = x, Y = y and the UTF-8 text s.
std::shared_ptr<Text> NewText(std::int64_t x, std::int64_t y, std::string s);

}  // namespace spieltafel
