// Start-up in the surroundings a program meets outside the test bench: standard output closed or a
// pipe nobody reads, no display or a dead one, an unknown graphical platform, the user's own scale
// settings, an Xft.dpi no monitor has, and a board opened where it cannot run. Either the window
// opens at its 408 x 549 pixels with the board drawn and closes with status 0, or the program says
// in one line what is missing and ends with status 1.

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "brettblick.h"

namespace e2e {
namespace {

using Ausgabe = Startart::Ausgabe;

struct Startfall {
    const char* name;
    const char* programm;
    std::vector<std::string> argumente;
    Startart art;
    /// Xft.dpi of the server as written, or "" to leave it unset.
    std::string xftDpi;
    /// "" when the window must open; else a part of the one line the program must say.
    std::string meldung;
};

void PrintTo(const Startfall& f, std::ostream* aus) { *aus << f.name; }

Startart mit(std::vector<std::string> setzen) {
    Startart art;
    art.setzen = std::move(setzen);
    return art;
}

Startart ohne(std::vector<std::string> namen) {
    Startart art;
    art.entfernen = std::move(namen);
    return art;
}

Startart aendere(std::vector<std::string> setzen, std::vector<std::string> entfernen) {
    Startart art;
    art.setzen = std::move(setzen);
    art.entfernen = std::move(entfernen);
    return art;
}

Startart ausgabe(Ausgabe wohin) {
    Startart art;
    art.ausgabe = wohin;
    return art;
}

// A display number no test server takes (they count up from 90) and that nothing listens on.
const std::string toteAnzeige = ":4999";

// A Wayland socket path where no compositor listens.
const std::string keinKompositor = "/tmp/spieltafel-kein-kompositor";

const std::vector<std::string> skalenvariablen = {
    "QT_SCREEN_SCALE_FACTORS=2",     "QT_SCALE_FACTOR=3",     "QT_AUTO_SCREEN_SCALE_FACTOR=1",
    "QT_DEVICE_PIXEL_RATIO=2",       "QT_USE_PHYSICAL_DPI=1", "QT_SCALE_FACTOR_ROUNDING_POLICY=Ceil",
    "QT_ENABLE_HIGHDPI_SCALING=1",   "QT_FONT_DPI=300",       "QT_DPI_ADJUSTMENT_POLICY=Enabled",
    "QT_WIDGETS_HIGHDPI_DOWNSCALE=1"};

class Start : public testing::TestWithParam<Startfall> {};

TEST_P(Start, OpensTheWindowAtItsSizeOrSaysInOneLineWhatIsMissing) {
    const Startfall& f = GetParam();
    XServer server;
    if (!f.xftDpi.empty()) server.SetzeXftDpi(f.xftDpi);
    Programm programm(server, f.programm, f.argumente, f.art);

    if (!f.meldung.empty()) {
        EXPECT_EQ(programm.WarteAufEnde(10s), 1) << "stderr:\n" << programm.Fehlerausgabe();
        const std::string fehler = programm.Fehlerausgabe();
        EXPECT_EQ(std::count(fehler.begin(), fehler.end(), '\n'), 1) << fehler;
        EXPECT_TRUE(fehler.starts_with("spieltafel: ")) << fehler;
        EXPECT_NE(fehler.find(f.meldung), std::string::npos) << fehler;
        return;
    }

    std::optional<Fensterlage> fenster;
    std::optional<Brettlage> brett;
    const auto gezeigt = [&] { return brett && brett->breite == 400 && brett->hoehe >= 500; };
    // A program that has ended shows nothing more: no need to wait the full time for it.
    WarteBis(
        [&] {
            fenster = server.SucheFenster(Fenstertitel);
            brett = fenster ? FindeBrett(server, *fenster) : std::nullopt;
            return gezeigt() || programm.WarteAufEnde(0ms).has_value();
        },
        10s);
    const std::optional<int> ende = programm.WarteAufEnde(0ms);
    ASSERT_TRUE(fenster) << "no window; " << (ende ? "exit status " + std::to_string(*ende) : "still running")
                         << "; stderr:\n"
                         << programm.Fehlerausgabe();
    EXPECT_TRUE(gezeigt()) << "the board is not drawn at one pixel per cell";
    EXPECT_EQ(fenster->breite, 408);
    EXPECT_EQ(fenster->hoehe, 549);
    EXPECT_EQ(SchliesseBrett(server, programm), 0) << programm.Fehlerausgabe();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Umgebungen, Start,
    testing::Values(
        // The start line must not land in the descriptor the board opens next, nor end the game.
        Startfall{"StandardausgabeGeschlossen", E2E_ZIELWURF, {}, ausgabe(Ausgabe::geschlossen), "", ""},
        Startfall{"StandardausgabeOhneLeser", E2E_ZIELWURF, {}, ausgabe(Ausgabe::rohrOhneLeser), "", ""},
        Startfall{"OhneDisplay", E2E_FIGUREN, {}, ohne({"DISPLAY"}), "", "DISPLAY is not set"},
        // The toolkit's own choice of platform, which is X11 here.
        Startfall{"OhneDisplayUndPlattform", E2E_FIGUREN, {},
                  ohne({"DISPLAY", "QT_QPA_PLATFORM", "WAYLAND_DISPLAY"}), "", "DISPLAY is not set"},
        Startfall{"ToteAnzeige", E2E_FIGUREN, {}, mit({"DISPLAY=" + toteAnzeige}), "",
                  "cannot connect to the graphical display " + toteAnzeige},
        // A Wayland compositor announced that is not there: X11 where it answers, else both are told.
        Startfall{"WaylandOhneKompositorOhneDisplay", E2E_FIGUREN, {},
                  aendere({"WAYLAND_DISPLAY=" + keinKompositor}, {"DISPLAY", "QT_QPA_PLATFORM"}), "",
                  "; and no graphical display (DISPLAY is not set)"},
        Startfall{"WaylandOhneKompositorMitX11", E2E_FIGUREN, {},
                  aendere({"WAYLAND_DISPLAY=" + keinKompositor}, {"QT_QPA_PLATFORM"}), "", ""},
        Startfall{"UnbekanntePlattform", E2E_FIGUREN, {}, mit({"QT_QPA_PLATFORM=bogus"}), "", "\"bogus\""},
        // Start-up owns the scale: the user's settings for the toolkit would leave the board unhittable.
        Startfall{"BildschirmfaktorDesNutzers", E2E_FIGUREN, {}, mit({"QT_SCREEN_SCALE_FACTORS=2"}), "", ""},
        Startfall{"AlleSkalenvariablenDesNutzers", E2E_FIGUREN, {}, mit(skalenvariablen), "144", ""},
        Startfall{"XftDpiZehntausend", E2E_FIGUREN, {}, {}, "10000", ""},
        Startfall{"XftDpiWinzig", E2E_FIGUREN, {}, {}, "1e-300", ""},
        Startfall{"ZweitesBrettGleichzeitig", E2E_ZWEITESBRETT, {"gleichzeitig"}, {}, "", "already open"},
        Startfall{"BrettNebenDemHauptfaden", E2E_ZWEITESBRETT, {"nebenfaden"}, {}, "", "main thread"}),
    [](const testing::TestParamInfo<Startfall>& info) { return std::string(info.param.name); });
// clang-format on

// A socket that takes connections and never answers, as a compositor or a bus that hangs.
class StummerDienst {
public:
    StummerDienst() {
        char vorlage[] = "/tmp/spieltafel-stumm-XXXXXX";
        if (mkdtemp(vorlage) == nullptr) throw std::runtime_error("mkdtemp failed");
        ordner = vorlage;
        pfad = ordner + "/stumm";
        fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un adresse{};
        adresse.sun_family = AF_UNIX;
        std::snprintf(adresse.sun_path, sizeof adresse.sun_path, "%s", pfad.c_str());
        if (bind(fd, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) != 0 || listen(fd, 8) != 0) {
            throw std::runtime_error("cannot listen on " + pfad);
        }
    }
    ~StummerDienst() {
        close(fd);
        unlink(pfad.c_str());
        rmdir(ordner.c_str());
    }
    StummerDienst(const StummerDienst&) = delete;
    StummerDienst& operator=(const StummerDienst&) = delete;

    std::string ordner;
    std::string pfad;
    int fd = -1;
};

TEST(Start, AWaylandCompositorThatNeverAnswersIsToldAndDoesNotHoldStartUp) {
    const StummerDienst stumm;
    XServer server;
    Programm ohneX11(server, E2E_FIGUREN, {},
                     aendere({"WAYLAND_DISPLAY=" + stumm.pfad}, {"DISPLAY", "QT_QPA_PLATFORM"}));
    EXPECT_EQ(ohneX11.WarteAufEnde(15s), 1) << ohneX11.Fehlerausgabe();
    EXPECT_EQ(ohneX11.Fehlerausgabe(), "spieltafel: the Wayland compositor " + stumm.pfad +
                                           " (WAYLAND_DISPLAY) does not answer; and no graphical display (DISPLAY "
                                           "is not set)\n");
    // Where an X11 display answers, the window opens there.
    Programm mitX11(server, E2E_FIGUREN, {}, aendere({"WAYLAND_DISPLAY=" + stumm.pfad}, {"QT_QPA_PLATFORM"}));
    const std::optional<Fensterlage> fenster = server.WarteAufFenster(Fenstertitel, 15s);
    ASSERT_TRUE(fenster) << mitX11.Fehlerausgabe();
    EXPECT_EQ(fenster->breite, 408);
    EXPECT_EQ(SchliesseBrett(server, mitX11), 0) << mitX11.Fehlerausgabe();
}

TEST(Start, ASessionBusThatNeverAnswersIsToldAndDoesNotHoldTheWindow) {
    const StummerDienst stumm;
    XServer server;
    Programm programm(server, E2E_FIGUREN, {}, mit({"DBUS_SESSION_BUS_ADDRESS=unix:path=" + stumm.pfad}));
    const std::optional<Fensterlage> fenster = server.WarteAufFenster(Fenstertitel, 15s);
    ASSERT_TRUE(fenster) << programm.Fehlerausgabe();
    EXPECT_EQ(fenster->breite, 408);
    EXPECT_EQ(SchliesseBrett(server, programm), 0) << programm.Fehlerausgabe();
    EXPECT_EQ(programm.Fehlerausgabe(), "spieltafel: the D-Bus session bus unix:path=" + stumm.pfad +
                                            " (DBUS_SESSION_BUS_ADDRESS) does not answer; the window opens without "
                                            "it, so screen readers do not see it\n");
}

TEST(Start, ASecondBoardAfterTheFirstHasClosedOpensAsTheFirstDid) {
    XServer server;
    Programm programm(server, E2E_ZWEITESBRETT, {"nacheinander"});
    const std::optional<Fensterlage> erstes = server.WarteAufFenster(Fenstertitel);
    ASSERT_TRUE(erstes) << programm.Fehlerausgabe();
    server.SchliesseFenster(*erstes);
    // Said once the first window is gone: a window from now on is the second one, whatever its
    // id (the server may hand the new connection the ids of the old).
    ASSERT_EQ(programm.LeseZeile(), "erstes geschlossen") << programm.Fehlerausgabe();
    const std::optional<Fensterlage> zweites = server.WarteAufFenster(Fenstertitel);
    ASSERT_TRUE(zweites) << programm.Fehlerausgabe();
    EXPECT_EQ(zweites->breite, 408);
    EXPECT_EQ(zweites->hoehe, 549);
    EXPECT_EQ(SchliesseBrett(server, programm), 0) << programm.Fehlerausgabe();
}

// A process that the system gives too little says in one line what it could not have and ends with
// status 1, never with an abort: memory for a million figures, a thread (each thread's stack is
// bigger than the address space allowed), a descriptor for the window's connection.
struct Mangelfall {
    const char* name;
    std::vector<std::string> grenzen;
    const char* argument;
    std::string meldung;
    /// Whether the limit is one of address space, which a sanitizer's reservations exceed at once.
    bool adressraum;
};

void PrintTo(const Mangelfall& f, std::ostream* aus) { *aus << f.name; }

class Mangel : public testing::TestWithParam<Mangelfall> {};

TEST_P(Mangel, SaysInOneLineWhatCouldNotBeHad) {
    const Mangelfall& f = GetParam();
    if (std::string(E2E_PRLIMIT).empty()) GTEST_SKIP() << "prlimit is not installed";
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    if (f.adressraum) GTEST_SKIP() << "a sanitizer reserves terabytes of address space; no such limit lets it start";
#endif
    XServer server;
    std::vector<std::string> argumente = f.grenzen;
    argumente.insert(argumente.end(), {"--", E2E_MANGEL, f.argument});
    Programm programm(server, E2E_PRLIMIT, argumente);
    EXPECT_EQ(programm.WarteAufEnde(30s), 1) << "stderr:\n" << programm.Fehlerausgabe();
    const std::string fehler = programm.Fehlerausgabe();
    // The toolkit may say something of its own before; the board says one line, and last.
    const std::size_t letzte = fehler.rfind("spieltafel: ");
    ASSERT_NE(letzte, std::string::npos) << fehler;
    EXPECT_EQ(fehler.find("spieltafel: "), letzte) << fehler;
    EXPECT_EQ(fehler.substr(letzte, f.meldung.size()), f.meldung) << fehler;
    EXPECT_EQ(fehler.find('\n', letzte), fehler.size() - 1) << fehler;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Grenzen, Mangel,
    testing::Values(
        Mangelfall{"Speicher", {"--as=400000000"}, "figuren", "spieltafel: out of memory", true},
        Mangelfall{"Faden", {"--as=2000000000", "--stack=3000000000"}, "", "spieltafel: no thread could be started", true},
        Mangelfall{"Deskriptoren", {"--nofile=5"}, "", "spieltafel: no file descriptor was left", false}),
    [](const testing::TestParamInfo<Mangelfall>& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
}  // namespace e2e
