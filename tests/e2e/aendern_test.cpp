// The board changed by the program's own thread while the pointer drags a ball: the ball follows
// the pointer and ends where it was let go, and every picture on the screen is one that the
// figures give, with the counter text reading a value the program wrote and no cell left over
// from an earlier value.

#include <gtest/gtest.h>

#include <set>

#include <spieltafel/spieltafel.h>

#include "brettblick.h"
#include "flaechenseite.h"

namespace e2e {
namespace {

// The change program's board with its ball at (x, y), its counter showing wert and its box there
// or not.
spieltafel::Matrix stand(std::int64_t x, std::int64_t y, const std::string& wert, bool kasten) {
    spieltafel::Matrix m;
    spieltafel::Kreis(x, y, 20).Zeichnen(m);
    spieltafel::Text(20, 480, wert).Zeichnen(m);
    if (kasten) spieltafel::Rechteck(300, 60, 40, 30).Zeichnen(m);
    return m;
}

// What a region of the photo's size shows for m at zoom 1, by the board's own pixel rule.
Bild soll(const spieltafel::Matrix& m, int breite, int hoehe) {
    const spieltafel::Bildstand bildstand{std::make_shared<const spieltafel::Matrix>(m), 1.0F};
    Bild bild{breite, hoehe, {}};
    for (int yy = 0; yy < hoehe; ++yy) {
        for (int xx = 0; xx < breite; ++xx) {
            bild.pixel.push_back(spieltafel::Pixelfarbe(bildstand, xx, yy) == spieltafel::Schwarz ? Schwarz : Weiss);
        }
    }
    return bild;
}

// Whether the counter could show this text: (37 n) mod 1000 in decimal.
bool istZaehlerstand(const std::string& text) {
    return !text.empty() && text.size() <= 3 && (text == "0" || text.front() != '0') &&
           text.find_first_not_of("0123456789") == std::string::npos;
}

// "" when the photo shows the board with the ball at (x, y), a counter value and the box there or
// not, exactly; the value read goes into gesehen.
std::string pruefeStand(const Bild& foto, std::int64_t x, std::int64_t y, std::set<std::string>& gesehen) {
    const std::string wert = LeseText(foto, 20, 480);
    if (!istZaehlerstand(wert)) return "the counter reads \"" + wert + "\"";
    gesehen.insert(wert);
    const std::string mitKasten = Unterschiede(foto, soll(stand(x, y, wert, true), foto.breite, foto.hoehe));
    if (mitKasten.empty()) return {};
    const std::string ohneKasten = Unterschiede(foto, soll(stand(x, y, wert, false), foto.breite, foto.hoehe));
    if (ohneKasten.empty()) return {};
    return "counter " + wert + ", with the box: " + mitKasten + "; without: " + ohneKasten;
}

TEST(Aendern, TheBallFollowsThePointerWhileTheProgramRemovesPlacesAndRetexts) {
    XServer server;
    Programm programm(server, E2E_AENDERN);
    ASSERT_EQ(programm.LeseZeile(), "bereit") << programm.Fehlerausgabe();
    ASSERT_TRUE(server.WarteAufFenster(Fenstertitel)) << programm.Fehlerausgabe();

    std::set<std::string> gesehen;
    std::string befund = "no board region";
    Brettlage brett;
    // Waits until the screen shows the board with the ball at (x, y). Window and region are found
    // anew at every look: until the window has its final size the region may still change.
    const auto warteAufKugel = [&](std::int64_t x, std::int64_t y) {
        return WarteBis(
            [&] {
                const std::optional<Fensterlage> fenster = server.SucheFenster(Fenstertitel);
                const std::optional<Brettlage> gefunden = fenster ? FindeBrett(server, *fenster) : std::nullopt;
                if (!gefunden) return false;
                brett = *gefunden;
                befund = pruefeStand(BrettFoto(server, brett), x, y, gesehen);
                return befund.empty();
            },
            5s);
    };
    ASSERT_TRUE(warteAufKugel(150, 200)) << befund;

    // Pressed 3 cells right of the centre (173, 220), grabbed by a move 3 cells further right, each
    // step waiting for its question so that no two moves merge; the ball ends at (230, 275).
    std::vector<std::string> druecken = MausNach(brett, 173, 220);
    druecken.insert(druecken.end(), {"mousedown", "1"});
    server.Xdotool(druecken);
    struct Schritt {
        int x;
        int y;
        const char* frage;
        std::int64_t kugelX;  // where the ball stands after the step
        std::int64_t kugelY;
    };
    const Schritt schritte[] = {
        {176, 220, "Angeklickt kugel 150 200", 150, 200},
        {183, 225, "Verschoben kugel 150 200", 160, 205},
        {203, 245, "Verschoben kugel 160 205", 180, 225},
        {253, 295, "Verschoben kugel 180 225", 230, 275},
    };
    for (const Schritt& s : schritte) {
        server.Xdotool(MausNach(brett, s.x, s.y));
        ASSERT_EQ(programm.LeseZeile(), s.frage) << "after the move to " << s.x << "," << s.y;
        EXPECT_TRUE(warteAufKugel(s.kugelX, s.kugelY)) << "after the move to " << s.x << "," << s.y << ": " << befund;
    }
    server.Xdotool({"mouseup", "1"});
    EXPECT_EQ(programm.LeseZeile(), "Losgelassen kugel 230 275");
    ASSERT_TRUE(warteAufKugel(230, 275)) << befund;

    // The program goes on changing the board: every picture shown is still a clean one, and the
    // counter is seen to change.
    for (int blick = 0; blick < 30 || (gesehen.size() < 3 && blick < 300); ++blick) {
        befund = pruefeStand(BrettFoto(server, brett), 230, 275, gesehen);
        ASSERT_EQ(befund, "") << "look " << blick;
    }
    EXPECT_GE(gesehen.size(), 3U) << "the counter was never seen to change";

    EXPECT_EQ(SchliesseBrett(server, programm), 0) << programm.Fehlerausgabe();
    EXPECT_EQ(programm.RestDerAusgabe(), std::vector<std::string>{});
}

}  // namespace
}  // namespace e2e
