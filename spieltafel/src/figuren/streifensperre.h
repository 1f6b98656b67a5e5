#pragma once

// Small locks for fields of figures that several threads read and one replaces (a text's content,
// the board a figure tells of its changes). A figure holds no lock of its own: its address picks
// one of a fixed set, so a million figures cost no more memory than one. While one of these is held,
// nothing else is locked but the note book of the board the figure tells of its changes, which
// locks nothing further. The fields they guard are in the public headers, which cannot name this
// function, so the thread-safety analysis does not check them; the lock order (docs/faeden.md)
// cannot be written on a lock picked by address either.

#include "faedenregeln.h"

namespace spieltafel {

/// The lock that guards the shared fields of the object at objekt.
Sperre& Streifensperre(const void* objekt) noexcept;

}  // namespace spieltafel
