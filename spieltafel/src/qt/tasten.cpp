#include "tasten.h"

#include "tastenbelegung.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <optional>
#include <span>
#include <string_view>

// What Qt's key events carry, as seen on a real X server (Xvfb, xcb plugin, layouts "de" and "us"):
//
// - key() follows the layout for letters: keycode 29 gives Key_Z under "de" and Key_Y under "us",
//   keycode 52 the other way round; Shift leaves a letter's key() as it is.
// - For every other printable key, key() is the character typed with the modifiers held: Shift+1
//   gives Key_Exclam, German Shift+7 Key_Slash, German Shift+comma Key_Semicolon, AltGr+Q Key_At.
//   The keycode (nativeScanCode) stays: the top-row digits are 10..19 for 1..9, 0.
// - Both Shift keys give Key_Shift, both Control keys Key_Control, both Super keys Key_Meta; only the
//   keysym (nativeVirtualKey) and keycode tell the side: Shift_L 0xffe1 / Shift_R 0xffe2 (keycodes
//   50 / 62), Control_L 0xffe3 / Control_R 0xffe4 (37 / 105), Alt_L 0xffe9 (64), Super_L 0xffeb /
//   Super_R 0xffec (133 / 134). The right Alt key (108) is Key_Alt with Alt_R 0xffea under "us" and
//   Key_AltGr with ISO_Level3_Shift 0xfe03 under "de".
// - Keypad keys all carry KeypadModifier. Keycodes: 0 = 90, 1 = 87, 2 = 88, 3 = 89, 4 = 83, 5 = 84,
//   6 = 85, 7 = 79, 8 = 80, 9 = 81, decimal = 91. With NumLock on the digits are Key_0..Key_9
//   (keysyms 0xffb0..0xffb9) and decimal is Key_Period, or Key_Comma under "de"; with NumLock off,
//   or with Shift held, they are Key_Insert, Key_End, Key_Down, Key_PageDown, Key_Left, Key_Clear,
//   Key_Right, Key_Home, Key_Up, Key_PageUp and Key_Delete. Keypad Enter is Key_Enter (104, keysym
//   0xff8d), the main Enter Key_Return (36). Keypad operators are Key_Plus, Key_Minus, Key_Asterisk,
//   Key_Slash.
// - Shift+Tab arrives as Key_Backtab; Pause as Key_Pause, F13 as Key_F13, ß and ü as Key_ssharp
//   and Key_Udiaeresis, dead keys as Key_Dead_*.
//
// From this: digit keys are named by their keycode, so that the key 1 stays "1" under Shift and
// under any layout; a keypad digit key is its digit whether NumLock is on or off, because it is
// still that key, only typing something else. The keypad decimal key is likewise found by its
// keycode and named by the character it types with NumLock, "." or "," as the layout has it, also
// while NumLock is off and the key types none; the platform layer asks the layout. The other
// printable keys are named by their character at the layout's base level, which the platform layer
// looks up from the native codes, as Qt offers no key's unshifted character; where it cannot tell,
// key() serves, and with Shift or AltGr held such a key is then named after the character it types.

namespace spieltafel::qt {
namespace {

struct Benennung {
    int taste;
    std::string_view name;
};

// Keys named by the key itself, whatever the layout (digits and modifier keys apart, below).
constexpr Benennung eigeneNamen[] = {
    {Qt::Key_Escape, "Escape"},
    {Qt::Key_Return, "Return"},
    {Qt::Key_Tab, "Tab"},
    {Qt::Key_Backtab, "Tab"},  // Shift+Tab: still the Tab key
    {Qt::Key_Backspace, "BackSpace"},
    {Qt::Key_Insert, "Insert"},
    {Qt::Key_Delete, "Delete"},
    {Qt::Key_Right, "Right"},
    {Qt::Key_Left, "Left"},
    {Qt::Key_Down, "Down"},
    {Qt::Key_Up, "Up"},
    {Qt::Key_PageUp, "Prior"},
    {Qt::Key_PageDown, "Next"},
    {Qt::Key_Home, "Home"},
    {Qt::Key_End, "End"},
    {Qt::Key_Space, "Space"},
    {Qt::Key_Enter, "KP_Enter"},  // Qt's Enter is the keypad's; the main block's is Return
    {Qt::Key_F1, "F1"},
    {Qt::Key_F2, "F2"},
    {Qt::Key_F3, "F3"},
    {Qt::Key_F4, "F4"},
    {Qt::Key_F5, "F5"},
    {Qt::Key_F6, "F6"},
    {Qt::Key_F7, "F7"},
    {Qt::Key_F8, "F8"},
    {Qt::Key_F9, "F9"},
    {Qt::Key_F10, "F10"},
    {Qt::Key_F11, "F11"},
    {Qt::Key_F12, "F12"},
    {Qt::Key_Menu, "Menu"},
    {Qt::Key_Print, "PrintScreen"},
    {Qt::Key_CapsLock, "CapsLock"},
};

enum class Seite { links, rechts };

struct Seitentaste {
    int taste;
    std::string_view links;
    std::string_view rechts;
    Seite ohneNativcodes;
};

// Modifier keys, one Qt key for both sides; the native codes tell which side was pressed.
constexpr Seitentaste seitentasten[] = {
    {Qt::Key_Shift, "LeftShift", "RightShift", Seite::links},
    {Qt::Key_Control, "LeftControl", "RightControl", Seite::links},
    {Qt::Key_Alt, "LeftAlt", "RightAlt", Seite::links},
    {Qt::Key_AltGr, "LeftAlt", "RightAlt", Seite::rechts},    // AltGr is the right Alt key
    {Qt::Key_Meta, "LeftSuper", "RightSuper", Seite::links},  // what xcb and Windows call Super
    {Qt::Key_Super_L, "LeftSuper", "RightSuper", Seite::links},
    {Qt::Key_Super_R, "LeftSuper", "RightSuper", Seite::rechts},
};

// Characters named by themselves; Qt's key code of each is its character code.
constexpr std::string_view benannteZeichen = "',-./*+=;[]`\\";

struct Ziffernstellen {
    quint32 hauptblock[10];    // scan code of the digit i in the top row, at index i
    quint32 ziffernblock[10];  // the same on the keypad
    quint32 dezimaltaste;      // scan code of the keypad's decimal key
};

constexpr Ziffernstellen x11Ziffern = {
    {19, 10, 11, 12, 13, 14, 15, 16, 17, 18},
    {90, 87, 88, 89, 83, 84, 85, 79, 80, 81},
    91,
};

// Set-1 scan codes; the dedicated navigation keys share the keypad's codes but have the
// extended bit, so they do not match here (Delete is 0x153).
constexpr Ziffernstellen windowsZiffern = {
    {0x0b, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a},
    {0x52, 0x4f, 0x50, 0x51, 0x4b, 0x4c, 0x4d, 0x47, 0x48, 0x49},
    0x53,
};

const Ziffernstellen* ziffernstellen(Nativschema schema) {
    switch (schema) {
        case Nativschema::x11: return &x11Ziffern;
        case Nativschema::windows: return &windowsZiffern;
        case Nativschema::keins: break;
    }
    return nullptr;
}

bool istDezimaltaste(quint32 scancode, Nativschema schema) {
    const Ziffernstellen* stellen = ziffernstellen(schema);
    return stellen != nullptr && scancode != 0 && stellen->dezimaltaste == scancode;
}

// The keypad's decimal key by the character the layout puts on it; where that is not known, by
// the one it types now; while it types none, by the decimal point, the key's name on X11 and
// Windows alike (KP_Decimal, VK_DECIMAL).
std::string dezimalname(int qtTaste, char32_t zeichen) {
    if (zeichen == U'.' || zeichen == U',') {
        return std::string(1, static_cast<char>(zeichen));
    }
    if (qtTaste == Qt::Key_Comma) {
        return ",";
    }
    return ".";
}

std::optional<char> zifferAnStelle(quint32 scancode, Nativschema schema) {
    const Ziffernstellen* stellen = ziffernstellen(schema);
    if (stellen == nullptr) {
        return std::nullopt;
    }
    for (int i = 0; i < 10; ++i) {
        if (stellen->hauptblock[i] == scancode || stellen->ziffernblock[i] == scancode) {
            return static_cast<char>('0' + i);
        }
    }
    return std::nullopt;
}

struct Seitencode {
    quint32 code;
    Seite seite;
};

// X11 keysyms of the modifier keys.
constexpr Seitencode x11Seitensymbole[] = {
    {0xffe1, Seite::links},   // Shift_L
    {0xffe3, Seite::links},   // Control_L
    {0xffe7, Seite::links},   // Meta_L
    {0xffe9, Seite::links},   // Alt_L
    {0xffeb, Seite::links},   // Super_L
    {0xffe2, Seite::rechts},  // Shift_R
    {0xffe4, Seite::rechts},  // Control_R
    {0xffe8, Seite::rechts},  // Meta_R
    {0xffea, Seite::rechts},  // Alt_R
    {0xfe03, Seite::rechts},  // ISO_Level3_Shift (AltGr)
    {0xffec, Seite::rechts},  // Super_R
};

// A layout may put another keysym on a modifier key; its X keycode still tells the side.
constexpr Seitencode x11Seitentasten[] = {
    {50, Seite::links},    // left Shift
    {37, Seite::links},    // left Control
    {64, Seite::links},    // left Alt
    {133, Seite::links},   // left Super
    {62, Seite::rechts},   // right Shift
    {105, Seite::rechts},  // right Control
    {108, Seite::rechts},  // right Alt
    {134, Seite::rechts},  // right Super
};

// Windows virtual keys that name the side.
constexpr Seitencode windowsSeitensymbole[] = {
    {0xa0, Seite::links},   // VK_LSHIFT
    {0xa2, Seite::links},   // VK_LCONTROL
    {0xa4, Seite::links},   // VK_LMENU
    {0x5b, Seite::links},   // VK_LWIN
    {0xa1, Seite::rechts},  // VK_RSHIFT
    {0xa3, Seite::rechts},  // VK_RCONTROL
    {0xa5, Seite::rechts},  // VK_RMENU
    {0x5c, Seite::rechts},  // VK_RWIN
};

// Key messages carry the generic VK_SHIFT, VK_CONTROL and VK_MENU; the scan code, extended bit
// included, tells the side.
constexpr Seitencode windowsSeitentasten[] = {
    {0x2a, Seite::links},    // left Shift
    {0x1d, Seite::links},    // left Control
    {0x38, Seite::links},    // left Alt
    {0x15b, Seite::links},   // left Windows key
    {0x36, Seite::rechts},   // right Shift
    {0x11d, Seite::rechts},  // right Control
    {0x138, Seite::rechts},  // right Alt
    {0x15c, Seite::rechts},  // right Windows key
};

struct Seitentabellen {
    std::span<const Seitencode> virtuelleTasten;
    std::span<const Seitencode> scancodes;
};

constexpr Seitentabellen x11Seiten = {x11Seitensymbole, x11Seitentasten};
constexpr Seitentabellen windowsSeiten = {windowsSeitensymbole, windowsSeitentasten};

std::optional<Seite> seiteIn(std::span<const Seitencode> tabelle, quint32 code) {
    for (const Seitencode& s : tabelle) {
        if (s.code == code) {
            return s.seite;
        }
    }
    return std::nullopt;
}

// The virtual key is asked first: where the platform reports a side of its own, that is the one.
std::optional<Seite> seiteNachNativcodes(quint32 scancode, quint32 virtuelleTaste, Nativschema schema) {
    if (schema == Nativschema::keins) {
        return std::nullopt;
    }
    const Seitentabellen& tabellen = schema == Nativschema::x11 ? x11Seiten : windowsSeiten;
    if (const std::optional<Seite> seite = seiteIn(tabellen.virtuelleTasten, virtuelleTaste)) {
        return seite;
    }
    return seiteIn(tabellen.scancodes, scancode);
}

}  // namespace

Nativschema NativschemaDerPlattform() {
    const QString plattform = QGuiApplication::platformName();
    if (plattform == QLatin1String("xcb")) {
        return Nativschema::x11;
    }
    if (plattform == QLatin1String("windows")) {
        return Nativschema::windows;
    }
    return Nativschema::keins;
}

std::string Tastenname(const QKeyEvent& e) {
    const Nativschema schema = NativschemaDerPlattform();
    // The keypad's other keys are named from Qt's key: their layout character depends on NumLock.
    const bool frageBelegung = schema != Nativschema::keins && !(e.modifiers() & Qt::KeypadModifier);
    char32_t grundzeichen = 0;
    if (istDezimaltaste(e.nativeScanCode(), schema)) {
        grundzeichen = plattform::Dezimalzeichen(e.nativeScanCode(), e.nativeVirtualKey());
    } else if (frageBelegung) {
        grundzeichen = plattform::Grundzeichen(e.nativeScanCode(), e.nativeVirtualKey());
    }
    return Tastenname(e.key(), e.nativeScanCode(), e.nativeVirtualKey(), schema, grundzeichen);
}

std::string Tastenname(const QKeyEvent& e, Nativschema schema) {
    return Tastenname(e.key(), e.nativeScanCode(), e.nativeVirtualKey(), schema);
}

std::string Tastenname(int qtTaste, quint32 scancode, quint32 virtuelleTaste, Nativschema schema,
                       char32_t grundzeichen) {
    // Digit keys go by their place, so that a digit key is its digit under Shift and any layout;
    // without a scan code (a synthesised event, an unknown platform) Qt's key is all there is.
    if (schema != Nativschema::keins && scancode != 0) {
        if (const std::optional<char> ziffer = zifferAnStelle(scancode, schema)) {
            return std::string(1, *ziffer);
        }
        // For this key the character handed in is the one it types with NumLock (see above).
        if (istDezimaltaste(scancode, schema)) {
            return dezimalname(qtTaste, grundzeichen);
        }
    } else if (qtTaste >= Qt::Key_0 && qtTaste <= Qt::Key_9) {
        return std::string(1, static_cast<char>(qtTaste));
    }
    for (const Benennung& b : eigeneNamen) {
        if (b.taste == qtTaste) {
            return std::string(b.name);
        }
    }
    for (const Seitentaste& s : seitentasten) {
        if (s.taste == qtTaste) {
            const Seite seite = seiteNachNativcodes(scancode, virtuelleTaste, schema).value_or(s.ohneNativcodes);
            return std::string(seite == Seite::links ? s.links : s.rechts);
        }
    }
    // A printable key is named after its own character in the current layout, whatever modifier
    // makes it type another one; a character outside the table has no name.
    if (grundzeichen != 0) {
        if (grundzeichen >= U'a' && grundzeichen <= U'z') {
            return std::string(1, static_cast<char>(grundzeichen - U'a' + U'A'));
        }
        if (grundzeichen >= U'A' && grundzeichen <= U'Z') {
            return std::string(1, static_cast<char>(grundzeichen));
        }
        if (grundzeichen < 0x80 && benannteZeichen.find(static_cast<char>(grundzeichen)) != std::string_view::npos) {
            return std::string(1, static_cast<char>(grundzeichen));
        }
        return {};
    }
    if (qtTaste >= Qt::Key_A && qtTaste <= Qt::Key_Z) {
        return std::string(1, static_cast<char>(qtTaste));
    }
    if (qtTaste > 0 && qtTaste < 0x80 && benannteZeichen.find(static_cast<char>(qtTaste)) != std::string_view::npos) {
        return std::string(1, static_cast<char>(qtTaste));
    }
    return {};
}

}  // namespace spieltafel::qt
