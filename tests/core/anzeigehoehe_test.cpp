#include "plattform/anzeigehoehe.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

namespace spieltafel::plattform {
namespace {

struct MonitorFall {
    const char* name;
    std::optional<AntwortErsterMonitor> antwort;
    std::int64_t hoehe;
};

void PrintTo(const MonitorFall& fall, std::ostream* aus) { *aus << fall.name; }

class HoeheVonAnzeigeNullTest : public testing::TestWithParam<MonitorFall> {};

TEST_P(HoeheVonAnzeigeNullTest, PicksModeRectangleOrZero) {
    EXPECT_EQ(HoeheVonAnzeigeNull(GetParam().antwort), GetParam().hoehe);
}

// The rectangle comes from a DPI-unaware enumeration and so is in logical pixels on a scaled
// screen (1440 for 2160 device rows at 150 %); the mode always counts device rows.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Anzeigen, HoeheVonAnzeigeNullTest,
    testing::Values(MonitorFall{"KeinMonitor", std::nullopt, 0},
                    MonitorFall{"BeideGelesen", AntwortErsterMonitor{1440, true, true, 2160}, 2160},
                    MonitorFall{"GleicheHoehen", AntwortErsterMonitor{768, true, true, 768}, 768},
                    MonitorFall{"ModusFehlt", AntwortErsterMonitor{1440, true, false, 0}, 1440},
                    // A failed info call leaves the mode unasked; stale mode fields must not count.
                    MonitorFall{"InfoFehlt", AntwortErsterMonitor{1440, false, true, 2160}, 1440},
                    MonitorFall{"NichtsGelesen", AntwortErsterMonitor{1024, false, false, 0}, 1024},
                    MonitorFall{"ModusMitNullZeilen", AntwortErsterMonitor{1024, true, true, 0}, 0}),
    [](const testing::TestParamInfo<MonitorFall>& info) { return std::string(info.param.name); });
// clang-format on

TEST(GanzzahlAusRegister, KeepsTheLowerHalfAsSignedInt) {
    EXPECT_EQ(GanzzahlAusRegister(768), 768);
    EXPECT_EQ(GanzzahlAusRegister(0), 0);
    // The upper half of x64's result register is left undefined by a function returning int.
    EXPECT_EQ(GanzzahlAusRegister(static_cast<std::uintptr_t>(0xDEADBEEF00000300ull)), 768);
    EXPECT_EQ(GanzzahlAusRegister(static_cast<std::uintptr_t>(0x00000000FFFFFFFFull)), -1);
    EXPECT_EQ(GanzzahlAusRegister(static_cast<std::uintptr_t>(0x0000000080000000ull)), INT32_MIN);
}

struct DpiFall {
    std::optional<unsigned> monitorDpi;
    int bildschirmDpi;
    double skala;
};

void PrintTo(const DpiFall& fall, std::ostream* aus) {
    *aus << "monitor " << (fall.monitorDpi ? std::to_string(*fall.monitorDpi) : "-") << " dpi, screen "
         << fall.bildschirmDpi << " dpi";
}

class MonitorSkalaTest : public testing::TestWithParam<DpiFall> {};

TEST_P(MonitorSkalaTest, MonitorDpiThenScreenDpiThenOne) {
    EXPECT_DOUBLE_EQ(MonitorSkalaAusDpi(GetParam().monitorDpi, GetParam().bildschirmDpi), GetParam().skala);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Lesungen, MonitorSkalaTest,
                         testing::Values(DpiFall{96u, 96, 1.0},            // 100 %
                                         DpiFall{144u, 96, 1.5},           // the monitor's own setting wins
                                         DpiFall{120u, 0, 1.25},           // 125 %
                                         DpiFall{192u, 144, 2.0},          // 200 %
                                         DpiFall{std::nullopt, 144, 1.5},  // no Shcore: the screen DC
                                         DpiFall{0u, 120, 1.25},           // a zero reading is unusable
                                         DpiFall{std::nullopt, 0, 1.0}, DpiFall{std::nullopt, -1, 1.0}));
// clang-format on

struct XftFall {
    double dpi;
    double skala;
};

void PrintTo(const XftFall& fall, std::ostream* aus) { *aus << "Xft.dpi " << fall.dpi; }

class XftDpiTest : public testing::TestWithParam<XftFall> {};

TEST_P(XftDpiTest, ASettingNoMonitorHasCountsAsUnset) {
    EXPECT_DOUBLE_EQ(MonitorSkalaAusXftDpi(GetParam().dpi), GetParam().skala);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Einstellungen, XftDpiTest,
    testing::Values(XftFall{96, 1.0}, XftFall{144, 1.5}, XftFall{120, 1.25},
                    XftFall{24, 0.25}, XftFall{960, 10.0},  // the bounds still count
                    XftFall{0, 1.0},                        // what an unset setting reads as
                    XftFall{23.9, 1.0}, XftFall{960.5, 1.0}, XftFall{10000, 1.0}, XftFall{1e-300, 1.0},
                    XftFall{-96, 1.0}, XftFall{std::numeric_limits<double>::infinity(), 1.0},
                    XftFall{std::numeric_limits<double>::quiet_NaN(), 1.0}));
// clang-format on

struct LogischFall {
    std::int64_t geraeteHoehe;
    double skala;
    std::int64_t logischeHoehe;
};

void PrintTo(const LogischFall& fall, std::ostream* aus) {
    *aus << fall.geraeteHoehe << " rows at scale " << fall.skala;
}

class LogischeHoeheTest : public testing::TestWithParam<LogischFall> {};

TEST_P(LogischeHoeheTest, DeviceRowsOverTheScaleCutToAnIntegerOrZero) {
    EXPECT_EQ(LogischeHoehe(GetParam().geraeteHoehe, GetParam().skala), GetParam().logischeHoehe);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Hoehen, LogischeHoeheTest,
    testing::Values(LogischFall{768, 1.0, 768}, LogischFall{2160, 1.5, 1440}, LogischFall{1080, 1.25, 864},
                    LogischFall{1024, 1.5, 682},  // cut, not rounded: 682.67
                    LogischFall{0, 1.0, 0},
                    // Quotients no integer holds, and scales that are none.
                    LogischFall{768, 1e-302, 0}, LogischFall{INT64_MAX, 0.5, 0}, LogischFall{768, 0.0, 0},
                    LogischFall{768, -1.0, 0}, LogischFall{768, std::numeric_limits<double>::quiet_NaN(), 0}));
// clang-format on

}  // namespace
}  // namespace spieltafel::plattform
