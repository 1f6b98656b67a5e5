#include "aufnahme.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#include "zahl.h"

namespace spieltafel {

Aufnahmeuhr::Aufnahmeuhr(Zeitquelle q)
    : quelle(q ? std::move(q) : Zeitquelle([] { return std::chrono::steady_clock::now(); })) {}

Uhrzeit Aufnahmeuhr::laufend() const {
    if (!anfang) {
        return Uhrzeit();
    }
    return Uhrzeit() + std::chrono::duration_cast<std::chrono::milliseconds>(quelle() - *anfang);
}

Uhrzeit Aufnahmeuhr::Jetzt() {
    const Halter lock(sperre);
    return gehalten ? *gehalten : laufend();
}

void Aufnahmeuhr::SchlafeBis(Uhrzeit bis) {
    Beginne();
    Halter lock(sperre);
    // A receiver that pauses lets the time run on, as the test board's steps do.
    if (gehalten && halter == std::this_thread::get_id()) {
        gehalten.reset();
    }
    while (!geweckt) {
        const Uhrzeit jetzt = laufend();
        if (jetzt >= bis) {
            return;
        }
        wecker.wait_for(lock.nativ(), bis - jetzt);
    }
}

Uhrzeit Aufnahmeuhr::Halte() {
    const Halter lock(sperre);
    gehalten = laufend();
    halter = std::this_thread::get_id();
    return *gehalten;
}

void Aufnahmeuhr::Lasse() {
    const Halter lock(sperre);
    gehalten.reset();
}

void Aufnahmeuhr::Wecke() {
    {
        const Halter lock(sperre);
        geweckt = true;
    }
    wecker.notify_all();
}

void Aufnahmeuhr::Beginne() {
    const Halter lock(sperre);
    if (!anfang) {
        anfang = quelle();
    }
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

void Aufnahme::Schreibe(const std::string& schritt) {
    const Halter lock(sperre);
    if (datei == nullptr || !fehler.empty()) {
        return;
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(uhr->Halte() - anfang).count();
    if (ms > geschrieben) {
        if (std::fprintf(datei, "warte %lld\n", static_cast<long long>(ms - geschrieben)) < 0) {
            scheitere("a write failed");
            return;
        }
        geschrieben = ms;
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
