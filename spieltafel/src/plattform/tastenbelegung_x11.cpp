// The base character of a key on X11: the keysym at level 0 of the layout group in use now; for the
// keypad's decimal key the one at level 1, where Num Lock puts its character.
//
// The toolkit's own connection is out of reach, so the board keeps a second one for these look-ups,
// opened at the first key. The keyboard map is fetched again for every key: this connection reads
// no events, so a map kept from before a layout change would go stale unnoticed.

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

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
char32_t zeichenVon(KeySym symbol) { return symbol >= 0x20 && symbol <= 0x7e ? static_cast<char32_t>(symbol) : 0; }

// The keysym at this shift level of the key, in the layout group in use now; NoSymbol when the key
// has none there or the server cannot be asked.
KeySym symbolAufStufe(std::uint32_t scancode, int stufe) {
    static std::mutex sperre;
    std::lock_guard lock(sperre);
    Display* anzeige = verbindung();
    if (anzeige == nullptr || scancode < 8 || scancode > 255) {
        return NoSymbol;
    }
    XkbStateRec zustand{};
    if (XkbGetState(anzeige, XkbUseCoreKbd, &zustand) != Success) {
        return NoSymbol;
    }
    // The key types tell each group's width; the symbols are the characters.
    XkbDescPtr karte = XkbGetMap(anzeige, XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd);
    if (karte == nullptr || karte->map == nullptr) {
        if (karte != nullptr) {
            XkbFreeKeyboard(karte, 0, True);
        }
        return NoSymbol;
    }
    const auto taste = static_cast<KeyCode>(scancode);
    KeySym symbol = NoSymbol;
    const bool bekannt = taste >= karte->min_key_code && taste <= karte->max_key_code;
    const int gruppen = bekannt ? XkbKeyNumGroups(karte, taste) : 0;
    if (gruppen > 0 && XkbKeyGroupWidth(karte, taste, zustand.group % gruppen) > stufe) {
        // A group beyond the key's own is wrapped onto it, as the server does.
        const int gruppe = zustand.group % gruppen;
        symbol = XkbKeySymEntry(karte, taste, stufe, gruppe);
    }
    XkbFreeKeyboard(karte, 0, True);
    return symbol;
}

}  // namespace

char32_t Grundzeichen(std::uint32_t scancode, std::uint32_t /*virtuelleTaste*/) {
    return zeichenVon(symbolAufStufe(scancode, 0));
}

char32_t Dezimalzeichen(std::uint32_t scancode, std::uint32_t /*virtuelleTaste*/) {
    // The keypad's key type puts the Num Lock symbol at level 1: KP_Decimal or KP_Separator, or on
    // some layouts the plain full stop or comma.
    switch (symbolAufStufe(scancode, 1)) {
        case XK_KP_Decimal:
        case XK_period: return U'.';
        case XK_KP_Separator:
        case XK_comma: return U',';
        default: return 0;
    }
}

}  // namespace spieltafel::plattform
