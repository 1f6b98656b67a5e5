#pragma once

// Numbers as text: a strict parser for what is typed into the zoom field, and positions written
// in a script's notation.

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

/// A position in the script's notation: the shortest decimal that reads back as the same float.
std::string Zahltext(float wert);

}  // namespace spieltafel
