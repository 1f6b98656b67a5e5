// The board on a Wayland compositor: a headless one of its own at the output scales of a usual
// screen (1) and of the usual laptop (2), read back with the compositor's own screenshots. The board
// must show one device pixel per cell at zoom 1, also with an X11 display beside the compositor.
// The compositor offers no way to move its pointer from outside, so these tests look and never tap.

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QLibraryInfo>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "brettblick.h"
#include "brettseite.h"
#include "testfiguren.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

std::optional<std::string> programmImPfad(const std::string& name) {
    const char* pfad = std::getenv("PATH");
    std::string rest = pfad != nullptr ? pfad : "/usr/bin:/bin";
    while (!rest.empty()) {
        const std::size_t ende = rest.find(':');
        const std::string kandidat = rest.substr(0, ende) + "/" + name;
        if (access(kandidat.c_str(), X_OK) == 0) return kandidat;
        if (ende == std::string::npos) break;
        rest.erase(0, ende + 1);
    }
    return std::nullopt;
}

// Starts a program with the test's environment and these entries added, its output to /dev/null,
// in the directory ort; it dies with the test process.
pid_t starte(const std::vector<std::string>& argumente, const std::vector<std::string>& zusaetzlich,
             const std::string& ort) {
    std::vector<std::string> umgebung;
    for (char** e = environ; *e != nullptr; ++e) umgebung.emplace_back(*e);
    umgebung.insert(umgebung.end(), zusaetzlich.begin(), zusaetzlich.end());
    std::vector<char*> argv;
    std::vector<char*> envp;
    std::vector<std::string> a = argumente;
    for (std::string& s : a) argv.push_back(s.data());
    argv.push_back(nullptr);
    for (std::string& s : umgebung) envp.push_back(s.data());
    envp.push_back(nullptr);
    const pid_t eltern = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != eltern) _exit(127);
        const int leer = open("/dev/null", O_RDWR);
        dup2(leer, 0);
        dup2(leer, 1);
        dup2(leer, 2);
        if (chdir(ort.c_str()) != 0) _exit(127);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    if (pid < 0) throw std::runtime_error("fork failed");
    return pid;
}

// Why this machine cannot run a compositor test, or "" when it can.
std::string fehltFuerWayland() {
    for (const char* name : {"weston", "weston-screenshooter"}) {
        if (!programmImPfad(name)) return std::string(name) + " is not installed (Debian package weston)";
    }
    const QString plugins = QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
    if (QDir(plugins).entryList({QStringLiteral("*qwayland*")}, QDir::Files).isEmpty()) {
        return "the toolkit's Wayland platform is not installed (Debian package qt6-wayland)";
    }
    return {};
}

// A headless compositor drawing into memory, with its own runtime directory and socket, at the
// given output scale. --debug lets the screenshot client in.
class Kompositor {
public:
    explicit Kompositor(int skala) {
        char vorlage[] = "/tmp/spieltafel-wayland-XXXXXX";
        if (mkdtemp(vorlage) == nullptr) throw std::runtime_error("mkdtemp failed");
        laufzeit = vorlage;
        chmod(laufzeit.c_str(), 0700);
        pid = starte({*programmImPfad("weston"), "--backend=headless-backend.so", "--use-pixman", "--socket=" + socket,
                      "--width=1024", "--height=768", "--scale=" + std::to_string(skala), "--idle-time=0", "--debug"},
                     {"XDG_RUNTIME_DIR=" + laufzeit}, laufzeit);
        bereit = WarteBis([&] { return fs::exists(laufzeit + "/" + socket); }, 10s);
    }

    ~Kompositor() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        std::error_code egal;
        fs::remove_all(laufzeit, egal);
    }

    Kompositor(const Kompositor&) = delete;
    Kompositor& operator=(const Kompositor&) = delete;

    [[nodiscard]] bool Bereit() const { return bereit; }

    /// What a program needs in its environment to open its windows here.
    [[nodiscard]] std::vector<std::string> Umgebung() const {
        return {"WAYLAND_DISPLAY=" + socket, "XDG_RUNTIME_DIR=" + laufzeit};
    }

    /// The whole output in device pixels, or an empty picture when no screenshot came.
    [[nodiscard]] Bild Bildschirmfoto() const {
        const fs::path ordner = laufzeit + "/foto";
        std::error_code egal;
        fs::remove_all(ordner, egal);
        fs::create_directory(ordner);
        const pid_t foto = starte({*programmImPfad("weston-screenshooter")}, Umgebung(), ordner);
        int status = 0;
        waitpid(foto, &status, 0);
        Bild bild;
        for (const fs::directory_entry& datei : fs::directory_iterator(ordner)) {
            QImage png(QString::fromStdString(datei.path().string()));
            if (png.isNull()) continue;
            png = png.convertToFormat(QImage::Format_RGB32);
            bild.breite = png.width();
            bild.hoehe = png.height();
            for (int y = 0; y < png.height(); ++y) {
                for (int x = 0; x < png.width(); ++x) bild.pixel.push_back(png.pixel(x, y) & 0xFFFFFFU);
            }
        }
        return bild;
    }

private:
    std::string laufzeit;
    const std::string socket = "wayland-spieltafel";
    pid_t pid = -1;
    bool bereit = false;
};

// The board region in a screenshot: the run of pure black and white pixels that starts at the
// top-left black pixel of its frame (the desktop, the window's decoration and its control row have
// none such), to the right along its top row and down its left column.
std::optional<Bild> brettIn(const Bild& foto) {
    for (int y = 0; y < foto.hoehe; ++y) {
        for (int x = 0; x < foto.breite; ++x) {
            if (foto.at(x, y) != Schwarz) continue;
            const auto rein = [&](int xx, int yy) {
                return xx < foto.breite && yy < foto.hoehe && (foto.at(xx, yy) == Schwarz || foto.at(xx, yy) == Weiss);
            };
            int breite = 0;
            while (rein(x + breite, y)) ++breite;
            int hoehe = 0;
            while (rein(x, y + hoehe)) ++hoehe;
            if (breite < 100 || hoehe < 100) continue;
            Bild brett{breite, hoehe, {}};
            for (int yy = 0; yy < hoehe; ++yy) {
                for (int xx = 0; xx < breite; ++xx) brett.pixel.push_back(foto.at(x + xx, y + yy));
            }
            return brett;
        }
    }
    return std::nullopt;
}

spieltafel::Matrix testfigurenBild() {
    spieltafel::Brettseite ohneFenster;
    PlatziereTestfiguren(ohneFenster);
    return *ohneFenster.Mal->Matrix();
}

struct Waylandfall {
    const char* name;
    int skala;
    /// Whether an X11 display is announced beside the compositor (DISPLAY).
    bool mitX11;
};

void PrintTo(const Waylandfall& f, std::ostream* aus) { *aus << f.name; }

class Wayland : public testing::TestWithParam<Waylandfall> {};

TEST_P(Wayland, TheBoardShowsOneDevicePixelPerCell) {
    if (const std::string fehlt = fehltFuerWayland(); !fehlt.empty()) GTEST_SKIP() << fehlt;
    const Waylandfall& f = GetParam();
    Kompositor kompositor(f.skala);
    ASSERT_TRUE(kompositor.Bereit()) << "the compositor did not start";
    XServer daneben;
    Startart art;
    art.setzen = kompositor.Umgebung();
    art.entfernen = {"QT_QPA_PLATFORM"};
    if (!f.mitX11) art.entfernen.emplace_back("DISPLAY");
    Programm programm(daneben, E2E_FIGUREN, {}, art);

    const spieltafel::Matrix m = testfigurenBild();
    std::optional<Bild> brett;
    std::string unterschied = "no board on the screen";
    WarteBis(
        [&] {
            if (programm.WarteAufEnde(0ms)) return true;
            brett = brettIn(kompositor.Bildschirmfoto());
            if (!brett) return false;
            unterschied = Unterschiede(*brett, SollBild(m, 1.0F, brett->breite, brett->hoehe));
            return brett->breite == 400 && unterschied.empty();
        },
        15s);
    ASSERT_FALSE(programm.WarteAufEnde(0ms)) << "the program ended: " << programm.Fehlerausgabe();
    ASSERT_TRUE(brett) << "no board on the screen; stderr:\n" << programm.Fehlerausgabe();
    EXPECT_EQ(brett->breite, 400) << "the board region is not 400 device pixels wide";
    EXPECT_GE(brett->hoehe, 500);
    EXPECT_LE(brett->hoehe, 560);
    EXPECT_EQ(unterschied, "");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Skalen, Wayland,
    testing::Values(Waylandfall{"Skala1", 1, false},
                    Waylandfall{"Skala2", 2, false},
                    Waylandfall{"Skala2MitX11Daneben", 2, true}),
    [](const testing::TestParamInfo<Waylandfall>& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
}  // namespace e2e
