// Pong: a ball bounces off the walls; drag the paddle sideways to send it back up. Every return is
// a point, a ball that falls past the paddle starts again at the top. The score shows in the control
// row, where the ball never covers it, and is also printed.

#include <spieltafel/spieltafel.h>

#include <iostream>
#include <string>

namespace {

constexpr std::int64_t schlaegerY = 470;  // the paddle's top row; it is 61 x 9 cells
constexpr std::int64_t radius = 6;        // the ball covers X to X + 12

}  // namespace

void pong(spieltafel::Spieltafel& brett) {
    auto schlaeger = brett.NeuesVollrechteckInteraktiv(std::make_shared<spieltafel::MausInterface>(), "schlaeger", 170,
                                                       schlaegerY, 60, 8);
    brett.Begrenze(schlaeger, 1, schlaegerY, 398 - 60, schlaegerY);  // sideways only, inside the frame
    brett.TextZeigen("Punkte: 0  Verpasst: 0");
    int punkte = 0;
    int verpasst = 0;

    std::int64_t x = brett.Zufall(1, 398 - 2 * radius);
    std::int64_t y = 30;
    std::int64_t dx = 2;
    std::int64_t dy = 3;
    auto ball = brett.NeuerVollkreis(x, y, radius);
    while (brett.Offen()) {
        x += dx;
        y += dy;
        if (x <= 1) dx = 2;  // off the side walls and the top
        if (x + 2 * radius >= 397) dx = -2;
        if (y <= 1) dy = 3;
        brett.VerschiebeObjektNach(ball, x, y);
        bool neuerStand = false;
        if (dy > 0 && brett.Beruehrt(ball, schlaeger)) {
            dy = -3;
            ++punkte;
            neuerStand = true;
        }
        if (y > 498) {  // past the paddle: the ball starts again at the top
            ++verpasst;
            x = brett.Zufall(1, 398 - 2 * radius);
            y = 30;
            neuerStand = true;
        }
        if (neuerStand) {
            const std::string text = "Punkte: " + std::to_string(punkte) + "  Verpasst: " + std::to_string(verpasst);
            brett.TextZeigen(text);
            std::cout << text << std::endl;
        }
        brett.Pause(20);
    }
}

int main() {
    spieltafel::NewSpieltafel(pong);
    return 0;
}
