#include "zielwurfspiel.h"

#include <cstdio>

namespace zielwurf {

bool Korb::Getroffen(std::int64_t px, std::int64_t py) const {
    return x < px && px < x + groesse && y < py && py < y + groesse;
}

std::unique_ptr<Korb> NewKorb(spieltafel::Spieltafel& st, const Ziehung& ziehe) {
    const std::int64_t x = ziehe(0, 340 - groesse);
    const std::int64_t y = ziehe(15, 400 - groesse);
    auto korb = std::make_unique<Korb>(Korb{st, x, y});
    st.NeuesRechteck(x, y, groesse, groesse);
    return korb;
}

Zielwurfspiel::Zielwurfspiel(spieltafel::Spieltafel& st) : st(st) {}

void Zielwurfspiel::Gestartet() { gestartet.store(true); }

bool Zielwurfspiel::MitMausAngeklickt(const std::string& /*name*/, std::int64_t /*x*/, std::int64_t /*y*/) {
    return gestartet.load() && !versenkt;
}

bool Zielwurfspiel::MitMausVerschoben(const std::string& /*name*/, std::int64_t /*x*/, std::int64_t /*y*/) {
    return !versenkt;
}

bool Zielwurfspiel::MitMausLosgelassen(const std::string& /*name*/, std::int64_t x, std::int64_t y) {
    if (versenkt || !gestartet.load()) {
        return true;
    }
    // The ball's position is the corner of its square; the throw counts by the centre. The ball
    // may be dragged anywhere, so the centre is taken without overflowing at the ends of the range.
    if (x > INT64_MAX - ballradius || y > INT64_MAX - ballradius || !korb->Getroffen(x + ballradius, y + ballradius)) {
        return true;
    }
    versenkt = true;
    const std::int64_t ms = st.StoppeUhr();
    st.NeuerText(10, 15, Nachricht(ms));
    return true;
}

std::string Nachricht(std::int64_t ms) { return "Sie haben " + std::to_string(ms) + " Millisekunden benoetigt."; }

std::shared_ptr<Zielwurfspiel> NewZielwurfspiel(spieltafel::Spieltafel& st, const Ziehung& ziehung) {
    const Ziehung ziehe = ziehung ? ziehung : Ziehung(&spieltafel::Spieltafel::Zufall);
    auto spiel = std::make_shared<Zielwurfspiel>(st);
    spiel->korb = NewKorb(st, ziehe);
    spiel->ballX = ziehe(0, 300);
    spiel->ballY = ziehe(15, 400);
    st.NeuerKreisInteraktiv(spiel, "egal", spiel->ballX, spiel->ballY, ballradius);
    const std::string zeile = "Ball   " + std::to_string(spiel->ballX) + "   " + std::to_string(spiel->ballY) + "\n";
    // Flushed at once: whoever reads the start line from a pipe must see it now.
    std::fwrite(zeile.data(), 1, zeile.size(), stdout);
    std::fflush(stdout);
    st.StarteUhr();
    spiel->Gestartet();
    return spiel;
}

void doLauf(spieltafel::Spieltafel& st) {
    // The board keeps the game alive as the ball's receiver; the function's own reference goes.
    NewZielwurfspiel(st);
}

}  // namespace zielwurf
