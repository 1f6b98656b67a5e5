// The process environment on POSIX systems, where the toolkit reads it with getenv.

#include <cstdlib>

#include "umgebung.h"

namespace spieltafel::plattform {

bool SetzeUmgebung(const std::string& name, const std::string& wert) {
    return setenv(name.c_str(), wert.c_str(), 1) == 0;
}

bool EntferneUmgebung(const std::string& name) { return unsetenv(name.c_str()) == 0; }

}  // namespace spieltafel::plattform
