#include "zahl.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

namespace spieltafel {
namespace {

bool istZiffer(char c) { return c >= '0' && c <= '9'; }

bool istHexziffer(char c) { return istZiffer(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// ASCII only: std::tolower would follow the C locale, which a GUI application may have changed.
bool gleichOhneGrossschreibung(std::string_view text, std::string_view wort) {
    return std::equal(text.begin(), text.end(), wort.begin(), wort.end(), [](char a, char b) {
        const char klein = (a >= 'A' && a <= 'Z') ? static_cast<char>(a - 'A' + 'a') : a;
        return klein == b;
    });
}

// What the scan of an unsigned number learns beyond its validity.
struct Gestalt {
    bool gueltig = false;
    // Positive exactly when the value is at least 1: for a number the conversion reports out of
    // range, this tells an overflow from an underflow.
    std::int64_t groessenordnung = 0;
};

// Checks that the whole text is digits with an optional point, at least one digit, and an
// optional exponent with decimal digits. Decimal numbers take e/E and count in powers of ten,
// hexadecimal ones (prefix already removed) take p/P and count in powers of two.
Gestalt pruefe(std::string_view text, bool hex) {
    const auto istStelle = hex ? istHexziffer : istZiffer;
    const std::size_t n = text.size();
    std::size_t i = 0;
    std::size_t ziffern = 0;
    bool wertigeGesehen = false;
    std::int64_t ganzeStellen = 0;     // significant digits before the point
    std::int64_t nullenNachPunkt = 0;  // zeros between the point and the first significant digit
    for (; i < n && istStelle(text[i]); ++i, ++ziffern) {
        if (wertigeGesehen || text[i] != '0') {
            wertigeGesehen = true;
            ++ganzeStellen;
        }
    }
    if (i < n && text[i] == '.') {
        for (++i; i < n && istStelle(text[i]); ++i, ++ziffern) {
            if (!wertigeGesehen) {
                if (text[i] == '0') {
                    ++nullenNachPunkt;
                } else {
                    wertigeGesehen = true;
                }
            }
        }
    }
    if (ziffern == 0) {
        return {};
    }
    std::int64_t exponent = 0;
    const char exponentZeichen = hex ? 'p' : 'e';
    if (i < n && (text[i] == exponentZeichen || text[i] == exponentZeichen - 'a' + 'A')) {
        ++i;
        bool negativ = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            negativ = text[i] == '-';
            ++i;
        }
        const std::size_t anfang = i;
        // Held far beyond any representable exponent and any text length, yet clear of int64 overflow.
        constexpr std::int64_t grenze = 1'000'000'000'000'000;
        for (; i < n && istZiffer(text[i]); ++i) {
            exponent = std::min(exponent * 10 + (text[i] - '0'), grenze);
        }
        if (i == anfang) {
            return {};
        }
        if (negativ) {
            exponent = -exponent;
        }
    }
    if (i != n) {
        return {};
    }
    const std::int64_t stellen = ganzeStellen > 0 ? ganzeStellen : -nullenNachPunkt;
    return {true, (hex ? 4 : 1) * stellen + exponent};
}

}  // namespace

std::optional<double> LeseZahl(std::string_view text) {
    bool negativ = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negativ = text.front() == '-';
        text.remove_prefix(1);
    }
    if (gleichOhneGrossschreibung(text, "inf") || gleichOhneGrossschreibung(text, "infinity")) {
        const double unendlich = std::numeric_limits<double>::infinity();
        return negativ ? -unendlich : unendlich;
    }
    if (gleichOhneGrossschreibung(text, "nan")) {
        return std::copysign(std::numeric_limits<double>::quiet_NaN(), negativ ? -1.0 : 1.0);
    }
    const bool hex = text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    if (hex) {
        text.remove_prefix(2);
    }
    // The scan settles the grammar; from_chars only converts. It would accept a second sign, a
    // "nan(...)" payload, or stop early and leave the rest unread.
    const Gestalt gestalt = pruefe(text, hex);
    if (!gestalt.gueltig) {
        return std::nullopt;
    }
    double wert = 0;
    const char* ende = text.data() + text.size();
    const auto ergebnis =
        std::from_chars(text.data(), ende, wert, hex ? std::chars_format::hex : std::chars_format::general);
    if (ergebnis.ec == std::errc::result_out_of_range) {
        // Out of range is either past the largest double or below half the smallest subnormal.
        if (gestalt.groessenordnung > 0) {
            return std::nullopt;
        }
        wert = 0;
    } else if (ergebnis.ec != std::errc{} || ergebnis.ptr != ende) {
        return std::nullopt;
    }
    return negativ ? -wert : wert;
}

std::string Zahltext(float wert) {
    char text[32];
    const auto [ende, fehler] = std::to_chars(text, text + sizeof text, wert);
    return fehler == std::errc() ? std::string(text, ende) : "0";
}

}  // namespace spieltafel
