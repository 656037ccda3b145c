// SPDX-License-Identifier: MIT
// The tick when the wall clock misbehaves, run from WinMain in the headless host: it jumps three
// days forward (a laptop waking), goes back an hour or a day, stands still, or cannot be read at
// all (time() returns -1). The program keeps ticking, a failed reading changes nothing, and the
// next tick with a good reading shows the right nine texts for it.
#include "test_window_run.h"

#include <map>

#include "panel/panel.h"

namespace {

using namespace window_test;

constexpr std::time_t DAY = 86400;
constexpr std::time_t FAILED_READING = -1;

// What one look after a tick saw.
struct tick_view {
    std::time_t reading;               // what the tick read: the wall clock, or -1
    std::time_t panel_time;            // the clock reading of the last full refresh
    std::vector<std::string> values;   // the nine value controls' texts, in slot order
    std::vector<std::string> panel;    // panel_text
};

tick_view look(bool failing)
{
    tick_view v;
    v.reading = failing ? FAILED_READING : headless::wall_clock();
    v.panel_time = panel_time;
    for (HWND control : value_controls_of(main_window())) {
        v.values.push_back(window_text(control));
    }
    for (const char* text : panel_text) {
        v.panel.emplace_back(text);
    }
    return v;
}

// Runs the program with a look half a second after each tick, ticks 0 (before the first) to
// count, then closes it. Each look books the next one a second later, so that the looks keep
// following the timer when the program is held up and the timer fires late.
std::vector<tick_view> run_looking(int count, const bool* failing)
{
    std::vector<tick_view> views;
    std::function<void()> next = [&] {
        views.push_back(look(*failing));
        if (int(views.size()) <= count) {
            headless::after(TICK_MS, next);
        } else {
            headless::stop_at(headless::monotonic_ms() + 100);
        }
    };
    headless::at(after_tick(0), next);
    EXPECT_EQ(run_program(), 0);
    return views;
}

// The texts of a full refresh at each of the given instants, from the panel itself. Called
// once the program has ended, as the panel's storage is the program's while it runs.
std::map<std::time_t, std::vector<std::string>> refreshed_texts(const std::vector<tick_view>& views)
{
    std::map<std::time_t, std::vector<std::string>> out;
    for (const tick_view& v : views) {
        if (out.count(v.panel_time) == 0) {
            refresh_panel(v.panel_time);
            out[v.panel_time] =
                std::vector<std::string>(std::begin(panel_text), std::end(panel_text));
        }
    }
    return out;
}

// One millisecond before tick k: a change of the clock made then is what tick k reads.
constexpr std::int64_t just_before_tick(int k)
{
    return k * TICK_MS - 1;
}

// The tick that comes next reads a second on from the tick before, moved by step seconds. Set a
// millisecond before that tick, the clock is set within its second, so that it turns to that
// reading on the tick's instant and the timer's seconds stay where they were.
void move_wall_clock(std::time_t step)
{
    headless::set_wall_clock_ms(std::int64_t(headless::wall_clock() + step) * 1000 + 999);
}

// The start of the minute that follows t, in a zone whose minutes begin on universal ones.
std::time_t minute_end(std::time_t t)
{
    return t - t % 60 + 60;
}

// A view is right for its reading when the local time is the reading's, and the rest is a full
// refresh of an instant no later than the reading and in its minute; a reading on the minute
// itself still belongs to the minute before, as the refresh comes one second into the minute.
void expect_right(const tick_view& v,
                  const std::map<std::time_t, std::vector<std::string>>& refreshed)
{
    ASSERT_EQ(v.values.size(), 9u);
    EXPECT_EQ(v.values[SLOT_LOCAL_TIME], local_stamp(v.reading, true));
    EXPECT_LE(v.panel_time, v.reading);
    EXPECT_GE(minute_end(v.panel_time), v.reading) << "the values are of an earlier minute";
    EXPECT_EQ(v.values[SLOT_UNIVERSAL_TIME], utc_stamp(v.panel_time));
    const std::vector<std::string>& want = refreshed.at(v.panel_time);
    for (int slot = SLOT_UNIVERSAL_TIME; slot < PANEL_SLOT_COUNT; ++slot) {
        EXPECT_EQ(v.values[slot], want[slot]) << "slot " << slot;
    }
    EXPECT_EQ(v.values, v.panel);
}

// --- the table -----------------------------------------------------------------------------------

// The program starts at 12:00:37 universal time, so tick k reads 12:00:37 + k until the fault;
// the first deadline is 12:01:00, which tick 23 reads. Each fault begins just before the tick
// after fault_tick, and each change of the clock is made one millisecond before a tick, so that
// a look half a second after a tick reads what the tick read.
struct clock_fault_case {
    const char* name;
    int fault_tick;
    std::time_t step;              // the wall clock moves by this many seconds at once
    std::int64_t late_ms;          // the program is held up this long: both clocks move on, and
                                   // the timer fires late, once
    int still_ticks;               // then the clock stands still for this many ticks
    std::time_t step_on_release;   // and moves by this when it goes again
    int failing_ticks;             // time() fails for this many ticks
};

void PrintTo(const clock_fault_case& c, std::ostream* out)
{
    *out << c.name;
}

class WindowClockFault : public WindowTest,
                         public ::testing::WithParamInterface<clock_fault_case> {};

TEST_P(WindowClockFault, KeepsTickingAndShowsTheRightTextsAtTheNextGoodReading)
{
    const clock_fault_case c = GetParam();
    start_fresh(ZONE_INDIA, utc(2024, 3, 21, 12, 0, 37));
    bool failing = false;
    const int fault_ends = c.fault_tick + std::max(c.still_ticks, c.failing_ticks);

    headless::at(just_before_tick(c.fault_tick + 1), [&] {
        if (c.step != 0) {
            move_wall_clock(c.step);
        }
        if (c.still_ticks > 0) {
            headless::hold_wall_clock(true);
        }
        if (c.failing_ticks > 0) {
            headless::fail_wall_clock(true);
            failing = true;
        }
        headless::spend(c.late_ms);
    });
    if (fault_ends > c.fault_tick) {
        headless::at(just_before_tick(fault_ends + 1), [&] {
            if (c.still_ticks > 0) {
                headless::hold_wall_clock(false);
                move_wall_clock(c.step_on_release);
            }
            headless::fail_wall_clock(false);
            failing = false;
        });
    }
    // Two full minutes past the end of the fault.
    const int count = fault_ends + 125;
    const std::vector<tick_view> views = run_looking(count, &failing);
    ASSERT_EQ(views.size(), std::size_t(count) + 1);
    const auto refreshed = refreshed_texts(views);

    int refreshes_after_fault = 0;
    for (std::size_t k = 0; k < views.size(); ++k) {
        const tick_view& v = views[k];
        SCOPED_TRACE(::testing::Message() << "tick " << k << ", read " << v.reading);
        if (v.reading == FAILED_READING) {
            // A failed reading leaves everything as the tick before showed it.
            EXPECT_EQ(v.values, views[k - 1].values);
            EXPECT_EQ(v.panel, views[k - 1].panel);
            EXPECT_EQ(v.panel_time, views[k - 1].panel_time);
            continue;
        }
        expect_right(v, refreshed);
        if (int(k) > fault_ends && v.panel_time != views[k - 1].panel_time) {
            ++refreshes_after_fault;
        }
    }
    EXPECT_GE(refreshes_after_fault, 2) << "the minute's refreshes go on after the fault";

    // The clock did as the case says. The tick after the fault comes a second later, or,
    // held up, late_ms after the fault: in the same second when late_ms has a fraction.
    const tick_view& before = views[std::size_t(c.fault_tick)];
    const tick_view& first_after = views[std::size_t(c.fault_tick) + 1];
    if (c.failing_ticks > 0) {
        EXPECT_EQ(first_after.reading, FAILED_READING);
    } else if (c.still_ticks > 0) {
        // Standing still, even on the deadline itself, nothing changes: the refresh waits for
        // a reading past the deadline.
        for (int k = c.fault_tick + 1; k <= fault_ends; ++k) {
            EXPECT_EQ(views[std::size_t(k)].reading, before.reading) << "tick " << k;
            EXPECT_EQ(views[std::size_t(k)].values, before.values) << "tick " << k;
            EXPECT_EQ(views[std::size_t(k)].panel_time, before.panel_time) << "tick " << k;
        }
    } else {
        EXPECT_EQ(first_after.reading, before.reading + 1 + c.step + c.late_ms / 1000);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, WindowClockFault,
    ::testing::Values(
        // A laptop wakes after three days asleep: the wall clock has moved on, the monotonic
        // clock that the timer follows has not (the timer fires on time), or the wake-up
        // comes in the middle of a period (it fires late, once).
        clock_fault_case{"WakeAfterThreeDays", 10, 3 * DAY, 0, 0, 0, 0},
        clock_fault_case{"WakeAfterThreeDaysTimerLate", 10, 3 * DAY, 700, 0, 0, 0},
        // The process stopped for three days: both clocks moved on.
        clock_fault_case{"HeldUpForThreeDays", 10, 0, 3 * DAY * 1000 + 700, 0, 0, 0},
        clock_fault_case{"BackAnHour", 10, -3600, 0, 0, 0, 0},
        clock_fault_case{"BackADay", 10, -DAY, 0, 0, 0, 0},
        clock_fault_case{"BackAnHourJustAfterARefresh", 24, -3600, 0, 0, 0, 0},
        // A machine that lost its clock starts from 2000-01-01 00:00:00, a minute's start;
        // one set far ahead passes 2038.
        clock_fault_case{"BackToTheYear2000", 10, utc(2000, 1, 1) - utc(2024, 3, 21, 12, 0, 48), 0,
                         0, 0, 0},
        clock_fault_case{"ForwardToTheYear2100", 10,
                         utc(2100, 6, 30, 23, 59, 30) - utc(2024, 3, 21, 12, 0, 48), 0, 0, 0, 0},
        clock_fault_case{"StandsStillForTenTicks", 10, 0, 0, 10, 0, 0},
        // Held on the deadline itself (12:01:00): no refresh until it is passed.
        clock_fault_case{"StandsStillOnTheDeadline", 23, 0, 0, 10, 0, 0},
        // Still across the minute it should have passed, then set right.
        clock_fault_case{"StandsStillThenCatchesUp", 20, 0, 0, 10, 10, 0},
        clock_fault_case{"FailsOnce", 10, 0, 0, 0, 0, 1},
        clock_fault_case{"FailsForFiveTicks", 10, 0, 0, 0, 0, 5},
        // Failing from 12:00:58 to 12:01:08: the minute's refresh waits for a good reading.
        clock_fault_case{"FailsAcrossTheDeadline", 21, 0, 0, 0, 0, 10},
        // Failing on the tick that would refresh, and the clock set back meanwhile.
        clock_fault_case{"FailsWhileSetBack", 23, -3600, 0, 0, 0, 3}),
    [](const ::testing::TestParamInfo<clock_fault_case>& case_info) {
        return case_info.param.name;
    });

// --- a clock that cannot be read from the start --------------------------------------------------

TEST_F(WindowClockFault, AClockUnreadableAtTheStartIsShownOnceItCanBeRead)
{
    start_fresh(ZONE_INDIA, utc(2024, 3, 21, 12, 0, 37));
    bool failing = true;
    headless::fail_wall_clock(true);
    headless::at(just_before_tick(3), [&] {
        headless::fail_wall_clock(false);
        failing = false;
    });
    const std::vector<tick_view> views = run_looking(70, &failing);
    ASSERT_EQ(views.size(), 71u);
    const auto refreshed = refreshed_texts(views);
    for (std::size_t k = 1; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(views[k].values, views[0].values);
    }
    for (std::size_t k = 3; k < views.size(); ++k) {
        SCOPED_TRACE(::testing::Message() << "tick " << k << ", read " << views[k].reading);
        expect_right(views[k], refreshed);
    }
}

// --- the test host's clock -----------------------------------------------------------------------

TEST_F(WindowClockFault, TheTestClockFailsAndStandsStillAsAsked)
{
    headless::reset();
    headless::set_wall_clock(utc(2024, 3, 21, 12, 0, 37));
    headless::fail_wall_clock(true);
    std::time_t out = 0;
    EXPECT_EQ(std::time(&out), FAILED_READING);
    EXPECT_EQ(out, FAILED_READING);
    EXPECT_EQ(headless::wall_clock(), utc(2024, 3, 21, 12, 0, 37));
    headless::fail_wall_clock(false);
    EXPECT_EQ(std::time(nullptr), utc(2024, 3, 21, 12, 0, 37));

    headless::hold_wall_clock(true);
    headless::spend(5500);
    EXPECT_EQ(std::time(nullptr), utc(2024, 3, 21, 12, 0, 37));
    headless::set_wall_clock(utc(2024, 3, 21, 12, 0, 40));
    headless::spend(2000);
    EXPECT_EQ(std::time(nullptr), utc(2024, 3, 21, 12, 0, 40));
    // Going again, it moves on from where it stood.
    headless::hold_wall_clock(false);
    headless::spend(999);
    EXPECT_EQ(std::time(nullptr), utc(2024, 3, 21, 12, 0, 40));
    headless::spend(1);
    EXPECT_EQ(std::time(nullptr), utc(2024, 3, 21, 12, 0, 41));

    // A reset ends both.
    headless::fail_wall_clock(true);
    headless::hold_wall_clock(true);
    headless::reset();
    headless::spend(1000);
    EXPECT_EQ(std::time(nullptr), headless::DEFAULT_WALL_CLOCK + 1);
}

}   // namespace
