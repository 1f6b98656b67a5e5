// The base character of a key on Windows: what the current layout maps the virtual key to with no
// modifier held.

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

}  // namespace spieltafel::plattform
