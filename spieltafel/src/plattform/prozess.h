#pragma once

// What start-up makes sure of in the process before anything opens a file or writes a line: the
// standard descriptors are open, and a pipe that nobody reads does not end the program.

namespace spieltafel::plattform {

/// Opens each of the standard descriptors 0, 1 and 2 that is closed on the null device, so that
/// the next file or connection opened does not become one of them.
void SichereStandardkanaele();

/// Lets a write to a pipe without a reader fail instead of ending the process, unless the program
/// has chosen its own handling of that signal.
void UebersteheGeschlosseneRohre();

/// Whether the process is at or near the number of descriptors the system lets it hold: fewer than
/// a window's start-up needs (its connection, pipes and event files) can still be opened.
bool DeskriptorenKnapp();

}  // namespace spieltafel::plattform
