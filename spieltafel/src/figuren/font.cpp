#include <spieltafel/text.h>

#include "schriftzeichen.h"

namespace spieltafel {

namespace {

// Six columns per glyph, left to right; bit i of a column is row i of the eight-row band, row 0 on
// top. Capitals and digits keep to rows 0 to 5; rows 6 and 7 carry descenders and the like.
// clang-format off
constexpr std::array<Glyphe, 96> glyphen{{
    Glyphe{  0,   0,   0,   0,   0,   0},  // 32 space
    Glyphe{ 47,   0,   0,   0,   0,   0},  // 33 !
    Glyphe{  3,   0,   3,   0,   0,   0},  // 34 "
    Glyphe{ 18,  63,  18,  18,  63,  18},  // 35 #
    Glyphe{ 46,  42, 127,  42,  58,   0},  // 36 $
    Glyphe{ 35,  19,   8,   4,  50,  49},  // 37 %
    Glyphe{ 16,  42,  37,  42,  16,  32},  // 38 &
    Glyphe{  2,   1,   0,   0,   0,   0},  // 39 '
    Glyphe{ 30,  33,   0,   0,   0,   0},  // 40 (
    Glyphe{ 33,  30,   0,   0,   0,   0},  // 41 )
    Glyphe{  8,  42,  28,  42,   8,   8},  // 42 *
    Glyphe{  8,   8,  62,   8,   8,   8},  // 43 +
    Glyphe{128,  96,   0,   0,   0,   0},  // 44 ,
    Glyphe{  8,   8,   8,   8,   8,   0},  // 45 -
    Glyphe{ 48,  48,   0,   0,   0,   0},  // 46 .
    Glyphe{ 32,  16,   8,   4,   2,   0},  // 47 /
    Glyphe{ 30,  49,  41,  37,  35,  30},  // 48 0
    Glyphe{ 34,  33,  63,  32,  32,  32},  // 49 1
    Glyphe{ 50,  41,  41,  41,  41,  38},  // 50 2
    Glyphe{ 18,  33,  33,  37,  37,  26},  // 51 3
    Glyphe{ 24,  20,  18,  63,  16,  16},  // 52 4
    Glyphe{ 23,  37,  37,  37,  37,  25},  // 53 5
    Glyphe{ 30,  37,  37,  37,  37,  24},  // 54 6
    Glyphe{  1,   1,  49,   9,   5,   3},  // 55 7
    Glyphe{ 26,  37,  37,  37,  37,  26},  // 56 8
    Glyphe{  6,  41,  41,  41,  41,  30},  // 57 9
    Glyphe{ 36,   0,   0,   0,   0,   0},  // 58 :
    Glyphe{128, 100,   0,   0,   0,   0},  // 59 ;
    Glyphe{  8,  20,  34,   0,   0,   0},  // 60 <
    Glyphe{ 20,  20,  20,  20,  20,   0},  // 61 =
    Glyphe{ 34,  20,   8,   0,   0,   0},  // 62 >
    Glyphe{  2,   1,   1,  41,   5,   2},  // 63 ?
    Glyphe{ 30,  33,  45,  43,  45,  14},  // 64 @
    Glyphe{ 62,   9,   9,   9,   9,  62},  // 65 A
    Glyphe{ 63,  37,  37,  37,  37,  26},  // 66 B
    Glyphe{ 30,  33,  33,  33,  33,  18},  // 67 C
    Glyphe{ 63,  33,  33,  33,  18,  12},  // 68 D
    Glyphe{ 63,  37,  37,  37,  37,  33},  // 69 E
    Glyphe{ 63,   5,   5,   5,   5,   1},  // 70 F
    Glyphe{ 30,  33,  33,  33,  41,  26},  // 71 G
    Glyphe{ 63,   4,   4,   4,   4,  63},  // 72 H
    Glyphe{ 33,  33,  63,  33,  33,  33},  // 73 I
    Glyphe{ 16,  32,  32,  32,  32,  31},  // 74 J
    Glyphe{ 63,   4,  12,  10,  17,  32},  // 75 K
    Glyphe{ 63,  32,  32,  32,  32,  32},  // 76 L
    Glyphe{ 63,   2,   4,   4,   2,  63},  // 77 M
    Glyphe{ 63,   2,   4,   8,  16,  63},  // 78 N
    Glyphe{ 30,  33,  33,  33,  33,  30},  // 79 O
    Glyphe{ 63,   9,   9,   9,   9,   6},  // 80 P
    Glyphe{ 30,  33,  41,  49,  33,  30},  // 81 Q
    Glyphe{ 63,   9,   9,   9,  25,  38},  // 82 R
    Glyphe{ 18,  37,  37,  37,  37,  24},  // 83 S
    Glyphe{  1,   1,   1,  63,   1,   1},  // 84 T
    Glyphe{ 31,  32,  32,  32,  32,  31},  // 85 U
    Glyphe{ 15,  16,  32,  32,  16,  15},  // 86 V
    Glyphe{ 31,  32,  16,  16,  32,  31},  // 87 W
    Glyphe{ 33,  18,  12,  12,  18,  33},  // 88 X
    Glyphe{  1,   2,  12,  56,   4,   2},  // 89 Y
    Glyphe{ 33,  49,  41,  37,  35,  33},  // 90 Z
    Glyphe{ 63,  33,   0,   0,   0,   0},  // 91 [
    Glyphe{  2,   4,   8,  16,  32,   0},  // 92 backslash
    Glyphe{ 33,  63,   0,   0,   0,   0},  // 93 ]
    Glyphe{  4,   2,  63,   2,   4,   0},  // 94 ^
    Glyphe{ 64,  64,  64,  64,  64,  64},  // 95 _
    Glyphe{  1,   2,   0,   0,   0,   0},  // 96 `
    Glyphe{ 16,  48,  42,  42,  60,   0},  // 97 a
    Glyphe{ 63,  36,  36,  36,  24,   0},  // 98 b
    Glyphe{ 12,  20,  34,  34,   0,   0},  // 99 c
    Glyphe{ 24,  36,  36,  36,  63,   0},  // 100 d
    Glyphe{ 28,  44,  42,  42,  36,   0},  // 101 e
    Glyphe{ 62,   5,   1,   0,   0,   0},  // 102 f
    Glyphe{ 24,  40, 164, 164, 124,   0},  // 103 g
    Glyphe{ 63,   4,   4,  12,  48,   0},  // 104 h
    Glyphe{ 36,  61,  32,   0,   0,   0},  // 105 i
    Glyphe{ 32,  64,  64,  61,   0,   0},  // 106 j
    Glyphe{ 63,  12,  18,  32,   0,   0},  // 107 k
    Glyphe{ 31,  32,  32,   0,   0,   0},  // 108 l
    Glyphe{ 62,   2,  60,   2,  60,   0},  // 109 m
    Glyphe{ 62,   2,   2,   2,  60,   0},  // 110 n
    Glyphe{ 12,  20,  34,  50,  12,   0},  // 111 o
    Glyphe{252,  36,  36,  36,  24,   0},  // 112 p
    Glyphe{ 24,  36,  36,  36, 252, 128},  // 113 q
    Glyphe{ 60,   4,   2,   2,   0,   0},  // 114 r
    Glyphe{ 36,  44,  42,  42,  16,   0},  // 115 s
    Glyphe{  2,  31,  34,  32,   0,   0},  // 116 t
    Glyphe{ 30,  32,  32,  32,  30,   0},  // 117 u
    Glyphe{  6,  24,  32,  24,   6,   0},  // 118 v
    Glyphe{ 30,  48,  28,  48,  14,   0},  // 119 w
    Glyphe{ 34,  20,   8,  20,  34,   0},  // 120 x
    Glyphe{ 12,  16, 160, 160, 124,   0},  // 121 y
    Glyphe{ 34,  50,  42,  38,  34,  34},  // 122 z
    Glyphe{ 12,  63,  33,   0,   0,   0},  // 123 {
    Glyphe{ 63,   0,   0,   0,   0,   0},  // 124 |
    Glyphe{ 33,  63,  12,   0,   0,   0},  // 125 }
    Glyphe{  2,   1,   2,   1,   0,   0},  // 126 ~
    Glyphe{  0,   0,   0,   0,   0,   0},  // 127 delete
}};

// The German letters beyond ASCII, by code point. The capitals shrink to rows 2 to 5 to leave the
// top row to their dots; the small letters have room there as they are.
struct Umlaut {
    char32_t zeichen;
    Glyphe glyphe;
};
constexpr std::array<Umlaut, 7> umlaute{{
    {U'\u00C4', Glyphe{ 56,  21,  20,  20,  21,  56}},  // Ä
    {U'\u00D6', Glyphe{ 24,  37,  36,  36,  37,  24}},  // Ö
    {U'\u00DC', Glyphe{ 28,  33,  32,  32,  33,  28}},  // Ü
    {U'\u00DF', Glyphe{ 62,   1,  37,  42,  16,   0}},  // ß
    {U'\u00E4', Glyphe{ 16,  49,  42,  42,  61,   0}},  // ä
    {U'\u00F6', Glyphe{ 12,  21,  34,  50,  13,   0}},  // ö
    {U'\u00FC', Glyphe{ 30,  33,  32,  33,  30,   0}},  // ü
}};
// clang-format on

}  // namespace

const std::array<Glyphe, 96>& font() noexcept { return glyphen; }

const Glyphe* GlypheFuer(const Schriftzeichen& zeichen) noexcept {
    if (!zeichen.utf8) return nullptr;
    if (zeichen.wert >= 32 && zeichen.wert <= 127) return &glyphen[zeichen.wert - 32];
    for (const Umlaut& u : umlaute) {
        if (u.zeichen == zeichen.wert) return &u.glyphe;
    }
    return nullptr;
}

}  // namespace spieltafel
