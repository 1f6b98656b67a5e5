#include "zellbuch.h"

#include <spieltafel/punkt.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "streifensperre.h"
#include "zuschnitt.h"

namespace spieltafel {

namespace {

constexpr std::size_t zellenJeSpalte = static_cast<std::size_t>(BrettHoehe);
constexpr std::size_t alleZellen = static_cast<std::size_t>(BrettBreite) * zellenJeSpalte;
// How many operations' boxes are kept apart; older ones are merged.
constexpr std::size_t gemerkteAenderungen = 16;

constexpr Zellkasten ganzesBrett{0, 0, BrettBreite - 1, BrettHoehe - 1};

// Calls f(i) for each set cell i of the laenge cells from anfang, and clears it. Eight cells are
// looked at in one read, so that a box with few cells set is searched quickly.
template <class Fund>
void sucheGesetzte(bool* anfang, std::size_t laenge, Fund&& f) {
    std::size_t i = 0;
    for (; i + 8 <= laenge; i += 8) {
        std::uint64_t wort = 0;
        std::memcpy(&wort, anfang + i, sizeof wort);
        if (wort == 0) {
            continue;
        }
        constexpr std::uint64_t leer = 0;
        std::memcpy(anfang + i, &leer, sizeof leer);
        while (wort != 0) {
            const int byte = std::countr_zero(wort) / 8;
            f(i + static_cast<std::size_t>(byte));
            wort &= ~(std::uint64_t{0xFF} << (8 * byte));
        }
    }
    for (; i < laenge; ++i) {
        if (anfang[i]) {
            anfang[i] = false;
            f(i);
        }
    }
}

}  // namespace

Zellbuch::Zellbuch() : matrix(NewMatrix()), anzahl(alleZellen, 0), skizze(std::make_unique<Matrix>()) {}

Zellbuch::~Zellbuch() {
    // The figures that outlive the board stop telling it of their changes.
    for (const auto& [figur, s] : figuren) {
        melderAb(s);
    }
}

// ---- The lists ------------------------------------------------------------------------------------

Zellbuch::Figurstand& Zellbuch::stand(const std::shared_ptr<Geo>& figur) {
    auto [eintrag, neu] = figuren.try_emplace(figur.get());
    Figurstand& s = eintrag->second;
    if (neu) {
        s.figur = figur.get();
        s.halter = figur;
        const Geo& g = *figur;
        s.art = ArtVon(g);
        // Every kind the book knows is a Punkt; a figure on two boards tells the last one.
        if (s.art == nullptr) {
            ++eigene;
        } else {
            const auto& punkt = static_cast<const Punkt&>(g);
            const Halter lock(Streifensperre(&punkt));
            punkt.melder = meldestelle;
        }
    }
    merkeVor(s);
    return s;
}

void Zellbuch::Meldestelle::Geaendert(const Geo* figur) noexcept {
    const Halter lock(sperre);
    try {
        figuren.insert(figur);
    } catch (...) {
        alle = true;  // no memory for the note: the next redraw looks at every figure instead
    }
}

void Zellbuch::Meldestelle::Nimm(std::vector<const Geo*>& ziel, bool& alleAnsehen) {
    const Halter lock(sperre);
    ziel.assign(figuren.begin(), figuren.end());
    figuren.clear();
    alleAnsehen = alleAnsehen || std::exchange(alle, false);
}

void Zellbuch::nimmMeldungen() {
    meldestelle->Nimm(gemeldet, alleVorgemerkt);
    // A figure told of may have been taken off the board and freed since: it is only looked up.
    for (const Geo* figur : gemeldet) {
        Geaendert(figur);
    }
}

void Zellbuch::melderAb(const Figurstand& s) {
    if (s.art == nullptr) {
        return;
    }
    // The figure may be gone already, or be on another board by now, which it then goes on telling.
    if (const std::shared_ptr<const Geo> figur = s.halter.lock()) {
        const auto& punkt = static_cast<const Punkt&>(*figur);
        const Halter lock(Streifensperre(&punkt));
        if (punkt.melder == meldestelle) {
            punkt.melder.reset();
        }
    }
}

void Zellbuch::vergiss(const Figurstand& s) {
    melderAb(s);
    if (s.art == nullptr) {
        --eigene;
    }
    const Geo* schluessel = s.figur;
    figuren.erase(schluessel);
}

bool Zellbuch::BekannteArt(const Geo& g) noexcept { return ArtVon(g) != nullptr; }

std::vector<std::shared_ptr<Geo>> Zellbuch::EigeneAufDemBrett() const {
    std::vector<std::shared_ptr<Geo>> liste;
    if (eigene == 0) {
        return liste;
    }
    for (const auto& [figur, s] : figuren) {
        if (s.art == nullptr && s.aufDemBrett()) {
            if (std::shared_ptr<Geo> g = std::const_pointer_cast<Geo>(s.halter.lock())) {
                liste.push_back(std::move(g));
            }
        }
    }
    return liste;
}

void Zellbuch::Vorgezeichnet(const Geo* figur, std::vector<std::uint32_t> zellen) {
    const auto eintrag = figuren.find(figur);
    if (eintrag != figuren.end()) {
        eintrag->second.vorgezeichnet = std::move(zellen);
    }
}

std::vector<std::uint32_t> Zellbuch::LiesUndLeere(Matrix& skizze) {
    std::vector<std::uint32_t> zellen;
    for (std::size_t x = 0; x < static_cast<std::size_t>(BrettBreite); ++x) {
        sucheGesetzte(skizze.Punkte[x].data(), zellenJeSpalte,
                      [&](std::size_t y) { zellen.push_back(static_cast<std::uint32_t>(x * zellenJeSpalte + y)); });
    }
    return zellen;
}

void Zellbuch::Aufgenommen(const std::shared_ptr<Geo>& figur) { ++stand(figur).plain; }

void Zellbuch::Aufgenommen(const std::shared_ptr<Verschiebbar>& eintrag) {
    Figurstand& s = stand(eintrag->Objekt);
    s.registrierungen.push_back({eintrag, eintrag.get()});
}

void Zellbuch::Entfernt(const Geo* figur) {
    const auto eintrag = figuren.find(figur);
    if (eintrag == figuren.end()) {
        return;
    }
    Figurstand& s = eintrag->second;
    s.plain = 0;
    s.registrierungen.clear();
    // Its cells stay until the next redraw takes them away.
    merkeVor(s);
}

void Zellbuch::AllesEntfernt() {
    for (auto& [figur, s] : figuren) {
        s.plain = 0;
        s.registrierungen.clear();
    }
    alleVorgemerkt = true;
    abgewischt = true;
}

bool Zellbuch::AufDemBrett(const Geo* figur) const {
    const auto eintrag = figuren.find(figur);
    return eintrag != figuren.end() && eintrag->second.aufDemBrett();
}

bool Zellbuch::Registriert(const Geo* figur) const {
    const auto eintrag = figuren.find(figur);
    return eintrag != figuren.end() && !eintrag->second.registrierungen.empty();
}

void Zellbuch::Geaendert(const Geo* figur) {
    const auto eintrag = figuren.find(figur);
    if (eintrag != figuren.end()) {
        merkeVor(eintrag->second);
    }
}

void Zellbuch::Ausgegeben(const Geo* figur) { Geaendert(figur); }

void Zellbuch::AlleAusgegeben() { alleVorgemerkt = true; }

void Zellbuch::merkeVor(Figurstand& s) {
    if (!s.vorgemerkt) {
        s.vorgemerkt = true;
        vorgemerkt.push_back(&s);
    }
}

bool Zellbuch::nurDasBrett(const Figurstand& s, const Verschiebbar* selektiert) const {
    // The counts are read by taking a reference for a moment rather than by use_count alone:
    // taking one is an acquiring operation on the count, so whoever let go of the figure before
    // did so after its last change, and that change is seen when the figure is read next.
    // The board's own references: one per plain entry and one in each registration, which in turn
    // is held once by the list and once more while it is selected; and the one taken here.
    const auto eigene = static_cast<long>(s.plain + s.registrierungen.size()) + 1;
    if (s.halter.use_count() >= eigene) {
        return false;  // held elsewhere as well: no need to look closer
    }
    const std::shared_ptr<const Geo> figur = s.halter.lock();
    if (!figur || figur.use_count() != eigene) {
        return false;
    }
    for (const Registrierung& r : s.registrierungen) {
        const std::shared_ptr<const Verschiebbar> eintrag = r.halter.lock();
        if (!eintrag || eintrag.use_count() != (r.eintrag == selektiert ? 3 : 2)) {
            return false;
        }
    }
    return true;
}

// ---- Drawings ---------------------------------------------------------------------------------------

Zellbuch::Zeichnung Zellbuch::jetzt(const Figurstand& s) {
    if (s.art != nullptr) {
        return s.art->lies(*s.figur);
    }
    // Program code is never called here, under the surface's lock: the surface has the figure
    // drawn beforehand (Vorgezeichnet). Until then it stays as it was last drawn.
    Zeichnung z;
    if (s.vorgezeichnet) {
        z.zellen = *s.vorgezeichnet;
    } else if (!s.zeichnungen.empty()) {
        z.zellen = s.zeichnungen.back().zellen;
    }
    return z;
}

bool Zellbuch::gleich(const Zeichnung& a, const Zeichnung& b) { return a == b; }

Zellkasten Zellbuch::kasten(Art art, const Zeichnung& z) {
    if (art != nullptr) {
        return KastenAufBrett(art->umriss(z));
    }
    Zellkasten k;
    for (const std::uint32_t zelle : z.zellen) {
        const auto x = static_cast<std::int64_t>(zelle / zellenJeSpalte);
        const auto y = static_cast<std::int64_t>(zelle % zellenJeSpalte);
        k.Vereinige({x, y, x, y});
    }
    return k;
}

void Zellbuch::zeichneIn(Art art, const Zeichnung& z, Matrix& ziel) {
    // Drawn from the values taken, never from the figure, which another thread may change meanwhile.
    if (art != nullptr) {
        art->zeichne(z, ziel);
        return;
    }
    for (const std::uint32_t zelle : z.zellen) {
        ziel.Punkte[zelle / zellenJeSpalte][zelle % zellenJeSpalte] = true;
    }
}

void Zellbuch::zaehle(Art art, const Zeichnung& z, int richtung, bool nurAnzahl) {
    Matrix* ziel = nurAnzahl ? nullptr : &beschreibbar();
    const auto zaehleZelle = [&](std::size_t x, std::size_t y) {
        std::uint32_t& n = anzahl[x * zellenJeSpalte + y];
        const bool kippt = richtung > 0 ? n++ == 0 : --n == 0;
        if (kippt && ziel != nullptr) {
            ziel->Punkte[x][y] = richtung > 0;
            const auto sx = static_cast<std::int64_t>(x);
            const auto sy = static_cast<std::int64_t>(y);
            offen.Vereinige({sx, sy, sx, sy});
        }
    };
    if (art == nullptr) {
        for (const std::uint32_t zelle : z.zellen) {
            zaehleZelle(zelle / zellenJeSpalte, zelle % zellenJeSpalte);
        }
        return;
    }
    const Zellkasten k = kasten(art, z);
    if (k.Leer()) {
        return;
    }
    // The figure draws itself into the scratch matrix, and its box is searched for the cells it set.
    zeichneIn(art, z, *skizze);
    const auto von = static_cast<std::size_t>(k.Y0);
    const auto laenge = static_cast<std::size_t>(k.Y1 - k.Y0 + 1);
    for (auto x = static_cast<std::size_t>(k.X0); x <= static_cast<std::size_t>(k.X1); ++x) {
        sucheGesetzte(skizze->Punkte[x].data() + von, laenge, [&](std::size_t y) { zaehleZelle(x, von + y); });
    }
}

void Zellbuch::zaehleAlles() {
    std::fill(anzahl.begin(), anzahl.end(), 0U);
    for (const auto& [figur, s] : figuren) {
        for (const Zeichnung& z : s.zeichnungen) {
            zaehle(s.art, z, 1, true);
        }
    }
    gezaehlt = true;
}

void Zellbuch::obenauf(Figurstand& s, Zeichnung z) {
    if (gezaehlt) {
        zaehle(s.art, z, 1);
    } else {
        // Only taking cells away needs the counts: adding sets the cells straight away.
        zeichneIn(s.art, z, beschreibbar());
        offen.Vereinige(kasten(s.art, z));
    }
    s.zeichnungen.push_back(std::move(z));
}

Matrix& Zellbuch::beschreibbar() {
    // A matrix that was handed out may be read at this moment by whoever holds it: it is never
    // written again, the change goes into a copy.
    if (ausgegeben) {
        matrix = std::make_shared<Matrix>(*matrix);
        ausgegeben = false;
    }
    return *matrix;
}

void Zellbuch::ZeichneObenauf(const Geo* figur) {
    const auto eintrag = figuren.find(figur);
    if (eintrag == figuren.end()) {
        return;
    }
    Figurstand& s = eintrag->second;
    Zeichnung neu = jetzt(s);
    if (std::none_of(s.zeichnungen.begin(), s.zeichnungen.end(), [&](const Zeichnung& z) { return gleich(z, neu); })) {
        obenauf(s, std::move(neu));
    }
    merkeVor(s);
    schliesseAenderung();
}

void Zellbuch::ZeichneAlleObenauf() {
    nimmMeldungen();
    // A figure that is not marked is drawn exactly as it is now; only the marked ones can differ.
    const auto oben = [&](Figurstand& s) {
        if (!s.aufDemBrett()) {
            return;
        }
        Zeichnung neu = jetzt(s);
        if (std::none_of(s.zeichnungen.begin(), s.zeichnungen.end(),
                         [&](const Zeichnung& z) { return gleich(z, neu); })) {
            obenauf(s, std::move(neu));
        }
    };
    if (alleVorgemerkt) {
        for (auto& [figur, s] : figuren) {
            oben(s);
        }
    } else {
        for (Figurstand* s : vorgemerkt) {
            oben(*s);
        }
    }
    schliesseAenderung();
}

void Zellbuch::ZeichneNeu(const Verschiebbar* selektiert) {
    nimmMeldungen();
    if (abgewischt) {
        // The figures that are on the board after a wipe are drawn anew from blank.
        abgewischt = false;
        std::vector<const Geo*> weg;
        for (const auto& [figur, s] : figuren) {
            if (!s.aufDemBrett()) weg.push_back(figur);
        }
        for (const Geo* figur : weg) {
            vergiss(figuren.at(figur));
        }
        for (auto& [figur, s] : figuren) {
            s.zeichnungen.clear();
        }
        leere();
        alleVorgemerkt = true;
    }
    if (alleVorgemerkt) {
        alleVorgemerkt = false;
        vorgemerkt.clear();
        for (auto& [figur, s] : figuren) {
            s.vorgemerkt = true;
            vorgemerkt.push_back(&s);
        }
    }

    // First what changed: each marked figure as it is now. The lists are the book's own, so that a
    // redraw of many figures does not allocate them anew.
    std::vector<Wechsel>& wechsel = wechselPuffer;
    std::vector<Figurstand*>& weiter = weiterPuffer;
    wechsel.clear();
    weiter.clear();
    for (Figurstand* s : vorgemerkt) {
        if (!s->aufDemBrett()) {
            wechsel.push_back({s, {}});
            continue;
        }
        // Asked before the figure is read: a figure that only the board holds now cannot change
        // after this, so it need not be looked at again until the board changes it.
        if (s->art != nullptr && nurDasBrett(*s, selektiert)) {
            s->vorgemerkt = false;
        } else {
            weiter.push_back(s);
        }
        Zeichnung neu = jetzt(*s);
        if (s->zeichnungen.size() != 1 || !gleich(s->zeichnungen.front(), neu)) {
            wechsel.push_back({s, std::move(neu)});
        }
    }
    vorgemerkt.swap(weiter);

    if (wechsel.size() * 4 > figuren.size() && wechsel.size() > 16) {
        // Most figures changed: every figure is drawn into a blank matrix. A figure taken off the
        // board is always among those looked at, so its entry goes here.
        for (Wechsel& w : wechsel) {
            w.stand->zeichnungen.clear();
            if (w.stand->aufDemBrett()) {
                w.stand->zeichnungen.push_back(std::move(w.neu));
            } else {
                vergiss(*w.stand);
            }
        }
        leere(false);
        Matrix& ziel = beschreibbar();
        for (const auto& [figur, s] : figuren) {
            for (const Zeichnung& z : s.zeichnungen) {
                zeichneIn(s.art, z, ziel);
            }
        }
        gezaehlt = false;
        wechsel.clear();
        schliesseAenderung();
        return;
    }

    if (!gezaehlt && !wechsel.empty()) {
        zaehleAlles();
    }
    for (Wechsel& w : wechsel) {
        Figurstand& s = *w.stand;
        const bool bleibt = s.aufDemBrett();
        // The new cells are counted before the old ones go, so that a cell both cover never flips.
        const auto alt = bleibt ? std::find_if(s.zeichnungen.begin(), s.zeichnungen.end(),
                                               [&](const Zeichnung& z) { return gleich(z, w.neu); })
                                : s.zeichnungen.end();
        if (bleibt && alt == s.zeichnungen.end()) {
            zaehle(s.art, w.neu, 1);
        }
        for (auto z = s.zeichnungen.begin(); z != s.zeichnungen.end(); ++z) {
            if (z != alt) {
                zaehle(s.art, *z, -1);
            }
        }
        s.zeichnungen.clear();
        if (bleibt) {
            s.zeichnungen.push_back(std::move(w.neu));
        } else {
            vergiss(s);
        }
    }
    wechsel.clear();
    schliesseAenderung();
}

// ---- The cells ------------------------------------------------------------------------------------

std::shared_ptr<const Matrix> Zellbuch::Ausgeben() {
    ausgegeben = true;
    return matrix;
}

Zellkasten Zellbuch::AenderungenSeit(std::uint64_t seit) const {
    if (seit == 0) {
        return ganzesBrett;
    }
    Zellkasten kasten;
    for (auto a = aenderungen.rbegin(); a != aenderungen.rend() && a->nummer > seit; ++a) {
        kasten.Vereinige(a->kasten);
    }
    return kasten;
}

void Zellbuch::schliesseAenderung() {
    if (offen.Leer()) {
        return;
    }
    if (aenderungen.size() == gemerkteAenderungen) {
        // The two oldest become one: a reader from before either of them gets both boxes.
        aenderungen[1].kasten.Vereinige(aenderungen[0].kasten);
        aenderungen.erase(aenderungen.begin());
    }
    aenderungen.push_back({++nummer, offen});
    offen = {};
}

void Zellbuch::leere(bool mitAnzahl) {
    if (ausgegeben) {
        matrix = NewMatrix();
        ausgegeben = false;
    } else {
        for (auto& spalte : matrix->Punkte) {
            spalte.fill(false);
        }
    }
    if (mitAnzahl) {
        std::fill(anzahl.begin(), anzahl.end(), 0U);
    }
    gezaehlt = mitAnzahl;
    offen = ganzesBrett;
}

}  // namespace spieltafel
