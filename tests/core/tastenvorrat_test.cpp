// The keys a game's loop reads: TasteGedrueckt remembers a press until the loop asks for that key,
// NaechsteTaste hands out the presses in order from a bounded store, each on its own.

#include <gtest/gtest.h>

#include <spieltafel/pruefbrett.h>

#include "flaechenseite.h"

namespace spieltafel {
namespace {

struct Tastenfall {
    const char* beschreibung;
    // "+A" the key A is pressed; "?A" TasteGedrueckt("A") is true, "!A" it is false; "=A" NaechsteTaste
    // gives "A", "=" it gives "".
    std::vector<std::string> schritte;
};

void PrintTo(const Tastenfall& f, std::ostream* os) { *os << f.beschreibung; }

class Tastenvorrat : public testing::TestWithParam<Tastenfall> {};

TEST_P(Tastenvorrat, EachPressIsKeptUntilTheLoopTakesIt) {
    Flaechenseite mal;
    for (const std::string& s : GetParam().schritte) {
        const std::string name = s.substr(1);
        switch (s[0]) {
            case '+': mal.taste(Tastenereignis{name}); break;
            case '?': EXPECT_TRUE(mal.TasteGedrueckt(name)) << "at step " << s; break;
            case '!': EXPECT_FALSE(mal.TasteGedrueckt(name)) << "at step " << s; break;
            case '=': EXPECT_EQ(mal.NaechsteTaste(), name) << "at step " << s; break;
            default: FAIL() << "unknown step " << s;
        }
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Tabelle, Tastenvorrat,
    testing::Values(
        Tastenfall{"never pressed: neither tells of it", {"!Space", "="}},
        Tastenfall{"a press before the first question counts, once", {"+Space", "?Space", "!Space"}},
        Tastenfall{"two presses between two questions are one yes", {"+A", "+A", "?A", "!A", "+A", "?A"}},
        Tastenfall{"each name is asked for on its own", {"+A", "+B", "?B", "?A", "!B"}},
        Tastenfall{"the presses come out oldest first, each once", {"+Left", "+Up", "+Left", "=Left", "=Up", "=Left", "="}},
        Tastenfall{"asking TasteGedrueckt takes nothing from NaechsteTaste", {"+Return", "?Return", "=Return", "!Return"}},
        Tastenfall{"taking from NaechsteTaste leaves TasteGedrueckt", {"+Return", "=Return", "?Return"}},
        Tastenfall{"a key without a name is pressed, but never handed out as \"\" means none",
                   {"+", "+Z", "=Z", "=", "?"}}));
// clang-format on

TEST(Tastenvorrat, KeepsTheLast64PressesTheOldestGo) {
    Flaechenseite mal;
    for (int n = 0; n < 70; ++n) mal.taste(Tastenereignis{std::to_string(n % 10)});
    std::vector<std::string> genommen;
    for (std::string name = mal.NaechsteTaste(); !name.empty(); name = mal.NaechsteTaste()) genommen.push_back(name);
    ASSERT_EQ(genommen.size(), Malflaeche::TastenImVorrat);
    EXPECT_EQ(genommen.front(), "6") << "presses 0 to 5 went";
    EXPECT_EQ(genommen.back(), "9");
    EXPECT_TRUE(mal.TasteGedrueckt("0")) << "the store's overflow leaves TasteGedrueckt";
}

TEST(Tastenvorrat, ANameNoKeyHasIsToldOncePerName) {
    Flaechenseite mal;
    testing::internal::CaptureStderr();
    mal.taste(Tastenereignis{"Left"});
    EXPECT_FALSE(mal.TasteGedrueckt("left"));
    EXPECT_FALSE(mal.TasteGedrueckt("left"));
    EXPECT_FALSE(mal.TasteGedrueckt("links"));
    const auto zeile = [](const std::string& name) {
        return "spieltafel: TasteGedrueckt(\"" + name +
               "\"): no key has that name, so it is never pressed; key names are written like \"Left\", \"A\", "
               "\"Space\", \"Return\" (see the key table in docs/anleitung.md)\n";
    };
    EXPECT_EQ(testing::internal::GetCapturedStderr(), zeile("left") + zeile("links"));
    EXPECT_TRUE(mal.TasteGedrueckt("Left"));
}

// A loop that steps every 50 ms and counts Space with TasteGedrueckt and with TasteUnten. A tap
// that goes down and up between two steps is seen by TasteGedrueckt; TasteUnten never sees it.
TEST(Tastenvorrat, ALoopNeverLosesATapBetweenTwoSteps) {
    struct Zaehlung {
        int gedrueckt = 0;
        int unten = 0;
    };
    auto zaehlung = std::make_shared<Zaehlung>();
    Pruefbrett pruef([zaehlung](Spieltafel& brett) {
        while (brett.Offen()) {
            if (brett.TasteGedrueckt("Space")) ++zaehlung->gedrueckt;
            if (brett.TasteUnten("Space")) ++zaehlung->unten;
            brett.Pause(50);
        }
    });
    pruef.Taste("Space");
    pruef.Vergehen(50);
    pruef.Taste("Space");
    pruef.Taste("Space");
    pruef.Vergehen(50);
    pruef.Vergehen(50);
    EXPECT_EQ(zaehlung->gedrueckt, 2) << "one for each step that came after a tap";
    EXPECT_EQ(zaehlung->unten, 0);
}

}  // namespace
}  // namespace spieltafel
