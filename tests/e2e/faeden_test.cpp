// Program code on its threads, seen from a real window: a receiver that waits holds back only
// further input while the window draws and closes; a program thread that never stops registering
// figures does not hold up closing; an exception thrown by a receiver, a key listener or the program
// function is reported on one line and the window goes on.

#include <gtest/gtest.h>
#include <spieltafel/kreis.h>
#include <spieltafel/rechteck.h>

#include "brettblick.h"

namespace e2e {
namespace {

using Uhr = std::chrono::steady_clock;

// Closing waits for nothing that takes long: not for a receiver, not for the program's thread.
constexpr Dauer zuegig = 1000ms;

// The two programs with a ball at (50, 50) and a mark at (300, 50) show this, and once the
// rectangle has been added, that as well; a drag may have moved the ball's corner to kugelX.
spieltafel::Matrix kugelUndMarke(bool mitRechteck, int kugelX = 50) {
    spieltafel::Matrix m;
    spieltafel::Kreis(kugelX, 50, 20).Zeichnen(m);
    spieltafel::Kreis(300, 50, 15).Zeichnen(m);
    if (mitRechteck) spieltafel::Rechteck(100, 300, 120, 60).Zeichnen(m);
    return m;
}

constexpr int kugelMitteX = 70;
constexpr int markeMitteX = 315;
constexpr int mitteY = 65;

// How often the text occurs in the program's standard error.
int zaehle(const std::string& fehler, const std::string& text) {
    int anzahl = 0;
    for (std::size_t p = fehler.find(text); p != std::string::npos; p = fehler.find(text, p + 1)) ++anzahl;
    return anzahl;
}

// The program's stderr lines that the board wrote.
std::vector<std::string> brettZeilen(const std::string& fehler) {
    std::vector<std::string> zeilen;
    std::size_t anfang = 0;
    for (std::size_t ende; (ende = fehler.find('\n', anfang)) != std::string::npos; anfang = ende + 1) {
        const std::string z = fehler.substr(anfang, ende - anfang);
        if (z.starts_with("spieltafel: ")) zeilen.push_back(z);
    }
    return zeilen;
}

// A program of this file under test, its window found with the first picture it shows.
class Fenstertest : public testing::Test {
protected:
    XServer server;
    std::optional<Programm> programm;
    Fensterlage fenster;
    Brettlage brett;

    void starte(const std::string& pfad, const std::vector<std::string>& argumente = {}) {
        programm.emplace(server, pfad, argumente);
        ASSERT_EQ(programm->LeseZeile(), "bereit") << programm->Fehlerausgabe();
        const Vergleich v = WarteAufBild(server, kugelUndMarke(false), 1.0F);
        ASSERT_TRUE(v.brett) << programm->Fehlerausgabe();
        ASSERT_EQ(Unterschiede(v.ist, v.soll), "") << programm->Fehlerausgabe();
        fenster = *v.fenster;
        brett = *v.brett;
    }

    void tippe(int x, int y) {
        std::vector<std::string> befehl = MausNach(brett, x, y);
        befehl.insert(befehl.end(), {"click", "1"});
        server.Xdotool(befehl);
    }

    void erwarteZuegigesEnde(int status) {
        const auto vorher = Uhr::now();
        const std::optional<int> ende = SchliesseBrett(server, *programm, zuegig);
        const auto dauer = std::chrono::duration_cast<Dauer>(Uhr::now() - vorher);
        EXPECT_EQ(ende, status) << "after " << dauer.count() << " ms; stderr:\n" << programm->Fehlerausgabe();
    }
};

// ---- A receiver that waits ------------------------------------------------------------------------

using WartenderEmpfaenger = Fenstertest;

TEST_F(WartenderEmpfaenger, TheWindowDrawsWhatTheProgramAddsMeanwhileAndClosesAtOnce) {
    ASSERT_NO_FATAL_FAILURE(starte(E2E_WARTET, {"3000"}));
    tippe(kugelMitteX, mitteY);
    ASSERT_EQ(programm->LeseZeile(), "wartet") << programm->Fehlerausgabe();
    const Uhr::time_point begonnen = Uhr::now();

    // The rectangle comes 0.5 s into the 3 s wait; a window that drew only after the wait would
    // show it no sooner than 3 s.
    const Vergleich v = WarteAufBild(server, kugelUndMarke(true), 1.0F,
                                     std::chrono::duration_cast<Dauer>(begonnen + 1500ms - Uhr::now()));
    EXPECT_EQ(Unterschiede(v.ist, v.soll), "") << "the rectangle did not show within 1.5 s of the wait's start";
    EXPECT_EQ(programm->RestDerAusgabe(0ms), std::vector<std::string>{}) << "the receiver is no longer waiting";

    erwarteZuegigesEnde(0);
}

TEST_F(WartenderEmpfaenger, IsNamedOnceAfterTwoSecondsAndTheInputItHeldBackComesAfterIt) {
    ASSERT_NO_FATAL_FAILURE(starte(E2E_WARTET, {"3000"}));
    tippe(kugelMitteX, mitteY);
    ASSERT_EQ(programm->LeseZeile(), "wartet") << programm->Fehlerausgabe();
    // Held back while the ball's receiver waits, then handled in order.
    tippe(markeMitteX, mitteY);
    const std::string langsam =
        "spieltafel: the receiver of figure \"kugel\" in MitMausAngeklickt has held back all input for more "
        "than 2 seconds";
    EXPECT_TRUE(WarteBis([&] { return zaehle(programm->Fehlerausgabe(), langsam) > 0; }, 5s))
        << programm->Fehlerausgabe();
    EXPECT_EQ(programm->LeseZeile(), "fertig");
    EXPECT_EQ(programm->LeseZeile(), "Angeklickt marke 300 50");
    EXPECT_EQ(programm->LeseZeile(), "Losgelassen marke 300 50");
    EXPECT_EQ(zaehle(programm->Fehlerausgabe(), "has held back"), 1) << programm->Fehlerausgabe();

    erwarteZuegigesEnde(0);
}

// ---- A program thread that registers without end ---------------------------------------------------

TEST(Registrieren, ClosingIsPromptWhileTheProgramsThreadRegistersFiguresWithoutEnd) {
    XServer server;
    Programm programm(server, E2E_DAUERREGISTRIEREN);
    ASSERT_EQ(programm.LeseZeile(), "registriert") << programm.Fehlerausgabe();
    ASSERT_TRUE(server.WarteAufFenster(Fenstertitel));
    // Tens of thousands of registrations, each asking for a full redraw.
    std::this_thread::sleep_for(1s);
    const auto vorher = Uhr::now();
    const std::optional<int> status = SchliesseBrett(server, programm, zuegig);
    const auto dauer = std::chrono::duration_cast<Dauer>(Uhr::now() - vorher);
    EXPECT_EQ(status, 0) << "after " << dauer.count() << " ms; stderr:\n" << programm.Fehlerausgabe();
}

// ---- Standard error that nobody reads ---------------------------------------------------------------

// The trace of a long drag fills a pipe that nobody reads many times over: input goes on all the
// same, and closing the window ends the process.
TEST(UngeleseneFehlerausgabe, HoldsUpNeitherInputNorClosing) {
    XServer server;
    Startart art;
    art.setzen = {"SPIELTAFEL_SPUR=1"};
    art.fehlerUngelesen = true;
    Programm programm(server, E2E_ZIEHEN, {}, art);
    ASSERT_EQ(programm.LeseZeile(), "bereit");
    spieltafel::Matrix anfang;
    spieltafel::Kreis(150, 200, 20).Zeichnen(anfang);
    spieltafel::Kreis(330, 420, 15).Zeichnen(anfang);
    const Vergleich v = WarteAufBild(server, anfang, 1.0F);
    ASSERT_TRUE(v.brett);
    const Brettlage brett = *v.brett;

    // About 100 bytes of trace a step: 2000 steps are three times what a pipe holds.
    std::vector<std::string> ziehen = MausNach(brett, 170, 220);
    ziehen.insert(ziehen.end(), {"mousedown", "1"});
    for (int i = 0; i < 2000; ++i) {
        const std::vector<std::string> zug = MausNach(brett, 173 + (i % 2) * 40, 220);
        ziehen.insert(ziehen.end(), zug.begin(), zug.end());
    }
    ziehen.insert(ziehen.end(), {"mouseup", "1"});
    server.Xdotool(ziehen);
    std::optional<std::string> zeile;
    while ((zeile = programm.LeseZeile(20s)) && !zeile->starts_with("Losgelassen kugel")) {
    }
    ASSERT_TRUE(zeile) << "the drag's end never reached the receiver";

    // The first tap after a drag ends it; the next one is asked.
    for (const auto& [x, y] : {std::pair{30, 450}, std::pair{345, 435}}) {
        std::vector<std::string> tippen = MausNach(brett, x, y);
        tippen.insert(tippen.end(), {"click", "1"});
        server.Xdotool(tippen);
    }
    EXPECT_EQ(programm.LeseZeile(), "Angeklickt marke 330 420");
    EXPECT_EQ(SchliesseBrett(server, programm, 10s), 0) << "the process did not end after the window closed";
}

// ---- Exceptions -------------------------------------------------------------------------------------

using Ausnahmen = Fenstertest;

const std::string kugelZerbricht =
    "spieltafel: the receiver of figure \"kugel\" in MitMausVerschoben threw an exception: std::runtime_error: Kugel "
    "zerbrochen";
const std::string tasteZerbricht =
    "spieltafel: a key listener in TasteGedrueckt(\"A\") threw an exception: std::runtime_error: Taste zerbrochen";

TEST_F(Ausnahmen, AThrowingReceiverAndListenerAreReportedAndTheWindowGoesOn) {
    ASSERT_NO_FATAL_FAILURE(starte(E2E_AUSNAHMEN));
    // Pressed on the centre and grabbed by the first move, 3 cells right; the one step after it
    // throws, counts as "no" and leaves the ball where it was; the release where that step was is no
    // step of its own, and it places the ball from the grab, with the pressed point under it.
    // The second move follows once the first has grabbed, so that a loaded machine, which may merge
    // moves that come together, still makes two steps.
    std::vector<std::string> ziehen = MausNach(brett, kugelMitteX, mitteY);
    ziehen.insert(ziehen.end(), {"mousedown", "1"});
    const std::vector<std::string> erster = MausNach(brett, kugelMitteX + 3, mitteY);
    ziehen.insert(ziehen.end(), erster.begin(), erster.end());
    server.Xdotool(ziehen);
    EXPECT_EQ(programm->LeseZeile(), "Angeklickt kugel 50 50") << programm->Fehlerausgabe();
    std::vector<std::string> weiter = MausNach(brett, kugelMitteX + 30, mitteY);
    weiter.insert(weiter.end(), {"mouseup", "1"});
    server.Xdotool(weiter);
    EXPECT_EQ(programm->LeseZeile(), "Losgelassen kugel 50 50") << programm->Fehlerausgabe();
    // Standard error comes on a pipe of its own, read apart from the lines above.
    EXPECT_TRUE(WarteBis([&] { return !brettZeilen(programm->Fehlerausgabe()).empty(); }, 5s));
    EXPECT_EQ(brettZeilen(programm->Fehlerausgabe()), std::vector<std::string>{kugelZerbricht});

    server.Xdotool({"windowfocus", "--sync", std::to_string(fenster.id)});
    server.Xdotool({"key", "a"});
    EXPECT_TRUE(WarteBis([&] { return brettZeilen(programm->Fehlerausgabe()).size() >= 2; }, 5s));
    EXPECT_EQ(brettZeilen(programm->Fehlerausgabe()), (std::vector<std::string>{kugelZerbricht, tasteZerbricht}));

    // Input still reaches receivers: the first tap after the drag ends it, the next one reaches the
    // mark, whose receiver adds a rectangle, and the board draws it.
    tippe(200, 200);
    tippe(markeMitteX, mitteY);
    EXPECT_EQ(programm->LeseZeile(), "Angeklickt marke 300 50") << programm->Fehlerausgabe();
    EXPECT_EQ(programm->LeseZeile(), "Losgelassen marke 300 50") << programm->Fehlerausgabe();
    const Vergleich v = WarteAufBild(server, kugelUndMarke(true, 53), 1.0F);
    EXPECT_EQ(Unterschiede(v.ist, v.soll), "")
        << "the ball is not where its grab put it, or the rectangle did not show";

    // The process ends by exiting, not by an abort.
    const std::optional<int> status = SchliesseBrett(server, *programm);
    ASSERT_TRUE(status) << "still running after the window closed";
    EXPECT_GE(*status, 0) << "ended by signal " << -*status << "; stderr:\n" << programm->Fehlerausgabe();
    EXPECT_EQ(brettZeilen(programm->Fehlerausgabe()).size(), 2U) << programm->Fehlerausgabe();
}

// Once an exception of program code was reported, the process tells so by its exit status.
TEST_F(Ausnahmen, AfterAReportedExceptionTheProcessExitsWithStatusOne) {
    ASSERT_NO_FATAL_FAILURE(starte(E2E_AUSNAHMEN));
    server.Xdotool({"windowfocus", "--sync", std::to_string(fenster.id)});
    server.Xdotool({"key", "a"});
    EXPECT_TRUE(WarteBis([&] { return zaehle(programm->Fehlerausgabe(), tasteZerbricht) == 1; }, 5s))
        << programm->Fehlerausgabe();
    erwarteZuegigesEnde(1);
}

TEST_F(Ausnahmen, AProgramFunctionThatThrowsIsReportedAndTheWindowStaysUntilClosed) {
    ASSERT_NO_FATAL_FAILURE(starte(E2E_AUSNAHMEN, {"gleich"}));
    const std::string zeile =
        "spieltafel: the program function threw an exception: std::runtime_error: Programm gibt auf";
    EXPECT_TRUE(WarteBis([&] { return zaehle(programm->Fehlerausgabe(), zeile) == 1; }, 5s))
        << programm->Fehlerausgabe();
    EXPECT_EQ(brettZeilen(programm->Fehlerausgabe()), std::vector<std::string>{zeile});

    // The window still takes input and draws.
    tippe(markeMitteX, mitteY);
    EXPECT_EQ(programm->LeseZeile(), "Angeklickt marke 300 50") << programm->Fehlerausgabe();
    EXPECT_EQ(programm->LeseZeile(), "Losgelassen marke 300 50") << programm->Fehlerausgabe();
    const Vergleich v = WarteAufBild(server, kugelUndMarke(true), 1.0F);
    EXPECT_EQ(Unterschiede(v.ist, v.soll), "") << "the rectangle did not show";

    erwarteZuegigesEnde(1);
}

}  // namespace
}  // namespace e2e
