#pragma once

// Catches what the process writes to standard output while it also goes on to where it went
// before, so that a test board can say what the program printed.

#include <memory>
#include <string>
#include <vector>

namespace spieltafel {

class Ausgabefang {
public:
    virtual ~Ausgabefang() = default;
    /// Every complete line written so far (and a last line without its line feed), in order.
    [[nodiscard]] virtual std::vector<std::string> Zeilen() = 0;
};

/// Starts catching; without a way to catch on this system, a catcher that has seen nothing.
std::unique_ptr<Ausgabefang> FangeAusgabe();

}  // namespace spieltafel
