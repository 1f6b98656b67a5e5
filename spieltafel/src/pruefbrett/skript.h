#pragma once

// A script for the test board: one step or expectation a line, played against a program.

#include <functional>
#include <iosfwd>
#include <string>

#include <spieltafel/spieltafel.h>

namespace spieltafel {

/// Plays the script at pfad against programm on a test board. Every expectation that does not hold
/// and every line that cannot be read is one line on fehler ("script:line: ..."); the result is 0
/// when every expectation held and every line was read, 1 otherwise. spur, when given, hears the
/// board's pointer decisions, one line each. bilanz, when given, receives the closing line of a
/// script that was played, "script: N of M expectations held" (M counts every expectation of the
/// script, also those a stopped run left unplayed). endbild, when given, receives the board as it
/// stands after the last step, as a PBM file (BrettAlsPbm).
int SpieleSkript(const std::string& pfad, const std::function<void(Spieltafel&)>& programm, std::ostream& fehler,
                 std::function<void(const std::string&)> spur = {}, std::string* bilanz = nullptr,
                 std::string* endbild = nullptr);

/// The whole board, frame included, as a plain PBM file (P1): black is 1.
std::string BrettAlsPbm(const Malflaeche& mal);

}  // namespace spieltafel
