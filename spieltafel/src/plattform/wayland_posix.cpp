// The Wayland question of start-up, asked in the protocol's own wire format over the compositor's
// socket: a registry, a bind of the first output, its mode and scale. Speaking it directly keeps
// the library free of a client library that only this question would need.
//
// Every message is a header of two 32-bit words in the machine's byte order, the object's id and
// (size in bytes << 16 | opcode), then its arguments: 32-bit numbers, and strings as their length
// with the terminating zero, the bytes and a padding to four.

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "wayland.h"

namespace spieltafel::plattform {

namespace {

constexpr std::uint32_t anzeigeObjekt = 1;
constexpr std::uint32_t registerObjekt = 2;
constexpr std::uint32_t ersteRueckmeldung = 3;
constexpr std::uint32_t ausgabeObjekt = 4;
constexpr std::uint32_t zweiteRueckmeldung = 5;

// Events, by opcode: wl_display.error, wl_registry.global, wl_callback.done, wl_output.mode and
// wl_output.scale (the latter since version 2 of wl_output).
constexpr std::uint16_t anzeigeFehler = 0;
constexpr std::uint16_t globalesObjekt = 0;
constexpr std::uint16_t erledigt = 0;
constexpr std::uint16_t modus = 1;
constexpr std::uint16_t skalaEreignis = 3;
constexpr std::uint32_t aktuellerModus = 0x1;

class Nachricht {
public:
    Nachricht(std::uint32_t objekt, std::uint16_t opcode) : objekt(objekt), opcode(opcode) {}

    Nachricht& zahl(std::uint32_t wert) {
        worte.push_back(wert);
        return *this;
    }

    Nachricht& text(const char* s) {
        const std::size_t laenge = std::strlen(s) + 1;
        worte.push_back(static_cast<std::uint32_t>(laenge));
        std::vector<std::uint32_t> teil((laenge + 3) / 4, 0);
        std::memcpy(teil.data(), s, laenge);
        worte.insert(worte.end(), teil.begin(), teil.end());
        return *this;
    }

    [[nodiscard]] std::vector<std::uint32_t> worteMitKopf() const {
        std::vector<std::uint32_t> alles{objekt, static_cast<std::uint32_t>((8 + 4 * worte.size()) << 16) | opcode};
        alles.insert(alles.end(), worte.begin(), worte.end());
        return alles;
    }

private:
    std::uint32_t objekt;
    std::uint16_t opcode;
    std::vector<std::uint32_t> worte;
};

// A socket to the compositor, closed with the object.
class Verbindung {
public:
    explicit Verbindung(int fd) : fd(fd) {}
    ~Verbindung() {
        if (fd >= 0) {
            close(fd);
        }
    }
    Verbindung(const Verbindung&) = delete;
    Verbindung& operator=(const Verbindung&) = delete;

    bool verbinde(const sockaddr_un& adresse) const {
        if (fd < 0) {
            return false;
        }
        while (connect(fd, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) != 0) {
            if (errno != EINTR) {
                return false;
            }
        }
        return true;
    }

    bool sende(const Nachricht& n) const {
        const std::vector<std::uint32_t> worte = n.worteMitKopf();
        const auto* bytes = reinterpret_cast<const char*>(worte.data());
        std::size_t offen = worte.size() * 4;
        while (offen > 0) {
            const ssize_t geschrieben = send(fd, bytes, offen, MSG_NOSIGNAL);
            if (geschrieben < 0 && errno == EINTR) {
                continue;
            }
            if (geschrieben <= 0) {
                return false;
            }
            bytes += geschrieben;
            offen -= static_cast<std::size_t>(geschrieben);
        }
        return true;
    }

    // The next whole message (header included), or none when the socket closed, failed or stayed
    // silent until bis.
    std::optional<std::vector<std::uint32_t>> empfange(std::chrono::steady_clock::time_point bis) {
        while (true) {
            if (puffer.size() >= 8) {
                std::uint32_t kopf[2];
                std::memcpy(kopf, puffer.data(), 8);
                const std::size_t groesse = kopf[1] >> 16;
                if (groesse < 8 || groesse % 4 != 0) {
                    return std::nullopt;
                }
                if (puffer.size() >= groesse) {
                    std::vector<std::uint32_t> nachricht(groesse / 4);
                    std::memcpy(nachricht.data(), puffer.data(), groesse);
                    puffer.erase(puffer.begin(), puffer.begin() + static_cast<std::ptrdiff_t>(groesse));
                    return nachricht;
                }
            }
            const auto rest =
                std::chrono::duration_cast<std::chrono::milliseconds>(bis - std::chrono::steady_clock::now());
            if (rest.count() <= 0) {
                return std::nullopt;
            }
            pollfd warte{fd, POLLIN, 0};
            const int bereit = poll(&warte, 1, static_cast<int>(rest.count()));
            if (bereit < 0 && errno == EINTR) {
                continue;
            }
            if (bereit <= 0) {
                return std::nullopt;
            }
            char stueck[4096];
            const ssize_t gelesen = recv(fd, stueck, sizeof stueck, 0);
            if (gelesen < 0 && errno == EINTR) {
                continue;
            }
            if (gelesen <= 0) {
                return std::nullopt;
            }
            puffer.insert(puffer.end(), stueck, stueck + gelesen);
        }
    }

private:
    int fd;
    std::vector<char> puffer;
};

std::uint16_t opcodeVon(const std::vector<std::uint32_t>& n) { return static_cast<std::uint16_t>(n[1] & 0xffff); }

// The string argument at word index i of message n, or "" where it does not fit.
std::string textAn(const std::vector<std::uint32_t>& n, std::size_t i) {
    if (i >= n.size()) {
        return {};
    }
    const std::size_t laenge = n[i];
    if (laenge == 0 || (laenge + 3) / 4 > n.size() - i - 1) {
        return {};
    }
    return std::string(reinterpret_cast<const char*>(&n[i + 1]), laenge - 1);
}

// The socket's path as the client library finds it: WAYLAND_DISPLAY itself when it is absolute,
// else under XDG_RUNTIME_DIR.
std::string socketpfad(std::string& fehler) {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    const std::string anzeige = name != nullptr && *name != '\0' ? name : "wayland-0";
    if (anzeige.front() == '/') {
        return anzeige;
    }
    const char* laufzeit = std::getenv("XDG_RUNTIME_DIR");
    if (laufzeit == nullptr || *laufzeit == '\0') {
        fehler = "cannot find the Wayland compositor " + anzeige + " (WAYLAND_DISPLAY): XDG_RUNTIME_DIR is not set";
        return {};
    }
    return std::string(laufzeit) + "/" + anzeige;
}

}  // namespace

Waylandausgabe FrageWayland(std::chrono::milliseconds frist) {
    Waylandausgabe antwort;
    const std::string pfad = socketpfad(antwort.fehler);
    if (pfad.empty()) {
        return antwort;
    }
    const std::string keineVerbindung = "cannot connect to the Wayland compositor " + pfad + " (WAYLAND_DISPLAY)";
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    if (pfad.size() >= sizeof adresse.sun_path) {
        antwort.fehler = keineVerbindung;
        return antwort;
    }
    std::memcpy(adresse.sun_path, pfad.c_str(), pfad.size() + 1);
    Verbindung verbindung(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!verbindung.verbinde(adresse)) {
        antwort.fehler = keineVerbindung;
        return antwort;
    }
    const auto bis = std::chrono::steady_clock::now() + frist;
    const std::string schweigt = "the Wayland compositor " + pfad + " (WAYLAND_DISPLAY) does not answer";

    // The registry lists the globals, the first sync's answer ends the list.
    if (!verbindung.sende(Nachricht(anzeigeObjekt, 1).zahl(registerObjekt)) ||
        !verbindung.sende(Nachricht(anzeigeObjekt, 0).zahl(ersteRueckmeldung))) {
        antwort.fehler = keineVerbindung;
        return antwort;
    }
    std::optional<std::uint32_t> ausgabeName;
    std::uint32_t ausgabeVersion = 0;
    // Reads messages up to the answer of the sync with id rueckmeldung; false when none came.
    const auto leseBis = [&](std::uint32_t rueckmeldung, const auto& behandle) {
        while (true) {
            const std::optional<std::vector<std::uint32_t>> n = verbindung.empfange(bis);
            if (!n) {
                return false;
            }
            if ((*n)[0] == anzeigeObjekt && opcodeVon(*n) == anzeigeFehler) {
                return false;
            }
            if ((*n)[0] == rueckmeldung && opcodeVon(*n) == erledigt) {
                return true;
            }
            behandle(*n);
        }
    };
    const bool gelistet = leseBis(ersteRueckmeldung, [&](const std::vector<std::uint32_t>& n) {
        if (n[0] == registerObjekt && opcodeVon(n) == globalesObjekt && n.size() >= 4 && !ausgabeName &&
            textAn(n, 3) == "wl_output") {
            ausgabeName = n[2];
            ausgabeVersion = n.back();
        }
    });
    if (!gelistet) {
        antwort.fehler = schweigt;
        return antwort;
    }
    if (!ausgabeName) {
        return antwort;
    }
    // Version 2 is the first with the scale; the bind's arguments are the global's name, the
    // interface and version asked for, and the new object's id.
    const std::uint32_t version = ausgabeVersion < 2 ? ausgabeVersion : 2;
    if (!verbindung.sende(
            Nachricht(registerObjekt, 0).zahl(*ausgabeName).text("wl_output").zahl(version).zahl(ausgabeObjekt)) ||
        !verbindung.sende(Nachricht(anzeigeObjekt, 0).zahl(zweiteRueckmeldung))) {
        antwort.fehler = keineVerbindung;
        return antwort;
    }
    const bool beschrieben = leseBis(zweiteRueckmeldung, [&](const std::vector<std::uint32_t>& n) {
        if (n[0] != ausgabeObjekt) {
            return;
        }
        if (opcodeVon(n) == modus && n.size() >= 6 && (n[2] & aktuellerModus) != 0) {
            antwort.geraeteHoehe = static_cast<std::int32_t>(n[4]);
        } else if (opcodeVon(n) == skalaEreignis && n.size() >= 3 && static_cast<std::int32_t>(n[2]) > 0) {
            antwort.skala = static_cast<std::int32_t>(n[2]);
        }
    });
    if (!beschrieben) {
        antwort.fehler = schweigt;
    }
    return antwort;
}

}  // namespace spieltafel::plattform
