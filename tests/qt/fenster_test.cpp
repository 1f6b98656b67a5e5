// The window on Qt's offscreen platform: layout of the control row, the first frame, the gestures
// that real mouse events make on the board, and the zoom field's write-back chain.

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include <spieltafel/spieltafel.h>

#include "bild.h"
#include "brettseite.h"
#include "fenster.h"
#include "flaechenseite.h"
#include "gemeinsam/aufzeichner.h"

namespace spieltafel::qt {
namespace {

using spieltafel::test::Aufzeichner;

class FensterTest : public testing::Test {
protected:
    Brettseite brett;
    std::unique_ptr<Hauptfenster> fenster = std::make_unique<Hauptfenster>(brett);

    void TearDown() override { fenster.reset(); }

    void zeige() {
        fenster->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fenster.get()));
    }

    // Sends one mouse event with a fractional position to the board view, as the window system would.
    void maus(QEvent::Type typ, QPointF p, Qt::MouseButton knopf, Qt::MouseButtons gehalten) {
        BrettAnsicht* ansicht = fenster->Ansicht();
        QMouseEvent e(typ, p, ansicht->mapToGlobal(p), knopf, gehalten, Qt::NoModifier);
        QApplication::sendEvent(ansicht, &e);
        // The gestures run on the board's event thread; the test looks once they have.
        fenster->Eingabe().Warte();
    }
};

TEST_F(FensterTest, TitleSizeAndControlRow) {
    zeige();
    EXPECT_EQ(fenster->windowTitle(), "Spieltafel");
    EXPECT_EQ(fenster->size(), QSize(408, 549));
    const std::vector<QWidget*> reihe{fenster->LabelTime(), fenster->LabelText(), fenster->LabelZoom(),
                                      fenster->Zoomfeld()};
    EXPECT_EQ(fenster->LabelTime()->text(), "0000");
    EXPECT_EQ(fenster->LabelText()->text(), "Spieltafel");
    EXPECT_EQ(fenster->LabelZoom()->text(), "Zoom:");
    for (QPushButton* knopf : {fenster->LabelTime(), fenster->LabelText(), fenster->LabelZoom()}) {
        EXPECT_FALSE(knopf->isEnabled()) << knopf->text().toStdString();
    }
    EXPECT_TRUE(fenster->Zoomfeld()->text().isEmpty());
    EXPECT_EQ(fenster->Zoomfeld()->placeholderText(), "1.0");
    // Left to right, the stopwatch at the left end, the zoom field at the right end, all inside the margin.
    for (std::size_t i = 1; i < reihe.size(); ++i) {
        EXPECT_LT(reihe[i - 1]->geometry().right(), reihe[i]->geometry().left());
    }
    EXPECT_EQ(fenster->LabelTime()->geometry().left(), 4);
    EXPECT_EQ(fenster->Zoomfeld()->geometry().right(), 408 - 4 - 1);
    // The title sits between the two equal spacers: its gaps to both neighbours match.
    const int linkeLuecke = fenster->LabelText()->geometry().left() - fenster->LabelTime()->geometry().right();
    const int rechteLuecke = fenster->LabelZoom()->geometry().left() - fenster->LabelText()->geometry().right();
    EXPECT_LE(std::abs(linkeLuecke - rechteLuecke), 1);
    // The board region: top-left inside the margin, the full width, everything above the row's gap.
    const QRect brettRegion = fenster->Ansicht()->geometry();
    EXPECT_EQ(brettRegion.topLeft(), QPoint(4, 4));
    EXPECT_EQ(brettRegion.width(), 400);
    EXPECT_EQ(brettRegion.bottom() + 1 + 4, fenster->LabelTime()->geometry().top());
    EXPECT_EQ(fenster->LabelTime()->geometry().bottom(), 549 - 4 - 1);
}

// Where a label's text sits shows only when the label is wider than its text: widen both and look.
TEST_F(FensterTest, StopwatchTextSitsAtTheLeftEndAndTheTitleInTheMiddle) {
    zeige();
    const auto linkeTextspalte = [](QPushButton* knopf) {
        knopf->setFixedWidth(240);
        const QImage bild = knopf->grab().toImage();
        const QRgb grund = bild.pixel(bild.width() / 2, 2);
        int links = bild.width();
        for (int y = 4; y < bild.height() - 4; ++y) {
            for (int x = 4; x < bild.width() - 4; ++x) {
                if (qGray(bild.pixel(x, y)) < qGray(grund) - 60) {
                    links = std::min(links, x);
                }
            }
        }
        return links;
    };
    EXPECT_LT(linkeTextspalte(fenster->LabelTime()), 30);
    EXPECT_GT(linkeTextspalte(fenster->LabelText()), 70);
}

// A title longer than the row has room for is cut short in its label; the window and the board
// keep their size, and a short title afterwards sits in the middle again.
TEST_F(FensterTest, ALongTitleNeverWidensTheWindow) {
    zeige();
    const std::string lang = "Runde 12 von 20: noch 3 Wuerfe, bester Wurf bisher 17 Felder neben dem Korb, weiter so";
    const auto zeigeTitel = [&](const std::string& titel) {
        brett.TextZeigen(titel);
        ASSERT_TRUE(QTest::qWaitFor([&] { return fenster->LabelText()->text().toStdString() == titel; }));
        QApplication::processEvents();
    };
    zeigeTitel(lang);
    EXPECT_EQ(fenster->width(), 408);
    EXPECT_EQ(fenster->height(), 549);
    EXPECT_EQ(fenster->Ansicht()->width(), 400);
    EXPECT_LT(fenster->LabelTime()->geometry().right(), fenster->LabelText()->geometry().left());
    EXPECT_LT(fenster->LabelText()->geometry().right(), fenster->LabelZoom()->geometry().left());
    EXPECT_EQ(fenster->Zoomfeld()->geometry().right(), 408 - 4 - 1);

    zeigeTitel("Kurz");
    const int linkeLuecke = fenster->LabelText()->geometry().left() - fenster->LabelTime()->geometry().right();
    const int rechteLuecke = fenster->LabelZoom()->geometry().left() - fenster->LabelText()->geometry().right();
    EXPECT_LE(std::abs(linkeLuecke - rechteLuecke), 1);
    EXPECT_EQ(fenster->LabelText()->width(), fenster->LabelText()->sizeHint().width());
}

TEST_F(FensterTest, FirstFrameShowsWhatWasPlacedBeforeTheWindowOpened) {
    brett.NeuesRechteck(10, 20, 30, 40);
    zeige();
    const QImage bild = fenster->Ansicht()->grab().toImage();
    EXPECT_EQ(bild.pixel(10, 20), qRgb(0, 0, 0));
    EXPECT_EQ(bild.pixel(40, 60), qRgb(0, 0, 0));
    EXPECT_EQ(bild.pixel(25, 40), qRgb(255, 255, 255)) << "outline only";
    EXPECT_EQ(bild.pixel(0, 300), qRgb(0, 0, 0)) << "frame";
    EXPECT_EQ(fenster->Ansicht()->Bildaufbauten(), 1) << "built once and reused";
}

TEST_F(FensterTest, PictureIsRebuiltOnlyAfterARefreshRequest) {
    zeige();
    BrettAnsicht* ansicht = fenster->Ansicht();
    ansicht->repaint();
    const int vorher = ansicht->Bildaufbauten();
    ansicht->repaint();
    EXPECT_EQ(ansicht->Bildaufbauten(), vorher) << "a plain repaint reuses the picture";
    brett.NeuesRechteck(100, 100, 10, 10);
    QApplication::processEvents();
    ansicht->repaint();
    EXPECT_EQ(ansicht->Bildaufbauten(), vorher + 1);
    EXPECT_EQ(ansicht->Bild().pixel(100, 100), qRgb(0, 0, 0));
}

// A drag step rewrites only the rows around the ball, and the picture is still the one built anew.
TEST_F(FensterTest, ADragStepUpdatesThePictureToWhatAFullBuildGives) {
    auto empfaenger = std::make_shared<Aufzeichner>();
    brett.NeuesRechteck(100, 100, 40, 40);
    brett.NeuerKreisInteraktiv(empfaenger, "ball", 50, 300, 10);
    zeige();
    BrettAnsicht* ansicht = fenster->Ansicht();
    ansicht->repaint();
    maus(QEvent::MouseButtonPress, {60, 310}, Qt::LeftButton, Qt::LeftButton);
    for (float x : {63.0F, 90.0F, 130.0F, 121.5F}) {
        maus(QEvent::MouseMove, {x, 310}, Qt::NoButton, Qt::LeftButton);
        QApplication::processEvents();
        const QImage& bild = ansicht->Bild();
        QImage neu(bild.size(), QImage::Format_RGB32);
        Bildbauer().Baue(Flaechenseite::Seite(*brett.Mal).Aufnahme(), neu.width(), neu.height(),
                         reinterpret_cast<std::uint32_t*>(neu.bits()),
                         static_cast<std::size_t>(neu.bytesPerLine()) / 4);
        EXPECT_TRUE(bild == neu) << "after the step to " << x;
    }
    maus(QEvent::MouseButtonRelease, {121.5, 310}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(empfaenger->fragen.back(), "L ball 111 300")
        << "grabbed where it was pressed, 10 cells right of its corner";
}

// What one build changed is painted in one go. The window system may ask for a part of the board
// at any time; such a paint shows the picture as the last frame built it, so that a screen painted
// in parts never shows a text half changed. The change comes whole with the next frame.
TEST_F(FensterTest, APaintOfAPartNeverShowsAChangeInPart) {
    auto zaehler = brett.NeuerText(20, 100, "111");
    zeige();
    BrettAnsicht* ansicht = fenster->Ansicht();
    const auto ganz = [&] {
        QImage bild(ansicht->size(), QImage::Format_RGB32);
        ansicht->render(&bild);
        return bild;
    };
    QImage schirm = ganz();
    const QImage alt = schirm;
    brett.AendereText(zaehler, "888");
    // The left half of the text alone, through the middle of its second glyph.
    const QRect teil(0, 88, 30, 16);
    ansicht->render(&schirm, teil.topLeft(), QRegion(teil));
    const QImage neu = ganz();
    ASSERT_NE(alt, neu);
    EXPECT_TRUE(schirm == alt || schirm == neu) << "the screen shows the text half changed";
}

// The view builds from copies of its own: a picture it built never shares cells with the surface,
// and a figure added afterwards is drawn on top and shows in the next build.
TEST_F(FensterTest, AFigureAddedAfterABuildShowsInTheNextOne) {
    zeige();
    BrettAnsicht* ansicht = fenster->Ansicht();
    ansicht->repaint();
    brett.NeuesRechteck(10, 10, 5, 5);
    QApplication::processEvents();
    ansicht->repaint();
    EXPECT_EQ(ansicht->Bild().pixel(10, 10), qRgb(0, 0, 0));
    EXPECT_EQ(ansicht->Bild().pixel(15, 15), qRgb(0, 0, 0));
}

struct Geste {
    const char* beschreibung;
    std::vector<std::tuple<char, QPointF, Qt::MouseButton>> ereignisse;  // P press, M move, R release
    std::vector<std::string> fragen;
};

void PrintTo(const Geste& g, std::ostream* os) { *os << g.beschreibung; }

class GestenTest : public FensterTest, public testing::WithParamInterface<Geste> {};

// A rectangle over the whole board, so every gesture is on the figure and its questions show the gesture.
TEST_P(GestenTest, MouseEventsBecomeTheRightGestures) {
    auto empfaenger = std::make_shared<Aufzeichner>();
    auto flaeche = NewRechteck(0, 0, 399, 499);
    brett.Mal->NeuesElementHinzu(empfaenger, "f", flaeche);
    zeige();
    Qt::MouseButtons gehalten;
    for (const auto& [art, p, knopf] : GetParam().ereignisse) {
        if (art == 'P') {
            gehalten |= knopf;
            maus(QEvent::MouseButtonPress, p, knopf, gehalten);
        } else if (art == 'M') {
            maus(QEvent::MouseMove, p, Qt::NoButton, gehalten);
        } else {
            gehalten &= ~knopf;
            maus(QEvent::MouseButtonRelease, p, knopf, gehalten);
        }
    }
    EXPECT_EQ(empfaenger->fragen, GetParam().fragen);
}

const auto L = Qt::LeftButton;
const auto R = Qt::RightButton;
const auto M = Qt::MiddleButton;

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Gesten, GestenTest,
    testing::Values(
        Geste{"a move of 1.9 units stays a tap at the release position",
              {{'P', {50, 50}, L}, {'M', {51.9, 50}, L}, {'R', {51.9, 50}, L}}, {"A f 0 0", "L f 0 0"}},
        Geste{"a move of 2 units is a drag; its release ends it and is no tap",
              {{'P', {50, 50}, L}, {'M', {52, 50}, L}, {'M', {60, 70}, L}, {'R', {60, 70}, L}},
              {"A f 0 0", "V f 0 0", "L f 10 20"}},
        Geste{"the vertical axis counts alike", {{'P', {50, 50}, L}, {'M', {50, 48}, L}}, {"A f 0 0"}},
        Geste{"the right button alone never drags and its tap asks nobody",
              {{'P', {50, 50}, R}, {'M', {80, 90}, R}, {'R', {80, 90}, R}}, {}},
        Geste{"the middle button drags", {{'P', {50, 50}, M}, {'M', {55, 50}, M}, {'R', {55, 50}, M}},
              {"A f 0 0", "L f 0 0"}},
        Geste{"a drag that leaves the view goes on with negative positions",
              {{'P', {10, 10}, L}, {'M', {20, 10}, L}, {'M', {-20.5, -30}, L}, {'R', {-20.5, -30}, L}},
              {"A f 0 0", "V f 0 0", "L f -30 -40"}},
        Geste{"a release outside the view after no drag is no tap",
              {{'P', {10, 10}, L}, {'R', {-1, -1}, L}}, {}}));
// clang-format on

TEST_F(FensterTest, ZoomFieldChainWithTheRealLineEdit) {
    zeige();
    QLineEdit* feld = fenster->Zoomfeld();
    feld->setFocus();
    QTest::keyClicks(feld, "2");
    EXPECT_EQ(feld->text(), "2.0");
    EXPECT_EQ(brett.Zoom(), 2.0F);
    EXPECT_EQ(brett.Mal->Zoom(), 2.0F);
    QTest::keyClicks(feld, "5");  // 2.05 is accepted and shown with one decimal
    EXPECT_EQ(feld->text(), "2.0");
    feld->setText("29.97");
    EXPECT_EQ(feld->text(), "30.0");
    EXPECT_EQ(brett.Zoom(), 29.97F) << "the second run refuses 30.0 and keeps the typed zoom";
    feld->clear();
    EXPECT_EQ(feld->text(), "30.0") << "an emptied field gets the current zoom back at once";
    feld->setText("abc");
    EXPECT_EQ(feld->text(), "30.0");
    EXPECT_EQ(brett.Zoom(), 29.97F);
}

TEST_F(FensterTest, WheelOverTheBoardStepsTheZoomAndThePictureFollows) {
    zeige();
    BrettAnsicht* ansicht = fenster->Ansicht();
    const QPointF p(100, 100);
    QWheelEvent weg(p, ansicht->mapToGlobal(p), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
    QApplication::sendEvent(ansicht, &weg);
    // The step goes through the event thread, in line with the pointer, and back to this thread
    // for the field: the test lets this thread's events run until it has arrived.
    EXPECT_TRUE(QTest::qWaitFor([&] { return fenster->Zoomfeld()->text() == "0.9"; }));
    EXPECT_EQ(brett.Zoom(), 0.9F);
    QWheelEvent mitShift(p, ansicht->mapToGlobal(p), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ShiftModifier,
                         Qt::NoScrollPhase, false);
    QApplication::sendEvent(ansicht, &mitShift);
    EXPECT_TRUE(QTest::qWaitFor([&] { return fenster->Zoomfeld()->text() == "1.0"; }))
        << "with Shift the wheel counts as horizontal: larger";
    fenster->Zoomfeld()->setText("2");
    ansicht->repaint();
    const QImage& bild = ansicht->Bild();
    EXPECT_EQ(bild.pixel(1, 100), qRgb(0, 0, 0)) << "at zoom 2 the frame is two pixels wide";
    EXPECT_EQ(bild.pixel(2, 100), qRgb(255, 255, 255));
}

// The zoom handler writes into the field and refreshes the window: from another thread it does so
// on the window's thread, and once the window is gone it still returns.
TEST_F(FensterTest, ZoomFromAnotherThreadRunsOnTheWindowsThread) {
    brett.NeuesRechteck(100, 100, 50, 30);
    zeige();
    const auto vonAnderemFaden = [&](const std::function<void()>& arbeit) {
        std::atomic<bool> fertig{false};
        std::thread faden([&] {
            arbeit();
            fertig.store(true);
        });
        // This thread handles its events meanwhile, as a window's thread does.
        EXPECT_TRUE(QTest::qWaitFor([&] { return fertig.load(); }));
        faden.join();
    };

    vonAnderemFaden([&] { brett.aendereZoom("2.0"); });
    // The field's write was handed to this thread: it shows once this thread has handled it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return fenster->Zoomfeld()->text() == "2.0"; }));
    EXPECT_EQ(brett.Zoom(), 2.0F);
    BrettAnsicht* ansicht = fenster->Ansicht();
    ansicht->repaint();
    const QImage& bild = ansicht->Bild();
    EXPECT_EQ(bild.pixel(1, 100), qRgb(0, 0, 0)) << "at zoom 2 the frame is two pixels wide";
    EXPECT_EQ(bild.pixel(2, 100), qRgb(255, 255, 255));
    EXPECT_EQ(bild.pixel(201, 230), qRgb(0, 0, 0)) << "the rectangle's left side, column 100, is pixels 200 and 201";
    EXPECT_EQ(bild.pixel(199, 230), qRgb(255, 255, 255));

    // A wheel step toward larger, as the event thread hands it over.
    vonAnderemFaden([&] { Flaechenseite::Seite(*brett.Mal).Scrolled(Scrollereignis{0, -120}); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return fenster->Zoomfeld()->text() == "2.1"; }));
    EXPECT_EQ(brett.Zoom(), 2.1F);

    fenster.reset();
    auto zurueck = std::make_shared<std::promise<void>>();
    std::future<void> ende = zurueck->get_future();
    std::thread spaeter([this, zurueck] {
        brett.aendereZoom("3.0");
        zurueck->set_value();
    });
    const bool rechtzeitig = ende.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    EXPECT_TRUE(rechtzeitig) << "the call after the window closed did not return";
    if (rechtzeitig) {
        spaeter.join();
    } else {
        // It waits for a window that is gone; the test cannot end it.
        spaeter.detach();
    }
    EXPECT_EQ(brett.Zoom(), 3.0F) << "without a window the board still takes the zoom";
}

// A zoom change from another thread never waits for the window's thread (which may itself be
// waiting for a lock that thread holds): the zoom is new when the call returns, and the field shows
// it once the window's thread has handled its events.
TEST_F(FensterTest, AZoomChangeFromAnotherThreadWaitsForNoOne) {
    zeige();
    std::promise<float> gesehen;
    std::future<float> zoom = gesehen.get_future();
    std::thread faden([&] {
        brett.aendereZoom("2.0");
        gesehen.set_value(brett.Zoom());
    });
    // This thread handles no events meanwhile.
    const bool rechtzeitig = zoom.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    EXPECT_TRUE(rechtzeitig) << "the call waited for the window's thread";
    if (!rechtzeitig) {
        (void)QTest::qWaitFor([&] { return zoom.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    }
    faden.join();
    EXPECT_EQ(zoom.get(), 2.0F);
    EXPECT_TRUE(QTest::qWaitFor([&] { return fenster->Zoomfeld()->text() == "2.0"; }));
}

}  // namespace
}  // namespace spieltafel::qt
