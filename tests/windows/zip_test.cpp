// The Windows package as a student meets it, from the zip's contents alone: unpacked into a fresh
// folder and run under wine on an X server of the test's own, in a fresh wine prefix made once for
// the run. The game is played as a player plays it, keys, zoom and a throwing receiver reach a
// student's own game built against the package, the scale rule holds at three display scales, and
// the test board plays a script.
//
// The zip is the one SPIELTAFEL_WINDOWS_ZIP names, a student's game is built with the Qt for MinGW
// at SPIELTAFEL_QT_MINGW (skripte/windows.sh makes both); without the zip every test is skipped.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <thread>

#include <spieltafel/kreis.h>
#include <spieltafel/rechteck.h>
#include <spieltafel/text.h>

#include "brettblick.h"
#include "zielwurfbild.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

const std::string wine = "/usr/lib/wine/wine64";
const std::string wineserver = "/usr/lib/wine/wineserver";

int laufe(const std::string& befehl) {
    const int status = std::system(befehl.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A path as a Windows program under wine names it: on drive Z:, the Unix root.
std::string windowsPfad(const fs::path& pfad) {
    std::string text = "Z:" + pfad.string();
    std::replace(text.begin(), text.end(), '/', '\\');
    return text;
}

std::string lies(const fs::path& pfad) {
    std::ifstream datei(pfad, std::ios::binary);
    return {std::istreambuf_iterator<char>(datei), std::istreambuf_iterator<char>()};
}

// The unpacked package and the wine prefix, made once before the first test and removed after the
// last. The prefix's settings reach every program the tests start through the environment.
class Paketumgebung : public testing::Environment {
public:
    void SetUp() override {
        const char* zip = std::getenv("SPIELTAFEL_WINDOWS_ZIP");
        if (zip == nullptr || *zip == '\0') return;
        vorhanden = true;
        temp = fs::temp_directory_path() / ("spieltafel_windows_" + std::to_string(::getpid()));
        fs::remove_all(temp);
        fs::create_directories(temp / "paket");
        if (laufe("cd '" + (temp / "paket").string() + "' && '" WINDOWS_CMAKE "' -E tar xf '" + zip + "'") != 0) {
            fehler = std::string("cannot unpack ") + zip;
            return;
        }
        for (const fs::directory_entry& e : fs::directory_iterator(temp / "paket")) paket = e.path();
        if (!fs::exists(paket / "zielwurf.exe")) {
            fehler = std::string("no zielwurf.exe at the top of the folder in ") + zip;
            return;
        }
        ::setenv("WINEPREFIX", (temp / "prefix").c_str(), 1);
        ::setenv("WINEDEBUG", "-all", 1);
        ::setenv("WINEDLLOVERRIDES", "mscoree,mshtml=", 1);
        // The first start of a prefix makes it, which takes seconds; its messages matter only when it fails.
        const std::string log = (temp / "wineboot.log").string();
        if (laufe("env -u DISPLAY timeout 180 " + wine + " wineboot --init >'" + log + "' 2>&1") != 0) {
            fehler = "the wine prefix could not be made:\n" + lies(log);
        }
        laufe(wineserver + " -k; " + wineserver + " -w");
    }

    void TearDown() override {
        if (!vorhanden) return;
        laufe(wineserver + " -k >/dev/null 2>&1; " + wineserver + " -w");
        std::error_code egal;
        fs::remove_all(temp, egal);
    }

    bool vorhanden = false;
    std::string fehler;
    fs::path temp;
    fs::path paket;
};

Paketumgebung* const umgebung = [] {
    auto* u = new Paketumgebung;
    testing::AddGlobalTestEnvironment(u);
    return u;
}();

// A student's game (schueler/), built once against the unpacked package with MinGW-w64 and put
// beside zielwurf.exe, where its DLLs are; "" when it was built, otherwise why not.
const std::string& baueSchuelerspiel() {
    static const std::string ergebnis = [] {
        const char* qt = std::getenv("SPIELTAFEL_QT_MINGW");
        if (qt == nullptr || *qt == '\0') return std::string("SPIELTAFEL_QT_MINGW names no Qt for MinGW to build with");
        const fs::path bau = umgebung->temp / "schueler";
        const std::string log = (umgebung->temp / "schueler.log").string();
        const std::string cmake = "'" WINDOWS_CMAKE "'";
        const std::string befehl =
            cmake + " -S '" WINDOWS_SCHUELER "' -B '" + bau.string() + "' -DCMAKE_BUILD_TYPE=Release" +
            " -DCMAKE_TOOLCHAIN_FILE='" WINDOWS_WURZEL "/cmake/windows.cmake' -DSPIELTAFEL_QT_MINGW='" + qt + "'" +
            " -Dspieltafel_DIR='" + (umgebung->paket / "lib/cmake/spieltafel").string() + "' >'" + log + "' 2>&1 && " +
            cmake + " --build '" + bau.string() + "' >>'" + log + "' 2>&1";
        if (laufe(befehl) != 0) return "the student's game did not build:\n" + lies(log);
        fs::copy_file(bau / "mein_spiel.exe", umgebung->paket / "mein_spiel.exe", fs::copy_options::overwrite_existing);
        return std::string();
    }();
    return ergebnis;
}

// The student's game before any input: its rectangle and its ball.
spieltafel::Matrix schuelerbild() {
    spieltafel::Matrix m;
    spieltafel::Rechteck(100, 100, 50, 30).Zeichnen(m);
    spieltafel::Kreis(290, 40, 10).Zeichnen(m);
    return m;
}

std::vector<std::string> brettZeilen(const std::string& fehler) {
    std::vector<std::string> zeilen;
    std::istringstream text(fehler);
    for (std::string z; std::getline(text, z);) {
        if (!z.empty() && z.back() == '\r') z.pop_back();
        if (z.starts_with("spieltafel: ")) zeilen.push_back(z);
    }
    return zeilen;
}

std::string taste(const std::string& name) { return "Taste \"" + name + "\""; }

class Paket : public testing::Test {
protected:
    std::optional<XServer> server;
    std::optional<Programm> programm;
    Fensterlage fenster;
    Brettlage brett;

    void SetUp() override {
        if (!umgebung->vorhanden) GTEST_SKIP() << "SPIELTAFEL_WINDOWS_ZIP names no zip (skripte/windows.sh packs it)";
        ASSERT_EQ(umgebung->fehler, "");
        server.emplace();
    }

    // Every wine process of the test ends with it, and the next test's programs meet their own X
    // server: a running wineserver would keep the display of the first program it served.
    void TearDown() override {
        programm.reset();
        if (umgebung->vorhanden) laufe(wineserver + " -k >/dev/null 2>&1; " + wineserver + " -w");
    }

    // The next line of standard output, without the carriage return that Windows ends it with.
    std::optional<std::string> zeile(Dauer frist) {
        std::optional<std::string> z = programm->LeseZeile(frist);
        if (z && !z->empty() && z->back() == '\r') z->pop_back();
        return z;
    }

    void starte(const std::string& exe, const Startart& art = {}) {
        programm.emplace(*server, wine, std::vector<std::string>{(umgebung->paket / exe).string()}, art);
    }

    // Waits until the board window shows m at zoom 1 in its 408 x 549 pixels, and notes where it is.
    void erwarteFenster(const spieltafel::Matrix& m) {
        const Vergleich v = WarteAufBild(*server, m, 1.0F, 30s);
        ASSERT_TRUE(v.fenster && v.brett) << "no board window; stderr:\n" << programm->Fehlerausgabe();
        EXPECT_EQ(v.fenster->breite, 408);
        EXPECT_EQ(v.fenster->hoehe, 549);
        ASSERT_EQ(Unterschiede(v.ist, v.soll), "");
        fenster = *v.fenster;
        brett = *v.brett;
    }

    void startSchuelerspiel() {
        ASSERT_EQ(baueSchuelerspiel(), "");
        starte("mein_spiel.exe");
        ASSERT_EQ(zeile(30s), "bereit") << programm->Fehlerausgabe();
        ASSERT_NO_FATAL_FAILURE(erwarteFenster(schuelerbild()));
    }

    // The control row lies between the 4-pixel gap under the board's 500 rows and the window's
    // 4-pixel margin. (The region found may reach further down: under wine the window's background
    // is white, as pure as the board's.)
    [[nodiscard]] int steuerzeileOben() const { return brett.y + spieltafel::BrettHoehe + 4; }
    [[nodiscard]] int steuerzeileY() const { return (steuerzeileOben() + fenster.y + fenster.hoehe - 4) / 2; }
    // The control row's first field, the stopwatch.
    [[nodiscard]] Bild stoppuhr() const {
        return server->Bildschirmfoto(fenster.x + 4, steuerzeileOben(), 70,
                                      fenster.y + fenster.hoehe - 4 - steuerzeileOben());
    }
    void aktiviere() { server->Xdotool({"windowfocus", "--sync", std::to_string(fenster.id)}); }
    void erwarteBild(const spieltafel::Matrix& m, float zoom, const std::string& wann) {
        const Vergleich v = WarteAufBild(*server, m, zoom, 10s);
        EXPECT_EQ(Unterschiede(v.ist, v.soll), "") << "not the picture at zoom " << zoom << " " << wann;
    }
};

// The game as a player plays it: the start line, the board cell for cell, a throw into the basket,
// the message and a stopwatch that stops, closing with the window's close. The game was recorded
// meanwhile; that recording, with the last picture the window showed, replays on the Linux game
// with the same seed to the same cells.
TEST_F(Paket, ThePlayerSinksTheBallAndTheLinuxGameWithTheSameSeedShowsTheSameCells) {
    const fs::path aufnahme = umgebung->temp / "wurf.skript";
    Startart art;
    art.setzen = {"SPIELTAFEL_AUFNAHME=" + windowsPfad(aufnahme)};
    starte("zielwurf.exe", art);
    const std::optional<std::string> startzeile = zeile(30s);
    ASSERT_TRUE(startzeile) << "no start line; stderr:\n" << programm->Fehlerausgabe();
    std::smatch teile;
    ASSERT_TRUE(std::regex_match(*startzeile, teile, std::regex("Ball   (\\d+)   (\\d+)"))) << *startzeile;
    const Zelle ball{std::stoi(teile[1]), std::stoi(teile[2])};

    // The basket is the one 41 x 41 outline; then the whole board is exactly basket and ball.
    std::vector<Zelle> koerbe;
    ASSERT_TRUE(WarteBis(
        [&] {
            const std::optional<Fensterlage> f = server->SucheFenster(Fenstertitel);
            const std::optional<Brettlage> b = f ? FindeBrett(*server, *f) : std::nullopt;
            if (!b || b->breite < spieltafel::BrettBreite || b->hoehe < spieltafel::BrettHoehe) return false;
            fenster = *f;
            brett = *b;
            return (koerbe = SucheKoerbe(BrettFoto(*server, brett))).size() == 1;
        },
        30s))
        << "no board with one 41 x 41 basket; stderr:\n"
        << programm->Fehlerausgabe();
    EXPECT_EQ(fenster.breite, 408);
    EXPECT_EQ(fenster.hoehe, 549);
    const Zelle korb = koerbe[0];
    Vergleich v = WarteAufBild(*server, Spielbild(korb, ball), 1.0F);
    ASSERT_EQ(Unterschiede(v.ist, v.soll), "") << "the board shows more than the basket and the ball";

    const Bild uhrAmAnfang = stoppuhr();
    EXPECT_TRUE(WarteBis([&] { return stoppuhr() != uhrAmAnfang; }, 3s)) << "the stopwatch does not run";

    // Pressed 3 cells right of the centre, grabbed by a move 3 cells further, and carried in four
    // steps, each waited for, to 3 cells right of the basket's centre.
    const Zelle griff{ball.x + Ballradius + 3, ball.y + Ballradius};
    const Zelle ziel{korb.x + Korbseite / 2 + 3, korb.y + Korbseite / 2};
    std::vector<std::string> druecken = MausNach(brett, griff.x, griff.y);
    druecken.insert(druecken.end(), {"mousedown", "1"});
    server->Xdotool(druecken);
    server->Xdotool(MausNach(brett, griff.x + 3, griff.y));
    std::this_thread::sleep_for(100ms);
    for (int schritt = 1; schritt <= 4; ++schritt) {
        const Zelle zeiger{griff.x + (ziel.x - griff.x) * schritt / 4, griff.y + (ziel.y - griff.y) * schritt / 4};
        server->Xdotool(MausNach(brett, zeiger.x, zeiger.y));
        v = WarteAufBild(*server, Spielbild(korb, {zeiger.x - 3 - Ballradius, zeiger.y - Ballradius}), 1.0F);
        ASSERT_EQ(Unterschiede(v.ist, v.soll), "") << "step " << schritt;
    }
    server->Xdotool({"mouseup", "1"});

    const std::regex form("Sie haben (0|[1-9]\\d*) Millisekunden benoetigt\\.");
    std::string nachricht;
    WarteBis([&] { return std::regex_match(nachricht = LeseText(BrettFoto(*server, brett), 10, 15), form); }, 5s);
    ASSERT_TRUE(std::regex_match(nachricht, form)) << "the board says \"" << nachricht << "\"";
    const Zelle versenkt{korb.x + Korbseite / 2 - Ballradius, korb.y + Korbseite / 2 - Ballradius};
    v = WarteAufBild(*server, Spielbild(korb, versenkt, nachricht), 1.0F);
    ASSERT_EQ(Unterschiede(v.ist, v.soll), "");

    // Stopped: the field shows the same over more than a second, where a running watch moves on.
    std::this_thread::sleep_for(300ms);
    const Bild uhrGestoppt = stoppuhr();
    std::this_thread::sleep_for(1500ms);
    EXPECT_TRUE(stoppuhr() == uhrGestoppt) << "the stopwatch runs on after the ball was sunk";

    EXPECT_EQ(SchliesseBrett(*server, *programm, 10s), 0) << programm->Fehlerausgabe();
    EXPECT_EQ(programm->RestDerAusgabe(), std::vector<std::string>{}) << "more than the start line";
    EXPECT_EQ(brettZeilen(programm->Fehlerausgabe()), std::vector<std::string>{});

    // The last picture as a PBM file, expected at the end of the recording played on Linux.
    const fs::path bilddatei = umgebung->temp / "wurf.pbm";
    {
        std::ofstream pbm(bilddatei);
        pbm << "P1\n" << spieltafel::BrettBreite << " " << spieltafel::BrettHoehe << "\n";
        for (int y = 0; y < spieltafel::BrettHoehe; ++y) {
            for (int x = 0; x < spieltafel::BrettBreite; ++x) pbm << (v.ist.at(x, y) == Schwarz ? '1' : '0');
            pbm << "\n";
        }
    }
    const std::string skript = lies(aufnahme);
    ASSERT_TRUE(std::regex_search(skript, std::regex("\nsaat -?\\d+\n"))) << "no seed in the recording:\n" << skript;
    std::ofstream(aufnahme, std::ios::app) << "erwarte ausgabe " << *startzeile << "\nerwarte text 10 15 " << nachricht
                                           << "\nerwarte bild 0 0 " << bilddatei.string() << "\n";
    Startart abspielen;
    abspielen.setzen = {"SPIELTAFEL_SKRIPT=" + aufnahme.string()};
    Programm linux(*server, WINDOWS_ZIELWURF_LINUX, {}, abspielen);
    EXPECT_EQ(linux.WarteAufEnde(30s), 0) << linux.Fehlerausgabe() << "\nthe script:\n" << lies(aufnahme);
}

// A student's game built against the zip's CMake package with MinGW-w64 runs from the folder: it
// hears the keys under their board names, US layout.
TEST_F(Paket, KeysReachAStudentsListenerByTheSameNamesAsOnLinux) {
    ASSERT_NO_FATAL_FAILURE(startSchuelerspiel());
    aktiviere();
    struct Fall {
        const char* taste;
        std::vector<std::string> namen;
    };
    // clang-format off
    const Fall faelle[] = {
        {"a", {"A"}}, {"z", {"Z"}}, {"1", {"1"}}, {"0", {"0"}},
        {"F1", {"F1"}}, {"F12", {"F12"}}, {"Escape", {"Escape"}}, {"Return", {"Return"}},
        {"BackSpace", {"BackSpace"}}, {"space", {"Space"}}, {"Delete", {"Delete"}}, {"Insert", {"Insert"}},
        {"Left", {"Left"}}, {"Right", {"Right"}}, {"Up", {"Up"}}, {"Down", {"Down"}},
        {"Home", {"Home"}}, {"End", {"End"}}, {"Prior", {"Prior"}}, {"Next", {"Next"}},
        {"Shift_L", {"LeftShift"}}, {"Control_L", {"LeftControl"}},
        // A shortcut is heard as its modifier alone; a digit by its place, also with Shift held.
        {"ctrl+c", {"LeftControl"}}, {"shift+1", {"LeftShift", "1"}},
    };
    // clang-format on
    for (const Fall& f : faelle) {
        server->Xdotool({"key", f.taste});
        for (const std::string& name : f.namen) {
            EXPECT_EQ(zeile(5s), taste(name)) << "key " << f.taste << "; stderr:\n" << programm->Fehlerausgabe();
        }
    }
    // Nothing more came in between: the next line is the next key's.
    server->Xdotool({"key", "F5"});
    EXPECT_EQ(zeile(5s), taste("F5"));
    EXPECT_EQ(SchliesseBrett(*server, *programm, 10s), 0) << programm->Fehlerausgabe();
}

// The wheel over the board steps the zoom, and a number typed into the zoom field sets it.
TEST_F(Paket, TheWheelAndTheZoomFieldScaleThePicture) {
    ASSERT_NO_FATAL_FAILURE(startSchuelerspiel());
    server->Xdotool(MausNach(brett, 200, 250));
    server->Xdotool({"click", "5"});
    erwarteBild(schuelerbild(), 1.1F, "after a wheel step toward the user");
    server->Xdotool({"click", "4", "click", "4"});
    erwarteBild(schuelerbild(), 0.9F, "after two steps away from the user");
    server->Xdotool({"mousemove", std::to_string(fenster.x + fenster.breite - 4 - 15), std::to_string(steuerzeileY()),
                     "click", "1"});
    server->Xdotool({"key", "ctrl+a", "type", "2"});
    erwarteBild(schuelerbild(), 2.0F, "after 2 was typed into the zoom field");
    EXPECT_EQ(SchliesseBrett(*server, *programm, 10s), 0) << programm->Fehlerausgabe();
}

// A receiver that throws is told in one line on standard error; the window stays and takes input,
// and the process tells of it by its exit status once the window is closed.
TEST_F(Paket, AnExceptionInAReceiverIsOneLineAndTheWindowStays) {
    ASSERT_NO_FATAL_FAILURE(startSchuelerspiel());
    std::vector<std::string> ziehen = MausNach(brett, 300, 50);
    ziehen.insert(ziehen.end(), {"mousedown", "1"});
    for (const int x : {303, 330}) {
        const std::vector<std::string> zug = MausNach(brett, x, 50);
        ziehen.insert(ziehen.end(), zug.begin(), zug.end());
    }
    ziehen.insert(ziehen.end(), {"mouseup", "1"});
    server->Xdotool(ziehen);
    const std::vector<std::string> erwartet = {
        "spieltafel: the receiver of figure \"ball\" in MitMausLosgelassen threw an exception: std::runtime_error: "
        "Ball zerbrochen"};
    EXPECT_TRUE(WarteBis([&] { return !brettZeilen(programm->Fehlerausgabe()).empty(); }, 10s));
    EXPECT_EQ(brettZeilen(programm->Fehlerausgabe()), erwartet);

    aktiviere();
    server->Xdotool({"key", "a"});
    EXPECT_EQ(zeile(5s), taste("A")) << "the window no longer takes input";
    EXPECT_TRUE(server->SucheFenster(Fenstertitel));
    EXPECT_EQ(SchliesseBrett(*server, *programm, 10s), 1) << programm->Fehlerausgabe();
    EXPECT_EQ(brettZeilen(programm->Fehlerausgabe()), erwartet);
}

// The start-up's scale rule in the real start-up: whatever the display's scale (wine takes it from
// the user's LogPixels setting, as Windows does), the window has its 408 x 549 device pixels and
// one board cell is one device pixel at zoom 1.
TEST_F(Paket, AtEachDisplayScaleOneCellIsOneDevicePixel) {
    ASSERT_EQ(baueSchuelerspiel(), "");
    const auto setzeDpi = [](int dpi) {
        return laufe("env -u DISPLAY " + wine +
                     " reg add 'HKCU\\Control Panel\\Desktop' /v LogPixels /t REG_DWORD /d " + std::to_string(dpi) +
                     " /f >/dev/null 2>&1; " + wineserver + " -w");
    };
    for (const int dpi : {96, 120, 144}) {
        SCOPED_TRACE(std::to_string(dpi) + " dpi");
        ASSERT_EQ(setzeDpi(dpi), 0);
        starte("mein_spiel.exe");
        ASSERT_EQ(zeile(30s), "bereit") << programm->Fehlerausgabe();
        ASSERT_NO_FATAL_FAILURE(erwarteFenster(schuelerbild()));
        EXPECT_EQ(SchliesseBrett(*server, *programm, 10s), 0) << programm->Fehlerausgabe();
        programm.reset();
        laufe(wineserver + " -k >/dev/null 2>&1; " + wineserver + " -w");
    }
    setzeDpi(96);
}

// The game, unchanged, plays its script on the test board under Windows: every expectation holds,
// the start line's, the stopwatch's and the picture's included.
TEST_F(Paket, TheGamePlaysItsScriptOnTheTestBoard) {
    const fs::path skript = fs::path(WINDOWS_WURZEL) / "tests/skripte/zielwurf.skript";
    Startart art;
    art.setzen = {"SPIELTAFEL_SKRIPT=" + windowsPfad(skript)};
    starte("zielwurf.exe", art);
    EXPECT_EQ(programm->WarteAufEnde(60s), 0) << programm->Fehlerausgabe();
    std::string erwartet = lies(fs::path(WINDOWS_WURZEL) / "tests/skripte/zielwurf.fehler");
    erwartet.replace(erwartet.find("{skript}"), 8, windowsPfad(skript));
    std::string fehler = programm->Fehlerausgabe();
    std::erase(fehler, '\r');
    EXPECT_EQ(fehler, erwartet);
}

}  // namespace
}  // namespace e2e
