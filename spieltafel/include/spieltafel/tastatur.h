#pragma once

#include <string>

namespace spieltafel {

/// A keyboard listener: hears the name of every key that reaches the board.
class TastaturInterface {
public:
    virtual ~TastaturInterface() = default;

    /// A key was pressed; name is one of the board's key names, or "" for an unnamed key.
    virtual void TasteGedrueckt(const std::string& name) = 0;
};

}  // namespace spieltafel
