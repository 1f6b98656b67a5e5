#include "uhrwerk.h"

#include <condition_variable>
#include <mutex>

namespace spieltafel {

namespace {

// The steady clock, or a clock a test moves by hand. A sleep waits in real time for as long as the
// clock says is left, and ends early when the board closes.
class Echtuhr : public Uhrwerk {
public:
    explicit Echtuhr(Zeitquelle quelle) : quelle(std::move(quelle)) {}

    Uhrzeit Jetzt() override { return quelle ? quelle() : std::chrono::steady_clock::now(); }

    void SchlafeBis(Uhrzeit bis) override {
        std::unique_lock lock(sperre);
        while (!geweckt) {
            const auto rest = bis - Jetzt();
            if (rest <= Uhrzeit::duration::zero()) {
                return;
            }
            wecker.wait_for(lock, rest);
        }
    }

    void Wecke() override {
        {
            std::lock_guard lock(sperre);
            geweckt = true;
        }
        wecker.notify_all();
    }

private:
    Zeitquelle quelle;
    std::mutex sperre;
    std::condition_variable wecker;
    bool geweckt = false;
};

}  // namespace

std::shared_ptr<Uhrwerk> NewUhrwerk(Zeitquelle jetzt) { return std::make_shared<Echtuhr>(std::move(jetzt)); }

}  // namespace spieltafel
