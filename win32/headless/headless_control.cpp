// SPDX-License-Identifier: MIT
// The headless host's controls for tests: reset, clocks, scripted input and the views of
// windows, menus and presented pixels. It sees the layer only through <layer_view.h>.
#include "headless.h"
#include "headless_state.h"

#include <layer_view.h>

#include <cstdio>

namespace {

// Input functions append host events to the pending queue, and host_wait_event hands these out one
// by one before it looks at the script, so the program meets them only when it next waits. Timed
// actions go into the script and run inside that same wait. A test names windows by the layer's
// handles, which are traced up to the top-level window and turned into the host's window number.
// The views read the layer and the headless state on the spot, without queueing. The log below is
// filled by headless_record_present and emptied by reset and clear_presents.
std::vector<headless::present_record> present_log;

// The top-level window of handle (itself, for a top-level window). False when none.
bool top_of(HWND handle, layer_window_info* top)
{
    if (!layer_window_of(handle, top)) return false;
    while (top->parent)
        if (!layer_window_of(top->parent, top)) return false;
    return true;
}

host_window host_of(HWND handle)
{
    // A control's handle gives its top-level window's number. An unknown handle gives 0, which
    // virtual_find answers with null, so callers may pass the result on unchecked.
    layer_window_info top;
    return top_of(handle, &top) ? top.host_window : 0;
}

TICK_PATH HWND handle_of_host(host_window h)
{
    return h ? layer_window_of_host(h) : nullptr;
}

host_event make_event(host_event_type type, host_window w)
{
    host_event e = {};
    e.type = type;
    e.window = w;
    return e;
}

void queue_click(host_window w, int x, int y, int button)
{
    // One event object serves all three steps, since the queue stores copies: the position set for
    // the move also holds for the press and the release. x and y count from the client area's
    // corner.
    host_event e = make_event(HOST_POINTER_MOVE, w);
    e.x = x;
    e.y = y;
    headless_queue(e);
    e.type = HOST_BUTTON_DOWN;
    e.button = button;
    headless_queue(e);
    e.type = HOST_BUTTON_UP;
    headless_queue(e);
}

// The window that takes the keyboard: the last one raised that is shown.
host_window active_window()
{
    // A window's number is its index plus one, which leaves 0 to mean none.
    host_window best = 0;
    long raised = -1;
    const auto& windows = headless_now().windows;
    for (std::size_t i = 0; i < windows.size(); ++i)
        if (windows[i].open && windows[i].shown && windows[i].raised > raised) {
            raised = windows[i].raised;
            best = host_window(i + 1);
        }
    return best;
}

// Closes one thing per run, then schedules itself again at the same instant, because the program
// must take in the key or close request before the next look. With a menu open over a message box,
// the first run sends Escape, the second closes the box and the third closes the main window.
void stop_step()
{
    if (HWND popup = layer_popup_menu()) {
        headless::press_key(popup, VK_ESCAPE);
        headless::after(0, stop_step);
        return;
    }
    layer_window_info w;
    // Backwards, so that of several message boxes the newest is closed first.
    for (int i = layer_window_count() - 1; i >= 0; --i)
        if (layer_window_at(i, &w) && !w.parent && w.message_box) {
            headless::close_window(w.handle);
            headless::after(0, stop_step);
            return;
        }
    for (int i = 0; layer_window_at(i, &w); ++i)
        if (!w.parent && !w.menu && !w.message_box) {
            headless::close_window(w.handle);
            return;
        }
}

}   // namespace

TICK_PATH void headless_record_present(host_window w, const host_rect& area, std::int64_t ms)
{
    // The handle is looked up now, so the record keeps it after the window closes. The area is
    // stored as presented, not clipped; x 10 and width 20 give right 30, itself outside.
    present_log.push_back(headless::present_record{
        handle_of_host(w), RECT{area.x, area.y, area.x + area.width, area.y + area.height}, ms});
}

namespace headless {

void reset()
{
    // The layer goes first, while its host window numbers still find their windows; clearing the
    // state empties that list, and numbering starts at 1 again.
    layer_reset();
    headless_clear_state();
    headless_status_icon_reset();
    present_log.clear();
}

void set_screen(int width, int height, int x, int y)
{
    headless_now().screen = host_rect{x, y, width, height};
}

void set_dpi(int dpi)
{
    headless_now().dpi = dpi;
}

void set_wall_clock(std::time_t now)
{
    // The wall clock is this reading plus the whole seconds since mark_ms, so both must change
    // together.
    headless_now().wall_at_mark = now;
    headless_now().mark_ms = headless_now().monotonic_ms;
}

void set_wall_clock_ms(std::int64_t ms)
{
    // The remainder takes the sign of ms, hence the correction: -1 gives 999, a reading of second
    // -1, and a mark 999 ms back, so the next second comes in 1 ms.
    std::int64_t into_second = ms % 1000;
    if (into_second < 0) into_second += 1000;
    headless_now().wall_at_mark = std::time_t((ms - into_second) / 1000);
    headless_now().mark_ms = headless_now().monotonic_ms - into_second;
}

std::time_t wall_clock()
{
    return host_wall_clock();
}

void hold_wall_clock(bool held)
{
    headless_state& s = headless_now();
    // A repeated release would otherwise move the mark to now and lose the part of a second
    // already run.
    if (held == s.wall_held) return;
    // Held, the clock stands at this reading, and the mark goes back to the instant it turned to
    // it (its seconds keep their rhythm for the timers); released, it moves on from the reading
    // it stood at, from now.
    s.wall_at_mark = host_wall_clock();
    // Held at 2300 ms with the mark at 0, the next second is due at 3000, so the mark becomes
    // 2000.
    s.mark_ms = held ? host_next_wall_second_ms() - 1000 : s.monotonic_ms;
    // Changed last: on release, host_wall_clock must still see the hold above, or it would add the
    // seconds that passed during it.
    s.wall_held = held;
}

void fail_wall_clock(bool failing)
{
    headless_now().wall_failing = failing;
}
std::int64_t monotonic_ms()
{
    return host_monotonic_ms();
}

void spend(std::int64_t ms)
{
    // Runs no action: those that fall due meanwhile wait until the program next waits. Zero or
    // negative ms is ignored, so the clock can't go back.
    if (ms > 0) headless_now().monotonic_ms += ms;
}

long glyphs_rasterised()
{
    return layer_glyphs_rasterised();
}

void at(std::int64_t ms, std::function<void()> action)
{
    headless_state& s = headless_now();
    // An action may itself add actions: host_wait_event takes it out of the script before running
    // it.
    s.script.push_back(scripted_action{ms, s.next_order++, std::move(action)});
}

void after(std::int64_t delay_ms, std::function<void()> action)
{
    at(monotonic_ms() + delay_ms, std::move(action));
}

void stop_at(std::int64_t ms)
{
    at(ms, stop_step);
}

void open_system_menu(HWND handle)
{
    layer_window_info w;
    if (!top_of(handle, &w) || !w.host_window) return;
    queue_click(w.host_window, (w.client.right - w.client.left) / 2,
                (w.client.bottom - w.client.top) / 2, 3);
}

bool choose_menu_item(const char* text)
{
    layer_window_info p;
    POINT point;
    if (!layer_window_of(layer_popup_menu(), &p) || !layer_popup_item_point(text, &point))
        return false;
    // The item's point and the client rectangle share coordinates; with the client's left at 400,
    // a point at 430 is sent as 30.
    queue_click(p.host_window, point.x - p.client.left, point.y - p.client.top, 1);
    return true;
}

void press_key(HWND handle, int vk, bool shift, bool alt)
{
    // Only a null handle falls back to the active window; an unknown one gives 0 and the key is
    // dropped.
    host_window w = handle ? host_of(handle) : active_window();
    if (!w) return;
    host_event e = make_event(HOST_KEY_DOWN, w);
    e.key = vk;
    e.shift = shift;
    e.alt = alt;
    headless_queue(e);
}

void click(int screen_x, int screen_y, int button)
{
    const auto& windows = headless_now().windows;
    host_window best = 0;
    long raised = -1;
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const virtual_window& v = windows[i];
        // The far edges are outside: x 100 and width 50 cover 100 to 149.
        bool inside = screen_x >= v.x && screen_x < v.x + v.width && screen_y >= v.y &&
            screen_y < v.y + v.height;
        // Menus stay above every other window.
        long level = v.raised + (v.kind == HOST_POPUP ? 1L << 40 : 0);
        if (v.open && v.shown && !v.iconified && inside && level > raised) {
            raised = level;
            best = host_window(i + 1);
        }
    }
    if (!best) return;
    const virtual_window& v = windows[std::size_t(best - 1)];
    queue_click(best, screen_x - v.x, screen_y - v.y, button);
}

void close_window(HWND handle)
{
    if (host_window w = host_of(handle)) headless_queue(make_event(HOST_CLOSE_REQUEST, w));
}

void iconify_window(HWND handle, bool iconified)
{
    host_window w = host_of(handle);
    if (!w) return;
    // The virtual window changes at once, so click() passes over it even before the program has
    // taken in the event.
    if (virtual_window* v = virtual_find(w)) v->iconified = iconified;
    headless_queue(make_event(iconified ? HOST_ICONIFIED : HOST_RESTORED, w));
}

void cover_window(HWND handle, bool covered)
{
    if (host_window w = host_of(handle))
        headless_queue(make_event(covered ? HOST_OBSCURED : HOST_UNOBSCURED, w));
}

void move_window(HWND handle, int x, int y)
{
    layer_window_info w;
    if (!top_of(handle, &w) || !w.host_window) return;
    // The host speaks of the client area; the frame keeps its place around it.
    host_event e = make_event(HOST_MOVED, w.host_window);
    // With the frame at 100 and the client area at 104, a move to 50 reports 54.
    e.x = x + (w.client.left - w.rect.left);
    e.y = y + (w.client.top - w.rect.top);
    if (virtual_window* v = virtual_find(w.host_window)) {
        v->x = e.x;
        v->y = e.y;
    }
    headless_queue(e);
}

void refuse_windows(bool refused)
{
    headless_now().refuse_windows = refused;
}

std::vector<window_info> windows()
{
    std::vector<window_info> out;
    layer_window_info w;
    for (int k = 0; layer_window_at(k, &w); ++k) {
        window_info i;
        i.handle = w.handle;
        i.class_name = w.class_name;
        i.text = w.text;
        i.style = w.style;
        i.rect = w.rect;
        i.parent = w.parent;
        i.owner = w.owner;
        i.visible = w.visible;
        out.push_back(i);
    }
    return out;
}

window_info find_window(const char* class_name, const char* text)
{
    for (const window_info& i : windows())
        if (i.class_name == class_name && (!text || i.text == text)) return i;
    return window_info{};
}

std::vector<menu_item_info> system_menu_items(HWND handle)
{
    std::vector<menu_item_info> out;
    layer_menu_item_info m;
    for (int k = 0; layer_system_menu_item(handle, k, &m); ++k) {
        const std::string text = m.text;
        // A label "Close\tAlt+F4" gives "Close"; without a tab, find returns npos and the whole
        // text is kept.
        out.push_back(menu_item_info{text.substr(0, text.find('\t')), m.id, m.separator, m.grayed,
                                     m.mnemonic});
    }
    return out;
}

bool menu_open()
{
    return layer_popup_menu() != nullptr;
}

int surface_width(HWND handle)
{
    virtual_window* v = virtual_find(host_of(handle));
    return v ? v->width : 0;
}

int surface_height(HWND handle)
{
    virtual_window* v = virtual_find(host_of(handle));
    return v ? v->height : 0;
}

std::uint32_t pixel(HWND handle, int x, int y)
{
    virtual_window* v = virtual_find(host_of(handle));
    if (!v || x < 0 || y < 0 || x >= v->width || y >= v->height) return 0;
    // Rows lie end to end without padding: at width 300, point (5, 2) is element 605.
    return v->pixels[std::size_t(y) * std::size_t(v->width) + std::size_t(x)];
}

bool save_png(HWND handle, const char* path)
{
    virtual_window* v = virtual_find(host_of(handle));
    if (!v) {
        std::fprintf(stderr, "headless: no window to save as %s\n", path ? path : "(null)");
        return false;
    }
    return write_png(path, v->pixels.data(), v->width, v->height);
}

const std::vector<present_record>& presents()
{
    // A reference to the live log: later presents show up in it, and clearing empties it, so copy
    // it to compare before and after.
    return present_log;
}
void clear_presents()
{
    present_log.clear();
}

}   // namespace headless
