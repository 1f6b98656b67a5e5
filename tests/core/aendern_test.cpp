// Changing what is on the board: placing gives the figure back, and removing, moving, retexting,
// wiping and holding drawing show exactly the figures that are on the board, also while the
// pointer taps and drags them.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <spieltafel/spieltafel.h>

#include "brettseite.h"
#include "flaechenseite.h"
#include "gemeinsam/aufzeichner.h"
#include "gemeinsam/zellen.h"

namespace spieltafel {
namespace {

using test::Aufzeichner;

using test::unterschied;
using test::Zaehler;

// A recording receiver that may also act on the board while it answers: bei(question, name) runs
// after the question has been recorded.
class Handelnder : public Aufzeichner {
public:
    std::function<void(char, const std::string&)> bei;

    bool MitMausAngeklickt(const std::string& n, std::int64_t x, std::int64_t y) override {
        return handle('A', n, Aufzeichner::MitMausAngeklickt(n, x, y));
    }
    bool MitMausLosgelassen(const std::string& n, std::int64_t x, std::int64_t y) override {
        return handle('L', n, Aufzeichner::MitMausLosgelassen(n, x, y));
    }
    bool MitMausVerschoben(const std::string& n, std::int64_t x, std::int64_t y) override {
        return handle('V', n, Aufzeichner::MitMausVerschoben(n, x, y));
    }

private:
    bool handle(char frage, const std::string& n, bool antwort) {
        if (bei) bei(frage, n);
        return antwort;
    }
};

// The cells of a window of the board, '#' for black and '.' for white, one line per row.
std::string bild(const Matrix& m, std::int64_t links, std::int64_t oben, std::int64_t breite, std::int64_t hoehe) {
    std::string text;
    for (std::int64_t y = oben; y < oben + hoehe; ++y) {
        for (std::int64_t x = links; x < links + breite; ++x) text += m.Gesetzt(x, y) ? '#' : '.';
        text += '\n';
    }
    return text;
}

// The picture a full redraw must give, computed from the figures alone and not from the surface's
// own cells.
std::unique_ptr<Matrix> neuGezeichnet(const Flaechenseite& mal) {
    auto m = std::make_unique<Matrix>();
    for (const auto& o : mal.Objekte()) o->Zeichnen(*m);
    for (const auto& v : mal.Klickbar()) v->Objekt->Zeichnen(*m);
    return m;
}

// Empty when the surface shows exactly its figures.
std::string abweichung(const Flaechenseite& mal) { return unterschied(*mal.Matrix(), *neuGezeichnet(mal)); }

// ---- Placing ---------------------------------------------------------------------------------------

struct Platzierfall {
    const char* name;
    std::function<std::shared_ptr<Geo>(Spieltafel&, const std::shared_ptr<MausInterface>&)> platziere;
    bool interaktiv;
    std::string bild;  // columns 0 to 8, rows 0 to 9
};

void PrintTo(const Platzierfall& f, std::ostream* os) { *os << f.name; }

class Platzieren : public testing::TestWithParam<Platzierfall> {};

// What comes back is the very figure on the board: removing it takes its cells away again.
TEST_P(Platzieren, GivesBackTheFigureItDrew) {
    const Platzierfall& f = GetParam();
    Brettseite brett;
    Zaehler zaehler;
    Flaechenseite::Seite(*brett.Mal).SetzeRaster(&zaehler);
    auto empfaenger = std::make_shared<Aufzeichner>();
    const std::shared_ptr<Geo> figur = f.platziere(brett, empfaenger);
    ASSERT_NE(figur, nullptr);
    if (f.interaktiv) {
        ASSERT_EQ(brett.Mal->Klickbar().size(), 1U);
        EXPECT_TRUE(brett.Mal->Objekte().empty());
        const auto eintrag = brett.Mal->Klickbar().front();
        EXPECT_EQ(eintrag->Objekt, figur);
        EXPECT_EQ(eintrag->Name, "stein");
        EXPECT_EQ(eintrag->Empfaenger, empfaenger);
    } else {
        ASSERT_EQ(brett.Mal->Objekte(), std::vector<std::shared_ptr<Geo>>{figur});
        EXPECT_TRUE(brett.Mal->Klickbar().empty());
    }
    EXPECT_EQ(zaehler.aufrufe, 1);
    EXPECT_EQ(bild(*brett.Mal->Matrix(), 0, 0, 9, 10), f.bild);
    EXPECT_EQ(abweichung(Flaechenseite::Seite(*brett.Mal)), "");

    EXPECT_TRUE(brett.LoescheObjekt(figur));
    EXPECT_EQ(unterschied(*brett.Mal->Matrix(), basis()), "");
}

const char* const rechteckBild =
    ".........\n"
    ".####....\n"
    ".#..#....\n"
    ".####....\n"
    ".........\n"
    ".........\n"
    ".........\n"
    ".........\n"
    ".........\n"
    ".........\n";
const char* const punktBild =
    ".........\n"
    ".........\n"
    ".........\n"
    "..#......\n"
    ".........\n"
    ".........\n"
    ".........\n"
    ".........\n"
    ".........\n"
    ".........\n";
const char* const kreisBild =
    ".........\n"
    "..###....\n"
    ".#...#...\n"
    ".#...#...\n"
    ".#...#...\n"
    "..###....\n"
    ".........\n"
    ".........\n"
    ".........\n"
    ".........\n";
const char* const vollrechteckBild =
    ".........\n"
    ".####....\n"
    ".####....\n"
    ".####....\n"
    ".........\n"
    ".........\n"
    ".........\n"
    ".........\n"
    ".........\n"
    ".........\n";
const char* const vollkreisBild =
    ".........\n"
    "..###....\n"
    ".#####...\n"
    ".#####...\n"
    ".#####...\n"
    "..###....\n"
    ".........\n"
    ".........\n"
    ".........\n"
    ".........\n";
const char* const linienBild =
    ".........\n"
    ".##......\n"
    "...###...\n"
    "......##.\n"
    ".........\n"
    ".........\n"
    ".........\n"
    ".........\n"
    ".........\n"
    ".........\n";
const char* const textBild =
    ".........\n"
    ".#....#..\n"
    ".#....#..\n"
    ".######..\n"
    ".#....#..\n"
    ".#....#..\n"
    ".#....#..\n"
    ".........\n"
    ".........\n"
    ".........\n";

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Figuren, Platzieren,
    testing::Values(
        Platzierfall{"NeuesRechteck", [](Spieltafel& b, auto&) { return b.NeuesRechteck(1, 1, 3, 2); }, false,
                     rechteckBild},
        Platzierfall{"NeuerPunkt", [](Spieltafel& b, auto&) { return b.NeuerPunkt(2, 3); }, false, punktBild},
        Platzierfall{"NeuerKreis", [](Spieltafel& b, auto&) { return b.NeuerKreis(1, 1, 2); }, false, kreisBild},
        Platzierfall{"NeueLinie", [](Spieltafel& b, auto&) { return b.NeueLinie(7, 3, 1, 1); }, false, linienBild},
        Platzierfall{"NeuerText", [](Spieltafel& b, auto&) { return b.NeuerText(1, 9, "H"); }, false, textBild},
        Platzierfall{"NeuesRechteckInteraktiv",
                     [](Spieltafel& b, auto& e) { return b.NeuesRechteckInteraktiv(e, "stein", 1, 1, 3, 2); }, true,
                     rechteckBild},
        Platzierfall{"NeuerPunktInteraktiv",
                     [](Spieltafel& b, auto& e) { return b.NeuerPunktInteraktiv(e, "stein", 2, 3); }, true, punktBild},
        Platzierfall{"NeuerKreisInteraktiv",
                     [](Spieltafel& b, auto& e) { return b.NeuerKreisInteraktiv(e, "stein", 1, 1, 2); }, true,
                     kreisBild},
        Platzierfall{"NeueLinieInteraktiv",
                     [](Spieltafel& b, auto& e) { return b.NeueLinieInteraktiv(e, "stein", 7, 3, 1, 1); }, true,
                     linienBild},
        Platzierfall{"NeuerTextInteraktiv",
                     [](Spieltafel& b, auto& e) { return b.NeuerTextInteraktiv(e, "stein", 1, 9, "H"); }, true,
                     textBild},
        Platzierfall{"NeuesVollrechteck", [](Spieltafel& b, auto&) { return b.NeuesVollrechteck(1, 1, 3, 2); },
                     false, vollrechteckBild},
        Platzierfall{"NeuerVollkreis", [](Spieltafel& b, auto&) { return b.NeuerVollkreis(1, 1, 2); }, false,
                     vollkreisBild},
        Platzierfall{"NeuesVollrechteckInteraktiv",
                     [](Spieltafel& b, auto& e) { return b.NeuesVollrechteckInteraktiv(e, "stein", 1, 1, 3, 2); },
                     true, vollrechteckBild},
        Platzierfall{"NeuerVollkreisInteraktiv",
                     [](Spieltafel& b, auto& e) { return b.NeuerVollkreisInteraktiv(e, "stein", 1, 1, 2); }, true,
                     vollkreisBild}),
    [](const testing::TestParamInfo<Platzierfall>& info) { return std::string(info.param.name); });
// clang-format on

// Filled figures keep their cells right as they are dragged over each other, step by step.
TEST(Vollfiguren, ADraggedFilledBallOverAFilledBlockLeavesExactlyTheirCells) {
    Brettseite brett;
    brett.NeuesVollrechteck(100, 100, 40, 20);
    auto ball = brett.NeuerVollkreisInteraktiv(std::make_shared<Aufzeichner>(), "ball", 60, 90, 10);
    Flaechenseite::Seite(*brett.Mal).Dragged({70, 100}, {70, 100});
    for (float x = 72; x < 200; x += 9) {
        Flaechenseite::Seite(*brett.Mal).Dragged({x, 105 + (x - 72) / 4});
        ASSERT_EQ(abweichung(Flaechenseite::Seite(*brett.Mal)), "") << "after the step to " << x;
    }
    Flaechenseite::Seite(*brett.Mal).DragEnd();
    EXPECT_EQ(abweichung(Flaechenseite::Seite(*brett.Mal)), "");
    EXPECT_GT(ball->GetX(), 150);
}

// ---- Removing --------------------------------------------------------------------------------------

struct Loeschfall {
    const char* name;
    // Places what the case needs on mal (or on anderes) and gives the figure to remove.
    std::function<std::shared_ptr<Geo>(Flaechenseite& mal, Flaechenseite& anderes,
                                       const std::shared_ptr<MausInterface>&)>
        vorbereiten;
    bool entfernt;
};

void PrintTo(const Loeschfall& f, std::ostream* os) { *os << f.name; }

class Loeschen : public testing::TestWithParam<Loeschfall> {};

// The board always holds a plain point at (8, 2) and a registered one at (8, 4), which stay.
TEST_P(Loeschen, TakesTheFigureOutOfEveryListOrChangesNothing) {
    const Loeschfall& f = GetParam();
    Flaechenseite mal;
    Flaechenseite anderes;
    auto empfaenger = std::make_shared<Aufzeichner>();
    mal.NeuerPunkt(8, 2);
    mal.NeuerPunktInteraktiv(empfaenger, "bleibt", 8, 4);
    const std::shared_ptr<Geo> figur = f.vorbereiten(mal, anderes, empfaenger);
    const auto objekteVorher = mal.Objekte().size();
    const auto klickbarVorher = mal.Klickbar().size();
    const auto anderesVorher = anderes.Objekte();
    const auto matrixVorher = mal.Matrix();
    Zaehler zaehler;
    mal.SetzeRaster(&zaehler);

    EXPECT_EQ(mal.LoescheObjekt(figur), f.entfernt);

    if (f.entfernt) {
        EXPECT_EQ(zaehler.aufrufe, 1);
        EXPECT_EQ(mal.Objekte().size(), 1U);
        EXPECT_EQ(mal.Klickbar().size(), 1U);
        EXPECT_EQ(bild(*mal.Matrix(), 0, 0, 10, 6),
                  "..........\n"
                  "..........\n"
                  "........#.\n"
                  "..........\n"
                  "........#.\n"
                  "..........\n");
    } else {
        EXPECT_EQ(zaehler.aufrufe, 0) << "nothing to show, nothing repainted";
        EXPECT_EQ(mal.Matrix(), matrixVorher) << "nothing redrawn";
        EXPECT_EQ(mal.Objekte().size(), objekteVorher);
        EXPECT_EQ(mal.Klickbar().size(), klickbarVorher);
    }
    EXPECT_EQ(abweichung(mal), "");
    EXPECT_EQ(anderes.Objekte(), anderesVorher) << "another board is never touched";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Faelle, Loeschen,
    testing::Values(
        Loeschfall{"Plain", [](Flaechenseite& m, Flaechenseite&, auto&) { return m.NeuesRechteck(1, 1, 3, 3); }, true},
        Loeschfall{"Registered",
                   [](Flaechenseite& m, Flaechenseite&, auto& e) { return m.NeuesRechteckInteraktiv(e, "r", 1, 1, 3, 3); },
                   true},
        // A mistake the board warns about; removing must still leave no entry behind.
        Loeschfall{"RegisteredTwice",
                   [](Flaechenseite& m, Flaechenseite&, auto& e) {
                       auto r = m.NeuesRechteckInteraktiv(e, "r", 1, 1, 3, 3);
                       m.NeuesElementHinzu(e, "r2", r);
                       return r;
                   },
                   true},
        Loeschfall{"PlainAndRegistered",
                   [](Flaechenseite& m, Flaechenseite&, auto& e) {
                       auto r = m.NeuesRechteck(1, 1, 3, 3);
                       m.NeuesElementHinzu(e, "r", r);
                       return r;
                   },
                   true},
        Loeschfall{"NeverAdded", [](Flaechenseite&, Flaechenseite&, auto&) { return NewRechteck(1, 1, 3, 3); }, false},
        Loeschfall{"AlreadyRemoved",
                   [](Flaechenseite& m, Flaechenseite&, auto&) {
                       auto r = m.NeuesRechteck(1, 1, 3, 3);
                       m.LoescheObjekt(r);
                       return r;
                   },
                   false},
        Loeschfall{"Null", [](Flaechenseite&, Flaechenseite&, auto&) { return std::shared_ptr<Geo>(); }, false},
        Loeschfall{"OfAnotherBoard",
                   [](Flaechenseite&, Flaechenseite& a, auto& e) {
                       a.NeuesRechteck(1, 1, 3, 3);
                       return a.NeuesRechteckInteraktiv(e, "r", 1, 1, 3, 3);
                   },
                   false}),
    [](const testing::TestParamInfo<Loeschfall>& info) { return std::string(info.param.name); });
// clang-format on

// ---- Moving ----------------------------------------------------------------------------------------

struct Verschiebefall {
    const char* name;
    std::function<std::shared_ptr<Geo>(Flaechenseite&)> vorbereiten;
    bool verschoben;
    std::string bild;  // columns 0 to 9, rows 0 to 7
};

void PrintTo(const Verschiebefall& f, std::ostream* os) { *os << f.name; }

class Verschieben : public testing::TestWithParam<Verschiebefall> {};

// Every figure is moved to (4, 3); its old cells go in the same step.
TEST_P(Verschieben, MovesAndRedrawsInOneStep) {
    const Verschiebefall& f = GetParam();
    Flaechenseite mal;
    const std::shared_ptr<Geo> figur = f.vorbereiten(mal);
    const std::int64_t x = figur->GetX();
    const std::int64_t y = figur->GetY();
    const auto matrixVorher = mal.Matrix();
    Zaehler zaehler;
    mal.SetzeRaster(&zaehler);

    EXPECT_EQ(mal.VerschiebeObjektNach(figur, 4, 3), f.verschoben);

    if (f.verschoben) {
        EXPECT_EQ(figur->GetX(), 4);
        EXPECT_EQ(figur->GetY(), 3);
        EXPECT_EQ(zaehler.aufrufe, 1);
    } else {
        EXPECT_EQ(figur->GetX(), x) << "a figure not on the board stays where it is";
        EXPECT_EQ(figur->GetY(), y);
        EXPECT_EQ(zaehler.aufrufe, 0);
        EXPECT_EQ(mal.Matrix(), matrixVorher);
    }
    EXPECT_EQ(bild(*mal.Matrix(), 0, 0, 10, 8), f.bild);
    EXPECT_EQ(abweichung(mal), "");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Faelle, Verschieben,
    testing::Values(
        Verschiebefall{"PlainRectangle", [](Flaechenseite& m) { return m.NeuesRechteck(0, 0, 2, 1); }, true,
                       "..........\n"
                       "..........\n"
                       "..........\n"
                       "....###...\n"
                       "....###...\n"
                       "..........\n"
                       "..........\n"
                       "..........\n"},
        Verschiebefall{"RegisteredCircle",
                       [](Flaechenseite& m) {
                           return m.NeuerKreisInteraktiv(std::make_shared<Aufzeichner>(), "k", 0, 0, 1);
                       },
                       true,
                       "..........\n"
                       "..........\n"
                       "..........\n"
                       ".....#....\n"
                       "....#.#...\n"
                       ".....#....\n"
                       "..........\n"
                       "..........\n"},
        // The second end comes along: the line keeps its shape.
        Verschiebefall{"LineKeepsItsShape", [](Flaechenseite& m) { return m.NeueLinie(0, 0, 3, 1); }, true,
                       "..........\n"
                       "..........\n"
                       "..........\n"
                       "....##....\n"
                       "......##..\n"
                       "..........\n"
                       "..........\n"
                       "..........\n"},
        // SetX alone leaves the old cells standing; the next move must not keep them.
        Verschiebefall{"AfterASetXWithoutRedraw",
                       [](Flaechenseite& m) {
                           auto p = m.NeuerPunkt(0, 0);
                           p->SetX(1);
                           return p;
                       },
                       true,
                       "..........\n"
                       "..........\n"
                       "..........\n"
                       "....#.....\n"
                       "..........\n"
                       "..........\n"
                       "..........\n"
                       "..........\n"},
        Verschiebefall{"NotOnTheBoard",
                       [](Flaechenseite& m) {
                           m.NeuerPunkt(0, 0);
                           return NewRechteck(1, 1, 1, 1);
                       },
                       false,
                       "#.........\n"
                       "..........\n"
                       "..........\n"
                       "..........\n"
                       "..........\n"
                       "..........\n"
                       "..........\n"
                       "..........\n"}),
    [](const testing::TestParamInfo<Verschiebefall>& info) { return std::string(info.param.name); });
// clang-format on

TEST(Verschieben, NullIsNotOnTheBoard) {
    Flaechenseite mal;
    EXPECT_FALSE(mal.VerschiebeObjektNach(nullptr, 1, 1));
}

// ---- Retexting -------------------------------------------------------------------------------------

// A counter that counts down from 8 to 1 must show only the 1: no cell of the 8 stays behind.
// A program may keep only a reference to a figure it placed (the board then holds the figure's
// sole shared_ptr) and move it with SetX, SetY or Verschieben: the next redraw of any kind shows it
// where it is now, and nothing of it where it was.
struct Neuzeichnung {
    const char* art;
    std::function<void(Flaechenseite&)> zeichne;
};

void PrintTo(const Neuzeichnung& n, std::ostream* os) { *os << n.art; }

class Festgehalten : public testing::TestWithParam<Neuzeichnung> {};

TEST_P(Festgehalten, AFigureKeptByReferenceShowsWhereItWasMovedAtTheNextRedraw) {
    Flaechenseite mal;
    Kreis& ball = *mal.NeuerKreis(50, 50, 10);
    Linie& stab = *mal.NeueLinie(10, 300, 60, 300);
    Punkt& punkt = *mal.NeuerPunkt(5, 5);
    mal.NeuerKreisInteraktiv(std::make_shared<Aufzeichner>(), "anderer", 300, 400, 10);
    (void)mal.Matrix();  // the cells as drawn so far
    ball.SetX(200);
    ball.SetY(150);
    stab.Verschieben(0, 100);
    punkt.SetY(7);
    GetParam().zeichne(mal);
    // Read before the figures are: handing them out would make the board look at each of them.
    const std::shared_ptr<const Matrix> zellen = mal.Matrix();
    EXPECT_TRUE(zellen->Gesetzt(210, 150)) << "the ball's top at its new place";
    EXPECT_FALSE(zellen->Gesetzt(60, 50)) << "the ball's top at its old place";
    EXPECT_TRUE(zellen->Gesetzt(30, 400));
    EXPECT_FALSE(zellen->Gesetzt(30, 300));
    EXPECT_TRUE(zellen->Gesetzt(5, 7));
    EXPECT_FALSE(zellen->Gesetzt(5, 5));
    EXPECT_EQ(unterschied(*zellen, *neuGezeichnet(mal)), "");
}

INSTANTIATE_TEST_SUITE_P(Arten, Festgehalten,
                         testing::Values(Neuzeichnung{"NeuZeichen", [](Flaechenseite& m) { m.NeuZeichen(); }},
                                         Neuzeichnung{"drawing held and resumed",
                                                      [](Flaechenseite& m) {
                                                          m.SetZeichnen(false);
                                                          m.SetZeichnen(true);
                                                      }},
                                         Neuzeichnung{"a drag step of another figure",
                                                      [](Flaechenseite& m) {
                                                          m.Dragged({310, 410});
                                                          m.Dragged({320, 420});
                                                      }},
                                         Neuzeichnung{"a registration", [](Flaechenseite& m) {
                                                          m.NeuerPunktInteraktiv(nullptr, "p", 1, 1);
                                                      }}));

TEST(AendereText, ShowsOnlyTheNewTextNoCellOfTheOldStays) {
    Flaechenseite mal;
    auto text = mal.NeuerText(1, 9, "88");
    Zaehler zaehler;
    mal.SetzeRaster(&zaehler);
    EXPECT_TRUE(mal.AendereText(text, "1"));
    EXPECT_EQ(text->Inhalt(), "1");
    EXPECT_EQ(zaehler.aufrufe, 1);
    EXPECT_EQ(bild(*mal.Matrix(), 0, 0, 15, 10),
              "...............\n"
              "..##...........\n"
              ".#.#...........\n"
              "...#...........\n"
              "...#...........\n"
              "...#...........\n"
              ".######........\n"
              "...............\n"
              "...............\n"
              "...............\n");
    EXPECT_EQ(abweichung(mal), "");
}

TEST(AendereText, ATextNotOnTheBoardKeepsItsContent) {
    Flaechenseite mal;
    Flaechenseite anderes;
    auto fremd = anderes.NeuerText(1, 9, "a");
    auto entfernt = mal.NeuerText(1, 9, "b");
    mal.LoescheObjekt(entfernt);
    Zaehler zaehler;
    mal.SetzeRaster(&zaehler);
    for (const auto& text : {fremd, entfernt, NewText(1, 9, "c"), std::shared_ptr<Text>()}) {
        const std::string vorher = text ? text->Inhalt() : "";
        EXPECT_FALSE(mal.AendereText(text, "neu")) << vorher;
        if (text) {
            EXPECT_EQ(text->Inhalt(), vorher);
        }
    }
    EXPECT_EQ(zaehler.aufrufe, 0);
    EXPECT_EQ(unterschied(*mal.Matrix(), basis()), "");
}

// A registered text is hit where its new content lies.
TEST(AendereText, ARegisteredTextIsHitOverItsNewWidth) {
    Flaechenseite mal;
    auto empfaenger = std::make_shared<Aufzeichner>();
    auto text = mal.NeuerTextInteraktiv(empfaenger, "zaehler", 10, 30, "1");
    mal.Tapped({40, 32});
    EXPECT_TRUE(empfaenger->fragen.empty()) << "beyond one glyph";
    EXPECT_TRUE(mal.AendereText(text, "10000"));
    mal.Tapped({40, 32});
    EXPECT_EQ(empfaenger->fragen, (std::vector<std::string>{"A zaehler 10 30", "L zaehler 10 30"}));
}

// A million bytes: only the glyphs that reach the board are drawn, wherever the text is moved.
TEST(AendereText, AMillionBytesShowTheGlyphsOnTheBoard) {
    std::string lang(1'000'000, ' ');
    for (std::size_t j = 0; j < lang.size(); ++j) lang[j] = static_cast<char>('A' + j % 26);
    Flaechenseite mal;
    auto text = mal.NeuerText(0, 20, "x");
    ASSERT_TRUE(mal.AendereText(text, lang));
    EXPECT_EQ(text->Textlaenge(), 6'999'999);
    Matrix erwartet;
    NewText(0, 20, lang.substr(0, 58))->Zeichnen(erwartet);
    EXPECT_EQ(unterschied(*mal.Matrix(), erwartet), "");

    // Byte 500000 lands in column 3; the byte before it shows its two right columns.
    ASSERT_TRUE(mal.VerschiebeObjektNach(text, 3 - 7 * 500'000, 20));
    Matrix mitte;
    NewText(-4, 20, lang.substr(499'999, 58))->Zeichnen(mitte);
    EXPECT_EQ(unterschied(*mal.Matrix(), mitte), "");
    ASSERT_TRUE(mal.AendereText(text, "x"));
    EXPECT_EQ(unterschied(*mal.Matrix(), basis()), "") << "\"x\" lies far to the left now";
}

// ---- Wiping ----------------------------------------------------------------------------------------

class Hoerer : public TastaturInterface {
public:
    std::vector<std::string> tasten;
    void TasteGedrueckt(const std::string& name) override { tasten.push_back(name); }
};

TEST(Abwischen, LeavesTheBlankBoardEndsTheDragAndKeepsListenersZoomAndStopwatch) {
    Brettseite brett;
    Flaechenseite& mal = Flaechenseite::Seite(*brett.Mal);
    auto hoerer = std::make_shared<Hoerer>();
    brett.WillTasteninfo(hoerer);
    auto empfaenger = std::make_shared<Aufzeichner>();
    brett.NeuerKreisInteraktiv(empfaenger, "ball", 100, 100, 10);
    brett.NeuesRechteck(10, 10, 50, 50);
    brett.NeuerText(10, 100, "Punkte");
    brett.NeueLinie(0, 0, 399, 499);
    brett.StarteUhr();
    mal.setzeZoom(2.0F);
    mal.Dragged({220, 220});
    mal.Dragged({240, 220});
    ASSERT_TRUE(mal.Dragging());
    Zaehler zaehler;
    mal.SetzeRaster(&zaehler);

    brett.Abwischen();

    EXPECT_TRUE(mal.Objekte().empty());
    EXPECT_TRUE(mal.Klickbar().empty());
    EXPECT_EQ(unterschied(*mal.Matrix(), basis()), "");
    EXPECT_EQ(zaehler.aufrufe, 1);
    EXPECT_FALSE(mal.Dragging());
    EXPECT_EQ(mal.Selektiert(), nullptr);
    EXPECT_EQ(mal.Zoom(), 2.0F);
    EXPECT_TRUE(brett.TimerLaeuft());
    mal.taste({"A"});
    EXPECT_EQ(hoerer->tasten, std::vector<std::string>{"A"});

    // The drag under way goes on over a figure placed since: its steps and its end ask nobody.
    auto neu = std::make_shared<Aufzeichner>();
    auto stein = brett.NeuesRechteckInteraktiv(neu, "stein", 100, 100, 20, 20);
    const std::size_t fragenVorher = empfaenger->fragen.size();
    mal.Dragged({220, 220});
    mal.DragEnd();
    EXPECT_EQ(empfaenger->fragen.size(), fragenVorher);
    EXPECT_TRUE(neu->fragen.empty());
    // The next drag grabs by the hit test.
    mal.Dragged({210, 210});
    mal.Dragged({230, 210});
    mal.DragEnd();
    EXPECT_EQ(neu->fragen, (std::vector<std::string>{"A stein 100 100", "V stein 100 100", "L stein 110 100"}));
    EXPECT_EQ(stein->GetX(), 110);
    EXPECT_EQ(abweichung(mal), "");
}

// ---- Holding drawing -------------------------------------------------------------------------------

// Holding must freeze the picture as it was when drawing stopped, also when a redraw asked for
// just before was still to be carried out (they are carried out when the cells are next read).
TEST(SetZeichnen, WhileHeldNothingIsDrawnAndResumingRedrawsOnce) {
    for (const bool bildGelesen : {true, false}) {
        SCOPED_TRACE(bildGelesen ? "picture up to date when held" : "a redraw still pending when held");
        Flaechenseite mal;
        Zaehler zaehler;
        mal.SetzeRaster(&zaehler);
        auto empfaenger = std::make_shared<Aufzeichner>();
        auto ball = mal.NeuerKreisInteraktiv(empfaenger, "ball", 100, 100, 10);
        auto weg = mal.NeuesRechteck(300, 300, 20, 20);
        auto zaehlerText = mal.NeuerText(10, 20, "0");
        auto stein = mal.NeuesRechteckInteraktiv(empfaenger, "stein", 200, 200, 10, 10);
        const auto angehalten = neuGezeichnet(mal);
        if (bildGelesen) {
            ASSERT_EQ(unterschied(*mal.Matrix(), *angehalten), "");
        }
        const int vorher = zaehler.aufrufe;

        mal.SetZeichnen(false);
        mal.SetZeichnen(false);
        EXPECT_FALSE(mal.Zeichnen());
        mal.NeuesRechteck(5, 5, 30, 30);
        mal.NeuerPunkt(50, 50);
        mal.NeuerKreis(60, 60, 5);
        mal.NeueLinie(0, 499, 399, 0);
        mal.NeuerText(10, 200, "neu");
        mal.NeuerPunktInteraktiv(empfaenger, "punkt", 70, 70);
        EXPECT_TRUE(mal.VerschiebeObjektNach(stein, 250, 250));
        EXPECT_TRUE(mal.LoescheObjekt(weg));
        EXPECT_TRUE(mal.AendereText(zaehlerText, "12345"));
        mal.Dragged({110, 110});
        mal.Dragged({130, 120});
        mal.DragEnd();
        EXPECT_EQ(ball->GetX(), 120) << "the figures change while drawing is held";

        EXPECT_EQ(zaehler.aufrufe, vorher) << "no repaint while held";
        EXPECT_EQ(unterschied(*mal.Matrix(), *angehalten), "") << "the picture stays as it was when drawing stopped";

        mal.SetZeichnen(true);
        EXPECT_TRUE(mal.Zeichnen());
        EXPECT_EQ(zaehler.aufrufe, vorher + 1) << "one repaint for everything";
        EXPECT_EQ(abweichung(mal), "");
        EXPECT_NE(unterschied(*mal.Matrix(), *angehalten), "");
    }
}

TEST(SetZeichnen, WipingWhileHeldShowsTheBlankBoardOnResuming) {
    Brettseite brett;
    Zaehler zaehler;
    Flaechenseite::Seite(*brett.Mal).SetzeRaster(&zaehler);
    brett.NeuesRechteck(10, 10, 10, 10);
    const Matrix vorher = *brett.Mal->Matrix();
    brett.StoppeZeichnen();
    brett.Abwischen();
    brett.NeuerPunkt(5, 5);
    EXPECT_EQ(unterschied(*brett.Mal->Matrix(), vorher), "");
    EXPECT_EQ(zaehler.aufrufe, 1);
    brett.StarteZeichnen();
    EXPECT_EQ(zaehler.aufrufe, 2);
    EXPECT_EQ(bild(*brett.Mal->Matrix(), 4, 4, 3, 3), "...\n.#.\n...\n");
    EXPECT_EQ(abweichung(Flaechenseite::Seite(*brett.Mal)), "");
}

// ---- Removing a figure the pointer is on -----------------------------------------------------------

// When, and by whom, the ball is taken off the board while the pointer drags it.
struct Entfernfall {
    const char* name;
    char wann;  // 'S' by the program between two steps, 'V' by its receiver in a move, 'E' by the
                // program after the drag's end, 'L' by its receiver in the release at the drag's end
    std::vector<std::string> ballFragen;
    std::int64_t ballX;  // where the ball was left: a figure taken off the board moves no more
};

void PrintTo(const Entfernfall& f, std::ostream* os) { *os << f.name; }

class EntferntBeimZiehen : public testing::TestWithParam<Entfernfall> {};

// The ball (100, 100, r 10) is dragged; a square "stein" (200, 100, 30 x 30) lies where the drag
// goes on. Once the ball is gone, the drag's remaining steps and its end ask nobody and move
// nothing; the next tap asks (it is not taken as the tap that ends a selection), and the next drag
// grabs by the hit test.
TEST_P(EntferntBeimZiehen, EndsTheGestureQuietlyAndTheNextStartsFresh) {
    const Entfernfall& f = GetParam();
    Flaechenseite mal;
    auto ballEmpfaenger = std::make_shared<Handelnder>();
    auto steinEmpfaenger = std::make_shared<Aufzeichner>();
    auto ball = mal.NeuerKreisInteraktiv(ballEmpfaenger, "ball", 100, 100, 10);
    auto stein = mal.NeuesRechteckInteraktiv(steinEmpfaenger, "stein", 200, 100, 30, 30);
    ballEmpfaenger->bei = [&](char frage, const std::string&) {
        if (frage == f.wann) mal.LoescheObjekt(ball);
    };

    mal.Dragged({110, 110});
    mal.Dragged({120, 110});
    if (f.wann == 'S') mal.LoescheObjekt(ball);
    if (f.wann == 'S' || f.wann == 'V') {
        mal.Dragged({210, 110});
        mal.Dragged({215, 115});
    }
    mal.DragEnd();
    if (f.wann == 'E') mal.LoescheObjekt(ball);

    EXPECT_EQ(ballEmpfaenger->fragen, f.ballFragen);
    EXPECT_EQ(std::make_pair(ball->GetX(), ball->GetY()), std::make_pair(f.ballX, std::int64_t{100}));
    EXPECT_TRUE(steinEmpfaenger->fragen.empty());
    EXPECT_EQ(stein->GetX(), 200);
    EXPECT_FALSE(mal.Dragging());
    EXPECT_EQ(mal.Selektiert(), nullptr);
    EXPECT_EQ(mal.Klickbar().size(), 1U);
    EXPECT_EQ(abweichung(mal), "");

    mal.Tapped({215, 115});
    EXPECT_EQ(steinEmpfaenger->fragen, (std::vector<std::string>{"A stein 200 100", "L stein 200 100"}));
    steinEmpfaenger->fragen.clear();
    mal.Dragged({215, 115});
    mal.Dragged({225, 120});
    mal.DragEnd();
    EXPECT_EQ(steinEmpfaenger->fragen,
              (std::vector<std::string>{"A stein 200 100", "V stein 200 100", "L stein 210 105"}));
    EXPECT_EQ(std::make_pair(stein->GetX(), stein->GetY()), std::make_pair(std::int64_t{210}, std::int64_t{105}));
    EXPECT_EQ(ballEmpfaenger->fragen, f.ballFragen) << "nobody asks about the ball any more";
    EXPECT_EQ(abweichung(mal), "");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Faelle, EntferntBeimZiehen,
    testing::Values(Entfernfall{"ByTheProgramBetweenSteps", 'S', {"A ball 100 100", "V ball 100 100"}, 110},
                    // Its receiver said yes to the move, but the ball is gone: the move is not made.
                    Entfernfall{"ByItsReceiverInAMove", 'V', {"A ball 100 100", "V ball 100 100"}, 100},
                    Entfernfall{"ByTheProgramAfterTheEnd", 'E', {"A ball 100 100", "V ball 100 100", "L ball 110 100"}, 110},
                    // A memory game takes a found pair off the board when it is let go.
                    Entfernfall{"ByItsReceiverInTheRelease", 'L',
                                {"A ball 100 100", "V ball 100 100", "L ball 110 100"}, 110}),
    [](const testing::TestParamInfo<Entfernfall>& info) { return std::string(info.param.name); });
// clang-format on

// A drag that has grabbed nothing yet goes on looking when a figure selected by an earlier drag,
// whose selection a tap has ended, is taken off the board.
TEST(EntferntBeimZiehen, ADragStillLookingForAFigureGoesOn) {
    Flaechenseite mal;
    auto empfaenger = std::make_shared<Aufzeichner>();
    auto ball = mal.NeuerKreisInteraktiv(empfaenger, "ball", 100, 100, 10);
    mal.NeuesRechteckInteraktiv(empfaenger, "stein", 200, 100, 30, 30);
    mal.Dragged({110, 110});
    mal.DragEnd();
    mal.Tapped({300, 300});
    empfaenger->fragen.clear();
    mal.Dragged({300, 300});
    mal.LoescheObjekt(ball);
    mal.Dragged({210, 110});
    mal.Dragged({220, 110});
    mal.DragEnd();
    EXPECT_EQ(empfaenger->fragen, (std::vector<std::string>{"A stein 200 100", "V stein 200 100", "L stein 210 100"}));
}

// The memory game with taps: the second card of a pair, let go, takes both cards off the board.
TEST(EntferntBeimTippen, AReceiverMayTakeThePairOffWhenLetGo) {
    Flaechenseite mal;
    auto spiel = std::make_shared<Handelnder>();
    auto erste = mal.NeuesRechteckInteraktiv(spiel, "herz", 10, 10, 20, 30);
    auto zweite = mal.NeuesRechteckInteraktiv(spiel, "herz2", 50, 10, 20, 30);
    spiel->bei = [&](char frage, const std::string& name) {
        if (frage == 'L' && name == "herz2") {
            mal.LoescheObjekt(erste);
            mal.LoescheObjekt(zweite);
        }
    };
    mal.Tapped({15, 15});
    mal.Tapped({55, 15});
    mal.Tapped({55, 15});
    EXPECT_EQ(spiel->fragen,
              (std::vector<std::string>{"A herz 10 10", "L herz 10 10", "A herz2 50 10", "L herz2 50 10"}));
    EXPECT_TRUE(mal.Klickbar().empty());
    EXPECT_EQ(unterschied(*mal.Matrix(), basis()), "");
}

// A receiver that takes its figure off the board when it is clicked is asked nothing more about
// it: not the release of the tap, not a move of the drag, which grabs nothing.
TEST(EntferntBeimAnklicken, TheReceiverIsNotAskedAgain) {
    for (const bool ziehen : {false, true}) {
        SCOPED_TRACE(ziehen ? "drag" : "tap");
        Flaechenseite mal;
        auto empfaenger = std::make_shared<Handelnder>();
        auto ball = mal.NeuerKreisInteraktiv(empfaenger, "ball", 100, 100, 10);
        empfaenger->bei = [&](char frage, const std::string&) {
            if (frage == 'A') mal.LoescheObjekt(ball);
        };
        if (ziehen) {
            mal.Dragged({110, 110});
            mal.Dragged({120, 110});
            mal.DragEnd();
        } else {
            mal.Tapped({110, 110});
        }
        EXPECT_EQ(empfaenger->fragen, std::vector<std::string>{"A ball 100 100"});
        EXPECT_EQ(ball->GetX(), 100);
        EXPECT_FALSE(mal.Dragging());
        EXPECT_EQ(mal.Selektiert(), nullptr);
        EXPECT_EQ(unterschied(*mal.Matrix(), basis()), "");
    }
}

}  // namespace
}  // namespace spieltafel
