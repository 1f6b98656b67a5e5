// The zoom handler's write-back chain, with a field that behaves like a line edit: a write notifies
// at once and only when the text differs. The real line edit is checked in the widget tests.

#include <gtest/gtest.h>

#include <spieltafel/spieltafel.h>

#include <functional>
#include <thread>

#include "brettseite.h"
#include "flaechenseite.h"

namespace spieltafel {
namespace {

class Feld : public Zoomfeld {
public:
    explicit Feld(Spieltafel& brett) : brett(brett) {}
    std::string text;
    int laeufe = 0;

    void SetzeText(const std::string& neu) override {
        if (neu != text) {
            text = neu;
            MeldeAenderung(neu);
        }
    }
    void MeldeAenderung(const std::string& t) override {
        ++laeufe;
        brett.aendereZoom(t);
    }
    // The user types: the field changes, then the handler runs.
    void tippe(const std::string& neu) {
        text = neu;
        MeldeAenderung(neu);
    }

private:
    Spieltafel& brett;
};

class Fensterzaehler : public Fenster {
public:
    int auffrischungen = 0;
    void AktualisiereInhalt() override { ++auffrischungen; }
};

struct Fall {
    const char* getippt;
    float zoom;
    const char* feld;
    int auffrischungen;
};

void PrintTo(const Fall& f, std::ostream* os) { *os << '"' << f.getippt << '"'; }

class Zoomkette : public testing::TestWithParam<Fall> {};

// A rejected text is replaced by the current zoom; that write runs the handler once more, which
// accepts the zoom it finds there and refreshes once.

TEST_P(Zoomkette, FieldAndBothZoomsAfterTheChain) {
    const Fall& f = GetParam();
    Brettseite brett;
    Feld feld(brett);
    Fensterzaehler fenster;
    Flaechenseite::Seite(*brett.Mal).SetzeZoomfeld(&feld);
    brett.Binde(&fenster, nullptr, nullptr);
    feld.tippe(f.getippt);
    EXPECT_EQ(brett.Zoom(), f.zoom);
    EXPECT_EQ(brett.Mal->Zoom(), f.zoom);
    EXPECT_EQ(feld.text, f.feld);
    EXPECT_EQ(fenster.auffrischungen, f.auffrischungen);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Texte, Zoomkette,
    testing::Values(Fall{"2", 2.0F, "2.0", 2}, Fall{"2.25", 2.2F, "2.2", 2}, Fall{"1e1", 10.0F, "10.0", 2},
                    Fall{"0.1", 0.1F, "0.1", 1}, Fall{"29.9", 29.9F, "29.9", 1}, Fall{"0.09", 1.0F, "1.0", 1},
                    Fall{"30", 1.0F, "1.0", 1}, Fall{"29.97", 29.97F, "30.0", 1}, Fall{"abc", 1.0F, "1.0", 1},
                    Fall{"Plus", 1.0F, "1.0", 1}, Fall{" plus", 1.0F, "1.0", 1}, Fall{"plus", 1.1F, "1.1", 2},
                    Fall{"minus", 0.9F, "0.9", 2}, Fall{"nan", 1.0F, "1.0", 1}, Fall{"-Inf", 1.0F, "1.0", 1},
                    Fall{"", 1.0F, "1.0", 1}, Fall{"+2", 2.0F, "2.0", 2}, Fall{"0x1p1", 2.0F, "2.0", 2}));
// clang-format on

// The wheel steps through the field's handler; the field shows each step.
TEST(Zoomkette, WheelStepsStopAtTheEnds) {
    Brettseite brett;
    Feld feld(brett);
    Flaechenseite::Seite(*brett.Mal).SetzeZoomfeld(&feld);
    Flaechenseite::Seite(*brett.Mal).Scrolled({0, 120});
    EXPECT_EQ(brett.Zoom(), 0.9F);
    EXPECT_EQ(feld.text, "0.9");
    Flaechenseite::Seite(*brett.Mal).Scrolled({0, -120});
    Flaechenseite::Seite(*brett.Mal).Scrolled({0, -120});
    EXPECT_EQ(feld.text, "1.1");
    Flaechenseite::Seite(*brett.Mal).Scrolled({30, 0});  // horizontal: always larger
    EXPECT_EQ(feld.text, "1.2");
    feld.tippe("0.1");
    Flaechenseite::Seite(*brett.Mal).Scrolled({0, 120});
    EXPECT_EQ(brett.Zoom(), 0.1F) << "0.1 is the smallest step";
    feld.tippe("0.2");
    Flaechenseite::Seite(*brett.Mal).Scrolled({0, 120});
    EXPECT_EQ(brett.Zoom(), 0.1F);
    EXPECT_EQ(feld.text, "0.1");
    feld.tippe("29.9");
    Flaechenseite::Seite(*brett.Mal).Scrolled({0, -120});
    EXPECT_EQ(brett.Zoom(), 29.9F) << "29.9 + 0.1 is 30, which is refused";
    EXPECT_EQ(feld.text, "29.9");
}

// A window whose work runs later, on a thread of the test's own, as a real window's thread does.
class Spaetfenster : public Fensterzaehler {
public:
    std::function<void()> arbeit;
    void Poste(std::function<void()> a) override { arbeit = std::move(a); }
};

// The zoom change handed to the window's thread shows itself there while another thread unbinds the
// window: the work reads the binding under its lock (a data race under ThreadSanitizer otherwise).
TEST(Zoomkette, WorkHandedToTheWindowsThreadReadsTheBindingUnderItsLock) {
    Brettseite brett;
    Feld feld(brett);
    Spaetfenster fenster;
    Flaechenseite::Seite(*brett.Mal).SetzeZoomfeld(&feld);
    brett.Binde(&fenster, nullptr, nullptr);
    feld.tippe("2");
    ASSERT_TRUE(fenster.arbeit);
    std::thread fensterfaden(fenster.arbeit);
    brett.Binde(nullptr, nullptr, nullptr);
    fensterfaden.join();
    EXPECT_EQ(brett.Zoom(), 2.0F);
    EXPECT_EQ(feld.text, "2.0");
}

}  // namespace
}  // namespace spieltafel
