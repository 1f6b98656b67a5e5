#pragma once

// Reading the zoom field: a strict number parser and the rule that turns a field text into a zoom.

#include <optional>
#include <string>
#include <string_view>

namespace spieltafel {

/// The 64-bit value of text when the whole text is one number, else none.
///
/// Read are: an optional sign ("+" or "-"); decimal digits with an optional point (".5" and "5."
/// but not "." alone) and an optional exponent (e or E, optional sign, digits); hexadecimal with
/// the prefix 0x or 0X, hex digits with an optional point and an optional binary exponent (p or P);
/// and the words inf, infinity and nan in any case. A "nan(...)" payload is not read: the field
/// has no use for it. Infinities and not-a-number come back as such; a value too large for 64 bits
/// fails, a value too small comes back as the nearest representable one (zero at the very end).
/// Nothing else is read: no blanks or other white space around the number, no digit separators,
/// no locale's decimal comma.
std::optional<double> LeseZahl(std::string_view text);

/// What a change of the zoom field comes to.
struct ZoomErgebnis {
    /// Whether the text gave a usable zoom.
    bool angenommen;
    /// The new zoom when accepted, the current one otherwise.
    float zoom;
    /// The text to write back into the field: zoom with one decimal.
    std::string feldtext;
};

/// The zoom rule for a field text at the current zoom: "plus" and "minus" step by 0.1, any other
/// text must be a number; a zoom is usable from 0.1 up to below 30.
ZoomErgebnis ZoomRegel(const std::string& text, float aktuellerZoom);

/// A zoom as the field shows it: one decimal, an exact half going to the even digit ("2.2" for 2.25).
std::string ZoomText(float zoom);

}  // namespace spieltafel
