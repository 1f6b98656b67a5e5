#include <cstdlib>

#include "bildschirm.h"

namespace spieltafel::plattform {

bool SetzeUmgebung(const std::string& name, const std::string& wert) {
#ifdef _WIN32
    // Qt 6 reads its settings with qEnvironmentVariable, which on Windows asks the C runtime's
    // copy of the environment (_wgetenv), so _putenv_s is the call that reaches it.
    return _putenv_s(name.c_str(), wert.c_str()) == 0;
#else
    return setenv(name.c_str(), wert.c_str(), 1) == 0;
#endif
}

}  // namespace spieltafel::plattform
