// Program code under supervision, and the lines it gets on standard error: what an exception says,
// a fault that repeats through a drag, and a standard error that nobody reads.

#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <spieltafel/spieltafel.h>

#include "aufsicht.h"
#include "ausgabe.h"
#include "eingabe.h"
#include "flaechenseite.h"

namespace spieltafel {
namespace {

using namespace std::chrono_literals;

// What the code under test writes to standard error, once every line handed over is out.
std::string gefangen() {
    EXPECT_TRUE(LeereFehlerausgabe(10s));
    return testing::internal::GetCapturedStderr();
}

struct OhneText : std::exception {
    [[nodiscard]] const char* what() const noexcept override { return nullptr; }
};

TEST(Aufsicht, AnExceptionWithoutADescriptionIsToldAsSuch) {
    testing::internal::CaptureStderr();
    const bool antwort = Beaufsichtigt(
        "the receiver", []() -> bool { throw OhneText(); }, false);
    EXPECT_EQ(gefangen(),
              "spieltafel: the receiver threw an exception: spieltafel::(anonymous namespace)::OhneText: (no "
              "description)\n");
    EXPECT_FALSE(antwort);
}

// The line names the type of the exception thrown (its dynamic type, not the one it was caught as),
// so that a student sees which kind of fault it was.
TEST(Aufsicht, AnExceptionIsToldWithItsType) {
    struct Spielfehler : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    const std::vector<std::pair<std::function<void()>, std::string>> faelle{
        {[] { (void)std::stoi("zwoelf"); }, "threw an exception: std::invalid_argument: stoi"},
        {[] { throw Spielfehler("Level fehlt"); },
         "threw an exception: spieltafel::(anonymous namespace)::Aufsicht_AnExceptionIsToldWithItsType_Test::"
         "TestBody()::Spielfehler: Level fehlt"},
        {[] { throw 42; }, "threw something that is not a std::exception (int)"},
    };
    for (const auto& [werfen, zeile] : faelle) {
        testing::internal::CaptureStderr();
        // By name: clang 14 (the faeden preset's compiler) lets no lambda capture a structured binding.
        const std::function<void()>& wirf = werfen;
        EXPECT_FALSE(Beaufsichtigt(
            "the receiver",
            [&] {
                wirf();
                return true;
            },
            false));
        EXPECT_EQ(gefangen(), "spieltafel: the receiver " + zeile + "\n");
    }
}

// A receiver that throws on every step of a drag is told once, and how many more times it threw
// when the drag ends; the next drag tells it again.
TEST(Aufsicht, AFaultThatRepeatsThroughADragIsToldOnceWithItsCount) {
    struct Werfer : MausInterface {
        int gefragt = 0;
        bool MitMausVerschoben(const std::string&, std::int64_t, std::int64_t) override {
            ++gefragt;
            throw std::runtime_error("kaputt");
        }
    };
    auto mal = NeueFlaechenseite();
    auto werfer = std::make_shared<Werfer>();
    mal->NeuerKreisInteraktiv(werfer, "ball", 100, 100, 10);
    Gestenerkennung gesten(mal);
    const std::string wer = "spieltafel: the receiver of figure \"ball\" in MitMausVerschoben threw ";
    std::string erwartet;
    testing::internal::CaptureStderr();
    for (const int schritte : {600, 3}) {
        werfer->gefragt = 0;
        gesten.Gedrueckt({110, 110, LinkerKnopf, LinkerKnopf});
        for (int i = 1; i <= schritte; ++i) {
            gesten.Bewegt({110.0F + static_cast<float>(2 * (i % 50)), 110, KeinKnopf, LinkerKnopf});
        }
        gesten.Losgelassen({111, 110, LinkerKnopf, KeinKnopf}, 400, 500);
        ASSERT_GT(werfer->gefragt, 1);
        const int mehr = werfer->gefragt - 1;
        erwartet += wer + "an exception: std::runtime_error: kaputt\n" + wer + std::to_string(mehr) +
                    (mehr == 1 ? " more time" : " more times") + " in this drag\n";
    }
    EXPECT_EQ(gefangen(), erwartet);
}

#ifndef _WIN32
// Standard error on a pipe that nobody reads: a line never waits for it, and what does not fit
// while it is full is dropped and counted, the count said once the lines before it are out.
TEST(Fehlerausgabe, APipeNobodyReadsHoldsUpNoWriterAndDroppedLinesAreCounted) {
    int rohr[2];
    ASSERT_EQ(::pipe(rohr), 0);
    const int frueher = ::dup(STDERR_FILENO);
    ASSERT_EQ(::dup2(rohr[1], STDERR_FILENO), STDERR_FILENO);
    ::close(rohr[1]);
    constexpr int anzahl = 40000;
    // On a thread of its own, so that a writer that waits fails the test instead of hanging it.
    auto geschrieben = std::async(std::launch::async, [] {
        for (int i = 0; i < anzahl; ++i) {
            SchreibeFehler("line " + std::to_string(i) + " of a trace that nobody reads, but for this test");
        }
    });
    const bool fertig = geschrieben.wait_for(60s) == std::future_status::ready;
    EXPECT_TRUE(fertig) << "a line waited for the pipe to be read";

    // Now read: every line comes in order, until the count of the dropped ones.
    std::string gelesen;
    const std::string hinweis = " lines for standard error were left out here, as it was not read fast enough\n";
    while (fertig && gelesen.find(hinweis) == std::string::npos) {
        pollfd lesbar{rohr[0], POLLIN, 0};
        ASSERT_EQ(::poll(&lesbar, 1, 30000), 1) << "nothing more came; read so far:\n" << gelesen.substr(0, 2000);
        char puffer[65536];
        const ssize_t n = ::read(rohr[0], puffer, sizeof puffer);
        ASSERT_GT(n, 0);
        gelesen.append(puffer, static_cast<std::size_t>(n));
    }
    ::dup2(frueher, STDERR_FILENO);
    ::close(frueher);
    ::close(rohr[0]);
    if (!fertig) {
        // The writer is stuck in a pipe that has just lost its reader: it fails and ends.
        geschrieben.wait();
        return;
    }

    int zeilen = 0;
    std::size_t von = 0;
    for (std::size_t bis; (bis = gelesen.find('\n', von)) != std::string::npos && zeilen < anzahl; von = bis + 1) {
        const std::string z = gelesen.substr(von, bis - von);
        if (!z.starts_with("spieltafel: line ")) break;
        ASSERT_EQ(z, "spieltafel: line " + std::to_string(zeilen) + " of a trace that nobody reads, but for this test");
        ++zeilen;
    }
    const std::string rest = gelesen.substr(von);
    EXPECT_GT(zeilen, 100) << "as much as a pipe holds comes out";
    EXPECT_LT(zeilen, anzahl) << "the pipe and the queue hold all the lines: no line was dropped";
    EXPECT_EQ(rest, "spieltafel: " + std::to_string(anzahl - zeilen) + hinweis);
}
#endif

}  // namespace
}  // namespace spieltafel
