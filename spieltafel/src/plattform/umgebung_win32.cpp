// The process environment on Windows.
//
// Qt 6 reads a setting from the C runtime's own copy of the environment, not from the process's
// environment block: whether it is set with getenv (qEnvironmentVariableIsSet) and its value with
// _wgetenv_s (qEnvironmentVariable, the wide and lossless read on Windows). _putenv_s changes the
// runtime's narrow copy, and the runtime keeps its wide copy and the process block in step, so both
// reads see the change. SetEnvironmentVariableW alone would reach neither copy once the runtime has
// started. This holds as long as the program and Qt share one C runtime, which they do when both
// are built with the same toolchain. Qt guards its own reads with a lock that these calls pass by;
// start-up calls them before the application object exists, when no Qt thread reads the
// environment yet.

#include <cstdlib>

#include "umgebung.h"

namespace spieltafel::plattform {

bool SetzeUmgebung(const std::string& name, const std::string& wert) {
    return _putenv_s(name.c_str(), wert.c_str()) == 0;
}

// An empty value is how the runtime removes a variable: it is then gone from both copies.
bool EntferneUmgebung(const std::string& name) { return _putenv_s(name.c_str(), "") == 0; }

}  // namespace spieltafel::plattform
