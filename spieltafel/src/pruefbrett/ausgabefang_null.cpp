/*
 * A catcher that leaves standard output untouched and so reports no lines, whatever is printed.
 */
#include "ausgabefang.h"

namespace spieltafel {

namespace {

class Nichts : public Ausgabefang {
public:
    std::vector<std::string> Zeilen() override { return {}; }
};

}  // namespace

std::unique_ptr<Ausgabefang> FangeAusgabe() { return std::make_unique<Nichts>(); }

}  // namespace spieltafel
