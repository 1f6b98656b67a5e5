#include "streifensperre.h"

#include <array>
#include <cstdint>

namespace spieltafel {

Sperre& Streifensperre(const void* objekt) noexcept {
    static std::array<Sperre, 64> sperren;
    // Figures are at least 16 bytes apart, so the low bits say little.
    const auto adresse = reinterpret_cast<std::uintptr_t>(objekt);
    return sperren[(adresse >> 4) % sperren.size()];
}

}  // namespace spieltafel
