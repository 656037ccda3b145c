// SPDX-License-Identifier: MIT
// The whole program from WinMain in the headless host with a faulty zone setting: TZ unset,
// empty, unknown, malformed, ten kilobytes long, naming a file that is missing or no zone. It
// runs to a scripted stop and returns 0, and for three minutes and more (full refreshes and,
// where the library settled on daylight saving, its start among them) the local texts are those
// of the zone that the C library settled on and the universal time is universal. A zone that the
// C library does not know is warned of once, on standard error.
#include "test_window_run.h"

#include "faulty_zones.h"
#include "panel/panel.h"

// The zone's test name in failure messages, not its ten kilobytes.
static void PrintTo(const faulty_zone& zone, std::ostream* out)
{
    *out << zone.name;
}

namespace {

using namespace window_test;

struct tick_view {
    std::time_t reading;      // the wall clock, as the tick before the look read it
    std::time_t panel_time;   // the clock reading of the last full refresh
    std::time_t phase_times[LUNATION_PHASE_COUNT];
    std::vector<std::string> values;   // the nine value controls' texts, in slot order
    std::vector<std::string> panel;    // panel_text
};

tick_view look()
{
    tick_view v;
    v.reading = headless::wall_clock();
    v.panel_time = panel_time;
    std::copy(std::begin(phase_times), std::end(phase_times), v.phase_times);
    for (HWND control : value_controls_of(main_window())) {
        v.values.push_back(window_text(control));
    }
    for (const char* text : panel_text) {
        v.panel.emplace_back(text);
    }
    return v;
}

int local_second(std::time_t t)
{
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_sec;
}

class WindowZoneFault : public WindowTest, public ::testing::WithParamInterface<faulty_zone> {};

TEST_P(WindowZoneFault, RunsAndShowsTheZoneTheLibrarySettledOn)
{
    use_faulty_zone(GetParam());
    headless::reset();
    // 01:58:37 in the eastern zone, two minutes before daylight saving begins under the
    // rules of 2007 on (the second Sunday of March).
    const std::time_t start = utc(2024, 3, 10, 6, 58, 37);
    headless::set_wall_clock(start);

    constexpr int TICKS = 200;
    std::vector<tick_view> views;
    for (int k = 0; k <= TICKS; ++k) {
        headless::at(after_tick(k), [&views] { views.push_back(look()); });
    }
    headless::stop_at(after_tick(TICKS) + 100);
    EXPECT_EQ(run_program(), 0);
    EXPECT_TRUE(headless::windows().empty());
    ASSERT_EQ(views.size(), std::size_t(TICKS) + 1);
    EXPECT_EQ(views[0].panel_time, start);

    int full_refreshes = 0;
    for (std::size_t k = 0; k < views.size(); ++k) {
        const tick_view& v = views[k];
        SCOPED_TRACE(::testing::Message() << "tick " << k << " at " << utc_stamp(v.reading));
        ASSERT_EQ(v.values.size(), 9u);
        EXPECT_EQ(v.reading, start + std::time_t(k));
        EXPECT_EQ(v.values[SLOT_LOCAL_TIME], local_stamp(v.reading, true));
        EXPECT_EQ(v.values, v.panel);
        // The full refresh one second into each local minute, whatever its offset.
        if (k > 0) {
            const bool full = local_second(v.reading) == 1;
            EXPECT_EQ(v.panel_time, full ? v.reading : views[k - 1].panel_time);
            full_refreshes += full;
        }
        EXPECT_EQ(v.values[SLOT_UNIVERSAL_TIME], utc_stamp(v.panel_time));
        for (int phase = 0; phase < LUNATION_PHASE_COUNT; ++phase) {
            EXPECT_EQ(v.values[phase_slot(phase)], local_stamp(v.phase_times[phase], false))
                << "slot " << phase_slot(phase);
        }
    }
    EXPECT_EQ(full_refreshes, 3);
}

// One line on standard error for a zone that the C library shows as universal time, the user's
// bytes quoted as varidiv-term quotes them, and nothing for one that it knows; once for a run of
// a hundred ticks and more.
TEST_F(WindowTest, AnUnknownZoneIsWarnedOfOnceOnStandardError)
{
    struct zone_case {
        const char* tz;   // null: unset
        const char* said;
    };
    for (const zone_case& c : {
             zone_case{"Europe/Berln",
                       "varidiv: TZ='Europe/Berln': unknown time zone, showing UTC\n"},
             zone_case{"\x1b]2;owned\x07",
                       "varidiv: TZ='\\e]2;owned\\x07': unknown time zone, "
                       "showing UTC\n"},
             zone_case{":/nonexistent/zone",
                       "varidiv: TZ=':/nonexistent/zone': unknown time zone, showing UTC\n"},
             zone_case{"Europe/Berlin", ""},
             zone_case{"EST5EDT,M3.2.0,M11.1.0", ""},
             zone_case{"", ""},
             zone_case{nullptr, ""},
         }) {
        SCOPED_TRACE(c.tz ? c.tz : "(unset)");
        if (c.tz) {
            setenv("TZ", c.tz, 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
        headless::reset();
        headless::set_wall_clock(utc(2024, 3, 10, 6, 58, 37));
        headless::stop_at(after_tick(120) + 100);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(run_program(), 0);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.said);
    }
}

INSTANTIATE_TEST_SUITE_P(Zones, WindowZoneFault, ::testing::ValuesIn(faulty_zones()),
                         [](const ::testing::TestParamInfo<faulty_zone>& case_info) {
                             return case_info.param.name;
                         });

}   // namespace
