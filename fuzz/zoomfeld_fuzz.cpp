// Fuzzing the zoom field's change handler together with its write-back chain.
//
// Every input is used twice, each time on a board in its starting state:
//   1. as one text that the user puts into the field (any bytes);
//   2. as a script of edits: '\n' types the text gathered since the last edit into the field (an
//      empty one too, as when the user deletes everything); the bytes 1, 2 and 3 turn the wheel
//      away from the user, toward the user and sideways, after typing the text gathered before
//      them, if any; the rest of the input is typed at the end.
// After every edit: the board's and the surface's zoom agree (also whenever the window is
// refreshed), the zoom is the one that the rule gives and lies in the usable range, the field shows
// it with one decimal, and the chain has ended after the handler's one write-back.
// Every typed text that the parser accepts is also read with strtod, which must agree.

#include <spieltafel/spieltafel.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "brettseite.h"
#include "flaechenseite.h"
#include "zahl.h"
#include "zoom.h"

namespace {

using namespace spieltafel;

std::string lesbar(const std::string& text) {
    std::string aus;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 32 && b < 127 && b != '\\' && b != '"') {
            aus += c;
        } else {
            char puffer[8];
            std::snprintf(puffer, sizeof puffer, "\\x%02x", b);
            aus += puffer;
        }
    }
    return aus;
}

[[noreturn]] void scheitere(const char* was, const std::string& text) {
    std::fprintf(stderr, "zoomfeld_fuzz: %s; text \"%s\"\n", was, lesbar(text).c_str());
    __builtin_trap();
}

// A field with the manners of a line edit: a write notifies its handler at once, and only when
// the text differs; the user's typing sets the text and notifies.
class Feld : public Zoomfeld {
public:
    explicit Feld(Spieltafel& brett) : brett(brett) {}

    std::string text;

    void SetzeText(const std::string& neu) override {
        if (neu != text) {
            text = neu;
            MeldeAenderung(neu);
        }
    }

    void MeldeAenderung(const std::string& neu) override {
        // The change itself and the handler's write-back: the second run finds the field showing
        // what it would write, so a third run means the chain does not settle.
        if (++tiefe > 2) {
            scheitere("the write-back chain runs deeper than the change and one write-back", neu);
        }
        brett.aendereZoom(neu);
        --tiefe;
    }

    void tippe(const std::string& neu) {
        text = neu;
        MeldeAenderung(neu);
    }

private:
    Spieltafel& brett;
    int tiefe = 0;
};

// The window draws the board at the surface's zoom: by then board and surface must agree.
class Fensterzaehler : public Fenster {
public:
    explicit Fensterzaehler(const Spieltafel& brett) : brett(brett) {}
    int auffrischungen = 0;
    void AktualisiereInhalt() override {
        ++auffrischungen;
        if (brett.Zoom() != brett.Mal->Zoom()) {
            scheitere("the window is refreshed while board and surface have different zooms", "");
        }
    }

private:
    const Spieltafel& brett;
};

// One run of the rule: the zoom that the text gives at zoom z. The steps are 32-bit sums, the
// bounds are compared in 64 bits.
float regel(const std::string& text, float z) {
    const std::optional<double> kandidat = text == "plus"    ? std::optional<double>(z + 0.1F)
                                           : text == "minus" ? std::optional<double>(z - 0.1F)
                                                             : LeseZahl(text);
    return kandidat && *kandidat >= 0.1 && *kandidat < 30.0 && static_cast<float>(*kandidat) < 30.0F
               ? static_cast<float>(*kandidat)
               : z;
}

// The zoom after the handler got text while the field showed feldtext: the first run, and a second
// one when its write-back changes the field.
float erwarteterZoom(const std::string& feldtext, const std::string& text, float z) {
    z = regel(text, z);
    const std::string zurueck = ZoomText(z);
    return zurueck == feldtext ? z : regel(zurueck, z);
}

bool istLeerzeichen(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The parser against the C library's strtod in the "C" locale. Whatever the parser reads, strtod
// reads whole and to the same value (an overflow fails the parser but not strtod). Whatever strtod
// reads whole is read by the parser too, except the forms the field refuses on purpose: blanks in
// front, a "nan(...)" payload, a value too large for 64 bits.
void vergleicheMitStrtod(const std::string& text) {
    const std::optional<double> wert = LeseZahl(text);
    errno = 0;
    char* ende = nullptr;
    const double c = std::strtod(text.c_str(), &ende);
    const bool ueberlauf = errno == ERANGE && std::isinf(c);
    const bool ganzGelesen = !text.empty() && ende == text.c_str() + text.size();
    if (wert) {
        if (!ganzGelesen) {
            scheitere("the parser reads a text that strtod does not read whole", text);
        }
        const bool gleich = std::isnan(*wert) ? std::isnan(c) : (*wert == c && std::signbit(*wert) == std::signbit(c));
        if (!gleich) {
            scheitere("the parser and strtod read different values", text);
        }
    } else if (ganzGelesen && !ueberlauf && !istLeerzeichen(text.front()) && text.find('(') == std::string::npos) {
        scheitere("the parser refuses a number that strtod reads", text);
    }
}

// Checks the state after one edit. vorher is the zoom before it; getippt the typed text, if the
// edit was typing.
void pruefe(const Spieltafel& brett, const Feld& feld, float vorher, float erwartet, int auffrischungenVorher,
            const Fensterzaehler& fenster, const std::optional<std::string>& getippt) {
    const std::string& wo = getippt ? *getippt : feld.text;
    const float zoom = brett.Zoom();
    if (zoom != erwartet) {
        scheitere("the zoom is not the one that the rule gives", wo);
    }
    const float flaeche = brett.Mal->Zoom();
    if (std::memcmp(&zoom, &flaeche, sizeof zoom) != 0) {
        scheitere("board and surface have different zooms", wo);
    }
    // Never 30 or beyond, and never not-a-number.
    if (!(zoom >= 0.1 && zoom < 30.0F)) {
        scheitere("the zoom left the usable range", wo);
    }
    if (feld.text != ZoomText(zoom)) {
        scheitere("the field does not show the zoom with one decimal", wo);
    }
    // The C library's "%.1f" in the "C" locale: the same digits, an exact half going to the even one.
    char mitPrintf[32];
    std::snprintf(mitPrintf, sizeof mitPrintf, "%.1f", static_cast<double>(zoom));
    if (feld.text != mitPrintf) {
        scheitere("the field's one decimal differs from printf's", wo);
    }
    if (zoom == vorher) {
        return;
    }
    if (fenster.auffrischungen == auffrischungenVorher) {
        scheitere("the zoom changed without a refresh of the window", wo);
    }
    // A new zoom is the 32-bit value of the one-decimal text that the field shows ...
    const std::optional<double> gezeigt = LeseZahl(feld.text);
    if (gezeigt && static_cast<float>(*gezeigt) == zoom && zoom < 30.0F) {
        return;
    }
    // ... except for a typed value so close below 30 that the field shows 30.0, which the second
    // run refuses: the zoom then stays as typed.
    const std::optional<double> wert = getippt ? LeseZahl(*getippt) : std::nullopt;
    if (wert && *wert >= 0.1 && *wert < 30.0 && static_cast<float>(*wert) == zoom && feld.text == "30.0") {
        return;
    }
    scheitere("the new zoom is neither the field's one-decimal value nor the typed one", wo);
}

class Lauf {
public:
    Lauf() : feld(brett), fenster(brett) { brett.Binde(&fenster, nullptr, nullptr); }

    // Back to the state of a new board: zoom 1 in board and surface, an empty field. The handler
    // reads nothing else. It sets the zoom itself, with no field bound so that nothing is written.
    void zuruecksetzen() {
        Flaechenseite::Seite(*brett.Mal).SetzeZoomfeld(nullptr);
        brett.aendereZoom("1");
        if (brett.Zoom() != 1.0F || brett.Mal->Zoom() != 1.0F) {
            scheitere("the zoom cannot be set back to 1", "1");
        }
        feld.text.clear();
        Flaechenseite::Seite(*brett.Mal).SetzeZoomfeld(&feld);
    }

    void tippe(const std::string& text) {
        vergleicheMitStrtod(text);
        const float vorher = brett.Zoom();
        const float erwartet = erwarteterZoom(text, text, vorher);
        const int auffrischungen = fenster.auffrischungen;
        feld.tippe(text);
        pruefe(brett, feld, vorher, erwartet, auffrischungen, fenster, text);
    }

    void rolle(Scrollereignis e) {
        const float vorher = brett.Zoom();
        const float erwartet = erwarteterZoom(feld.text, e.DY > 0 ? "minus" : "plus", vorher);
        const int auffrischungen = fenster.auffrischungen;
        Flaechenseite::Seite(*brett.Mal).Scrolled(e);
        pruefe(brett, feld, vorher, erwartet, auffrischungen, fenster, std::nullopt);
    }

private:
    Brettseite brett;
    Feld feld;
    Fensterzaehler fenster;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    const std::string eingabe(reinterpret_cast<const char*>(daten), groesse);
    // One board for every run: its 200 KB picture, which the zoom never touches, costs more under
    // the address sanitizer than everything else here.
    static Lauf lauf;
    lauf.zuruecksetzen();
    lauf.tippe(eingabe);
    lauf.zuruecksetzen();
    std::string gesammelt;
    for (const char c : eingabe) {
        switch (c) {
            case '\n':
                lauf.tippe(gesammelt);
                gesammelt.clear();
                break;
            case '\x01':
            case '\x02':
            case '\x03':
                if (!gesammelt.empty()) {
                    lauf.tippe(gesammelt);
                    gesammelt.clear();
                }
                lauf.rolle(c == '\x01'   ? Scrollereignis{0, 120}
                           : c == '\x02' ? Scrollereignis{0, -120}
                                         : Scrollereignis{30, 0});
                break;
            default: gesammelt += c;
        }
    }
    if (!gesammelt.empty()) {
        lauf.tippe(gesammelt);
    }
    return 0;
}
