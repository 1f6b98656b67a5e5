#pragma once

// How a figure tells the board it is on that it changed: the figure floor defines the interface,
// the surface's cell book implements it. A figure changed by program code (its position set or
// moved) is then looked at in the next redraw, however the program holds it.

#include <spieltafel/geo.h>

namespace spieltafel {

class Figurmelder {
public:
    virtual ~Figurmelder() = default;
    /// The figure changed; called from any thread with the figure's lock held (Streifensperre),
    /// never with the surface's lock required. It takes no other lock but one of its own.
    virtual void Geaendert(const Geo* figur) noexcept = 0;
    /// Whether the board is gone, so that another board may take the figure's notes.
    [[nodiscard]] virtual bool Abgemeldet() const noexcept = 0;
};

}  // namespace spieltafel
