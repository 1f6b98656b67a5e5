// Fuzzing the surface's pointer state machine, and the operations that change what is on the board,
// with figures anywhere in the 64-bit plane.
//
// The input is read from the front; once it runs out every further byte reads as 0.
//   byte     number of receivers - 1 (mod 3)
//   byte     number of figures (mod 7), then for each figure:
//     byte   kind: 'K' circle, 'R' rectangle, 'T' text, 'P' point, 'L' line, placed plain; 'k', 'r',
//            't', 'p', 'l' the same registered; any other byte by its value mod 10 in this order
//     byte   for a registered figure: its receiver (mod the number of receivers)
//     the figure's numbers: a circle x, y, radius; a rectangle x, y, width, height; a text x, y,
//            then a byte length (mod 16) and that many bytes; a point x, y; a line x1, y1, x2, y2
//   then operations until the input ends, one byte each. Bit 7 set leaves the picture unread after
//   the operation (so that a redraw still pending meets the next change); the other bits: 't' tap,
//   's' secondary tap, 'd' drag step, 'e' drag end, 'z' zoom change, 'a' place a plain figure,
//   'i' place a registered figure, 'l' remove, 'v' move, 'x' retext, 'w' wipe, 'h' hold drawing,
//   'r' resume drawing; any other value mod 13 in this order.
//     Taps and drag steps read a position (two floats), a zoom change one zoom byte. 'a' reads a
//     kind byte (mod 5 or a capital above) and the figure's numbers, 'i' a receiver byte, then the
//     same. 'l' reads a figure byte, 'v' a figure byte and two numbers, 'x' a text byte and a length
//     byte: below 255 that many bytes (mod 16) follow, 255 gives a text of 100000 bytes.
//   A figure byte picks, mod their number + 2, one of the figures made so far (also those taken
//   off the board again), a figure never placed, or none; a text byte the same among the texts.
//   A receiver reads its answer when it is asked: one byte, bit 0 the answer. Bits 1 and 2 make it
//   use the board from within its answer, as a program may: 1 places a plain text, 2 registers a
//   new circle with the same receiver, 3 takes the figure it is asked about off the board.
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
// is free or selected and changes between them only by a grab, a tap and the removal of the
// selected figure; the receivers are asked exactly the questions that the gesture calls for, of
// the figure that the hit test picks, with the figure's own position, never one inside another and
// never one about a figure taken off the board. A drag whose figure was taken off the board asks
// nobody and moves nothing until it ends.
// Checked at every change: it happens exactly when the figure is on the board, and a change that
// does not happen repaints nothing. After every operation the picture (unless left unread) is what
// drawing every figure on the board into a blank matrix gives, and while drawing is held it stays
// as it was when drawing stopped and nothing is repainted; resuming repaints once.

#include <spieltafel/spieltafel.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "breit.h"
#include "flaechenseite.h"
#include "fuzzlesen.h"

namespace spieltafel::fuzz {
const char* const Ziel = "gesten_fuzz";
}  // namespace spieltafel::fuzz

namespace {

// a - b, held at the ends of the 64-bit range, as the surface computes grab offsets and positions.
std::int64_t minusBegrenzt(std::int64_t a, std::int64_t b) { return (spieltafel::Breit(a) - b).begrenzt(); }

using namespace spieltafel;

using fuzz::scheitere;
using fuzz::verlange;

class Leser : public fuzz::Bytes {
public:
    using Bytes::Bytes;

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
};

// One question to a receiver, with its answer.
struct Frage {
    char art;  // 'A'ngeklickt, 'L'osgelassen, 'V'erschoben
    std::string name;
    std::int64_t x;
    std::int64_t y;
    bool antwort;
    // The receiver took the figure off the board while it answered.
    bool entfernt;
};

// Counts the repaints that the surface asks for; there is nothing to show here.
class ZaehlendesRaster : public Raster {
public:
    int aufrufe = 0;
    void Auffrischen() override { ++aufrufe; }
};

// Everything one input works on.
struct Lauf {
    explicit Lauf(Leser& leser) : leser(leser) { mal.SetzeRaster(&raster); }

    Leser& leser;
    ZaehlendesRaster raster;
    Flaechenseite mal;
    std::vector<Frage> fragen;
    bool imEmpfaenger = false;
    // Every registered figure on the board by its name, to check the position that a receiver is
    // given; a name goes when its figure is taken off the board, and must never be asked about again.
    std::map<std::string, std::shared_ptr<Geo>> registriert;
    // Every figure made, whether still on the board or not, and the texts among them.
    std::vector<std::shared_ptr<Geo>> alle;
    std::vector<std::shared_ptr<Text>> texte;
    int namen = 0;
    // A drag is under way (a step since the last end), and the figure it moved was taken off the
    // board: its remaining steps and its end ask nobody.
    bool zugLaeuft = false;
    bool zugVerworfen = false;
    // The grab offset of the last grab, exact: it may lie beyond the 64-bit range that DragX and
    // DragY give it in.
    Breit versatzX;
    Breit versatzY;
    // Drawing is held: the picture as it was when drawing stopped, and the repaints until then.
    bool gehalten = false;
    std::unique_ptr<Matrix> eingefroren = std::make_unique<Matrix>();
    int aufrufeBeimHalten = 0;
    // The picture the board should show, drawn anew for each look.
    std::unique_ptr<Matrix> soll = std::make_unique<Matrix>();

    std::string neuerName() { return "f" + std::to_string(namen++); }

    void merke(const std::shared_ptr<Geo>& figur) {
        alle.push_back(figur);
        if (auto text = std::dynamic_pointer_cast<Text>(figur)) {
            texte.push_back(std::move(text));
        }
    }

    void vergiss(const Geo* figur) {
        std::erase_if(registriert, [&](const auto& eintrag) { return eintrag.second.get() == figur; });
    }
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
        verlange(eintrag != lauf.registriert.end(),
                 "a receiver was asked about a name never registered or a figure taken off the board");
        const std::shared_ptr<Geo> figur = eintrag->second;
        verlange(figur->GetX() == x && figur->GetY() == y,
                 "a receiver was given a position other than the figure's own");
        const std::uint8_t b = lauf.leser.byte();
        const bool antwort = (b & 1) != 0;
        bool entfernt = false;
        switch ((b >> 1) & 3) {
            case 1: lauf.merke(lauf.mal.NeuerText(x, y, "Treffer")); break;
            case 2: {
                std::string neu = lauf.neuerName();
                auto kreis = lauf.mal.NeuerKreisInteraktiv(shared_from_this(), neu, x, y, 3);
                lauf.registriert[neu] = kreis;
                lauf.merke(kreis);
                break;
            }
            case 3:
                verlange(lauf.mal.LoescheObjekt(figur), "a receiver could not take its own figure off the board");
                lauf.vergiss(figur.get());
                entfernt = true;
                break;
            default: break;
        }
        lauf.fragen.push_back({art, name, x, y, antwort, entfernt});
        lauf.imEmpfaenger = false;
        return antwort;
    }

    Lauf& lauf;
};

// What the surface looked like before an operation.
struct Vorher {
    std::vector<std::shared_ptr<Geo>> objekte;
    std::vector<std::shared_ptr<Verschiebbar>> klickbar;
    std::vector<std::pair<std::shared_ptr<Geo>, std::pair<std::int64_t, std::int64_t>>> positionen;
    bool dragging;
    std::shared_ptr<Verschiebbar> selektiert;
    std::int64_t dragX;
    std::int64_t dragY;
    std::optional<Zeigerereignis> dragEv;
    float zoom;
};

Vorher aufnehmen(const Flaechenseite& mal) {
    Vorher v{mal.Objekte(), mal.Klickbar(), {},           mal.Dragging(), mal.Selektiert(),
             mal.DragX(),   mal.DragY(),    mal.DragEv(), mal.Zoom()};
    for (const auto& g : v.objekte) {
        v.positionen.push_back({g, {g->GetX(), g->GetY()}});
    }
    for (const auto& e : v.klickbar) {
        v.positionen.push_back({e->Objekt, {e->Objekt->GetX(), e->Objekt->GetY()}});
    }
    return v;
}

bool aufDemBrett(const Vorher& v, const Geo* figur) {
    return std::any_of(v.objekte.begin(), v.objekte.end(), [&](const auto& o) { return o.get() == figur; }) ||
           std::any_of(v.klickbar.begin(), v.klickbar.end(), [&](const auto& e) { return e->Objekt.get() == figur; });
}

bool gleich(const std::optional<Zeigerereignis>& a, const std::optional<Zeigerereignis>& b) {
    if (a.has_value() != b.has_value()) {
        return false;
    }
    return !a || (a->X == b->X && a->Y == b->Y);
}

// Every figure stands where it stood, except beweglich, which stands at ziel.
void pruefePositionen(const Vorher& v, const Geo* beweglich, std::pair<std::int64_t, std::int64_t> ziel,
                      const char* woandersHin) {
    for (const auto& [g, pos] : v.positionen) {
        const std::pair<std::int64_t, std::int64_t> jetzt{g->GetX(), g->GetY()};
        if (g.get() == beweglich) {
            verlange(jetzt == ziel, woandersHin);
        } else {
            verlange(jetzt == pos, "a figure moved without an accepted drag step or release or a move");
        }
    }
}

void pruefeUnbewegt(const Vorher& v) { pruefePositionen(v, nullptr, {}, ""); }

// The selected figure and the grab offset are as before.
void pruefeZiehfelderGleich(const Flaechenseite& mal, const Vorher& v) {
    verlange(mal.Selektiert() == v.selektiert, "the selected figure changed outside a grab");
    verlange(mal.DragX() == v.dragX && mal.DragY() == v.dragY, "the grab offset changed outside a grab");
}

// Every drag field after an operation that grabbed nothing and took figure entfernt (none for
// nullptr) off the board: with the selected figure gone the surface is free and nothing is
// selected; otherwise everything is as before.
void pruefeAuswahl(const Flaechenseite& mal, const Vorher& v, const Geo* entfernt) {
    verlange(mal.DragX() == v.dragX && mal.DragY() == v.dragY, "the grab offset changed outside a grab");
    if (entfernt != nullptr && v.selektiert && v.selektiert->Objekt.get() == entfernt) {
        verlange(mal.Selektiert() == nullptr && !mal.Dragging() && !mal.DragEv(),
                 "the selected figure was taken off the board but the surface kept it");
        return;
    }
    verlange(mal.Selektiert() == v.selektiert, "the selected figure changed outside a grab");
    verlange(mal.Dragging() == v.dragging, "the surface changed between free and selected");
    verlange(gleich(mal.DragEv(), v.dragEv), "the remembered step changed outside a drag step");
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
    pruefeUnbewegt(v);
    if (v.dragging) {
        verlange(lauf.fragen.empty(), "the tap that frees the surface asked a receiver");
        pruefeZiehfelderGleich(lauf.mal, v);
        return;
    }
    const auto ziel = treffer(v, Brettpunkt(e.X, v.zoom), Brettpunkt(e.Y, v.zoom), true);
    if (!ziel) {
        verlange(lauf.fragen.empty(), "a tap beside every figure asked a receiver");
        pruefeAuswahl(lauf.mal, v, nullptr);
        return;
    }
    verlange(!lauf.fragen.empty(), "a tap on a figure asked nothing");
    pruefeFrage(lauf.fragen[0], 'A', *ziel);
    if (lauf.fragen[0].entfernt) {
        verlange(lauf.fragen.size() == 1, "a tap asked about a figure taken off the board when it was clicked");
    } else {
        verlange(lauf.fragen.size() == 2, "a tap on a figure asks click and release, nothing else");
        pruefeFrage(lauf.fragen[1], 'L', *ziel);
    }
    const bool entfernt = lauf.fragen.back().entfernt;
    pruefeAuswahl(lauf.mal, v, entfernt ? ziel->Objekt.get() : nullptr);
}

void ziehen(Lauf& lauf, const Vorher& v, Zeigerereignis e) {
    lauf.mal.Dragged(e);
    lauf.zugLaeuft = true;
    if (lauf.zugVerworfen) {
        verlange(lauf.fragen.empty(), "a step of a drag whose figure was taken off the board asked a receiver");
        pruefeUnbewegt(v);
        pruefeAuswahl(lauf.mal, v, nullptr);
        return;
    }
    const std::int64_t bx = Brettpunkt(e.X, v.zoom);
    const std::int64_t by = Brettpunkt(e.Y, v.zoom);
    if (v.dragging) {
        verlange(v.selektiert != nullptr, "the surface was dragging with no figure selected");
        verlange(lauf.fragen.size() == 1, "a step while selected asks the move and nothing else");
        pruefeFrage(lauf.fragen[0], 'V', *v.selektiert);
        if (lauf.fragen[0].entfernt) {
            pruefeUnbewegt(v);
            pruefeAuswahl(lauf.mal, v, v.selektiert->Objekt.get());
            lauf.zugVerworfen = true;
            return;
        }
        verlange(lauf.mal.Dragging(), "a drag step freed the surface");
        pruefeZiehfelderGleich(lauf.mal, v);
        if (lauf.fragen[0].antwort) {
            pruefePositionen(v, v.selektiert->Objekt.get(),
                             {(Breit(bx) - lauf.versatzX).begrenzt(), (Breit(by) - lauf.versatzY).begrenzt()},
                             "an accepted step put the figure elsewhere than under the pointer");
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
    if (!ziel || !lauf.fragen[0].antwort || lauf.fragen[0].entfernt) {
        pruefeAuswahl(lauf.mal, v, ziel && lauf.fragen[0].entfernt ? ziel->Objekt.get() : nullptr);
        return;
    }
    verlange(lauf.mal.Dragging() && lauf.mal.Selektiert() == ziel, "an accepted click did not select the figure");
    const std::int64_t x = ziel->Objekt->GetX();
    const std::int64_t y = ziel->Objekt->GetY();
    verlange(lauf.mal.DragX() == minusBegrenzt(bx, x) && lauf.mal.DragY() == minusBegrenzt(by, y),
             "the grab offset is not the board point minus the figure's position");
    verlange(gleich(lauf.mal.DragEv(), e), "the grabbing step was not remembered");
    lauf.versatzX = Breit(bx) - x;
    lauf.versatzY = Breit(by) - y;
}

void loslassen(Lauf& lauf, const Vorher& v) {
    lauf.mal.DragEnd();
    lauf.zugLaeuft = false;
    if (std::exchange(lauf.zugVerworfen, false) || !v.dragging) {
        verlange(lauf.fragen.empty(), "the end of a drag with no figure to place asked a receiver");
        pruefeUnbewegt(v);
        pruefeAuswahl(lauf.mal, v, nullptr);
        return;
    }
    verlange(v.selektiert != nullptr, "the surface was dragging with no figure selected");
    verlange(lauf.fragen.size() == 1, "the end of a drag asks the release and nothing else");
    pruefeFrage(lauf.fragen[0], 'L', *v.selektiert);
    if (lauf.fragen[0].entfernt) {
        pruefeUnbewegt(v);
        pruefeAuswahl(lauf.mal, v, v.selektiert->Objekt.get());
        return;
    }
    verlange(lauf.mal.Dragging(), "the end of a drag freed the surface");
    pruefeZiehfelderGleich(lauf.mal, v);
    verlange(gleich(lauf.mal.DragEv(), v.dragEv), "the end of a drag changed the remembered step");
    if (lauf.fragen[0].antwort && v.dragEv) {
        pruefePositionen(v, v.selektiert->Objekt.get(),
                         {(Breit(Brettpunkt(v.dragEv->X, v.zoom)) - lauf.versatzX).begrenzt(),
                          (Breit(Brettpunkt(v.dragEv->Y, v.zoom)) - lauf.versatzY).begrenzt()},
                         "an accepted release put the figure elsewhere than under the pointer");
    } else {
        pruefeUnbewegt(v);
    }
}

void zoomen(Lauf& lauf, const Vorher& v, float zoom) {
    lauf.mal.setzeZoom(zoom);
    verlange(lauf.mal.Zoom() == zoom, "the surface did not take the zoom");
    pruefeAuswahl(lauf.mal, v, nullptr);
    verlange(lauf.fragen.empty(), "a zoom change asked a receiver");
    pruefeUnbewegt(v);
}

// A kind of figure: 0 to 4 circle, rectangle, text, point, line placed plain, 5 to 9 registered.
int figurenart(std::uint8_t b) {
    constexpr char arten[] = "KRTPLkrtpl";
    for (int i = 0; i < 10; ++i) {
        if (b == arten[i]) {
            return i;
        }
    }
    return b % 10;
}

std::string kurzerText(Leser& leser) {
    std::string s;
    for (int n = leser.byte() % 16; n > 0; --n) {
        s += static_cast<char>(leser.byte());
    }
    return s;
}

// Places a figure of kind art % 5 with the placing operation of its kind, registered with quelle
// unless that is null, and checks that the figure given back is the one placed.
std::shared_ptr<Geo> platziere(Lauf& lauf, int art, const std::shared_ptr<Empfaenger>& quelle) {
    Leser& leser = lauf.leser;
    Flaechenseite& mal = lauf.mal;
    const std::int64_t x = leser.zahl();
    const std::int64_t y = leser.zahl();
    const std::string name = quelle ? lauf.neuerName() : "";
    std::shared_ptr<Geo> figur;
    switch (art % 5) {
        case 0: {
            const std::int64_t r = leser.zahl();
            figur = quelle ? mal.NeuerKreisInteraktiv(quelle, name, x, y, r) : mal.NeuerKreis(x, y, r);
            break;
        }
        case 1: {
            const std::int64_t b = leser.zahl();
            const std::int64_t h = leser.zahl();
            figur = quelle ? mal.NeuesRechteckInteraktiv(quelle, name, x, y, b, h) : mal.NeuesRechteck(x, y, b, h);
            break;
        }
        case 2: {
            std::string s = kurzerText(leser);
            figur =
                quelle ? mal.NeuerTextInteraktiv(quelle, name, x, y, std::move(s)) : mal.NeuerText(x, y, std::move(s));
            break;
        }
        case 3: figur = quelle ? mal.NeuerPunktInteraktiv(quelle, name, x, y) : mal.NeuerPunkt(x, y); break;
        default: {
            const std::int64_t x2 = leser.zahl();
            const std::int64_t y2 = leser.zahl();
            figur = quelle ? mal.NeueLinieInteraktiv(quelle, name, x, y, x2, y2) : mal.NeueLinie(x, y, x2, y2);
            break;
        }
    }
    verlange(figur != nullptr, "a placing operation gave back no figure");
    lauf.merke(figur);
    if (quelle) {
        const auto klickbar = mal.Klickbar();
        verlange(!klickbar.empty() && klickbar.back()->Objekt == figur && klickbar.back()->Name == name &&
                     klickbar.back()->Empfaenger == quelle,
                 "a registering operation gave back another figure than it registered");
        lauf.registriert[name] = figur;
    } else {
        const auto objekte = mal.Objekte();
        verlange(!objekte.empty() && objekte.back() == figur,
                 "a placing operation gave back another figure than it placed");
    }
    return figur;
}

// One of the figures made so far, a figure never placed, or none.
template <class Figur>
std::shared_ptr<Figur> waehle(const std::vector<std::shared_ptr<Figur>>& figuren, std::uint8_t b,
                              const std::shared_ptr<Figur>& nieGesetzt) {
    const std::size_t i = b % (figuren.size() + 2);
    if (i < figuren.size()) {
        return figuren[i];
    }
    return i == figuren.size() ? nieGesetzt : nullptr;
}

void entfernen(Lauf& lauf, const Vorher& v, const std::shared_ptr<Geo>& figur) {
    const bool drauf = figur && aufDemBrett(v, figur.get());
    const int aufrufe = lauf.raster.aufrufe;
    verlange(lauf.mal.LoescheObjekt(figur) == drauf,
             "LoescheObjekt answered other than whether the figure was on the board");
    verlange(lauf.fragen.empty(), "taking a figure off the board asked a receiver");
    pruefeUnbewegt(v);
    if (!drauf) {
        verlange(lauf.raster.aufrufe == aufrufe, "taking off a figure not on the board repainted");
        verlange(lauf.mal.Objekte() == v.objekte && lauf.mal.Klickbar() == v.klickbar,
                 "taking off a figure not on the board changed what is on it");
        pruefeAuswahl(lauf.mal, v, nullptr);
        return;
    }
    auto objekte = v.objekte;
    std::erase(objekte, figur);
    auto klickbar = v.klickbar;
    std::erase_if(klickbar, [&](const auto& e) { return e->Objekt == figur; });
    verlange(lauf.mal.Objekte() == objekte && lauf.mal.Klickbar() == klickbar,
             "taking a figure off the board took other than exactly its entries");
    pruefeAuswahl(lauf.mal, v, figur.get());
    if (v.dragging && v.selektiert->Objekt == figur && lauf.zugLaeuft) {
        lauf.zugVerworfen = true;
    }
    lauf.vergiss(figur.get());
}

void verschieben(Lauf& lauf, const Vorher& v, const std::shared_ptr<Geo>& figur, std::int64_t x, std::int64_t y) {
    const bool drauf = figur && aufDemBrett(v, figur.get());
    const std::pair<std::int64_t, std::int64_t> vorher =
        figur ? std::make_pair(figur->GetX(), figur->GetY()) : std::make_pair(std::int64_t{0}, std::int64_t{0});
    const int aufrufe = lauf.raster.aufrufe;
    verlange(lauf.mal.VerschiebeObjektNach(figur, x, y) == drauf,
             "VerschiebeObjektNach answered other than whether the figure was on the board");
    verlange(lauf.fragen.empty(), "moving a figure asked a receiver");
    pruefeAuswahl(lauf.mal, v, nullptr);
    if (drauf) {
        pruefePositionen(v, figur.get(), {x, y}, "VerschiebeObjektNach put the figure elsewhere");
        return;
    }
    pruefeUnbewegt(v);
    verlange(lauf.raster.aufrufe == aufrufe, "moving a figure not on the board repainted");
    verlange(!figur || std::make_pair(figur->GetX(), figur->GetY()) == vorher, "a figure not on the board was moved");
}

// A text far longer than the board is wide: every glyph in turn. Long enough that drawing it
// must skip what lies off the board, short enough that hit tests, which count its bytes, stay fast.
const std::string& langerText() {
    static const std::string text = [] {
        std::string s(100'000, ' ');
        for (std::size_t j = 0; j < s.size(); ++j) {
            s[j] = static_cast<char>(32 + j % 96);
        }
        return s;
    }();
    return text;
}

void umschreiben(Lauf& lauf, const Vorher& v, const std::shared_ptr<Text>& text, std::string neu) {
    const bool drauf = text && aufDemBrett(v, text.get());
    const std::string alt = text ? text->Inhalt() : "";
    const int aufrufe = lauf.raster.aufrufe;
    verlange(lauf.mal.AendereText(text, neu) == drauf,
             "AendereText answered other than whether the text was on the board");
    verlange(lauf.fragen.empty(), "retexting asked a receiver");
    verlange(!text || text->Inhalt() == (drauf ? neu : alt), "the text does not say what it should");
    verlange(drauf || lauf.raster.aufrufe == aufrufe, "retexting a text not on the board repainted");
    pruefeUnbewegt(v);
    pruefeAuswahl(lauf.mal, v, nullptr);
}

void abwischen(Lauf& lauf, const Vorher& v) {
    lauf.mal.Abwischen();
    verlange(lauf.mal.Objekte().empty() && lauf.mal.Klickbar().empty(), "wiping left a figure on the board");
    verlange(!lauf.mal.Dragging() && lauf.mal.Selektiert() == nullptr && !lauf.mal.DragEv(),
             "wiping left a gesture under way");
    verlange(lauf.fragen.empty(), "wiping asked a receiver");
    pruefeUnbewegt(v);
    if (v.dragging && lauf.zugLaeuft) {
        lauf.zugVerworfen = true;
    }
    lauf.registriert.clear();
}

// Draws every figure on the board into ziel, made blank first: the picture a full redraw gives.
void zeichneNeu(const Flaechenseite& mal, Matrix& ziel) {
    std::memset(&ziel.Punkte, 0, sizeof ziel.Punkte);
    for (const auto& o : mal.Objekte()) {
        o->Zeichnen(ziel);
    }
    for (const auto& e : mal.Klickbar()) {
        e->Objekt->Zeichnen(ziel);
    }
}

bool gleich(const Matrix& a, const Matrix& b) { return std::memcmp(&a.Punkte, &b.Punkte, sizeof a.Punkte) == 0; }

void halten(Lauf& lauf) {
    if (!lauf.gehalten) {
        zeichneNeu(lauf.mal, *lauf.eingefroren);
        lauf.aufrufeBeimHalten = lauf.raster.aufrufe;
        lauf.gehalten = true;
    }
    lauf.mal.SetZeichnen(false);
    verlange(!lauf.mal.Zeichnen(), "drawing is not held");
}

void weiter(Lauf& lauf) {
    const int aufrufe = lauf.raster.aufrufe;
    lauf.mal.SetZeichnen(true);
    verlange(lauf.mal.Zeichnen(), "drawing did not resume");
    verlange(lauf.raster.aufrufe == aufrufe + 1, "resuming drawing did not repaint exactly once");
    lauf.gehalten = false;
}

void pruefeBild(Lauf& lauf) {
    const auto ist = lauf.mal.Matrix();
    if (lauf.gehalten) {
        verlange(gleich(*ist, *lauf.eingefroren), "the picture changed while drawing was held");
        return;
    }
    zeichneNeu(lauf.mal, *lauf.soll);
    verlange(gleich(*ist, *lauf.soll), "the picture is not what drawing every figure on the board anew gives");
}

char operation(std::uint8_t b) {
    constexpr char operationen[] = "tsdezailvxwhr";
    for (const char o : std::string_view(operationen)) {
        if (b == static_cast<std::uint8_t>(o)) {
            return o;
        }
    }
    return operationen[b % 13];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    Leser leser(daten, groesse);
    Lauf lauf(leser);

    std::vector<std::shared_ptr<Empfaenger>> empfaenger;
    for (int n = 1 + leser.byte() % 3; n > 0; --n) {
        empfaenger.push_back(std::make_shared<Empfaenger>(lauf));
    }
    const auto einEmpfaenger = [&] { return empfaenger[leser.byte() % empfaenger.size()]; };
    for (int n = leser.byte() % 7; n > 0; --n) {
        const int art = figurenart(leser.byte());
        platziere(lauf, art, art >= 5 ? einEmpfaenger() : nullptr);
    }

    while (!leser.amEnde()) {
        const std::uint8_t b = leser.byte();
        const bool ungelesen = (b & 0x80) != 0;
        const char op = operation(b & 0x7F);
        const Vorher v = aufnehmen(lauf.mal);
        lauf.fragen.clear();
        switch (op) {
            case 't': {
                const float x = leser.position();
                tippen(lauf, v, {x, leser.position()});
                break;
            }
            case 's': {
                const float x = leser.position();
                lauf.mal.TappedSecondary({x, leser.position()});
                verlange(lauf.fragen.empty(), "a secondary tap asked a receiver");
                pruefeAuswahl(lauf.mal, v, nullptr);
                pruefeUnbewegt(v);
                break;
            }
            case 'd': {
                const float x = leser.position();
                ziehen(lauf, v, {x, leser.position()});
                break;
            }
            case 'e': loslassen(lauf, v); break;
            case 'z': zoomen(lauf, v, leser.zoom()); break;
            case 'a': platziere(lauf, figurenart(leser.byte()), nullptr); break;
            case 'i': {
                auto quelle = einEmpfaenger();
                platziere(lauf, figurenart(leser.byte()), quelle);
                break;
            }
            case 'l': entfernen(lauf, v, waehle<Geo>(lauf.alle, leser.byte(), NewKreis(0, 0, 5))); break;
            case 'v': {
                const auto figur = waehle<Geo>(lauf.alle, leser.byte(), NewRechteck(0, 0, 5, 5));
                const std::int64_t x = leser.zahl();
                verschieben(lauf, v, figur, x, leser.zahl());
                break;
            }
            case 'x': {
                const auto text = waehle<Text>(lauf.texte, leser.byte(), NewText(0, 10, "nie"));
                const std::uint8_t laenge = leser.byte();
                std::string neu;
                if (laenge == 255) {
                    neu = langerText();
                } else {
                    for (int n = laenge % 16; n > 0; --n) {
                        neu += static_cast<char>(leser.byte());
                    }
                }
                umschreiben(lauf, v, text, std::move(neu));
                break;
            }
            case 'w': abwischen(lauf, v); break;
            case 'h': halten(lauf); break;
            default: weiter(lauf); break;
        }
        verlange(!lauf.mal.Dragging() || lauf.mal.Selektiert() != nullptr,
                 "the surface is dragging with no figure selected");
        verlange(!lauf.gehalten || lauf.raster.aufrufe == lauf.aufrufeBeimHalten,
                 "the surface repainted while drawing was held");
        if (!ungelesen) {
            pruefeBild(lauf);
        }
    }
    pruefeBild(lauf);
    return 0;
}
