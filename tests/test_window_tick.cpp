// SPDX-License-Identifier: MIT
// The one-second tick, run from WinMain in the headless host: the local time changes every
// second, the full refresh falls on the first tick after each minute's deadline (one second into
// the minute) in several zones and across daylight-saving changes, a clock set back brings the
// full refresh at once, a window nobody sees ticks only for the minute and shows when seen again
// the frame of one seen all along, and a WM_TIMER of another identifier changes nothing.
#include "test_window_run.h"

#include "panel/panel.h"

namespace {

using namespace window_test;

// What one look after a tick saw.
struct tick_view {
    std::time_t wall;                                 // the wall clock at the look
    std::time_t panel_time;                           // the clock reading of the last full refresh
    std::vector<std::string> values;                  // the nine value controls' texts
    std::vector<std::string> panel;                   // panel_text
    std::vector<headless::present_record> presents;   // since the look before
};

tick_view look()
{
    tick_view v;
    v.wall = headless::wall_clock();
    v.panel_time = panel_time;
    for (HWND control : value_controls_of(main_window())) {
        v.values.push_back(window_text(control));
    }
    for (const char* text : panel_text) {
        v.panel.emplace_back(text);
    }
    v.presents = headless::presents();
    headless::clear_presents();
    return v;
}

// Looks after ticks 1 to count (and once before the first); then closes the program.
std::vector<tick_view> run_ticks(int count, std::function<void(int)> before_look = nullptr)
{
    std::vector<tick_view> views;
    for (int k = 0; k <= count; ++k) {
        headless::at(after_tick(k), [&views, k, before_look] {
            if (before_look) {
                before_look(k);
            }
            views.push_back(look());
        });
    }
    headless::stop_at(after_tick(count) + 100);
    EXPECT_EQ(run_program(), 0);
    return views;
}

struct zone_case {
    const char* name;
    const char* zone;
    std::time_t start;   // never on a whole minute, so that the first deadline is a minute on
};

class WindowTick : public WindowTest, public ::testing::WithParamInterface<zone_case> {};

TEST_P(WindowTick, LocalTimeEverySecondAndEverythingOneSecondIntoEachMinute)
{
    const zone_case c = GetParam();
    start_fresh(c.zone, c.start);
    RECT local_time = {}, picture = {};
    std::vector<int> picture_differing;   // after each tick
    const std::vector<tick_view> views = run_ticks(200, [&](int k) {
        if (k == 0) {
            const std::vector<headless::window_info> controls = children_of(main_window());
            local_time = client_rect_of(controls[value_child(SLOT_LOCAL_TIME)].handle);
            picture = client_rect_of(controls[PICTURE_CHILD].handle);
        }
        picture_differing.push_back(picture_differences(picture, phase_fraction));
    });
    ASSERT_EQ(views.size(), 201u);
    EXPECT_EQ(views[0].panel_time, c.start);

    int full_refreshes = 0;
    for (std::size_t k = 1; k < views.size(); ++k) {
        const tick_view& v = views[k];
        const tick_view& before = views[k - 1];
        SCOPED_TRACE(::testing::Message() << "tick " << k << " at " << local_stamp(v.wall, true));
        ASSERT_EQ(v.wall, c.start + std::time_t(k));
        EXPECT_EQ(v.values[SLOT_LOCAL_TIME], local_stamp(v.wall, true));
        EXPECT_EQ(v.panel[SLOT_LOCAL_TIME], v.values[SLOT_LOCAL_TIME]);

        // Every zone here is a whole number of minutes from universal time, so each local
        // minute begins on a universal one.
        const bool full = v.wall % 60 == 1;
        if (full) {
            ++full_refreshes;
            EXPECT_EQ(v.panel_time, v.wall);
            EXPECT_EQ(v.values[SLOT_UNIVERSAL_TIME], utc_stamp(v.wall));
            EXPECT_EQ(v.values, v.panel);
            // The picture is the new phase's, painted again where that changes it.
            EXPECT_EQ(picture_differing[k], 0);
        } else {
            EXPECT_EQ(v.panel_time, before.panel_time);
            for (int slot = SLOT_UNIVERSAL_TIME; slot < PANEL_SLOT_COUNT; ++slot) {
                EXPECT_EQ(v.values[slot], before.values[slot]) << "slot " << slot;
            }
            // One control repainted, one small rectangle presented.
            ASSERT_FALSE(v.presents.empty());
            for (const headless::present_record& p : v.presents) {
                EXPECT_TRUE(inside(p.area, local_time)) << p.area.left << "," << p.area.top << ","
                                                        << p.area.right << "," << p.area.bottom;
            }
        }
    }
    EXPECT_EQ(full_refreshes, 3);
}

INSTANTIATE_TEST_SUITE_P(
    Zones, WindowTick,
    ::testing::Values(
        zone_case{"Universal", ZONE_UTC, utc(2024, 3, 21, 20, 29, 37)},
        zone_case{"IndiaHalfHour", ZONE_INDIA, utc(2024, 12, 31, 18, 28, 37)},
        // 01:58:37 EST; at 02:00 the clocks go to 03:00 EDT.
        zone_case{"DaylightSavingStarts", ZONE_EASTERN_DST, utc(1997, 4, 6, 6, 58, 37)},
        // 01:58:37 EDT; at 02:00 the clocks go back to 01:00 EST.
        zone_case{"DaylightSavingEnds", ZONE_EASTERN_DST, utc(1997, 10, 26, 5, 58, 37)}),
    [](const ::testing::TestParamInfo<zone_case>& case_info) { return case_info.param.name; });

// --- the clock moved -----------------------------------------------------------------------------

struct clock_move_case {
    const char* name;
    std::time_t reading;   // what the tick after the move reads; the last full refresh was at
                           // 12:00:37 and its deadline is 12:01:00
    bool full;
};

// By name: gtest would otherwise print the case's bytes, padding included.
void PrintTo(const clock_move_case& c, std::ostream* out)
{
    *out << c.name;
}

class WindowClockMove : public WindowTest, public ::testing::WithParamInterface<clock_move_case> {};

TEST_P(WindowClockMove, BackBeforeTheLastRefreshsMinuteRefreshesAtOnce)
{
    const clock_move_case c = GetParam();
    start_fresh(ZONE_UTC, utc(2024, 3, 21, 12, 0, 37));
    // Half a second after tick 3, to half a second before the reading, so that tick 4, on the
    // clock's next second, reads the new time exactly.
    const std::vector<tick_view> views = run_ticks(6, [&](int k) {
        if (k == 3) {
            headless::set_wall_clock_ms(std::int64_t(c.reading) * 1000 - 500);
        }
    });
    ASSERT_EQ(views.size(), 7u);
    const tick_view& moved = views[4];
    ASSERT_EQ(moved.values[SLOT_LOCAL_TIME], local_stamp(c.reading, true));
    if (c.full) {
        EXPECT_EQ(moved.panel_time, c.reading);
        EXPECT_EQ(moved.values[SLOT_UNIVERSAL_TIME], utc_stamp(c.reading));
        EXPECT_EQ(moved.values, moved.panel);
    } else {
        EXPECT_EQ(moved.panel_time, utc(2024, 3, 21, 12, 0, 37));
        EXPECT_EQ(moved.values[SLOT_UNIVERSAL_TIME], "21 Mar 2024 12:00");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Readings, WindowClockMove,
    ::testing::Values(clock_move_case{"BackAnHour", utc(2024, 3, 21, 11, 0, 40), true},
                      clock_move_case{"BackADay", utc(2024, 3, 20, 12, 0, 40), true},
                      clock_move_case{"BackToOneSecondBeforeTheMinute",
                                      utc(2024, 3, 21, 11, 59, 59), true},
                      // Within the minute of the last refresh: only the local time, as any tick.
                      clock_move_case{"BackToTheMinutesStart", utc(2024, 3, 21, 12, 0, 0), false},
                      clock_move_case{"BackWithinTheMinute", utc(2024, 3, 21, 12, 0, 20), false},
                      // Forward past the deadline: the ordinary rule.
                      clock_move_case{"ForwardAnHour", utc(2024, 3, 21, 13, 0, 40), true}),
    [](const ::testing::TestParamInfo<clock_move_case>& case_info) {
        return case_info.param.name;
    });

// After a set-back the minute's refreshes go on from the new time.
TEST_F(WindowClockMove, RefreshesFollowTheNewTimeAfterASetBack)
{
    start_fresh(ZONE_UTC, utc(2024, 3, 21, 12, 0, 37));
    const std::time_t back = utc(2024, 3, 21, 9, 15, 50);
    const std::vector<tick_view> views = run_ticks(30, [&](int k) {
        if (k == 3) {
            headless::set_wall_clock_ms(std::int64_t(back) * 1000 - 500);
        }
    });
    ASSERT_EQ(views.size(), 31u);
    // Tick 4 reads 09:15:50 and refreshes; the next refresh is at 09:16:01, tick 15.
    for (std::size_t k = 5; k < views.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(views[k].panel_time, k < 15 ? back : utc(2024, 3, 21, 9, 16, 1));
    }
}

// --- a window that nobody sees ------------------------------------------------------------------

std::vector<std::uint32_t> shown_pixels(HWND window)
{
    std::vector<std::uint32_t> out;
    for (int y = 0; y < headless::surface_height(window); ++y) {
        for (int x = 0; x < headless::surface_width(window); ++x) {
            out.push_back(headless::pixel(window, x, y));
        }
    }
    return out;
}

struct unseen_case {
    const char* name;
    void (*hide)(HWND window, bool hidden);
};

class WindowUnseen : public WindowTest, public ::testing::WithParamInterface<unseen_case> {};

// Iconified or covered from tick 1 to tick 30 (through the full refresh of 12:01:01), the window
// presents nothing; brought back, it shows at once the panel of the moment, as a repaint of
// everything shows it.
TEST_P(WindowUnseen, PresentsNothingAndShowsTheCurrentPanelWhenSeenAgain)
{
    const unseen_case c = GetParam();
    const std::time_t start = utc(2024, 3, 21, 12, 0, 37);
    start_fresh(ZONE_UTC, start);
    std::vector<headless::present_record> while_unseen;
    std::vector<std::uint32_t> seen_again, repainted;
    std::string slot0_shown;
    std::time_t refreshed_at = 0;
    headless::at(after_tick(1), [&] {
        c.hide(main_window(), true);
        headless::clear_presents();
    });
    headless::at(after_tick(30), [&] {
        while_unseen = headless::presents();
        refreshed_at = panel_time;
        c.hide(main_window(), false);
    });
    headless::at(after_tick(30) + 100, [&] {
        seen_again = shown_pixels(main_window());
        slot0_shown = window_text(value_controls_of(main_window())[0]);
        InvalidateRect(main_window(), nullptr, TRUE);
    });
    headless::at(after_tick(30) + 200, [&] { repainted = shown_pixels(main_window()); });
    headless::stop_at(after_tick(30) + 300);
    ASSERT_EQ(run_program(), 0);

    EXPECT_TRUE(while_unseen.empty()) << while_unseen.size() << " presents while unseen";
    EXPECT_EQ(refreshed_at, utc(2024, 3, 21, 12, 1, 1)) << "the panel kept refreshing";
    EXPECT_EQ(slot0_shown, local_stamp(start + 30, true));
    ASSERT_FALSE(seen_again.empty());
    EXPECT_TRUE(seen_again == repainted) << "what showed again is what a full repaint shows";
}

// The window's pixels at after_tick(seen_at) + 100, the program started at start; where unseen
// is given, nobody sees the window from tick 1 to tick seen_at, and every look in between (one
// a second) is kept in looks.
std::vector<std::uint32_t> frame_after(std::time_t start, int seen_at, const unseen_case* unseen,
                                       std::vector<tick_view>* looks)
{
    start_fresh(ZONE_UTC, start);
    std::vector<std::uint32_t> frame;
    if (unseen) {
        headless::at(after_tick(1), [unseen] { unseen->hide(main_window(), true); });
        for (int k = 2; k < seen_at; ++k) {
            headless::at(after_tick(k), [looks] { looks->push_back(look()); });
        }
        headless::at(after_tick(seen_at), [unseen] { unseen->hide(main_window(), false); });
    }
    headless::at(after_tick(seen_at) + 100, [&frame] { frame = shown_pixels(main_window()); });
    headless::stop_at(after_tick(seen_at) + 200);
    EXPECT_EQ(run_program(), 0);
    return frame;
}

// Unseen for more than three minutes, the window does none of the one-second work (its local
// time moves only with the full refresh, which still comes one second into each minute), and
// seen again it shows, pixel for pixel, the frame of a window that was seen all along.
TEST_P(WindowUnseen, TicksOnlyForTheMinuteAndShowsTheFrameOfOneSeenAllAlong)
{
    const unseen_case c = GetParam();
    const std::time_t start = utc(2024, 3, 21, 12, 0, 37);
    const int seen_at = 210;   // 12:04:07
    std::vector<tick_view> looks;
    const std::vector<std::uint32_t> seen_again = frame_after(start, seen_at, &c, &looks);
    const std::vector<std::uint32_t> seen_all_along = frame_after(start, seen_at, nullptr, nullptr);

    ASSERT_EQ(looks.size(), std::size_t(seen_at - 2));
    std::vector<std::time_t> refreshes;
    for (std::size_t k = 0; k < looks.size(); ++k) {
        SCOPED_TRACE(k);
        const tick_view& v = looks[k];
        if (refreshes.empty() || refreshes.back() != v.panel_time) {
            refreshes.push_back(v.panel_time);
        }
        // The tick after the window went out of sight may still come (the first look's); no
        // later one but the minute's.
        const std::string shown = v.panel[SLOT_LOCAL_TIME];
        EXPECT_EQ(shown,
                  v.panel_time == start ? looks[0].panel[SLOT_LOCAL_TIME]
                                        : local_stamp(v.panel_time, true));
    }
    const std::vector<std::time_t> expected = {
        start, utc(2024, 3, 21, 12, 1, 1), utc(2024, 3, 21, 12, 2, 1), utc(2024, 3, 21, 12, 3, 1),
        utc(2024, 3, 21, 12, 4, 1)};
    EXPECT_EQ(refreshes, expected) << "a full refresh one second into each minute";
    ASSERT_FALSE(seen_again.empty());
    EXPECT_TRUE(seen_again == seen_all_along) << "seen again, the frame of a window seen all along";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, WindowUnseen,
    ::testing::Values(
        unseen_case{"Iconified", [](HWND w, bool hidden) { headless::iconify_window(w, hidden); }},
        unseen_case{"Minimised",
                    [](HWND w, bool hidden) {
                        PostMessageA(w, WM_SYSCOMMAND, hidden ? SC_MINIMIZE : SC_RESTORE, 0);
                    }},
        unseen_case{"Covered", [](HWND w, bool hidden) { headless::cover_window(w, hidden); }}),
    [](const ::testing::TestParamInfo<unseen_case>& case_info) {
        return std::string(case_info.param.name);
    });

// --- other timers --------------------------------------------------------------------------------

TEST_F(WindowTick, TimerMessagesOfOtherIdentifiersChangeNothing)
{
    start_fresh(ZONE_UTC, utc(2024, 3, 21, 12, 0, 37));
    tick_view before, after;
    headless::at(after_tick(2), [&] {
        before = look();
        // Posted, so that they come through the message loop as the timer's own do; the clock
        // has moved past the deadline, which a tick of the refresh timer would act on.
        headless::set_wall_clock(utc(2024, 3, 21, 12, 5, 0));
        for (WPARAM id : {WPARAM(0), WPARAM(7), WPARAM(99), WPARAM(101), WPARAM(0x10064)}) {
            PostMessageA(main_window(), WM_TIMER, id, 0);
        }
    });
    headless::at(after_tick(2) + 200, [&] { after = look(); });
    headless::stop_at(after_tick(2) + 300);
    ASSERT_EQ(run_program(), 0);

    EXPECT_EQ(after.values, before.values);
    EXPECT_EQ(after.panel, before.panel);
    EXPECT_EQ(after.panel_time, before.panel_time);
    EXPECT_TRUE(after.presents.empty());
}

}   // namespace
