// Zoom and keys from the real X server: wheel steps over the board and a number typed into the
// zoom field scale the picture, the wheel over the control row does nothing, and the keys that
// nothing else takes reach a program's listener under their board names, whatever the layout.
//
// The observer program prints every key name its listener hears and every text the zoom field
// comes to show, so the order of its lines is the order in which the window handled the input.

#include <gtest/gtest.h>

#include <thread>

#include <spieltafel/rechteck.h>

#include "brettblick.h"

namespace e2e {
namespace {

spieltafel::Matrix beobachterBild() {
    spieltafel::Matrix m;
    spieltafel::Rechteck(100, 100, 50, 30).Zeichnen(m);
    return m;
}

std::string taste(const std::string& name) { return "Taste \"" + name + "\""; }

class Beobachtung : public testing::Test {
protected:
    XServer server;
    std::optional<Programm> programm;
    Fensterlage fenster;
    Brettlage brett;

    void SetUp() override { starte(); }

    // Starts the observer and waits for its first picture.
    void starte(const std::vector<std::string>& umgebung = {}) {
        Startart art;
        art.setzen = umgebung;
        programm.emplace(server, E2E_BEOBACHTER, std::vector<std::string>{}, art);
        ASSERT_EQ(programm->LeseZeile(), "bereit") << programm->Fehlerausgabe();
        const Vergleich v = WarteAufBild(server, beobachterBild(), 1.0F);
        ASSERT_TRUE(v.brett) << programm->Fehlerausgabe();
        ASSERT_EQ(Unterschiede(v.ist, v.soll), "");
        fenster = *v.fenster;
        brett = *v.brett;
    }

    // The middle of the control row, which lies between the 4-pixel gap under the board region and
    // the window's 4-pixel margin.
    [[nodiscard]] int steuerzeileY() const { return (brett.y + brett.hoehe + 4 + fenster.y + fenster.hoehe - 4) / 2; }
    [[nodiscard]] std::vector<std::string> mausAufSteuerzeile(int x) const {
        return {"mousemove", std::to_string(x), std::to_string(steuerzeileY())};
    }
    [[nodiscard]] int zoomfeldX() const { return fenster.x + fenster.breite - 4 - 15; }

    // What a window manager does when the user activates the window: it gets the keyboard.
    void aktiviere() { server.Xdotool({"windowfocus", "--sync", std::to_string(fenster.id)}); }

    void erwarteBild(float zoom, const std::string& wann) {
        const Vergleich v = WarteAufBild(server, beobachterBild(), zoom);
        EXPECT_EQ(Unterschiede(v.ist, v.soll), "") << "not the picture at zoom " << zoom << " " << wann;
    }
};

TEST_F(Beobachtung, WheelOverTheBoardStepsTheZoomAndOverTheControlRowDoesNothing) {
    // Button 4 is the wheel turned away from the user, 5 toward; 6 and 7 scroll sideways.
    struct Schritt {
        const char* knopf;
        const char* feld;
        float zoom;
    };
    server.Xdotool(MausNach(brett, 200, 250));
    for (const Schritt& s :
         {Schritt{"5", "Feld 1.1", 1.1F}, Schritt{"4", "Feld 1.0", 1.0F}, Schritt{"4", "Feld 0.9", 0.9F},
          Schritt{"6", "Feld 1.0", 1.0F}, Schritt{"7", "Feld 1.1", 1.1F}}) {
        server.Xdotool({"click", s.knopf});
        EXPECT_EQ(programm->LeseZeile(), s.feld) << "wheel button " << s.knopf;
        erwarteBild(s.zoom, std::string("after wheel button ") + s.knopf);
    }

    // Over the title label and over the zoom field: no step. The next step over the board is the
    // first change the field reports.
    for (const int x : {fenster.x + fenster.breite / 2, zoomfeldX()}) {
        server.Xdotool(mausAufSteuerzeile(x));
        for (const char* knopf : {"4", "5", "6", "7"}) server.Xdotool({"click", knopf});
    }
    server.Xdotool(MausNach(brett, 200, 250));
    server.Xdotool({"click", "4"});
    EXPECT_EQ(programm->LeseZeile(), "Feld 1.0");
    erwarteBild(1.0F, "after the steps over the control row and one away from the user");

    EXPECT_EQ(SchliesseBrett(server, *programm), 0) << programm->Fehlerausgabe();
    EXPECT_EQ(programm->RestDerAusgabe(), std::vector<std::string>{});
}

// Held with a wheel step: Shift makes a vertical step a sideways one, and the toolkit turns a step
// with Alt from vertical to sideways and back. A sideways step zooms in, as 5 does; 4 zooms out.
// The board's own window gives what the toolkit's way gives.
TEST_F(Beobachtung, ShiftAndAltTurnAWheelStepOverTheBoardAsTheToolkitDoes) {
    struct Schritt {
        const char* taste;
        const char* knopf;
        const char* feld;
    };
    for (const bool qtMalt : {false, true}) {
        if (qtMalt) {
            ASSERT_EQ(SchliesseBrett(server, *programm), 0) << programm->Fehlerausgabe();
            starte({"SPIELTAFEL_QT_MALT=1"});
        }
        server.Xdotool(MausNach(brett, 200, 250));
        for (const Schritt& s :
             {Schritt{"shift", "4", "Feld 1.1"}, Schritt{"alt", "6", "Feld 1.0"}, Schritt{"alt", "4", "Feld 1.1"},
              Schritt{"shift", "7", "Feld 1.2"}, Schritt{"alt", "7", "Feld 1.3"}}) {
            server.Xdotool({"keydown", s.taste, "click", s.knopf, "keyup", s.taste});
            // The listener may hear the modifier itself: only the field's change counts.
            std::optional<std::string> zeile = programm->LeseZeile();
            while (zeile && zeile->rfind("Taste ", 0) == 0) zeile = programm->LeseZeile();
            EXPECT_EQ(zeile, s.feld) << s.taste << " and wheel button " << s.knopf
                                     << (qtMalt ? ", the toolkit's way" : "");
        }
    }
}

TEST_F(Beobachtung, TwoTypedIntoTheZoomFieldMakesEveryCellTwoByTwoPixels) {
    server.Xdotool(mausAufSteuerzeile(zoomfeldX()));
    server.Xdotool({"click", "1"});
    server.Xdotool({"type", "2"});
    EXPECT_EQ(programm->LeseZeile(), "Feld 2.0");
    const Vergleich v = WarteAufBild(server, beobachterBild(), 2.0F);
    ASSERT_EQ(Unterschiede(v.ist, v.soll), "");
    // The frame is two pixels wide, and so is the rectangle's outline.
    EXPECT_EQ(v.ist.at(0, 250), Schwarz);
    EXPECT_EQ(v.ist.at(1, 250), Schwarz);
    EXPECT_EQ(v.ist.at(2, 250), Weiss);
    EXPECT_EQ(v.ist.at(200, 230), Schwarz);
    EXPECT_EQ(v.ist.at(201, 230), Schwarz);
    EXPECT_EQ(v.ist.at(202, 230), Weiss);
    EXPECT_EQ(v.ist.at(199, 230), Weiss);
}

TEST_F(Beobachtung, KeysThatNothingFocusedTakesReachTheListenerByName) {
    aktiviere();
    struct Fall {
        const char* taste;
        std::vector<std::string> zeilen;
    };
    const Fall faelle[] = {
        {"a", {taste("A")}},
        {"1", {taste("1")}},
        {"Shift_L", {taste("LeftShift")}},
        {"F5", {taste("F5")}},
        {"Pause", {taste("")}},
        // A shortcut: only the modifier key is heard, not the letter.
        {"ctrl+c", {taste("LeftControl")}},
        // The digit keys are named by their place, also when Shift makes them type something else.
        {"shift+1", {taste("LeftShift"), taste("1")}},
        {"Escape", {taste("Escape")}},
    };
    for (const Fall& f : faelle) {
        server.Xdotool({"key", f.taste});
        for (const std::string& zeile : f.zeilen) EXPECT_EQ(programm->LeseZeile(), zeile) << "key " << f.taste;
    }
    // Nothing more came in between: the next line is the next key's.
    server.Xdotool({"key", "F12"});
    EXPECT_EQ(programm->LeseZeile(), taste("F12"));
}

// A held key repeats as a release and a press with the same time. Here the press comes a moment
// after the release, as on a busy machine where the toolkit has handled the release before it read
// the press, and cannot mark the two as a repeat.
TEST_F(Beobachtung, TheFocusedBoardHearsAHeldKeyOnceAlsoWhenItsRepeatComesLate) {
    aktiviere();
    server.Xdotool({"key", "shift+Tab"});
    EXPECT_EQ(programm->LeseZeile(), taste("LeftShift"));
    server.SendeTaste(fenster, "a", true, 1000);
    for (const unsigned long zeit : {1660UL, 1700UL, 1740UL}) {
        server.SendeTaste(fenster, "a", false, zeit);
        std::this_thread::sleep_for(50ms);
        server.SendeTaste(fenster, "a", true, zeit);
    }
    server.SendeTaste(fenster, "a", false, 1780);
    server.Xdotool({"key", "F6"});
    EXPECT_EQ(programm->LeseZeile(), taste("A"));
    EXPECT_EQ(programm->LeseZeile(), taste("F6")) << "the held key was heard more than once";
}

TEST_F(Beobachtung, TabFocusesTheZoomFieldWhoseKeysReachNoListenerUntilAClickOnTheBoard) {
    aktiviere();
    // Tab is not heard, b goes into the field, which puts the zoom back, F5 goes nowhere.
    server.Xdotool({"key", "Tab"});
    server.Xdotool({"key", "b"});
    EXPECT_EQ(programm->LeseZeile(), "Feld 1.0");
    server.Xdotool({"key", "F5"});
    // A click on the board takes the focus from the field; keys reach the listener again.
    server.Xdotool(MausNach(brett, 300, 400));
    server.Xdotool({"click", "1"});
    server.Xdotool({"key", "F6"});
    EXPECT_EQ(programm->LeseZeile(), taste("F6"));
}

TEST(Tastaturbelegung, LetterKeysFollowTheGermanLayoutDigitKeysTheirPlace) {
    XServer server;
    server.SetzeTastatur("de");
    Programm programm(server, E2E_BEOBACHTER);
    ASSERT_EQ(programm.LeseZeile(), "bereit") << programm.Fehlerausgabe();
    const std::optional<Fensterlage> fenster = server.WarteAufFenster(Fenstertitel);
    ASSERT_TRUE(fenster);
    server.Xdotool({"windowfocus", "--sync", std::to_string(fenster->id)});

    // xdotool types a key symbol with the key that carries it in the current layout; a number is
    // a key code, the physical key. Key code 29 is labelled Z on a German keyboard (Y on a US one),
    // 52 the other way round; 16 is the top-row 7, which types / with Shift on a German keyboard;
    // 20 carries sharp s there, a character without a board name.
    struct Fall {
        const char* taste;
        std::vector<std::string> zeilen;
    };
    const Fall faelle[] = {
        {"z", {taste("Z")}},
        {"29", {taste("Z")}},
        {"52", {taste("Y")}},
        {"shift+16", {taste("LeftShift"), taste("7")}},
        {"20", {taste("")}},
        // A key is named after its own character, whatever Shift or AltGr make it type: 59 is the
        // comma key (Shift: semicolon), 24 the Q key (AltGr: at sign), 108 the AltGr key.
        {"shift+59", {taste("LeftShift"), taste(",")}},
        {"ISO_Level3_Shift+24", {taste("RightAlt"), taste("Q")}},
    };
    for (const Fall& f : faelle) {
        server.Xdotool({"key", f.taste});
        for (const std::string& zeile : f.zeilen) EXPECT_EQ(programm.LeseZeile(), zeile) << "key " << f.taste;
    }
}

}  // namespace
}  // namespace e2e
