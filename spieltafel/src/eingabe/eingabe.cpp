#include "eingabe.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "aufsicht.h"
#include "faedenregeln.h"
#include "zahl.h"

namespace spieltafel {

namespace {

// How far the pointer must move from the press, in logical units along either axis, for the
// gesture to become a drag.
constexpr float ziehSchwelle = 2.0F;

// Whether a logical position lies in the region: positions are rounded to the nearest unit, halves
// upward, as the toolkit rounds a pointer position to a widget's pixel.
bool imBereich(float p, int groesse) {
    const double gerundet = std::floor(static_cast<double>(p) + 0.5);
    return gerundet >= 0 && gerundet < groesse;
}

// The input whose event this thread is handling now, if any.
thread_local const void* behandelt = nullptr;

}  // namespace

void Gestenerkennung::Gedrueckt(const Zeigerknopf& e) {
    // A further button pressed during a gesture belongs to that gesture.
    if (e.Gehalten != e.Knopf) {
        return;
    }
    GestenAnfang();
    druckX = e.X;
    druckY = e.Y;
    const float zoom = mal->Zoom();
    druckStelle = Brettstelle{Brettpunkt(e.X, zoom), Brettpunkt(e.Y, zoom)};
    gedrueckt = true;
    ziehend = false;
    nachZiehen = false;
}

void Gestenerkennung::Bewegt(const Zeigerknopf& e) {
    if (!gedrueckt || e.Gehalten == KeinKnopf) {
        return;
    }
    if (!ziehend) {
        if (e.Gehalten == RechterKnopf) {
            return;
        }
        if (std::abs(e.X - druckX) < ziehSchwelle && std::abs(e.Y - druckY) < ziehSchwelle) {
            return;
        }
        ziehend = true;
    }
    letzteX = e.X;
    letzteY = e.Y;
    mal->Dragged(Zeigerereignis{e.X, e.Y}, druckStelle);
}

void Gestenerkennung::Losgelassen(const Zeigerknopf& e, int breite, int hoehe) {
    if (!gedrueckt) {
        return;
    }
    if (ziehend) {
        // Moves may have been merged on their way here; the figure ends under the released pointer.
        if (e.X != letzteX || e.Y != letzteY) {
            mal->Dragged(Zeigerereignis{e.X, e.Y}, druckStelle);
        }
        ziehend = false;
        nachZiehen = true;
        mal->DragEnd();
    } else if (!nachZiehen && imBereich(e.X, breite) && imBereich(e.Y, hoehe)) {
        if (e.Knopf == LinkerKnopf) {
            mal->Tapped(Zeigerereignis{e.X, e.Y});
        } else if (e.Knopf == RechterKnopf) {
            mal->TappedSecondary(Zeigerereignis{e.X, e.Y});
        }
    }
    if (e.Gehalten == KeinKnopf) {
        GestenEnde(nachZiehen ? "drag" : "gesture");
        gedrueckt = false;
        nachZiehen = false;
    }
}

namespace {

std::string knopfname(unsigned knopf) {
    switch (knopf) {
        case RechterKnopf: return " rechts";
        case MittlererKnopf: return " mitte";
        case LinkerKnopf: return "";
        default: return " andere";
    }
}

std::string ort(const Zeigerknopf& e) { return Zahltext(e.X) + " " + Zahltext(e.Y); }

}  // namespace

struct Eingabe::Zustand {
    std::shared_ptr<Flaechenseite> mal;
    Gestenerkennung gesten;
    // Set before the first event; read on the event thread only.
    std::function<void(const std::string&)> aufnahme;
    // The keys held down by the events handled at a pace; read on the event thread only.
    std::vector<std::string> gehalten;
    Sperre sperre;
    // Set before the first input; read under sperre.
    std::shared_ptr<Eingabetakt> takt SPIELTAFEL_GUARDED_BY(sperre);
    std::condition_variable wecker;
    // Each input with the pace it was counted by when it was given (none without a pace).
    struct Arbeit {
        std::function<void(Zustand&)> tun;
        std::shared_ptr<Eingabetakt> takt;
    };
    std::deque<Arbeit> schlange SPIELTAFEL_GUARDED_BY(sperre);
    bool beschaeftigt SPIELTAFEL_GUARDED_BY(sperre) = false;
    bool beendet SPIELTAFEL_GUARDED_BY(sperre) = false;
    bool fadenZuEnde SPIELTAFEL_GUARDED_BY(sperre) = false;
    std::atomic<int> breite{0};
    std::atomic<int> hoehe{0};
    // What runs after each event; held while it runs, so that a new one waits for the old one.
    Sperre nachSperre;
    std::function<void()> nach SPIELTAFEL_GUARDED_BY(nachSperre);

    explicit Zustand(const std::shared_ptr<Malflaeche>& m)
        : mal(std::static_pointer_cast<Flaechenseite>(m)), gesten(m) {}

    [[nodiscard]] bool ueberBrett(const Zeigerknopf& e) const {
        return imBereich(e.X, breite.load()) && imBereich(e.Y, hoehe.load());
    }

    // The pointer listeners hear the event before the figures' receivers are asked about it.
    void zeiger(Zeigerart art, const Zeigerknopf& e) {
        mal->Zeiger(art, Zeigerereignis{e.X, e.Y}, ueberBrett(e), e.Gehalten != KeinKnopf,
                    (e.Gehalten & LinkerKnopf) != 0);
    }

    void laufe() {
        Halter lock(sperre);
        for (;;) {
            wecker.wait(lock.nativ(), [&]() SPIELTAFEL_REQUIRES(sperre) { return beendet || !schlange.empty(); });
            if (beendet) {
                break;
            }
            auto arbeit = std::move(schlange.front());
            schlange.pop_front();
            beschaeftigt = true;
            lock.unlock();
            if (arbeit.takt) {
                arbeit.takt->Beginne();
            }
            behandelt = this;
            SetzeVorProgrammcode(&Zustand::vorDemProgramm, this);
            arbeit.tun(*this);
            SetzeVorProgrammcode(nullptr, nullptr);
            behandelt = nullptr;
            nachDemEreignis();
            if (arbeit.takt) {
                arbeit.takt->Beende();
            }
            lock.lock();
            beschaeftigt = false;
            wecker.notify_all();
        }
        schlange.clear();
        fadenZuEnde = true;
        wecker.notify_all();
    }

    // Program code is about to run inside an event: what the event changed so far is shown first.
    static void vorDemProgramm(void* selbst) {
        auto* z = static_cast<Zustand*>(selbst);
        // The picture's build may call program code itself (a figure of the program's own kind).
        SetzeVorProgrammcode(nullptr, nullptr);
        z->nachDemEreignis();
        SetzeVorProgrammcode(&Zustand::vorDemProgramm, z);
    }

    void nachDemEreignis() {
        const Halter lock(nachSperre);
        if (nach) {
            try {
                nach();
            } catch (...) {
                // Memory the picture could not get ends the program in one line, as anywhere.
                MeldeAusnahme("the board's picture after an input");
            }
        }
    }

    void vermerke(const std::string& schritt) {
        if (aufnahme) {
            aufnahme(schritt);
        }
    }

    // A key held down or let go by an event handled at a pace, as the test board's steps hold it.
    void halte(const std::string& name, bool unten) {
        mal->HalteTaste(name, unten);
        const auto it = std::find(gehalten.begin(), gehalten.end(), name);
        if (unten && it == gehalten.end()) {
            gehalten.push_back(name);
        } else if (!unten && it != gehalten.end()) {
            gehalten.erase(it);
        }
    }

    // A key press; at a pace it holds the key down in line with it, as the script's taste-runter does.
    void druecke(const Tastenereignis& e, bool mitTakt) {
        if (mitTakt) {
            halte(e.Name, true);
        }
        vermerke("taste-runter " + e.Name);
    }

    [[nodiscard]] bool mitTakt() {
        const Halter lock(sperre);
        return takt != nullptr;
    }

    void stelle(std::function<void(Zustand&)> arbeit) {
        std::shared_ptr<Eingabetakt> t;
        {
            const Halter lock(sperre);
            if (beendet) {
                return;
            }
            t = takt;
        }
        // Counted before the event thread can see it, so that the pace never finds the input gone
        // before it came; outside the queue's lock, which is taken alone.
        if (t) {
            t->Angestellt();
        }
        {
            const Halter lock(sperre);
            if (beendet) {
                return;
            }
            schlange.push_back(Arbeit{std::move(arbeit), std::move(t)});
        }
        wecker.notify_all();
    }
};

Eingabe::Eingabe(std::shared_ptr<Malflaeche> mal) : zustand(std::make_shared<Zustand>(std::move(mal))) {
    // The thread holds the state itself: if it is still inside a receiver when the board goes, it
    // finishes that event and ends without touching anything freed.
    faden = std::thread([z = zustand] { z->laufe(); });
}

Eingabe::~Eingabe() {
    Beende();
    Halter lock(zustand->sperre);
    const bool zuEnde =
        zustand->wecker.wait_for(lock.nativ(), std::chrono::milliseconds(100),
                                 [&]() SPIELTAFEL_REQUIRES(zustand->sperre) { return zustand->fadenZuEnde; });
    lock.unlock();
    if (zuEnde) {
        faden.join();
    } else {
        faden.detach();
    }
}

void Eingabe::SetzeGroesse(int breite, int hoehe) {
    zustand->breite.store(breite);
    zustand->hoehe.store(hoehe);
}

void Eingabe::Gedrueckt(const Zeigerknopf& e) {
    zustand->stelle([e](Zustand& z) {
        z.vermerke("druecke " + ort(e) + knopfname(e.Knopf));
        if (e.Knopf == LinkerKnopf) {
            z.zeiger(Zeigerart::Gedrueckt, e);
        }
        z.gesten.Gedrueckt(e);
    });
}

void Eingabe::Bewegt(const Zeigerknopf& e) {
    zustand->stelle([e](Zustand& z) {
        // A move with no button held beyond the board region reaches nobody; a script needs none.
        if (e.Gehalten != KeinKnopf || z.ueberBrett(e)) {
            z.vermerke("bewege " + ort(e));
        }
        z.zeiger(Zeigerart::Bewegt, e);
        z.gesten.Bewegt(e);
    });
}

void Eingabe::Losgelassen(const Zeigerknopf& e) {
    zustand->stelle([e](Zustand& z) {
        z.vermerke("lasse-los " + ort(e) + knopfname(e.Knopf));
        if (e.Knopf == LinkerKnopf) {
            z.zeiger(Zeigerart::Losgelassen, e);
        }
        z.gesten.Losgelassen(e, z.breite.load(), z.hoehe.load());
    });
}

void Eingabe::Scrolled(const Scrollereignis& e) {
    zustand->stelle([e](Zustand& z) {
        // A script's wheel step is one notch toward the user (+1) or away from the user (-1).
        z.vermerke(e.DY > 0 ? "rad -1" : "rad 1");
        z.mal->Scrolled(e);
    });
}

void Eingabe::Taste(const Tastenereignis& e) {
    zustand->stelle([e, t = zustand->mitTakt()](Zustand& z) {
        z.druecke(e, t);
        z.mal->taste(e);
    });
}

void Eingabe::KeyDown(const Tastenereignis& e) {
    zustand->stelle([e, t = zustand->mitTakt()](Zustand& z) {
        z.druecke(e, t);
        z.mal->KeyDown(e);
    });
}

void Eingabe::TypedKey(const Tastenereignis& e) {
    zustand->stelle([e, t = zustand->mitTakt()](Zustand& z) {
        // A repeat whose release was taken for the key's going up holds the key down again, with
        // no press: a script says so with taste-halte.
        if (t && std::find(z.gehalten.begin(), z.gehalten.end(), e.Name) == z.gehalten.end()) {
            z.halte(e.Name, true);
            z.vermerke("taste-halte " + e.Name);
        }
        z.mal->TypedKey(e);
    });
}

void Eingabe::HalteTaste(const std::string& name) {
    // At a pace the press that follows holds the key, in line with the events.
    if (!zustand->mitTakt()) {
        zustand->mal->HalteTaste(name, true);
    }
}

void Eingabe::TasteHoch(const std::string& name) {
    const bool t = zustand->mitTakt();
    if (!t) {
        zustand->mal->HalteTaste(name, false);
    }
    zustand->stelle([name, t](Zustand& z) {
        if (t) {
            z.halte(name, false);
        }
        z.vermerke("taste-hoch " + name);
    });
}

void Eingabe::LasseTastenLos() {
    if (!zustand->mitTakt()) {
        zustand->mal->LasseTastenLos();
        return;
    }
    zustand->stelle([](Zustand& z) {
        for (const std::string& name : std::vector<std::string>(z.gehalten)) {
            z.halte(name, false);
            z.vermerke("taste-hoch " + name);
        }
    });
}

void Eingabe::Vermerke(std::string schritt) {
    zustand->stelle([s = std::move(schritt)](Zustand& z) { z.vermerke(s); });
}

void Eingabe::SetzeAufnahme(std::function<void(const std::string&)> schreibe) {
    zustand->stelle([s = std::move(schreibe)](Zustand& z) { z.aufnahme = s; });
}

void Eingabe::SetzeTakt(std::shared_ptr<Eingabetakt> takt) {
    const Halter lock(zustand->sperre);
    zustand->takt = std::move(takt);
}

void Eingabe::KeyUp(const Tastenereignis& e) {
    zustand->stelle([e](Zustand& z) { z.mal->KeyUp(e); });
}

void Eingabe::SetzeNachEreignis(std::function<void()> nach) {
    const Halter lock(zustand->nachSperre);
    zustand->nach = std::move(nach);
}

bool Eingabe::LaeuftHier() const noexcept { return behandelt == zustand.get(); }

void Eingabe::Stelle(std::function<void(Flaechenseite&)> arbeit) {
    zustand->stelle([a = std::move(arbeit)](Zustand& z) { a(*z.mal); });
}

void Eingabe::Warte() {
    Halter lock(zustand->sperre);
    zustand->wecker.wait(lock.nativ(), [&]() SPIELTAFEL_REQUIRES(zustand->sperre) {
        return zustand->beendet || (zustand->schlange.empty() && !zustand->beschaeftigt);
    });
}

bool Eingabe::WarteAufEnde(std::chrono::milliseconds frist) {
    Halter lock(zustand->sperre);
    return zustand->wecker.wait_for(lock.nativ(), frist,
                                    [&]() SPIELTAFEL_REQUIRES(zustand->sperre) { return zustand->fadenZuEnde; });
}

void Eingabe::Beende() {
    {
        const Halter lock(zustand->sperre);
        zustand->beendet = true;
    }
    zustand->wecker.notify_all();
}

}  // namespace spieltafel
