// Pointer gestures from the real X server: a drag moves a registered circle cell for cell with the
// pointer and its receiver is asked at every step; after the drag the first tap only ends the
// selection and the next one asks again.

#include <gtest/gtest.h>

#include <spieltafel/kreis.h>

#include "brettblick.h"

namespace e2e {
namespace {

// The picture of the drag program with its ball at (x, y); the mark stays where it was placed.
spieltafel::Matrix mitKugelBei(std::int64_t x, std::int64_t y) {
    spieltafel::Matrix m;
    spieltafel::Kreis(x, y, 20).Zeichnen(m);
    spieltafel::Kreis(330, 420, 15).Zeichnen(m);
    return m;
}

TEST(Ziehen, TheCircleFollowsThePointerAndTheReceiverIsAskedAtEveryStep) {
    XServer server;
    Programm programm(server, E2E_ZIEHEN);
    ASSERT_EQ(programm.LeseZeile(), "bereit") << programm.Fehlerausgabe();
    const Vergleich anfang = WarteAufBild(server, mitKugelBei(150, 200), 1.0F);
    ASSERT_TRUE(anfang.brett) << programm.Fehlerausgabe();
    ASSERT_EQ(Unterschiede(anfang.ist, anfang.soll), "");
    const Brettlage brett = *anfang.brett;

    // Pressed on the centre (170, 220); the drag begins 3 cells further right and grabs the ball
    // where it was pressed, 20 cells from its corner each way. Each step waits for its question, so
    // that no two moves can merge into one.
    std::vector<std::string> druecken = MausNach(brett, 170, 220);
    druecken.insert(druecken.end(), {"mousedown", "1"});
    server.Xdotool(druecken);
    struct Schritt {
        int x;
        int y;
        const char* frage;
    };
    const Schritt schritte[] = {
        {173, 220, "Angeklickt kugel 150 200"},
        {183, 225, "Verschoben kugel 150 200"},
        {203, 245, "Verschoben kugel 163 205"},
        {253, 295, "Verschoben kugel 183 225"},
    };
    for (const Schritt& s : schritte) {
        server.Xdotool(MausNach(brett, s.x, s.y));
        EXPECT_EQ(programm.LeseZeile(), s.frage) << "after the move to " << s.x << "," << s.y;
    }
    server.Xdotool({"mouseup", "1"});
    EXPECT_EQ(programm.LeseZeile(), "Losgelassen kugel 233 275");

    const Vergleich danach = WarteAufBild(server, mitKugelBei(233, 275), 1.0F);
    EXPECT_EQ(Unterschiede(danach.ist, danach.soll), "") << "the ball is not at (233, 275) alone";

    // The first tap after the drag ends the selection and asks nobody; the tap on the mark shows
    // that it was handled; the next tap on the ball asks click and release at its new place.
    server.Xdotool(MausNach(brett, 250, 295));
    server.Xdotool({"click", "1"});
    server.Xdotool(MausNach(brett, 345, 435));
    server.Xdotool({"click", "1"});
    EXPECT_EQ(programm.LeseZeile(), "Angeklickt marke 330 420");
    EXPECT_EQ(programm.LeseZeile(), "Losgelassen marke 330 420");
    server.Xdotool(MausNach(brett, 245, 290));
    server.Xdotool({"click", "1"});
    EXPECT_EQ(programm.LeseZeile(), "Angeklickt kugel 233 275");
    EXPECT_EQ(programm.LeseZeile(), "Losgelassen kugel 233 275");

    EXPECT_EQ(SchliesseBrett(server, programm), 0) << programm.Fehlerausgabe();
    EXPECT_EQ(programm.RestDerAusgabe(), std::vector<std::string>{});
}

}  // namespace
}  // namespace e2e
