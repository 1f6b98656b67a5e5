// The recording on a POSIX system: targets that are no regular file (a pipe, a device, /proc) and
// a write the kernel refuses.

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <sys/resource.h>
#include <sys/stat.h>

#include <spieltafel/spieltafel.h>

#include "aufnahme.h"
#include "gemeinsam/ordner.h"

namespace spieltafel {
namespace {

namespace fs = std::filesystem;
using test::inhalt;
using test::Ordner;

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

// On a full disk (a small file system the test run mounts and fills, see tests/CMakeLists.txt) a new
// recording fails with its reason and leaves the earlier one as it was.
TEST(Aufnahme, OnAFullDiskANewRecordingLeavesTheEarlierOne) {
    const char* platte = std::getenv("SPIELTAFEL_TEST_VOLLE_PLATTE");
    if (platte == nullptr) {
        GTEST_SKIP() << "runs on a small file system of its own (the test aufnahme_volle_platte)";
    }
    const fs::path ordner(platte);
    const fs::path ziel = ordner / "gut.skript";
    const std::string frueher = "saat 7\nkoordinaten fenster\nwarte 100\ntippe 1 2\n";
    std::ofstream(ziel) << frueher;
    // Filled to the last byte: written in pieces until the file system refuses.
    {
        std::FILE* fueller = std::fopen((ordner / "fueller").c_str(), "wb");
        ASSERT_NE(fueller, nullptr);
        const std::string stueck(512, 'f');
        while (std::fwrite(stueck.data(), 1, stueck.size(), fueller) == stueck.size() && std::fflush(fueller) == 0) {
        }
        std::fclose(fueller);
    }
    std::string grund;
    auto aufnahme = Aufnahme::Oeffne(ziel.string(), 7, std::make_shared<Aufnahmeuhr>(), grund);
    if (aufnahme) {
        for (int n = 0; n < 100; ++n) aufnahme->Schreibe("bewege 100.5 200.25");
        grund = aufnahme->Beende();
    }
    EXPECT_NE(grund.find("No space left on device"), std::string::npos) << grund;
    EXPECT_EQ(inhalt(ziel), frueher);
    std::vector<std::string> namen;
    for (const auto& eintrag : fs::directory_iterator(ordner)) namen.push_back(eintrag.path().filename().string());
    std::sort(namen.begin(), namen.end());
    EXPECT_EQ(namen, (std::vector<std::string>{"fueller", "gut.skript"}));
}

}  // namespace
}  // namespace spieltafel
