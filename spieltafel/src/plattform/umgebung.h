#pragma once

// The process environment, as the GUI toolkit reads it when it creates its application object.
// Start-up uses it to hand the toolkit its scale and to keep the user's own scale settings away.

#include <string>

namespace spieltafel::plattform {

/// Sets a variable of the process environment so that the GUI toolkit reads it; false on failure.
bool SetzeUmgebung(const std::string& name, const std::string& wert);

/// Removes a variable from the process environment so that the GUI toolkit no longer finds it;
/// true also when it was not set, false on failure.
bool EntferneUmgebung(const std::string& name);

}  // namespace spieltafel::plattform
