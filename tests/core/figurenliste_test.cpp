// The test board's checks that do not depend on where a program put its figures: the list of the
// figures, texts found anywhere, and taps and drags by the name a figure was registered under.

#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include <spieltafel/pruefbrett.h>

namespace spieltafel {
namespace {

// A figure of the program's own kind: a plus sign of five cells around (X + 2, Y + 2).
class Kreuz : public Punkt {
public:
    using Punkt::Punkt;
    void Zeichnen(Matrix& m) const override {
        for (std::int64_t i = 0; i < 5; ++i) {
            m.setzePunkt(GetX() + i, GetY() + 2);
            m.setzePunkt(GetX() + 2, GetY() + i);
        }
    }
    [[nodiscard]] bool IstEnthalten(std::int64_t x, std::int64_t y) const override {
        return x >= GetX() && x <= GetX() + 4 && y >= GetY() && y <= GetY() + 4;
    }
};

// Writes down every question the board asks; lets a drag move its figure unless told not to.
class Zeuge : public MausInterface {
public:
    explicit Zeuge(bool folgt = true) : folgt(folgt) {}
    bool MitMausAngeklickt(const std::string& name, std::int64_t, std::int64_t) override {
        merke("angeklickt " + name);
        return true;
    }
    bool MitMausVerschoben(const std::string&, std::int64_t, std::int64_t) override { return folgt; }
    bool MitMausLosgelassen(const std::string& name, std::int64_t x, std::int64_t y) override {
        merke("losgelassen " + name + " " + std::to_string(x) + "," + std::to_string(y));
        return true;
    }
    std::vector<std::string> Gehoert() {
        std::lock_guard lock(sperre);
        return gehoert;
    }

private:
    void merke(std::string zeile) {
        std::lock_guard lock(sperre);
        gehoert.push_back(std::move(zeile));
    }
    bool folgt;
    std::mutex sperre;
    std::vector<std::string> gehoert;
};

std::string beschrieben(const Figurangabe& f) {
    return f.Art + " " + std::to_string(f.X) + "," + std::to_string(f.Y) + " " + std::to_string(f.Breite) + "x" +
           std::to_string(f.Hoehe) + " mitte " + std::to_string(f.MitteX) + "," + std::to_string(f.MitteY) +
           (f.Inhalt.empty() ? "" : " \"" + f.Inhalt + "\"") + (f.Registriert ? " als " + f.Name : "");
}

// Every kind is told apart by its exact class, with its size and centre; the plain figures come
// first, then the registered ones, each with its name.
TEST(Figurenliste, EveryFigureWithItsKindPlaceSizeCentreTextAndName) {
    auto zeuge = std::make_shared<Zeuge>();
    Pruefbrett pruef([&](Spieltafel& brett) {
        brett.NeuerPunkt(5, 6);
        brett.NeueLinie(30, 40, 20, 45);
        brett.NeuerText(10, 100, "Hallo");
        brett.Mal->Hinzu(std::make_shared<Kreuz>(200, 300));
        brett.NeuerKreisInteraktiv(zeuge, "ball", 50, 60, 7);
        brett.NeuesRechteckInteraktiv(zeuge, "korb", 100, 200, 41, 20);
        brett.Pause(1);
    });
    std::vector<std::string> liste;
    for (const Figurangabe& f : pruef.Figuren()) liste.push_back(beschrieben(f));
    const std::vector<std::string> erwartet = {
        "punkt 5,6 0x0 mitte 5,6",
        "linie 30,40 10x5 mitte 25,42",
        "text 10,100 33x7 mitte 26,95 \"Hallo\"",
        "eigen 200,300 4x4 mitte 202,302",
        "kreis 50,60 14x14 mitte 57,67 als ball",
        "rechteck 100,200 41x20 mitte 120,210 als korb",
    };
    EXPECT_EQ(liste, erwartet);
    EXPECT_EQ(Pruefbrett::Figurarten(), (std::vector<std::string>{"punkt", "linie", "rechteck", "kreis", "text",
                                                                  "vollrechteck", "vollkreis", "eigen"}));
}

// A text is found wherever it is drawn, also as part of a longer one, and not where another figure
// crosses its glyphs; the middle label counts for ZeigtText.
TEST(Figurenliste, ATextIsFoundWhereverItIsDrawn) {
    Pruefbrett pruef([](Spieltafel& brett) {
        brett.NeuerText(123, 321, "Punkte: 10");
        brett.NeuerText(-3, 9, "Xy");
        brett.NeuerText(300, 200, "verdeckt");
        brett.NeueLinie(300, 196, 360, 196);
        brett.TextZeigen("Runde 2");
        brett.Pause(1);
    });
    EXPECT_EQ(pruef.FindeText("Punkte: 10").value_or(Brettstelle{-1, -1}).X, 123);
    EXPECT_EQ(pruef.FindeText("Punkte: 10").value_or(Brettstelle{-1, -1}).Y, 321);
    EXPECT_TRUE(pruef.FindeText("kte: 1").has_value()) << "a part of a longer text";
    EXPECT_TRUE(pruef.FindeText("y").has_value()) << "a text whose first glyph is cut by the left edge";
    EXPECT_FALSE(pruef.FindeText("verdeckt").has_value()) << "a line through the glyphs";
    EXPECT_FALSE(pruef.FindeText("Punkte: 11").has_value());
    EXPECT_FALSE(pruef.FindeText("").has_value());
    EXPECT_FALSE(pruef.FindeText("Runde").has_value()) << "the title is not on the board";
    EXPECT_TRUE(pruef.ZeigtText("Runde"));
    EXPECT_FALSE(pruef.ZeigtText("Runde 3"));
}

// Taps and drags by name press where the figure is hit: a text's hit area lies below its glyphs,
// so the tap goes there. A drag ends with the centre where it was asked to, also one cell away or
// onto another figure's centre; a receiver that does not let its figure follow keeps it in place.
TEST(Figurenliste, TapsAndDragsByNameActOnTheNamedFigure) {
    auto zeuge = std::make_shared<Zeuge>();
    auto bremse = std::make_shared<Zeuge>(false);
    Pruefbrett pruef([&](Spieltafel& brett) {
        brett.NeuerTextInteraktiv(zeuge, "knopf", 20, 30, "Los");
        brett.NeuerKreisInteraktiv(zeuge, "stein", 100, 100, 5);
        brett.NeuesRechteckInteraktiv(zeuge, "ziel", 300, 400, 30, 20);
        brett.NeuerPunktInteraktiv(bremse, "anker", 50, 450);
        brett.Pause(1);
    });
    pruef.TippeAuf("knopf");
    EXPECT_EQ(zeuge->Gehoert(), (std::vector<std::string>{"angeklickt knopf", "losgelassen knopf 20,30"}));

    pruef.ZieheNach("stein", 106, 105);
    EXPECT_EQ(pruef.Figur("stein").MitteX, 106);
    EXPECT_EQ(pruef.Figur("stein").MitteY, 105);
    pruef.ZieheAuf("stein", "ziel");
    EXPECT_EQ(pruef.Figur("stein").X, 310);
    EXPECT_EQ(pruef.Figur("stein").Y, 405);
    pruef.ZieheNach("anker", 10, 10);
    EXPECT_EQ(pruef.Figur("anker").X, 50);
    EXPECT_EQ(pruef.Figur("anker").Y, 450);
}

// A name that no registration has, or more than one, is refused with a line that says so.
TEST(Figurenliste, ANameMustNameOneRegistration) {
    auto zeuge = std::make_shared<Zeuge>();
    Pruefbrett pruef([&](Spieltafel& brett) {
        brett.NeuerPunktInteraktiv(zeuge, "karte", 10, 10);
        brett.NeuerPunktInteraktiv(zeuge, "karte", 20, 10);
        brett.NeuerPunktInteraktiv(zeuge, "ass", 30, 10);
        brett.Pause(1);
    });
    const auto grund = [&](const std::string& name) {
        try {
            pruef.TippeAuf(name);
        } catch (const std::invalid_argument& e) {
            return std::string(e.what());
        }
        return std::string("no exception");
    };
    EXPECT_EQ(grund("karte"), "2 figures are registered as \"karte\"; a step by name needs one");
    EXPECT_EQ(grund("bube"), "no figure is registered as \"bube\" (registered: \"karte\", \"ass\")");
    EXPECT_TRUE(zeuge->Gehoert().empty());
}

}  // namespace
}  // namespace spieltafel
