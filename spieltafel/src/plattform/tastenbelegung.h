#pragma once

// What the current keyboard layout puts on a key: its character with no modifier held. Key events
// carry the character typed with the modifiers applied; a key is named by its own character.

#include <cstdint>

namespace spieltafel::plattform {

/// The character on the key with these native codes (X11: the keycode; Win32: the virtual key) at
/// the layout's base level, or 0 when the key has none or the platform cannot tell.
char32_t Grundzeichen(std::uint32_t scancode, std::uint32_t virtuelleTaste);

}  // namespace spieltafel::plattform
