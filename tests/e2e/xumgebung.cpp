#include "xumgebung.h"

// GoogleTest first: Xlib defines macros such as None and Bool that clash with its templates.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string_view>

extern char** environ;

namespace e2e {

namespace {

// Settings of the process environment that would steer the toolkit's scale or platform; the
// programs under test must find only what the board itself sets.
constexpr std::array<std::string_view, 10> fremdeEinstellungen = {
    "DISPLAY",
    "QT_QPA_PLATFORM",
    "QT_SCALE_FACTOR",
    "QT_ENABLE_HIGHDPI_SCALING",
    "QT_FONT_DPI",
    "QT_SCREEN_SCALE_FACTORS",
    "QT_AUTO_SCREEN_SCALE_FACTOR",
    "QT_SCALE_FACTOR_ROUNDING_POLICY",
    "QT_USE_PHYSICAL_DPI",
    "QT_DEVICE_PIXEL_RATIO",
};

// An argument or environment list in the form exec wants, built before fork: after fork in a
// process with threads only async-signal-safe calls are allowed.
class Zeichenketten {
public:
    explicit Zeichenketten(std::vector<std::string> texte) : texte(std::move(texte)) {
        for (std::string& t : this->texte) zeiger.push_back(t.data());
        zeiger.push_back(nullptr);
    }
    char** daten() { return zeiger.data(); }

private:
    std::vector<std::string> texte;
    std::vector<char*> zeiger;
};

std::vector<std::string> umgebungFuer(const std::string& anzeige) {
    std::vector<std::string> umgebung;
    std::string asan = "ASAN_OPTIONS=";
    std::string tsan = "TSAN_OPTIONS=";
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string_view eintrag(*e);
        const std::string_view name = eintrag.substr(0, eintrag.find('='));
        bool fremd = false;
        for (std::string_view f : fremdeEinstellungen) fremd = fremd || name == f;
        if (name == "ASAN_OPTIONS") {
            asan = std::string(eintrag) + ":";
        } else if (name == "TSAN_OPTIONS") {
            tsan = std::string(eintrag) + ":";
        } else if (!fremd) {
            umgebung.emplace_back(eintrag);
        }
    }
    umgebung.push_back("DISPLAY=" + anzeige);
    umgebung.emplace_back("QT_QPA_PLATFORM=xcb");
    // In a sanitizer build the programs under test keep every check but the leak report at exit:
    // the board is made to live until the process ends, and the desktop libraries under the
    // toolkit keep memory of their own. Either would turn every exit status here into 1.
    umgebung.push_back(asan + "detect_leaks=0");
    // Races that only the toolkit's uninstrumented inside shows are left out (see the file), and
    // the second that ThreadSanitizer waits at exit while other threads run would read as a slow close.
    umgebung.push_back(tsan + "suppressions=" E2E_TSAN_UNTERDRUECKUNGEN ":atexit_sleep_ms=0");
    return umgebung;
}

// The environment umgebungFuer gives, changed as art says.
std::vector<std::string> passeAn(std::vector<std::string> umgebung, const Startart& art) {
    const auto nameVon = [](std::string_view eintrag) { return eintrag.substr(0, eintrag.find('=')); };
    std::erase_if(umgebung, [&](const std::string& eintrag) {
        const std::string_view name = nameVon(eintrag);
        for (const std::string& n : art.entfernen) {
            if (name == n) return true;
        }
        for (const std::string& s : art.setzen) {
            if (name == nameVon(s)) return true;
        }
        return false;
    });
    umgebung.insert(umgebung.end(), art.setzen.begin(), art.setzen.end());
    return umgebung;
}

// Given to imKind for a standard descriptor that the program must find closed.
constexpr int geschlossenerKanal = -2;

void rohrMitCloexec(int (&fds)[2]) {
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error(std::string("pipe2: ") + std::strerror(errno));
}

// Child side after fork: dies with the test process, takes the given descriptors as 0, 1 and 2
// (-1 keeps /dev/null there; geschlossenerKanal leaves standard output closed) and runs the
// program. Only async-signal-safe calls.
[[noreturn]] void imKind(pid_t eltern, int ein, int aus, int fehler, char** argv, char** envp) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != eltern) _exit(127);
    const int leer = open("/dev/null", O_RDWR | O_CLOEXEC);
    dup2(ein >= 0 ? ein : leer, 0);
    if (aus == geschlossenerKanal) {
        close(1);
    } else {
        dup2(aus >= 0 ? aus : leer, 1);
    }
    dup2(fehler >= 0 ? fehler : leer, 2);
    // The child must not inherit the test's signal mask or ignored signals. An ignored SIGPIPE
    // would stay ignored across exec; a program must meet a closed pipe as from a shell.
    sigset_t keine;
    sigemptyset(&keine);
    sigprocmask(SIG_SETMASK, &keine, nullptr);
    signal(SIGPIPE, SIG_DFL);
    execve(argv[0], argv, envp);
    _exit(127);
}

std::string suchePfad(const std::string& name) {
    if (name.find('/') != std::string::npos) return name;
    const char* pfad = std::getenv("PATH");
    std::string_view rest = pfad != nullptr ? pfad : "/usr/bin:/bin";
    while (!rest.empty()) {
        const std::size_t ende = rest.find(':');
        const std::string kandidat = std::string(rest.substr(0, ende)) + "/" + name;
        if (access(kandidat.c_str(), X_OK) == 0) return kandidat;
        if (ende == std::string_view::npos) break;
        rest.remove_prefix(ende + 1);
    }
    return name;
}

struct Ergebnis {
    int status = -1;
    std::string ausgabe;
};

// Runs a helper tool to its end, feeding it eingabe, and collects its output and error output.
Ergebnis fuehreAus(const std::vector<std::string>& argumente, const std::string& anzeige,
                   const std::string& eingabe = {}) {
    std::vector<std::string> argv = argumente;
    argv[0] = suchePfad(argv[0]);
    Zeichenketten a(argv);
    Zeichenketten u(umgebungFuer(anzeige));
    int ein[2];
    int aus[2];
    rohrMitCloexec(ein);
    rohrMitCloexec(aus);
    const pid_t eltern = getpid();
    const pid_t pid = fork();
    if (pid == 0) imKind(eltern, ein[0], aus[1], aus[1], a.daten(), u.daten());
    close(ein[0]);
    close(aus[1]);
    Ergebnis e;
    if (pid < 0) {
        close(ein[1]);
        close(aus[0]);
        e.ausgabe = std::string("fork: ") + std::strerror(errno);
        return e;
    }
    // The inputs here are a few bytes, far below a pipe's buffer, so writing first cannot block.
    if (!eingabe.empty() && write(ein[1], eingabe.data(), eingabe.size()) < 0) e.ausgabe = "write failed\n";
    close(ein[1]);
    char puffer[4096];
    for (ssize_t n; (n = read(aus[0], puffer, sizeof puffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        e.ausgabe.append(puffer, static_cast<std::size_t>(n));
    }
    close(aus[0]);
    int s = 0;
    while (waitpid(pid, &s, 0) < 0 && errno == EINTR) {
    }
    e.status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
    return e;
}

std::string befehlszeile(const std::vector<std::string>& argumente) {
    std::string text;
    for (const std::string& a : argumente) text += (text.empty() ? "" : " ") + a;
    return text;
}

// A window can vanish between two requests; Xlib's default handler would end the test process.
int ignoriereFehler(Display* /*anzeige*/, XErrorEvent* /*fehler*/) { return 0; }

bool existiert(const std::string& pfad) {
    struct stat s {};
    return lstat(pfad.c_str(), &s) == 0;
}

// Waits up to frist for the process to end; its wait status, none if it still runs.
std::optional<int> warteAufProzess(pid_t pid, Dauer frist) {
    const auto ende = std::chrono::steady_clock::now() + frist;
    while (true) {
        int s = 0;
        const pid_t r = waitpid(pid, &s, WNOHANG);
        if (r == pid) return s;
        if (r < 0 && errno != EINTR) return 0;
        if (std::chrono::steady_clock::now() >= ende) return std::nullopt;
        std::this_thread::sleep_for(2ms);
    }
}

}  // namespace

bool WarteBis(const std::function<bool()>& bedingung, Dauer frist) {
    const auto ende = std::chrono::steady_clock::now() + frist;
    while (!bedingung()) {
        if (std::chrono::steady_clock::now() >= ende) return bedingung();
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

XServer::XServer(int breite, int hoehe) {
    XSetErrorHandler(ignoriereFehler);
    const std::string xvfbPfad = suchePfad("Xvfb");
    if (access(xvfbPfad.c_str(), X_OK) != 0) {
        throw std::runtime_error("Xvfb not found (skripte/einrichten.sh installs it)");
    }
    const std::string bildschirm = std::to_string(breite) + "x" + std::to_string(hoehe) + "x24";
    // A number is taken when its lock file or socket exists. Two tests may still pick the same
    // free number at once; the server that loses the lock ends without reporting a display, and
    // the next number is tried. -displayfd reports the number only once the server listens.
    for (int n = 90; n < 400; ++n) {
        if (existiert("/tmp/.X" + std::to_string(n) + "-lock") || existiert("/tmp/.X11-unix/X" + std::to_string(n))) {
            continue;
        }
        int bereit[2];
        rohrMitCloexec(bereit);
        Zeichenketten a({xvfbPfad, ":" + std::to_string(n), "-displayfd", std::to_string(bereit[1]), "-screen", "0",
                         bildschirm, "-noreset", "-nolisten", "tcp"});
        Zeichenketten u(umgebungFuer(":" + std::to_string(n)));
        const pid_t eltern = getpid();
        const pid_t pid = fork();
        if (pid == 0) {
            fcntl(bereit[1], F_SETFD, 0);  // this one end stays open across exec
            imKind(eltern, -1, -1, -1, a.daten(), u.daten());
        }
        close(bereit[1]);
        if (pid < 0) {
            close(bereit[0]);
            throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
        }
        std::string gemeldet;
        pollfd p{bereit[0], POLLIN, 0};
        const auto ende = std::chrono::steady_clock::now() + 20s;
        while (gemeldet.find('\n') == std::string::npos && std::chrono::steady_clock::now() < ende) {
            if (poll(&p, 1, 100) <= 0) continue;
            char puffer[32];
            const ssize_t r = read(bereit[0], puffer, sizeof puffer);
            if (r <= 0) break;
            gemeldet.append(puffer, static_cast<std::size_t>(r));
        }
        close(bereit[0]);
        if (gemeldet.find('\n') != std::string::npos) {
            xvfb = pid;
            anzeige = ":" + gemeldet.substr(0, gemeldet.find('\n'));
            break;
        }
        kill(pid, SIGKILL);
        warteAufProzess(pid, 5s);
    }
    if (xvfb < 0) throw std::runtime_error("no Xvfb could be started");
    verbindung = XOpenDisplay(anzeige.c_str());
    if (verbindung == nullptr) throw std::runtime_error("cannot connect to Xvfb on " + anzeige);
}

XServer::~XServer() {
    if (verbindung != nullptr) XCloseDisplay(verbindung);
    if (xvfb > 0) {
        kill(xvfb, SIGTERM);
        if (!warteAufProzess(xvfb, 5s)) {
            kill(xvfb, SIGKILL);
            warteAufProzess(xvfb, 5s);
        }
    }
}

void XServer::SetzeXftDpi(int dpi) const { SetzeXftDpi(std::to_string(dpi)); }

void XServer::SetzeXftDpi(const std::string& dpi) const {
    const Ergebnis e = fuehreAus({"xrdb", "-merge"}, anzeige, "Xft.dpi: " + dpi + "\n");
    ASSERT_EQ(e.status, 0) << "xrdb -merge: " << e.ausgabe;
}

void XServer::SetzeTastatur(const std::string& layout) const {
    const Ergebnis e = fuehreAus({"setxkbmap", "-display", anzeige, layout}, anzeige);
    ASSERT_EQ(e.status, 0) << "setxkbmap " << layout << ": " << e.ausgabe;
}

void XServer::Xdotool(const std::vector<std::string>& argumente) const {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), argumente.begin(), argumente.end());
    const Ergebnis e = fuehreAus(argv, anzeige);
    EXPECT_EQ(e.status, 0) << befehlszeile(argv) << ": " << e.ausgabe;
}

Bild XServer::Bildschirmfoto(int x, int y, int breite, int hoehe) const {
    Bild bild{breite, hoehe, {}};
    XImage* foto = XGetImage(verbindung, DefaultRootWindow(verbindung), x, y, static_cast<unsigned>(breite),
                             static_cast<unsigned>(hoehe), AllPlanes, ZPixmap);
    if (foto == nullptr) {
        ADD_FAILURE() << "XGetImage failed for " << breite << "x" << hoehe << "+" << x << "+" << y;
        bild.pixel.assign(static_cast<std::size_t>(breite) * static_cast<std::size_t>(hoehe), 0xFF00FF);
        return bild;
    }
    bild.pixel.reserve(static_cast<std::size_t>(breite) * static_cast<std::size_t>(hoehe));
    for (int yy = 0; yy < hoehe; ++yy) {
        for (int xx = 0; xx < breite; ++xx) {
            bild.pixel.push_back(static_cast<std::uint32_t>(XGetPixel(foto, xx, yy)) & 0xFFFFFFU);
        }
    }
    XDestroyImage(foto);
    return bild;
}

std::optional<Fensterlage> XServer::SucheFenster(const std::string& titel) const {
    Window wurzel = 0;
    Window eltern = 0;
    Window* kinder = nullptr;
    unsigned int anzahl = 0;
    if (XQueryTree(verbindung, DefaultRootWindow(verbindung), &wurzel, &eltern, &kinder, &anzahl) == 0) {
        return std::nullopt;
    }
    std::optional<Fensterlage> gefunden;
    for (unsigned int i = 0; i < anzahl && !gefunden; ++i) {
        XWindowAttributes attribute{};
        if (XGetWindowAttributes(verbindung, kinder[i], &attribute) == 0 || attribute.map_state != IsViewable) {
            continue;
        }
        char* name = nullptr;
        if (XFetchName(verbindung, kinder[i], &name) == 0 || name == nullptr) continue;
        const bool passt = titel == name;
        XFree(name);
        if (!passt) continue;
        int x = 0;
        int y = 0;
        Window kind = 0;
        if (XTranslateCoordinates(verbindung, kinder[i], wurzel, 0, 0, &x, &y, &kind) == 0) continue;
        gefunden = Fensterlage{kinder[i], x, y, attribute.width, attribute.height};
    }
    if (kinder != nullptr) XFree(kinder);
    return gefunden;
}

std::optional<Fensterlage> XServer::WarteAufFenster(const std::string& titel, Dauer frist) const {
    std::optional<Fensterlage> lage;
    WarteBis([&] { return (lage = SucheFenster(titel)).has_value(); }, frist);
    return lage;
}

void XServer::SchliesseFenster(const Fensterlage& fenster) const {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = fenster.id;
    e.xclient.message_type = XInternAtom(verbindung, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(verbindung, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(verbindung, fenster.id, False, NoEventMask, &e);
    XFlush(verbindung);
}

void XServer::SendeTaste(const Fensterlage& fenster, const std::string& taste, bool gedrueckt,
                         unsigned long zeit) const {
    XEvent e{};
    e.xkey.type = gedrueckt ? KeyPress : KeyRelease;
    e.xkey.display = verbindung;
    e.xkey.window = fenster.id;
    e.xkey.root = DefaultRootWindow(verbindung);
    e.xkey.subwindow = 0;
    e.xkey.time = zeit;
    e.xkey.same_screen = True;
    e.xkey.keycode = XKeysymToKeycode(verbindung, XStringToKeysym(taste.c_str()));
    XSendEvent(verbindung, fenster.id, True, gedrueckt ? KeyPressMask : KeyReleaseMask, &e);
    XSync(verbindung, False);
}

Programm::Programm(const XServer& server, const std::string& pfad, const std::vector<std::string>& argumente)
    : Programm(server, pfad, argumente, Startart{}) {}

Programm::Programm(const XServer& server, const std::string& pfad, const std::vector<std::string>& argumente,
                   const Startart& art) {
    std::vector<std::string> argv{pfad};
    argv.insert(argv.end(), argumente.begin(), argumente.end());
    Zeichenketten a(argv);
    Zeichenketten u(passeAn(umgebungFuer(server.Anzeige()), art));
    int aus[2] = {-1, geschlossenerKanal};
    int fehlerRohr[2];
    if (art.ausgabe != Startart::Ausgabe::geschlossen) rohrMitCloexec(aus);
    // Closed before the fork, so that no process holds a reading end when the program writes.
    if (art.ausgabe == Startart::Ausgabe::rohrOhneLeser) {
        close(aus[0]);
        aus[0] = -1;
    }
    rohrMitCloexec(fehlerRohr);
    const pid_t eltern = getpid();
    pid = fork();
    if (pid == 0) imKind(eltern, -1, aus[1], fehlerRohr[1], a.daten(), u.daten());
    if (aus[1] >= 0) close(aus[1]);
    close(fehlerRohr[1]);
    if (pid < 0) {
        if (aus[0] >= 0) close(aus[0]);
        close(fehlerRohr[0]);
        throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    }
    if (aus[0] >= 0) {
        ausgabeLeser = std::thread([this, fd = aus[0]] { lies(fd, true); });
    } else {
        ausgabeZu = true;
    }
    if (art.fehlerUngelesen) {
        ungelesen = fehlerRohr[0];
        fehlerZu = true;
    } else {
        fehlerLeser = std::thread([this, fd = fehlerRohr[0]] { lies(fd, false); });
    }
}

Programm::~Programm() {
    if (!status) {
        kill(pid, SIGKILL);
        WarteAufEnde(10s);
    }
    if (ausgabeLeser.joinable()) ausgabeLeser.join();
    if (fehlerLeser.joinable()) fehlerLeser.join();
    if (ungelesen >= 0) close(ungelesen);
}

void Programm::lies(int fd, bool istAusgabe) {
    char puffer[4096];
    while (true) {
        const ssize_t n = read(fd, puffer, sizeof puffer);
        if (n < 0 && errno == EINTR) continue;
        std::lock_guard lock(sperre);
        if (n <= 0) {
            if (istAusgabe) {
                if (!angefangen.empty()) zeilen.push_back(std::move(angefangen));
                ausgabeZu = true;
            } else {
                fehlerZu = true;
            }
            neu.notify_all();
            break;
        }
        if (!istAusgabe) {
            fehler.append(puffer, static_cast<std::size_t>(n));
            continue;
        }
        for (ssize_t i = 0; i < n; ++i) {
            if (puffer[i] == '\n') {
                zeilen.push_back(std::move(angefangen));
                angefangen.clear();
            } else {
                angefangen.push_back(puffer[i]);
            }
        }
        neu.notify_all();
    }
    close(fd);
    neu.notify_all();
}

std::optional<std::string> Programm::LeseZeile(Dauer frist) {
    std::unique_lock lock(sperre);
    neu.wait_for(lock, frist, [&] { return !zeilen.empty() || ausgabeZu; });
    if (zeilen.empty()) return std::nullopt;
    std::string zeile = std::move(zeilen.front());
    zeilen.pop_front();
    return zeile;
}

std::vector<std::string> Programm::RestDerAusgabe(Dauer frist) {
    std::unique_lock lock(sperre);
    neu.wait_for(lock, frist, [&] { return ausgabeZu; });
    std::vector<std::string> rest(zeilen.begin(), zeilen.end());
    zeilen.clear();
    return rest;
}

std::optional<int> Programm::WarteAufEnde(Dauer frist) {
    if (!status) {
        if (const std::optional<int> s = warteAufProzess(pid, frist)) {
            status = WIFEXITED(*s) ? WEXITSTATUS(*s) : -WTERMSIG(*s);
        }
    }
    return status;
}

std::string Programm::Fehlerausgabe() {
    std::unique_lock lock(sperre);
    // Once the program has ended, what it wrote is complete only when its reader has seen the end.
    if (status) neu.wait_for(lock, 5s, [&] { return fehlerZu; });
    return fehler;
}

}  // namespace e2e
