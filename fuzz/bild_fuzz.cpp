// Fuzzing the surface's picture: the cells it keeps up to date figure by figure, and the window's
// picture built from only the cells that changed, against the straightforward full redraw.
//
// The input is a script read from the front; once it runs out every further byte reads as 0. Each
// step is one byte; a byte that is none of these letters is taken by its value mod 33 in this order:
//   'P' 'K' 'R' 'T' 'L' 'B' 'Q' 'E'  add a plain point, circle, rectangle, text, line, filled
//                            circle, filled rectangle or figure of the program's own kind with
//                            Hinzu (the NeuerX operations of the library's kinds when bit 0 of
//                            the byte after is set)
//   'p' 'k' 'r' 't' 'l' 'b' 'q' 'e'  the same registered, with a receiver
//         (each reads its values; then one byte: bit 1 keeps the figure held by the script, which
//         then may change it; else the script lets go of it at once)
//   'x' remove a held figure    'v' move one with VerschiebeObjektNach   's' SetX / SetY, no redraw
//   'f' change a held figure's size (radius, width, height, second end, form) directly
//   'a' AendereText             'g' let go of a held figure
//   'o' take the lists (Objekte), change or remove the n-th figure through them, let go again
//   'w' Abwischen  'h' StoppeZeichnen / StarteZeichnen  'A' AlleZeichnen  'N' NeuZeichen
//   'd' drag step  'u' end of a drag  'z' zoom  'm' take the matrix as a reader and keep it
//   'c' check now  'G' a new raster size (starting at 160 x 203)
// A held figure is chosen by one byte mod the number held. A number (coordinate) is read by a
// selector byte mod 4: 0 a byte plus 2 times a byte (mostly on the board), 1 a 16-bit value,
// 2 the least or the largest 64-bit value plus or minus a byte, 3 eight bytes little-endian.
// A receiver answers from the next byte when asked: bit 0 the answer; bit 1 adds a plain text at
// the figure, bit 2 registers a new circle there, as a program may from within its answer.
//
// At 'c' and at the end: the surface's cells are what the model of the drawing rules gives, where
// a full redraw is ZeichneVollIn (every figure as it is now, from blank): plain figures added
// are drawn on top at once, registrations, moves, removals, retexts, accepted drag steps and drag
// ends and resuming drawing ask for a full redraw, carried out when the cells are next read (or when
// drawing is held). The
// window's picture, brought up to date from the changed cells alone, equals the picture built
// anew from those cells, and every pixel that changed since the last check lies in the box the
// update gave. A matrix taken by a reader never changes.

#include <spieltafel/spieltafel.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "bild.h"
#include "flaechenseite.h"
#include "fuzzlesen.h"

namespace spieltafel::fuzz {
const char* const Ziel = "bild_fuzz";
}  // namespace spieltafel::fuzz

namespace {

using namespace spieltafel;

using fuzz::scheitere;
using fuzz::verlange;

class Leser : public fuzz::Bytes {
public:
    using Bytes::Bytes;

    std::int64_t zahl() {
        switch (byte() % 4) {
            case 0: {
                const std::int64_t a = byte();
                return a + 2 * std::int64_t{byte()} - 20;
            }
            case 1: return static_cast<std::int16_t>(bytes(2));
            case 2: {
                const std::uint8_t b = byte();
                return (b & 1) != 0 ? std::numeric_limits<std::int64_t>::max() - (b >> 1)
                                    : std::numeric_limits<std::int64_t>::min() + (b >> 1);
            }
            default: return static_cast<std::int64_t>(bytes(8));
        }
    }

    // A small size: mostly a few cells, now and then one far beyond the board.
    std::int64_t groesse() {
        const std::uint8_t b = byte();
        if (b >= 250) {
            return zahl();
        }
        return static_cast<std::int64_t>(b % 64) - 4;
    }

    float position() { return static_cast<float>(bytes(2) % 1200) / 2.0F - 100.0F; }
};

// A figure of the program's own kind: a few cells around (X, Y) and their mirror image on the other
// side of the board, in a form that the script can change without the board knowing.
class Eigenfigur : public Punkt {
public:
    Eigenfigur(std::int64_t x, std::int64_t y, std::int64_t form) : Punkt(x, y), form(form) {}

    std::atomic<std::int64_t> form;

    void Zeichnen(Matrix& m) const override {
        const std::int64_t x = GetX();
        const std::int64_t y = GetY();
        const std::int64_t f = form.load();
        if (x < -1000 || x > 1000 || y < -1000 || y > 1000) {
            return;
        }
        for (std::int64_t i = 0; i < (f & 7); ++i) {
            m.setzePunkt(x + i, y + (f >> 3) % 5);
        }
        m.setzePunkt(BrettBreite - 1 - x, BrettHoehe - 1 - y);
    }
};

// The model of the drawing rules: the cells a reader must see.
struct Modell {
    Matrix zellen;
    bool ausstehend = false;
    bool an = true;
};

struct Lauf {
    explicit Lauf(Leser& leser) : leser(leser) {}

    Leser& leser;
    Flaechenseite mal;
    Modell modell;
    std::vector<std::shared_ptr<Geo>> gehalten;
    int namen = 0;
    // Whether a receiver answered true during the current step.
    bool zugestimmt = false;

    void neuZeichnen(bool erzwungen = false) {
        if (erzwungen) {
            modell.an = true;
        }
        if (modell.an) {
            modell.ausstehend = true;
        }
    }

    void obenauf(const Geo& figur) {
        if (modell.an && !modell.ausstehend) {
            figur.Zeichnen(modell.zellen);
        }
    }

    // A reader sees the cells: a redraw asked for is carried out now.
    void gelesen() {
        if (modell.ausstehend) {
            modell.zellen = basis();
            mal.ZeichneVollIn(modell.zellen);
            modell.ausstehend = false;
        }
    }
};

class Empfaenger : public MausInterface, public std::enable_shared_from_this<Empfaenger> {
public:
    explicit Empfaenger(Lauf& lauf) : lauf(lauf) {}

    bool MitMausAngeklickt(const std::string&, std::int64_t x, std::int64_t y) override { return frage(x, y); }
    bool MitMausLosgelassen(const std::string&, std::int64_t x, std::int64_t y) override { return frage(x, y); }
    bool MitMausVerschoben(const std::string&, std::int64_t x, std::int64_t y) override { return frage(x, y); }

private:
    bool frage(std::int64_t x, std::int64_t y) {
        const std::uint8_t b = lauf.leser.byte();
        if ((b & 2) != 0) {
            const auto text = lauf.mal.NeuerText(x, y, "Treffer");
            lauf.obenauf(*text);
        }
        if ((b & 4) != 0) {
            lauf.mal.NeuerKreisInteraktiv(shared_from_this(), "n" + std::to_string(lauf.namen++), x, y, 3);
            lauf.neuZeichnen();
        }
        const bool antwort = (b & 1) != 0;
        lauf.zugestimmt = lauf.zugestimmt || antwort;
        return antwort;
    }

    Lauf& lauf;
};

class StillesRaster : public Raster {
public:
    void Auffrischen() override {}
};

std::shared_ptr<Geo> neueFigur(Leser& leser, char art) {
    const std::int64_t x = leser.zahl();
    const std::int64_t y = leser.zahl();
    switch (art) {
        case 'P': return std::make_shared<Punkt>(x, y);
        case 'K': return NewKreis(x, y, leser.groesse());
        case 'R': {
            const std::int64_t b = leser.groesse();
            return NewRechteck(x, y, b, leser.groesse());
        }
        case 'T': {
            std::string s;
            for (int n = leser.byte() % 12; n > 0; --n) {
                s += static_cast<char>(leser.byte());
            }
            return NewText(x, y, std::move(s));
        }
        case 'L': return NewLinie(x, y, leser.zahl(), leser.zahl());
        case 'B': return NewVollkreis(x, y, leser.groesse());
        case 'Q': {
            const std::int64_t b = leser.groesse();
            return NewVollrechteck(x, y, b, leser.groesse());
        }
        default: return std::make_shared<Eigenfigur>(x, y, leser.byte());
    }
}

// Adds a plain figure, through the NeuerX operation of its kind when asked to.
std::shared_ptr<Geo> hinzu(Lauf& lauf, const std::shared_ptr<Geo>& figur, bool ueberNeu) {
    if (!ueberNeu) {
        lauf.mal.Hinzu(figur);
        return figur;
    }
    Flaechenseite& mal = lauf.mal;
    if (auto k = std::dynamic_pointer_cast<Vollkreis>(figur))
        return mal.NeuerVollkreis(k->GetX(), k->GetY(), k->Radius);
    if (auto r = std::dynamic_pointer_cast<Vollrechteck>(figur))
        return mal.NeuesVollrechteck(r->GetX(), r->GetY(), r->Breite, r->Hoehe);
    if (auto k = std::dynamic_pointer_cast<Kreis>(figur)) return mal.NeuerKreis(k->GetX(), k->GetY(), k->Radius);
    if (auto r = std::dynamic_pointer_cast<Rechteck>(figur))
        return mal.NeuesRechteck(r->GetX(), r->GetY(), r->Breite, r->Hoehe);
    if (auto t = std::dynamic_pointer_cast<Text>(figur)) return mal.NeuerText(t->GetX(), t->GetY(), t->Inhalt());
    if (auto l = std::dynamic_pointer_cast<Linie>(figur))
        return mal.NeueLinie(l->GetX(), l->GetY(), l->X2.load(), l->Y2.load());
    const Geo& g = *figur;
    if (typeid(g) == typeid(Punkt)) return mal.NeuerPunkt(figur->GetX(), figur->GetY());
    mal.Hinzu(figur);
    return figur;
}

void aendereGroesse(Leser& leser, Geo& figur) {
    if (auto* k = dynamic_cast<Kreis*>(&figur)) {
        k->Radius = leser.groesse();
    } else if (auto* r = dynamic_cast<Rechteck*>(&figur)) {
        r->Breite = leser.groesse();
        r->Hoehe = leser.groesse();
    } else if (auto* l = dynamic_cast<Linie*>(&figur)) {
        l->X2 = leser.zahl();
        l->Y2 = leser.zahl();
    } else if (auto* e = dynamic_cast<Eigenfigur*>(&figur)) {
        e->form = leser.byte();
    }
}

// The window's side: a picture brought up to date from the changed cells, as the board view does.
struct Ansicht {
    Bildbauer bauer;
    int breite = 160;
    int hoehe = 203;
    std::vector<std::uint32_t> bild;
    bool ganzNeu = true;
    std::vector<std::shared_ptr<const Matrix>> leser;
    std::vector<Matrix> gelesen;
};

void pruefe(Lauf& lauf, Ansicht& fenster) {
    // The picture's update reads the cells first, as the window does.
    const std::size_t pixel = static_cast<std::size_t>(fenster.breite) * static_cast<std::size_t>(fenster.hoehe);
    const std::vector<std::uint32_t> vorher = fenster.bild;
    fenster.bild.resize(pixel);
    const Bildkasten kasten = fenster.bauer.Aktualisiere(lauf.mal, fenster.breite, fenster.hoehe, fenster.bild.data(),
                                                         static_cast<std::size_t>(fenster.breite), fenster.ganzNeu);
    lauf.gelesen();
    Matrix zellen;
    lauf.mal.KopiereZellen(zellen);
    verlange(zellen == lauf.modell.zellen, "the cells differ from what the drawing rules and a full redraw give");
    std::vector<std::uint32_t> neu(pixel);
    Bildbauer().Baue(Bildstand{std::make_shared<const Matrix>(lauf.modell.zellen), lauf.mal.Zoom()}, fenster.breite,
                     fenster.hoehe, neu.data(), static_cast<std::size_t>(fenster.breite));
    verlange(fenster.bild == neu, "the picture brought up to date differs from the picture built anew");
    if (!fenster.ganzNeu) {
        // Row by row, the parts left and right of the box and the rows above and below it.
        const auto breite = static_cast<std::size_t>(fenster.breite);
        const auto gleich = [&](std::size_t von, std::size_t bis) {
            return std::equal(vorher.begin() + static_cast<std::ptrdiff_t>(von),
                              vorher.begin() + static_cast<std::ptrdiff_t>(bis),
                              neu.begin() + static_cast<std::ptrdiff_t>(von));
        };
        for (int yy = 0; yy < fenster.hoehe; ++yy) {
            const std::size_t anfang = static_cast<std::size_t>(yy) * breite;
            const bool zeileImKasten = !kasten.leer() && yy >= kasten.Y && yy < kasten.Y + kasten.Hoehe;
            const bool aussen =
                zeileImKasten ? gleich(anfang, anfang + static_cast<std::size_t>(kasten.X)) &&
                                    gleich(anfang + static_cast<std::size_t>(kasten.X + kasten.Breite), anfang + breite)
                              : gleich(anfang, anfang + breite);
            verlange(aussen, "a pixel changed outside the box the update gave");
        }
    }
    fenster.ganzNeu = false;
    for (std::size_t i = 0; i < fenster.leser.size(); ++i) {
        verlange(*fenster.leser[i] == fenster.gelesen[i], "a matrix taken by a reader changed");
    }
}

char schritt(std::uint8_t b) {
    constexpr std::string_view schritte = "PKRTLBQEpkrtlbqexvsfagowhANduzmcG";
    if (schritte.find(static_cast<char>(b)) != std::string_view::npos) {
        return static_cast<char>(b);
    }
    return schritte[b % schritte.size()];
}

std::shared_ptr<Geo>* gehaltene(Lauf& lauf) {
    const std::uint8_t b = lauf.leser.byte();
    if (lauf.gehalten.empty()) {
        return nullptr;
    }
    return &lauf.gehalten[b % lauf.gehalten.size()];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    Leser leser(daten, groesse);
    Lauf lauf(leser);
    StillesRaster raster;
    lauf.mal.SetzeRaster(&raster);
    Ansicht fenster;
    const auto empfaenger = std::make_shared<Empfaenger>(lauf);

    while (!leser.amEnde()) {
        const char s = schritt(leser.byte());
        lauf.zugestimmt = false;
        switch (s) {
            case 'P':
            case 'K':
            case 'R':
            case 'T':
            case 'L':
            case 'B':
            case 'Q':
            case 'E': {
                const bool ueberNeu = (leser.byte() & 1) != 0;
                auto figur = hinzu(lauf, neueFigur(leser, s), ueberNeu);
                lauf.obenauf(*figur);
                if ((leser.byte() & 2) != 0) lauf.gehalten.push_back(std::move(figur));
                break;
            }
            case 'p':
            case 'k':
            case 'r':
            case 't':
            case 'l':
            case 'b':
            case 'q':
            case 'e': {
                auto figur = neueFigur(leser, static_cast<char>(s - 'a' + 'A'));
                lauf.mal.NeuesElementHinzu(empfaenger, "f" + std::to_string(lauf.namen++), figur);
                lauf.neuZeichnen();
                if ((leser.byte() & 2) != 0) lauf.gehalten.push_back(std::move(figur));
                break;
            }
            case 'x': {
                if (auto* f = gehaltene(lauf); f != nullptr && lauf.mal.LoescheObjekt(*f)) lauf.neuZeichnen();
                break;
            }
            case 'v': {
                auto* f = gehaltene(lauf);
                const std::int64_t x = leser.zahl();
                const std::int64_t y = leser.zahl();
                if (f != nullptr && lauf.mal.VerschiebeObjektNach(*f, x, y)) lauf.neuZeichnen();
                break;
            }
            case 's': {
                auto* f = gehaltene(lauf);
                const std::int64_t x = leser.zahl();
                const std::int64_t y = leser.zahl();
                if (f != nullptr) {
                    (*f)->SetX(x);
                    (*f)->SetY(y);
                }
                break;
            }
            case 'f': {
                if (auto* f = gehaltene(lauf)) aendereGroesse(leser, **f);
                break;
            }
            case 'a': {
                auto* f = gehaltene(lauf);
                std::string neu;
                for (int n = leser.byte() % 12; n > 0; --n) neu += static_cast<char>(leser.byte());
                if (f == nullptr) break;
                if (auto t = std::dynamic_pointer_cast<Text>(*f); t && lauf.mal.AendereText(t, neu)) lauf.neuZeichnen();
                break;
            }
            case 'g': {
                const std::uint8_t b = leser.byte();
                if (!lauf.gehalten.empty()) lauf.gehalten.erase(lauf.gehalten.begin() + b % lauf.gehalten.size());
                break;
            }
            case 'o': {
                const std::uint8_t wie = leser.byte();
                const std::uint8_t welche = leser.byte();
                const std::int64_t x = leser.zahl();
                const std::int64_t y = leser.zahl();
                auto liste = lauf.mal.Objekte();
                if ((wie & 1) != 0) {
                    for (const auto& v : lauf.mal.Klickbar()) liste.push_back(v->Objekt);
                }
                if (liste.empty()) break;
                const auto& f = liste[welche % liste.size()];
                switch (wie / 2 % 3) {
                    case 0:
                        f->SetX(x);
                        f->SetY(y);
                        break;
                    case 1:
                        if (lauf.mal.LoescheObjekt(f)) lauf.neuZeichnen();
                        break;
                    default: aendereGroesse(leser, *f); break;
                }
                break;
            }
            case 'w':
                lauf.mal.Abwischen();
                lauf.neuZeichnen();
                break;
            case 'h': {
                const bool an = (leser.byte() & 1) != 0;
                lauf.mal.SetZeichnen(an);
                if (an) {
                    lauf.neuZeichnen(true);
                } else {
                    // Holding carries out a redraw still pending, so that what changes while drawing
                    // is held never shows.
                    lauf.gelesen();
                    lauf.modell.an = false;
                }
                break;
            }
            case 'A':
                lauf.mal.AlleZeichnen();
                if (!lauf.modell.ausstehend) lauf.mal.ZeichneVollIn(lauf.modell.zellen);
                break;
            case 'N':
                lauf.mal.NeuZeichen();
                lauf.neuZeichnen(true);
                break;
            case 'd': {
                const float x = leser.position();
                lauf.mal.Dragged({x, leser.position()});
                if (lauf.zugestimmt) lauf.neuZeichnen();
                break;
            }
            case 'u':
                lauf.mal.DragEnd();
                if (lauf.zugestimmt) lauf.neuZeichnen();
                break;
            case 'z': {
                const std::uint8_t b = leser.byte();
                lauf.mal.setzeZoom(b == 0 ? 0.1F : static_cast<float>(0.1 + b * (4.9 / 255.0)));
                break;
            }
            case 'm':
                fenster.leser.push_back(lauf.mal.Matrix());
                lauf.gelesen();
                fenster.gelesen.push_back(*fenster.leser.back());
                verlange(fenster.gelesen.back() == lauf.modell.zellen, "a reader's matrix differs from the model");
                break;
            case 'G': {
                // Small rasters keep the fuzzer fast; the larger ones reach past the board's far edges.
                const std::uint8_t b = leser.byte();
                const int breiten[] = {97, 160, 420, 1 + leser.byte() * 3};
                const int hoehen[] = {121, 203, 517, 1 + leser.byte() * 3};
                fenster.breite = breiten[b % 4];
                fenster.hoehe = hoehen[b % 4];
                fenster.ganzNeu = true;
                break;
            }
            default: pruefe(lauf, fenster); break;
        }
    }
    pruefe(lauf, fenster);
    return 0;
}
