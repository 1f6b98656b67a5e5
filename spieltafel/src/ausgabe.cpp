#include "ausgabe.h"

#include <cstdio>
#include <mutex>

namespace spieltafel {

void SchreibeZeile(const std::string& text) {
    // Never destroyed: a thread may still print while the process exits.
    static auto* sperre = new std::mutex;
    std::lock_guard lock(*sperre);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace spieltafel
