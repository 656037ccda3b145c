// SPDX-License-Identifier: MIT
// The next instant of each phase after now.
#include <gtest/gtest.h>

#include <string>

#include "panel/panel.h"
#include "panel_zone.h"
#include "panel/coming_phases.h"

namespace {

// The stored panel's values, to show that coming_phase_times leaves them as they are.
struct stored_values {
    std::time_t time;
    double phase, lit;
    int days, hours, minutes;
    double instants[LUNATION_PHASE_COUNT];
    std::time_t times[LUNATION_PHASE_COUNT];
};

stored_values current_values()
{
    stored_values v{panel_time,
                    phase_fraction,
                    illuminated_fraction,
                    age_whole_days,
                    age_whole_hours,
                    age_whole_minutes,
                    {},
                    {}};
    for (int k = 0; k < LUNATION_PHASE_COUNT; ++k) {
        v.instants[k] = lunation_instants[k];
        v.times[k] = phase_times[k];
    }
    return v;
}

void expect_same(const stored_values& a, const stored_values& b)
{
    EXPECT_EQ(a.time, b.time);
    EXPECT_EQ(a.phase, b.phase);
    EXPECT_EQ(a.lit, b.lit);
    EXPECT_EQ(a.days, b.days);
    EXPECT_EQ(a.hours, b.hours);
    EXPECT_EQ(a.minutes, b.minutes);
    for (int k = 0; k < LUNATION_PHASE_COUNT; ++k) {
        EXPECT_EQ(a.instants[k], b.instants[k]);
        EXPECT_EQ(a.times[k], b.times[k]);
    }
}

class ComingPhasesTest : public PanelZoneTest {};

// Sweeps a lunation a few hours at a time: every coming phase lies strictly ahead, within one
// lunation, and is the same phase that the panel shows for a later instant.
TEST_F(ComingPhasesTest, EachPhaseIsTheFirstOneAfterNow)
{
    use_zone(ZONE_UTC);
    const std::time_t start = utc(2026, 12, 1);
    for (std::time_t now = start; now < start + 35 * 86400; now += 5 * 3600 + 17) {
        SCOPED_TRACE(now);
        refresh_panel(now);
        const stored_values before = current_values();
        std::time_t times[COMING_PHASE_COUNT];
        bool known[COMING_PHASE_COUNT];
        coming_phase_times(now, times, known);
        expect_same(current_values(), before);
        for (int k = 0; k < COMING_PHASE_COUNT; ++k) {
            ASSERT_TRUE(known[k]);
            EXPECT_GT(times[k], now);
            EXPECT_LT(times[k] - now, 30 * 86400);
            // This lunation's instant where it is still ahead; else one of the next lunation,
            // found as the panel's own instant of that phase a little before it.
            const int phase = PHASE_FIRST_QUARTER + k;
            if (before.times[phase] > now) {
                EXPECT_EQ(times[k], before.times[phase]);
            } else {
                compute_panel(times[k] - 3600);
                EXPECT_EQ(phase_times[phase], times[k]);
                compute_panel(now);
            }
        }
    }
}

TEST_F(ComingPhasesTest, APhaseAtNowItselfIsNotComing)
{
    use_zone(ZONE_UTC);
    refresh_panel(utc(2026, 12, 20));
    const std::time_t full_moon = phase_times[PHASE_FULL_MOON];
    refresh_panel(full_moon);
    std::time_t times[COMING_PHASE_COUNT];
    bool known[COMING_PHASE_COUNT];
    coming_phase_times(full_moon, times, known);
    ASSERT_TRUE(known[COMING_FULL_MOON]);
    EXPECT_GT(times[COMING_FULL_MOON] - full_moon, 29 * 86400);
}

}   // namespace
