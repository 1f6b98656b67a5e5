// The surface keeps its cells up to date figure by figure, and the window's picture is brought up
// to date from the changed cells alone. Both must give exactly what drawing everything anew gives.

#include <gtest/gtest.h>
#include <spieltafel/spieltafel.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "bild.h"
#include "flaechenseite.h"

namespace spieltafel {
namespace {

// The cells as a reader sees them now (a pending redraw is carried out).
Matrix zellen(const Flaechenseite& mal) {
    // Many cases call this and drop the result. They need the read itself: it carries out the
    // pending redraw, so the next change meets cells that are already drawn instead of joining the
    // first drawing.
    Matrix m;
    mal.KopiereZellen(m);
    return m;
}

// The straightforward full redraw of the figures on the board as they are now.
Matrix vollesBild(const Flaechenseite& mal) {
    // Starts from basis(), not from an empty Matrix, and takes nothing from the cells the surface
    // keeps. The figures are asked for their values at this moment, so a change the board has not
    // yet drawn shows here at once; that is why each case ends with a redraw or with a call on the
    // board itself.
    Matrix m = basis();
    mal.ZeichneVollIn(m);
    return m;
}

// A figure of a program's own kind: its cells follow a value the board knows nothing of.
class Balken : public Punkt {
public:
    Balken(std::int64_t x, std::int64_t y) : Punkt(x, y) {}
    // The cases write this value straight into the figure, with no call that could tell the board.
    // Being atomic, it may be read by a drawing thread while another thread writes it.
    std::atomic<int> laenge{3};
    void Zeichnen(Matrix& m) const override {
        // The bar runs right from its corner in one row: at (30, 30) a length of 3 sets columns 30
        // to 32, 7 sets 30 to 36, and 1 leaves column 30 alone. Zero or less sets nothing.
        for (int i = 0; i < laenge; ++i) m.setzePunkt(GetX() + i, GetY());
    }
};

// A figure of a program's own kind whose length the program changes through a value it shares,
// with no pointer to the figure left: only a redraw that asks the figure sees the change.
class Stab : public Punkt {
public:
    // Inside the initialiser's brackets laenge is the parameter, which is moved into the member of
    // the same name.
    Stab(std::int64_t x, std::int64_t y, std::shared_ptr<std::atomic<int>> laenge)
        : Punkt(x, y), laenge(std::move(laenge)) {}
    void Zeichnen(Matrix& m) const override {
        // Runs downwards, unlike Balken: at (40, 40) a length of 9 sets rows 40 to 48 of column
        // 40.
        for (int i = 0; i < *laenge; ++i) m.setzePunkt(GetX(), GetY() + i);
    }

private:
    // Shared ownership matters after the case has ended: its local pointer is gone by the time the
    // test draws the board again for the comparison, and the figure must still be able to read the
    // length.
    std::shared_ptr<std::atomic<int>> laenge;
};

// One row of the table below: steps to carry out on a fresh board, and the name the test runs
// under.
struct Fall {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must be unique in the table.
    const char* name;
    // Changes the board; the cells must then be those of a full redraw.
    std::function<void(Flaechenseite&)> schritte;
};

// Lets a failure report show the case's name; without it GoogleTest would print the raw bytes of
// the struct.
void PrintTo(const Fall& f, std::ostream* os) { *os << f.name; }

class WieNeuGezeichnet : public testing::TestWithParam<Fall> {};

TEST_P(WieNeuGezeichnet, CellsAreThoseOfAFullRedraw) {
    Flaechenseite mal;
    // The steps' local pointers are released when this call returns, so in the comparison below
    // the board is the holder even of figures the case kept to its end.
    GetParam().schritte(mal);
    // Compared inside EXPECT_TRUE so that a failure does not try to print two whole matrices.
    EXPECT_TRUE(zellen(mal) == vollesBild(mal));
}

// Most cases follow one pattern: place figures, read the cells so that they are drawn once, change
// something in a particular way, then ask for a redraw. They differ in who still holds the figure
// and in whether the change goes through the board or past it.
INSTANTIATE_TEST_SUITE_P(Aenderungen, WieNeuGezeichnet,
                         testing::Values(Fall{"HeldFigureMovedAfterManyRedraws",
                                              [](Flaechenseite& mal) {
                                                  auto punkt = mal.NeuerPunkt(5, 5);
                                                  // Three redraws with nothing changed come first, so
                                                  // the move below meets a board that has already
                                                  // found the figure unchanged several times while the
                                                  // program held it.
                                                  for (int i = 0; i < 3; ++i) {
                                                      mal.NeuZeichen();
                                                      zellen(mal);
                                                  }
                                                  punkt->SetX(9);
                                                  mal.NeuZeichen();
                                              }},
                                         Fall{"FigureTakenBackThroughTheListsAndMoved",
                                              [](Flaechenseite& mal) {
                                                  mal.NeuerKreis(20, 20, 5);
                                                  mal.NeuZeichen();
                                                  zellen(mal);  // only the board holds the circle now
                                                  // The pointer from Objekte() lives only for this
                                                  // statement. By the redraw the board is again the
                                                  // sole holder, so the number of holders at that
                                                  // moment does not reveal the move.
                                                  mal.Objekte()[0]->SetX(60);
                                                  mal.NeuZeichen();
                                              }},
                                         Fall{"FigureTakenBackThroughTheListsAndResized",
                                              [](Flaechenseite& mal) {
                                                  mal.NeuerKreis(20, 20, 5);
                                                  mal.NeuZeichen();
                                                  zellen(mal);
                                                  // The cast is unchecked; it holds because the circle
                                                  // is the only figure on this board. The pointer is
                                                  // kept over one more redraw before the radius
                                                  // changes, so taking the figure back and changing it
                                                  // fall into different redraws.
                                                  const auto kreis = std::static_pointer_cast<Kreis>(mal.Objekte()[0]);
                                                  mal.NeuZeichen();
                                                  zellen(mal);
                                                  kreis->Radius = 9;
                                                  mal.NeuZeichen();
                                              }},
                                         Fall{"RegisteredFigureTakenBackThroughTheListsAndMoved",
                                              [](Flaechenseite& mal) {
                                                  mal.NeuesRechteckInteraktiv(std::make_shared<MausInterface>(), "r",
                                                                              10, 10, 8, 8);
                                                  zellen(mal);
                                                  // Reaches the figure through the list of clickable
                                                  // elements instead of Objekte(), a second way back
                                                  // to a figure whose pointer was dropped when it was
                                                  // placed.
                                                  mal.Klickbar()[0]->Objekt->SetY(100);
                                                  mal.NeuZeichen();
                                              }},
                                         Fall{"OverlappingFigureRemoved",
                                              [](Flaechenseite& mal) {
                                                  auto oben = mal.NeuesRechteck(10, 10, 20, 20);
                                                  // Shares its corner and width with the first
                                                  // rectangle, so both set row 10 from column 10 to
                                                  // 30. Removing the first must leave those cells set,
                                                  // because this one still covers them.
                                                  mal.NeuesRechteck(10, 10, 20, 5);
                                                  mal.NeuerText(12, 30, "Hallo");
                                                  zellen(mal);
                                                  mal.LoescheObjekt(oben);
                                              }},
                                         Fall{"TextRetextedTwiceBeforeARead",
                                              [](Flaechenseite& mal) {
                                                  auto text = mal.NeuerText(10, 50, "eins");
                                                  // Nothing reads the cells between placing the text
                                                  // and changing it twice, so one redraw has to cover
                                                  // all three steps and end with the last text.
                                                  mal.AendereText(text, "zwei zwei");
                                                  mal.AendereText(text, "");
                                              }},
                                         Fall{"MostFiguresMovedThenOneMovedAlone",
                                              [](Flaechenseite& mal) {
                                                  std::vector<std::shared_ptr<Rechteck>> viele;
                                                  // Spreads 200 small rectangles over the board; the
                                                  // row wraps after 70 of them, since 70 * 7 = 490.
                                                  // Number 17 starts at (17, 119).
                                                  for (int i = 0; i < 200; ++i)
                                                      viele.push_back(mal.NeuesRechteck(i % 390, (i * 7) % 490, 5, 3));
                                                  zellen(mal);
                                                  // Moves all 200 before a single redraw, so almost
                                                  // every cell in use changes at once. The single move
                                                  // that follows must then work from the cells this
                                                  // large redraw left.
                                                  for (auto& r : viele) r->SetX(r->GetX() + 1);
                                                  mal.NeuZeichen();
                                                  zellen(mal);
                                                  mal.VerschiebeObjektNach(viele[17], 300, 300);
                                                  // Gives up the program's pointers, so the figure
                                                  // moved next is held by the board and by the
                                                  // temporary list entry alone.
                                                  viele.clear();
                                                  mal.VerschiebeObjektNach(mal.Objekte()[3], 0, 0);
                                              }},
                                         Fall{"MostFiguresMovedThenOneTakenOff",
                                              [](Flaechenseite& mal) {
                                                  std::vector<std::shared_ptr<Rechteck>> viele;
                                                  for (int i = 0; i < 200; ++i)
                                                      viele.push_back(mal.NeuesRechteck(i % 390, (i * 7) % 490, 5, 3));
                                                  zellen(mal);
                                                  for (auto& r : viele) r->SetX(r->GetX() + 1);
                                                  mal.NeuZeichen();
                                                  zellen(mal);
                                                  // Number 17 was drawn at (17, 119) and then at (18,
                                                  // 119). Taking it off has to clear the second place,
                                                  // the one it had after the large redraw.
                                                  mal.LoescheObjekt(viele[17]);
                                              }},
                                         Fall{"WipedThenTheSameFiguresAgain",
                                              [](Flaechenseite& mal) {
                                                  auto a = mal.NeuerKreis(100, 100, 30);
                                                  auto b = mal.NeuesRechteck(0, 0, 399, 499);
                                                  zellen(mal);
                                                  mal.Abwischen();
                                                  // Changed while it is on no board. When it is added
                                                  // again it must appear at 50, with nothing left over
                                                  // from its time at 100.
                                                  a->SetX(50);
                                                  mal.Hinzu(a);
                                                  mal.Hinzu(b);
                                              }},
                                         Fall{"OwnKindChangedWithoutTheBoardKnowing",
                                              [](Flaechenseite& mal) {
                                                  auto balken = std::make_shared<Balken>(30, 30);
                                                  mal.Hinzu(balken);
                                                  zellen(mal);
                                                  // Grows from 3 to 7 and later shrinks to 1. The
                                                  // shrinking step is the harder one: columns 31 to 36
                                                  // must be cleared although the figure no longer
                                                  // names them.
                                                  balken->laenge = 7;
                                                  mal.NeuZeichen();
                                                  zellen(mal);
                                                  balken->laenge = 1;
                                                  mal.NeuZeichen();
                                              }},
                                         Fall{"OwnKindOnlyTheBoardHoldsChangedWithoutTheBoardKnowing",
                                              [](Flaechenseite& mal) {
                                                  auto laenge = std::make_shared<std::atomic<int>>(3);
                                                  // The figure is handed over as a temporary, so the
                                                  // board is its sole holder from the start and the
                                                  // length is the program's one way to affect it.
                                                  mal.Hinzu(std::make_shared<Stab>(40, 40, laenge));
                                                  mal.NeuZeichen();
                                                  zellen(mal);
                                                  *laenge = 9;
                                                  mal.NeuZeichen();
                                                  zellen(mal);
                                                  *laenge = 2;
                                                  mal.NeuZeichen();
                                              }},
                                         Fall{"FiguresOnlyTheBoardHoldsTakenOffMovedAndRetexted",
                                              [](Flaechenseite& mal) {
                                                  // A weak pointer does not keep the circle alive or
                                                  // count as a holder; the board does the keeping.
                                                  // Each lock() below yields an owner for the length
                                                  // of one call.
                                                  const std::weak_ptr<Kreis> kreis = mal.NeuerKreis(20, 20, 5);
                                                  const std::weak_ptr<Rechteck> rechteck =
                                                      mal.NeuesRechteck(30, 30, 10, 10);
                                                  const std::weak_ptr<Text> text = mal.NeuerText(50, 60, "Hallo");
                                                  // The circle spans 20 to 30 and the first rectangle
                                                  // 30 to 40 in both directions. This one spans 25 to
                                                  // 35 and overlaps both, so clearing either must not
                                                  // wipe its cells.
                                                  mal.NeuesRechteck(25, 25, 10, 10);
                                                  mal.NeuZeichen();
                                                  zellen(mal);
                                                  mal.LoescheObjekt(rechteck.lock());
                                                  mal.VerschiebeObjektNach(kreis.lock(), 200, 200);
                                                  mal.AendereText(text.lock(), "Welt");
                                              }},
                                         Fall{"FigureOnlyTheBoardHoldsMovedThroughAPlainPointer",
                                              [](Flaechenseite& mal) {
                                                  // The returned shared pointer dies at the end of
                                                  // this line; the plain pointer stays valid because
                                                  // the board owns the circle. It leaves no trace in
                                                  // the count of holders.
                                                  Kreis* kreis = mal.NeuerKreis(20, 20, 5).get();
                                                  mal.NeuesRechteck(15, 15, 10, 10);
                                                  mal.NeuZeichen();
                                                  zellen(mal);
                                                  kreis->SetX(100);
                                                  mal.NeuZeichen();
                                              }},
                                         Fall{"FigureOnlyTheBoardHoldsMovedThroughAPlainPointerThenTakenOff",
                                              [](Flaechenseite& mal) {
                                                  const std::weak_ptr<Kreis> kreis = mal.NeuerKreis(20, 20, 5);
                                                  mal.NeuesRechteck(0, 0, 50, 50);
                                                  mal.NeuZeichen();
                                                  zellen(mal);
                                                  // No redraw is asked for between this move and the
                                                  // removal. The cells to clear are those drawn at 20,
                                                  // not those of the place the circle gives now.
                                                  kreis.lock()->SetX(100);
                                                  mal.LoescheObjekt(kreis.lock());
                                              }},
                                         Fall{"ManyFiguresPlacedAndLetGoSomeChangedBeforeThat",
                                              [](Flaechenseite& mal) {
                                                  auto geaendert = mal.NeuerKreis(100, 100, 8);
                                                  // The radius changes before the circle has been
                                                  // drawn by any read, and the pointer is then let go,
                                                  // so the first redraw must use 20 and not the 8 it
                                                  // was placed with.
                                                  geaendert->Radius = 20;
                                                  geaendert.reset();
                                                  std::vector<std::shared_ptr<Kreis>> gehalten;
                                                  // Places repeat after 2730 circles, so number 2730
                                                  // lies exactly on number 0 at (0, 0). Six are kept:
                                                  // those of 0, 500, 1000, 1500, 2000 and 2500.
                                                  for (int i = 0; i < 3000; ++i) {
                                                      auto k = mal.NeuerKreis(i % 390, (i * 7) % 490, 3);
                                                      if (i % 500 == 0) gehalten.push_back(k);
                                                  }
                                                  // Shrinks the six held circles from 3 to 1. At (0,
                                                  // 0) the cells of radius 3 must stay, because circle
                                                  // 2730 still draws them.
                                                  for (auto& k : gehalten) k->Radius = 1;
                                                  mal.NeuZeichen();
                                                  zellen(mal);
                                                  // The first held circle already stands at x = 0, so
                                                  // this covers a setter called with the value the
                                                  // figure has. The last one, number 2500, is removed
                                                  // from (160, 350).
                                                  gehalten.front()->SetX(0);
                                                  mal.LoescheObjekt(gehalten.back());
                                                  mal.NeuZeichen();
                                              }},
                                         Fall{"FiguresFarOffTheBoardAndAcrossIt",
                                              [](Flaechenseite& mal) {
                                                  // The distance between the two x values does not fit
                                                  // into a signed 64-bit number, so the case exercises
                                                  // drawing where a plain subtraction would overflow.
                                                  auto linie = mal.NeueLinie(INT64_MIN + 1, 0, INT64_MAX, 499);
                                                  auto kreis = mal.NeuerKreis(-1000000, -1000000, 1000300);
                                                  zellen(mal);
                                                  mal.VerschiebeObjektNach(linie, INT64_MIN + 1, 5);
                                                  mal.VerschiebeObjektNach(kreis, -999990, -1000000);
                                              }}),
                         [](const testing::TestParamInfo<Fall>& info) { return std::string(info.param.name); });

// The drawing rule's stale cells: a change the board was not told of shows only with the next full
// redraw, and a figure drawn on top again keeps its old cells until then.
TEST(Zellbuch, StaleCellsStayUntilTheNextFullRedraw) {
    Flaechenseite mal;
    auto punkt = mal.NeuerPunkt(5, 5);
    zellen(mal);
    punkt->SetX(7);
    // The point is already on the board; adding it again draws it at column 7 without a full
    // redraw, so column 5 is left as it was.
    mal.Hinzu(punkt);
    EXPECT_TRUE(zellen(mal).Gesetzt(5, 5)) << "the old cell stays";
    EXPECT_TRUE(zellen(mal).Gesetzt(7, 5)) << "drawn on top at once";
    mal.NeuZeichen();
    EXPECT_FALSE(zellen(mal).Gesetzt(5, 5));
    EXPECT_TRUE(zellen(mal).Gesetzt(7, 5));

    // With drawing held, the removal takes effect on the board but not in the cells. They catch up
    // once drawing is allowed again, without a separate NeuZeichen().
    mal.SetZeichnen(false);
    mal.LoescheObjekt(punkt);
    EXPECT_TRUE(zellen(mal).Gesetzt(7, 5)) << "nothing is drawn while drawing is held";
    mal.SetZeichnen(true);
    EXPECT_FALSE(zellen(mal).Gesetzt(7, 5));
}

// A figure on two boards: its notes of changes go to one, and the other looks at it in each redraw
// as long as the first holds it, and takes its notes once it is the figure's only board.
TEST(Zellbuch, AFigureOnTwoBoardsIsDrawnRightOnEach) {
    Flaechenseite a;
    Flaechenseite b;
    // Both boards are asked to redraw before either is compared, so a step made through one board
    // is also checked on the other. The text says after which step a check failed.
    const auto beide = [&](const char* schritt) {
        a.NeuZeichen();
        b.NeuZeichen();
        EXPECT_TRUE(zellen(a) == vollesBild(a)) << schritt;
        EXPECT_TRUE(zellen(b) == vollesBild(b)) << schritt;
    };
    const std::weak_ptr<Kreis> halter = a.NeuerKreis(20, 20, 5);
    a.NeuesRechteck(0, 0, 30, 30);
    beide("only the first board holds the circle");
    b.Hinzu(halter.lock());
    beide("on both boards");
    // Stays valid to the end of the test, because at every step at least one of the two boards
    // still owns the circle.
    Kreis* kreis = halter.lock().get();
    kreis->SetX(60);
    beide("moved through a plain pointer");
    EXPECT_TRUE(a.VerschiebeObjektNach(halter.lock(), 70, 20));
    beide("moved by the first board");
    EXPECT_TRUE(a.LoescheObjekt(halter.lock()));
    beide("taken off the first board");
    kreis->SetX(90);
    beide("moved through a plain pointer, on the second board alone");
    EXPECT_TRUE(b.VerschiebeObjektNach(halter.lock(), 5, 5));
    beide("moved by the second board");
    // The call is refused although the circle still exists and is on the second board: membership
    // is judged by each board for itself.
    EXPECT_FALSE(a.VerschiebeObjektNach(halter.lock(), 5, 5)) << "no longer on the first board";
}

// A wipe takes off the figures only the board held as well: one the program took back meanwhile
// is on the board no more.
TEST(Zellbuch, AFigureOnlyTheBoardHeldIsOffTheBoardAfterAWipe) {
    Flaechenseite mal;
    const std::weak_ptr<Rechteck> halter = mal.NeuesRechteck(10, 10, 5, 5);
    mal.NeuZeichen();
    zellen(mal);
    // Must come before the wipe, which may otherwise destroy the rectangle and leave lock() with
    // nothing. It comes after the redraw, so that redraw saw the board as sole holder.
    const std::shared_ptr<Rechteck> rechteck = halter.lock();
    mal.Abwischen();
    EXPECT_FALSE(mal.VerschiebeObjektNach(rechteck, 50, 50));
    EXPECT_FALSE(mal.LoescheObjekt(rechteck));
    // The same object goes back on the board and is moved afterwards, so a wipe must not leave it
    // in a state where later changes go unnoticed.
    mal.Hinzu(rechteck);
    rechteck->SetX(100);
    mal.NeuZeichen();
    EXPECT_TRUE(zellen(mal) == vollesBild(mal));
}

// A reader copies only the cells changed since its last copy: the box holds every change, and
// little else.
TEST(Zellbuch, CopyingTheChangedBoxBringsACopyUpToDate) {
    Flaechenseite mal;
    mal.NeuesRechteck(0, 0, 399, 499);
    auto ball = NewKreis(50, 60, 10);
    mal.NeuesElementHinzu(std::make_shared<MausInterface>(), "ball", ball);
    // A first copy takes every cell, whatever its matrix held, also from a board nothing changed.
    Matrix kopie;
    // A cell set by hand that the empty board does not have. A first copy that wrote only changed
    // cells would leave it standing.
    kopie.Punkte[200][250] = true;
    Flaechenseite leer;
    leer.KopiereAenderungen(kopie, 0);
    EXPECT_TRUE(kopie == zellen(leer)) << "the first copy of an unchanged board";
    // Passing 0 again asks for a full copy, as kopie now holds another board's cells. The number
    // returned belongs to this matrix and must be handed in at its next update.
    std::uint64_t nummer = mal.KopiereAenderungen(kopie, 0).Nummer;
    // A step of one column, where old and new place overlap; a long jump; two places at the
    // board's edges, one partly outside; and last the same place again, which changes nothing.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{51, 60}, {120, 300}, {-5, 495}, {390, 0}, {390, 0}}) {
        mal.VerschiebeObjektNach(ball, x, y);
        const Zellstand stand = mal.KopiereAenderungen(kopie, nummer);
        nummer = stand.Nummer;
        EXPECT_TRUE(kopie == zellen(mal)) << "ball at " << x << "," << y;
        // The bounds are looked at only when the box holds something; the repeated place may give
        // an empty one.
        if (!stand.Geaendert.Leer()) {
            EXPECT_LE(stand.Geaendert.X1 - stand.Geaendert.X0, 400) << "one box around both places";
        }
    }
    EXPECT_TRUE(mal.KopiereAenderungen(kopie, nummer).Geaendert.Leer()) << "nothing changed since";
}

// The window's picture brought up to date from the changed cells is the picture built anew, at
// every zoom, whatever moved, also off the board and onto the frame; and every pixel that changed
// lies in the box the update gives.
TEST(Bildbauer, UpdatingFromTheChangedCellsGivesTheFullPicture) {
    // Whole factors, a shrinking one, and two fractions at which the edges of cells do not fall on
    // whole pixels.
    for (float zoom : {1.0F, 2.0F, 0.5F, 1.1F, 3.7F}) {
        Flaechenseite mal;
        mal.setzeZoom(zoom);
        mal.NeuesRechteck(10, 10, 300, 400);
        auto ball = NewKreis(50, 60, 10);
        mal.Hinzu(ball);
        const int breite = 700;
        const int hoehe = 900;
        std::vector<std::uint32_t> bild(static_cast<std::size_t>(breite) * hoehe);
        // One builder serves the whole loop, because each update starts from the state and picture
        // its previous call left. The same buffer must therefore be passed every time.
        Bildbauer bauer;
        bauer.Aktualisiere(mal, breite, hoehe, bild.data(), breite, true);
        for (const auto& [x, y] :
             std::vector<std::pair<int, int>>{{53, 60}, {120, 300}, {-5, 495}, {390, 0}, {390, 0}}) {
            // Kept to find out which pixels really changed, independently of the box the builder
            // reports.
            const std::vector<std::uint32_t> vorher = bild;
            mal.VerschiebeObjektNach(ball, x, y);
            const Bildkasten kasten = bauer.Aktualisiere(mal, breite, hoehe, bild.data(), breite, false);
            std::vector<std::uint32_t> neu(bild.size());
            // A new builder with its own buffer has no earlier picture to lean on, so its result
            // serves as the measure.
            Bildbauer().Baue(mal.Aufnahme(), breite, hoehe, neu.data(), breite);
            EXPECT_TRUE(bild == neu) << "zoom " << zoom << ", ball at " << x << "," << y;
            int aussen = 0;
            for (int yy = 0; yy < hoehe; ++yy) {
                for (int xx = 0; xx < breite; ++xx) {
                    const std::size_t i = static_cast<std::size_t>(yy) * breite + xx;
                    // The box is half open: with X = 10 and Breite = 5 it covers columns 10 to 14.
                    // An empty box contains no pixel, so any changed pixel then counts as outside.
                    const bool drinnen = xx >= kasten.X && xx < kasten.X + kasten.Breite && yy >= kasten.Y &&
                                         yy < kasten.Y + kasten.Hoehe;
                    // The condition covers the whole expression before the question mark: a pixel
                    // counts when it is outside the box and differs between the old and the new
                    // picture.
                    aussen += !drinnen && vorher[i] != neu[i] ? 1 : 0;
                }
            }
            EXPECT_EQ(aussen, 0) << "pixels changed outside the box, zoom " << zoom << ", ball at " << x << "," << y;
        }
    }
}

// The picture a builder makes from nothing, for comparison.
std::vector<std::uint32_t> neuGebaut(const Flaechenseite& mal, int breite, int hoehe) {
    // The width is widened before the multiplication, so the size is computed as std::size_t and
    // not as int.
    std::vector<std::uint32_t> bild(static_cast<std::size_t>(breite) * hoehe);
    Bildbauer().Baue(mal.Aufnahme(), breite, hoehe, bild.data(), breite);
    return bild;
}

// The boxes of the last 16 changes are kept apart and older ones merged: a builder more changes
// behind than that still gets the cells of the oldest change it missed.
TEST(Bildbauer, ABuilderMoreChangesBehindThanAreKeptGetsEveryChangedCell) {
    Flaechenseite mal;
    const int breite = 400;
    const int hoehe = 510;
    std::vector<std::uint32_t> bild(static_cast<std::size_t>(breite) * hoehe);
    Bildbauer bauer;
    bauer.Aktualisiere(mal, breite, hoehe, bild.data(), breite, true);
    // Seventeen changes, one more than are kept apart, with no update in between. The squares run
    // from (10, 10) to (330, 410) and do not touch, so a forgotten change would leave a visible
    // gap.
    for (int i = 0; i < 17; ++i) mal.NeuesRechteck(10 + 20 * i, 10 + 25 * i, 5, 5);
    bauer.Aktualisiere(mal, breite, hoehe, bild.data(), breite, false);
    EXPECT_TRUE(bild == neuGebaut(mal, breite, hoehe));
    // Checked on its own, since two pictures that both lacked the square would still be equal. The
    // index is row 15, column 10.
    EXPECT_EQ(bild[15 * breite + 10], BildSchwarz) << "the first square, placed 17 changes ago";
}

// A zoom change alone changes no cell, yet every pixel shows another cell: the whole picture is
// built anew at the new zoom.
TEST(Bildbauer, AZoomChangeAloneRebuildsTheWholePicture) {
    Flaechenseite mal;
    mal.NeuesRechteck(10, 10, 300, 400);
    mal.Hinzu(NewKreis(50, 60, 10));
    const int breite = 700;
    const int hoehe = 900;
    std::vector<std::uint32_t> bild(static_cast<std::size_t>(breite) * hoehe);
    Bildbauer bauer;
    bauer.Aktualisiere(mal, breite, hoehe, bild.data(), breite, true);
    mal.setzeZoom(1.7F);
    // Passes false, as for an ordinary update: the builder has to notice the new zoom by itself,
    // since no changed cell points to it.
    const Bildkasten kasten = bauer.Aktualisiere(mal, breite, hoehe, bild.data(), breite, false);
    EXPECT_TRUE(bild == neuGebaut(mal, breite, hoehe));
    // Compared as one tuple, so a failure shows all four values of the box together.
    EXPECT_EQ(std::make_tuple(kasten.X, kasten.Y, kasten.Breite, kasten.Hoehe), std::make_tuple(0, 0, breite, hoehe));
}

}  // namespace
}  // namespace spieltafel
