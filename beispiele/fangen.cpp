// Fangen: balls fall from the top of the board; the box at the bottom, steered with the arrow
// keys, catches them. The score shows in the control row. Every new ball's column and every score
// is also printed, so that a player (or a test) can follow the game from outside.

#include <spieltafel/spieltafel.h>

#include <algorithm>
#include <iostream>
#include <string>

namespace {

constexpr std::int64_t kastenY = 460;      // the box's top row
constexpr std::int64_t kastenBreite = 60;  // the box covers columns X to X + 60
constexpr std::int64_t radius = 8;         // a ball covers X to X + 16

void spiele(spieltafel::Spieltafel& brett) {
    std::int64_t kastenX = 170;
    auto kasten = brett.NeuesRechteck(kastenX, kastenY, kastenBreite, 20);
    int gefangen = 0;
    int verpasst = 0;
    std::int64_t ballX = 0;
    std::int64_t ballY = 1;
    std::shared_ptr<spieltafel::Kreis> ball;
    const auto neuerBall = [&] {
        ballX = brett.Zufall(1, 398 - 2 * radius);
        ballY = 1;
        ball = brett.NeuerKreis(ballX, ballY, radius);
        std::cout << "Ball " << ballX << std::endl;
    };
    brett.TextZeigen("Fang die Baelle!");
    neuerBall();
    while (brett.Offen()) {
        if (brett.TasteUnten("Left")) kastenX = std::max<std::int64_t>(1, kastenX - 4);
        if (brett.TasteUnten("Right")) kastenX = std::min<std::int64_t>(398 - kastenBreite, kastenX + 4);
        brett.VerschiebeObjektNach(kasten, kastenX, kastenY);
        ballY += 2;
        brett.VerschiebeObjektNach(ball, ballX, ballY);
        // The ball's bottom row has reached the box's top row: caught if its centre is above the box.
        if (ballY + 2 * radius >= kastenY) {
            brett.LoescheObjekt(ball);
            const std::int64_t mitte = ballX + radius;
            if (kastenX <= mitte && mitte <= kastenX + kastenBreite) {
                ++gefangen;
            } else {
                ++verpasst;
            }
            const std::string stand =
                "Gefangen: " + std::to_string(gefangen) + "  Verpasst: " + std::to_string(verpasst);
            brett.TextZeigen(stand);
            std::cout << stand << std::endl;
            neuerBall();
        }
        brett.Pause(20);
    }
}

}  // namespace

int main() {
    spieltafel::NewSpieltafel(spiele);
    return 0;
}
