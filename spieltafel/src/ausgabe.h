#pragma once

#include <string>

namespace spieltafel {

/// Writes text and a line feed to standard output and flushes at once, so a reader on a pipe
/// sees the line when it is written. Lines from several threads never interleave.
void SchreibeZeile(const std::string& text);

}  // namespace spieltafel
