// SPDX-License-Identifier: MIT
// Timers on the host's monotonic clock, whole-second timers on the wall clock's seconds, and the
// virtual clocks that the headless host runs them on.
#include "win32_test_support.h"

#include <ctime>

using namespace win32_test;

namespace {

// Checks at which virtual instants WM_TIMER arrives. A test arms its timers, uses headless::spend
// to pass busy time or headless::at to schedule a call, and then run_until moves the clock to a
// deadline while messages are handled. The results are read back from message_log, whose entries
// ticks_at matches index by index once record_times has installed its handler. A test that looks
// at times therefore calls record_times before its first tick.
class Win32Timers : public layer_test {
protected:
    void SetUp() override
    {
        layer_test::SetUp();
        window = create_test_window(100, 50);
        ASSERT_NE(window, nullptr);
    }
    std::vector<std::int64_t> tick_times(UINT_PTR id)
    {
        std::vector<std::int64_t> out;
        for (std::size_t i = 0; i < message_log.size(); ++i)
            if (message_log[i].message == WM_TIMER && message_log[i].wparam == id)
                out.push_back(ticks_at[i]);
        return out;
    }
    void record_times()
    {
        handler = [this](HWND w, UINT m, WPARAM wp, LPARAM lp) {
            // The message being handled is the last one logged, so back() is its slot; entries
            // logged before the handler was installed are padded with -1.
            ticks_at.resize(message_log.size(), -1);
            ticks_at.back() = headless::monotonic_ms();
            // The time is stored before on_tick runs, so a tick handler that spends time does not
            // shift its own stamp.
            if (m == WM_TIMER && on_tick) on_tick(wp);
            return DefWindowProcA(w, m, wp, lp);
        };
    }
    HWND window = nullptr;
    std::vector<std::int64_t> ticks_at;   // per entry of message_log
    std::function<void(WPARAM)> on_tick;
};

}   // namespace

TEST_F(Win32Timers, ASecondTimerTicks3600TimesInAVirtualHour)
{
    ASSERT_NE(SetTimer(window, 100, 1000, nullptr), 0u);
    // The 3600th tick is due at 3600000 ms and the next at 3601000, so the extra 500 ms keeps the
    // count clear of either edge.
    ASSERT_TRUE(run_until(3600 * 1000 + 500));
    EXPECT_EQ(count_messages(WM_TIMER), 3600);
}

TEST_F(Win32Timers, TicksComeOnThePeriodAfterSetTimer)
{
    record_times();
    headless::spend(250);
    // 1500 ms is no whole number of seconds, so the ticks count from the call: 250 + 1500 = 1750,
    // then 3250 and 4750.
    SetTimer(window, 7, 1500, nullptr);
    ASSERT_TRUE(run_until(5000));
    EXPECT_EQ(tick_times(7), (std::vector<std::int64_t>{1750, 3250, 4750}));
}

// The virtual wall clock turns to a new second at the instant it was set and every 1000 ms from
// there; a timer of whole seconds expires on those instants, whenever it was set and wherever
// the clock is set to while it runs.
TEST_F(Win32Timers, WholeSecondTimersExpireOnTheWallClockSeconds)
{
    struct clock_set {
        std::int64_t at_ms;   // -1: never
        // Added to the clock's reading at that moment; 0 keeps the reading but still starts a new
        // second there.
        std::time_t by_seconds;
    };
    struct timer_case {
        const char* name;
        UINT period_ms;
        std::int64_t set_at_ms;   // SetTimer after the program was busy until then
        clock_set set;
        std::vector<std::int64_t> want;
    };
    // Setting the clock at 1300 moves the turns of the second to 2300 and 3300, so the tick due at
    // 2000 comes at 2300. In the last case the tick after 2000 is due at 4000; at 2700 one whole
    // second is left after the current one, and counted from the new start it ends at 3700.
    const timer_case cases[] = {
        {"set between seconds: the first on the next", 1000, 250, {-1, 0}, {1000, 2000, 3000}},
        {"set on a second: the first a second on", 1000, 0, {-1, 0}, {1000, 2000, 3000}},
        {"two seconds, set between seconds", 2000, 250, {-1, 0}, {2000}},
        {"clock set forward between ticks", 1000, 0, {1300, 3600}, {1000, 2300, 3300}},
        {"clock set back between ticks", 1000, 0, {1300, -3600}, {1000, 2300, 3300}},
        {"clock set by whole seconds on a second", 1000, 0, {2000, -5}, {1000, 2000, 3000}},
        {"two seconds keep the whole second left", 2000, 0, {2700, 0}, {2000, 3700}},
    };
    for (const timer_case& c : cases) {
        SCOPED_TRACE(c.name);
        // The wanted times count from zero, so every case needs the clock and the log started
        // afresh, and a new window with them.
        layer_test::SetUp();
        ticks_at.clear();
        window = create_test_window(100, 50);
        ASSERT_NE(window, nullptr);
        record_times();
        // Set at instant 0, before any time is spent, so that the seconds turn at multiples of
        // 1000 ms.
        headless::set_wall_clock(1700000000);
        std::vector<std::time_t> readings;
        on_tick = [&](WPARAM) { readings.push_back(std::time(nullptr)); };
        if (c.set.at_ms >= 0)
            headless::at(c.set.at_ms, [&] {
                headless::set_wall_clock(headless::wall_clock() + c.set.by_seconds);
            });
        headless::spend(c.set_at_ms);
        SetTimer(window, 3, c.period_ms, nullptr);
        ASSERT_TRUE(run_until(3900));
        EXPECT_EQ(tick_times(3), c.want);
        // Each tick reads a second of its own: none reads the second of the tick before.
        for (std::size_t i = 1; i < readings.size(); ++i)
            EXPECT_NE(readings[i], readings[i - 1]) << "tick " << i;
    }
}

TEST_F(Win32Timers, AWholeSecondTimerKeepsItsRhythmWhileTheWallClockStands)
{
    record_times();
    headless::spend(400);
    // Held at 400 ms, before the timer is armed: the first tick still comes 600 ms later, on the
    // second's turn, and not at 1400.
    headless::hold_wall_clock(true);
    SetTimer(window, 1, 1000, nullptr);
    ASSERT_TRUE(run_until(3500));
    EXPECT_EQ(tick_times(1), (std::vector<std::int64_t>{1000, 2000, 3000}));
}

TEST_F(Win32Timers, ALateTimerFiresOnceAndKeepsItsPhase)
{
    record_times();
    on_tick = [](WPARAM) {
        // True for one tick only, as the clock then jumps to 5500.
        if (headless::monotonic_ms() == 2000) headless::spend(3500);   // a slow handler
    };
    SetTimer(window, 1, 1000, nullptr);
    ASSERT_TRUE(run_until(8500));
    // Due at 3000, 4000 and 5000 while busy until 5500: one tick then, the next at 6000.
    EXPECT_EQ(tick_times(1), (std::vector<std::int64_t>{1000, 2000, 5500, 6000, 7000, 8000}));
}

TEST_F(Win32Timers, TwoTimersInterleaveByTheirDeadlines)
{
    record_times();
    SetTimer(window, 1, 300, nullptr);
    SetTimer(window, 2, 500, nullptr);
    // The deadline is inclusive: the tick of timer 2 due exactly at 1000 is delivered.
    ASSERT_TRUE(run_until(1000));
    std::vector<WPARAM> order;
    for (const logged& l : message_log)
        if (l.message == WM_TIMER) order.push_back(l.wparam);
    // 300, 500, 600, 900, 1000 (id 2 at 1000 is due, id 1 next at 1200).
    EXPECT_EQ(order, (std::vector<WPARAM>{1, 2, 1, 1, 2}));
}

TEST_F(Win32Timers, SetTimerAgainRestartsAndKillTimerStops)
{
    record_times();
    SetTimer(window, 1, 700, nullptr);
    // Drops the tick due at 2100 and counts anew: 1500 + 700 = 2200. The kill at 3700 comes before
    // the next, at 4300.
    headless::at(1500, [this] { SetTimer(window, 1, 700, nullptr); });
    headless::at(3700, [this] { EXPECT_TRUE(KillTimer(window, 1)); });
    ASSERT_TRUE(run_until(6000));
    EXPECT_EQ(tick_times(1), (std::vector<std::int64_t>{700, 1400, 2200, 2900, 3600}));
    EXPECT_FALSE(KillTimer(window, 1));
}

TEST_F(Win32Timers, ATimerProcedureIsCalledByDispatch)
{
    // Static, since a member function of a local class cannot use the test's automatic variables;
    // the count is zeroed in case the test is run again in one process.
    static int calls;
    static UINT_PTR seen_id;
    calls = 0;
    struct local {
        static void CALLBACK proc(HWND, UINT m, UINT_PTR id, DWORD)
        {
            if (m == WM_TIMER) ++calls;
            seen_id = id;
        }
    };
    // With no window the returned id is what identifies the timer, both in the callback and for
    // KillTimer.
    UINT_PTR id = SetTimer(nullptr, 0, 100, local::proc);
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(run_until(1050));
    EXPECT_EQ(calls, 10);
    EXPECT_EQ(seen_id, id);
    EXPECT_TRUE(KillTimer(nullptr, id));
}

TEST_F(Win32Timers, TheWallClockAndTimeMoveWithTheVirtualClock)
{
    headless::set_wall_clock(1700000000);
    EXPECT_EQ(std::time(nullptr), 1700000000);
    SetTimer(window, 1, 2500, nullptr);
    ASSERT_TRUE(run_until(2500));
    std::time_t via_pointer = 0;
    EXPECT_EQ(time(&via_pointer), 1700000002) << "whole seconds, rounded down";
    EXPECT_EQ(via_pointer, 1700000002);
    EXPECT_EQ(headless::wall_clock(), 1700000002);
}

TEST_F(Win32Timers, AVirtualDayOfTicksTakesTheProgramNoWaiting)
{
    headless::set_wall_clock(0);
    SetTimer(window, 1, 1000, nullptr);
    // The last of the 86400 ticks falls exactly on this deadline and is counted.
    ASSERT_TRUE(run_until(24LL * 3600 * 1000));
    EXPECT_EQ(count_messages(WM_TIMER), 24 * 3600);
    EXPECT_EQ(std::time(nullptr), 24 * 3600);
}
