#include "uhrwerk.h"

#include <condition_variable>

#include "faedenregeln.h"

namespace spieltafel {

namespace {

// The steady clock, or a clock a test moves by hand. A sleep waits in real time for as long as the
// clock says is left, and ends early when the board closes.
class Echtuhr : public Uhrwerk {
public:
    explicit Echtuhr(Zeitquelle quelle) : quelle(std::move(quelle)) {}

    Uhrzeit Jetzt() override { return quelle ? quelle() : std::chrono::steady_clock::now(); }

    void SchlafeBis(Uhrzeit bis) override {
        Halter lock(sperre);
        while (!geweckt) {
            const auto rest = bis - Jetzt();
            if (rest <= Uhrzeit::duration::zero()) {
                return;
            }
            wecker.wait_for(lock.nativ(), rest);
        }
    }

    void Wecke() override {
        {
            const Halter lock(sperre);
            geweckt = true;
        }
        wecker.notify_all();
    }

private:
    Zeitquelle quelle;
    Sperre sperre;
    std::condition_variable wecker;
    bool geweckt SPIELTAFEL_GUARDED_BY(sperre) = false;
};

}  // namespace

std::shared_ptr<Uhrwerk> NewUhrwerk(Zeitquelle jetzt) { return std::make_shared<Echtuhr>(std::move(jetzt)); }

}  // namespace spieltafel
