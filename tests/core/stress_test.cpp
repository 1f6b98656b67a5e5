// Many threads on one board: the program's thread places, moves, removes and retexts figures while
// the event side drags and taps and the GUI side zooms and rebuilds the picture. Run under
// ThreadSanitizer, this is the race check of the surface.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include <spieltafel/spieltafel.h>

#include "bild.h"
#include "brettseite.h"
#include "flaechenseite.h"
#include "gemeinsam/zellen.h"

namespace spieltafel {
namespace {

// Counts how many questions are open at once; there must never be two.
class Wachposten : public MausInterface {
public:
    std::atomic<int> offen{0};
    std::atomic<int> hoechstens{0};
    std::atomic<int> fragen{0};

    bool MitMausAngeklickt(const std::string&, std::int64_t, std::int64_t) override { return frage(); }
    bool MitMausLosgelassen(const std::string&, std::int64_t, std::int64_t) override { return frage(); }
    bool MitMausVerschoben(const std::string&, std::int64_t, std::int64_t) override { return frage(); }

private:
    bool frage() {
        const int jetzt = ++offen;
        int bisher = hoechstens.load();
        while (jetzt > bisher && !hoechstens.compare_exchange_weak(bisher, jetzt)) {
        }
        ++fragen;
        --offen;
        return true;
    }
};

class Feld : public Zoomfeld {
public:
    explicit Feld(Spieltafel& brett) : brett(brett) {}
    void SetzeText(const std::string& neu) override {
        if (neu != text) {
            text = neu;
            brett.aendereZoom(neu);
        }
    }
    void MeldeAenderung(const std::string& t) override { brett.aendereZoom(t); }

private:
    Spieltafel& brett;
    std::string text;
};

TEST(Stress, ProgramThreadPlacesWhileTheGuiSideDragsZoomsAndDraws) {
    Brettseite brett;
    Feld feld(brett);
    Flaechenseite::Seite(*brett.Mal).SetzeZoomfeld(&feld);
    auto posten = std::make_shared<Wachposten>();
    constexpr int figuren = 10000;
    constexpr int ziehbare = 100;

    std::thread programm([&] {
        for (int i = 0; i < figuren; ++i) {
            brett.NeuesRechteck(i % 390, (i * 7) % 490, 5, 5);
            if (i % (figuren / ziehbare) == 0) {
                // Appended rather than "k" + ...: MinGW's GCC 12 warns falsely about that operator.
                std::string name = "k";
                name += std::to_string(i);
                brett.NeuerKreisInteraktiv(posten, name, (i * 3) % 380, (i * 11) % 480, 10);
            }
        }
    });

    Bildbauer bauer;
    std::vector<std::uint32_t> bild(400 * 500);
    for (int schritt = 0; schritt < 10000; ++schritt) {
        const auto x = static_cast<float>((schritt * 13) % 400);
        const auto y = static_cast<float>((schritt * 17) % 500);
        switch (schritt % 10) {
            case 0: Flaechenseite::Seite(*brett.Mal).Tapped({x, y}); break;
            case 1: Flaechenseite::Seite(*brett.Mal).DragEnd(); break;
            case 2: Flaechenseite::Seite(*brett.Mal).Scrolled({0, schritt % 20 == 2 ? 120.0F : -120.0F}); break;
            default: Flaechenseite::Seite(*brett.Mal).Dragged({x, y}); break;
        }
        if (schritt % 50 == 0) {
            const Bildstand stand = Flaechenseite::Seite(*brett.Mal).Aufnahme();
            bauer.Baue(stand, 400, 500, bild.data(), 400);
        }
    }
    programm.join();

    EXPECT_EQ(posten->hoechstens.load(), 1) << "receivers are asked one at a time";
    EXPECT_GT(posten->fragen.load(), 0);
    ASSERT_EQ(brett.Mal->Objekte().size(), static_cast<std::size_t>(figuren)) << "no figure lost";
    ASSERT_EQ(brett.Mal->Klickbar().size(), static_cast<std::size_t>(ziehbare));
    // The picture holds every figure: a full redraw changes nothing, and it equals drawing them anew.
    brett.Mal->AlleZeichnen();
    const Matrix vorher = *brett.Mal->Matrix();
    brett.Mal->NeuZeichen();
    Matrix erwartet = basis();
    for (const auto& o : brett.Mal->Objekte()) {
        o->Zeichnen(erwartet);
    }
    for (const auto& v : brett.Mal->Klickbar()) {
        v->Objekt->Zeichnen(erwartet);
    }
    EXPECT_TRUE(*brett.Mal->Matrix() == erwartet);
    EXPECT_TRUE(vorher == erwartet) << "every figure added while others moved was drawn";
}

// A memory game's receiver: a figure let go is taken off the board.
class Sammler : public MausInterface {
public:
    explicit Sammler(Flaechenseite& mal) : mal(mal) {}
    std::atomic<int> gesammelt{0};

    bool MitMausLosgelassen(const std::string&, std::int64_t x, std::int64_t y) override {
        for (const auto& v : mal.Klickbar()) {
            if (v->Empfaenger.get() == this && v->Objekt->GetX() == x && v->Objekt->GetY() == y &&
                mal.LoescheObjekt(v->Objekt)) {
                ++gesammelt;
                break;
            }
        }
        return true;
    }

private:
    Flaechenseite& mal;
};

// A raster that may be asked from any thread, as the window's is.
using test::Zaehler;

// The program's thread changes the board in every way a game can while the event thread drags the
// registered figures about and taps them, and the GUI thread keeps the picture up to date with the
// builder, which copies the cells while figures are drawn into them.
TEST(Stress, ProgramThreadChangesFiguresWhileTheEventSideDragsAndTheGuiBuildsPictures) {
    Brettseite brett;
    Flaechenseite& mal = Flaechenseite::Seite(*brett.Mal);
    Zaehler zaehler;
    mal.SetzeRaster(&zaehler);
    auto posten = std::make_shared<Wachposten>();
    auto sammler = std::make_shared<Sammler>(mal);
    constexpr int runden = 10000;
    std::atomic<bool> fertig{false};

    // What the program itself placed and did not take off again, in order.
    std::vector<std::shared_ptr<Geo>> einfache;
    std::vector<std::shared_ptr<Geo>> registrierte;
    std::thread programm([&] {
        auto zaehlerText = brett.NeuerText(10, 490, "0");
        einfache.push_back(zaehlerText);
        for (int i = 0; i < runden; ++i) {
            einfache.push_back(brett.NeuesRechteck((i * 13) % 390, (i * 7) % 490, 5, 5));
            // One of the last few taken off again; the counter text in front stays.
            if (i % 3 == 0 && einfache.size() > 6) {
                const auto weg = einfache.end() - 5 + i % 4;
                EXPECT_TRUE(brett.LoescheObjekt(*weg));
                einfache.erase(weg);
            }
            switch (i % 40) {
                case 0: einfache.push_back(brett.NeueLinie(i % 400, 0, 399 - i % 400, 499)); break;
                case 10: einfache.push_back(brett.NeuerKreis(i % 300, i % 400, 20)); break;
                case 20: einfache.push_back(brett.NeuerPunkt(i % 400, i % 500)); break;
                case 30:
                    registrierte.push_back(brett.NeuerKreisInteraktiv(posten, "k", (i * 3) % 360, (i * 11) % 460, 15));
                    break;
                case 35: brett.NeuesRechteckInteraktiv(sammler, "karte", (i * 5) % 360, (i * 3) % 460, 20, 30); break;
                default: break;
            }
            if (i % 7 == 0 && !registrierte.empty()) {
                EXPECT_TRUE(
                    brett.VerschiebeObjektNach(registrierte[i % registrierte.size()], (i * 17) % 380, (i * 19) % 480));
            }
            if (i % 5 == 0) {
                EXPECT_TRUE(brett.AendereText(zaehlerText, std::to_string(i)));
            }
            // A figure taken off while the pointer may be dragging it.
            if (i % 400 == 399 && registrierte.size() > 1) {
                EXPECT_TRUE(brett.LoescheObjekt(registrierte.front()));
                registrierte.erase(registrierte.begin());
            }
            if (i % 200 == 0) {
                brett.StoppeZeichnen();
            } else if (i % 200 == 20) {
                brett.StarteZeichnen();
            }
        }
        brett.StarteZeichnen();
        fertig = true;
    });

    // The event thread: drags that start on a registered figure, taps on another.
    std::thread ereignisse([&] {
        for (int schritt = 0; !fertig; ++schritt) {
            const auto klickbar = mal.Klickbar();
            if (klickbar.empty()) {
                std::this_thread::yield();
                continue;
            }
            const auto& ziel = klickbar[static_cast<std::size_t>(schritt) % klickbar.size()]->Objekt;
            const auto x = static_cast<float>(ziel->GetX() + 5);
            const auto y = static_cast<float>(ziel->GetY() + 5);
            if (schritt % 4 == 0) {
                mal.Tapped({x, y});
                continue;
            }
            mal.Dragged({x, y});
            for (int k = 1; k <= 3; ++k) {
                mal.Dragged({x + static_cast<float>(3 * k), y + static_cast<float>(k)});
            }
            mal.DragEnd();
            mal.Tapped({x, y});  // ends the selection
        }
    });

    // The GUI thread: the picture brought up to date, as the window does at each frame.
    Bildbauer bauer;
    std::vector<std::uint32_t> bild(400 * 500);
    int bauten = 0;
    while (!fertig) {
        bauer.Aktualisiere(mal, 400, 500, bild.data(), 400, bauten++ % 50 == 0);
    }
    programm.join();
    ereignisse.join();

    EXPECT_EQ(posten->hoechstens.load(), 1) << "receivers are asked one at a time";
    EXPECT_GT(posten->fragen.load(), 0);
    EXPECT_GT(zaehler.aufrufe.load(), 0);
    EXPECT_TRUE(mal.Zeichnen());
    EXPECT_TRUE(mal.Objekte() == einfache) << "exactly the plain figures placed and not taken off, in order";
    for (const auto& g : registrierte) {
        const auto klickbar = mal.Klickbar();
        EXPECT_TRUE(std::any_of(klickbar.begin(), klickbar.end(), [&](const auto& v) { return v->Objekt == g; }));
    }
    EXPECT_EQ(mal.Klickbar().size(), registrierte.size() + runden / 40 - static_cast<std::size_t>(sammler->gesammelt));

    // The picture holds exactly the figures, and the builder's picture, updated row by row all
    // along, is the picture built anew.
    Matrix erwartet = basis();
    for (const auto& o : mal.Objekte()) {
        o->Zeichnen(erwartet);
    }
    for (const auto& v : mal.Klickbar()) {
        v->Objekt->Zeichnen(erwartet);
    }
    EXPECT_TRUE(*mal.Matrix() == erwartet);
    bauer.Aktualisiere(mal, 400, 500, bild.data(), 400, false);
    std::vector<std::uint32_t> neu(bild.size());
    Bildbauer().Baue(mal.Aufnahme(), 400, 500, neu.data(), 400);
    EXPECT_TRUE(bild == neu);
}

// Figures only the board holds, moved by the program through plain pointers and by the board, and
// taken off, while another thread keeps the picture up to date: a move reaches the board together
// with its note, and the cells end as those of the figures on the board.
TEST(Stress, FiguresOnlyTheBoardHoldsMovedThroughPlainPointersWhileTheBoardRedraws) {
    Flaechenseite mal;
    constexpr int anzahl = 300;
    std::vector<std::weak_ptr<Rechteck>> halter;
    std::vector<Rechteck*> zeiger;
    for (int i = 0; i < anzahl; ++i) {
        const auto r = mal.NeuesRechteck((i * 13) % 390, (i * 7) % 490, 4, 4);
        halter.push_back(r);
        zeiger.push_back(r.get());
    }
    std::atomic<bool> fertig{false};
    std::thread programm([&] {
        for (int i = 0; i < 5000; ++i) {
            const auto n = static_cast<std::size_t>(i * 7) % zeiger.size();
            if (zeiger[n] == nullptr) {
                continue;
            }
            if (i % 50 == 0) {
                EXPECT_TRUE(mal.LoescheObjekt(halter[n].lock()));
                zeiger[n] = nullptr;  // gone with the board's entry
            } else if (i % 5 == 0) {
                EXPECT_TRUE(mal.VerschiebeObjektNach(halter[n].lock(), (i * 3) % 390, (i * 11) % 490));
            } else if (i % 2 == 0) {
                zeiger[n]->Verschieben(1, -1);
            } else {
                zeiger[n]->SetX((i * 17) % 390);
            }
        }
        fertig = true;
    });
    Bildbauer bauer;
    std::vector<std::uint32_t> bild(400 * 500);
    for (int runde = 0; !fertig; ++runde) {
        if (runde % 3 == 0) {
            mal.NeuZeichen();
        }
        bauer.Aktualisiere(mal, 400, 500, bild.data(), 400, false);
    }
    programm.join();

    mal.NeuZeichen();
    Matrix zellen;
    mal.KopiereZellen(zellen);
    Matrix erwartet = basis();
    mal.ZeichneVollIn(erwartet);
    EXPECT_TRUE(zellen == erwartet);
}

// The guide says either thread may read a text while another replaces it: every read is one of
// the texts, whole, and the figure's text form goes with it.
TEST(Stress, TextsAreReadWhileTheBoardReplacesThem) {
    Flaechenseite mal;
    auto text = mal.NeuerText(10, 20, "a");
    const std::vector<std::string> texte{"a", std::string(100, 'b'), "cc"};
    std::atomic<bool> fertig{false};
    std::thread schreiber([&] {
        for (int i = 0; i < 3000; ++i) mal.AendereText(text, texte[static_cast<std::size_t>(i) % texte.size()]);
        fertig = true;
    });
    int gelesen = 0;
    while (!fertig || gelesen < 100) {
        const std::string inhalt = text->Inhalt();
        EXPECT_NE(std::find(texte.begin(), texte.end(), inhalt), texte.end()) << inhalt;
        const std::string form = text->String();
        EXPECT_EQ(form.rfind("Text: 10 20 ", 0), 0U) << form;
        EXPECT_GE(text->Textlaenge(), 6);
        ++gelesen;
    }
    schreiber.join();
}

}  // namespace
}  // namespace spieltafel
