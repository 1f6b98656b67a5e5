#include <spieltafel/kreis.h>
#include <spieltafel/linie.h>
#include <spieltafel/malflaeche.h>
#include <spieltafel/rechteck.h>
#include <spieltafel/text.h>

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <typeinfo>
#include <utility>

#include "aufsicht.h"
#include "breit.h"
#include "faedenregeln.h"
#include "figurkasten.h"
#include "flaechenseite.h"
#include "ganzzahl.h"
#include "tastennamen.h"
#include "zellbuch.h"

namespace spieltafel {

namespace {

// Asks a receiver one question under supervision: an exception it throws is reported with the
// figure's name and counts as the answer false.
template <class Frage>
bool frage(const Verschiebbar& v, const char* operation, Frage&& f) {
    return Beaufsichtigt(
        "the receiver of figure \"" + v.Name + "\" in " + operation, [&] { return f(*v.Empfaenger); }, false);
}

bool fragAngeklickt(const Verschiebbar& v) {
    return frage(v, "MitMausAngeklickt",
                 [&](MausInterface& m) { return m.MitMausAngeklickt(v.Name, v.Objekt->GetX(), v.Objekt->GetY()); });
}

bool fragLosgelassen(const Verschiebbar& v) {
    return frage(v, "MitMausLosgelassen",
                 [&](MausInterface& m) { return m.MitMausLosgelassen(v.Name, v.Objekt->GetX(), v.Objekt->GetY()); });
}

bool fragVerschoben(const Verschiebbar& v) {
    return frage(v, "MitMausVerschoben",
                 [&](MausInterface& m) { return m.MitMausVerschoben(v.Name, v.Objekt->GetX(), v.Objekt->GetY()); });
}

std::string punkt(std::int64_t x, std::int64_t y) { return std::to_string(x) + "," + std::to_string(y); }

// The name of a figure's kind as the program wrote it.
std::string artname(const Geo& g) {
    const char* roh = typeid(g).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> lesbar(abi::__cxa_demangle(roh, nullptr, nullptr, &status), std::free);
    return status == 0 && lesbar ? std::string(lesbar.get()) : std::string(roh);
}

// Whether the figure's code is the program's own: every call into it is then supervised and made
// without the surface's lock.
bool eigen(const Geo& g) noexcept { return !Zellbuch::BekannteArt(g); }

// A scratch matrix for the drawings of the program's own figures, one per thread; a drawing that
// draws another figure in turn (it calls the board) gets a fresh one.
struct Skizzen {
    std::unique_ptr<Matrix> skizze = std::make_unique<Matrix>();
    int tiefe = 0;
};
thread_local Skizzen skizzen;

// How deep the current thread is in drawing the program's own figures ahead of a redraw; a
// drawing that reads the board from inside does not start another round.
thread_local int vorzeichnenTiefe = 0;

std::string antwort(bool a) { return a ? "true" : "false"; }

// What a circle or rectangle of a negative size shows instead, empty when its sizes are 0 or more.
std::string negativeGroesse(const Geo& g) {
    const std::type_info& typ = typeid(g);
    if (typ == typeid(Kreis)) {
        if (static_cast<const Kreis&>(g).Radius < 0) {
            return "has a negative radius, so it draws nothing; a radius is 0 or more";
        }
    } else if (typ == typeid(Rechteck)) {
        const auto& r = static_cast<const Rechteck&>(g);
        const char* folge = r.Breite < 0 && r.Hoehe < 0 ? "width and height, so it draws nothing"
                            : r.Breite < 0              ? "width, so it draws only its left and right sides"
                            : r.Hoehe < 0               ? "height, so it draws only its top and bottom sides"
                                                        : nullptr;
        if (folge != nullptr) {
            return std::string("has a negative ") + folge + " and is never hit; width and height are 0 or more";
        }
    }
    return {};
}

}  // namespace

void Malflaeche::meldeNegativeGroesse(const Geo& g, const std::string* name) {
    if (groesseGemeldet.load(std::memory_order_relaxed)) {
        return;
    }
    const std::string was = negativeGroesse(g);
    if (was.empty() || groesseGemeldet.exchange(true)) {
        return;
    }
    SchreibeFehler((name != nullptr ? "figure \"" + *name + "\" (" + g.String() + ")" : "\"" + g.String() + "\"") +
                   " " + was);
}

std::int64_t Brettpunkt(float p, float zoom) noexcept {
    // A quotient beyond the 64-bit range (or NaN) saturates instead of being undefined. Such
    // positions are far off the board either way.
    return BegrenztGanz(p / zoom);
}

std::uint16_t Pixelfarbe(const Bildstand& stand, std::int64_t xx, std::int64_t yy) noexcept {
    if (!stand.Matrix) {
        return Schwarz;
    }
    const std::int64_t x = Brettpunkt(static_cast<float>(xx), stand.Zoom);
    const std::int64_t y = Brettpunkt(static_cast<float>(yy), stand.Zoom);
    return stand.Matrix->Gesetzt(x, y) || IstRahmen(x, y) ? Schwarz : Weiss;
}

Malflaeche::Malflaeche() : buch(std::make_unique<Zellbuch>(objekte)) {}

Malflaeche::~Malflaeche() = default;

std::shared_ptr<Flaechenseite> NeueFlaechenseite() { return std::make_shared<Flaechenseite>(); }

std::shared_ptr<Malflaeche> NewMalflaeche() { return NeueFlaechenseite(); }

void Malflaeche::SetzeSpur(std::function<void(const std::string&)> neu) {
    const Halter lock(sperre);
    spurGesetzt.store(static_cast<bool>(neu), std::memory_order_relaxed);
    spur = std::move(neu);
}

void Malflaeche::spure(const std::string& zeile) const {
    std::function<void(const std::string&)> ziel;
    {
        const Halter lock(sperre);
        ziel = spur;
    }
    if (ziel) {
        ziel(zeile);
    }
}

void Malflaeche::SetzeRaster(spieltafel::Raster* ras) {
    const Halter lock(sperre);
    raster = ras;
}

void Malflaeche::SetzeZoomfeld(spieltafel::Zoomfeld* wis) {
    const Halter bindung(zoomfeldBindung);
    const Halter lock(sperre);
    zoomfeld = wis;
}

// ---- The picture --------------------------------------------------------------------------------

void Malflaeche::zeichneAusstehendGesperrt() const {
    if (!neuZuZeichnen) {
        return;
    }
    // The cells are brought up to date before anyone can see them: the lock is held throughout.
    neuZuZeichnen = false;
    buch->ZeichneNeu(selektiert.get());
}

void Malflaeche::ZeichneVollIn(spieltafel::Matrix& ziel) const {
    std::vector<std::shared_ptr<Geo>> figuren;
    {
        const Halter lock(sperre);
        figuren = objekte;
        for (const auto& v : klickbar) {
            figuren.push_back(v->Objekt);
        }
    }
    for (const auto& g : figuren) {
        if (eigen(*g)) {
            eigenerAufruf(*g, "Zeichnen", [&] {
                g->Zeichnen(ziel);
                return true;
            });
        } else {
            g->Zeichnen(ziel);
        }
    }
}

template <class Funktion>
bool Malflaeche::eigenerAufruf(const Geo& g, const char* operation, Funktion&& f) const noexcept {
    const auto wer = [&] { return "the program's own figure kind " + artname(g) + " in " + operation; };
    try {
        const Aufsicht aufsicht(wer());
        return f();
    } catch (...) {
        // A drawing that fails fails at every redraw: each figure's fault is told once.
        bool erstes = true;
        try {
            const Halter lock(eigeneFehlerSperre);
            erstes = eigeneFehler.emplace(&g, operation).second;
        } catch (...) {
        }
        if (erstes) {
            MeldeAusnahme(wer());
        }
        return false;
    }
}

std::vector<std::uint32_t> Malflaeche::zeichneEigene(const Geo& g) const {
    // A drawing that draws while it draws (through the board) must not share the scratch matrix.
    std::unique_ptr<spieltafel::Matrix> eigeneSkizze;
    spieltafel::Matrix& skizze =
        skizzen.tiefe == 0 ? *skizzen.skizze : *(eigeneSkizze = std::make_unique<spieltafel::Matrix>());
    ++skizzen.tiefe;
    const bool gezeichnet = eigenerAufruf(g, "Zeichnen", [&] {
        g.Zeichnen(skizze);
        return true;
    });
    --skizzen.tiefe;
    std::vector<std::uint32_t> zellen = Zellbuch::LiesUndLeere(skizze);
    if (!gezeichnet) {
        zellen.clear();  // half a drawing is none
    }
    return zellen;
}

void Malflaeche::zeichneEigeneVorGesperrt(bool auchOhneAusstehendes) const {
    if (!buch->HatEigene() || (!auchOhneAusstehendes && !neuZuZeichnen) || vorzeichnenTiefe > 0) {
        return;
    }
    const std::vector<std::shared_ptr<Geo>> eigene = buch->EigeneAufDemBrett();
    std::vector<std::vector<std::uint32_t>> zeichnungen;
    {
        // Program code draws: the lock is let go meanwhile and taken again after, also when it throws.
        const Entsperrt frei(sperre);
        ++vorzeichnenTiefe;
        try {
            zeichnungen.reserve(eigene.size());
            for (const auto& g : eigene) {
                zeichnungen.push_back(zeichneEigene(*g));
            }
        } catch (...) {
            --vorzeichnenTiefe;
            throw;
        }
        --vorzeichnenTiefe;
    }
    for (std::size_t i = 0; i < eigene.size(); ++i) {
        buch->Vorgezeichnet(eigene[i].get(), std::move(zeichnungen[i]));
    }
}

void Malflaeche::neuZeichnenGesperrt() {
    zeichnenAn = true;
    // Carried out when the cells are next read: a loop that registers or moves many figures
    // between two frames pays for one redraw, not one per step.
    neuZuZeichnen = true;
    repaintGesperrt();
}

void Malflaeche::repaintGesperrt() const {
    if (raster != nullptr) {
        raster->Auffrischen();
    }
}

void Malflaeche::AlleZeichnen() {
    const Halter lock(sperre);
    zeichneEigeneVorGesperrt(true);
    if (!neuZuZeichnen) {
        buch->ZeichneAlleObenauf();
    }
}

void Malflaeche::NeuZeichen() {
    const Halter lock(sperre);
    neuZeichnenGesperrt();
}

void Malflaeche::Repaint() {
    const Halter lock(sperre);
    repaintGesperrt();
}

void Malflaeche::SetZeichnen(bool an) {
    const Halter lock(sperre);
    if (an) {
        neuZeichnenGesperrt();
    } else {
        // A redraw asked for before is carried out now: done later, when the cells are next read,
        // it would show what changed while drawing is held.
        zeichneEigeneVorGesperrt();
        zeichneAusstehendGesperrt();
        zeichnenAn = false;
    }
}

std::uint16_t Malflaeche::zeichnen(std::int64_t xx, std::int64_t yy, std::int64_t /*w*/, std::int64_t /*h*/) const {
    return Pixelfarbe(Aufnahme(), xx, yy);
}

float Malflaeche::KopiereZellen(spieltafel::Matrix& ziel) const {
    const Halter lock(sperre);
    zeichneEigeneVorGesperrt();
    zeichneAusstehendGesperrt();
    ziel = buch->Zellen();
    return zoom;
}

Zellstand Malflaeche::KopiereAenderungen(spieltafel::Matrix& ziel, std::uint64_t seit) const {
    const Halter lock(sperre);
    zeichneEigeneVorGesperrt();
    zeichneAusstehendGesperrt();
    const Zellkasten kasten = buch->AenderungenSeit(seit);
    if (!kasten.Leer()) {
        const spieltafel::Matrix& zellen = buch->Zellen();
        const auto von = static_cast<std::size_t>(kasten.Y0);
        const auto anzahl = static_cast<std::size_t>(kasten.Y1 - kasten.Y0 + 1);
        for (auto x = static_cast<std::size_t>(kasten.X0); x <= static_cast<std::size_t>(kasten.X1); ++x) {
            std::copy_n(zellen.Punkte[x].begin() + von, anzahl, ziel.Punkte[x].begin() + von);
        }
    }
    return Zellstand{zoom, buch->Nummer(), kasten};
}

// ---- Plain figures -------------------------------------------------------------------------------

void Malflaeche::Hinzu(std::shared_ptr<Geo> o) {
    if (!o) {
        return;
    }
    // A figure of the program's own kind draws itself here, before the lock is taken.
    std::optional<std::vector<std::uint32_t>> vorab;
    if (eigen(*o)) {
        vorab = zeichneEigene(*o);
    }
    {
        const Halter lock(sperre);
        objekte.push_back(o);
        buch->Aufgenommen(o);
        if (vorab) {
            buch->Vorgezeichnet(o.get(), std::move(*vorab));
        }
        if (zeichnenAn) {
            // A redraw still to come draws the new figure with all the others.
            if (!neuZuZeichnen) {
                buch->ZeichneObenauf(o.get());
            }
            repaintGesperrt();
        }
    }
    meldeNegativeGroesse(*o, nullptr);
}

std::shared_ptr<Rechteck> Malflaeche::NeuesRechteck(std::int64_t x, std::int64_t y, std::int64_t b, std::int64_t h) {
    auto r = NewRechteck(x, y, b, h);
    Hinzu(r);
    return r;
}

std::shared_ptr<Text> Malflaeche::NeuerText(std::int64_t x, std::int64_t y, std::string text) {
    auto t = NewText(x, y, std::move(text));
    Hinzu(t);
    return t;
}

std::shared_ptr<Punkt> Malflaeche::NeuerPunkt(std::int64_t x, std::int64_t y) {
    auto p = std::make_shared<Punkt>(x, y);
    Hinzu(p);
    return p;
}

std::shared_ptr<Kreis> Malflaeche::NeuerKreis(std::int64_t x, std::int64_t y, std::int64_t r) {
    auto k = NewKreis(x, y, r);
    Hinzu(k);
    return k;
}

std::shared_ptr<Linie> Malflaeche::NeueLinie(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
    auto l = NewLinie(x1, y1, x2, y2);
    Hinzu(l);
    return l;
}

std::shared_ptr<Vollrechteck> Malflaeche::NeuesVollrechteck(std::int64_t x, std::int64_t y, std::int64_t b,
                                                            std::int64_t h) {
    auto r = NewVollrechteck(x, y, b, h);
    Hinzu(r);
    return r;
}

std::shared_ptr<Vollkreis> Malflaeche::NeuerVollkreis(std::int64_t x, std::int64_t y, std::int64_t r) {
    auto k = NewVollkreis(x, y, r);
    Hinzu(k);
    return k;
}

// ---- Registered figures --------------------------------------------------------------------------

void Malflaeche::NeuesElementHinzu(std::shared_ptr<MausInterface> quelle, std::string name, std::shared_ptr<Geo> g) {
    if (!g) {
        return;
    }
    auto eintrag = NewVerschiebbar(std::move(g), std::move(name), std::move(quelle));
    bool doppelt = false;
    {
        const Halter lock(sperre);
        doppelt = buch->Registriert(eintrag->Objekt.get());
        klickbar.push_back(eintrag);
        buch->Aufgenommen(eintrag);
        if (zeichnenAn) {
            neuZeichnenGesperrt();
        }
    }
    meldeNegativeGroesse(*eintrag->Objekt, &eintrag->Name);
    if (doppelt && !doppeltGemeldet.exchange(true)) {
        SchreibeFehler("figure \"" + eintrag->Name +
                       "\" is registered a second time; a figure needs one registration (a drag grabs it by its "
                       "first one, a tap asks the receiver of its last one)");
    }
}

template <class Figur>
std::shared_ptr<Figur> Malflaeche::registriere(std::shared_ptr<MausInterface> quelle, std::string name,
                                               std::shared_ptr<Figur> g) {
    NeuesElementHinzu(std::move(quelle), std::move(name), g);
    return g;
}

std::shared_ptr<Kreis> Malflaeche::NeuerKreisInteraktiv(std::shared_ptr<MausInterface> quelle, std::string name,
                                                        std::int64_t x, std::int64_t y, std::int64_t r) {
    return registriere(std::move(quelle), std::move(name), NewKreis(x, y, r));
}

std::shared_ptr<Rechteck> Malflaeche::NeuesRechteckInteraktiv(std::shared_ptr<MausInterface> quelle, std::string name,
                                                              std::int64_t x, std::int64_t y, std::int64_t b,
                                                              std::int64_t h) {
    return registriere(std::move(quelle), std::move(name), NewRechteck(x, y, b, h));
}

std::shared_ptr<Punkt> Malflaeche::NeuerPunktInteraktiv(std::shared_ptr<MausInterface> quelle, std::string name,
                                                        std::int64_t x, std::int64_t y) {
    return registriere(std::move(quelle), std::move(name), std::make_shared<Punkt>(x, y));
}

std::shared_ptr<Text> Malflaeche::NeuerTextInteraktiv(std::shared_ptr<MausInterface> quelle, std::string name,
                                                      std::int64_t x, std::int64_t y, std::string text) {
    return registriere(std::move(quelle), std::move(name), NewText(x, y, std::move(text)));
}

std::shared_ptr<Linie> Malflaeche::NeueLinieInteraktiv(std::shared_ptr<MausInterface> quelle, std::string name,
                                                       std::int64_t x1, std::int64_t y1, std::int64_t x2,
                                                       std::int64_t y2) {
    return registriere(std::move(quelle), std::move(name), NewLinie(x1, y1, x2, y2));
}

std::shared_ptr<Vollrechteck> Malflaeche::NeuesVollrechteckInteraktiv(std::shared_ptr<MausInterface> quelle,
                                                                      std::string name, std::int64_t x, std::int64_t y,
                                                                      std::int64_t b, std::int64_t h) {
    return registriere(std::move(quelle), std::move(name), NewVollrechteck(x, y, b, h));
}

std::shared_ptr<Vollkreis> Malflaeche::NeuerVollkreisInteraktiv(std::shared_ptr<MausInterface> quelle, std::string name,
                                                                std::int64_t x, std::int64_t y, std::int64_t r) {
    return registriere(std::move(quelle), std::move(name), NewVollkreis(x, y, r));
}

// ---- Changing the board ---------------------------------------------------------------------------

bool Malflaeche::aufDemBrettGesperrt(const Geo* figur) const { return buch->AufDemBrett(figur); }

void Malflaeche::vergissGesteGesperrt(const Geo* figur) {
    if (!selektiert || (figur != nullptr && selektiert->Objekt.get() != figur)) {
        return;
    }
    // The steps still to come of a drag that moves the figure belong to a figure that is gone. A
    // drag that has grabbed nothing yet (a tap ended the selection) goes on looking for one.
    zugVerworfen = zugLaeuft && dragging;
    selektiert.reset();
    dragging = false;
    dragEv.reset();
}

bool Malflaeche::LoescheObjekt(const std::shared_ptr<Geo>& figur) {
    const Halter lock(sperre);
    if (!figur || !aufDemBrettGesperrt(figur.get())) {
        return false;
    }
    std::erase_if(objekte, [&](const auto& o) { return o == figur; });
    std::erase_if(klickbar, [&](const auto& v) { return v->Objekt == figur; });
    buch->Entfernt(figur.get());
    haltekaesten.erase(figur.get());
    vergissGesteGesperrt(figur.get());
    if (zeichnenAn) {
        neuZeichnenGesperrt();
    }
    return true;
}

bool Malflaeche::VerschiebeObjektNach(const std::shared_ptr<Geo>& figur, std::int64_t x, std::int64_t y) {
    if (figur && eigen(*figur)) {
        // The program's own code moves its figure, without the lock; every redraw looks at it.
        {
            const Halter lock(sperre);
            if (!aufDemBrettGesperrt(figur.get())) {
                return false;
            }
        }
        eigenerAufruf(*figur, "SetX/SetY", [&] {
            figur->SetX(x);
            figur->SetY(y);
            return true;
        });
        const Halter lock(sperre);
        if (zeichnenAn) {
            neuZeichnenGesperrt();
        }
        return true;
    }
    const Halter lock(sperre);
    if (!figur || !aufDemBrettGesperrt(figur.get())) {
        return false;
    }
    buch->Geaendert(figur);
    figur->SetX(x);
    figur->SetY(y);
    if (zeichnenAn) {
        neuZeichnenGesperrt();
    }
    return true;
}

bool Malflaeche::AendereText(const std::shared_ptr<Text>& text, std::string neu) {
    const Halter lock(sperre);
    if (!text || !aufDemBrettGesperrt(text.get())) {
        return false;
    }
    // Every drawing of the text happens under this lock, so no drawing sees half of the change.
    buch->Geaendert(text);
    text->setzeInhalt(std::move(neu));
    if (zeichnenAn) {
        neuZeichnenGesperrt();
    }
    return true;
}

void Malflaeche::Abwischen() {
    const Halter lock(sperre);
    buch->AllesEntfernt();
    objekte.clear();
    klickbar.clear();
    haltekaesten.clear();
    vergissGesteGesperrt(nullptr);
    dragging = false;
    if (zeichnenAn) {
        neuZeichnenGesperrt();
    }
}

// ---- Touching -------------------------------------------------------------------------------------

bool Malflaeche::Beruehrt(const std::shared_ptr<Geo>& a, const std::shared_ptr<Geo>& b) const {
    if (!a || !b) {
        return false;
    }
    {
        const Halter lock(sperre);
        if (!aufDemBrettGesperrt(a.get()) || !aufDemBrettGesperrt(b.get())) {
            return false;
        }
    }
    // A figure of the program's own kind is known only by the cells it draws on the board; its
    // code runs without the lock and supervised.
    const auto kasten = [this](const Geo& g) {
        return eigen(g) ? KastenAusZellen(zeichneEigene(g)) : KastenAusWerten(g);
    };
    const std::optional<Figurkasten> kastenA = kasten(*a);
    if (!kastenA) {
        return false;
    }
    const std::optional<Figurkasten> kastenB = kasten(*b);
    return kastenB && Ueberlappen(*kastenA, *kastenB);
}

// ---- The pointer ---------------------------------------------------------------------------------

void Malflaeche::Tapped(Zeigerereignis e) {
    std::shared_ptr<Verschiebbar> getroffen;
    std::int64_t bx = 0;
    std::int64_t by = 0;
    std::size_t anzahl = 0;
    bool befreit = false;
    {
        const Halter lock(sperre);
        bx = Brettpunkt(e.X, zoom);
        by = Brettpunkt(e.Y, zoom);
        // The first tap after a drag only frees the surface.
        befreit = std::exchange(dragging, false);
    }
    if (!befreit) {
        // The figure registered last is on top for a tap.
        getroffen = trifft(bx, by, false, anzahl);
    }
    if (befreit) {
        if (spurAn()) spure("tap at " + punkt(bx, by) + ": only frees the board after a drag; nobody is asked");
        return;
    }
    if (!getroffen || !getroffen->Empfaenger) {
        if (spurAn()) {
            spure("tap at " + punkt(bx, by) + ": " +
                  (getroffen ? "\"" + getroffen->Name + "\" has no receiver"
                             : "no registered figure there (" + std::to_string(anzahl) + " registered)"));
        }
        return;
    }
    const bool a = fragAngeklickt(*getroffen);
    {
        // The receiver, or the program, may have taken the figure off the board meanwhile: then
        // the tap ends without asking about it again.
        const Halter lock(sperre);
        if (std::find(klickbar.begin(), klickbar.end(), getroffen) == klickbar.end()) {
            getroffen.reset();
        }
    }
    if (!getroffen) {
        if (spurAn()) {
            spure("tap at " + punkt(bx, by) + ": MitMausAngeklickt -> " + antwort(a) +
                  ", then its figure was taken off the board; no release is asked");
        }
        return;
    }
    const bool l = fragLosgelassen(*getroffen);
    if (spurAn()) {
        spure("tap at " + punkt(bx, by) + ": \"" + getroffen->Name + "\" hit, MitMausAngeklickt -> " + antwort(a) +
              ", MitMausLosgelassen -> " + antwort(l) + " (answers of a tap move nothing)");
    }
}

void Malflaeche::TappedSecondary(Zeigerereignis /*e*/) {}

void Malflaeche::Dragged(Zeigerereignis e) { ziehschritt(e, std::nullopt); }

void Malflaeche::Dragged(Zeigerereignis e, Brettstelle druck) { ziehschritt(e, druck); }

void Malflaeche::ziehschritt(Zeigerereignis e, std::optional<Brettstelle> druck) {
    std::shared_ptr<Verschiebbar> gewaehlt;
    bool verworfen = false;
    float z = 1;
    {
        const Halter lock(sperre);
        zugLaeuft = true;
        verworfen = zugVerworfen;
        z = zoom;
        if (dragging) {
            gewaehlt = selektiert;
        }
    }
    if (verworfen) {
        if (spurAn()) {
            spure("drag step at " + punkt(Brettpunkt(e.X, z), Brettpunkt(e.Y, z)) +
                  ": its figure was taken off the board; the rest of this drag moves nothing");
        }
        return;
    }
    if (gewaehlt) {
        ziehe(e, gewaehlt);
    } else {
        greife(e, druck);
    }
}

void Malflaeche::greife(Zeigerereignis e, std::optional<Brettstelle> druck) {
    std::shared_ptr<Verschiebbar> kandidat;
    std::int64_t bx = 0;
    std::int64_t by = 0;
    std::string wo;
    std::size_t anzahl = 0;
    {
        const Halter lock(sperre);
        // A quick first move may land beside the figure that was pressed: the press decides.
        const Brettstelle schritt{Brettpunkt(e.X, zoom), Brettpunkt(e.Y, zoom)};
        bx = druck ? druck->X : schritt.X;
        by = druck ? druck->Y : schritt.Y;
        if (spurAn()) {
            wo = "drag step at " + punkt(schritt.X, schritt.Y) + (druck ? " (pressed at " + punkt(bx, by) + ")" : "") +
                 ": ";
        }
    }
    // The earliest registration under the point wins.
    kandidat = trifft(bx, by, true, anzahl);
    if (!kandidat || !kandidat->Empfaenger) {
        if (spurAn()) {
            spure(wo + (kandidat
                            ? "\"" + kandidat->Name + "\" has no receiver"
                            : "no registered figure there (" + std::to_string(anzahl) + " registered), grabs nothing"));
        }
        return;
    }
    if (!fragAngeklickt(*kandidat)) {
        if (spurAn()) spure(wo + "grabs \"" + kandidat->Name + "\"? MitMausAngeklickt -> false, not grabbed");
        return;
    }
    // Read before the lock is taken: a figure of the program's own kind runs its own code for it.
    const auto [x, y] = ort(*kandidat->Objekt);
    {
        const Halter lock(sperre);
        // The receiver may have taken its figure off the board while it answered. (Whether this
        // drag was set aside need not be asked: that happens only to a drag that has grabbed, and
        // the steps of a drag come one at a time from one gesture recognition.)
        if (std::find(klickbar.begin(), klickbar.end(), kandidat) == klickbar.end()) {
            return;
        }
        const Breit versatzX = Breit(bx) - x;
        const Breit versatzY = Breit(by) - y;
        dragX = Versatz{versatzX.oben(), versatzX.unten()};
        dragY = Versatz{versatzY.oben(), versatzY.unten()};
        dragging = true;
        dragEv = e;
        selektiert = kandidat;
        if (zeichnenAn) {
            neuZeichnenGesperrt();
        }
    }
    if (spurAn()) {
        spure(wo + "grabs \"" + kandidat->Name + "\", MitMausAngeklickt -> true, at " + punkt(x, y) +
              ", later steps keep the pointer " + punkt(bx - x, by - y) + " from its corner");
    }
}

Brettstelle Malflaeche::zielNachZeigerGesperrt(Zeigerereignis e, const Geo& fig) const {
    // Exact whenever the new position fits in 64 bits, however far the offset reaches.
    Brettstelle ziel{(Breit(Brettpunkt(e.X, zoom)) - Breit::ausHaelften(dragX.hoch, dragX.tief)).begrenzt(),
                     (Breit(Brettpunkt(e.Y, zoom)) - Breit::ausHaelften(dragY.hoch, dragY.tief)).begrenzt()};
    // Each step is held on its own: the figure stays at the box's edge while the pointer is beyond
    // it and follows again as soon as the pointer comes back, with the grab offset as it was.
    if (const auto kasten = haltekaesten.find(&fig); kasten != haltekaesten.end()) {
        ziel.X = std::clamp(ziel.X, kasten->second.X0, kasten->second.X1);
        ziel.Y = std::clamp(ziel.Y, kasten->second.Y0, kasten->second.Y1);
    }
    return ziel;
}

void Malflaeche::setzeNachZeiger(const std::shared_ptr<Verschiebbar>& gewaehlt, Zeigerereignis e) {
    Geo& fig = *gewaehlt->Objekt;
    const Brettstelle ziel = zielNachZeigerGesperrt(e, fig);
    if (!eigen(fig)) {
        buch->Geaendert(gewaehlt->Objekt);
        fig.SetX(ziel.X);
        fig.SetY(ziel.Y);
        return;
    }
    // The program's own code sets the place, without the lock; every redraw looks at the figure.
    const Entsperrt frei(sperre);
    eigenerAufruf(fig, "SetX/SetY", [&] {
        fig.SetX(ziel.X);
        fig.SetY(ziel.Y);
        return true;
    });
}

std::pair<std::int64_t, std::int64_t> Malflaeche::ort(const Geo& fig) const {
    if (!eigen(fig)) {
        return {fig.GetX(), fig.GetY()};
    }
    std::pair<std::int64_t, std::int64_t> o{0, 0};
    eigenerAufruf(fig, "GetX/GetY", [&] {
        o = {fig.GetX(), fig.GetY()};
        return true;
    });
    return o;
}

std::shared_ptr<Verschiebbar> Malflaeche::trifft(std::int64_t bx, std::int64_t by, bool ersteRegistrierung,
                                                 std::size_t& anzahl) const {
    std::vector<std::shared_ptr<Verschiebbar>> kopie;
    {
        const Halter lock(sperre);
        anzahl = klickbar.size();
        if (!buch->HatEigene()) {
            // Only the library's own kinds are tested here, and their tests call nothing else.
            std::shared_ptr<Verschiebbar> treffer;
            for (auto it = klickbar.rbegin(); it != klickbar.rend(); ++it) {
                if ((*it)->Objekt->IstEnthalten(bx, by)) {
                    treffer = *it;
                    if (!ersteRegistrierung) break;
                }
            }
            return treffer;
        }
        kopie = klickbar;
    }
    // A program's own kind tests with its own code, which may call the board: the lock is free.
    std::shared_ptr<Verschiebbar> treffer;
    for (auto it = kopie.rbegin(); it != kopie.rend(); ++it) {
        const Geo& fig = *(*it)->Objekt;
        const bool hit = eigen(fig) ? eigenerAufruf(fig, "IstEnthalten", [&] { return fig.IstEnthalten(bx, by); })
                                    : fig.IstEnthalten(bx, by);
        if (hit) {
            treffer = *it;
            if (!ersteRegistrierung) break;
        }
    }
    return treffer;
}

void Malflaeche::ziehe(Zeigerereignis e, const std::shared_ptr<Verschiebbar>& gewaehlt) {
    const Geo& fig = *gewaehlt->Objekt;
    const std::string wo = spurAn() ? "drag step at " + punkt(Brettpunkt(e.X, Zoom()), Brettpunkt(e.Y, Zoom())) +
                                          ": \"" + gewaehlt->Name + "\" selected, MitMausVerschoben -> "
                                    : std::string();
    const auto ortText = [&] {
        const auto [x, y] = ort(fig);
        return punkt(x, y);
    };
    if (!gewaehlt->Empfaenger || !fragVerschoben(*gewaehlt)) {
        if (spurAn()) spure(wo + "false, stays at " + ortText());
        return;
    }
    {
        const Halter lock(sperre);
        if (selektiert != gewaehlt) {
            return;  // taken off the board while its receiver answered
        }
        dragEv = e;
        setzeNachZeiger(gewaehlt, e);
        if (zeichnenAn && selektiert == gewaehlt) {
            neuZeichnenGesperrt();
        }
    }
    if (spurAn()) spure(wo + "true, moves to " + ortText());
}

void Malflaeche::DragEnd() {
    std::shared_ptr<Verschiebbar> gewaehlt;
    {
        const Halter lock(sperre);
        zugLaeuft = false;
        if (std::exchange(zugVerworfen, false)) {
            return;
        }
        if (dragging) {
            gewaehlt = selektiert;
        }
    }
    if (!gewaehlt) {
        if (spurAn()) spure("drag end: nothing was grabbed, nobody is asked");
        return;
    }
    const Geo& fig = *gewaehlt->Objekt;
    const std::string wo = "drag end: \"" + gewaehlt->Name + "\", MitMausLosgelassen -> ";
    const auto ortText = [&] {
        const auto [x, y] = ort(fig);
        return punkt(x, y);
    };
    if (!gewaehlt->Empfaenger || !fragLosgelassen(*gewaehlt)) {
        if (spurAn()) spure(wo + "false, stays at " + ortText());
        return;
    }
    {
        const Halter lock(sperre);
        if (selektiert != gewaehlt) {
            return;
        }
        if (dragEv) {
            // The remembered position is converted again with the zoom as it is now.
            setzeNachZeiger(gewaehlt, *dragEv);
        }
        if (zeichnenAn) {
            neuZeichnenGesperrt();
        }
    }
    if (spurAn()) spure(wo + "true, placed at " + ortText());
}

// ---- Wheel and keys ------------------------------------------------------------------------------

void Malflaeche::Scrolled(Scrollereignis e) {
    const GeteilterHalter bindung(zoomfeldBindung);
    spieltafel::Zoomfeld* feld = nullptr;
    {
        const Halter lock(sperre);
        feld = zoomfeld;
    }
    if (feld != nullptr) {
        feld->MeldeAenderung(e.DY > 0 ? "minus" : "plus");
    }
}

void Malflaeche::taste(const Tastenereignis& e) {
    {
        // Noted before any listener runs: a loop that asks while a listener still works sees it.
        const Halter lock(sperre);
        gedruecktSeitFrage.insert(e.Name);
        // A key without a name is "", which NaechsteTaste gives for no key at all: it is not kept.
        if (!e.Name.empty()) {
            if (tastenVorrat.size() == TastenImVorrat) {
                tastenVorrat.pop_front();
            }
            tastenVorrat.push_back(e.Name);
        }
    }
    // Listeners may add listeners; they are called from a copy, with the lock released.
    for (const auto& hoerer : Tasteninteressiert()) {
        Beaufsichtigt(
            "a key listener in TasteGedrueckt(\"" + e.Name + "\")",
            [&] {
                hoerer->TasteGedrueckt(e.Name);
                return true;
            },
            false);
    }
}

void Malflaeche::KeyDown(const Tastenereignis& e) { taste(e); }
void Malflaeche::KeyUp(const Tastenereignis& /*e*/) {}
void Malflaeche::TypedKey(const Tastenereignis& /*e*/) {}
void Malflaeche::TypedRune(char32_t /*r*/) {}
void Malflaeche::FocusGained() {}
void Malflaeche::FocusLost() {}

void Malflaeche::WillTasteninfo(std::shared_ptr<TastaturInterface> listener) {
    if (!listener) {
        return;
    }
    const Halter lock(sperre);
    tasteninteressiert.push_back(std::move(listener));
}

void Malflaeche::HalteTaste(const std::string& name, bool unten) {
    const Halter lock(sperre);
    const auto it = std::find(gehalteneTasten.begin(), gehalteneTasten.end(), name);
    if (unten && it == gehalteneTasten.end()) {
        gehalteneTasten.push_back(name);
    } else if (!unten && it != gehalteneTasten.end()) {
        gehalteneTasten.erase(it);
    }
}

void Malflaeche::LasseTastenLos() {
    const Halter lock(sperre);
    gehalteneTasten.clear();
}

void Malflaeche::meldeTastenname(const char* operation, const std::string& name, const char* folge) const {
    // Each distinct mistake is told, once: a later "RIGHT" after "left" gets its own line.
    bool neu = false;
    {
        const Halter lock(tastennamenSperre);
        neu = gemeldeteTastennamen.insert(std::string(operation) + "(" + name).second;
    }
    if (neu) {
        SchreibeFehler(std::string(operation) + "(\"" + name + "\"): no key has that name, so it is " + folge +
                       "; key names are written like \"Left\", \"A\", \"Space\", \"Return\" (see the key table in "
                       "docs/anleitung.md)");
    }
}

bool Malflaeche::TasteUnten(const std::string& name) const {
    if (!IstTastenname(name)) {
        meldeTastenname("TasteUnten", name, "never held down");
        return false;
    }
    const Halter lock(sperre);
    return std::find(gehalteneTasten.begin(), gehalteneTasten.end(), name) != gehalteneTasten.end();
}

// ---- The keys a loop reads, the pointer anywhere on the board, boxes for drags -------------------

bool Malflaeche::TasteGedrueckt(const std::string& name) {
    if (!IstTastenname(name)) {
        meldeTastenname("TasteGedrueckt", name, "never pressed");
        return false;
    }
    const Halter lock(sperre);
    return gedruecktSeitFrage.erase(name) > 0;
}

std::string Malflaeche::NaechsteTaste() {
    const Halter lock(sperre);
    if (tastenVorrat.empty()) {
        return {};
    }
    std::string name = std::move(tastenVorrat.front());
    tastenVorrat.pop_front();
    return name;
}

void Malflaeche::WillZeigerinfo(std::shared_ptr<ZeigerInterface> listener) {
    if (!listener) {
        return;
    }
    const Halter lock(sperre);
    zeigerinteressiert.push_back(std::move(listener));
}

void Malflaeche::Zeiger(Zeigerart art, Zeigerereignis e, bool ueberBrett, bool knopfGehalten, bool linksGehalten) {
    std::vector<std::shared_ptr<ZeigerInterface>> hoerer;
    Brettstelle stelle;
    {
        const Halter lock(sperre);
        stelle = {Brettpunkt(e.X, zoom), Brettpunkt(e.Y, zoom)};
        const bool warUnten = std::exchange(mausUnten, linksGehalten);
        if (ueberBrett) {
            maus = stelle;
        }
        // A button held keeps the pointer with the board beyond its region, as the window does.
        const bool gehoert =
            ueberBrett || (art == Zeigerart::Bewegt && knopfGehalten) || (art == Zeigerart::Losgelassen && warUnten);
        if (!gehoert || zeigerinteressiert.empty()) {
            return;
        }
        // Listeners may add listeners; they are called from a copy, with the lock released.
        hoerer = zeigerinteressiert;
    }
    const char* operation = art == Zeigerart::Gedrueckt ? "MausGedrueckt"
                            : art == Zeigerart::Bewegt  ? "MausBewegt"
                                                        : "MausLosgelassen";
    for (const auto& h : hoerer) {
        Beaufsichtigt(
            std::string("a pointer listener in ") + operation,
            [&] {
                switch (art) {
                    case Zeigerart::Gedrueckt: h->MausGedrueckt(stelle.X, stelle.Y); break;
                    case Zeigerart::Bewegt: h->MausBewegt(stelle.X, stelle.Y); break;
                    case Zeigerart::Losgelassen: h->MausLosgelassen(stelle.X, stelle.Y); break;
                }
                return true;
            },
            false);
    }
}

Brettstelle Malflaeche::Maus() const {
    const Halter lock(sperre);
    return maus;
}

bool Malflaeche::MausUnten() const {
    const Halter lock(sperre);
    return mausUnten;
}

bool Malflaeche::Begrenze(const std::shared_ptr<Geo>& figur, std::int64_t x0, std::int64_t y0, std::int64_t x1,
                          std::int64_t y1) {
    const Halter lock(sperre);
    if (!figur || !aufDemBrettGesperrt(figur.get())) {
        return false;
    }
    haltekaesten[figur.get()] = Zellkasten{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
    return true;
}

// ---- Zoom and readers ----------------------------------------------------------------------------

void Malflaeche::setzeZoom(float z) {
    const Halter lock(sperre);
    zoom = z;
}

std::shared_ptr<const spieltafel::Matrix> Malflaeche::Matrix() const {
    const Halter lock(sperre);
    zeichneEigeneVorGesperrt();
    zeichneAusstehendGesperrt();
    return buch->Ausgeben();
}

Bildstand Malflaeche::Aufnahme() const {
    const Halter lock(sperre);
    zeichneEigeneVorGesperrt();
    zeichneAusstehendGesperrt();
    return Bildstand{buch->Ausgeben(), zoom};
}

// Every figure handed out may be changed by its new holder: the next redraw looks at each.
std::vector<std::shared_ptr<Geo>> Malflaeche::Objekte() const {
    const Halter lock(sperre);
    buch->AlleAusgegeben();
    return objekte;
}

std::vector<std::shared_ptr<TastaturInterface>> Malflaeche::Tasteninteressiert() const {
    const Halter lock(sperre);
    return tasteninteressiert;
}

std::vector<std::shared_ptr<Verschiebbar>> Malflaeche::Klickbar() const {
    const Halter lock(sperre);
    buch->RegistrierteAusgegeben();
    return klickbar;
}

std::shared_ptr<Verschiebbar> Malflaeche::Selektiert() const {
    const Halter lock(sperre);
    if (selektiert) {
        buch->Ausgegeben(selektiert->Objekt.get());
    }
    return selektiert;
}

bool Malflaeche::Dragging() const {
    const Halter lock(sperre);
    return dragging;
}

std::int64_t Malflaeche::DragX() const {
    const Halter lock(sperre);
    return Breit::ausHaelften(dragX.hoch, dragX.tief).begrenzt();
}

std::int64_t Malflaeche::DragY() const {
    const Halter lock(sperre);
    return Breit::ausHaelften(dragY.hoch, dragY.tief).begrenzt();
}

std::optional<Zeigerereignis> Malflaeche::DragEv() const {
    const Halter lock(sperre);
    return dragEv;
}

float Malflaeche::Zoom() const {
    const Halter lock(sperre);
    return zoom;
}

bool Malflaeche::Zeichnen() const {
    const Halter lock(sperre);
    return zeichnenAn;
}

spieltafel::Zoomfeld* Malflaeche::Zoomfeld() const {
    const Halter lock(sperre);
    return zoomfeld;
}

}  // namespace spieltafel
