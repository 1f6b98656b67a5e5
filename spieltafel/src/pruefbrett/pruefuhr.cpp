/*
 * Keeps a simulated time that moves only in Vergehen and wakes the threads asleep in SchlafeBis as
 * it reaches their end times. A busy count, raised by Beginne and by waking a counted sleeper,
 * lowered by Beende and by going to sleep, tells when the clock may move on. Sleepers and those
 * waiting for quiet share one condition variable, so each change notifies all.
 */
#include "pruefuhr.h"

#include <algorithm>

namespace spieltafel {

Uhrzeit Pruefuhr::Jetzt() {
    const Halter lock(sperre);
    return jetzt;
}

void Pruefuhr::SchlafeBis(Uhrzeit bis) {
    Halter lock(sperre);
    if (zu || bis <= jetzt) {
        return;
    }
    const auto faden = gezaehlte.find(std::this_thread::get_id());
    Schlaefer ich{bis, faden != gezaehlte.end()};
    if (ich.gezaehlt) {
        ++(faden->second == Faden::Programm ? pausen.Programm : pausen.Empfaenger);
    }
    // The list points into this stack frame, so the entry must be removed before the function
    // returns.
    schlaefer.push_back(&ich);
    if (ich.gezaehlt) {
        --beschaeftigt;
        wecker.notify_all();
    }
    // Whoever wakes a sleeper counts it as busy again, before the test can look.
    wecker.wait(lock.nativ(), [&]() SPIELTAFEL_REQUIRES(sperre) { return ich.geweckt; });
    schlaefer.remove(&ich);
}

void Pruefuhr::Wecke() {
    const Halter lock(sperre);
    zu = true;
    for (Schlaefer* s : schlaefer) {
        // A woken sleeper stays listed until its thread runs again; skipping it here keeps it from
        // being counted busy twice.
        if (!s->geweckt) {
            s->geweckt = true;
            beschaeftigt += s->gezaehlt ? 1 : 0;
        }
    }
    wecker.notify_all();
}

void Pruefuhr::ZaehleMich(Faden faden) {
    const Halter lock(sperre);
    gezaehlte[std::this_thread::get_id()] = faden;
}

Pausenstand Pruefuhr::Pausen() const {
    const Halter lock(sperre);
    return pausen;
}

void Pruefuhr::Beginne() {
    const Halter lock(sperre);
    ++beschaeftigt;
}

void Pruefuhr::Beende() {
    const Halter lock(sperre);
    --beschaeftigt;
    wecker.notify_all();
}

// Once Wecke has set zu this returns true at once, even with threads still busy.
bool Pruefuhr::warteAufRuhe(Halter<Sperre>& lock, std::chrono::milliseconds frist) {
    return wecker.wait_for(lock.nativ(), frist, [&]() SPIELTAFEL_REQUIRES(sperre) { return beschaeftigt <= 0 || zu; });
}

bool Pruefuhr::WarteAufRuhe(std::chrono::milliseconds frist) {
    Halter lock(sperre);
    return warteAufRuhe(lock, frist);
}

bool Pruefuhr::Vergehen(std::chrono::milliseconds d, std::chrono::milliseconds frist) {
    Halter lock(sperre);
    const Uhrzeit ziel = jetzt + d;
    // With sleeps ending at 30 and 50 and a target of 100, the clock stands at 30, 50, then 100; a
    // thread woken at 30 that sleeps again until 40 is found on the next pass.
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
    const Halter lock(sperre);
    return std::chrono::duration_cast<std::chrono::milliseconds>(jetzt - anfang);
}

}  // namespace spieltafel
