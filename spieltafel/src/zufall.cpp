#include "zufall.h"

#include <limits>
#include <mutex>
#include <random>

#include "ganzzahl.h"

namespace spieltafel {

namespace {

struct Generator {
    std::mutex sperre;
    std::mt19937_64 maschine{0};
};

// Never destroyed: the program's thread may still draw numbers while the process exits.
Generator& generator() {
    static auto* g = new Generator;
    return *g;
}

}  // namespace

void SaeZufall(std::int64_t saat) {
    Generator& g = generator();
    std::lock_guard lock(g.sperre);
    g.maschine.seed(static_cast<std::uint64_t>(saat));
}

float ZieheEinheit() {
    Generator& g = generator();
    std::uint64_t bits = 0;
    {
        std::lock_guard lock(g.sperre);
        bits = g.maschine();
    }
    // 24 bits fill a float's significand exactly; the product is below 1 and exact.
    return static_cast<float>(bits >> 40U) * (1.0F / 16777216.0F);
}

std::int64_t ZufallMit(std::int64_t start, std::int64_t ende, float r) noexcept {
    const float anfang = static_cast<float>(start);
    const float differenz = static_cast<float>(ende) - anfang;
    return BegrenztGanz(anfang + differenz * r);
}

}  // namespace spieltafel
