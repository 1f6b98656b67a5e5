#pragma once

// Program code called by the library (receivers, key listeners, the program function) runs under
// supervision: an exception it throws is reported with where it came from instead of ending the
// process, and a receiver or listener that holds back all input for long is named once.

#include <chrono>
#include <string>

namespace spieltafel {

/// How long a receiver or listener may hold back further input before it is named on standard error.
inline constexpr std::chrono::milliseconds Geduld{2000};

/// Marks a call of program code as running for as long as the object lives. The description names
/// the code ("the receiver of figure \"ball\" in MitMausVerschoben"); a call that is still running
/// after Geduld gets one line on standard error. Calls nest: the innermost is the one named.
class Aufsicht {
public:
    explicit Aufsicht(std::string wer);
    ~Aufsicht();
    Aufsicht(const Aufsicht&) = delete;
    Aufsicht& operator=(const Aufsicht&) = delete;

private:
    unsigned long long nummer;
};

/// Whether this thread is inside a call of program code (an Aufsicht of its own lives).
[[nodiscard]] bool ImProgrammcode() noexcept;

/// From now on, f(ziel) runs on this thread whenever it enters program code from the library's
/// own (the outermost Aufsicht begins); nullptr: nothing. The board's event thread shows there what
/// the library changed before, so that it never waits for program code that may go on for long.
void SetzeVorProgrammcode(void (*f)(void*), void* ziel) noexcept;

/// Called inside a catch block: one line on standard error naming wer, the exception's type and its
/// what() ("threw an exception: std::invalid_argument: stoi"),
/// and remembers that an exception was caught. Inside a gesture, a report that repeats one already
/// made in it is only counted. Memory or a thread that the system would not give ends the process
/// with one line saying so and status 1.
void MeldeAusnahme(const std::string& wer) noexcept;

/// A pointer gesture begins on this thread (the event thread): until GestenEnde, an exception that
/// the same code throws again in it is counted instead of told again.
void GestenAnfang() noexcept;

/// The gesture on this thread ends: a report that repeated gets one line with how many more times
/// it came "in this " + art ("drag").
void GestenEnde(const char* art) noexcept;

/// From now on, memory or a thread that the system would not give to the library, wherever it was
/// asked for, ends the process with one line saying so and status 1, not with an abort.
void FangeMangelAb() noexcept;

/// Whether any exception of program code was caught so far in this process.
[[nodiscard]] bool AusnahmeGemeldet() noexcept;

/// How many exceptions of program code were caught so far in this process.
[[nodiscard]] unsigned long long ZahlDerAusnahmen() noexcept;

/// Runs f() under supervision as wer; if it throws, reports it and gives ersatz.
template <class Funktion, class Ergebnis>
Ergebnis Beaufsichtigt(const std::string& wer, Funktion&& f, Ergebnis ersatz) noexcept {
    try {
        const Aufsicht aufsicht(wer);
        return f();
    } catch (...) {
        MeldeAusnahme(wer);
        return ersatz;
    }
}

/// A line on standard error, "spieltafel: " before it; lines of several threads never interleave.
void SchreibeFehler(const std::string& zeile) noexcept;

}  // namespace spieltafel
