// The painting example in a real window: a drag paints a dot where it is pressed and a line for
// every move while the button is held, a move with no button paints nothing, and the space bar
// wipes the board.

#include <gtest/gtest.h>

#include <spieltafel/linie.h>

#include "brettblick.h"

namespace e2e {
namespace {

TEST(Malen, ADragPaintsItsStrokeAndTheSpaceBarWipesTheBoard) {
    XServer server;
    Programm programm(server, E2E_MALEN);
    const spieltafel::Matrix leer;
    Vergleich v = WarteAufBild(server, leer, 1.0F);
    ASSERT_TRUE(v.brett) << programm.Fehlerausgabe();
    ASSERT_EQ(Unterschiede(v.ist, v.soll), "");
    const Brettlage brett = *v.brett;

    std::vector<std::string> zug = MausNach(brett, 100, 100);
    zug.insert(zug.end(), {"mousedown", "1"});
    server.Xdotool(zug);
    server.Xdotool(MausNach(brett, 150, 100));
    server.Xdotool(MausNach(brett, 200, 160));
    server.Xdotool({"mouseup", "1"});
    server.Xdotool(MausNach(brett, 300, 300));  // no button held: nothing is painted
    spieltafel::Matrix strich;
    spieltafel::Punkt(100, 100).Zeichnen(strich);
    spieltafel::Linie(100, 100, 150, 100).Zeichnen(strich);
    spieltafel::Linie(150, 100, 200, 160).Zeichnen(strich);
    v = WarteAufBild(server, strich, 1.0F);
    EXPECT_EQ(Unterschiede(v.ist, v.soll), "") << "the stroke is not what the pointer drew";

    server.Xdotool({"windowfocus", "--sync", std::to_string(v.fenster->id)});
    server.Xdotool({"key", "space"});
    v = WarteAufBild(server, leer, 1.0F);
    EXPECT_EQ(Unterschiede(v.ist, v.soll), "") << "the space bar did not wipe the board";

    EXPECT_EQ(SchliesseBrett(server, programm), 0) << programm.Fehlerausgabe();
}

}  // namespace
}  // namespace e2e
