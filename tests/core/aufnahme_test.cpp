// The recording of a game played in the window: a script written beside its target and put in
// place only when it is complete, and the board's clock while it is written.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <spieltafel/spieltafel.h>

#include "aufnahme.h"
#include "eingabe.h"

namespace spieltafel {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr unsigned L = LinkerKnopf;
constexpr unsigned N = KeinKnopf;

std::string inhalt(const fs::path& pfad) {
    std::ifstream datei(pfad, std::ios::binary);
    return {std::istreambuf_iterator<char>(datei), std::istreambuf_iterator<char>()};
}

// A folder of the test's own, empty at the start and gone at the end.
class Ordner {
public:
    Ordner() : pfad(fs::path(testing::TempDir()) / ("aufnahme_" + std::to_string(::getpid()))) {
        fs::remove_all(pfad);
        fs::create_directories(pfad);
    }
    ~Ordner() { fs::remove_all(pfad); }
    Ordner(const Ordner&) = delete;
    Ordner& operator=(const Ordner&) = delete;

    // The names in the folder, sorted.
    [[nodiscard]] std::vector<std::string> namen() const {
        std::vector<std::string> alle;
        for (const auto& eintrag : fs::directory_iterator(pfad)) alle.push_back(eintrag.path().filename().string());
        std::sort(alle.begin(), alle.end());
        return alle;
    }

    fs::path pfad;
};

// A target that is no regular file is refused at once, with its reason, and nothing is created:
// a pipe would hold the game until someone reads it, and a device or /proc swallows the recording.
TEST(Aufnahme, ATargetThatIsNoRegularFileIsRefusedAtOnce) {
    const Ordner ordner;
    const fs::path rohr = ordner.pfad / "rohr";
    ASSERT_EQ(::mkfifo(rohr.c_str(), 0600), 0);
    struct Fall {
        std::string ziel;
        std::string grund;
    };
    // clang-format off
    const std::vector<Fall> faelle = {
        {rohr.string(),                            "it is a pipe, no regular file"},
        {"/dev/full",                              "it is a device, no regular file"},
        {ordner.pfad.string(),                     "it is a directory, no regular file"},
        {"/proc/version",                          "cannot create a file beside it: "},
        {(ordner.pfad / "fehlt" / "a.skript").string(), "cannot create a file beside it: No such file or directory"},
    };
    // clang-format on
    for (const Fall& fall : faelle) {
        std::string grund;
        EXPECT_FALSE(Aufnahme::Oeffne(fall.ziel, 1, std::make_shared<Aufnahmeuhr>(), grund)) << fall.ziel;
        EXPECT_EQ(grund.substr(0, fall.grund.size()), fall.grund) << fall.ziel;
    }
    EXPECT_EQ(ordner.namen(), std::vector<std::string>{"rohr"}) << "no file left behind";
}

// A new recording leaves the earlier one whole while it is written and replaces it in one step
// when it ends; one that is thrown away leaves it too.
TEST(Aufnahme, TheRecordingIsPutInPlaceOnlyWhenComplete) {
    const Ordner ordner;
    const fs::path ziel = ordner.pfad / "gut.skript";
    std::ofstream(ziel) << "die fruehere Aufnahme\n";
    auto uhr = std::make_shared<Aufnahmeuhr>([] { return Uhrzeit(); });
    std::string grund;
    {
        auto verworfen = Aufnahme::Oeffne(ziel.string(), 3, uhr, grund);
        ASSERT_NE(verworfen, nullptr) << grund;
        verworfen->Schreibe("tippe 1 2");
    }
    EXPECT_EQ(inhalt(ziel), "die fruehere Aufnahme\n");
    EXPECT_EQ(ordner.namen(), std::vector<std::string>{"gut.skript"});

    auto aufnahme = Aufnahme::Oeffne(ziel.string(), 7, uhr, grund);
    ASSERT_NE(aufnahme, nullptr) << grund;
    aufnahme->Schreibe("tippe 1 2");
    EXPECT_EQ(inhalt(ziel), "die fruehere Aufnahme\n") << "untouched while the game runs";
    EXPECT_EQ(aufnahme->Beende(), "");
    EXPECT_EQ(inhalt(ziel),
              "# recorded in the window; replay it with SPIELTAFEL_SKRIPT\nsaat 7\nkoordinaten fenster\ntippe 1 2\n");
    EXPECT_EQ(ordner.namen(), std::vector<std::string>{"gut.skript"});
}

// A write that fails (here the kernel's limit on the size of a file, as a full disk does) is told
// when the recording ends, and the earlier recording stays as it was.
TEST(Aufnahme, AWriteThatFailsIsToldAndLeavesTheEarlierRecording) {
    const Ordner ordner;
    const fs::path ziel = ordner.pfad / "gut.skript";
    const std::string frueher(1000, 'x');
    std::ofstream(ziel) << frueher;
    std::string grund;
    auto aufnahme = Aufnahme::Oeffne(ziel.string(), 7, std::make_shared<Aufnahmeuhr>(), grund);
    ASSERT_NE(aufnahme, nullptr) << grund;

    // The process may write no file beyond 200 bytes from here; a write past it fails (EFBIG)
    // instead of ending the process.
    const auto vorher = std::signal(SIGXFSZ, SIG_IGN);
    rlimit grenze{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &grenze), 0);
    const rlimit eng{200, grenze.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &eng), 0);
    for (int n = 0; n < 20; ++n) aufnahme->Schreibe("bewege 100.5 200.25");
    const std::string ende = aufnahme->Beende();
    ::setrlimit(RLIMIT_FSIZE, &grenze);
    std::signal(SIGXFSZ, vorher);

    EXPECT_EQ(ende, "a write failed: File too large");
    EXPECT_EQ(inhalt(ziel), frueher);
    EXPECT_EQ(ordner.namen(), std::vector<std::string>{"gut.skript"}) << "the unfinished recording is removed";
}

// While a game is recorded, the receivers of an event read the time the event was written down
// with, however long they take, as they do when the script is replayed on the test board; a receiver
// that pauses lets the time run on, and after the event it runs on anyway. The clock is the test's:
// its milliseconds pass only where the test says.
TEST(Aufnahme, TheReceiversOfAnEventReadTheTimeItWasWrittenDownWith) {
    auto zeit = std::make_shared<std::atomic<std::int64_t>>(0);
    auto uhr = std::make_shared<Aufnahmeuhr>([zeit] { return Uhrzeit(std::chrono::milliseconds(zeit->load())); });
    uhr->Beginne();
    struct Langsam : MausInterface {
        std::shared_ptr<Aufnahmeuhr> uhr;
        std::shared_ptr<std::atomic<std::int64_t>> zeit;
        std::vector<Uhrzeit> gelesen;
        bool MitMausAngeklickt(const std::string&, std::int64_t, std::int64_t) override {
            gelesen.push_back(uhr->Jetzt());
            *zeit += 30;  // 30 ms of work
            gelesen.push_back(uhr->Jetzt());
            return true;
        }
        bool MitMausLosgelassen(const std::string&, std::int64_t, std::int64_t) override {
            gelesen.push_back(uhr->Jetzt());
            // A pause of 30 ms, over which the clock has passed by the time the sleep looks.
            const Uhrzeit bis = uhr->Jetzt() + 30ms;
            *zeit += 30;
            uhr->SchlafeBis(bis);
            gelesen.push_back(uhr->Jetzt());
            return true;
        }
    };
    auto langsam = std::make_shared<Langsam>();
    langsam->uhr = uhr;
    langsam->zeit = zeit;
    const Ordner ordner;
    const fs::path pfad = ordner.pfad / "aufnahme_uhr.skript";
    std::string grund;
    std::shared_ptr<Aufnahme> aufnahme = Aufnahme::Oeffne(pfad.string(), 1, uhr, grund);
    ASSERT_NE(aufnahme, nullptr) << grund;
    auto mal = NewMalflaeche();
    mal->NeuerKreisInteraktiv(langsam, "ball", 100, 100, 10);
    {
        Eingabe eingabe(mal);
        eingabe.SetzeAufnahme([aufnahme](const std::string& s) { aufnahme->Schreibe(s); }, [uhr] { uhr->Lasse(); });
        eingabe.SetzeGroesse(400, 500);
        *zeit += 20;
        eingabe.Gedrueckt({110, 110, L, L});
        eingabe.Warte();
        *zeit += 7;
        eingabe.Losgelassen({110, 110, L, N});
        eingabe.Warte();
    }
    *zeit += 5;
    const Uhrzeit danach = uhr->Jetzt();
    ASSERT_EQ(aufnahme->Beende(), "");
    EXPECT_EQ(inhalt(pfad),
              "# recorded in the window; replay it with SPIELTAFEL_SKRIPT\nsaat 1\nkoordinaten fenster\n"
              "warte 20\ndruecke 110 110\nwarte 7\nlasse-los 110 110\n");
    const auto ms = [](Uhrzeit t) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(t - Uhrzeit()).count();
    };
    ASSERT_EQ(langsam->gelesen.size(), 4U);
    // A tap is known at its release: both questions come with the release, written down at 27.
    EXPECT_EQ(ms(langsam->gelesen[0]), 27);
    EXPECT_EQ(ms(langsam->gelesen[1]), 27) << "30 ms of work inside the receiver";
    EXPECT_EQ(ms(langsam->gelesen[2]), 27);
    EXPECT_EQ(ms(langsam->gelesen[3]), 87) << "a pause inside the receiver lets the time run on";
    EXPECT_EQ(ms(danach), 92) << "the clock runs on after the event";
}

}  // namespace
}  // namespace spieltafel
