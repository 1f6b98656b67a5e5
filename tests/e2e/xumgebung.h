#pragma once

// The world an end-to-end test runs in: an X server of its own (Xvfb), the programs under test
// started on it with their standard output on a pipe, screenshots of the root window, and the
// pointer and keys driven with xdotool. Everything started here ends with the object that started
// it, also when a test fails half way; a test process that dies takes its children with it.

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct _XDisplay;

namespace e2e {

using namespace std::chrono_literals;
using Dauer = std::chrono::milliseconds;

/// A part of the screen as 0xRRGGBB pixels, row by row.
struct Bild {
    int breite = 0;
    int hoehe = 0;
    std::vector<std::uint32_t> pixel;

    [[nodiscard]] std::uint32_t at(int x, int y) const {
        return pixel[static_cast<std::size_t>(y) * static_cast<std::size_t>(breite) + static_cast<std::size_t>(x)];
    }
    bool operator==(const Bild&) const = default;
};

inline constexpr std::uint32_t Schwarz = 0x000000;
inline constexpr std::uint32_t Weiss = 0xFFFFFF;

/// A top-level window: its id and its place on the screen.
struct Fensterlage {
    unsigned long id = 0;
    int x = 0;
    int y = 0;
    int breite = 0;
    int hoehe = 0;
};

/// Polls bedingung every few milliseconds until it holds or frist has passed; the last answer.
bool WarteBis(const std::function<bool()>& bedingung, Dauer frist);

/// An Xvfb server on a display number of its own, with one Xlib connection for the test.
class XServer {
public:
    /// Starts Xvfb with one screen of breite x hoehe pixels at 24 bits and waits until it answers.
    XServer(int breite = 1024, int hoehe = 768);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    /// The display name, ":n".
    [[nodiscard]] const std::string& Anzeige() const { return anzeige; }

    /// Merges Xft.dpi into the server's resources (xrdb -merge), read by programs started later.
    void SetzeXftDpi(int dpi) const;
    /// The same with the setting's text as it is written, also one that no monitor has ("1e-300").
    void SetzeXftDpi(const std::string& dpi) const;
    /// Sets the keyboard layout (setxkbmap), e.g. "de".
    void SetzeTastatur(const std::string& layout) const;
    /// Runs xdotool with these arguments on this display; fails the test unless it succeeds.
    void Xdotool(const std::vector<std::string>& argumente) const;

    /// A screenshot of the root window's part from (x, y), breite x hoehe pixels.
    [[nodiscard]] Bild Bildschirmfoto(int x, int y, int breite, int hoehe) const;
    /// The viewable top-level window whose name is exactly titel, if there is one now.
    [[nodiscard]] std::optional<Fensterlage> SucheFenster(const std::string& titel) const;
    /// Waits for such a window; none if it did not appear within frist.
    [[nodiscard]] std::optional<Fensterlage> WarteAufFenster(const std::string& titel, Dauer frist = 10s) const;
    /// Sends the window a key event of its own making (XSendEvent), the key named by its keysym
    /// ("a"), with the server time zeit: a way to hand it events in an order and timing of the
    /// test's choosing.
    void SendeTaste(const Fensterlage& fenster, const std::string& taste, bool gedrueckt, unsigned long zeit) const;
    /// Asks the window to close the way a window manager does: WM_DELETE_WINDOW.
    void SchliesseFenster(const Fensterlage& fenster) const;

private:
    pid_t xvfb = -1;
    std::string anzeige;
    _XDisplay* verbindung = nullptr;
};

/// How a program under test is started beyond its path and arguments: changes to the environment
/// that every program here gets, and what its standard output is.
struct Startart {
    /// "NAME=value" entries that replace or add to the environment.
    std::vector<std::string> setzen;
    /// Names of variables taken out of the environment.
    std::vector<std::string> entfernen;
    enum class Ausgabe {
        rohr,           ///< a pipe that the test reads (LeseZeile)
        geschlossen,    ///< none: descriptor 1 is closed, as after `>&-`
        rohrOhneLeser,  ///< a pipe whose reading end is closed before the program starts
    };
    Ausgabe ausgabe = Ausgabe::rohr;
    /// Standard error goes to a pipe that the test holds open and never reads, so that it fills up.
    bool fehlerUngelesen = false;
};

/// A program under test, started on an X server with its standard output on a pipe.
class Programm {
public:
    Programm(const XServer& server, const std::string& pfad, const std::vector<std::string>& argumente = {});
    /// Starts the program as art says; without a pipe to read, LeseZeile finds the output ended.
    Programm(const XServer& server, const std::string& pfad, const std::vector<std::string>& argumente,
             const Startart& art);
    ~Programm();
    Programm(const Programm&) = delete;
    Programm& operator=(const Programm&) = delete;

    /// The next line of standard output, without its line feed; none at the end of the output or
    /// when no line came within frist.
    std::optional<std::string> LeseZeile(Dauer frist = 10s);
    /// Waits up to frist for the end of standard output, then every line not handed out yet.
    std::vector<std::string> RestDerAusgabe(Dauer frist = 5s);

    /// Waits for the end of the process: its exit status, or -signal when a signal ended it;
    /// none if it still runs after frist.
    std::optional<int> WarteAufEnde(Dauer frist = 10s);
    /// What the program wrote to standard error so far; all of it once WarteAufEnde has seen the end.
    [[nodiscard]] std::string Fehlerausgabe();

private:
    void lies(int fd, bool istAusgabe);

    pid_t pid = -1;
    std::optional<int> status;
    std::mutex sperre;
    std::condition_variable neu;
    std::deque<std::string> zeilen;
    std::string angefangen;
    bool ausgabeZu = false;
    bool fehlerZu = false;
    std::string fehler;
    int ungelesen = -1;
    std::thread ausgabeLeser;
    std::thread fehlerLeser;
};

}  // namespace e2e
