#pragma once

// The throwing game's picture as a test sees it from outside: the basket and the ball where they
// lie, the message, and where a screenshot shows the basket. Shared by the real-window tests of the
// game on Linux and of the Windows zip under wine.

#include <string>
#include <vector>

#include <spieltafel/matrix.h>

#include "xumgebung.h"

namespace e2e {

/// The ball's radius and the basket's side, in board cells.
inline constexpr int Ballradius = 10;
inline constexpr int Korbseite = 40;

/// A board cell: the top-left corner of the basket's outline, or of the ball's enclosing square.
struct Zelle {
    int x;
    int y;
    bool operator==(const Zelle&) const = default;
};

/// The game's board: the basket at korb, the ball at ball, and the message when there is one.
spieltafel::Matrix Spielbild(Zelle korb, Zelle ball, const std::string& nachricht = {});

/// Every corner whose 41 x 41 outline is black all round, within the basket's possible places. The
/// ball may lie on the basket; being round it never completes a second outline.
std::vector<Zelle> SucheKoerbe(const Bild& bild);

}  // namespace e2e
