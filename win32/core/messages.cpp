// SPDX-License-Identifier: MIT
// The message queue of the one thread: posted messages, input from the host, WM_PAINT and
// WM_TIMER made on demand, WM_QUIT; sending; timers on the host's monotonic clock.
//
// GetMessageA takes, in this order: posted messages, WM_QUIT, input, WM_PAINT (parents before
// children), WM_TIMER. Sent messages are never queued: one thread, so a send is a call.
// When nothing is ready it presents what was drawn and waits on the host until the next timer.
//
// A timer whose period is a whole number of seconds runs on the wall clock's seconds: it first
// expires when the wall clock next reaches a whole second, then on each later boundary a period
// on, so that a clock read in its handler shows a new second. When the wall clock is set (its
// seconds no longer fall where the timer expects them), the timer moves to the new seconds at
// the next wait, keeping the whole seconds it had left. Other periods run on the monotonic clock
// from the moment they were set.
#include "internal.h"

#include <algorithm>
#include <deque>

namespace {

constexpr UINT TIMER_MINIMUM_MS = 10;   // as Windows' USER_TIMER_MINIMUM
constexpr UINT TIMER_MAXIMUM_MS = 0x7FFFFFFF;
constexpr UINT_PTR FIRST_THREAD_TIMER_ID = 0x7000;
constexpr UINT SECOND_MS = 1000;

struct timer {
    HWND window;
    UINT_PTR id;
    UINT period_ms;
    std::int64_t next_ms;   // when it is next due
    TIMERPROC proc;
    bool on_second;   // the period is whole seconds: it expires on the wall clock's seconds
};

struct input_message {
    MSG msg;
    bool shift;
};

std::deque<MSG> posted;
std::deque<input_message> input;
std::vector<timer> timers;
bool quit_pending;
int quit_code;
int dispatch_depth;   // messages in hand: sends and dispatches
UINT_PTR next_thread_timer_id = FIRST_THREAD_TIMER_ID;
bool shift_down;   // with the key message last taken

window* window_of_host(host_window h)
{
    for (window* w : top_level_windows())
        if (w->host == h) return w;
    return nullptr;
}

TICK_PATH bool is_or_descends(HWND handle, HWND ancestor)
{
    for (window* w = window_find(handle); w; w = w->parent)
        if (w->handle == ancestor) return true;
    return false;
}

TICK_PATH bool matches(const MSG& m, HWND filter, UINT lo, UINT hi)
{
    if (filter && !is_or_descends(m.hwnd, filter)) return false;
    if ((lo || hi) && (m.message < lo || m.message > hi)) return false;
    return true;
}

TICK_PATH MSG make_msg(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    MSG m = {};
    m.hwnd = hwnd;
    m.message = message;
    m.wParam = wparam;
    m.lParam = lparam;
    m.time = DWORD(now_ms());
    return m;
}

LPARAM point_lparam(int x, int y)
{
    return LPARAM((std::uint32_t(WORD(x)) | (std::uint32_t(WORD(y)) << 16)));
}

TICK_PATH void take_host_event(const host_event& e)
{
    switch (e.type) {
        case HOST_STATUS_SELECT:
        case HOST_STATUS_MENU:
        case HOST_STATUS_COMMAND:
        case HOST_NOTICE_CLICKED:
            status_icon_take_event(e);
            return;
        default:
            break;
    }
    window* w = window_of_host(e.window);
    if (!w) return;
    window* popup = popup_menu_window();
    switch (e.type) {
        case HOST_EXPOSE:
            w->unpresented =
                rect_union(w->unpresented,
                           rect_intersect(RECT{e.x, e.y, e.x + e.width, e.y + e.height},
                                          RECT{0, 0, w->pixels->width, w->pixels->height}));
            return;
        case HOST_MOVED:
            window_moved_by_host(w, e.x, e.y);
            return;
        case HOST_ICONIFIED:
            w->minimized = true;
            w->iconic = true;
            w->style |= WS_MINIMIZE;
            return;
        case HOST_RESTORED:
            w->minimized = false;
            w->iconic = false;
            w->style &= ~DWORD(WS_MINIMIZE);
            window_seen_changed(w);
            return;
        case HOST_OBSCURED:
        case HOST_UNOBSCURED:
            w->obscured = e.type == HOST_OBSCURED;
            window_seen_changed(w);
            return;
        case HOST_DESTROYED:
            // Its native window is gone, so the window goes too, as closed; a message of no
            // meaning (WM_NULL) wakes the loop that waits. A message box's loop then sees its box
            // gone, as when it is dismissed, and its owner takes input again.
            DestroyWindow(w->handle);
            posted.push_back(make_msg(nullptr, 0, 0, 0));
            return;
        default:
            break;
    }
    // A press anywhere but in the open menu closes the menu and goes no further.
    if (popup && w != popup && e.type == HOST_BUTTON_DOWN) {
        close_popup_menu();
        return;
    }
    if (!w->enabled) return;   // the owner of a message box takes no input
    switch (e.type) {
        case HOST_BUTTON_DOWN:
        case HOST_BUTTON_UP: {
            bool down = e.type == HOST_BUTTON_DOWN;
            UINT m = e.button == 3 ? (down ? WM_RBUTTONDOWN : WM_RBUTTONUP)
                : e.button == 1    ? (down ? WM_LBUTTONDOWN : WM_LBUTTONUP)
                                   : 0;
            if (m) post_input(w, m, 0, point_lparam(e.x, e.y));
            return;
        }
        case HOST_POINTER_MOVE:
            post_input(w, WM_MOUSEMOVE, 0, point_lparam(e.x, e.y));
            return;
        case HOST_KEY_DOWN:
            // While a menu is open it takes the keys, wherever the host reports them: a key
            // pressed as the menu appears, before its host has the keyboard, still reaches it.
            if (popup) w = popup;
            post_input(w, e.alt ? WM_SYSKEYDOWN : WM_KEYDOWN, WPARAM(e.key),
                       e.alt ? LPARAM(1) << 29 : 0);   // bit 29: Alt was down
            input.back().shift = e.shift;
            return;
        case HOST_CLOSE_REQUEST:
            if (w == popup)
                close_popup_menu();
            else
                post_input(w, WM_SYSCOMMAND, SC_CLOSE, 0);
            return;
        default:
            return;
    }
}

bool whole_seconds(UINT period_ms)
{
    return period_ms % SECOND_MS == 0;
}

// The expiry of a whole-second timer that starts its period now: the wall clock's next second,
// and the whole seconds of the period after that one.
TICK_PATH std::int64_t next_on_second(UINT period_ms)
{
    return host_next_wall_second_ms() + std::int64_t(period_ms - SECOND_MS);
}

// Each whole-second timer not yet due is put back on the wall clock's seconds, with the whole
// seconds it had left (rounded, as the two clocks are read a moment apart); unchanged while
// the clock keeps its seconds.
TICK_PATH void realign_second_timers()
{
    std::int64_t now = -1, next_second = 0;
    for (timer& t : timers) {
        if (!t.on_second) continue;
        if (now < 0) {
            now = now_ms();
            next_second = host_next_wall_second_ms();
        }
        if (t.next_ms <= now) continue;   // due: it expires, and its next expiry is aligned then
        std::int64_t left = t.next_ms - next_second;
        std::int64_t whole = left >= 0 ? (left + SECOND_MS / 2) / SECOND_MS : 0;
        whole = std::min<std::int64_t>(whole, t.period_ms / SECOND_MS - 1);
        t.next_ms = next_second + whole * SECOND_MS;
    }
}

TICK_PATH timer* due_timer(std::int64_t now, HWND filter)
{
    timer* best = nullptr;
    for (timer& t : timers)
        if (t.next_ms <= now && (!filter || is_or_descends(t.window, filter)) &&
            (!best || t.next_ms < best->next_ms))
            best = &t;
    return best;
}

}   // namespace

TICK_PATH std::int64_t now_ms()
{
    return host_monotonic_ms();
}

bool key_shift_down()
{
    return shift_down;
}

void post_input(window* w, UINT message, WPARAM wparam, LPARAM lparam)
{
    input.push_back(input_message{make_msg(w->handle, message, wparam, lparam), false});
}

TICK_PATH LRESULT send_message(window* w, UINT message, WPARAM wparam, LPARAM lparam)
{
    ++dispatch_depth;
    LRESULT r = w->cls->proc(w->handle, message, wparam, lparam);
    --dispatch_depth;
    return r;
}

void messages_remove_window(window* w)
{
    auto for_w = [w](const MSG& m) { return m.hwnd == w->handle; };
    posted.erase(std::remove_if(posted.begin(), posted.end(), for_w), posted.end());
    input.erase(std::remove_if(input.begin(), input.end(),
                               [&](const input_message& i) { return for_w(i.msg); }),
                input.end());
}

void timers_remove_window(window* w)
{
    timers.erase(std::remove_if(timers.begin(), timers.end(),
                                [w](const timer& t) { return t.window == w->handle; }),
                 timers.end());
}

void timers_due_when_seen(window* top)
{
    if (!window_seen(top)) return;
    std::int64_t now = now_ms();
    for (timer& t : timers)
        if (t.window && is_or_descends(t.window, top->handle) && t.next_ms > now) t.next_ms = now;
}

void messages_reset()
{
    posted.clear();
    input.clear();
    timers.clear();
    quit_pending = false;
    quit_code = 0;
    dispatch_depth = 0;
    next_thread_timer_id = FIRST_THREAD_TIMER_ID;
    shift_down = false;
}

TICK_PATH void wait_for_host()
{
    status_icon_flush();
    present_all();
    std::int64_t deadline = HOST_NO_DEADLINE;
    for (const timer& t : timers)
        if (deadline == HOST_NO_DEADLINE || t.next_ms < deadline) deadline = t.next_ms;
    host_event e;
    bool got = host_wait_event(deadline, &e);
    realign_second_timers();
    if (got) take_host_event(e);
}

TICK_PATH BOOL WINAPI GetMessageA(LPMSG msg, HWND filter, UINT lo, UINT hi)
{
    if (!msg) return -1;
    for (;;) {
        if (dispatch_depth == 0) windows_free_destroyed();
        for (auto it = posted.begin(); it != posted.end(); ++it)
            if (matches(*it, filter, lo, hi)) {
                *msg = *it;
                posted.erase(it);
                return TRUE;
            }
        if (quit_pending) {
            quit_pending = false;
            *msg = make_msg(nullptr, WM_QUIT, WPARAM(quit_code), 0);
            return FALSE;
        }
        for (auto it = input.begin(); it != input.end(); ++it)
            if (matches(it->msg, filter, lo, hi)) {
                *msg = it->msg;
                shift_down = it->shift;
                input.erase(it);
                return TRUE;
            }
        if (window* w = next_window_to_paint()) {
            MSG m = make_msg(w->handle, WM_PAINT, 0, 0);
            if (matches(m, filter, lo, hi)) {
                *msg = m;
                return TRUE;
            }
        }
        std::int64_t now = now_ms();
        if (timer* t = due_timer(now, filter)) {
            *msg = make_msg(t->window, WM_TIMER, t->id, reinterpret_cast<LPARAM>(t->proc));
            // A late timer fires once, then keeps its phase: the next instant after now.
            if (t->on_second)
                t->next_ms = next_on_second(t->period_ms);
            else
                t->next_ms += std::int64_t(t->period_ms) * ((now - t->next_ms) / t->period_ms + 1);
            return TRUE;
        }
        wait_for_host();
    }
}

TICK_PATH LRESULT WINAPI DispatchMessageA(const MSG* msg)
{
    if (!msg) return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        ++dispatch_depth;
        proc(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
        --dispatch_depth;
        return 0;
    }
    window* w = window_find(msg->hwnd);
    if (!w) return 0;
    ++dispatch_depth;
    LRESULT r = w->cls->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    --dispatch_depth;
    return r;
}

LRESULT WINAPI SendMessageA(HWND handle, UINT message, WPARAM wparam, LPARAM lparam)
{
    window* w = window_find(handle);
    return w ? send_message(w, message, wparam, lparam) : 0;
}

BOOL WINAPI PostMessageA(HWND handle, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (handle && !window_find(handle)) return FALSE;
    posted.push_back(make_msg(handle, message, wparam, lparam));
    return TRUE;
}

void WINAPI PostQuitMessage(int exit_code)
{
    quit_pending = true;
    quit_code = exit_code;
}

UINT_PTR WINAPI SetTimer(HWND handle, UINT_PTR id, UINT elapse_ms, TIMERPROC proc)
{
    if (handle && !window_find(handle)) return 0;
    UINT period = std::clamp(elapse_ms, TIMER_MINIMUM_MS, TIMER_MAXIMUM_MS);
    bool on_second = whole_seconds(period);
    std::int64_t next = on_second ? next_on_second(period) : now_ms() + period;
    for (timer& t : timers)
        if (t.window == handle && t.id == id && (handle || id)) {
            t.period_ms = period;
            t.next_ms = next;
            t.proc = proc;
            t.on_second = on_second;
            return handle ? (id ? id : 1) : id;
        }
    if (!handle) id = next_thread_timer_id++;
    timers.push_back(timer{handle, id, period, next, proc, on_second});
    return handle ? (id ? id : 1) : id;
}

BOOL WINAPI KillTimer(HWND handle, UINT_PTR id)
{
    auto it = std::find_if(timers.begin(), timers.end(),
                           [&](const timer& t) { return t.window == handle && t.id == id; });
    if (it == timers.end()) return FALSE;
    timers.erase(it);
    return TRUE;
}
