// SPDX-License-Identifier: MIT
// The terminal's clock: how long the live panel waits for the next second, and the panel's
// refresh rule as the live panel and --follow apply it.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "panel/panel.h"
#include "panel_zone.h"
#include "term/clock/panel_tick.h"
#include "term/clock/wall_clock.h"

namespace {

TEST(NanosecondsToNextSecond, WakesJustAsTheSecondChanges)
{
    struct {
        long fraction;
        std::int64_t wait;
    } cases[] = {
        {0, 1000000000}, {1, 999999999},   {500000000, 500000000},
        {999999999, 1},  {-1, 1000000000}, {1000000000, 1000000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fraction);
        EXPECT_EQ(nanoseconds_to_next_second(c.fraction), c.wait);
    }
}

class PanelTickTest : public PanelZoneTest {};

TEST_F(PanelTickTest, RefreshesWholeOncePerMinuteAndTheLocalTimeBetween)
{
    use_zone("Europe/Berlin");
    const std::time_t start = 1797904800;   // 2026-12-22T02:00:00Z, on a minute's start
    panel_tick_state ticks{};
    EXPECT_EQ(tick_panel(start + 30, &ticks), TICK_FULL_REFRESH);   // the first tick
    EXPECT_EQ(panel_time, start + 30);
    EXPECT_EQ(ticks.next_refresh, start + 60);
    EXPECT_EQ(tick_panel(start + 45, &ticks), TICK_LOCAL_TIME);
    EXPECT_STREQ(panel_text[SLOT_LOCAL_TIME], "22 Dec 2026 03:00:45");
    EXPECT_EQ(panel_time, start + 30);
    EXPECT_EQ(tick_panel(start + 60, &ticks), TICK_LOCAL_TIME);   // the deadline itself
    EXPECT_EQ(tick_panel(start + 61, &ticks), TICK_FULL_REFRESH);
    EXPECT_EQ(ticks.next_refresh, start + 120);
    EXPECT_EQ(tick_panel(start - 3600, &ticks), TICK_FULL_REFRESH);   // the clock set back
    EXPECT_EQ(panel_time, start - 3600);
}

// As in the window: a local time that cannot be formatted empties the text rather than leave
// an older second standing.
TEST_F(PanelTickTest, ALocalTimeThatCannotBeFormattedEmptiesTheText)
{
    use_zone("Europe/Berlin");
    panel_tick_state ticks{};
    tick_panel(1797904800, &ticks);
    ASSERT_STRNE(panel_text[SLOT_LOCAL_TIME], "");
    const std::time_t last = std::numeric_limits<std::time_t>::max();
    ticks.next_refresh = last;
    EXPECT_EQ(tick_panel(last - 1, &ticks), TICK_LOCAL_TIME);
    EXPECT_STREQ(panel_text[SLOT_LOCAL_TIME], "");
}

}   // namespace
