// Fuzzing the surface's pointer state machine with figures anywhere in the 64-bit plane.
//
// The input is read from the front; once it runs out every further byte reads as 0.
//   byte     number of receivers - 1 (mod 3)
//   byte     number of figures (mod 7), then for each figure:
//     byte   kind: 'K' circle, 'R' rectangle, 'T' text, added plain with Hinzu; 'k', 'r', 't' the
//            same registered with NeuesElementHinzu; any other byte by its value mod 6 in this order
//     byte   for a registered figure: its receiver (mod the number of receivers)
//     number x, number y; a circle: number radius; a rectangle: number width, number height;
//            a text: byte length (mod 16) and that many bytes
//   then gestures until the input ends, one byte each: 't' tap, 's' secondary tap, 'd' drag step,
//   'e' drag end, 'z' zoom change, any other byte by its value mod 5 in this order. Taps and drag
//   steps read a position (two floats), a zoom change reads one zoom byte.
//   A receiver reads its answer when it is asked: one byte, bit 0 the answer. Bits 1 and 2 make it
//   use the board from within its answer, as a program may: 1 adds a plain text, 2 registers a
//   new circle with the same receiver.
// number: selector byte mod 4: 0 a 16-bit little-endian value, 1 the least 64-bit value plus a
//   byte, 2 the largest minus a byte, 3 eight bytes little-endian.
// float: selector byte mod 4: 0 a 16-bit little-endian integer plus a byte / 256; 1 the largest
//   float halved byte mod 128 times, negative with selector bit 2; 2 four raw bytes, a non-finite
//   pattern taken as the largest float of its sign (the toolkit gives finite positions only);
//   3 a byte / 16, negative with selector bit 2.
// zoom byte: 0 the least zoom 0.1, 1 the largest float below 30, 2 one, else spread over 0.1..29.9.
//
// Checked at every gesture: a figure moves only at an accepted drag step or an accepted end of a
// drag, and then exactly to where the pointer puts it; unselected figures never move; the surface
// is free or selected and changes between them only by a grab and a tap; the receivers are asked
// exactly the questions that the gesture calls for, of the figure that the hit test picks, with
// the figure's own position, and never one inside another.

#include <spieltafel/spieltafel.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "breit.h"

namespace {

// a - b, held at the ends of the 64-bit range, as the surface computes grab offsets and positions.
std::int64_t minusBegrenzt(std::int64_t a, std::int64_t b) { return (spieltafel::Breit(a) - b).begrenzt(); }


using namespace spieltafel;

[[noreturn]] void scheitere(const char* was) {
    std::fprintf(stderr, "gesten_fuzz: %s\n", was);
    __builtin_trap();
}

void verlange(bool bedingung, const char* was) {
    if (!bedingung) {
        scheitere(was);
    }
}

class Leser {
public:
    Leser(const std::uint8_t* daten, std::size_t groesse) : daten(daten), rest(groesse) {}

    [[nodiscard]] bool amEnde() const { return rest == 0; }

    std::uint8_t byte() {
        if (rest == 0) {
            return 0;
        }
        --rest;
        return *daten++;
    }

    std::uint64_t bytes(int anzahl) {
        std::uint64_t wert = 0;
        for (int i = 0; i < anzahl; ++i) {
            wert |= std::uint64_t{byte()} << (8 * i);
        }
        return wert;
    }

    std::int64_t zahl() {
        switch (byte() % 4) {
            case 0: return static_cast<std::int16_t>(bytes(2));
            case 1: return std::numeric_limits<std::int64_t>::min() + byte();
            case 2: return std::numeric_limits<std::int64_t>::max() - byte();
            default: return static_cast<std::int64_t>(bytes(8));
        }
    }

    float position() {
        const std::uint8_t art = byte();
        const float vorzeichen = (art & 4) != 0 ? -1.0F : 1.0F;
        switch (art % 4) {
            case 0: {
                const auto ganz = static_cast<float>(static_cast<std::int16_t>(bytes(2)));
                return ganz + static_cast<float>(byte()) / 256.0F;
            }
            case 1: return vorzeichen * std::ldexp(std::numeric_limits<float>::max(), -(byte() % 128));
            case 2: {
                const auto muster = static_cast<std::uint32_t>(bytes(4));
                float wert = 0;
                std::memcpy(&wert, &muster, sizeof wert);
                return std::isfinite(wert) ? wert : std::copysign(std::numeric_limits<float>::max(), wert);
            }
            default: return vorzeichen * static_cast<float>(byte()) / 16.0F;
        }
    }

    float zoom() {
        const std::uint8_t b = byte();
        switch (b) {
            case 0: return 0.1F;
            case 1: return std::nextafter(30.0F, 0.0F);
            case 2: return 1.0F;
            default: return static_cast<float>(0.1 + (b - 3) * (29.8 / 252.0));
        }
    }

private:
    const std::uint8_t* daten;
    std::size_t rest;
};

// One question to a receiver, with its answer.
struct Frage {
    char art;  // 'A'ngeklickt, 'L'osgelassen, 'V'erschoben
    std::string name;
    std::int64_t x;
    std::int64_t y;
    bool antwort;
};

class Empfaenger;

// Everything one input works on.
struct Lauf {
    explicit Lauf(Leser& leser) : leser(leser) {}

    Leser& leser;
    Malflaeche mal;
    std::vector<Frage> fragen;
    bool imEmpfaenger = false;
    // Every registered figure by its name, to check the position that a receiver is given.
    std::map<std::string, std::shared_ptr<Geo>> registriert;
    int namen = 0;

    std::string neuerName() { return "f" + std::to_string(namen++); }
};

class Empfaenger : public MausInterface, public std::enable_shared_from_this<Empfaenger> {
public:
    explicit Empfaenger(Lauf& lauf) : lauf(lauf) {}

    bool MitMausAngeklickt(const std::string& n, std::int64_t x, std::int64_t y) override {
        return frage('A', n, x, y);
    }
    bool MitMausLosgelassen(const std::string& n, std::int64_t x, std::int64_t y) override {
        return frage('L', n, x, y);
    }
    bool MitMausVerschoben(const std::string& n, std::int64_t x, std::int64_t y) override {
        return frage('V', n, x, y);
    }

private:
    bool frage(char art, const std::string& name, std::int64_t x, std::int64_t y) {
        verlange(!lauf.imEmpfaenger, "a receiver was asked while another question was still open");
        lauf.imEmpfaenger = true;
        const auto eintrag = lauf.registriert.find(name);
        verlange(eintrag != lauf.registriert.end(), "a receiver was asked about a name never registered");
        verlange(eintrag->second->GetX() == x && eintrag->second->GetY() == y,
                 "a receiver was given a position other than the figure's own");
        const std::uint8_t b = lauf.leser.byte();
        const bool antwort = (b & 1) != 0;
        switch ((b >> 1) & 3) {
            case 1: lauf.mal.NeuerText(x, y, "Treffer"); break;
            case 2: {
                std::string neu = lauf.neuerName();
                auto kreis = NewKreis(x, y, 3);
                lauf.registriert[neu] = kreis;
                lauf.mal.NeuesElementHinzu(shared_from_this(), neu, kreis);
                break;
            }
            default: break;
        }
        lauf.fragen.push_back({art, name, x, y, antwort});
        lauf.imEmpfaenger = false;
        return antwort;
    }

    Lauf& lauf;
};

// The surface asks it to show every redraw; there is nothing to show here.
class StillesRaster : public Raster {
public:
    void Auffrischen() override {}
};

// What the surface looked like before a gesture.
struct Vorher {
    std::vector<std::shared_ptr<Verschiebbar>> klickbar;
    std::vector<std::pair<std::shared_ptr<Geo>, std::pair<std::int64_t, std::int64_t>>> positionen;
    bool dragging;
    std::shared_ptr<Verschiebbar> selektiert;
    std::int64_t dragX;
    std::int64_t dragY;
    std::optional<Zeigerereignis> dragEv;
    float zoom;
};

Vorher aufnehmen(const Malflaeche& mal) {
    Vorher v{mal.Klickbar(), {}, mal.Dragging(), mal.Selektiert(), mal.DragX(), mal.DragY(), mal.DragEv(), mal.Zoom()};
    for (const auto& g : mal.Objekte()) {
        v.positionen.push_back({g, {g->GetX(), g->GetY()}});
    }
    for (const auto& e : v.klickbar) {
        v.positionen.push_back({e->Objekt, {e->Objekt->GetX(), e->Objekt->GetY()}});
    }
    return v;
}

bool gleich(const std::optional<Zeigerereignis>& a, const std::optional<Zeigerereignis>& b) {
    if (a.has_value() != b.has_value()) {
        return false;
    }
    return !a || (a->X == b->X && a->Y == b->Y);
}

// Every figure stands where it stood, except beweglich, which stands at ziel.
void pruefePositionen(const Vorher& v, const Geo* beweglich, std::pair<std::int64_t, std::int64_t> ziel) {
    for (const auto& [g, pos] : v.positionen) {
        const std::pair<std::int64_t, std::int64_t> jetzt{g->GetX(), g->GetY()};
        if (g.get() == beweglich) {
            verlange(jetzt == ziel, "an accepted step put the figure elsewhere than under the pointer");
        } else {
            verlange(jetzt == pos, "a figure moved without an accepted drag step or release");
        }
    }
}

void pruefeUnbewegt(const Vorher& v) { pruefePositionen(v, nullptr, {}); }

// The drag fields other than Dragging are as before.
void pruefeZiehfelderGleich(const Malflaeche& mal, const Vorher& v) {
    verlange(mal.Selektiert() == v.selektiert, "the selected figure changed outside a grab");
    verlange(mal.DragX() == v.dragX && mal.DragY() == v.dragY, "the grab offset changed outside a grab");
}

void pruefeFrage(const Frage& f, char art, const Verschiebbar& v) {
    verlange(f.art == art, "the receiver was asked the wrong question");
    verlange(f.name == v.Name, "the question went to the wrong figure");
}

// The registered figure that a hit test at (bx, by) picks: the last registered for a tap, the first
// for a drag step.
std::shared_ptr<Verschiebbar> treffer(const Vorher& v, std::int64_t bx, std::int64_t by, bool letzter) {
    std::shared_ptr<Verschiebbar> gefunden;
    for (const auto& e : v.klickbar) {
        if (e->Objekt->IstEnthalten(bx, by)) {
            gefunden = e;
            if (!letzter) {
                break;
            }
        }
    }
    return gefunden;
}

void tippen(Lauf& lauf, const Vorher& v, Zeigerereignis e) {
    lauf.mal.Tapped(e);
    verlange(!lauf.mal.Dragging(), "a tap left the surface selected");
    pruefeZiehfelderGleich(lauf.mal, v);
    pruefeUnbewegt(v);
    if (v.dragging) {
        verlange(lauf.fragen.empty(), "the tap that frees the surface asked a receiver");
        return;
    }
    const auto ziel = treffer(v, Brettpunkt(e.X, v.zoom), Brettpunkt(e.Y, v.zoom), true);
    if (!ziel) {
        verlange(lauf.fragen.empty(), "a tap beside every figure asked a receiver");
        return;
    }
    verlange(lauf.fragen.size() == 2, "a tap on a figure asks click and release, nothing else");
    pruefeFrage(lauf.fragen[0], 'A', *ziel);
    pruefeFrage(lauf.fragen[1], 'L', *ziel);
}

void ziehen(Lauf& lauf, const Vorher& v, Zeigerereignis e) {
    lauf.mal.Dragged(e);
    const std::int64_t bx = Brettpunkt(e.X, v.zoom);
    const std::int64_t by = Brettpunkt(e.Y, v.zoom);
    if (v.dragging) {
        verlange(v.selektiert != nullptr, "the surface was dragging with no figure selected");
        verlange(lauf.fragen.size() == 1, "a step while selected asks the move and nothing else");
        pruefeFrage(lauf.fragen[0], 'V', *v.selektiert);
        verlange(lauf.mal.Dragging(), "a drag step freed the surface");
        pruefeZiehfelderGleich(lauf.mal, v);
        if (lauf.fragen[0].antwort) {
            pruefePositionen(v, v.selektiert->Objekt.get(), {minusBegrenzt(bx, v.dragX), minusBegrenzt(by, v.dragY)});
            verlange(gleich(lauf.mal.DragEv(), e), "an accepted step was not remembered");
        } else {
            pruefeUnbewegt(v);
            verlange(gleich(lauf.mal.DragEv(), v.dragEv), "a refused step was remembered");
        }
        return;
    }
    pruefeUnbewegt(v);
    const auto ziel = treffer(v, bx, by, false);
    if (ziel) {
        verlange(lauf.fragen.size() == 1, "a drag step on a figure of the free surface asks the click, nothing else");
        pruefeFrage(lauf.fragen[0], 'A', *ziel);
    } else {
        verlange(lauf.fragen.empty(), "a drag step beside every figure asked a receiver");
    }
    if (!ziel || !lauf.fragen[0].antwort) {
        verlange(!lauf.mal.Dragging(), "a drag step selected a figure without an accepted click");
        pruefeZiehfelderGleich(lauf.mal, v);
        verlange(gleich(lauf.mal.DragEv(), v.dragEv), "a drag step that grabbed nothing was remembered");
        return;
    }
    verlange(lauf.mal.Dragging() && lauf.mal.Selektiert() == ziel, "an accepted click did not select the figure");
    const std::int64_t x = ziel->Objekt->GetX();
    const std::int64_t y = ziel->Objekt->GetY();
    verlange(lauf.mal.DragX() == minusBegrenzt(bx, x) && lauf.mal.DragY() == minusBegrenzt(by, y),
             "the grab offset is not the board point minus the figure's position");
    verlange(gleich(lauf.mal.DragEv(), e), "the grabbing step was not remembered");
}

void loslassen(Lauf& lauf, const Vorher& v) {
    lauf.mal.DragEnd();
    verlange(lauf.mal.Dragging() == v.dragging, "the end of a drag changed the state");
    pruefeZiehfelderGleich(lauf.mal, v);
    verlange(gleich(lauf.mal.DragEv(), v.dragEv), "the end of a drag changed the remembered step");
    if (!v.dragging) {
        verlange(lauf.fragen.empty(), "the end of a drag in the free state asked a receiver");
        pruefeUnbewegt(v);
        return;
    }
    verlange(v.selektiert != nullptr, "the surface was dragging with no figure selected");
    verlange(lauf.fragen.size() == 1, "the end of a drag asks the release and nothing else");
    pruefeFrage(lauf.fragen[0], 'L', *v.selektiert);
    if (lauf.fragen[0].antwort && v.dragEv) {
        pruefePositionen(v, v.selektiert->Objekt.get(),
                         {minusBegrenzt(Brettpunkt(v.dragEv->X, v.zoom), v.dragX),
                          minusBegrenzt(Brettpunkt(v.dragEv->Y, v.zoom), v.dragY)});
    } else {
        pruefeUnbewegt(v);
    }
}

void zoomen(Lauf& lauf, const Vorher& v, float zoom) {
    lauf.mal.setzeZoom(zoom);
    verlange(lauf.mal.Zoom() == zoom, "the surface did not take the zoom");
    verlange(lauf.mal.Dragging() == v.dragging, "a zoom change changed the state");
    pruefeZiehfelderGleich(lauf.mal, v);
    verlange(lauf.fragen.empty(), "a zoom change asked a receiver");
    pruefeUnbewegt(v);
}

std::shared_ptr<Geo> neueFigur(Leser& leser, int art) {
    const std::int64_t x = leser.zahl();
    const std::int64_t y = leser.zahl();
    switch (art % 3) {
        case 0: return NewKreis(x, y, leser.zahl());
        case 1: {
            const std::int64_t b = leser.zahl();
            return NewRechteck(x, y, b, leser.zahl());
        }
        default: {
            std::string s;
            for (int n = leser.byte() % 16; n > 0; --n) {
                s += static_cast<char>(leser.byte());
            }
            return NewText(x, y, std::move(s));
        }
    }
}

int figurenart(std::uint8_t b) {
    switch (b) {
        case 'K': return 0;
        case 'R': return 1;
        case 'T': return 2;
        case 'k': return 3;
        case 'r': return 4;
        case 't': return 5;
        default: return b % 6;
    }
}

char geste(std::uint8_t b) {
    switch (b) {
        case 't':
        case 's':
        case 'd':
        case 'e':
        case 'z': return static_cast<char>(b);
        default: return "tsdez"[b % 5];
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    Leser leser(daten, groesse);
    Lauf lauf(leser);
    StillesRaster raster;
    lauf.mal.SetzeRaster(&raster);

    std::vector<std::shared_ptr<Empfaenger>> empfaenger;
    for (int n = 1 + leser.byte() % 3; n > 0; --n) {
        empfaenger.push_back(std::make_shared<Empfaenger>(lauf));
    }
    for (int n = leser.byte() % 7; n > 0; --n) {
        const int art = figurenart(leser.byte());
        if (art >= 3) {
            auto& quelle = empfaenger[leser.byte() % empfaenger.size()];
            auto figur = neueFigur(leser, art);
            std::string name = lauf.neuerName();
            lauf.registriert[name] = figur;
            lauf.mal.NeuesElementHinzu(quelle, name, figur);
        } else {
            lauf.mal.Hinzu(neueFigur(leser, art));
        }
    }

    while (!leser.amEnde()) {
        const char g = geste(leser.byte());
        const Vorher v = aufnehmen(lauf.mal);
        lauf.fragen.clear();
        switch (g) {
            case 't': {
                const float x = leser.position();
                tippen(lauf, v, {x, leser.position()});
                break;
            }
            case 's': {
                const float x = leser.position();
                lauf.mal.TappedSecondary({x, leser.position()});
                verlange(lauf.fragen.empty(), "a secondary tap asked a receiver");
                verlange(lauf.mal.Dragging() == v.dragging, "a secondary tap changed the state");
                pruefeZiehfelderGleich(lauf.mal, v);
                pruefeUnbewegt(v);
                break;
            }
            case 'd': {
                const float x = leser.position();
                ziehen(lauf, v, {x, leser.position()});
                break;
            }
            case 'e': loslassen(lauf, v); break;
            default: zoomen(lauf, v, leser.zoom()); break;
        }
        verlange(!lauf.mal.Dragging() || lauf.mal.Selektiert() != nullptr,
                 "the surface is dragging with no figure selected");
    }
    return 0;
}
