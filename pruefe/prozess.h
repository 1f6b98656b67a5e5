#pragma once

// A program of somebody else's run as a child process: in a group of its own, in a folder, with a
// time limit, limits on memory and files, and what it writes handed over line by line.

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace pruefe {

/// How a child is run.
struct Aufruf {
    /// The program (a path) and its arguments; Argumente[0] is the program's name.
    std::string Programm;
    std::vector<std::string> Argumente;
    /// Its whole environment, NAME=value each.
    std::vector<std::string> Umgebung;
    /// The folder it runs in.
    std::string Ordner;
    /// How long it may run in real time; then its whole group is killed.
    std::chrono::milliseconds Zeit{30000};
    /// The limit on its address space in bytes (0: none) and on the size of a file it writes.
    std::size_t Adressraum = 0;
    std::size_t Dateigroesse = 0;
};

/// How a child ended.
struct Ende {
    /// It ran past its time and was killed.
    bool ZeitAbgelaufen = false;
    /// Its exit status, or -1 when a signal ended it.
    int Status = -1;
    /// The signal that ended it, or 0.
    int Signal = 0;
    /// Seconds from start to end.
    double Sekunden = 0;
};

/// Which stream a line came from.
enum class Strom { Ausgabe, Fehler };

/// Runs the child and hands every line it writes to zeile (a line longer than 4096 bytes is cut
/// there, the rest of it dropped); returns once it and every process of its group has ended. A
/// child that cannot be started ends with status 127 and one line on the error stream.
Ende Fuehre(const Aufruf& aufruf, const std::function<void(Strom, const std::string&)>& zeile);

/// Kills the groups of every child running now (the tool itself is being stopped).
void BeendeAlle();

/// The path of program found on PATH, or "" when there is none.
std::string SucheImPfad(const std::string& programm);

/// The name of a signal ("SIGSEGV") and what it means ("Segmentation fault").
std::string Signalname(int signal);

}  // namespace pruefe
