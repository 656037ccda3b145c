// SPDX-License-Identifier: MIT
// The headless host's controls for tests: reset, clocks, scripted input and the inspection of
// windows, menus, GDI objects and presented pixels.
#include "headless.h"
#include "headless_state.h"

#include "core/internal.h"

#include <algorithm>
#include <cstdio>

namespace {

std::vector<headless::present_record> present_log;

window* top_of(HWND handle)
{
    return window_top_level(window_find(handle));
}

host_window host_of(HWND handle)
{
    window* w = top_of(handle);
    return w ? w->host : 0;
}

HWND handle_of_host(host_window h)
{
    for (const auto& w : window_list())
        if (w->host == h) return w->handle;
    return nullptr;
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

bool layer_class(const window* w)
{
    return w->cls->name == MENU_CLASS || w->cls->name == DIALOG_CLASS;
}

void stop_step()
{
    if (window* p = popup_menu_window()) {
        headless::press_key(p->handle, VK_ESCAPE);
        headless::after(0, stop_step);
        return;
    }
    const auto& list = window_list();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (!(*it)->parent && (*it)->cls->name == DIALOG_CLASS) {
            headless::close_window((*it)->handle);
            headless::after(0, stop_step);
            return;
        }
    for (const auto& w : list)
        if (!w->parent && !layer_class(w.get())) {
            headless::close_window(w->handle);
            return;
        }
}

}   // namespace

void headless_record_present(host_window w, const host_rect& area, std::int64_t ms)
{
    present_log.push_back(headless::present_record{
        handle_of_host(w), RECT{area.x, area.y, area.x + area.width, area.y + area.height}, ms});
}

namespace headless {

void reset()
{
    layer_reset();
    headless_clear_state();
    present_log.clear();
}

void set_screen(int width, int height, int x, int y)
{
    headless_now().screen = host_rect{x, y, width, height};
}

void set_wall_clock(std::time_t now)
{
    headless_now().wall_at_mark = now;
    headless_now().mark_ms = headless_now().monotonic_ms;
}

std::time_t wall_clock()
{
    return host_wall_clock();
}

void hold_wall_clock(bool held)
{
    headless_state& s = headless_now();
    if (held == s.wall_held) return;
    // The mark moves to now both ways: held, the clock stands at this reading; released, it
    // moves on from the reading it stood at.
    s.wall_at_mark = host_wall_clock();
    s.mark_ms = s.monotonic_ms;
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
    if (ms > 0) headless_now().monotonic_ms += ms;
}

long glyphs_rasterised()
{
    return font_glyphs_rendered();
}

void at(std::int64_t ms, std::function<void()> action)
{
    headless_state& s = headless_now();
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
    window* w = top_of(handle);
    if (!w || !w->host) return;
    queue_click(w->host, w->pixels->width / 2, w->pixels->height / 2, 3);
}

bool choose_menu_item(const char* text)
{
    window* p = popup_menu_window();
    int x, y;
    if (!p || !popup_item_point(text, &x, &y)) return false;
    RECT client = window_client_on_screen(p);
    queue_click(p->host, x - client.left, y - client.top, 1);
    return true;
}

void press_key(HWND handle, int vk, bool shift, bool alt)
{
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

void move_window(HWND handle, int x, int y)
{
    window* w = top_of(handle);
    if (!w || !w->host) return;
    // The host speaks of the client area; the frame keeps its place around it.
    RECT client = window_client_on_screen(w);
    host_event e = make_event(HOST_MOVED, w->host);
    e.x = x + (client.left - w->rect.left);
    e.y = y + (client.top - w->rect.top);
    if (virtual_window* v = virtual_find(w->host)) {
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
    for (const auto& w : window_list()) {
        window_info i;
        i.handle = w->handle;
        i.class_name = w->cls->name;
        i.text = w->text;
        i.style = w->style;
        GetWindowRect(w->handle, &i.rect);
        i.parent = w->parent ? w->parent->handle : nullptr;
        i.owner = w->owner ? w->owner->handle : nullptr;
        i.visible = window_is_visible(w.get());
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
    window* w = window_find(handle);
    if (!w || !GetSystemMenu(handle, FALSE)) return out;
    for (const menu_item& m : w->system_menu->items) {
        bool separator = (m.flags & MF_SEPARATOR) != 0;
        out.push_back(menu_item_info{m.text.substr(0, m.text.find('\t')), m.id, separator,
                                     !separator && menu_item_grayed(w, m)});
    }
    return out;
}

bool menu_open()
{
    return popup_menu_window() != nullptr;
}

int live_gdi_objects(gdi_kind kind)
{
    return kind >= 0 && kind < GDI_KIND_COUNT ? gdi_live_count(gdi_object_kind(kind)) : 0;
}

int live_gdi_objects()
{
    int n = 0;
    for (int k = 0; k < GDI_KIND_COUNT; ++k) n += live_gdi_objects(gdi_kind(k));
    return n;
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
    return v->pixels[std::size_t(y) * v->width + x];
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
    return present_log;
}
void clear_presents()
{
    present_log.clear();
}

}   // namespace headless
