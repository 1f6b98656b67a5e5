// The session bus asked whether it answers at all: a connection to its socket and the first line
// of the D-Bus handshake, a NUL byte and "AUTH", to which any bus replies at once (with the ways of
// authenticating it offers). Nothing more is said; the connection closes.

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "sitzungsbus.h"

namespace spieltafel::plattform {

namespace {

enum class Antwort { keineVerbindung, antwortet, schweigt };

// A Unix socket by its path, or by its abstract name (a leading NUL byte in the path).
Antwort frage(const std::string& ort, bool abstrakt, std::chrono::milliseconds frist) {
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    const std::size_t versatz = abstrakt ? 1 : 0;
    if (ort.empty() || ort.size() + versatz >= sizeof adresse.sun_path) {
        return Antwort::keineVerbindung;
    }
    std::memcpy(adresse.sun_path + versatz, ort.data(), ort.size());
    const auto laenge =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + versatz + ort.size() + (abstrakt ? 0 : 1));
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return Antwort::keineVerbindung;
    }
    Antwort antwort = Antwort::keineVerbindung;
    int verbunden = 0;
    while ((verbunden = connect(fd, reinterpret_cast<const sockaddr*>(&adresse), laenge)) != 0 && errno == EINTR) {
    }
    if (verbunden == 0) {
        static constexpr char anfang[] = "\0AUTH\r\n";
        antwort = send(fd, anfang, sizeof anfang - 1, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof anfang - 1)
                      ? Antwort::schweigt
                      : Antwort::antwortet;
        const auto bis = std::chrono::steady_clock::now() + frist;
        while (antwort == Antwort::schweigt) {
            const auto rest =
                std::chrono::duration_cast<std::chrono::milliseconds>(bis - std::chrono::steady_clock::now()).count();
            if (rest <= 0) {
                break;
            }
            pollfd warte{fd, POLLIN, 0};
            const int bereit = poll(&warte, 1, static_cast<int>(rest));
            if (bereit < 0 && errno == EINTR) {
                continue;
            }
            // A reply, a closed connection or an error: the bus does not hold its client.
            if (bereit != 0) {
                antwort = Antwort::antwortet;
            }
            break;
        }
    }
    close(fd);
    return antwort;
}

// The value of key in one address's "key=value,key=value" part, or "".
std::string wert(std::string_view teile, std::string_view schluessel) {
    while (!teile.empty()) {
        const std::size_t ende = teile.find(',');
        const std::string_view teil = teile.substr(0, ende);
        if (teil.size() > schluessel.size() && teil.substr(0, schluessel.size()) == schluessel &&
            teil[schluessel.size()] == '=') {
            return std::string(teil.substr(schluessel.size() + 1));
        }
        if (ende == std::string_view::npos) {
            break;
        }
        teile.remove_prefix(ende + 1);
    }
    return {};
}

// Undoes the %xx escapes of a D-Bus address value.
std::string entschluesselt(const std::string& s) {
    std::string klar;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size()) {
            klar.push_back(static_cast<char>(std::strtol(s.substr(i + 1, 2).c_str(), nullptr, 16)));
            i += 2;
        } else {
            klar.push_back(s[i]);
        }
    }
    return klar;
}

}  // namespace

std::string SchweigenderSitzungsbus(std::chrono::milliseconds frist) {
    std::string adressen;
    if (const char* gesetzt = std::getenv("DBUS_SESSION_BUS_ADDRESS"); gesetzt != nullptr && *gesetzt != '\0') {
        adressen = gesetzt;
    } else if (const char* laufzeit = std::getenv("XDG_RUNTIME_DIR"); laufzeit != nullptr && *laufzeit != '\0') {
        struct stat info {};
        const std::string pfad = std::string(laufzeit) + "/bus";
        if (stat(pfad.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode)) {
            return {};
        }
        adressen = "unix:path=" + pfad;
    } else {
        return {};
    }
    // The library takes the first address of the list that it can connect to.
    std::string_view rest = adressen;
    while (!rest.empty()) {
        const std::size_t ende = rest.find(';');
        const std::string_view adresse = rest.substr(0, ende);
        if (!adresse.starts_with("unix:")) {
            return {};
        }
        const std::string_view teile = adresse.substr(5);
        const std::string pfad = entschluesselt(wert(teile, "path"));
        const std::string abstrakt = entschluesselt(wert(teile, "abstract"));
        if (pfad.empty() && abstrakt.empty()) {
            return {};
        }
        switch (frage(pfad.empty() ? abstrakt : pfad, pfad.empty(), frist)) {
            case Antwort::antwortet: return {};
            case Antwort::schweigt: return std::string(adresse);
            case Antwort::keineVerbindung: break;
        }
        if (ende == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(ende + 1);
    }
    return {};
}

}  // namespace spieltafel::plattform
