#pragma once

// What the current keyboard layout puts on a key: its character with no modifier held. Key events
// carry the character typed with the modifiers applied; a key is named by its own character.

#include <cstdint>

namespace spieltafel::plattform {

/// The character on the key with these native codes (X11: the keycode; Win32: the virtual key) at
/// the layout's base level, or 0 when the key has none or the platform cannot tell.
char32_t Grundzeichen(std::uint32_t scancode, std::uint32_t virtuelleTaste);

/// The character that the keypad's decimal key with these native codes types while Num Lock is on,
/// "." or "," as the layout has it; 0 when the platform cannot tell. With Num Lock off the key
/// types none, so its events do not say.
char32_t Dezimalzeichen(std::uint32_t scancode, std::uint32_t virtuelleTaste);

}  // namespace spieltafel::plattform
