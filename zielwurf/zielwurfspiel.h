#pragma once

// The throwing game: a basket and a ball at random places; let the ball go with its centre inside
// the basket and the board shows how long the throw took.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <spieltafel/spieltafel.h>

namespace zielwurf {

/// Side of the basket square in board cells; also taken off the upper bounds of its position.
inline constexpr std::int64_t groesse = 40;
/// Radius of the ball in board cells.
inline constexpr std::int64_t ballradius = 10;

/// Draws an integer from start up to, not including, ende (the board's Zufall unless a test says).
using Ziehung = std::function<std::int64_t(std::int64_t start, std::int64_t ende)>;

/// The basket: a square that never moves.
struct Korb {
    spieltafel::Spieltafel& st;
    std::int64_t x;
    std::int64_t y;

    /// Whether (px, py) lies strictly inside the square (the outline does not count).
    [[nodiscard]] bool Getroffen(std::int64_t px, std::int64_t py) const;
};

/// Places the basket at random and draws it.
std::unique_ptr<Korb> NewKorb(spieltafel::Spieltafel& st, const Ziehung& ziehe);

/// The game, and the receiver of the ball.
class Zielwurfspiel : public spieltafel::MausInterface {
public:
    explicit Zielwurfspiel(spieltafel::Spieltafel& st);

    bool MitMausAngeklickt(const std::string& name, std::int64_t x, std::int64_t y) override;
    bool MitMausLosgelassen(const std::string& name, std::int64_t x, std::int64_t y) override;
    bool MitMausVerschoben(const std::string& name, std::int64_t x, std::int64_t y) override;
    [[nodiscard]] std::string String() const override { return "Zielwurfspiel"; }

    spieltafel::Spieltafel& st;
    std::unique_ptr<Korb> korb;
    std::int64_t ballX = 0;
    std::int64_t ballY = 0;
    /// Set once the ball is sunk; only the answers read and write it, on the board's event thread.
    bool versenkt = false;

    /// The start sequence has run and the stopwatch runs: from now on the ball can be thrown.
    void Gestartet();

private:
    // The ball can be tapped from the moment it is registered, a little before the stopwatch
    // starts. In that gap it cannot be grabbed and a release sinks nothing, so every throw is
    // timed from the start; nothing waits.
    std::atomic<bool> gestartet{false};
};

/// The text the board shows after a throw of ms milliseconds.
std::string Nachricht(std::int64_t ms);

/// Builds the game: basket, ball, the start line on standard output, the stopwatch.
std::shared_ptr<Zielwurfspiel> NewZielwurfspiel(spieltafel::Spieltafel& st, const Ziehung& ziehe = {});

/// The game function the board runs in its own thread.
void doLauf(spieltafel::Spieltafel& st);

}  // namespace zielwurf
