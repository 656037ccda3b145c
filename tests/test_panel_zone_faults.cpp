// SPDX-License-Identifier: MIT
// The panel through a whole year under each faulty zone setting (TZ unset, empty, unknown,
// malformed, ten kilobytes long, naming a file that is missing or no zone): the stamps are the
// C library's local time, the universal text is universal, and the refresh deadline is the start
// of the next local minute, also second by second around every change of offset that the library
// settled on.
#include <gtest/gtest.h>

#include <string>

#include "civil_time.h"
#include "faulty_zones.h"
#include "panel/panel.h"

static void PrintTo(const faulty_zone& zone, std::ostream* out)
{
    *out << zone.name;
}

namespace {

std::tm local_of(std::time_t t)
{
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

std::string strftime_of(const std::tm& t, const char* pattern)
{
    char text[64];
    std::strftime(text, sizeof text, pattern, &t);
    return text;
}

std::string local_stamp(std::time_t t, bool with_seconds)
{
    return strftime_of(local_of(t), with_seconds ? "%d %b %Y %H:%M:%S" : "%d %b %Y %H:%M");
}

// The deadline of t is the first instant after it, and within a minute, at which a local minute
// begins.
void expect_next_local_minute(std::time_t t, bool check_between)
{
    const std::time_t deadline = next_minute_deadline(t);
    SCOPED_TRACE(::testing::Message() << "at " << t << ", " << local_stamp(t, true));
    EXPECT_GT(deadline, t);
    EXPECT_LE(deadline, t + 60);
    EXPECT_EQ(local_of(deadline).tm_sec, 0) << local_stamp(deadline, true);
    if (check_between) {
        for (std::time_t u = t + 1; u < deadline; ++u) {
            EXPECT_NE(local_of(u).tm_sec, 0) << "a minute began at " << local_stamp(u, true);
        }
    }
}

// The instants at which the offset from universal time changes during [from, to): found hour
// by hour, each pinned to its second by halving.
std::vector<std::time_t> offset_changes(std::time_t from, std::time_t to)
{
    std::vector<std::time_t> out;
    for (std::time_t t = from; t + 3600 <= to; t += 3600) {
        if (local_of(t).tm_gmtoff == local_of(t + 3600).tm_gmtoff) {
            continue;
        }
        std::time_t before = t, after = t + 3600;   // offsets differ at the two ends
        while (after - before > 1) {
            const std::time_t middle = before + (after - before) / 2;
            (local_of(middle).tm_gmtoff == local_of(before).tm_gmtoff ? before : after) = middle;
        }
        out.push_back(after);
    }
    return out;
}

class PanelZoneFault : public ::testing::TestWithParam<faulty_zone> {
protected:
    void SetUp() override { use_faulty_zone(GetParam()); }
    void TearDown() override
    {
        setenv("TZ", "UTC0", 1);
        tzset();
    }
};

const std::time_t YEAR_START = utc(2024, 1, 1);
const std::time_t YEAR_END = utc(2025, 1, 1);
// A stride of no whole number of minutes or hours, so that the samples fall at every second of
// the minute and every hour of the day in turn.
constexpr std::time_t STRIDE = 3 * 3600 + 7 * 60 + 13;

TEST_P(PanelZoneFault, StampsAndDeadlinesFollowTheLocalClockThroughTheYear)
{
    for (std::time_t t = YEAR_START; t < YEAR_END; t += STRIDE) {
        ASSERT_EQ(format_stamp_seconds(t), local_stamp(t, true));
        ASSERT_EQ(format_stamp(t), local_stamp(t, false));
        expect_next_local_minute(t, false);
        if (HasFailure()) {
            return;
        }
    }
}

TEST_P(PanelZoneFault, DeadlinesAroundEveryChangeOfOffset)
{
    for (std::time_t change : offset_changes(YEAR_START, YEAR_END)) {
        for (std::time_t t = change - 90; t <= change + 90; ++t) {
            expect_next_local_minute(t, true);
            ASSERT_EQ(format_stamp_seconds(t), local_stamp(t, true));
            if (HasFailure()) {
                return;
            }
        }
    }
}

TEST_P(PanelZoneFault, ARefreshsLocalTextsFollowTheZoneAndItsUniversalTextDoesNot)
{
    for (std::time_t t = YEAR_START; t < YEAR_END; t += 7 * 86400 + STRIDE) {
        refresh_panel(t);
        SCOPED_TRACE(local_stamp(t, true));
        EXPECT_EQ(panel_text[SLOT_LOCAL_TIME], local_stamp(t, true));
        std::tm universal{};
        gmtime_r(&t, &universal);
        EXPECT_EQ(panel_text[SLOT_UNIVERSAL_TIME], strftime_of(universal, "%d %b %Y %H:%M"));
        for (int k = 0; k < LUNATION_PHASE_COUNT; ++k) {
            EXPECT_EQ(panel_text[phase_slot(k)], local_stamp(phase_times[k], false))
                << "slot " << phase_slot(k);
        }
        if (HasFailure()) {
            return;
        }
    }
}

// The search above, on a zone whose two changes of 2024 are known.
TEST(PanelZoneFaultSearch, FindsBothChangesOfOffsetInAYear)
{
    setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
    tzset();
    const std::vector<std::time_t> want = {utc(2024, 3, 10, 7), utc(2024, 11, 3, 6)};
    EXPECT_EQ(offset_changes(YEAR_START, YEAR_END), want);
    setenv("TZ", "UTC0", 1);
    tzset();
}

INSTANTIATE_TEST_SUITE_P(Zones, PanelZoneFault, ::testing::ValuesIn(faulty_zones()),
                         [](const ::testing::TestParamInfo<faulty_zone>& case_info) {
                             return case_info.param.name;
                         });

}   // namespace
