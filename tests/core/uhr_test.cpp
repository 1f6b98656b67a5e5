// The stopwatch, read through a clock the test moves by hand.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include <spieltafel/spieltafel.h>

#include "brettseite.h"
#include "gemeinsam/handuhr.h"
#include "stoppuhr.h"

namespace spieltafel {
namespace {

using namespace std::chrono_literals;

TEST(Uhrtext, WholeSecondsModuloTenThousandInFourDigits) {
    // Fractions of a second are cut off, not rounded: 2500ms gives 0002 and 999999999ns still
    // 0000. Past 9999 the count wraps, so 12345s shows 2345, and the longest duration, 9223372036
    // whole seconds, shows 2036.
    const std::pair<std::chrono::nanoseconds, const char*> faelle[] = {
        {0s, "0000"},     {2500ms, "0002"}, {42s, "0042"},         {1234s, "1234"},
        {10000s, "0000"}, {12345s, "2345"}, {999999999ns, "0000"}, {std::chrono::nanoseconds(INT64_MAX), "2036"}};
    for (const auto& [dauer, text] : faelle) {
        EXPECT_EQ(Uhrtext(dauer), text) << dauer.count();
    }
}

using test::Handuhr;

// The difference is truncated, not the two readings. If the clock stands at a whole millisecond at
// first, the second run goes from 1999.9 ms to 2000.3 ms, and subtracting truncated readings would
// give 1 instead of 0.
TEST(Stoppuhr, MillisecondsTruncatedFromTheStart) {
    Handuhr uhr;
    Brettseite brett(uhr.quelle());
    brett.StarteUhr();
    uhr.vor(1999900us);
    EXPECT_EQ(brett.StoppeUhr(), 1999);
    brett.StarteUhr();
    uhr.vor(400us);
    EXPECT_EQ(brett.StoppeUhr(), 0);
}

TEST(Stoppuhr, NeverStartedSaturates) {
    Brettseite brett;
    // Without a start the result is the largest 64-bit count of nanoseconds cut to milliseconds,
    // 9223372036854775807 / 1000000.
    EXPECT_EQ(brett.StoppeUhr(), 9223372036854);
    EXPECT_FALSE(brett.Startzeit().has_value());
}

TEST(Stoppuhr, DoubleStartKeepsTheFirstStartAndDoubleStopMeasuresFromItAgain) {
    Handuhr uhr;
    Brettseite brett(uhr.quelle());
    brett.StarteUhr();
    const auto start = brett.Startzeit();
    uhr.vor(500ms);
    // Capturing begins after the first start, so the text must hold one message for each start
    // made while running.
    testing::internal::CaptureStdout();
    brett.StarteUhr();
    brett.StarteUhr();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Versuch laufenden Timer zu starten\nVersuch laufenden Timer zu starten\n");
    EXPECT_EQ(brett.Startzeit(), start);
    uhr.vor(500ms);
    EXPECT_EQ(brett.StoppeUhr(), 1000);
    // Stopping ends the running state but keeps the start, so the next stop gives 500 + 500 + 250
    // = 1250.
    EXPECT_FALSE(brett.TimerLaeuft());
    uhr.vor(250ms);
    EXPECT_EQ(brett.StoppeUhr(), 1250) << "a second stop measures from the same start";
    brett.StarteUhr();
    uhr.vor(30ms);
    EXPECT_EQ(brett.StoppeUhr(), 30) << "a restart measures from the new start";
}

// Records the label texts the stopwatch task writes.
class Etikett : public Beschriftung {
public:
    void SetzeText(const std::string& text) override {
        std::lock_guard lock(sperre);
        texte.push_back(text);
    }
    // Hands out a copy made under the lock, because the stopwatch task may append from its own
    // thread meanwhile.
    std::vector<std::string> Texte() {
        std::lock_guard lock(sperre);
        return texte;
    }

private:
    std::mutex sperre;
    std::vector<std::string> texte;
};

// Polls with up to 400 sleeps of 10 ms, about four seconds, and stops early once the condition
// holds. It is asked again for the result, so it must stay true once reached.
template <typename Bedingung>
bool warteBis(Bedingung b) {
    for (int i = 0; i < 400 && !b(); ++i) {
        std::this_thread::sleep_for(10ms);
    }
    return b();
}

TEST(Stoppuhr, TaskWritesTheLabelAtOnceAndLeavesItAfterTheStop) {
    Handuhr uhr;
    Brettseite brett(uhr.quelle());
    Etikett etikett;
    brett.Binde(nullptr, &etikett, nullptr);
    // Moved before the start, so that 0000 shows the label counts from the start and not from the
    // clock's own reading.
    uhr.vor(3s);
    brett.StarteUhr();
    ASSERT_TRUE(warteBis([&] { return !etikett.Texte().empty(); }));
    EXPECT_EQ(etikett.Texte().front(), "0000");
    uhr.vor(2500ms);
    ASSERT_TRUE(warteBis([&] { return etikett.Texte().back() == "0002"; })) << "the next cycle shows 0002";
    brett.StoppeUhr();
    brett.Schliessen();  // waits for the task, which the stop has woken
    // Copied only after closing; before that the task could still add a text and upset the
    // comparison below.
    const auto nachStopp = etikett.Texte();
    // A task still running would now write 0012.
    uhr.vor(10s);
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(etikett.Texte(), nachStopp) << "the label keeps its last count";
    EXPECT_EQ(nachStopp.back(), "0002");
}

TEST(Stoppuhr, QuickStopAndStartLeavesOneTask) {
    Brettseite brett;
    // With a cycle of an hour a task only ends by being woken; a test that hangs here has found
    // a task that sleeps through its stop.
    brett.Uhr().SetzeTakt(std::chrono::hours(1));
    brett.StarteUhr();
    brett.StoppeUhr();
    brett.StarteUhr();
    EXPECT_TRUE(warteBis([&] { return brett.Uhr().Tasks() == 1; })) << "the earlier task ends";
    brett.StoppeUhr();
    EXPECT_TRUE(warteBis([&] { return brett.Uhr().Tasks() == 0; }));
}

TEST(Stoppuhr, ClosingWakesASleepingTask) {
    Brettseite brett;
    brett.Uhr().SetzeTakt(std::chrono::hours(1));
    brett.StarteUhr();
    brett.Schliessen();  // returns only once the task has ended
    EXPECT_EQ(brett.Uhr().Tasks(), 0);
    brett.StoppeUhr();
    brett.StarteUhr();
    EXPECT_EQ(brett.Uhr().Tasks(), 0) << "a closed board starts no task";
    EXPECT_FALSE(brett.TimerLaeuft());
}

TEST(Spieltafel, TextForm) { EXPECT_EQ(Brettseite().String(), "String ST "); }

}  // namespace
}  // namespace spieltafel
