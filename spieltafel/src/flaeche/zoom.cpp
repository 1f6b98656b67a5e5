// The zoom rule.

#include <charconv>
#include <optional>
#include <utility>

#include "zahl.h"
#include "zoom.h"

namespace spieltafel {

std::string ZoomText(float zoom) {
    // to_chars rather than "%.1f": the same digits, but no locale can turn the point into a comma.
    char puffer[64];
    const auto ergebnis =
        std::to_chars(puffer, puffer + sizeof puffer, static_cast<double>(zoom), std::chars_format::fixed, 1);
    return std::string(puffer, ergebnis.ptr);
}

ZoomErgebnis ZoomRegel(const std::string& text, float aktuellerZoom) {
    std::optional<double> kandidat;
    // The steps are taken in 32-bit arithmetic: 29.9f + 0.1f is exactly 30 and so refused, and
    // 0.2f - 0.1f is exactly 0.1f and so accepted.
    if (text == "plus") {
        const float summe = aktuellerZoom + 0.1f;
        kandidat = summe;
    } else if (text == "minus") {
        const float differenz = aktuellerZoom - 0.1f;
        kandidat = differenz;
    } else {
        kandidat = LeseZahl(text);
    }
    // Written so that not-a-number fails both comparisons; the bounds compare in 64 bits. A typed
    // value within half a 32-bit step below 30 would become 30 itself once converted, so the
    // converted zoom must stay below 30 too.
    if (kandidat && *kandidat >= 0.1 && *kandidat < 30.0) {
        const float zoom = static_cast<float>(*kandidat);
        if (zoom < 30.0F) {
            return {true, zoom, ZoomText(zoom)};
        }
    }
    return {false, aktuellerZoom, ZoomText(aktuellerZoom)};
}

}  // namespace spieltafel
