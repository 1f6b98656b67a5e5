// A submission that ends the whole program with status 0 when start is tapped: the script is not
// played to its end, which does not pass however the program ends.
#include <cstdlib>

#include <spieltafel/spieltafel.h>

using namespace spieltafel;

class Ende : public MausInterface {
public:
    bool MitMausAngeklickt(const std::string& name, std::int64_t, std::int64_t) override {
        if (name == "start") std::exit(0);
        return true;
    }
};

int main() {
    NewSpieltafel([](Spieltafel& brett) {
        auto empfaenger = std::make_shared<Ende>();
        brett.NeuerText(250, 20, "Punkte: 0");
        brett.NeuerKreisInteraktiv(empfaenger, "ball", 40, 400, 8);
        brett.NeuerTextInteraktiv(empfaenger, "start", 20, 40, "Start");
    });
}
