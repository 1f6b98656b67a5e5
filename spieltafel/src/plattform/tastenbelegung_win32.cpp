// The base character of a key on Windows: what the current layout maps the virtual key to with no
// modifier held. The keypad's decimal key is read under its Num Lock virtual key.

#include <windows.h>

#include "tastenbelegung.h"

namespace spieltafel::plattform {

char32_t Grundzeichen(std::uint32_t /*scancode*/, std::uint32_t virtuelleTaste) {
    const UINT zeichen = MapVirtualKeyW(virtuelleTaste, MAPVK_VK_TO_CHAR);
    // The top bit marks a dead key, which types nothing by itself.
    if (zeichen == 0 || (zeichen & 0x80000000U) != 0) {
        return 0;
    }
    return static_cast<char32_t>(zeichen);
}

// The key is VK_DECIMAL while Num Lock is on and VK_DELETE while it is off; the layout's table
// holds its character under VK_DECIMAL.
char32_t Dezimalzeichen(std::uint32_t /*scancode*/, std::uint32_t /*virtuelleTaste*/) {
    return Grundzeichen(0, VK_DECIMAL);
}

}  // namespace spieltafel::plattform
