// A ball on the board for whole-program measurements of pacing and of keys. With no argument it
// crosses the board back and forth, one step every 20 ms, each step ending in Pause(20) as a
// beginner's loop does; with "takt" each step ends in Takt(20), which holds the period whatever
// the step itself took; with "tasten" it stands still and the Right and Left keys move it.

#include <spieltafel/spieltafel.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

class Tastenlenker : public spieltafel::TastaturInterface {
public:
    Tastenlenker(spieltafel::Spieltafel& brett, std::shared_ptr<spieltafel::Kreis> ball)
        : brett(brett), ball(std::move(ball)) {}

    void TasteGedrueckt(const std::string& name) override {
        x += name == "Right" ? 2 : name == "Left" ? -2 : 0;
        brett.VerschiebeObjektNach(ball, x, 240);
    }

private:
    spieltafel::Spieltafel& brett;
    std::shared_ptr<spieltafel::Kreis> ball;
    std::int64_t x = 200;
};

}  // namespace

int main(int argc, char** argv) {
    const std::string art = argc > 1 ? argv[1] : "";
    spieltafel::NewSpieltafel([art](spieltafel::Spieltafel& brett) {
        if (art == "tasten") {
            brett.WillTasteninfo(std::make_shared<Tastenlenker>(brett, brett.NeuerKreis(200, 240, 10)));
            return;
        }
        std::int64_t x = 20;
        std::int64_t dx = 2;
        auto ball = brett.NeuerKreis(x, 240, 10);
        while (brett.Offen()) {
            x += dx;
            if (x <= 1 || x + 20 >= 398) {
                dx = -dx;
            }
            brett.VerschiebeObjektNach(ball, x, 240);
            if (art == "takt") {
                brett.Takt(20);
            } else {
                brett.Pause(20);
            }
        }
    });
    return 0;
}
