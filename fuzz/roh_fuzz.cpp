// Fuzzing the gesture recognition with raw presses, moves and releases.
//
// The input lays up to four registered figures on a board and then gives raw pointer events. Each
// event goes to the core's Gestenerkennung on one surface and to a recognition written here
// straight from the rules on a second, identical surface, which calls the surface's tap and drag
// handlers itself. After every event both surfaces must have asked the same questions with the same
// answers, their figures must stand in the same places, and the picture must be what a full redraw
// of the figures gives.
//
// The rules: a press starts a gesture when it is the only button held. A move with buttons held
// becomes a drag once it is 2 units or more from the press along an axis, unless the right button
// alone is held; from then on every move is a drag step, and until a figure is grabbed it is looked
// for at the press's board cell (converted at the zoom of the press). A release after a drag is its last step
// when it lies elsewhere than the last step, then the drag's end; a release without a drag inside
// the region is a tap (left) or a secondary tap (right), but never the first release after a drag.
// A gesture ends when no button is held any more.

#include <spieltafel/spieltafel.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "eingabe.h"
#include "flaechenseite.h"
#include "fuzzlesen.h"
#include "gemeinsam/aufzeichner.h"

namespace spieltafel::fuzz {
const char* const Ziel = "roh_fuzz";
}  // namespace spieltafel::fuzz

namespace {

using namespace spieltafel;

using fuzz::scheitere;
using fuzz::verlange;

// The rules as written above, driving the surface's handlers directly.
class Regeln {
public:
    explicit Regeln(Flaechenseite& mal) : mal(mal) {}

    void gedrueckt(const Zeigerknopf& e) {
        if (e.Gehalten != e.Knopf) return;
        druckX = e.X;
        druckY = e.Y;
        druck = Brettstelle{Brettpunkt(e.X, mal.Zoom()), Brettpunkt(e.Y, mal.Zoom())};
        gedrueckt_ = true;
        ziehend = false;
        nachZiehen = false;
    }

    void bewegt(const Zeigerknopf& e) {
        if (!gedrueckt_ || e.Gehalten == KeinKnopf) return;
        if (!ziehend) {
            const bool weitGenug = std::fabs(e.X - druckX) >= 2.0F || std::fabs(e.Y - druckY) >= 2.0F;
            if (e.Gehalten == RechterKnopf || !weitGenug) return;
            ziehend = true;
        }
        letzte = e;
        mal.Dragged({e.X, e.Y}, druck);
    }

    void losgelassen(const Zeigerknopf& e, int breite, int hoehe) {
        if (!gedrueckt_) return;
        if (ziehend) {
            if (e.X != letzte.X || e.Y != letzte.Y) mal.Dragged({e.X, e.Y}, druck);
            mal.DragEnd();
            ziehend = false;
            nachZiehen = true;
        } else if (!nachZiehen && innen(e.X, breite) && innen(e.Y, hoehe)) {
            if (e.Knopf == LinkerKnopf) mal.Tapped({e.X, e.Y});
            if (e.Knopf == RechterKnopf) mal.TappedSecondary({e.X, e.Y});
        }
        if (e.Gehalten == KeinKnopf) {
            gedrueckt_ = false;
            nachZiehen = false;
        }
    }

private:
    // Inside the region once rounded to the nearest unit, halves upward.
    static bool innen(float p, int groesse) {
        const double g = std::floor(static_cast<double>(p) + 0.5);
        return g >= 0 && g < groesse;
    }

    Flaechenseite& mal;
    float druckX = 0;
    float druckY = 0;
    Brettstelle druck;
    Zeigerknopf letzte;
    bool gedrueckt_ = false;
    bool ziehend = false;
    bool nachZiehen = false;
};

struct Leser : fuzz::Bytes {
    using Bytes::Bytes;
    // A coordinate from -20 to 490 in half units: off the region on every side, and halves.
    float ort() {
        return static_cast<float>(static_cast<int>(byte()) * 2 - 40) / 2.0F + static_cast<float>(byte() % 2) * 0.25F;
    }
};

struct Seite {
    std::shared_ptr<Flaechenseite> mal = NeueFlaechenseite();
    std::shared_ptr<test::Aufzeichner> protokoll = std::make_shared<test::Aufzeichner>();
    std::vector<std::shared_ptr<Geo>> figuren;
};

void pruefeBild(const Seite& s) {
    Matrix voll;
    for (const auto& v : s.mal->Klickbar()) v->Objekt->Zeichnen(voll);
    verlange(*s.mal->Matrix() == voll, "the picture is not a full redraw of the figures");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    Leser l{daten, groesse};
    Seite kern;
    Seite regel;
    const int anzahl = l.byte() % 5;
    for (int i = 0; i < anzahl; ++i) {
        const std::uint8_t art = l.byte();
        const std::int64_t x = l.byte() * 2 - 40;
        const std::int64_t y = l.byte() * 2 - 40;
        const std::int64_t a = l.byte() % 60;
        const std::int64_t b = l.byte() % 60;
        const std::string name = "f" + std::to_string(i);
        for (Seite* s : {&kern, &regel}) {
            std::shared_ptr<Geo> g = art % 2 == 0 ? std::shared_ptr<Geo>(NewKreis(x, y, a)) : NewRechteck(x, y, a, b);
            s->mal->NeuesElementHinzu(s->protokoll, name, g);
            s->figuren.push_back(g);
        }
    }
    // Answers: one byte's bits for each question, the same script for both.
    const std::uint8_t antworten = l.byte();
    for (int bit = 0; bit < 8; ++bit) {
        for (const char frage : {'A', 'L', 'V'}) {
            kern.protokoll->antworten[frage].push_back(((antworten >> bit) & 1U) == 0);
            regel.protokoll->antworten[frage].push_back(((antworten >> bit) & 1U) == 0);
        }
    }
    Gestenerkennung gesten(kern.mal);
    Regeln regeln(*regel.mal);
    constexpr int breite = 400;
    constexpr int hoehe = 510;
    const unsigned knoepfe[] = {LinkerKnopf, RechterKnopf, MittlererKnopf, AndererKnopf};
    unsigned gehalten = KeinKnopf;
    while (!l.amEnde()) {
        const std::uint8_t art = l.byte();
        const unsigned knopf = knoepfe[(art >> 2) % 4];
        Zeigerknopf e;
        e.X = l.ort();
        e.Y = l.ort();
        switch (art % 4) {
            case 0:
                gehalten |= knopf;
                e.Knopf = knopf;
                e.Gehalten = gehalten;
                gesten.Gedrueckt(e);
                regeln.gedrueckt(e);
                break;
            case 1:
            case 2:
                e.Gehalten = gehalten;
                gesten.Bewegt(e);
                regeln.bewegt(e);
                break;
            default:
                gehalten &= ~knopf;
                e.Knopf = knopf;
                e.Gehalten = gehalten;
                gesten.Losgelassen(e, breite, hoehe);
                regeln.losgelassen(e, breite, hoehe);
                break;
        }
        verlange(kern.protokoll->fragen == regel.protokoll->fragen,
                 "the recognition asked other questions than the rules");
        for (std::size_t i = 0; i < kern.figuren.size(); ++i) {
            verlange(kern.figuren[i]->GetX() == regel.figuren[i]->GetX() &&
                         kern.figuren[i]->GetY() == regel.figuren[i]->GetY(),
                     "a figure stands elsewhere than the rules put it");
        }
        verlange(kern.mal->Dragging() == regel.mal->Dragging(), "the surfaces disagree on whether a drag holds them");
    }
    pruefeBild(kern);
    return 0;
}
