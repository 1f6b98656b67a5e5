#include "aufnahme.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#include "zahl.h"

namespace spieltafel {

namespace {

using namespace std::chrono_literals;

// How long the clock waits in real time for a program that runs on without resting before it lets
// the time and the input go on anyway: a program that computes so long is not replayed exactly.
constexpr std::chrono::milliseconds ungeduld = 100ms;

}  // namespace

Aufnahmeuhr::Aufnahmeuhr(Zeitquelle q)
    : quelle(q ? std::move(q) : Zeitquelle([] { return std::chrono::steady_clock::now(); })),
      programmLaeuftSeit(quelle()) {}

Aufnahmeuhr::~Aufnahmeuhr() { BeendeTakt(); }

void Aufnahmeuhr::BeendeTakt() {
    Wecke();
    if (taktgeber.joinable()) {
        taktgeber.join();
    }
}

std::int64_t Aufnahmeuhr::echt() const {
    return anfang ? std::chrono::duration_cast<std::chrono::milliseconds>(quelle() - *anfang).count() : 0;
}

void Aufnahmeuhr::beginneUhr() {
    if (!anfang) {
        anfang = quelle();
    }
}

Uhrzeit Aufnahmeuhr::Jetzt() {
    const Halter lock(sperre);
    return Uhrzeit() + std::chrono::milliseconds(jetzt);
}

void Aufnahmeuhr::SchlafeBis(Uhrzeit bis) {
    Halter lock(sperre);
    const std::int64_t ende = std::chrono::ceil<std::chrono::milliseconds>(bis - Uhrzeit()).count();
    if (zu || ende <= jetzt) {
        return;
    }
    const std::thread::id ich = std::this_thread::get_id();
    Schlaefer schlaefer_{ende, std::nullopt};
    if (ich == programm) {
        schlaefer_.faden = Faden::Programm;
        ++pausen.Programm;
        programmLaeuft = false;
        beginneUhr();
    } else if (ich == empfaenger) {
        schlaefer_.faden = Faden::Empfaenger;
        ++pausen.Empfaenger;
        empfaengerLaeuft = false;
        empfaengerSchlaeft = true;
    }
    schlaefer.push_back(&schlaefer_);
    wecker.notify_all();
    // Whoever wakes a sleeper marks it as running again, before anyone can see the program rest.
    wecker.wait(lock.nativ(), [&]() SPIELTAFEL_REQUIRES(sperre) { return schlaefer_.geweckt || zu; });
    schlaefer.remove(&schlaefer_);
    if (schlaefer_.faden == Faden::Empfaenger) {
        empfaengerSchlaeft = false;
    }
}

void Aufnahmeuhr::wecke() {
    for (Schlaefer* s : schlaefer) {
        if (!s->geweckt && s->bis <= jetzt) {
            s->geweckt = true;
            if (s->faden == Faden::Programm) {
                programmLaeuft = true;
                programmLaeuftSeit = quelle();
            } else if (s->faden == Faden::Empfaenger) {
                empfaengerLaeuft = true;
            }
        }
    }
    wecker.notify_all();
}

void Aufnahmeuhr::Wecke() {
    const Halter lock(sperre);
    zu = true;
    wecker.notify_all();
}

void Aufnahmeuhr::Angestellt() {
    const Halter lock(sperre);
    ++wartend;
}

void Aufnahmeuhr::Beginne() {
    Halter lock(sperre);
    empfaenger = std::this_thread::get_id();
    // A program function that runs on without resting gets its input all the same, at most a tenth
    // of a second after it last began to run.
    // (Looked at every millisecond: the time is the source's, which need not be the steady clock.)
    while (!zu && (programmLaeuft || angehalten) && quelle() - programmLaeuftSeit < ungeduld) {
        wecker.wait_for(lock.nativ(), 1ms);
    }
    // Once the recording has ended, nothing more is handled until the board closes.
    wecker.wait(lock.nativ(), [&]() SPIELTAFEL_REQUIRES(sperre) { return zu || !angehalten; });
    --wartend;
    empfaengerLaeuft = true;
}

void Aufnahmeuhr::Beende() {
    const Halter lock(sperre);
    empfaengerLaeuft = false;
    wecker.notify_all();
}

void Aufnahmeuhr::ProgrammBeginnt() {
    const Halter lock(sperre);
    programm = std::this_thread::get_id();
    programmLaeuft = true;
    programmLaeuftSeit = quelle();
}

void Aufnahmeuhr::ProgrammEndet() {
    const Halter lock(sperre);
    programmLaeuft = false;
    beginneUhr();
    wecker.notify_all();
}

void Aufnahmeuhr::takt() {
    // The clock starts when the program function first rests, or when it has run on for a tenth of
    // a second without.
    if (!anfang && programmLaeuft && quelle() - programmLaeuftSeit >= ungeduld) {
        beginneUhr();
    }
    if (zu || angehalten || !anfang) {
        return;
    }
    const std::int64_t bisher = echt();
    if (!ruhig()) {
        const Uhrzeit nun = quelle();
        if (!unruhigSeit) {
            unruhigSeit = nun;
        } else if (nun - *unruhigSeit >= ungeduld && bisher > jetzt) {
            jetzt = bisher;
            wecke();
        }
        return;
    }
    unruhigSeit.reset();
    std::optional<std::int64_t> naechste;
    for (const Schlaefer* s : schlaefer) {
        if (!s->geweckt && (!naechste || s->bis < *naechste)) {
            naechste = s->bis;
        }
    }
    if (naechste && *naechste <= bisher) {
        jetzt = std::max(jetzt, *naechste);
        wecke();
    } else if (bisher > jetzt) {
        jetzt = bisher;
    }
}

void Aufnahmeuhr::Takt() {
    const Halter lock(sperre);
    takt();
}

void Aufnahmeuhr::StarteTakt() {
    taktgeber = std::thread([this] {
        Halter lock(sperre);
        while (!zu) {
            takt();
            wecker.wait_for(lock.nativ(), 1ms);
        }
    });
}

bool Aufnahmeuhr::WarteAufRuhe(std::chrono::milliseconds frist) {
    Halter lock(sperre);
    return wecker.wait_for(lock.nativ(), frist, [&]() SPIELTAFEL_REQUIRES(sperre) { return zu || ruhig(); });
}

Aufnahmestand Aufnahmeuhr::Halte(std::chrono::milliseconds frist) {
    Halter lock(sperre);
    angehalten = true;
    // Input that was given and not handled is no part of the game any more.
    wecker.wait_for(lock.nativ(), frist,
                    [&]() SPIELTAFEL_REQUIRES(sperre) { return zu || (!programmLaeuft && !empfaengerLaeuft); });
    return {jetzt, pausen};
}

Aufnahmestand Aufnahmeuhr::Stand() {
    const Halter lock(sperre);
    return {jetzt, pausen};
}

namespace {

namespace fs = std::filesystem;

// Why the target cannot take a recording, or "" when it can: it must be a regular file or not yet
// be there. A pipe would hold the game before its window until someone reads it, and a device or
// a directory cannot be replaced by the finished file.
std::string pruefeZiel(const fs::path& ziel) {
    std::error_code fehler;
    const fs::file_status stand = fs::status(ziel, fehler);
    if (stand.type() == fs::file_type::not_found) {
        return "";
    }
    if (fehler) {
        return fehler.message();
    }
    switch (stand.type()) {
        case fs::file_type::regular: return "";
        case fs::file_type::directory: return "it is a directory, no regular file";
        case fs::file_type::fifo: return "it is a pipe, no regular file";
        case fs::file_type::character:
        case fs::file_type::block: return "it is a device, no regular file";
        default: return "it is no regular file";
    }
}

// A name beside the target that is not taken yet: the recording is written there and renamed onto
// the target when it is complete, which replaces the target in one step.
fs::path vorlaeufigerName(const fs::path& ziel) {
    std::random_device zufall;
    for (;;) {
        char endung[32];
        std::snprintf(endung, sizeof endung, ".%08x.tmp", static_cast<unsigned>(zufall()));
        // Appended piece by piece: "." + a string trips a false warning of some compilers.
        std::string versteckt(1, '.');
        versteckt.append(ziel.filename().string()).append(endung);
        fs::path name = ziel;
        name.replace_filename(versteckt);
        std::error_code fehler;
        if (!fs::exists(name, fehler)) {
            return name;
        }
    }
}

}  // namespace

std::unique_ptr<Aufnahme> Aufnahme::Oeffne(const std::string& pfad, std::int64_t saat, std::shared_ptr<Aufnahmeuhr> uhr,
                                           std::string& grund) {
    fs::path ziel(pfad);
    // A link stays a link: the finished recording replaces the file it leads to.
    std::error_code fehler;
    if (fs::is_symlink(fs::symlink_status(ziel, fehler))) {
        const fs::path echt = fs::canonical(ziel, fehler);
        if (!fehler) {
            ziel = echt;
        }
    }
    grund = pruefeZiel(ziel);
    if (!grund.empty()) {
        return nullptr;
    }
    if (ziel.filename().empty()) {
        grund = "it names no file";
        return nullptr;
    }
    const fs::path vorlaeufig = vorlaeufigerName(ziel);
    std::FILE* datei = std::fopen(vorlaeufig.string().c_str(), "wb");
    if (datei == nullptr) {
        grund = std::string("cannot create a file beside it: ") + std::strerror(errno);
        return nullptr;
    }
    std::unique_ptr<Aufnahme> aufnahme(new Aufnahme(datei, ziel.string(), vorlaeufig.string(), std::move(uhr)));
    if (std::fprintf(datei,
                     "# recorded in the window; replay it with SPIELTAFEL_SKRIPT\nsaat %lld\nkoordinaten fenster\n",
                     static_cast<long long>(saat)) < 0 ||
        std::fflush(datei) != 0) {
        grund = std::string("cannot write beside it: ") + std::strerror(errno);
        return nullptr;
    }
    return aufnahme;
}

Aufnahme::Aufnahme(std::FILE* d, std::string z, std::string v, std::shared_ptr<Aufnahmeuhr> u)
    : datei(d), ziel(std::move(z)), vorlaeufig(std::move(v)), uhr(std::move(u)) {}

Aufnahme::~Aufnahme() {
    if (datei != nullptr) {
        std::fclose(datei);
        std::remove(vorlaeufig.c_str());
    }
}

void Aufnahme::scheitere(const std::string& was) {
    if (fehler.empty()) {
        fehler = was + ": " + std::strerror(errno);
    }
}

bool Aufnahme::schreibeStand() {
    const Aufnahmestand stand = uhr->Stand();
    if (stand.Ms > geschrieben) {
        if (std::fprintf(datei, "warte %lld\n", static_cast<long long>(stand.Ms - geschrieben)) < 0) {
            scheitere("a write failed");
            return false;
        }
        geschrieben = stand.Ms;
    }
    // Where the step fell in the program's course: the Pause the program function waits in (and
    // how many the receivers began, when they pause at all), whenever that changed.
    if (!(stand.Pausen == vermerkt)) {
        const int geschriebenZeichen =
            stand.Pausen.Empfaenger == 0
                ? std::fprintf(datei, "pause %lld\n", static_cast<long long>(stand.Pausen.Programm))
                : std::fprintf(datei, "pause %lld %lld\n", static_cast<long long>(stand.Pausen.Programm),
                               static_cast<long long>(stand.Pausen.Empfaenger));
        if (geschriebenZeichen < 0) {
            scheitere("a write failed");
            return false;
        }
        vermerkt = stand.Pausen;
    }
    return true;
}

void Aufnahme::Schreibe(const std::string& schritt) {
    const Halter lock(sperre);
    if (datei == nullptr || !fehler.empty() || !schreibeStand()) {
        return;
    }
    // Each step goes to the file at once: a game that crashes leaves its recording up to the crash
    // in the temporary file.
    if (std::fprintf(datei, "%s\n", schritt.c_str()) < 0 || std::fflush(datei) != 0) {
        scheitere("a write failed");
    }
}

std::string Aufnahme::Beende() {
    const Halter lock(sperre);
    if (datei == nullptr) {
        return fehler.empty() ? "the recording has ended already" : fehler;
    }
    // The game ends where the clock stands: the replay goes on to there.
    if (fehler.empty()) {
        schreibeStand();
    }
    if (std::fflush(datei) != 0) {
        scheitere("a write failed");
    }
    if (std::fclose(datei) != 0) {
        scheitere("closing the file failed");
    }
    datei = nullptr;
    if (fehler.empty()) {
        std::error_code umbenannt;
        std::filesystem::rename(vorlaeufig, ziel, umbenannt);
        if (!umbenannt) {
            return "";
        }
        fehler = "cannot put it in place: " + umbenannt.message();
    }
    std::remove(vorlaeufig.c_str());
    return fehler;
}

}  // namespace spieltafel
