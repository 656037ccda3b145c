// SPDX-License-Identifier: MIT
// The headless host's state, shared by its host functions and its test controls.
#pragma once

#include "host.h"

#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <string>
#include <vector>

struct virtual_window {
    bool open = false;
    host_window_kind kind = HOST_MAIN_WINDOW;
    host_window owner = 0;
    std::string title;
    int x = 0, y = 0, width = 0, height = 0;   // the client area on the virtual screen
    bool shown = false;
    bool iconified = false;
    long raised = 0;                     // stacking: the higher, the nearer the top
    std::vector<std::uint32_t> pixels;   // what was presented, width * height
};

struct scripted_action {
    std::int64_t ms;
    long order;
    std::function<void()> run;
};

struct headless_state {
    host_rect screen;
    int dpi = 96;
    std::int64_t monotonic_ms = 0;
    std::time_t wall_at_mark = 0;   // the wall clock read this at monotonic mark_ms
    std::int64_t mark_ms = 0;
    bool wall_held = false;                // the wall clock stands at wall_at_mark
    bool wall_failing = false;             // time() returns -1
    std::vector<virtual_window> windows;   // host_window n is windows[n - 1]
    std::deque<host_event> pending;
    std::vector<scripted_action> script;
    long next_order = 0;
    long next_raise = 0;
    bool refuse_windows = false;
};

headless_state& headless_now();
virtual_window* virtual_find(host_window w);
void headless_queue(const host_event& e);
void headless_clear_state();
void headless_status_icon_reset();   // no icon, menu or notice recorded
// Notes a present for headless::presents().
void headless_record_present(host_window w, const host_rect& area, std::int64_t ms);
