// Many threads on one board: the program's thread places figures while the GUI's side drags, taps,
// zooms and rebuilds the picture. Run under ThreadSanitizer, this is the race check of the surface.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <spieltafel/spieltafel.h>

#include "bild.h"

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
    Spieltafel brett;
    Feld feld(brett);
    brett.Mal->SetzeZoomfeld(&feld);
    auto posten = std::make_shared<Wachposten>();
    constexpr int figuren = 10000;
    constexpr int ziehbare = 100;

    std::thread programm([&] {
        for (int i = 0; i < figuren; ++i) {
            brett.NeuesRechteck(i % 390, (i * 7) % 490, 5, 5);
            if (i % (figuren / ziehbare) == 0) {
                brett.NeuerKreisInteraktiv(posten, "k" + std::to_string(i), (i * 3) % 380, (i * 11) % 480, 10);
            }
        }
    });

    Bildbauer bauer;
    std::vector<std::uint32_t> bild(400 * 500);
    for (int schritt = 0; schritt < 10000; ++schritt) {
        const auto x = static_cast<float>((schritt * 13) % 400);
        const auto y = static_cast<float>((schritt * 17) % 500);
        switch (schritt % 10) {
            case 0: brett.Mal->Tapped({x, y}); break;
            case 1: brett.Mal->DragEnd(); break;
            case 2: brett.Mal->Scrolled({0, schritt % 20 == 2 ? 120.0F : -120.0F}); break;
            default: brett.Mal->Dragged({x, y}); break;
        }
        if (schritt % 50 == 0) {
            const Bildstand stand = brett.Mal->Aufnahme();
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

}  // namespace
}  // namespace spieltafel
