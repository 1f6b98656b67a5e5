#include "skalierung.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace spieltafel {

double AufZehntel(double wert) {
    // Decide on the decimal text, not the binary value: 0.15 must go up like the tenth it stands for.
    char text[64];
    std::snprintf(text, sizeof text, "%.9f", wert * 10.0);
    return std::round(std::strtod(text, nullptr)) / 10.0;
}

Skalierung BerechneSkalierung(std::int64_t realY, std::int64_t screenY, double monitorSkala) {
    Skalierung s;
    // Without a monitor the quotient is what IEEE division by zero gives, reached without dividing.
    if (screenY != 0) {
        s.ry = static_cast<float>(realY) / static_cast<float>(screenY);
    } else if (realY == 0) {
        s.ry = std::numeric_limits<float>::quiet_NaN();
    } else {
        s.ry = realY > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    }
    char text[64];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(s.ry));
    s.einstellung = text;
    // A height of 0 gives an infinite, undefined or zero setting; the toolkit then keeps its own.
    if (realY == 0 || screenY == 0) {
        return s;
    }
    const double einstellung = std::strtod(s.einstellung.c_str(), nullptr);
    if (!std::isfinite(einstellung) || einstellung == 0 || !std::isfinite(monitorSkala) || monitorSkala <= 0) {
        return s;
    }
    const double faktor = AufZehntel(einstellung * monitorSkala);
    if (faktor > 0) {
        s.toolkitFaktor = faktor;
    }
    return s;
}

}  // namespace spieltafel
