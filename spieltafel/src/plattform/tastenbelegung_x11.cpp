// The base character of a key on X11: the keysym at level 0 of the layout group in use now.
//
// The toolkit's own connection is out of reach, so the board keeps a second one for these look-ups,
// opened at the first key. The keyboard map is fetched again for every key: this connection reads
// no events, so a map kept from before a layout change would go stale unnoticed.

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <mutex>

#include "tastenbelegung.h"

namespace spieltafel::plattform {

namespace {

Display* verbindung() {
    static Display* anzeige = XOpenDisplay(nullptr);
    return anzeige;
}

// A keysym as a character: the printable ASCII keysyms are their characters; others count as none
// here (the keypad's keysyms are named from the toolkit's key).
char32_t zeichenVon(KeySym symbol) {
    return symbol >= 0x20 && symbol <= 0x7e ? static_cast<char32_t>(symbol) : 0;
}

}  // namespace

char32_t Grundzeichen(std::uint32_t scancode, std::uint32_t /*virtuelleTaste*/) {
    static std::mutex sperre;
    std::lock_guard lock(sperre);
    Display* anzeige = verbindung();
    if (anzeige == nullptr || scancode < 8 || scancode > 255) {
        return 0;
    }
    XkbStateRec zustand{};
    if (XkbGetState(anzeige, XkbUseCoreKbd, &zustand) != Success) {
        return 0;
    }
    // The key types tell each group's width; the symbols are the characters.
    XkbDescPtr karte = XkbGetMap(anzeige, XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd);
    if (karte == nullptr || karte->map == nullptr) {
        if (karte != nullptr) {
            XkbFreeKeyboard(karte, 0, True);
        }
        return 0;
    }
    const auto taste = static_cast<KeyCode>(scancode);
    char32_t zeichen = 0;
    const bool bekannt = taste >= karte->min_key_code && taste <= karte->max_key_code;
    const int gruppen = bekannt ? XkbKeyNumGroups(karte, taste) : 0;
    if (gruppen > 0 && XkbKeyGroupWidth(karte, taste, zustand.group % gruppen) > 0) {
        // A group beyond the key's own is wrapped onto it, as the server does.
        const int gruppe = zustand.group % gruppen;
        zeichen = zeichenVon(XkbKeySymEntry(karte, taste, 0, gruppe));
    }
    XkbFreeKeyboard(karte, 0, True);
    return zeichen;
}

}  // namespace spieltafel::plattform
