// Which keys reach the listeners, depending on what holds the focus, with real widgets offscreen.

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <spieltafel/spieltafel.h>

#include "brettseite.h"
#include "fenster.h"

namespace spieltafel::qt {
namespace {

// Records the names in the order they arrive, empty ones and duplicates included, so a test
// compares the whole history and not just the last key.
class Lauscher : public TastaturInterface {
public:
    // Filled from the board's event thread. Read it only after Eingabe().Warte(), which taste()
    // and klickeBrett() call at their end; a test that sends events by hand must call it itself.
    std::vector<std::string> namen;
    void TasteGedrueckt(const std::string& name) override { namen.push_back(name); }
};

// Each test gets a fresh board, window and listener. The window is built from brett, so brett must
// stay declared before fenster.
class Tastatur : public testing::Test {
protected:
    Brettseite brett;
    std::unique_ptr<Hauptfenster> fenster = std::make_unique<Hauptfenster>(brett);
    std::shared_ptr<Lauscher> lauscher = std::make_shared<Lauscher>();

    void SetUp() override {
        // Registered before the window is shown, so no key sent by a test can come too early for
        // it.
        brett.WillTasteninfo(lauscher);
        fenster->show();
        fenster->activateWindow();
        // Activation happens asynchronously, and QApplication::focusWidget() is null while no
        // window is active. A failed ASSERT here also skips the test body.
        ASSERT_TRUE(QTest::qWaitForWindowActive(fenster.get()));
        // As at start-up: the window itself holds the focus, no control does.
        fenster->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), fenster.get());
    }

    // Members are destroyed in reverse order, which would drop lauscher before fenster. The reset
    // takes the window down first, while the listener and the board still exist.
    void TearDown() override { fenster.reset(); }

    // Delivers a key as the window does: to the focused widget, or to the window when none is.
    void taste(int qtTaste, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {},
               bool wiederholt = false) {
        QWidget* ziel = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : fenster.get();
        QKeyEvent druck(QEvent::KeyPress, qtTaste, mods, text, wiederholt);
        QApplication::sendEvent(ziel, &druck);
        // Looked up again because the press may have moved the focus: after Tab from the window
        // the release goes to the zoom field.
        ziel = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : fenster.get();
        QKeyEvent los(QEvent::KeyRelease, qtTaste, mods, text, wiederholt);
        QApplication::sendEvent(ziel, &los);
        // The listeners hear keys on the board's event thread; the test looks once they have.
        fenster->Eingabe().Warte();
    }

    // Clicks at (200, 200) in the view's own coordinates, sent straight to the view, so the window
    // system's pointer plays no part.
    void klickeBrett() {
        BrettAnsicht* ansicht = fenster->Ansicht();
        const QPointF p(200, 200);
        QMouseEvent druck(QEvent::MouseButtonPress, p, ansicht->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(ansicht, &druck);
        // Qt lists the buttons still held after the event, so the release says NoButton where the
        // press says LeftButton.
        QMouseEvent los(QEvent::MouseButtonRelease, p, ansicht->mapToGlobal(p), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
        QApplication::sendEvent(ansicht, &los);
        fenster->Eingabe().Warte();
    }
};

// Four presses give four entries, because repeats count here and releases add nothing. Pause has
// no name and still arrives, as an empty string.
TEST_F(Tastatur, NothingFocusedEveryPressAndRepeatReachesTheListeners) {
    taste(Qt::Key_A, Qt::NoModifier, "a");
    taste(Qt::Key_A, Qt::NoModifier, "a", true);
    taste(Qt::Key_A, Qt::NoModifier, "a", true);
    taste(Qt::Key_Pause);
    EXPECT_EQ(lauscher->namen, (std::vector<std::string>{"A", "A", "A", ""}));
}

// Control pressed alone is heard, as LeftControl because offscreen events do not tell the sides
// apart. Ctrl+C, Shift+Insert and Alt+F5 leave no entry.
TEST_F(Tastatur, NothingFocusedShortcutsAreNotHeardButTheirModifiersAre) {
    taste(Qt::Key_Control, Qt::ControlModifier);
    taste(Qt::Key_C, Qt::ControlModifier, "\x03");
    taste(Qt::Key_Insert, Qt::ShiftModifier);
    taste(Qt::Key_F5, Qt::AltModifier);
    EXPECT_EQ(lauscher->namen, (std::vector<std::string>{"LeftControl"}));
}

// The Tab that moves the focus is not heard either, as the list is still empty at the end.
TEST_F(Tastatur, TabFromNowhereFocusesTheFieldWhichKeepsEveryKey) {
    taste(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), fenster->Zoomfeld());
    taste(Qt::Key_A, Qt::NoModifier, "a");
    taste(Qt::Key_F1);
    taste(Qt::Key_Escape);
    EXPECT_TRUE(lauscher->namen.empty()) << "nothing reaches the listeners while the field has the focus";
    EXPECT_EQ(fenster->Zoomfeld()->text(), "1.0") << "the a went into the field and was refused";
}

// Unlike the unfocused window, the focused board reports a repeated A once and Ctrl+C as "C". The
// Shift+Tab that brought the focus here went to the window and is missing from the list.
TEST_F(Tastatur, FocusedBoardHearsEachPressOnceTabAndShortcutsIncluded) {
    taste(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), fenster->Ansicht()) << "Shift+Tab from nowhere focuses the board";
    taste(Qt::Key_A, Qt::NoModifier, "a");
    taste(Qt::Key_A, Qt::NoModifier, "a", true);
    taste(Qt::Key_C, Qt::ControlModifier, "\x03");
    taste(Qt::Key_Tab);
    EXPECT_EQ(lauscher->namen, (std::vector<std::string>{"A", "C", "Tab"}));
    EXPECT_EQ(QApplication::focusWidget(), fenster->Zoomfeld()) << "Tab goes on from the board to the field";
}

TEST_F(Tastatur, FocusedBoardHearsAHeldKeyOnceAlsoWhereTheToolkitMissedItsRepeats) {
    taste(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), fenster->Ansicht());
    // On X11 a held key repeats as a release and a press at the same time. A busy toolkit may not
    // have read the press yet when it looks for it at the release: then neither is marked as a
    // repeat, as here. A press of another key in between, or at another time, is a press.
    const auto schicke = [&](QEvent::Type art, int qtTaste, const QString& text, quint64 zeit) {
        // The repeat flag stays at its default, false, so only key and timestamp can show that a
        // press continues a held key.
        QKeyEvent e(art, qtTaste, Qt::NoModifier, text);
        e.setTimestamp(zeit);
        QApplication::sendEvent(fenster->Ansicht(), &e);
    };
    schicke(QEvent::KeyPress, Qt::Key_A, "a", 1000);
    // Three release and press pairs, each with one shared timestamp. They must add no entry to the
    // A of time 1000.
    for (const quint64 zeit : {1660, 1700, 1740}) {
        schicke(QEvent::KeyRelease, Qt::Key_A, "a", zeit);
        schicke(QEvent::KeyPress, Qt::Key_A, "a", zeit);
    }
    fenster->Eingabe().Warte();
    EXPECT_TRUE(brett.Mal->TasteUnten("A")) << "the key is still held";
    // This release shares its time 1760 with a press of B, a different key, so A really ends and B
    // is new. The A at 1900 comes 140 after its release and counts again, which gives A, B, A.
    schicke(QEvent::KeyRelease, Qt::Key_A, "a", 1760);
    schicke(QEvent::KeyPress, Qt::Key_B, "b", 1760);
    schicke(QEvent::KeyRelease, Qt::Key_B, "b", 1800);
    schicke(QEvent::KeyPress, Qt::Key_A, "a", 1900);
    schicke(QEvent::KeyRelease, Qt::Key_A, "a", 1950);
    fenster->Eingabe().Warte();
    EXPECT_EQ(lauscher->namen, (std::vector<std::string>{"A", "B", "A"}));
}

// Field and board are the only two stops, so forwards and backwards both alternate between them.
TEST_F(Tastatur, TabCyclesFieldAndBoardBothWays) {
    taste(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), fenster->Zoomfeld());
    taste(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), fenster->Ansicht());
    taste(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), fenster->Zoomfeld());
    taste(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), fenster->Ansicht());
    taste(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), fenster->Zoomfeld());
}

// Covers both starting points: a focused field loses the focus to neither field nor board, and a
// focused board keeps it. The B in between shows that keys are heard again after the click.
TEST_F(Tastatur, AClickOnTheBoardTakesTheFocusFromTheFieldButNeverGivesItToTheBoard) {
    taste(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), fenster->Zoomfeld());
    klickeBrett();
    EXPECT_NE(QApplication::focusWidget(), fenster->Zoomfeld());
    EXPECT_NE(QApplication::focusWidget(), fenster->Ansicht());
    taste(Qt::Key_B, Qt::NoModifier, "b");
    EXPECT_EQ(lauscher->namen, (std::vector<std::string>{"B"})) << "keys go to the window's hook again";
    taste(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), fenster->Ansicht());
    klickeBrett();
    EXPECT_EQ(QApplication::focusWidget(), fenster->Ansicht()) << "a focused board keeps the focus";
}

// The second listener is added while the window is already open and must hear the key as well,
// without taking it from the first.
TEST_F(Tastatur, TwoListenersHearEachKeyInTheirOrder) {
    auto zweiter = std::make_shared<Lauscher>();
    brett.WillTasteninfo(zweiter);
    taste(Qt::Key_Space, Qt::NoModifier, " ");
    EXPECT_EQ(lauscher->namen, std::vector<std::string>{"Space"});
    EXPECT_EQ(zweiter->namen, std::vector<std::string>{"Space"});
}

}  // namespace
}  // namespace spieltafel::qt
