#pragma once

// The zoom rule: what a text of the zoom field, or a step of the wheel, makes of the zoom.

#include <string>

namespace spieltafel {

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
