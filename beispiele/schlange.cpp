// Schlange: the snake crawls one field a step; the arrow keys turn it. Food makes it one field
// longer and counts a point; the wall or its own body ends the game. Every piece of food is also
// printed with its field, so that a player (or a test) can follow the game from outside.

#include <spieltafel/spieltafel.h>

#include <algorithm>
#include <deque>
#include <iostream>
#include <string>

namespace {

constexpr std::int64_t feld = 10;     // a field is 10 x 10 cells; a piece of snake fills 9 x 9 of it
constexpr std::int64_t spalten = 39;  // fields 0 to 38 across, 0 to 48 down, inside the frame
constexpr std::int64_t zeilen = 49;

struct Stelle {
    std::int64_t spalte;
    std::int64_t zeile;
    bool operator==(const Stelle&) const = default;
};

// The board cell where a field's top-left corner lies.
std::int64_t zelle(std::int64_t nummer) { return 1 + nummer * feld; }

}  // namespace

void schlange(spieltafel::Spieltafel& brett) {
    std::deque<Stelle> koerper = {{7, 20}, {6, 20}, {5, 20}};  // the head first
    std::deque<std::shared_ptr<spieltafel::Vollrechteck>> stuecke;
    for (const Stelle& s : koerper) stuecke.push_back(brett.NeuesVollrechteck(zelle(s.spalte), zelle(s.zeile), 8, 8));
    std::int64_t dx = 1;
    std::int64_t dy = 0;
    int punkte = 0;

    Stelle futter{};
    std::shared_ptr<spieltafel::Kreis> futterBild;
    const auto neuesFutter = [&] {
        do {
            futter = {brett.Zufall(0, spalten), brett.Zufall(0, zeilen)};
        } while (std::find(koerper.begin(), koerper.end(), futter) != koerper.end());
        futterBild = brett.NeuerKreis(zelle(futter.spalte), zelle(futter.zeile), 4);
        std::cout << "Futter " << futter.spalte << " " << futter.zeile << std::endl;
    };
    neuesFutter();
    brett.TextZeigen("Punkte: 0");

    while (brett.Offen()) {
        // One key a step, in the order they were pressed; the snake never turns back into itself.
        const std::string taste = brett.NaechsteTaste();
        if (dx == 0 && (taste == "Left" || taste == "Right")) {
            dx = taste == "Left" ? -1 : 1;
            dy = 0;
        } else if (dy == 0 && (taste == "Up" || taste == "Down")) {
            dx = 0;
            dy = taste == "Up" ? -1 : 1;
        }

        const Stelle kopf{koerper.front().spalte + dx, koerper.front().zeile + dy};
        const bool wand = kopf.spalte < 0 || kopf.spalte >= spalten || kopf.zeile < 0 || kopf.zeile >= zeilen;
        // The tail moves away in this step unless the snake eats, so the head may take its field.
        const bool gefressen = kopf == futter;
        const auto ende = gefressen ? koerper.end() : koerper.end() - 1;
        if (wand || std::find(koerper.begin(), ende, kopf) != ende) {
            brett.TextZeigen("Verloren! Punkte: " + std::to_string(punkte));
            std::cout << "Verloren mit " << punkte << " Punkten" << std::endl;
            return;
        }
        koerper.push_front(kopf);
        if (gefressen) {
            // The snake grows: a new piece at the head, and the tail stays.
            stuecke.push_front(brett.NeuesVollrechteck(zelle(kopf.spalte), zelle(kopf.zeile), 8, 8));
            brett.LoescheObjekt(futterBild);
            brett.TextZeigen("Punkte: " + std::to_string(++punkte));
            std::cout << "Punkte " << punkte << std::endl;
            neuesFutter();
        } else {
            // The tail's piece becomes the new head.
            koerper.pop_back();
            stuecke.push_front(stuecke.back());
            stuecke.pop_back();
            brett.VerschiebeObjektNach(stuecke.front(), zelle(kopf.spalte), zelle(kopf.zeile));
        }
        brett.Pause(150);
    }
}

int main() {
    spieltafel::NewSpieltafel(schlange);
    return 0;
}
