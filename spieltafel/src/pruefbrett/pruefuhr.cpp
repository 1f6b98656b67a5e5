#include "pruefuhr.h"

#include <algorithm>

namespace spieltafel {

Uhrzeit Pruefuhr::Jetzt() {
    std::lock_guard lock(sperre);
    return jetzt;
}

void Pruefuhr::SchlafeBis(Uhrzeit bis) {
    std::unique_lock lock(sperre);
    if (zu || bis <= jetzt) {
        return;
    }
    const auto faden = gezaehlte.find(std::this_thread::get_id());
    Schlaefer ich{bis, faden != gezaehlte.end()};
    if (ich.gezaehlt) {
        ++(faden->second == Faden::Programm ? pausen.Programm : pausen.Empfaenger);
    }
    schlaefer.push_back(&ich);
    if (ich.gezaehlt) {
        --beschaeftigt;
        wecker.notify_all();
    }
    // Whoever wakes a sleeper counts it as busy again, before the test can look.
    wecker.wait(lock, [&] { return ich.geweckt; });
    schlaefer.remove(&ich);
}

void Pruefuhr::Wecke() {
    std::lock_guard lock(sperre);
    zu = true;
    for (Schlaefer* s : schlaefer) {
        if (!s->geweckt) {
            s->geweckt = true;
            beschaeftigt += s->gezaehlt ? 1 : 0;
        }
    }
    wecker.notify_all();
}

void Pruefuhr::ZaehleMich(Faden faden) {
    std::lock_guard lock(sperre);
    gezaehlte[std::this_thread::get_id()] = faden;
}

Pausenstand Pruefuhr::Pausen() const {
    std::lock_guard lock(sperre);
    return pausen;
}

void Pruefuhr::Beginne() {
    std::lock_guard lock(sperre);
    ++beschaeftigt;
}

void Pruefuhr::Beende() {
    std::lock_guard lock(sperre);
    --beschaeftigt;
    wecker.notify_all();
}

bool Pruefuhr::warteAufRuhe(std::unique_lock<std::mutex>& lock, std::chrono::milliseconds frist) {
    return wecker.wait_for(lock, frist, [&] { return beschaeftigt <= 0 || zu; });
}

bool Pruefuhr::WarteAufRuhe(std::chrono::milliseconds frist) {
    std::unique_lock lock(sperre);
    return warteAufRuhe(lock, frist);
}

bool Pruefuhr::Vergehen(std::chrono::milliseconds d, std::chrono::milliseconds frist) {
    std::unique_lock lock(sperre);
    const Uhrzeit ziel = jetzt + d;
    for (;;) {
        if (!warteAufRuhe(lock, frist)) {
            return false;
        }
        // The sleep that ends first within the step: the clock goes there, wakes every sleep
        // that ends by then, and waits for what they do before it goes on.
        Uhrzeit naechste = ziel;
        bool gefunden = false;
        for (const Schlaefer* s : schlaefer) {
            if (!s->geweckt && s->bis <= naechste) {
                naechste = s->bis;
                gefunden = true;
            }
        }
        if (!gefunden) {
            break;
        }
        jetzt = std::max(jetzt, naechste);
        for (Schlaefer* s : schlaefer) {
            if (!s->geweckt && s->bis <= jetzt) {
                s->geweckt = true;
                beschaeftigt += s->gezaehlt ? 1 : 0;
            }
        }
        wecker.notify_all();
    }
    jetzt = ziel;
    return true;
}

std::chrono::milliseconds Pruefuhr::Vergangen() const {
    std::lock_guard lock(sperre);
    return std::chrono::duration_cast<std::chrono::milliseconds>(jetzt - anfang);
}

}  // namespace spieltafel
