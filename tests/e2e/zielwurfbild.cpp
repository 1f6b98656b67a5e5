/*
 * Draws the board a test expects with the library's own figures, and scans a screenshot for the
 * basket's outline, whose corner the tests then pass back into that drawing.
 */
#include "zielwurfbild.h"

#include <spieltafel/kreis.h>
#include <spieltafel/rechteck.h>
#include <spieltafel/text.h>

namespace e2e {

spieltafel::Matrix Spielbild(Zelle korb, Zelle ball, const std::string& nachricht) {
    spieltafel::Matrix m;
    spieltafel::Rechteck(korb.x, korb.y, Korbseite, Korbseite).Zeichnen(m);
    spieltafel::Kreis(ball.x, ball.y, Ballradius).Zeichnen(m);
    if (!nachricht.empty()) spieltafel::Text(10, 15, nachricht).Zeichnen(m);
    return m;
}

std::vector<Zelle> SucheKoerbe(const Bild& bild) {
    const auto schwarz = [&](int x, int y) { return bild.at(x, y) == Schwarz; };
    std::vector<Zelle> koerbe;
    // The last corner tried is (299, 359), whose outline ends at (339, 399), so the picture must
    // cover at least 340 x 400 pixels.
    for (int y = 15; y < 400 - Korbseite; ++y) {
        for (int x = 0; x < 340 - Korbseite; ++x) {
            bool ganz = true;
            // The bound is inclusive because a side of 40 spans 41 cells: from x = 100 the right
            // edge is at 140.
            for (int i = 0; i <= Korbseite && ganz; ++i) {
                ganz = schwarz(x + i, y) && schwarz(x + i, y + Korbseite) && schwarz(x, y + i) &&
                       schwarz(x + Korbseite, y + i);
            }
            if (ganz) koerbe.push_back({x, y});
        }
    }
    return koerbe;
}

}  // namespace e2e
