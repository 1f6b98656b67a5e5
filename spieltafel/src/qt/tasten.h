#pragma once

// Key names: what a Qt key event is called when the board hands it to its keyboard listeners.

#include <QtGlobal>
#include <string>

class QKeyEvent;

namespace spieltafel::qt {

/// How the native codes of a key event are to be read; they mean different things per platform.
enum class Nativschema {
    keins,    ///< no native codes (offscreen, or an unknown platform): Qt's key alone decides
    x11,      ///< scan code = X keycode, virtual key = X keysym
    windows,  ///< scan code = set-1 scan code with the extended bit as 0x100, virtual key = VK_ code
};

/// The schema of the platform this application runs on.
Nativschema NativschemaDerPlattform();

/// The board's name of the key of e, read with the running platform's schema and the character its
/// keyboard layout puts on the key; "" for an unnamed key.
std::string Tastenname(const QKeyEvent& e);

/// The board's name of the key of e, its native codes read as schema says, without asking the layout.
std::string Tastenname(const QKeyEvent& e, Nativschema schema);

/// The board's name of a key from Qt's key code and the event's native codes. grundzeichen is the
/// character the layout puts on the key with no modifier held, or 0 where that is not known: then
/// a printable key is named after the character Qt reports, which is the one typed with the
/// modifiers applied.
std::string Tastenname(int qtTaste, quint32 scancode, quint32 virtuelleTaste, Nativschema schema,
                       char32_t grundzeichen = 0);

}  // namespace spieltafel::qt
