// Closing the window ends the program at once and cleanly, whatever else is under way: the
// stopwatch counting, a drag half done, the program's own thread still drawing.

#include <gtest/gtest.h>

#include "brettblick.h"

namespace e2e {
namespace {

// Closing waits for nothing that takes long: not for a stopwatch cycle, not for the program's thread.
constexpr Dauer zuegig = 1000ms;

void erwarteZuegigesEnde(const XServer& server, Programm& programm) {
    const auto vorher = std::chrono::steady_clock::now();
    const std::optional<int> status = SchliesseBrett(server, programm, zuegig);
    const auto dauer = std::chrono::duration_cast<Dauer>(std::chrono::steady_clock::now() - vorher);
    EXPECT_EQ(status, 0) << "after " << dauer.count() << " ms; stderr:\n" << programm.Fehlerausgabe();
}

TEST(Schliessen, WhileTheGamesStopwatchRuns) {
    XServer server;
    Programm programm(server, E2E_ZIELWURF);
    ASSERT_TRUE(programm.LeseZeile()) << programm.Fehlerausgabe();
    ASSERT_TRUE(server.WarteAufFenster(Fenstertitel));
    erwarteZuegigesEnde(server, programm);
}

TEST(Schliessen, InTheMiddleOfADrag) {
    XServer server;
    Programm programm(server, E2E_ZIEHEN);
    ASSERT_EQ(programm.LeseZeile(), "bereit") << programm.Fehlerausgabe();
    std::optional<Fensterlage> fenster = server.WarteAufFenster(Fenstertitel);
    ASSERT_TRUE(fenster);
    std::optional<Brettlage> brett;
    ASSERT_TRUE(WarteBis([&] { return (brett = FindeBrett(server, *fenster)).has_value(); }, 5s));

    // The ball of the drag program is centred on (170, 220).
    std::vector<std::string> ziehen = MausNach(*brett, 170, 220);
    ziehen.insert(ziehen.end(), {"mousedown", "1"});
    server.Xdotool(ziehen);
    server.Xdotool(MausNach(*brett, 175, 220));
    ASSERT_EQ(programm.LeseZeile(), "Angeklickt kugel 150 200");
    server.Xdotool(MausNach(*brett, 190, 230));
    ASSERT_EQ(programm.LeseZeile(), "Verschoben kugel 150 200");
    erwarteZuegigesEnde(server, programm);
    server.Xdotool({"mouseup", "1"});
}

TEST(Schliessen, WhileTheProgramsThreadKeepsDrawing) {
    XServer server;
    Programm programm(server, E2E_DAUERZEICHNEN);
    ASSERT_EQ(programm.LeseZeile(), "zeichnet") << programm.Fehlerausgabe();
    ASSERT_TRUE(server.WarteAufFenster(Fenstertitel));
    // Long enough for thousands of figures and many frames.
    std::this_thread::sleep_for(300ms);
    erwarteZuegigesEnde(server, programm);
}

}  // namespace
// The program's thread calls into the window's labels and zoom field without end: closing unbinds
// them only once no call is inside them any more (under the sanitizers, a call into a freed window
// would end the program with a report).
TEST(Schliessen, WhileTheProgramsThreadWritesTheTitleAndZooms) {
    XServer server;
    Programm programm(server, E2E_DAUERBESCHRIFTEN);
    ASSERT_EQ(programm.LeseZeile(), "bereit") << programm.Fehlerausgabe();
    ASSERT_TRUE(server.WarteAufFenster(Fenstertitel));
    std::this_thread::sleep_for(300ms);
    erwarteZuegigesEnde(server, programm);
}

}  // namespace e2e
