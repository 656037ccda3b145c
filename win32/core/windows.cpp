// SPDX-License-Identifier: MIT
// Window classes and windows: registration, creation, destruction, texts, and the geometry that
// the other parts share (frames, client areas, where a window lies on its surface).
#include "internal.h"

#include <resource_table.h>

#include <algorithm>
#include <cstring>
#include <strings.h>
#include <unordered_map>

namespace {

constexpr std::uintptr_t WINDOW_HANDLE_BASE = 0x10000;
constexpr ATOM FIRST_ATOM = 0xC000;   // where Windows numbers registered classes

std::vector<std::unique_ptr<window_class>> classes;
std::vector<std::unique_ptr<window>> windows;     // alive, in creation order
std::vector<window*> top_levels;                  // the alive without a parent, in creation order
std::vector<std::unique_ptr<window>> destroyed;   // freed when no message is in hand
std::unordered_map<std::uintptr_t, window*> by_handle;
std::uintptr_t serial;
bool builtins_registered;

const window_class* find_class(const char* name)
{
    for (const auto& c : classes)
        if (strcasecmp(c->name.c_str(), name) == 0) return c.get();
    return nullptr;
}

ATOM add_class(const char* name, WNDPROC proc, HBRUSH background, HICON icon, UINT style)
{
    auto c = std::make_unique<window_class>();
    c->name = name;
    c->proc = proc;
    c->background = background;
    c->icon = icon;
    c->style = style;
    classes.push_back(std::move(c));
    return ATOM(FIRST_ATOM + classes.size() - 1);
}

// The icon as HOST_ICON_SIZE^2 pixels 0xAARRGGBB, scaled by the nearest pixel; empty if none.
std::vector<std::uint32_t> icon_pixels(HICON icon)
{
    std::vector<std::uint32_t> out;
    auto r = reinterpret_cast<const ICON_RESOURCE*>(icon);
    if (!r || !r->pixels || r->width <= 0 || r->height <= 0) return out;
    out.resize(HOST_ICON_SIZE * HOST_ICON_SIZE);
    for (int y = 0; y < HOST_ICON_SIZE; ++y)
        for (int x = 0; x < HOST_ICON_SIZE; ++x)
            out[std::size_t(y * HOST_ICON_SIZE + x)] =
                r->pixels[(y * r->height / HOST_ICON_SIZE) * r->width +
                          x * r->width / HOST_ICON_SIZE];
    return out;
}

// The larger square images that follow the icon's own in the resource table under its name, in
// their order there.
std::vector<host_icon_image> larger_icon_images(HICON icon)
{
    std::vector<host_icon_image> out;
    auto first = reinterpret_cast<const ICON_RESOURCE*>(icon);
    if (!first || !first->pixels || !first->name) return out;
    for (const ICON_RESOURCE* r = first + 1; r->name && strcasecmp(r->name, first->name) == 0; ++r)
        if (r->pixels && r->width == r->height && r->width > HOST_ICON_SIZE)
            out.push_back(host_icon_image{r->width, r->pixels});
    return out;
}

// Takes w and its children out of every table; their memory waits in `destroyed`.
void unlink(window* w)
{
    for (window* c : std::vector<window*>(w->children)) unlink(c);
    timers_remove_window(w);
    messages_remove_window(w);
    status_icon_forget_window(w);
    dc_release_window(w);   // device contexts left behind die with their window
    painting_forget(w);
    if (w->host) host_close_window(w->host);
    w->host = 0;
    by_handle.erase(reinterpret_cast<std::uintptr_t>(w->handle));
    if (w->parent) {
        auto& siblings = w->parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), w), siblings.end());
    }
    for (auto& o : windows)
        if (o && o->owner == w) o->owner = nullptr;
    auto it = std::find_if(windows.begin(), windows.end(),
                           [w](const std::unique_ptr<window>& p) { return p.get() == w; });
    top_levels.erase(std::remove(top_levels.begin(), top_levels.end(), w), top_levels.end());
    if (it != windows.end()) {
        destroyed.push_back(std::move(*it));
        windows.erase(it);
    }
}

void send_destroy(window* w)
{
    w->destroying = true;
    send_message(w, WM_DESTROY, 0, 0);
    for (window* c : std::vector<window*>(w->children))
        if (window_find(c->handle)) send_destroy(c);
}

}   // namespace

const char* const MENU_CLASS = "#32768";
const char* const DIALOG_CLASS = "#32770";
const char* const BUTTON_CLASS = "BUTTON";

void register_builtin_classes()
{
    if (builtins_registered) return;
    builtins_registered = true;
    add_class("STATIC", static_control_proc, nullptr, nullptr, 0);
    add_class(BUTTON_CLASS, button_proc, nullptr, nullptr, 0);
    add_class(MENU_CLASS, menu_popup_proc, reinterpret_cast<HBRUSH>(COLOR_MENU + 1), nullptr, 0);
    add_class(DIALOG_CLASS, message_box_proc, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), nullptr,
              0);
}

TICK_PATH window* window_find(HWND handle)
{
    auto it = by_handle.find(reinterpret_cast<std::uintptr_t>(handle));
    return it == by_handle.end() ? nullptr : it->second;
}

TICK_PATH window* window_top_level(window* w)
{
    while (w && w->parent) w = w->parent;
    return w;
}

TICK_PATH bool window_is_visible(const window* w)
{
    for (; w; w = w->parent)
        if (!(w->style & WS_VISIBLE)) return false;
    return true;
}

TICK_PATH int frame_border(DWORD style)
{
    if (style & WS_CHILD) return 0;
    if (style & WS_THICKFRAME) return GetSystemMetrics(SM_CXFRAME);
    if ((style & WS_CAPTION) == WS_CAPTION) return GetSystemMetrics(SM_CXDLGFRAME);
    return 0;
}

TICK_PATH int frame_caption(DWORD style)
{
    if (style & WS_CHILD) return 0;
    return (style & WS_CAPTION) == WS_CAPTION ? GetSystemMetrics(SM_CYCAPTION) : 0;
}

TICK_PATH RECT window_client_on_screen(const window* w)
{
    int b = frame_border(w->style), c = frame_caption(w->style);
    RECT r = {w->rect.left + b, w->rect.top + b + c, w->rect.right - b, w->rect.bottom - b};
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

TICK_PATH RECT window_client_rect(const window* w)
{
    if (!w->parent) {
        RECT s = window_client_on_screen(w);
        return RECT{0, 0, s.right - s.left, s.bottom - s.top};
    }
    return RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
}

TICK_PATH POINT window_surface_origin(const window* w)
{
    POINT p = {0, 0};
    for (; w && w->parent; w = w->parent) {
        p.x += w->rect.left;
        p.y += w->rect.top;
    }
    return p;
}

TICK_PATH RECT window_surface_clip(const window* w)
{
    POINT o = window_surface_origin(w);
    RECT clip = rect_offset(window_client_rect(w), o.x, o.y);
    for (const window* a = w->parent; a; a = a->parent) {
        POINT ao = window_surface_origin(a);
        clip = rect_intersect(clip, rect_offset(window_client_rect(a), ao.x, ao.y));
    }
    return clip;
}

TICK_PATH const std::vector<std::unique_ptr<window>>& window_list()
{
    return windows;
}

TICK_PATH const std::vector<window*>& top_level_windows()
{
    return top_levels;
}

TICK_PATH void windows_free_destroyed()
{
    destroyed.clear();
}

void windows_reset()
{
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if ((*it)->host) host_close_window((*it)->host);
    windows.clear();
    top_levels.clear();
    destroyed.clear();
    by_handle.clear();
    set_program_class(nullptr);
    classes.clear();
    builtins_registered = false;
}

ATOM WINAPI RegisterClassA(const WNDCLASSA* wc)
{
    register_builtin_classes();
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc || !*wc->lpszClassName) return 0;
    if (find_class(wc->lpszClassName)) return 0;
    ATOM atom =
        add_class(wc->lpszClassName, wc->lpfnWndProc, wc->hbrBackground, wc->hIcon, wc->style);
    set_program_class(classes.back()->name.c_str());
    return atom;
}

namespace {

// The class of a window that CreateWindowExA can make, or null: a registered class by name, a
// parent that exists (a child needs one), and the default font, without which nothing can be
// shown properly.
const window_class* class_to_create(LPCSTR class_name, DWORD style, HWND parent_handle,
                                    window** parent)
{
    if (!class_name || reinterpret_cast<std::uintptr_t>(class_name) <= 0xFFFF) return nullptr;
    const window_class* cls = find_class(class_name);
    *parent = parent_handle ? window_find(parent_handle) : nullptr;
    if (!cls || (parent_handle && !*parent) || ((style & WS_CHILD) && !*parent)) return nullptr;
    if (!font_ready()) return nullptr;
    return cls;
}

// A new window in the tables, with its handle: a child of parent, or owned by parent's
// top-level window.
window* add_window(const window_class* cls, LPCSTR window_name, DWORD style, DWORD ex_style,
                   window* parent, HMENU menu)
{
    auto owned = std::make_unique<window>();
    window* w = owned.get();
    w->handle = reinterpret_cast<HWND>(WINDOW_HANDLE_BASE + 16 * ++serial);
    w->cls = cls;
    w->text = window_name ? window_name : "";
    w->style = style;
    w->ex_style = ex_style;
    if (style & WS_CHILD) {
        w->parent = parent;
        w->id = int(reinterpret_cast<std::uintptr_t>(menu));
    } else {
        w->owner = parent ? window_top_level(parent) : nullptr;
    }
    windows.push_back(std::move(owned));
    if (!w->parent) top_levels.push_back(w);
    by_handle[reinterpret_cast<std::uintptr_t>(w->handle)] = w;
    return w;
}

// The first rectangle: CW_USEDEFAULT is the parent's corner and no size for a child, and a place
// near the screen's corner at half its size for a top-level window.
void place_new_window(window* w, int x, int y, int width, int height)
{
    if (w->parent) {
        if (x == CW_USEDEFAULT) x = y = 0;
        if (width == CW_USEDEFAULT) width = height = 0;
    } else {
        host_rect screen = host_screen();
        if (x == CW_USEDEFAULT) {
            x = screen.x + 40;
            y = screen.y + 40;
        }
        if (width == CW_USEDEFAULT) {
            width = screen.width / 2;
            height = screen.height / 2;
        }
    }
    w->rect = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
}

// The tracking sizes bound a top-level window's first size as they bound every later one.
void bound_by_tracking_size(window* w)
{
    if (!window_tracks_size(w)) return;
    MINMAXINFO mm = window_minmax(w);
    int cw = std::clamp<int>(w->rect.right - w->rect.left, mm.ptMinTrackSize.x,
                             std::max(mm.ptMinTrackSize.x, mm.ptMaxTrackSize.x));
    int ch = std::clamp<int>(w->rect.bottom - w->rect.top, mm.ptMinTrackSize.y,
                             std::max(mm.ptMinTrackSize.y, mm.ptMaxTrackSize.y));
    w->rect.right = w->rect.left + cw;
    w->rect.bottom = w->rect.top + ch;
}

// What the host shows for a top-level window, from its style and owner: an owned popup without
// a caption is a menu-like popup, any other owned window a dialog, an unowned one a top-level
// window of its own.
host_window_kind host_kind(const window* w)
{
    if (!w->owner) return HOST_MAIN_WINDOW;
    if ((w->style & WS_POPUP) && (w->style & WS_CAPTION) != WS_CAPTION) return HOST_POPUP;
    return HOST_DIALOG;
}

// The class that names a top-level window to the native system: its own, or for an owned window
// that of the window at the end of its chain of owners.
const char* native_class_name(const window* w)
{
    while (w->owner) w = w->owner;
    return w->cls->name.c_str();
}

// A top-level window's surface, the size of its client area, and the host window that shows it.
bool open_host_window(window* w)
{
    RECT client = window_client_on_screen(w);
    w->pixels = std::make_unique<surface>();
    surface_resize(w->pixels.get(), client.right - client.left, client.bottom - client.top,
                   colour_to_pixel(GetSysColor(COLOR_WINDOW)));
    std::vector<std::uint32_t> icon = icon_pixels(w->cls->icon);
    std::vector<host_icon_image> larger = larger_icon_images(w->cls->icon);
    host_window_request request = {};
    request.kind = host_kind(w);
    request.title = w->text.c_str();
    request.x = client.left;
    request.y = client.top;
    request.width = w->pixels->width;
    request.height = w->pixels->height;
    request.fixed_size = !(w->style & WS_THICKFRAME) || window_fixed_size(w);
    request.icon = icon.empty() ? nullptr : icon.data();
    if (request.icon) {
        request.larger_icons = larger.data();
        request.larger_icon_count = int(larger.size());
    }
    request.owner = w->owner ? w->owner->host : 0;
    request.class_name = native_class_name(w);
    w->host = host_open_window(request);
    if (w->host) surface_lend(w->pixels.get(), host_window_pixels(w->host));
    return w->host != 0;
}

// A window made visible at its creation: a child marks itself for painting, a top-level window
// is shown as ShowWindow shows it.
void show_new_window(window* w)
{
    if (!(w->style & WS_VISIBLE)) return;
    if (w->parent) {
        invalidate(w, window_client_rect(w), true);
    } else {
        w->style &= ~DWORD(WS_VISIBLE);
        ShowWindow(w->handle, SW_SHOW);
    }
}

}   // namespace

HWND WINAPI CreateWindowExA(DWORD ex_style, LPCSTR class_name, LPCSTR window_name, DWORD style,
                            int x, int y, int width, int height, HWND parent_handle, HMENU menu,
                            HINSTANCE instance, LPVOID create_param)
{
    register_builtin_classes();
    window* parent = nullptr;
    const window_class* cls = class_to_create(class_name, style, parent_handle, &parent);
    if (!cls) return nullptr;

    window* w = add_window(cls, window_name, style, ex_style, parent, menu);
    place_new_window(w, x, y, width, height);
    if (w->parent) {
        parent->children.push_back(w);
    } else {
        bound_by_tracking_size(w);
        if (!open_host_window(w)) {
            unlink(w);
            return nullptr;
        }
    }

    // WM_CREATE may destroy the window; -1 from it destroys the window here.
    CREATESTRUCTA cs = {create_param, instance,    menu,       parent_handle, height, width, y, x,
                        LONG(style),  window_name, class_name, ex_style};
    HWND handle = w->handle;
    if (send_message(w, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        if (window_find(handle)) DestroyWindow(handle);
        return nullptr;
    }
    w = window_find(handle);
    if (!w) return nullptr;
    show_new_window(w);
    return handle;
}

BOOL WINAPI DestroyWindow(HWND handle)
{
    window* w = window_find(handle);
    if (!w || w->destroying) return FALSE;
    // Owned windows (an open menu, a message box) go first, as Windows does.
    std::vector<HWND> owned;
    for (const auto& o : windows)
        if (o->owner == w) owned.push_back(o->handle);
    for (HWND o : owned)
        if (window_find(o)) DestroyWindow(o);
    if (w->parent && window_is_visible(w)) invalidate(w->parent, w->rect, true);
    send_destroy(w);
    if ((w = window_find(handle))) unlink(w);
    return TRUE;
}

TICK_PATH BOOL WINAPI SetWindowTextA(HWND handle, LPCSTR text)
{
    window* w = window_find(handle);
    if (!w) return FALSE;
    return send_message(w, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE
                                                                                      : FALSE;
}

int WINAPI GetWindowTextA(HWND handle, LPSTR text, int max_count)
{
    window* w = window_find(handle);
    if (!w || !text || max_count <= 0) return 0;
    int n = std::min<int>(int(w->text.size()), max_count - 1);
    std::memcpy(text, w->text.data(), std::size_t(n));
    text[n] = '\0';
    return n;
}
