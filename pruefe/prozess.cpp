#include "prozess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>

namespace pruefe {

namespace {

constexpr std::size_t laengsteZeile = 4096;

// The groups of the children running now, so that a stop of the tool ends them too. The same lock
// is held while pipes are made and a child is forked: a child started by another thread then never
// inherits a pipe before it is marked to close on exec, so its end of file comes when its child ends.
std::mutex sperre;
std::set<pid_t> gruppen;

bool schliesseBeimStart(int fd) { return fcntl(fd, F_SETFD, FD_CLOEXEC) == 0; }

// A stream's bytes cut into lines.
struct Zeilenleser {
    Strom strom;
    std::string zeile;
    bool zuLang = false;

    void lies(const char* daten, std::size_t anzahl, const std::function<void(Strom, const std::string&)>& weiter) {
        for (std::size_t i = 0; i < anzahl; ++i) {
            if (daten[i] == '\n') {
                weiter(strom, zeile);
                zeile.clear();
                zuLang = false;
            } else if (zeile.size() < laengsteZeile) {
                zeile += daten[i];
            } else if (!zuLang) {
                zuLang = true;
            }
        }
    }
    void ende(const std::function<void(Strom, const std::string&)>& weiter) {
        if (!zeile.empty()) weiter(strom, zeile);
        zeile.clear();
    }
};

// Reads what is there now; false at the end of the stream or on an error.
bool leseVerfuegbar(int fd, Zeilenleser& leser, const std::function<void(Strom, const std::string&)>& weiter) {
    char puffer[65536];
    for (;;) {
        const ssize_t n = read(fd, puffer, sizeof puffer);
        if (n > 0) {
            leser.lies(puffer, static_cast<std::size_t>(n), weiter);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

void setzeGrenze(int art, std::size_t wert) {
    if (wert == 0) return;
    const struct rlimit grenze = {static_cast<rlim_t>(wert), static_cast<rlim_t>(wert)};
    setrlimit(art, &grenze);
}

}  // namespace

Ende Fuehre(const Aufruf& aufruf, const std::function<void(Strom, const std::string&)>& zeile) {
    // Everything the child needs is made before the fork: after it, in a process of many threads,
    // only calls that allocate nothing are safe.
    std::vector<char*> argumente;
    for (const std::string& a : aufruf.Argumente) argumente.push_back(const_cast<char*>(a.c_str()));
    argumente.push_back(nullptr);
    std::vector<char*> umgebung;
    for (const std::string& u : aufruf.Umgebung) umgebung.push_back(const_cast<char*>(u.c_str()));
    umgebung.push_back(nullptr);
    sigset_t keine;
    sigemptyset(&keine);

    const auto anfang = std::chrono::steady_clock::now();
    Ende ende;
    int ausgabe[2] = {-1, -1};
    int fehler[2] = {-1, -1};
    pid_t kind = -1;
    {
        std::lock_guard lock(sperre);
        const int leer = open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (pipe(ausgabe) != 0 || pipe(fehler) != 0 || leer < 0) {
            zeile(Strom::Fehler,
                  std::string("spieltafel: cannot start ") + aufruf.Programm + ": " + std::strerror(errno));
            for (int fd : {ausgabe[0], ausgabe[1], fehler[0], fehler[1], leer}) {
                if (fd >= 0) close(fd);
            }
            ende.Status = 127;
            return ende;
        }
        for (int fd : {ausgabe[0], ausgabe[1], fehler[0], fehler[1]}) schliesseBeimStart(fd);
        kind = fork();
        if (kind == 0) {
            setpgid(0, 0);
            sigprocmask(SIG_SETMASK, &keine, nullptr);
            dup2(leer, 0);
            dup2(ausgabe[1], 1);
            dup2(fehler[1], 2);
            if (chdir(aufruf.Ordner.c_str()) != 0) _exit(127);
            setzeGrenze(RLIMIT_AS, aufruf.Adressraum);
            setzeGrenze(RLIMIT_FSIZE, aufruf.Dateigroesse);
            const struct rlimit keinAbbild = {0, 0};
            setrlimit(RLIMIT_CORE, &keinAbbild);
            execve(aufruf.Programm.c_str(), argumente.data(), umgebung.data());
            static const char meldung[] = "spieltafel: cannot run the program\n";
            const ssize_t geschrieben = write(2, meldung, sizeof meldung - 1);
            (void)geschrieben;
            _exit(127);
        }
        close(leer);
        close(ausgabe[1]);
        close(fehler[1]);
        if (kind < 0) {
            close(ausgabe[0]);
            close(fehler[0]);
            zeile(Strom::Fehler,
                  std::string("spieltafel: cannot start ") + aufruf.Programm + ": " + std::strerror(errno));
            ende.Status = 127;
            return ende;
        }
        // Both sides set the group, so that it exists whichever runs first.
        setpgid(kind, kind);
        gruppen.insert(kind);
    }
    fcntl(ausgabe[0], F_SETFL, O_NONBLOCK);
    fcntl(fehler[0], F_SETFL, O_NONBLOCK);
    Zeilenleser leser[2] = {{Strom::Ausgabe, {}, false}, {Strom::Fehler, {}, false}};
    bool offen[2] = {true, true};
    const int fds[2] = {ausgabe[0], fehler[0]};
    const auto frist = anfang + aufruf.Zeit;
    int status = 0;
    bool beendet = false;
    while (!beendet) {
        pollfd warte[2];
        nfds_t anzahl = 0;
        for (int i = 0; i < 2; ++i) {
            if (offen[i]) warte[anzahl++] = {fds[i], POLLIN, 0};
        }
        // Short slices: the end of the child is seen also while a process it left holds its streams.
        const auto jetzt = std::chrono::steady_clock::now();
        const auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(frist - jetzt).count();
        poll(warte, anzahl, static_cast<int>(std::clamp<long long>(rest, 0, 50)));
        for (int i = 0; i < 2; ++i) {
            if (offen[i] && !leseVerfuegbar(fds[i], leser[i], zeile)) offen[i] = false;
        }
        const pid_t fertig = waitpid(kind, &status, WNOHANG);
        if (fertig == kind) {
            beendet = true;
        } else if (std::chrono::steady_clock::now() >= frist) {
            ende.ZeitAbgelaufen = true;
            kill(-kind, SIGKILL);
            while (waitpid(kind, &status, 0) < 0 && errno == EINTR) {
            }
            beendet = true;
        }
    }
    // What the group left running goes with it; then whatever is still in the pipes is read.
    kill(-kind, SIGKILL);
    {
        std::lock_guard lock(sperre);
        gruppen.erase(kind);
    }
    for (int i = 0; i < 2; ++i) {
        if (offen[i]) leseVerfuegbar(fds[i], leser[i], zeile);
        leser[i].ende(zeile);
        close(fds[i]);
    }
    if (WIFEXITED(status)) {
        ende.Status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        ende.Signal = WTERMSIG(status);
    }
    ende.Sekunden = std::chrono::duration<double>(std::chrono::steady_clock::now() - anfang).count();
    return ende;
}

void BeendeAlle() {
    std::lock_guard lock(sperre);
    for (const pid_t gruppe : gruppen) kill(-gruppe, SIGKILL);
}

std::string SucheImPfad(const std::string& programm) {
    if (programm.find('/') != std::string::npos) {
        return access(programm.c_str(), X_OK) == 0 ? programm : std::string();
    }
    const char* pfad = std::getenv("PATH");
    std::string rest = pfad != nullptr ? pfad : "/usr/bin:/bin";
    for (std::size_t anfang = 0; anfang <= rest.size();) {
        const std::size_t ende = std::min(rest.find(':', anfang), rest.size());
        const std::string ordner = rest.substr(anfang, ende - anfang);
        const std::string kandidat = (ordner.empty() ? std::string(".") : ordner) + "/" + programm;
        struct stat info {};
        if (stat(kandidat.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(kandidat.c_str(), X_OK) == 0) {
            return kandidat;
        }
        anfang = ende + 1;
    }
    return {};
}

std::string Signalname(int signal) {
    struct Name {
        int nummer;
        const char* name;
    };
    static const Name namen[] = {
        {SIGSEGV, "SIGSEGV"}, {SIGABRT, "SIGABRT"}, {SIGFPE, "SIGFPE"},   {SIGBUS, "SIGBUS"},   {SIGILL, "SIGILL"},
        {SIGKILL, "SIGKILL"}, {SIGTERM, "SIGTERM"}, {SIGXCPU, "SIGXCPU"}, {SIGXFSZ, "SIGXFSZ"}, {SIGPIPE, "SIGPIPE"},
        {SIGTRAP, "SIGTRAP"}, {SIGINT, "SIGINT"},   {SIGHUP, "SIGHUP"},   {SIGQUIT, "SIGQUIT"}, {SIGSYS, "SIGSYS"},
    };
    std::string name = "signal " + std::to_string(signal);
    for (const Name& n : namen) {
        if (n.nummer == signal) name = n.name;
    }
    const char* bedeutung = strsignal(signal);
    return bedeutung != nullptr ? name + " (" + bedeutung + ")" : name;
}

}  // namespace pruefe
