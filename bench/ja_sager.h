#pragma once

#include <spieltafel/verschiebbar.h>

// A receiver that lets every gesture through and costs nothing, so a benchmark measures the board.
class JaSager : public spieltafel::MausInterface {
public:
    bool MitMausAngeklickt(const std::string&, std::int64_t, std::int64_t) override { return true; }
    bool MitMausLosgelassen(const std::string&, std::int64_t, std::int64_t) override { return true; }
    bool MitMausVerschoben(const std::string&, std::int64_t, std::int64_t) override { return true; }
};
