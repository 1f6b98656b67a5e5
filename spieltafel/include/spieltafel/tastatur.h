#pragma once

#include <string>

namespace spieltafel {

/// A keyboard listener: hears the name of every key that reaches the board, on the board's event
/// thread, one key at a time; while it runs, further input waits (the window keeps drawing).
class TastaturInterface {
public:
    virtual ~TastaturInterface() = default;

    /// A key was pressed; name is one of the board's key names, or "" for an unnamed key.
    virtual void TasteGedrueckt(const std::string& name) = 0;
};

}  // namespace spieltafel
