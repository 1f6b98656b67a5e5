#include <spieltafel/pruefbrett.h>

#include <cmath>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "aufsicht.h"
#include "ausgabefang.h"
#include "bild.h"
#include "breit.h"
#include "eingabe.h"
#include "pruefuhr.h"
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
        std::lock_guard lock(sperre);
        text = neu;
    }
    [[nodiscard]] std::string Text() const {
        std::lock_guard lock(sperre);
        return text;
    }

private:
    mutable std::mutex sperre;
    std::string text;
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
    std::recursive_mutex sperre;
};

// The zoom field: a text whose every change goes to the board's zoom handler, like the real one.
class Ersatzfeld : public Zoomfeld {
public:
    Ersatzfeld(Spieltafel& brett, Ersatzfenster& fenster) : brett(brett), fenster(fenster) {}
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
    Spieltafel& brett;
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

}  // namespace

struct Pruefbrett::Innen {
    std::shared_ptr<Pruefuhr> uhr = std::make_shared<Pruefuhr>();
    std::unique_ptr<Ausgabefang> ausgabe = FangeAusgabe();
    std::unique_ptr<Spieltafel> brett = std::make_unique<Spieltafel>(uhr);
    Ersatzfenster fenster;
    Etikett zeit{"0000"};
    Etikett titel{"Spieltafel"};
    Ersatzfeld feld{*brett, fenster};
    std::unique_ptr<Eingabe> eingabe = std::make_unique<Eingabe>(brett->Mal);
    std::mutex spurSperre;
    std::vector<std::string> spur;
    unsigned gehalten = KeinKnopf;
    std::mutex endeSperre;
    std::condition_variable endeSignal;
    bool programmZuEnde = false;

    ~Innen() {
        // The event thread may still hold the surface; it must no longer reach this object's parts.
        brett->Mal->SetzeZoomfeld(nullptr);
        brett->Mal->SetzeSpur({});
        brett->Binde(nullptr, nullptr, nullptr);
    }

    // Closes the board and waits a while for the program function to end.
    bool schliesse() {
        brett->Schliessen();
        eingabe->Beende();
        std::unique_lock lock(endeSperre);
        return endeSignal.wait_for(lock, 5s, [&] { return programmZuEnde; });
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
    i.brett->Mal->SetzeZoomfeld(&i.feld);
    i.brett->Mal->SetzeSpur([&i](const std::string& zeile) {
        std::lock_guard lock(i.spurSperre);
        i.spur.push_back(zeile);
    });
    i.brett->Oeffnen();
    i.eingabe->SetzeGroesse(regionBreite, regionHoehe);
    // The event thread counts as the program's: a receiver that pauses is waited for like the
    // program function.
    i.eingabe->Stelle([u = i.uhr](Malflaeche&) { u->ZaehleMich(); });
    i.uhr->Beginne();
    // The thread holds the board's parts itself: a program that ignores the board's closing keeps
    // them, and the test goes on without it.
    std::thread([geteilt = innen, f = std::move(programm)] {
        Innen& j = *geteilt;
        j.uhr->ZaehleMich();
        if (f) {
            try {
                f(*j.brett);
            } catch (...) {
                MeldeAusnahme("the program function");
            }
        }
        j.uhr->Beende();
        std::lock_guard lock(j.endeSperre);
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
    innen->brett->Mal->HalteTaste(name, true);
    innen->gib([&](Eingabe& ein) { ein.Taste(Tastenereignis{name}); });
}

void Pruefbrett::TasteHoch(const std::string& name) { innen->brett->Mal->HalteTaste(name, false); }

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
    const Bildstand stand = innen->brett->Mal->Aufnahme();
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

std::string Pruefbrett::BildPbm() const {
    const Bildstand stand = innen->brett->Mal->Aufnahme();
    return pbm(BrettBreite, BrettHoehe, [&](int x, int y) { return stand.Matrix->Gesetzt(x, y) || IstRahmen(x, y); });
}

std::string Pruefbrett::RasterPbm() const {
    const Bildstand stand = innen->brett->Mal->Aufnahme();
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
    for (std::int64_t spalte = x; spalte + 5 < BrettBreite; spalte += 7) {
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
    std::lock_guard lock(innen->spurSperre);
    return innen->spur;
}

}  // namespace spieltafel
