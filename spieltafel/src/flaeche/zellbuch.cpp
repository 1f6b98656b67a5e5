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

Zellbuch::Zellbuch(const std::vector<std::shared_ptr<Geo>>& objekte)
    : objekte(objekte), matrix(NewMatrix()), anzahl(alleZellen, 0), skizze(std::make_unique<Matrix>()) {}

// The figures that outlive the board tell a note book that drops their notes, and another board
// may take them.
Zellbuch::~Zellbuch() { meldestelle->Abmelden(); }

// ---- The notes ------------------------------------------------------------------------------------

void Zellbuch::Meldestelle::Geaendert(const Geo* figur) noexcept {
    const Halter lock(sperre);
    if (abgemeldet) {
        return;
    }
    try {
        figuren.insert(figur);
    } catch (...) {
        alle = true;  // no memory for the note: the next redraw draws every figure anew instead
    }
}

bool Zellbuch::Meldestelle::Abgemeldet() const noexcept {
    const Halter lock(sperre);
    return abgemeldet;
}

void Zellbuch::Meldestelle::Nimm(std::vector<const Geo*>& ziel, bool& alleNeu) {
    const Halter lock(sperre);
    ziel.assign(figuren.begin(), figuren.end());
    figuren.clear();
    alleNeu = alleNeu || std::exchange(alle, false);
}

bool Zellbuch::Meldestelle::Hat(const Geo* figur) {
    const Halter lock(sperre);
    return alle || figuren.contains(figur);
}

void Zellbuch::Meldestelle::Vergiss(const Geo* figur) {
    const Halter lock(sperre);
    figuren.erase(figur);
}

void Zellbuch::Meldestelle::VergissAlle() {
    const Halter lock(sperre);
    figuren.clear();
}

void Zellbuch::Meldestelle::Abmelden() {
    const Halter lock(sperre);
    abgemeldet = true;
    figuren.clear();
}

void Zellbuch::nimmMeldungen() {
    meldestelle->Nimm(gemeldet, neuAufbau);
    for (const Geo* figur : gemeldet) {
        const auto bekannt = figuren.find(figur);
        // Notes of figures taken off are dropped then, so a figure told of that has no record
        // rests on the board and was moved through a plain pointer: what it was drawn with is not
        // known.
        neuAufbau = neuAufbau || bekannt == figuren.end();
        if (bekannt != figuren.end()) {
            merkeVor(bekannt->second);
        }
    }
    kuerze(gemeldet);
}

bool Zellbuch::meldetHier(const Punkt& punkt) const {
    const Halter lock(Streifensperre(&punkt));
    return punkt.melder == meldestelle;
}

Zellbuch::Melder Zellbuch::nimmMelder(const Punkt& punkt) {
    // A figure on two boards tells the first; the other looks at it in each redraw, as the first
    // board's entries keep its use count up.
    const Halter lock(Streifensperre(&punkt));
    if (punkt.melder == meldestelle) {
        return Melder::schonHier;
    }
    if (punkt.melder != nullptr && !punkt.melder->Abgemeldet()) {
        return Melder::anderswo;
    }
    punkt.melder = meldestelle;
    return Melder::genommen;
}

void Zellbuch::melderAb(const Punkt& punkt) {
    const Halter lock(Streifensperre(&punkt));
    if (punkt.melder == meldestelle) {
        punkt.melder.reset();
    }
    meldestelle->Vergiss(&punkt);
}

bool Zellbuch::ruht(const Geo* figur) const {
    if (figuren.contains(figur) || ArtVon(*figur) == nullptr) {
        return false;
    }
    return meldetHier(static_cast<const Punkt&>(*figur));
}

std::optional<Zellbuch::Zeichnung> Zellbuch::ruhendeZeichnung(const Geo& figur, Art art) {
    Zeichnung z = art->lies(figur);
    // Asked after the values were read: a change before the reading was told by then, as the
    // figure tells while it holds this lock, and one after it leaves the values read as drawn.
    const Halter lock(Streifensperre(&figur));
    if (meldestelle->Hat(&figur)) {
        return std::nullopt;
    }
    return z;
}

// ---- The records ----------------------------------------------------------------------------------

Zellbuch::Figurstand& Zellbuch::stand(const std::shared_ptr<Geo>& figur) {
    const auto vorhanden = figuren.find(figur.get());
    if (vorhanden != figuren.end()) {
        merkeVor(vorhanden->second);
        return vorhanden->second;
    }
    Figurstand s(&vorrat);
    s.figur = figur.get();
    s.halter = figur;
    s.art = ArtVon(*figur);
    if (s.art == nullptr) {
        ++eigene;
    } else if (nimmMelder(static_cast<const Punkt&>(*figur)) == Melder::schonHier) {
        // A resting figure gets a record again: with its one plain entry and its drawing.
        s.plain = 1;
        if (!neuAufbau) {
            zaehleNach();
            if (std::optional<Zeichnung> z = ruhendeZeichnung(*figur, s.art)) {
                s.zeichnungen.push_back(std::move(*z));
            } else {
                neuAufbau = true;
            }
        }
    }
    Figurstand& neu = figuren.emplace(figur.get(), std::move(s)).first->second;
    merkeVor(neu);
    if (figuren.size() > fegenAb) {
        // A program that places many figures and lets go of each gets their records dropped as
        // it goes, not only at the next redraw.
        fegeVorgemerkte();
        fegenAb = std::max<std::size_t>(1024, 2 * figuren.size());
    }
    return neu;
}

void Zellbuch::vergiss(Figurstand& s) {
    if (s.art == nullptr) {
        --eigene;
    } else if (const std::shared_ptr<const Geo> figur = s.halter.lock()) {
        melderAb(static_cast<const Punkt&>(*figur));
    }
    if (s.vorgemerkt) {
        std::erase(vorgemerkt, &s);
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
    if (eintrag != figuren.end()) {
        Figurstand& s = eintrag->second;
        // Its cells stay until the next redraw takes them away.
        if (!neuAufbau) {
            for (Zeichnung& z : s.zeichnungen) {
                abzuege.push_back({s.art, std::move(z)});
            }
        }
        vergiss(s);
        return;
    }
    if (!ruht(figur)) {
        return;
    }
    const Art art = ArtVon(*figur);
    if (!neuAufbau) {
        zaehleNach();
        if (std::optional<Zeichnung> z = ruhendeZeichnung(*figur, art)) {
            abzuege.push_back({art, std::move(*z)});
        } else {
            neuAufbau = true;
        }
    }
    melderAb(static_cast<const Punkt&>(*figur));
}

void Zellbuch::AllesEntfernt() {
    for (const auto& o : objekte) {
        if (!figuren.contains(o.get()) && ArtVon(*o) != nullptr) {
            melderAb(static_cast<const Punkt&>(*o));
        }
    }
    for (auto& [figur, s] : figuren) {
        if (s.art != nullptr) {
            if (const std::shared_ptr<const Geo> g = s.halter.lock()) {
                melderAb(static_cast<const Punkt&>(*g));
            }
        }
    }
    figuren.clear();
    vorgemerkt.clear();
    abzuege.clear();
    eigene = 0;
    meldestelle->VergissAlle();
    neuAufbau = true;
}

bool Zellbuch::AufDemBrett(const Geo* figur) const {
    const auto eintrag = figuren.find(figur);
    if (eintrag != figuren.end()) {
        return eintrag->second.aufDemBrett();
    }
    return ruht(figur);
}

bool Zellbuch::Registriert(const Geo* figur) const {
    const auto eintrag = figuren.find(figur);
    return eintrag != figuren.end() && !eintrag->second.registrierungen.empty();
}

void Zellbuch::Geaendert(const std::shared_ptr<Geo>& figur) {
    if (figuren.contains(figur.get()) || ruht(figur.get())) {
        stand(figur);
    }
}

void Zellbuch::Ausgegeben(const Geo* figur) {
    const auto eintrag = figuren.find(figur);
    if (eintrag != figuren.end()) {
        merkeVor(eintrag->second);
    } else if (ruht(figur)) {
        neuAufbau = true;
    }
}

void Zellbuch::AlleAusgegeben() { neuAufbau = true; }

void Zellbuch::RegistrierteAusgegeben() {
    for (auto& [figur, s] : figuren) {
        if (!s.registrierungen.empty()) {
            merkeVor(s);
        }
    }
}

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
    const auto eigeneReferenzen = static_cast<long>(s.plain + s.registrierungen.size()) + 1;
    if (s.halter.use_count() >= eigeneReferenzen) {
        return false;  // held elsewhere as well: no need to look closer
    }
    const std::shared_ptr<const Geo> figur = s.halter.lock();
    if (!figur || figur.use_count() != eigeneReferenzen) {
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

bool Zellbuch::kannRuhen(Figurstand& s) {
    // Only a plain figure of the library's kinds with one entry rests, drawn once and counted.
    if (s.art == nullptr || s.plain != 1 || !s.registrierungen.empty() || s.zeichnungen.size() != 1 || neuAufbau ||
        !nurDasBrett(s, nullptr)) {
        return false;
    }
    const std::shared_ptr<const Geo> figur = s.halter.lock();
    if (!figur || nimmMelder(static_cast<const Punkt&>(*figur)) == Melder::anderswo) {
        return false;
    }
    // Its notes come here from now on; read after that, its values are what it is drawn with
    // unless it told of a change meanwhile.
    const std::optional<Zeichnung> z = ruhendeZeichnung(*figur, s.art);
    if (!z || !gleich(*z, s.zeichnungen.front())) {
        return false;
    }
    zaehleNach();
    return true;
}

void Zellbuch::fegeVorgemerkte() {
    std::vector<Figurstand*>& weiter = weiterPuffer;
    weiter.clear();
    std::vector<Figurstand*> ruhen;
    for (Figurstand* s : vorgemerkt) {
        if (kannRuhen(*s)) {
            s->vorgemerkt = false;
            ruhen.push_back(s);
        } else {
            weiter.push_back(s);
        }
    }
    vorgemerkt.swap(weiter);
    for (Figurstand* s : ruhen) {
        const Geo* schluessel = s->figur;
        figuren.erase(schluessel);
    }
    kuerze(vorgemerkt);
    kuerze(weiterPuffer);
}

template <class Liste>
void Zellbuch::kuerze(Liste& liste) const {
    const std::size_t genug = 2 * figuren.size() + 1024;
    if (liste.capacity() > genug && liste.size() < genug / 2) {
        Liste kurz;
        kurz.reserve(std::max(liste.size(), genug / 2));
        kurz.assign(std::make_move_iterator(liste.begin()), std::make_move_iterator(liste.end()));
        liste.swap(kurz);
    }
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

void Zellbuch::zaehleNach() {
    if (gezaehlt) {
        return;
    }
    for (const auto& [figur, s] : figuren) {
        for (const Zeichnung& z : s.zeichnungen) {
            zaehle(s.art, z, 1, true);
        }
    }
    for (const Abzug& a : abzuege) {
        zaehle(a.art, a.zeichnung, 1, true);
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
    if (neuAufbau) {
        // The next redraw starts from blank: what is drawn on top here need not be taken away.
        Matrix& ziel = beschreibbar();
        for (const auto& o : objekte) {
            if (!figuren.contains(o.get())) {
                const Art art = ArtVon(*o);
                const Zeichnung z = art->lies(*o);
                zeichneIn(art, z, ziel);
                offen.Vereinige(kasten(art, z));
            }
        }
        for (auto& [figur, s] : figuren) {
            if (s.aufDemBrett()) {
                const Zeichnung z = jetzt(s);
                zeichneIn(s.art, z, ziel);
                offen.Vereinige(kasten(s.art, z));
            }
        }
        schliesseAenderung();
        return;
    }
    // A resting figure, or one that is not marked, is drawn exactly as it is now; only the marked
    // ones can differ.
    for (Figurstand* s : vorgemerkt) {
        if (!s->aufDemBrett()) {
            continue;
        }
        Zeichnung neu = jetzt(*s);
        if (std::none_of(s->zeichnungen.begin(), s->zeichnungen.end(),
                         [&](const Zeichnung& z) { return gleich(z, neu); })) {
            obenauf(*s, std::move(neu));
        }
    }
    schliesseAenderung();
}

void Zellbuch::baueNeu() {
    neuAufbau = false;
    abzuege.clear();
    leere();
    Matrix& ziel = beschreibbar();
    // The recorded figures are drawn straight, and counted when a change needs it; those that only
    // the board holds now rest from here on and are counted right away.
    std::vector<const Geo*> ruhende;
    for (auto& [figur, s] : figuren) {
        // Asked before the figure is read, as in ZeichneNeu.
        const bool ruht = s.art != nullptr && s.plain == 1 && s.registrierungen.empty() && nurDasBrett(s, nullptr) &&
                          nimmMelder(static_cast<const Punkt&>(*s.figur)) != Melder::anderswo;
        Zeichnung z = jetzt(s);
        s.zeichnungen.clear();
        if (ruht) {
            zaehle(s.art, z, 1);
            s.vorgemerkt = false;
            ruhende.push_back(figur);
            continue;
        }
        zeichneIn(s.art, z, ziel);
        s.zeichnungen.push_back(std::move(z));
    }
    if (!ruhende.empty()) {
        std::erase_if(vorgemerkt, [](const Figurstand* s) { return !s->vorgemerkt; });
        for (const Geo* figur : ruhende) {
            figuren.erase(figur);
        }
        kuerze(vorgemerkt);
    }
    gezaehlt = figuren.empty();
    // The others rest unless someone else holds them now (they may all have been handed out):
    // their values are what they are drawn with from now on, so they are counted right away.
    for (const std::shared_ptr<Geo>& o : objekte) {
        if (figuren.contains(o.get())) {
            continue;
        }
        const std::shared_ptr<Geo> kopie = o;  // an acquiring operation on the count, see nurDasBrett
        const Art art = ArtVon(*kopie);
        if (kopie.use_count() != 2 || nimmMelder(static_cast<const Punkt&>(*kopie)) == Melder::anderswo) {
            Figurstand s(&vorrat);
            s.figur = kopie.get();
            s.halter = kopie;
            s.art = art;
            s.plain = 1;
            Zeichnung z = art->lies(*kopie);
            zeichneIn(art, z, ziel);
            s.zeichnungen.push_back(std::move(z));
            merkeVor(figuren.emplace(kopie.get(), std::move(s)).first->second);
            gezaehlt = false;
            continue;
        }
        const Zeichnung z = art->lies(*kopie);
        zaehle(art, z, 1);
    }
    offen = ganzesBrett;
    schliesseAenderung();
}

void Zellbuch::ZeichneNeu(const Verschiebbar* selektiert) {
    nimmMeldungen();
    if (neuAufbau) {
        baueNeu();
        return;
    }

    // First what changed: each marked figure as it is now. The lists are the book's own, so that a
    // redraw of many figures does not allocate them anew.
    std::vector<Wechsel>& wechsel = wechselPuffer;
    std::vector<Figurstand*>& weiter = weiterPuffer;
    std::vector<Figurstand*>& ruhen = ruhePuffer;
    wechsel.clear();
    weiter.clear();
    ruhen.clear();
    for (Figurstand* s : vorgemerkt) {
        // Asked before the figure is read: a figure that only the board holds now cannot change
        // after this, so it need not be looked at again until the board changes it.
        if (s->art != nullptr && nurDasBrett(*s, selektiert)) {
            s->vorgemerkt = false;
            ruhen.push_back(s);
        } else {
            weiter.push_back(s);
        }
        Zeichnung neu = jetzt(*s);
        if (s->zeichnungen.size() != 1 || !gleich(s->zeichnungen.front(), neu)) {
            wechsel.push_back({s, std::move(neu)});
        }
    }
    vorgemerkt.swap(weiter);

    const std::size_t alleFiguren = objekte.size() + figuren.size();
    if (wechsel.size() * 4 > alleFiguren && wechsel.size() > 16) {
        // Most figures changed: every figure is drawn into a blank matrix.
        wechsel.clear();
        baueNeu();
        kuerze(wechselPuffer);
        return;
    }

    if (!wechsel.empty() || !abzuege.empty()) {
        zaehleNach();
    }
    for (Wechsel& w : wechsel) {
        Figurstand& s = *w.stand;
        // The new cells are counted before the old ones go, so that a cell both cover never flips.
        const auto alt = std::find_if(s.zeichnungen.begin(), s.zeichnungen.end(),
                                      [&](const Zeichnung& z) { return gleich(z, w.neu); });
        if (alt == s.zeichnungen.end()) {
            zaehle(s.art, w.neu, 1);
        }
        for (auto z = s.zeichnungen.begin(); z != s.zeichnungen.end(); ++z) {
            if (z != alt) {
                zaehle(s.art, *z, -1);
            }
        }
        s.zeichnungen.clear();
        s.zeichnungen.push_back(std::move(w.neu));
    }
    wechsel.clear();
    for (const Abzug& a : abzuege) {
        zaehle(a.art, a.zeichnung, -1);
    }
    abzuege.clear();
    // The figures only the board holds now rest from here on, when they may.
    for (Figurstand* s : ruhen) {
        if (kannRuhen(*s)) {
            const Geo* schluessel = s->figur;
            figuren.erase(schluessel);
        }
    }
    ruhen.clear();
    fegenAb = std::max<std::size_t>(1024, 2 * figuren.size());
    kuerze(wechselPuffer);
    kuerze(weiterPuffer);
    kuerze(vorgemerkt);
    kuerze(abzuege);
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

void Zellbuch::leere() {
    if (ausgegeben) {
        matrix = NewMatrix();
        ausgegeben = false;
    } else {
        for (auto& spalte : matrix->Punkte) {
            spalte.fill(false);
        }
    }
    std::fill(anzahl.begin(), anzahl.end(), 0U);
    gezaehlt = true;
    offen = ganzesBrett;
}

}  // namespace spieltafel
