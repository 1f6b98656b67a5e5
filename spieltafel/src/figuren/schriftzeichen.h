#pragma once

// The characters of a text: UTF-8 decoded one character at a time, and the glyph the font has for
// each. A byte that does not begin a well-formed UTF-8 sequence is a character of its own, so that
// a text in another encoding still advances one glyph per byte.

#include <spieltafel/text.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace spieltafel {

/// One character of a text: its code point (for a byte that is not UTF-8, the byte's value), how
/// many bytes it takes, and whether those bytes were well-formed UTF-8.
struct Schriftzeichen {
    char32_t wert = 0;
    std::uint8_t laenge = 1;
    bool utf8 = true;
};

/// The character that starts at byte pos of s (pos < s.size()).
constexpr Schriftzeichen LiesZeichen(std::string_view s, std::size_t pos) noexcept {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char erstes = byte(pos);
    if (erstes < 0x80) return {erstes, 1, true};
    const Schriftzeichen einzeln{erstes, 1, false};
    // The well-formed sequences: the lead byte fixes the length and the range of the second byte,
    // which rules out overlong forms, the surrogates and code points above U+10FFFF.
    std::uint8_t laenge = 0;
    unsigned char zweitesVon = 0x80;
    unsigned char zweitesBis = 0xBF;
    char32_t wert = 0;
    if (erstes >= 0xC2 && erstes <= 0xDF) {
        laenge = 2;
        wert = erstes & 0x1F;
    } else if (erstes >= 0xE0 && erstes <= 0xEF) {
        laenge = 3;
        wert = erstes & 0x0F;
        if (erstes == 0xE0) zweitesVon = 0xA0;
        if (erstes == 0xED) zweitesBis = 0x9F;
    } else if (erstes >= 0xF0 && erstes <= 0xF4) {
        laenge = 4;
        wert = erstes & 0x07;
        if (erstes == 0xF0) zweitesVon = 0x90;
        if (erstes == 0xF4) zweitesBis = 0x8F;
    } else {
        return einzeln;
    }
    if (s.size() - pos < laenge) return einzeln;
    for (std::size_t i = 1; i < laenge; ++i) {
        const unsigned char folge = byte(pos + i);
        const unsigned char von = i == 1 ? zweitesVon : 0x80;
        const unsigned char bis = i == 1 ? zweitesBis : 0xBF;
        if (folge < von || folge > bis) return einzeln;
        wert = (wert << 6) | (folge & 0x3F);
    }
    return {wert, laenge, true};
}

/// The glyph of the character, or null when the font has none for it (it is then drawn blank).
const Glyphe* GlypheFuer(const Schriftzeichen& zeichen) noexcept;

}  // namespace spieltafel
