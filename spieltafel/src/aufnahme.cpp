/*
 * Appends input steps to a script file, each preceded by the time passed since the last one, as
 * told by a shared clock. Schreibe gets that time from Halte, which also freezes what Jetzt
 * reports until Lasse is called or the holding thread sleeps. Recorder and clock have separate
 * mutexes, and Schreibe takes the recorder's first, then the clock's.
 */
#include "aufnahme.h"

#include <charconv>

namespace spieltafel {

std::string Zahltext(float wert) {
    char text[32];
    const auto [ende, fehler] = std::to_chars(text, text + sizeof text, wert);
    // to_chars writes no terminating zero, so the string is built from the range up to ende.
    return fehler == std::errc() ? std::string(text, ende) : "0";
}

Uhrzeit Aufnahmeuhr::laufend() const {
    if (!anfang) {
        return Uhrzeit();
    }
    return Uhrzeit() +
           std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - *anfang);
}

Uhrzeit Aufnahmeuhr::Jetzt() {
    std::lock_guard lock(sperre);
    return gehalten ? *gehalten : laufend();
}

void Aufnahmeuhr::SchlafeBis(Uhrzeit bis) {
    Beginne();
    std::unique_lock lock(sperre);
    // A receiver that pauses lets the time run on, as the test board's steps do.
    if (gehalten && halter == std::this_thread::get_id()) {
        gehalten.reset();
    }
    while (!geweckt) {
        // Reads the running time, not the held one, so a hold by another thread does not delay
        // this sleeper.
        const Uhrzeit jetzt = laufend();
        if (jetzt >= bis) {
            return;
        }
        wecker.wait_for(lock, bis - jetzt);
    }
}

Uhrzeit Aufnahmeuhr::Halte() {
    std::lock_guard lock(sperre);
    gehalten = laufend();
    halter = std::this_thread::get_id();
    return *gehalten;
}

void Aufnahmeuhr::Lasse() {
    std::lock_guard lock(sperre);
    gehalten.reset();
}

void Aufnahmeuhr::Wecke() {
    {
        std::lock_guard lock(sperre);
        // Set under the lock so that a sleeper between its check and its wait cannot miss the
        // notify; it stays set, so later sleeps return at once.
        geweckt = true;
    }
    wecker.notify_all();
}

void Aufnahmeuhr::Beginne() {
    std::lock_guard lock(sperre);
    if (!anfang) {
        anfang = std::chrono::steady_clock::now();
    }
}

std::unique_ptr<Aufnahme> Aufnahme::Oeffne(const std::string& pfad, std::int64_t saat,
                                           std::shared_ptr<Aufnahmeuhr> uhr) {
    std::FILE* datei = std::fopen(pfad.c_str(), "w");
    if (datei == nullptr) {
        return nullptr;
    }
    std::fprintf(datei, "# recorded in the window; replay it with SPIELTAFEL_SKRIPT\nsaat %lld\nkoordinaten fenster\n",
                 static_cast<long long>(saat));
    std::fflush(datei);
    return std::unique_ptr<Aufnahme>(new Aufnahme(datei, std::move(uhr)));
}

Aufnahme::Aufnahme(std::FILE* d, std::shared_ptr<Aufnahmeuhr> u) : datei(d), uhr(std::move(u)) {}

Aufnahme::~Aufnahme() { std::fclose(datei); }

void Aufnahme::Schreibe(const std::string& schritt) {
    std::lock_guard lock(sperre);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(uhr->Halte() - anfang).count();
    // Steps at 120 ms and 350 ms write "warte 120" and "warte 230"; a second step in the same
    // millisecond gets no wait line.
    if (ms > geschrieben) {
        std::fprintf(datei, "warte %lld\n", static_cast<long long>(ms - geschrieben));
        geschrieben = ms;
    }
    std::fprintf(datei, "%s\n", schritt.c_str());
    // Each step is on disk at once: a recording of a game that crashes is kept up to the crash.
    std::fflush(datei);
}

}  // namespace spieltafel
