#pragma once

// The clock a board reads and sleeps by: the steady clock, or a clock a test owns.

#include <functional>
#include <memory>

#include <spieltafel/uhrzeit.h>

namespace spieltafel {

/// The time now of a clock a test owns.
using Zeitquelle = std::function<Uhrzeit()>;

/// The clock a board reads and sleeps by: the steady clock, or the test board's own clock.
class Uhrwerk {
public:
    virtual ~Uhrwerk() = default;
    /// The time now.
    [[nodiscard]] virtual Uhrzeit Jetzt() = 0;
    /// Sleeps until the clock reads bis, or until Wecke was called.
    virtual void SchlafeBis(Uhrzeit bis) = 0;
    /// Ends every sleep now and makes every later one return at once: the board is closing.
    virtual void Wecke() = 0;
};

/// The steady clock, or jetzt when given (a clock a test moves by hand, which nothing sleeps by).
std::shared_ptr<Uhrwerk> NewUhrwerk(Zeitquelle jetzt = {});

}  // namespace spieltafel
