#include "zufall.h"

#include <chrono>
#include <random>

#include "faedenregeln.h"

namespace spieltafel {

namespace {

struct Generator {
    Sperre sperre;
    std::mt19937_64 maschine SPIELTAFEL_GUARDED_BY(sperre);
    bool gesaet SPIELTAFEL_GUARDED_BY(sperre) = false;
};

// Never destroyed: the program's thread may still draw numbers while the process exits.
Generator& generator() {
    static auto* g = new Generator;
    return *g;
}

// A seed for a generator nobody seeded: the system's random source, and the clock besides, should
// that source be missing or fixed.
std::uint64_t freieSaat() {
    std::uint64_t saat = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                         static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    try {
        std::random_device quelle;
        saat ^= (static_cast<std::uint64_t>(quelle()) << 32U) ^ quelle();
    } catch (...) {
        // No random source on this system: the clock alone.
    }
    return saat;
}

// 64 x 64 bits to 128, as a high and a low half, without a compiler's 128-bit type.
void multipliziere(std::uint64_t a, std::uint64_t b, std::uint64_t& hoch, std::uint64_t& tief) {
    const std::uint64_t maske = 0xFFFFFFFFU;
    const std::uint64_t aTief = a & maske;
    const std::uint64_t aHoch = a >> 32U;
    const std::uint64_t bTief = b & maske;
    const std::uint64_t bHoch = b >> 32U;
    const std::uint64_t tt = aTief * bTief;
    const std::uint64_t th = aTief * bHoch;
    const std::uint64_t ht = aHoch * bTief;
    const std::uint64_t hh = aHoch * bHoch;
    const std::uint64_t mitte = (tt >> 32U) + (th & maske) + (ht & maske);
    tief = (mitte << 32U) | (tt & maske);
    hoch = hh + (th >> 32U) + (ht >> 32U) + (mitte >> 32U);
}

// A number below anzahl (at least 1), every one with the same chance: the random bits scaled by
// anzahl, where the part below the scaled unit decides whether the draw is taken (multiply and
// reject). For up to 2^24 numbers the top 24 bits are scaled, as the board drew them in 32-bit
// float steps before: a seed gives the numbers it gave then, but for the rare draw that the float
// steps rounded up to the next number, or that made a number likelier than the others.
std::uint64_t unter(std::uint64_t anzahl, const std::function<std::uint64_t()>& ziehe) {
    constexpr std::uint64_t kurz = std::uint64_t{1} << 24U;
    if (anzahl <= kurz) {
        // (2^24 - anzahl) mod anzahl parts of each unit would make their number likelier.
        const std::uint64_t zuviel = (kurz - anzahl) % anzahl;
        for (;;) {
            const std::uint64_t produkt = (ziehe() >> 40U) * anzahl;
            if ((produkt & (kurz - 1)) >= zuviel) {
                return produkt >> 24U;
            }
        }
    }
    const std::uint64_t zuviel = (0 - anzahl) % anzahl;
    for (;;) {
        std::uint64_t hoch = 0;
        std::uint64_t tief = 0;
        multipliziere(ziehe(), anzahl, hoch, tief);
        if (tief >= zuviel) {
            return hoch;
        }
    }
}

}  // namespace

void SaeZufall(std::int64_t saat) {
    Generator& g = generator();
    const Halter lock(g.sperre);
    g.maschine.seed(static_cast<std::uint64_t>(saat));
    g.gesaet = true;
}

std::uint64_t ZieheBits() {
    Generator& g = generator();
    const Halter lock(g.sperre);
    if (!g.gesaet) {
        g.maschine.seed(freieSaat());
        g.gesaet = true;
    }
    return g.maschine();
}

std::int64_t ZufallAus(std::int64_t start, std::int64_t ende, const std::function<std::uint64_t()>& ziehe) {
    // The distance and the sum in unsigned 64-bit arithmetic, which wraps and so spans the range.
    const auto s = static_cast<std::uint64_t>(start);
    const auto e = static_cast<std::uint64_t>(ende);
    if (start == ende) {
        // One draw all the same, so that the numbers after it are those of a board that drew before.
        ziehe();
        return start;
    }
    if (start < ende) {
        return static_cast<std::int64_t>(s + unter(e - s, ziehe));
    }
    return static_cast<std::int64_t>(s - unter(s - e, ziehe));
}

}  // namespace spieltafel
