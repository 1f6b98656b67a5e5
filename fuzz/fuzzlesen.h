#pragma once

// What the fuzz targets share: a broken rule stops the run with one line naming it, and the input
// is read byte by byte, as zeros once it has run out, so that every input is a whole script.

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace spieltafel::fuzz {

/// The target's name, which starts its failure lines; each target defines it.
extern const char* const Ziel;

[[noreturn]] inline void scheitere(const char* was) {
    std::fprintf(stderr, "%s: %s\n", Ziel, was);
    __builtin_trap();
}

inline void verlange(bool bedingung, const char* was) {
    if (!bedingung) {
        scheitere(was);
    }
}

class Bytes {
public:
    Bytes(const std::uint8_t* daten, std::size_t groesse) : daten(daten), rest(groesse) {}

    [[nodiscard]] bool amEnde() const { return rest == 0; }

    std::uint8_t byte() {
        if (rest == 0) {
            return 0;
        }
        --rest;
        return *daten++;
    }

    /// anzahl bytes, the first the lowest.
    std::uint64_t bytes(int anzahl) {
        std::uint64_t wert = 0;
        for (int i = 0; i < anzahl; ++i) {
            wert |= std::uint64_t{byte()} << (8 * i);
        }
        return wert;
    }

private:
    const std::uint8_t* daten;
    std::size_t rest;
};

}  // namespace spieltafel::fuzz
