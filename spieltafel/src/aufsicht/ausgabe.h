#pragma once

#include <chrono>
#include <string>

namespace spieltafel {

/// Writes text and a line feed to standard output and flushes at once, so a reader on a pipe
/// sees the line when it is written. Lines from several threads never interleave.
void SchreibeZeile(const std::string& text);

/// Hands a line (without its line feed) to standard error. A thread of its own writes it, so that
/// a standard error nobody reads holds up no caller; while it keeps up, the line is out before the
/// call returns. When too much waits, lines are dropped and their number said once it is written.
void SchreibeFehlerzeile(std::string zeile) noexcept;

/// Waits until every line handed to standard error so far is written, as long as the writing gets
/// on: it gives up once frist passes without a line written. True when all is out.
bool LeereFehlerausgabe(std::chrono::milliseconds frist) noexcept;

}  // namespace spieltafel
