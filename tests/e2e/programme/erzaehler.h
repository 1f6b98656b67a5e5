#pragma once

// A receiver for the programs the end-to-end tests drive: it agrees to everything and prints every
// question it is asked at once, one line each: "Angeklickt", "Verschoben" or "Losgelassen", then
// the figure's name and position.

#include <cstdio>
#include <string>

#include <spieltafel/verschiebbar.h>

class Erzaehler : public spieltafel::MausInterface {
public:
    bool MitMausAngeklickt(const std::string& n, std::int64_t x, std::int64_t y) override {
        return sage("Angeklickt", n, x, y);
    }
    bool MitMausLosgelassen(const std::string& n, std::int64_t x, std::int64_t y) override {
        return sage("Losgelassen", n, x, y);
    }
    bool MitMausVerschoben(const std::string& n, std::int64_t x, std::int64_t y) override {
        return sage("Verschoben", n, x, y);
    }

private:
    static bool sage(const char* frage, const std::string& n, std::int64_t x, std::int64_t y) {
        std::printf("%s %s %lld %lld\n", frage, n.c_str(), static_cast<long long>(x), static_cast<long long>(y));
        std::fflush(stdout);
        return true;
    }
};
