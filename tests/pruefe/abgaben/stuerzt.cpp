// A submission that crashes when start is tapped, after a line that is no valid XML.
#include <cstdio>
#include <cstdlib>

#include <spieltafel/spieltafel.h>

using namespace spieltafel;

class Absturz : public MausInterface {
public:
    bool MitMausAngeklickt(const std::string& name, std::int64_t, std::int64_t) override {
        if (name == "start") {
            std::fputs("kaputt <&> \xff\x01 \"\n", stderr);
            std::fflush(stderr);
            std::abort();
        }
        return true;
    }
};

int main() {
    NewSpieltafel([](Spieltafel& brett) {
        auto empfaenger = std::make_shared<Absturz>();
        brett.NeuerText(250, 20, "Punkte: 0");
        brett.NeuesRechteckInteraktiv(empfaenger, "tor", 300, 300, 40, 40);
        brett.NeuerKreisInteraktiv(empfaenger, "ball", 40, 400, 8);
        brett.NeuerTextInteraktiv(empfaenger, "start", 20, 40, "Start");
    });
}
