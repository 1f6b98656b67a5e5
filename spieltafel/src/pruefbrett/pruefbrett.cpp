#include <spieltafel/pruefbrett.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <numeric>
#include <stdexcept>
#include <thread>
#include <typeinfo>

#include "aufsicht.h"
#include "ausgabefang.h"
#include "bild.h"
#include "breit.h"
#include "eingabe.h"
#include "faedenregeln.h"
#include "flaechenseite.h"
#include "pruefuhr.h"
#include "skript.h"
#include "stoppuhr.h"
#include "zufall.h"

namespace spieltafel {

namespace {

using namespace std::chrono_literals;

// How long the test board waits in real time for the program to settle before it gives up.
constexpr std::chrono::milliseconds geduld = 10s;
// The board region of the window, in logical units: the board and the rows below it down to the
// control row.
constexpr int regionBreite = 400;
constexpr int regionHoehe = 510;

// A label of the control row that keeps its text.
class Etikett : public Beschriftung {
public:
    explicit Etikett(std::string anfang) : text(std::move(anfang)) {}
    void SetzeText(const std::string& neu) override {
        const Halter lock(sperre);
        text = neu;
    }
    [[nodiscard]] std::string Text() const {
        const Halter lock(sperre);
        return text;
    }

private:
    mutable Sperre sperre;
    std::string text SPIELTAFEL_GUARDED_BY(sperre);
};

// The window as the board sees it: the zoom handler's chains run one at a time, each on the thread
// that started it, and the picture is built when a test asks for it.
class Ersatzfenster : public Fenster {
public:
    void AktualisiereInhalt() override {}
    void Poste(std::function<void()> arbeit) override {
        std::lock_guard lock(sperre);
        arbeit();
    }
    // Taken again by a chain that Poste runs: a recursive lock, which the thread-safety analysis
    // does not model, so neither it nor the field's text it guards is annotated.
    std::recursive_mutex sperre;
};

// The zoom field: a text whose every change goes to the board's zoom handler, like the real one.
class Ersatzfeld : public Zoomfeld {
public:
    Ersatzfeld(Brettseite& brett, Ersatzfenster& fenster) : brett(brett), fenster(fenster) {}
    void SetzeText(const std::string& neu) override {
        {
            std::lock_guard lock(fenster.sperre);
            if (neu == text) {
                return;
            }
            text = neu;
        }
        // As a field's change signal does: after the change, on the thread that made it.
        brett.aendereZoom(neu);
    }
    void MeldeAenderung(const std::string& neu) override { brett.aendereZoom(neu); }
    [[nodiscard]] std::string Text() {
        std::lock_guard lock(fenster.sperre);
        return text;
    }

private:
    Brettseite& brett;
    Ersatzfenster& fenster;
    std::string text;
};

unsigned knopfVon(Maustaste t) {
    switch (t) {
        case Maustaste::Rechts: return RechterKnopf;
        case Maustaste::Mitte: return MittlererKnopf;
        case Maustaste::Links: break;
    }
    return LinkerKnopf;
}

std::string pbm(int breite, int hoehe, const std::function<bool(int, int)>& schwarz) {
    std::string text = "P1\n" + std::to_string(breite) + " " + std::to_string(hoehe) + "\n";
    for (int y = 0; y < hoehe; ++y) {
        for (int x = 0; x < breite; ++x) {
            text += schwarz(x, y) ? '1' : '0';
            text += x + 1 < breite ? ' ' : '\n';
        }
    }
    return text;
}

// The kinds of figures the test board tells apart, by their exact class: a class of the program's
// own, also one derived from a kind of the library, draws as its code says and is "eigen", as the
// board itself treats it. The one table of kinds; a new kind is one more row.
struct Figurenart {
    const std::type_info& typ;
    const char* name;
};
const Figurenart figurenarten[] = {
    {typeid(Punkt), "punkt"},         {typeid(Linie), "linie"}, {typeid(Rechteck), "rechteck"},
    {typeid(Kreis), "kreis"},         {typeid(Text), "text"},   {typeid(Vollrechteck), "vollrechteck"},
    {typeid(Vollkreis), "vollkreis"},
};
constexpr const char* eigeneArt = "eigen";

// The box of the cells a figure of the program's own kind draws on the board (empty when none).
Zellkasten gezeichneterKasten(const Geo& g) {
    auto m = std::make_unique<Matrix>();
    g.Zeichnen(*m);
    Zellkasten kasten;
    for (std::int64_t x = 0; x < BrettBreite; ++x) {
        for (std::int64_t y = 0; y < BrettHoehe; ++y) {
            if (m->Gesetzt(x, y)) kasten.Vereinige({x, y, x, y});
        }
    }
    return kasten;
}

Figurangabe beschreibe(const Geo& g) {
    Figurangabe f;
    f.X = g.GetX();
    f.Y = g.GetY();
    f.MitteX = f.X;
    f.MitteY = f.Y;
    f.Art = eigeneArt;
    for (const Figurenart& art : figurenarten) {
        if (typeid(g) == art.typ) f.Art = art.name;
    }
    // The library's own kinds are read field by field; they run no code of the program.
    if (f.Art == "kreis" || f.Art == "vollkreis") {
        const std::int64_t r = static_cast<const Kreis&>(g).Radius;
        f.Breite = f.Hoehe = 2 * r;
        f.MitteX = f.X + r;
        f.MitteY = f.Y + r;
    } else if (f.Art == "rechteck" || f.Art == "vollrechteck") {
        const auto& rechteck = static_cast<const Rechteck&>(g);
        f.Breite = rechteck.Breite;
        f.Hoehe = rechteck.Hoehe;
        f.MitteX = f.X + f.Breite / 2;
        f.MitteY = f.Y + f.Hoehe / 2;
    } else if (f.Art == "linie") {
        const auto& linie = static_cast<const Linie&>(g);
        const std::int64_t x2 = linie.X2.load();
        const std::int64_t y2 = linie.Y2.load();
        f.Breite = x2 > f.X ? x2 - f.X : f.X - x2;
        f.Hoehe = y2 > f.Y ? y2 - f.Y : f.Y - y2;
        f.MitteX = std::midpoint(f.X, x2);
        f.MitteY = std::midpoint(f.Y, y2);
    } else if (f.Art == "text") {
        const auto& text = static_cast<const Text&>(g);
        f.Inhalt = text.Inhalt();
        const std::int64_t laenge = Textlaenge(f.Inhalt);
        f.Breite = laenge > 0 ? laenge - 1 : 0;
        f.Hoehe = 7;
        // The band of glyphs: the eight rows above Y.
        f.MitteX = f.X + f.Breite / 2;
        f.MitteY = f.Y - 5;
    } else if (f.Art == eigeneArt) {
        const Zellkasten kasten = gezeichneterKasten(g);
        if (!kasten.Leer()) {
            f.Breite = kasten.X1 - kasten.X0;
            f.Hoehe = kasten.Y1 - kasten.Y0;
            f.MitteX = std::midpoint(kasten.X0, kasten.X1);
            f.MitteY = std::midpoint(kasten.Y0, kasten.Y1);
        }
    }
    return f;
}

// Where the pointer presses to act on a figure: its centre, or where the centre does not hit it,
// the nearest cell that does (looked for ring by ring, a few cells out); the centre when none.
Brettstelle angriffspunkt(const Geo& g, const Figurangabe& f) {
    constexpr std::int64_t weitesterRing = 16;
    for (std::int64_t ring = 0; ring <= weitesterRing; ++ring) {
        for (std::int64_t dy = -ring; dy <= ring; ++dy) {
            for (std::int64_t dx = -ring; dx <= ring; ++dx) {
                const bool aufDemRing = dx == -ring || dx == ring || dy == -ring || dy == ring;
                if (aufDemRing && g.IstEnthalten(f.MitteX + dx, f.MitteY + dy)) {
                    return {f.MitteX + dx, f.MitteY + dy};
                }
            }
        }
    }
    return {f.MitteX, f.MitteY};
}

}  // namespace

std::string BrettAlsPbm(const Malflaeche& mal) {
    const Bildstand stand = Flaechenseite::Seite(mal).Aufnahme();
    return pbm(BrettBreite, BrettHoehe, [&](int x, int y) { return stand.Matrix->Gesetzt(x, y) || IstRahmen(x, y); });
}

struct Pruefbrett::Innen {
    std::shared_ptr<Pruefuhr> uhr = std::make_shared<Pruefuhr>();
    std::unique_ptr<Ausgabefang> ausgabe = FangeAusgabe();
    std::unique_ptr<Brettseite> brett = std::make_unique<Brettseite>(uhr);
    Ersatzfenster fenster;
    Etikett zeit{"0000"};
    Etikett titel{"Spieltafel"};
    Ersatzfeld feld{*brett, fenster};
    std::unique_ptr<Eingabe> eingabe = std::make_unique<Eingabe>(brett->Mal);
    Sperre spurSperre;
    std::vector<std::string> spur SPIELTAFEL_GUARDED_BY(spurSperre);
    unsigned gehalten = KeinKnopf;
    Sperre endeSperre;
    std::condition_variable endeSignal;
    bool programmZuEnde SPIELTAFEL_GUARDED_BY(endeSperre) = false;

    ~Innen() {
        // The event thread may still hold the surface; it must no longer reach this object's parts.
        Flaechenseite::Seite(*brett->Mal).SetzeZoomfeld(nullptr);
        Flaechenseite::Seite(*brett->Mal).SetzeSpur({});
        brett->Binde(nullptr, nullptr, nullptr);
    }

    // Closes the board and waits a while for the program function to end.
    // Closes the board and waits a while for the program function and for a receiver still running
    // on the event thread (closing wakes both from Pause) to end: neither may use the board after.
    bool schliesse() {
        brett->Schliessen();
        eingabe->Beende();
        const bool eingabeZuEnde = eingabe->WarteAufEnde(5s);
        Halter lock(endeSperre);
        return endeSignal.wait_for(lock.nativ(), 5s, [&]() SPIELTAFEL_REQUIRES(endeSperre) {
            return programmZuEnde;
        }) && eingabeZuEnde;
    }

    void warte() {
        if (!uhr->WarteAufRuhe(geduld)) {
            throw std::runtime_error(
                "the test board's program did not come to rest within 10 s (a loop without Pause?)");
        }
    }

    // Hands one event to the event thread as busy work and waits until it and all it caused rest.
    void gib(const std::function<void(Eingabe&)>& ereignis) {
        uhr->Beginne();
        ereignis(*eingabe);
        eingabe->Stelle([u = uhr](Malflaeche&) { u->Beende(); });
        warte();
    }

    [[nodiscard]] Zeigerknopf zeiger(Ort ort, unsigned knopf) const {
        const double zoom = brett->Zoom();
        const double x = ort.ImFenster ? ort.X : (ort.X + 0.5) * zoom;
        const double y = ort.ImFenster ? ort.Y : (ort.Y + 0.5) * zoom;
        return Zeigerknopf{static_cast<float>(x), static_cast<float>(y), knopf, gehalten};
    }
};

Pruefbrett::Pruefbrett(std::function<void(Spieltafel&)> programm, std::int64_t saat)
    : innen(std::make_shared<Innen>()) {
    SaeZufall(saat);
    Innen& i = *innen;
    i.brett->Binde(&i.fenster, &i.zeit, &i.titel);
    Flaechenseite::Seite(*i.brett->Mal).SetzeZoomfeld(&i.feld);
    Flaechenseite::Seite(*i.brett->Mal).SetzeSpur([&i](const std::string& zeile) {
        const Halter lock(i.spurSperre);
        i.spur.push_back(zeile);
    });
    i.brett->Oeffnen();
    i.eingabe->SetzeGroesse(regionBreite, regionHoehe);
    // The event thread counts as the program's: a receiver that pauses is waited for like the
    // program function.
    i.eingabe->Stelle([u = i.uhr](Malflaeche&) { u->ZaehleMich(Faden::Empfaenger); });
    i.uhr->Beginne();
    // The thread holds the board's parts itself: a program that ignores the board's closing keeps
    // them, and the test goes on without it.
    std::thread([geteilt = innen, f = std::move(programm)] {
        Innen& j = *geteilt;
        j.uhr->ZaehleMich(Faden::Programm);
        if (f) {
            try {
                f(*j.brett);
            } catch (...) {
                MeldeAusnahme("the program function");
            }
        }
        j.uhr->Beende();
        const Halter lock(j.endeSperre);
        j.programmZuEnde = true;
        j.endeSignal.notify_all();
    }).detach();
    try {
        i.warte();
    } catch (...) {
        i.schliesse();
        throw;
    }
}

Pruefbrett::~Pruefbrett() { innen->schliesse(); }

Spieltafel& Pruefbrett::Brett() { return *innen->brett; }

void Pruefbrett::Vergehen(std::int64_t ms) {
    if (ms < 0 || ms > LaengsterSchritt) {
        throw std::out_of_range("Vergehen(" + std::to_string(ms) + "): the clock goes forward from 0 to " +
                                std::to_string(LaengsterSchritt) + " ms (one hour) at a time");
    }
    // Both at most 2^40: the sum cannot overflow, and neither can a Pause's end beyond it.
    if (Zeit() + ms > LaengsteZeit) {
        throw std::out_of_range("Vergehen(" + std::to_string(ms) + "): the test board's clock stops at " +
                                std::to_string(LaengsteZeit) + " ms");
    }
    if (!innen->uhr->Vergehen(std::chrono::milliseconds(ms), geduld)) {
        throw std::runtime_error("the test board's program did not come to rest within 10 s (a loop without Pause?)");
    }
}

std::int64_t Pruefbrett::Zeit() const { return innen->uhr->Vergangen().count(); }

std::int64_t Pruefbrett::Pausen() const { return innen->uhr->Pausen().Programm; }

std::int64_t Pruefbrett::PausenDerEmpfaenger() const { return innen->uhr->Pausen().Empfaenger; }

void Pruefbrett::Druecke(Ort ort, Maustaste taste) {
    const unsigned knopf = knopfVon(taste);
    innen->gehalten |= knopf;
    const Zeigerknopf e = innen->zeiger(ort, knopf);
    innen->gib([&](Eingabe& ein) { ein.Gedrueckt(e); });
}

void Pruefbrett::Bewege(Ort ort) {
    const Zeigerknopf e = innen->zeiger(ort, KeinKnopf);
    innen->gib([&](Eingabe& ein) { ein.Bewegt(e); });
}

void Pruefbrett::LasseLos(Ort ort, Maustaste taste) {
    const unsigned knopf = knopfVon(taste);
    innen->gehalten &= ~knopf;
    const Zeigerknopf e = innen->zeiger(ort, knopf);
    innen->gib([&](Eingabe& ein) { ein.Losgelassen(e); });
}

void Pruefbrett::Tippe(Ort ort, Maustaste taste) {
    Druecke(ort, taste);
    LasseLos(ort, taste);
}

void Pruefbrett::Ziehe(const std::vector<Ort>& weg, Maustaste taste) {
    if (weg.empty()) {
        return;
    }
    Druecke(weg.front(), taste);
    for (std::size_t n = 1; n < weg.size(); ++n) {
        Bewege(weg[n]);
    }
    LasseLos(weg.back(), taste);
}

void Pruefbrett::Rad(int schritte) {
    const float richtung = schritte > 0 ? -120.0F : 120.0F;
    // In 64 bits, as the absolute value of the smallest int is no int.
    const std::int64_t anzahl = std::min<std::int64_t>(std::abs(std::int64_t{schritte}), 1000);
    for (std::int64_t n = 0; n < anzahl; ++n) {
        innen->gib([&](Eingabe& ein) { ein.Scrolled(Scrollereignis{0, richtung}); });
    }
}

void Pruefbrett::TasteRunter(const std::string& name) {
    Flaechenseite::Seite(*innen->brett->Mal).HalteTaste(name, true);
    innen->gib([&](Eingabe& ein) { ein.Taste(Tastenereignis{name}); });
}

void Pruefbrett::TasteHoch(const std::string& name) {
    Flaechenseite::Seite(*innen->brett->Mal).HalteTaste(name, false);
}

void Pruefbrett::Taste(const std::string& name) {
    TasteRunter(name);
    TasteHoch(name);
}

void Pruefbrett::TippeInsZoomfeld(const std::string& text) {
    for (const char zeichen : text) {
        innen->feld.SetzeText(innen->feld.Text() + zeichen);
    }
}

void Pruefbrett::LeereZoomfeld() { innen->feld.SetzeText(""); }

void Pruefbrett::AendereZoomfeld(const std::string& text) { innen->feld.SetzeText(text); }

std::string Pruefbrett::Bild(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) const {
    // The size in 128 bits: x1 - x0 of two far ends is no 64-bit number.
    constexpr std::int64_t groessteSeite = 10000;
    const Breit breite = Breit(x1) - x0 + 1;
    const Breit hoehe = Breit(y1) - y0 + 1;
    if (breite > Breit(groessteSeite) || hoehe > Breit(groessteSeite)) {
        throw std::out_of_range("Bild(" + std::to_string(x0) + ", " + std::to_string(y0) + ", " + std::to_string(x1) +
                                ", " + std::to_string(y1) + "): a region is at most " + std::to_string(groessteSeite) +
                                " cells wide and high");
    }
    const Bildstand stand = Flaechenseite::Seite(*innen->brett->Mal).Aufnahme();
    std::string text;
    // Counted from the first cell, so that a region that ends at the end of the range ends too.
    for (std::int64_t j = 0; Breit(j) < hoehe; ++j) {
        for (std::int64_t i = 0; Breit(i) < breite; ++i) {
            text += stand.Matrix->Gesetzt(x0 + i, y0 + j) || IstRahmen(x0 + i, y0 + j) ? '#' : '.';
        }
        text += '\n';
    }
    return text;
}

std::string Pruefbrett::Bild() const { return Bild(0, 0, BrettBreite - 1, BrettHoehe - 1); }

bool Pruefbrett::Schwarz(std::int64_t x, std::int64_t y) const {
    return innen->brett->Mal->Matrix()->Gesetzt(x, y) || IstRahmen(x, y);
}

std::string Pruefbrett::BildPbm() const { return BrettAlsPbm(*innen->brett->Mal); }

std::string Pruefbrett::RasterPbm() const {
    const Bildstand stand = Flaechenseite::Seite(*innen->brett->Mal).Aufnahme();
    const int breite = static_cast<int>(std::lround(static_cast<double>(BrettBreite) * stand.Zoom));
    const int hoehe = static_cast<int>(std::lround(static_cast<double>(BrettHoehe) * stand.Zoom));
    std::vector<std::uint32_t> pixel(static_cast<std::size_t>(breite) * static_cast<std::size_t>(std::max(hoehe, 0)));
    Bildbauer().Baue(stand, breite, hoehe, pixel.data(), static_cast<std::size_t>(breite));
    return pbm(breite, hoehe, [&](int x, int y) {
        return pixel[static_cast<std::size_t>(y) * static_cast<std::size_t>(breite) + static_cast<std::size_t>(x)] ==
               BildSchwarz;
    });
}

std::string Pruefbrett::LeseText(std::int64_t x, std::int64_t y) const {
    // A glyph's block is the six columns from its column on, in the eight rows above y. Blocks
    // wholly off the board read as nothing: so the rows and the columns looked at lie near the
    // board whatever x and y are.
    if (x < -5 || y < 1 || y > BrettHoehe + 7) {
        return {};
    }
    const auto m = innen->brett->Mal->Matrix();
    const auto& glyphen = font();
    std::string text;
    // Compared without adding to spalte, which may be the largest 64-bit number.
    for (std::int64_t spalte = x; spalte < BrettBreite - 5; spalte += 7) {
        Glyphe gesehen{};
        for (std::size_t s = 0; s < gesehen.size(); ++s) {
            for (int zeile = 0; zeile < 8; ++zeile) {
                if (m->Gesetzt(spalte + static_cast<std::int64_t>(s), y - 8 + zeile)) {
                    gesehen[s] = static_cast<std::uint8_t>(gesehen[s] | (1U << zeile));
                }
            }
        }
        std::size_t n = 0;
        while (n < glyphen.size() && glyphen[n] != gesehen) {
            ++n;
        }
        if (n == glyphen.size()) {
            break;
        }
        text += static_cast<char>(32 + n);
    }
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text;
}

std::string Pruefbrett::Zeitanzeige() const {
    // The label as the stopwatch shows it now: the running count, or the count at the last stop.
    const Spieltafel& b = *innen->brett;
    if (!b.Startzeit()) {
        return "0000";
    }
    return Uhrtext(std::chrono::milliseconds(b.LeseUhr()));
}

std::string Pruefbrett::Titel() const { return innen->titel.Text(); }

std::string Pruefbrett::Zoomtext() const { return innen->feld.Text(); }

std::vector<std::string> Pruefbrett::Ausgabe() const { return innen->ausgabe->Zeilen(); }

std::vector<std::string> Pruefbrett::Spur() const {
    const Halter lock(innen->spurSperre);
    return innen->spur;
}

}  // namespace spieltafel

namespace spieltafel {

namespace {

// A registration found by name, with its figure.
struct Benannt {
    std::shared_ptr<Geo> figur;
    Figurangabe angabe;
};

Benannt suche(const Malflaeche& mal, const std::string& name) {
    std::vector<std::shared_ptr<Verschiebbar>> treffer;
    std::vector<std::string> namen;
    for (const auto& v : mal.Klickbar()) {
        if (v->Name == name) treffer.push_back(v);
        if (std::find(namen.begin(), namen.end(), v->Name) == namen.end()) namen.push_back(v->Name);
    }
    if (treffer.size() > 1) {
        throw std::invalid_argument(std::to_string(treffer.size()) + " figures are registered as \"" + name +
                                    "\"; a step by name needs one");
    }
    if (treffer.empty()) {
        std::string liste;
        for (std::size_t n = 0; n < namen.size() && n < 10; ++n) {
            liste += (n == 0 ? "" : ", ") + std::string("\"") + namen[n] + "\"";
        }
        if (namen.size() > 10) liste += ", ...";
        throw std::invalid_argument("no figure is registered as \"" + name + "\" (" +
                                    (namen.empty() ? std::string("none is registered") : "registered: " + liste) + ")");
    }
    Figurangabe angabe = beschreibe(*treffer.front()->Objekt);
    angabe.Registriert = true;
    angabe.Name = name;
    return {treffer.front()->Objekt, std::move(angabe)};
}

}  // namespace

std::optional<Brettstelle> Pruefbrett::FindeText(const std::string& gesucht) const {
    std::string text = gesucht;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    if (text.empty()) {
        return std::nullopt;
    }
    // Every byte is drawn in seven columns, the last of them left as it is; a byte outside the font
    // is drawn blank, as NeuerText draws it.
    const auto& glyphen = font();
    std::vector<Glyphe> soll;
    for (const char zeichen : text) {
        const auto byte = static_cast<unsigned char>(zeichen);
        soll.push_back(byte >= 32 && byte <= 127 ? glyphen[byte - 32] : glyphen[0]);
    }
    const std::int64_t spalten = static_cast<std::int64_t>(soll.size()) * 7 - 1;
    if (spalten > BrettBreite + 5) {
        return std::nullopt;
    }
    const auto m = innen->brett->Mal->Matrix();
    // The eight cells above row y of column x as the bits of one glyph column, as LeseText reads them.
    const auto spalte = [&](std::int64_t x, std::int64_t y) {
        std::uint8_t bits = 0;
        for (int zeile = 0; zeile < 8; ++zeile) {
            if (m->Gesetzt(x, y - 8 + zeile)) bits = static_cast<std::uint8_t>(bits | (1U << zeile));
        }
        return bits;
    };
    for (std::int64_t y = 1; y <= BrettHoehe + 7; ++y) {
        for (std::int64_t x = -5; x + spalten <= BrettBreite; ++x) {
            bool gleich = true;
            for (std::size_t n = 0; n < soll.size() && gleich; ++n) {
                for (std::size_t s = 0; s < soll[n].size() && gleich; ++s) {
                    gleich = spalte(x + static_cast<std::int64_t>(n * 7 + s), y) == soll[n][s];
                }
            }
            if (gleich) {
                return Brettstelle{x, y};
            }
        }
    }
    return std::nullopt;
}

bool Pruefbrett::ZeigtText(const std::string& text) const {
    return FindeText(text).has_value() || (!text.empty() && Titel().find(text) != std::string::npos);
}

std::vector<Figurangabe> Pruefbrett::Figuren() const {
    const Malflaeche& mal = *innen->brett->Mal;
    std::vector<Figurangabe> liste;
    for (const auto& g : mal.Objekte()) {
        liste.push_back(beschreibe(*g));
    }
    for (const auto& v : mal.Klickbar()) {
        Figurangabe f = beschreibe(*v->Objekt);
        f.Registriert = true;
        f.Name = v->Name;
        liste.push_back(std::move(f));
    }
    return liste;
}

const std::vector<std::string>& Pruefbrett::Figurarten() {
    static const std::vector<std::string> namen = [] {
        std::vector<std::string> n;
        for (const Figurenart& art : figurenarten) n.emplace_back(art.name);
        n.emplace_back(eigeneArt);
        return n;
    }();
    return namen;
}

Figurangabe Pruefbrett::Figur(const std::string& name) const { return suche(*innen->brett->Mal, name).angabe; }

void Pruefbrett::TippeAuf(const std::string& name) {
    const Benannt b = suche(*innen->brett->Mal, name);
    const Brettstelle p = angriffspunkt(*b.figur, b.angabe);
    Tippe(Ort::Brett(static_cast<double>(p.X), static_cast<double>(p.Y)));
}

void Pruefbrett::ZieheNach(const std::string& name, std::int64_t x, std::int64_t y) {
    const Benannt b = suche(*innen->brett->Mal, name);
    const Brettstelle p = angriffspunkt(*b.figur, b.angabe);
    // The pressed point stays under the pointer: so the pointer goes as far as the centre has to.
    const double vonX = static_cast<double>(p.X);
    const double vonY = static_cast<double>(p.Y);
    const double nachX = vonX + (static_cast<double>(x) - static_cast<double>(b.angabe.MitteX));
    const double nachY = vonY + (static_cast<double>(y) - static_cast<double>(b.angabe.MitteY));
    // The drag grabs the figure at its first step, 2 units or more from the press, and moves it
    // only from the next step on: so a short first step grabs it, as a player's hand does.
    const double zoom = innen->brett->Zoom();
    Ziehe({Ort::Brett(vonX, vonY), Ort::Brett(vonX + std::ceil(3 / zoom), vonY), Ort::Brett(nachX, nachY)});
}

void Pruefbrett::ZieheAuf(const std::string& name, const std::string& ziel) {
    const Figurangabe z = Figur(ziel);
    ZieheNach(name, z.MitteX, z.MitteY);
}

}  // namespace spieltafel
