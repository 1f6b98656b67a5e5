#pragma once

// Every name a key can have on the board, so that a program asking for a name no key has (for
// instance "left" for "Left") can be told.

#include <string>

namespace spieltafel {

/// Whether some key has this board name: the 59 keys named by the key itself, the 39 layout
/// characters (the letters as capitals), and "" for the keys without a name.
[[nodiscard]] bool IstTastenname(const std::string& name) noexcept;

}  // namespace spieltafel
