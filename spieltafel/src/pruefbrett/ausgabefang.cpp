#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <string_view>
#include <thread>

#include "ausgabefang.h"
#include "faedenregeln.h"

namespace spieltafel {

namespace {

// The descriptor calls, which the C runtime of Windows has under names of its own. There the pipe
// is binary: the lines go into it as the program wrote them, and on in text mode as before.
constexpr int ausgabe = 1;
#ifdef _WIN32
int rohr(int (&enden)[2]) { return _pipe(enden, 65536, _O_BINARY); }
int kopie(int kanal) { return _dup(kanal); }
int kopieNach(int kanal, int ziel) { return _dup2(kanal, ziel); }
long liesAus(int kanal, char* puffer, std::size_t groesse) {
    return _read(kanal, puffer, static_cast<unsigned>(groesse));
}
long schreibeIn(int kanal, const char* daten, std::size_t groesse) {
    return _write(kanal, daten, static_cast<unsigned>(groesse));
}
void schliesse(int kanal) { _close(kanal); }
#else
int rohr(int (&enden)[2]) { return ::pipe(enden); }
int kopie(int kanal) { return ::dup(kanal); }
int kopieNach(int kanal, int ziel) { return ::dup2(kanal, ziel); }
long liesAus(int kanal, char* puffer, std::size_t groesse) { return ::read(kanal, puffer, groesse); }
long schreibeIn(int kanal, const char* daten, std::size_t groesse) { return ::write(kanal, daten, groesse); }
void schliesse(int kanal) { ::close(kanal); }
#endif

// Standard output is turned into a pipe; a thread reads it, keeps a copy and writes everything on
// to the descriptor it came from. To know that every byte written so far has been read, a reader
// writes a marker into the pipe and waits until the thread has seen it.
class Rohrfang : public Ausgabefang {
public:
    Rohrfang() {
        std::fflush(stdout);
        int enden[2];
        if (rohr(enden) != 0) {
            return;
        }
        frueher = kopie(ausgabe);
        if (frueher < 0 || kopieNach(enden[1], ausgabe) < 0) {
            schliesse(enden[0]);
            schliesse(enden[1]);
            return;
        }
        schliesse(enden[1]);
        lesen = enden[0];
        leser = std::thread([this] { lies(); });
    }

    ~Rohrfang() override {
        if (lesen < 0) {
            return;
        }
        std::fflush(stdout);
        // Standard output goes back where it was; the pipe's last writer is gone, and the thread
        // reads to its end.
        kopieNach(frueher, ausgabe);
        leser.join();
        schliesse(lesen);
        schliesse(frueher);
    }

    std::vector<std::string> Zeilen() override {
        if (lesen < 0) {
            return {};
        }
        std::fflush(stdout);
        Halter lock(sperre);
        const unsigned long nummer = ++gesendet;
        const std::string marke = markenAnfang + std::to_string(nummer) + markenEnde;
        lock.unlock();
        // A write of fewer bytes than the pipe's atomic size is never split by other writers.
        if (schreibeIn(ausgabe, marke.data(), marke.size()) != static_cast<long>(marke.size())) {
            return zeilen();
        }
        lock.lock();
        wecker.wait(lock.nativ(), [&]() SPIELTAFEL_REQUIRES(sperre) { return gesehen >= nummer || zuEnde; });
        lock.unlock();
        return zeilen();
    }

private:
    static constexpr char markenAnfang[] = "\x01spieltafel-marke ";
    static constexpr char markenEnde[] = "\x01";

    // How many characters at the end of text are the first characters of a marker.
    static std::size_t angefangeneMarke(const std::string& text) {
        const std::string_view marke(markenAnfang);
        for (std::size_t n = std::min(text.size(), marke.size() - 1); n > 0; --n) {
            if (text.compare(text.size() - n, n, marke.substr(0, n)) == 0) {
                return n;
            }
        }
        return 0;
    }

    std::vector<std::string> zeilen() {
        const Halter lock(sperre);
        std::vector<std::string> ergebnis;
        std::size_t von = 0;
        for (std::size_t bis = text.find('\n'); bis != std::string::npos; bis = text.find('\n', von)) {
            ergebnis.push_back(text.substr(von, bis - von));
            von = bis + 1;
        }
        if (von < text.size()) {
            ergebnis.push_back(text.substr(von));
        }
        return ergebnis;
    }

    void lies() {
        std::string rest;
        char puffer[4096];
        for (;;) {
            const long n = liesAus(lesen, puffer, sizeof puffer);
            if (n <= 0) {
                break;
            }
            rest.append(puffer, static_cast<std::size_t>(n));
            // Markers are taken out; everything else goes on and into the copy.
            std::string weiter;
            unsigned long letzteMarke = 0;
            for (;;) {
                const std::size_t anfang = rest.find(markenAnfang);
                if (anfang == std::string::npos) {
                    // Keep back only a tail that may be the start of a marker cut by the read.
                    const std::size_t halten = rest.size() - angefangeneMarke(rest);
                    weiter += rest.substr(0, halten);
                    rest = rest.substr(halten);
                    break;
                }
                const std::size_t ende = rest.find(markenEnde, anfang + sizeof markenAnfang - 1);
                if (ende == std::string::npos) {
                    weiter += rest.substr(0, anfang);
                    rest = rest.substr(anfang);
                    break;
                }
                weiter += rest.substr(0, anfang);
                letzteMarke =
                    std::stoul(rest.substr(anfang + sizeof markenAnfang - 1, ende - anfang - sizeof markenAnfang + 1));
                rest = rest.substr(ende + 1);
            }
            if (!weiter.empty()) {
                // Where the output went before may be closed; the copy is what matters here.
                [[maybe_unused]] const long geschrieben = schreibeIn(frueher, weiter.data(), weiter.size());
            }
            const Halter lock(sperre);
            text += weiter;
            if (letzteMarke > gesehen) {
                gesehen = letzteMarke;
            }
            wecker.notify_all();
        }
        const Halter lock(sperre);
        text += rest;
        zuEnde = true;
        wecker.notify_all();
    }

    int lesen = -1;
    int frueher = -1;
    std::thread leser;
    Sperre sperre;
    std::condition_variable wecker;
    std::string text SPIELTAFEL_GUARDED_BY(sperre);
    unsigned long gesendet SPIELTAFEL_GUARDED_BY(sperre) = 0;
    unsigned long gesehen SPIELTAFEL_GUARDED_BY(sperre) = 0;
    bool zuEnde SPIELTAFEL_GUARDED_BY(sperre) = false;
};

}  // namespace

std::unique_ptr<Ausgabefang> FangeAusgabe() { return std::make_unique<Rohrfang>(); }

}  // namespace spieltafel
