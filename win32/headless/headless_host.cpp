// SPDX-License-Identifier: MIT
// The headless host: the host functions on a virtual screen and virtual clocks. Presenting copies
// pixels into each window's own picture of the screen; waiting runs the scripted actions and
// moves the clocks to the next deadline. This file also stands in for the C library's time(), so
// that the program reads the virtual wall clock.
#include "headless.h"
#include "headless_state.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <time.h>

namespace {

// A run that goes on this long in virtual time has no stop: end it rather than spin.
constexpr std::int64_t VIRTUAL_RUN_LIMIT_MS = 400LL * 24 * 3600 * 1000;

headless_state state = [] {
    headless_state s;
    s.screen = host_rect{0, 0, headless::DEFAULT_SCREEN_WIDTH, headless::DEFAULT_SCREEN_HEIGHT};
    s.dpi = headless::DEFAULT_DPI;
    s.wall_at_mark = headless::DEFAULT_WALL_CLOCK;
    return s;
}();

// The earliest action, first added among those of one instant; null when none.
scripted_action* next_action()
{
    scripted_action* best = nullptr;
    for (scripted_action& a : state.script)
        if (!best || a.ms < best->ms || (a.ms == best->ms && a.order < best->order)) best = &a;
    return best;
}

void advance_to(std::int64_t ms)
{
    if (ms > state.monotonic_ms) state.monotonic_ms = ms;
    if (state.monotonic_ms > VIRTUAL_RUN_LIMIT_MS) {
        std::fprintf(stderr,
                     "headless: the virtual clock ran past 400 days; no stop was "
                     "scheduled (headless::stop_at)\n");
        std::abort();
    }
}

}   // namespace

TICK_PATH headless_state& headless_now()
{
    return state;
}

virtual_window* virtual_find(host_window w)
{
    if (w < 1 || w > int(state.windows.size())) return nullptr;
    virtual_window* v = &state.windows[std::size_t(w - 1)];
    return v->open ? v : nullptr;
}

void headless_queue(const host_event& e)
{
    state.pending.push_back(e);
}

void headless_clear_state()
{
    state.windows.clear();
    state.pending.clear();
    state.script.clear();
    state.screen = host_rect{0, 0, headless::DEFAULT_SCREEN_WIDTH, headless::DEFAULT_SCREEN_HEIGHT};
    state.dpi = headless::DEFAULT_DPI;
    state.monotonic_ms = 0;
    state.mark_ms = 0;
    state.wall_at_mark = headless::DEFAULT_WALL_CLOCK;
    state.wall_held = false;
    state.wall_failing = false;
    state.next_order = 0;
    state.next_raise = 0;
    state.refuse_windows = false;
}

extern "C" {

host_window host_open_window(const host_window_request& request)
{
    if (state.refuse_windows) {
        std::fprintf(stderr, "headless: no window can be opened (refused by the test)\n");
        return 0;
    }
    if (request.width < 1 || request.height < 1) {
        std::fprintf(stderr, "headless: cannot open a window of %d x %d pixels\n", request.width,
                     request.height);
        return 0;
    }
    virtual_window v;
    v.open = true;
    v.kind = request.kind;
    v.owner = request.owner;
    v.title = request.title ? request.title : "";
    v.x = request.x;
    v.y = request.y;
    v.width = request.width;
    v.height = request.height;
    v.pixels.assign(std::size_t(v.width) * std::size_t(v.height), 0);
    state.windows.push_back(std::move(v));
    return host_window(state.windows.size());
}

void host_close_window(host_window w)
{
    virtual_window* v = virtual_find(w);
    if (!v) return;
    *v = virtual_window();
    state.pending.erase(std::remove_if(state.pending.begin(), state.pending.end(),
                                       [w](const host_event& e) { return e.window == w; }),
                        state.pending.end());
}

void host_show_window(host_window w, bool shown)
{
    if (virtual_window* v = virtual_find(w)) {
        v->shown = shown;
        if (shown) {
            v->iconified = false;
            v->raised = ++state.next_raise;
        }
    }
}

void host_set_title(host_window w, const char* title)
{
    if (virtual_window* v = virtual_find(w)) v->title = title ? title : "";
}

void host_place_window(host_window w, int x, int y, int width, int height)
{
    virtual_window* v = virtual_find(w);
    if (!v) return;
    v->x = x;
    v->y = y;
    if (width != v->width || height != v->height) {
        std::vector<std::uint32_t> p(
            std::size_t(std::max(width, 1)) * std::size_t(std::max(height, 1)), 0);
        for (int row = 0; row < std::min(height, v->height); ++row)
            std::copy_n(v->pixels.begin() + std::ptrdiff_t(row) * v->width,
                        std::min(width, v->width), p.begin() + std::ptrdiff_t(row) * width);
        v->pixels.swap(p);
        v->width = std::max(width, 1);
        v->height = std::max(height, 1);
    }
}

// The virtual screen keeps what was presented, apart from what the layer draws: no memory is lent.
std::uint32_t* host_window_pixels(host_window)
{
    return nullptr;
}

TICK_PATH void host_present(host_window w, const host_pixels& surface, const host_rect& area)
{
    virtual_window* v = virtual_find(w);
    if (!v) return;
    int x0 = std::max(area.x, 0), y0 = std::max(area.y, 0);
    int x1 = std::min({area.x + area.width, surface.width, v->width});
    int y1 = std::min({area.y + area.height, surface.height, v->height});
    for (int y = y0; y < y1; ++y)
        std::copy(surface.pixels + std::ptrdiff_t(y) * surface.stride + x0,
                  surface.pixels + std::ptrdiff_t(y) * surface.stride + x1,
                  v->pixels.begin() + std::ptrdiff_t(y) * v->width + x0);
    headless_record_present(w, area, state.monotonic_ms);
}

// The virtual desktop has a window manager: it iconifies the window, and says so.
void host_iconify(host_window w)
{
    virtual_window* v = virtual_find(w);
    if (!v) return;
    v->iconified = true;
    host_event e = {};
    e.type = HOST_ICONIFIED;
    e.window = w;
    headless_queue(e);
}

void host_begin_move(host_window)
{
    // No pointer to drag with: a move on the virtual screen is the test's to script.
}

host_rect host_screen()
{
    return state.screen;
}

TICK_PATH int host_dpi(const char*)
{
    return state.dpi;
}

TICK_PATH bool host_wait_event(std::int64_t deadline_ms, host_event* event)
{
    for (;;) {
        if (!state.pending.empty()) {
            *event = state.pending.front();
            state.pending.pop_front();
            return true;
        }
        scripted_action* a = next_action();
        // At one instant the layer's timers go first: an action sees the ticks of its instant.
        if (a &&
            (deadline_ms == HOST_NO_DEADLINE || a->ms < deadline_ms ||
             a->ms <= state.monotonic_ms)) {
            advance_to(a->ms);
            std::function<void()> run = std::move(a->run);
            state.script.erase(state.script.begin() + (a - state.script.data()));
            run();
            // The action may have posted or sent something: let the layer look before waiting on.
            if (state.pending.empty()) return false;
            continue;
        }
        if (deadline_ms == HOST_NO_DEADLINE) {
            std::fprintf(stderr,
                         "headless: the program waits for input with no timer running "
                         "and nothing scripted; it would wait for ever\n");
            std::abort();
        }
        advance_to(deadline_ms);
        return false;
    }
}

TICK_PATH std::int64_t host_monotonic_ms()
{
    return state.monotonic_ms;
}

TICK_PATH std::time_t host_wall_clock()
{
    if (state.wall_held) return state.wall_at_mark;
    std::int64_t elapsed = state.monotonic_ms - state.mark_ms;
    // Whole seconds passed since the mark, rounded down.
    std::int64_t seconds = elapsed >= 0 ? elapsed / 1000 : -((-elapsed + 999) / 1000);
    return state.wall_at_mark + std::time_t(seconds);
}

// The virtual wall clock moves to a new second at the mark and every 1000 ms from it; a held
// clock keeps that rhythm, so that whole-second timers go on as if it moved.
TICK_PATH std::int64_t host_next_wall_second_ms()
{
    std::int64_t into_second = (state.monotonic_ms - state.mark_ms) % 1000;
    if (into_second < 0) into_second += 1000;
    return state.monotonic_ms + 1000 - into_second;
}

// The program's clock readings come here instead of the system's; a failing clock reads -1, as
// the C library's time() reports a failure.
TICK_PATH time_t time(time_t* out) noexcept
{
    time_t now = state.wall_failing ? time_t(-1) : host_wall_clock();
    if (out) *out = now;
    return now;
}

}   // extern "C"
