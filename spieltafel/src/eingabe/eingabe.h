#pragma once

// The board's input: raw pointer presses, moves and releases and key events from a front end (the
// window, or a test) become taps, drags and key names on one event thread of the board's own, and
// go to the pointer listeners as they came. Everything that calls program code (receivers, key and
// pointer listeners) runs there, one event at a time and in the order the events came, so a
// receiver that pauses or computes holds back only further input: the window keeps drawing and
// closes at once.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include <spieltafel/malflaeche.h>

#include "flaechenseite.h"

namespace spieltafel {

/// Pointer buttons, as a set of bits.
enum Knopf : unsigned {
    KeinKnopf = 0,
    LinkerKnopf = 1,
    RechterKnopf = 2,
    MittlererKnopf = 4,
    AndererKnopf = 8,
};

/// A raw pointer event: where (logical units from the board's top-left corner), which button went
/// down or up (none for a move) and which buttons are held after the event.
struct Zeigerknopf {
    float X = 0;
    float Y = 0;
    unsigned Knopf = KeinKnopf;
    unsigned Gehalten = KeinKnopf;
};

/// Press, move and release into tap, secondary tap, drag steps and drag end.
///
/// A press starts a gesture when it is the only button held; a move of 2 logical units from the
/// press along either axis, with any buttons held but the right one alone, makes it a drag, and
/// every later move is a drag step. Each step carries the board cell of the press, at the zoom of
/// the press: a drag grabs the figure that was pressed, however far its first move jumps. A release after a drag ends
/// it (its own position is the last step when the pointer moved since the last step seen); a release without a drag
/// inside the board region is a tap (left button) or a secondary tap (right button); the first release after a drag is
/// never a tap. Not thread-safe: the event thread alone drives it.
class Gestenerkennung {
public:
    explicit Gestenerkennung(const std::shared_ptr<Malflaeche>& mal)
        : mal(std::static_pointer_cast<Flaechenseite>(mal)) {}

    void Gedrueckt(const Zeigerknopf& e);
    void Bewegt(const Zeigerknopf& e);
    /// breite and hoehe: the board region's size in logical units, for "a release inside it".
    void Losgelassen(const Zeigerknopf& e, int breite, int hoehe);

private:
    std::shared_ptr<Flaechenseite> mal;
    float druckX = 0;
    float druckY = 0;
    Brettstelle druckStelle;
    float letzteX = 0;
    float letzteY = 0;
    bool gedrueckt = false;
    bool ziehend = false;
    bool nachZiehen = false;
};

/// What paces the input of a board while its game is recorded (the recording's clock): every input
/// is counted when it is given, and handled only when the pace lets it.
class Eingabetakt {
public:
    virtual ~Eingabetakt() = default;
    /// An input was given, on the thread that gave it; it waits to be handled.
    virtual void Angestellt() = 0;
    /// On the event thread, before an input is handled; returns when it may be.
    virtual void Beginne() = 0;
    /// On the event thread, once it has been handled.
    virtual void Beende() = 0;
};

/// The event thread and the gesture recognition of one board. Every operation may be called from
/// any thread; each event is queued and handled on the event thread in the order given.
class Eingabe {
public:
    explicit Eingabe(std::shared_ptr<Malflaeche> mal);
    /// Ends the event thread. An event being handled (a receiver that still runs) is not waited for
    /// beyond a moment: its thread then finishes on its own.
    ~Eingabe();
    Eingabe(const Eingabe&) = delete;
    Eingabe& operator=(const Eingabe&) = delete;

    /// The board region's size in logical units (a tap counts only inside it).
    void SetzeGroesse(int breite, int hoehe);

    void Gedrueckt(const Zeigerknopf& e);
    void Bewegt(const Zeigerknopf& e);
    void Losgelassen(const Zeigerknopf& e);

    /// A wheel step over the board. It goes in line with the pointer events, so that a drag given
    /// before it is handled at the zoom it was made at.
    void Scrolled(const Scrollereignis& e);

    /// A key press that the window itself hears (no control has the focus).
    void Taste(const Tastenereignis& e);
    /// A key press, an auto-repeated press and a key release while the board has the focus.
    void KeyDown(const Tastenereignis& e);
    void TypedKey(const Tastenereignis& e);
    void KeyUp(const Tastenereignis& e);

    /// A key went down, as the window saw it, right before the press itself (KeyDown, Taste or,
    /// for a held key's repeat, TypedKey) is given: TasteUnten hears it at once, or with a pace
    /// (SetzeTakt) in line with the press.
    void HalteTaste(const std::string& name);
    /// A key went up: TasteUnten hears it at once, or with a pace in line with the events; a
    /// recording notes it in line with the events.
    void TasteHoch(const std::string& name);
    /// Every held key is let go (the window lost the focus), at once or, with a pace, in line.
    void LasseTastenLos();
    /// Notes a step in the recording, in line with the events (an edit of the zoom field).
    void Vermerke(std::string schritt);
    /// Writes every event, as it is handled, as a step of a test board's script.
    void SetzeAufnahme(std::function<void(const std::string&)> schreibe);
    /// Every input from now on is handled at the pace takt gives (given before the first input).
    /// The held keys then change in line with the events too, so that a loop that reads them
    /// sees them change only where the pace handles an input.
    void SetzeTakt(std::shared_ptr<Eingabetakt> takt);

    /// Runs nach on the event thread after each event it handles from now on, outside any lock of
    /// the input's; nullptr: no more. Returns once a call of the earlier one has ended, so that
    /// what it used may go.
    void SetzeNachEreignis(std::function<void()> nach);
    /// Whether the calling thread is this input's event thread, handling an event: nach then runs
    /// once the event has been handled.
    [[nodiscard]] bool LaeuftHier() const noexcept;

    /// Runs arbeit on the event thread after every event given so far.
    void Stelle(std::function<void(Flaechenseite&)> arbeit);
    /// Waits until every event given so far has been handled (tests, and a front end that steps).
    void Warte();
    /// From now on events are dropped; an event being handled runs to its end.
    void Beende();
    /// After Beende: waits up to frist for the event being handled to end; whether it did.
    bool WarteAufEnde(std::chrono::milliseconds frist);

private:
    struct Zustand;
    std::shared_ptr<Zustand> zustand;
    std::thread faden;
};

}  // namespace spieltafel
