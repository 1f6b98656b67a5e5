/*
 * Implements the board that a program calls: it forwards drawing, input and hit tests to the
 * surface Mal, stopwatch calls to uhr, and sleeps by uhrwerk. The window and its labels are
 * borrowed pointers that come and go with Binde and LoeseFenster. Whoever follows them holds
 * bindung shared, while binding and unbinding hold it exclusively. Stopwatch texts come back
 * through a callback set in the constructor and take the same lock. Schliessen ends the board's
 * waiting and its stopwatch, and the destructor calls it too.
 */
#include <spieltafel/spieltafel.h>

#include <algorithm>

#include "brettseite.h"
#include "faedenregeln.h"
#include "stoppuhr.h"
#include "zufall.h"

namespace spieltafel {

Spieltafel::Spieltafel() : Spieltafel(NewUhrwerk()) {}

// A null werk gets a new clock. The stopwatch's time source copies the member uhrwerk, since werk
// has been moved from by then, so the class must declare uhrwerk before uhr. The other callback
// captures this, so the stopwatch must not call it once the board is gone.
Spieltafel::Spieltafel(std::shared_ptr<spieltafel::Uhrwerk> werk)
    : Mal(NewMalflaeche()),
      uhrwerk(werk ? std::move(werk) : NewUhrwerk()),
      uhr(std::make_unique<Stoppuhr>([w = uhrwerk] { return w->Jetzt(); },
                                     [this](const std::string& text) {
                                         // Held over both the null check and the write, so that
                                         // the label cannot be unbound in between.
                                         const GeteilterHalter lock(bindung);
                                         if (LabelTime != nullptr) {
                                             LabelTime->SetzeText(text);
                                         }
                                     })) {}

// The three pointers change under one exclusive lock, so no reader pairs a new window with an old
// label. The board does not own them, and null is allowed for each: its text or redraw is then
// skipped.
void Spieltafel::Binde(spieltafel::Fenster* fenster, Beschriftung* zeit, Beschriftung* titel) {
    const Halter lock(bindung);
    Fenster = fenster;
    LabelTime = zeit;
    LabelText = titel;
}

// Unbinds only if fenster is still the bound window: when B has been bound after A, a late call
// for A returns false and leaves B in place. The exclusive lock waits for running label writes, so
// after true none of them still uses the old pointers. A SetzeText that waited for the thread
// blocked here would deadlock.
bool Spieltafel::LoeseFenster(const spieltafel::Fenster* fenster) {
    const Halter lock(bindung);
    if (Fenster != fenster) {
        return false;
    }
    Fenster = nullptr;
    LabelTime = nullptr;
    LabelText = nullptr;
    return true;
}

Spieltafel::~Spieltafel() { Schliessen(); }

// The end is exclusive and the range may run downwards: (1, 7) gives 1 to 6, (7, 1) gives 7 down
// to 2. Equal bounds return start but still use up one draw.
std::int64_t Spieltafel::Zufall(std::int64_t start, std::int64_t ende) { return ZufallAus(start, ende, ZieheBits); }

std::shared_ptr<Rechteck> Spieltafel::NeuesRechteck(std::int64_t x, std::int64_t y, std::int64_t b, std::int64_t h) {
    return Mal->NeuesRechteck(x, y, b, h);
}

std::shared_ptr<Text> Spieltafel::NeuerText(std::int64_t x, std::int64_t y, std::string text) {
    return Mal->NeuerText(x, y, std::move(text));
}

std::shared_ptr<Punkt> Spieltafel::NeuerPunkt(std::int64_t x, std::int64_t y) { return Mal->NeuerPunkt(x, y); }

std::shared_ptr<Kreis> Spieltafel::NeuerKreis(std::int64_t x, std::int64_t y, std::int64_t r) {
    return Mal->NeuerKreis(x, y, r);
}

std::shared_ptr<Vollrechteck> Spieltafel::NeuesVollrechteck(std::int64_t x, std::int64_t y, std::int64_t b,
                                                            std::int64_t h) {
    return Mal->NeuesVollrechteck(x, y, b, h);
}

std::shared_ptr<Vollkreis> Spieltafel::NeuerVollkreis(std::int64_t x, std::int64_t y, std::int64_t r) {
    return Mal->NeuerVollkreis(x, y, r);
}

// The interactive variants take quelle and name by value and move them on, so the caller's own
// pointer and string stay as they were.
std::shared_ptr<Vollrechteck> Spieltafel::NeuesVollrechteckInteraktiv(std::shared_ptr<MausInterface> quelle,
                                                                      std::string name, std::int64_t x, std::int64_t y,
                                                                      std::int64_t b, std::int64_t h) {
    return Mal->NeuesVollrechteckInteraktiv(std::move(quelle), std::move(name), x, y, b, h);
}

std::shared_ptr<Vollkreis> Spieltafel::NeuerVollkreisInteraktiv(std::shared_ptr<MausInterface> quelle, std::string name,
                                                                std::int64_t x, std::int64_t y, std::int64_t r) {
    return Mal->NeuerVollkreisInteraktiv(std::move(quelle), std::move(name), x, y, r);
}

std::shared_ptr<Linie> Spieltafel::NeueLinie(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
    return Mal->NeueLinie(x1, y1, x2, y2);
}

std::shared_ptr<Kreis> Spieltafel::NeuerKreisInteraktiv(std::shared_ptr<MausInterface> quelle, std::string name,
                                                        std::int64_t x, std::int64_t y, std::int64_t r) {
    return Mal->NeuerKreisInteraktiv(std::move(quelle), std::move(name), x, y, r);
}

std::shared_ptr<Rechteck> Spieltafel::NeuesRechteckInteraktiv(std::shared_ptr<MausInterface> quelle, std::string name,
                                                              std::int64_t x, std::int64_t y, std::int64_t b,
                                                              std::int64_t h) {
    return Mal->NeuesRechteckInteraktiv(std::move(quelle), std::move(name), x, y, b, h);
}

std::shared_ptr<Punkt> Spieltafel::NeuerPunktInteraktiv(std::shared_ptr<MausInterface> quelle, std::string name,
                                                        std::int64_t x, std::int64_t y) {
    return Mal->NeuerPunktInteraktiv(std::move(quelle), std::move(name), x, y);
}

std::shared_ptr<Text> Spieltafel::NeuerTextInteraktiv(std::shared_ptr<MausInterface> quelle, std::string name,
                                                      std::int64_t x, std::int64_t y, std::string text) {
    return Mal->NeuerTextInteraktiv(std::move(quelle), std::move(name), x, y, std::move(text));
}

std::shared_ptr<Linie> Spieltafel::NeueLinieInteraktiv(std::shared_ptr<MausInterface> quelle, std::string name,
                                                       std::int64_t x1, std::int64_t y1, std::int64_t x2,
                                                       std::int64_t y2) {
    return Mal->NeueLinieInteraktiv(std::move(quelle), std::move(name), x1, y1, x2, y2);
}

bool Spieltafel::LoescheObjekt(const std::shared_ptr<Geo>& figur) { return Mal->LoescheObjekt(figur); }

bool Spieltafel::VerschiebeObjektNach(const std::shared_ptr<Geo>& figur, std::int64_t x, std::int64_t y) {
    return Mal->VerschiebeObjektNach(figur, x, y);
}

bool Spieltafel::AendereText(const std::shared_ptr<Text>& text, std::string neu) {
    return Mal->AendereText(text, std::move(neu));
}

bool Spieltafel::Beruehrt(const std::shared_ptr<Geo>& a, const std::shared_ptr<Geo>& b) const {
    return Mal->Beruehrt(a, b);
}

void Spieltafel::Abwischen() { Mal->Abwischen(); }
void Spieltafel::StoppeZeichnen() { Mal->SetZeichnen(false); }
void Spieltafel::StarteZeichnen() { Mal->SetZeichnen(true); }

// Without a bound label the text is dropped, not kept for a later window.
void Spieltafel::TextZeigen(const std::string& s) {
    const GeteilterHalter lock(bindung);
    if (LabelText != nullptr) {
        LabelText->SetzeText(s);
    }
}

// The qualified name is needed: plain Textlaenge would find this member and call itself without
// end.
std::int64_t Spieltafel::Textlaenge(const std::string& s) { return spieltafel::Textlaenge(s); }

void Spieltafel::WillTasteninfo(std::shared_ptr<TastaturInterface> listener) {
    Mal->WillTasteninfo(std::move(listener));
}

bool Spieltafel::TasteUnten(const std::string& name) const { return Mal->TasteUnten(name); }

bool Spieltafel::TasteGedrueckt(const std::string& name) { return Mal->TasteGedrueckt(name); }

std::string Spieltafel::NaechsteTaste() { return Mal->NaechsteTaste(); }

void Spieltafel::WillZeigerinfo(std::shared_ptr<ZeigerInterface> listener) { Mal->WillZeigerinfo(std::move(listener)); }

std::int64_t Spieltafel::MausX() const { return Mal->Maus().X; }
std::int64_t Spieltafel::MausY() const { return Mal->Maus().Y; }
bool Spieltafel::MausUnten() const { return Mal->MausUnten(); }

bool Spieltafel::Begrenze(const std::shared_ptr<Geo>& figur, std::int64_t x0, std::int64_t y0, std::int64_t x1,
                          std::int64_t y1) {
    return Mal->Begrenze(figur, x0, y0, x1, y1);
}

std::string Spieltafel::String() const { return "String ST "; }

void Spieltafel::Pause(std::int64_t ms) {
    if (ms <= 0) {
        return;
    }
    // The deadline is computed in a range that cannot overflow: a pause of years is a pause until
    // the window closes.
    uhrwerk->SchlafeBis(uhrwerk->Jetzt() +
                        std::chrono::milliseconds(std::min<std::int64_t>(ms, std::int64_t{1} << 40)));
}

// Waits for the next end on a grid of periods, so the time a loop spends working does not add up
// as drift. The first call starts the grid at now plus one period; a later call with another ms
// goes on from the last end with the new step.
void Spieltafel::Takt(std::int64_t ms) {
    if (ms <= 0) {
        return;
    }
    // The cap of 2^40 ms, about 34 years, serves the same purpose as in Pause.
    const auto periode = std::chrono::milliseconds(std::min<std::int64_t>(ms, std::int64_t{1} << 40));
    const Uhrzeit jetzt = uhrwerk->Jetzt();
    Uhrzeit bis = jetzt + periode;
    {
        const Halter lock(taktSperre);
        if (taktEnde) {
            // A loop that took longer than a period skips the ends it missed rather than hurrying
            // to catch up: it stays on its grid of periods.
            const std::int64_t verpasst = jetzt > *taktEnde ? (jetzt - *taktEnde) / periode : 0;
            // With a period of 20 and a last end of 100, a call at 110 misses none and waits until
            // 120; a call at 130 misses one (30 / 20) and waits until 140. A late call thus waits
            // at most one period.
            bis = *taktEnde + periode * (verpasst + 1);
        }
        // Stored before sleeping, so that a second thread calling Takt meanwhile gets the end
        // after this one.
        taktEnde = bis;
    }
    // Slept outside taktSperre, otherwise other callers would be stuck at the lock for the whole
    // wait.
    uhrwerk->SchlafeBis(bis);
}

void Spieltafel::Oeffnen() noexcept { offen.store(true, std::memory_order_release); }

// offen turns false before the sleepers are woken, so that code which tests it after waking finds
// the board closed and does not start another round. The destructor runs this again after an
// earlier call, so each step must bear repeating.
void Spieltafel::Schliessen() {
    offen.store(false, std::memory_order_release);
    uhrwerk->Wecke();
    uhr->Schliesse();
}

// Starting needs no window: the constructor's callback discards the time text while no label is
// bound.
void Spieltafel::StarteUhr() { uhr->Starte(); }
std::int64_t Spieltafel::StoppeUhr() { return uhr->Stoppe(); }
std::int64_t Spieltafel::LeseUhr() const { return uhr->Lese(); }
bool Spieltafel::TimerLaeuft() const noexcept { return uhr->Laeuft(); }
std::optional<Uhrzeit> Spieltafel::Startzeit() const { return uhr->Startzeit(); }

// Asks the surface, where aendereZoom stores an accepted zoom, so the board keeps no second value
// to hold in step.
float Spieltafel::Zoom() const { return Mal->Zoom(); }

}  // namespace spieltafel
