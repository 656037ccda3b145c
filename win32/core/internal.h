// SPDX-License-Identifier: MIT
// The layer's own view of its state: windows, device contexts, GDI objects, surfaces and the
// helpers that the USER and GDI functions share. Never seen by the program.
#pragma once

#include <layer_view.h>
#include <windows.h>

#include "host.h"

#include <cstdint>
#include <cwchar>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// --- rectangles ----------------------------------------------------------------------------------

inline bool rect_empty(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}
inline RECT rect_intersect(const RECT& a, const RECT& b)
{
    RECT r = {a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
              a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
    if (rect_empty(r)) return RECT{0, 0, 0, 0};
    return r;
}
// An empty side is ignored.
inline RECT rect_union(const RECT& a, const RECT& b)
{
    if (rect_empty(a)) return b;
    if (rect_empty(b)) return a;
    return RECT{a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
                a.right > b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom};
}
inline RECT rect_offset(const RECT& r, int dx, int dy)
{
    return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}
inline bool rect_contains(const RECT& r, int x, int y)
{
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// --- dots per inch ---------------------------------------------------------------------------------

// The screen's dots per inch as the host tells it: 96 at 100 %.
int layer_dpi();
// The class that the program registered, which names its own settings (host_dpi): the first
// name given is kept, valid while the class is; null forgets it.
void set_program_class(const char* name);
// A length of the layer's own, in pixels at 96 dpi, at the screen's dpi: MulDiv(pixels, dpi, 96).
int dpi_scale(int pixels);

// --- surfaces --------------------------------------------------------------------------------------

// Pixels 0x00RRGGBB, row y starting at index y * width: the surface's own memory, or memory
// that the host lends for a window so that presenting it copies nothing.
struct surface {
    int width = 0;
    int height = 0;
    std::uint32_t* pixels = nullptr;   // own.data(), or the host's
    std::vector<std::uint32_t> own;
};
// The surface at a new size, in memory of its own, what fits of its pixels kept, the rest fill.
void surface_resize(surface* s, int width, int height, std::uint32_t fill);
// Sets count pixels from p on to pixel. The C library's wide-character fill is one made for
// 32-bit units, as fast as its memset; a wide character is 32 bits here.
static_assert(sizeof(wchar_t) == sizeof(std::uint32_t), "a wide character is a pixel's size");
inline void fill_pixels(std::uint32_t* p, int count, std::uint32_t pixel)
{
    if (count > 0)
        std::wmemset(reinterpret_cast<wchar_t*>(p), static_cast<wchar_t>(pixel),
                     std::size_t(count));
}
// The surface's pixels move into lent (width * height pixels, or null: they stay where they are),
// and its own memory is freed.
void surface_lend(surface* s, std::uint32_t* lent);
inline std::uint32_t colour_to_pixel(COLORREF c)
{
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline COLORREF pixel_to_colour(std::uint32_t p)
{
    return colour_to_pixel(p);
}
// Fills area (surface coordinates) clipped to clip, except the parts covered by holes.
void fill_surface(surface* s, RECT area, const RECT& clip, std::uint32_t pixel,
                  const std::vector<RECT>& holes = {});

// --- GDI objects -----------------------------------------------------------------------------------

struct device_context;

struct gdi_object {
    gdi_kind kind;
    COLORREF colour = 0;                       // pens and brushes
    int width = 1;                             // pens
    RECT region = {};                          // regions
    std::unique_ptr<device_context> dc;        // device contexts
    int bitmap_width = 0, bitmap_height = 0;   // bitmaps: 32 bits a pixel, rows top down
    std::vector<std::uint32_t> bits;
};

HGDIOBJ gdi_add(std::unique_ptr<gdi_object> object);
gdi_object* gdi_find(HGDIOBJ handle, gdi_kind kind);
void gdi_remove(HGDIOBJ handle);
// A device context object deleted before, to be made anew by dc_create; null when none.
std::unique_ptr<gdi_object> gdi_spare_dc();
int gdi_live_count(gdi_kind kind);
HPEN stock_black_pen();
HBRUSH stock_white_brush();
// A brush's colour; brush may be a system colour index + 1 as classes give it. False if invalid.
bool brush_colour(HBRUSH brush, COLORREF* colour);
void gdi_reset();   // every object freed, counts back to zero
void gdi_for_each_dc(const std::function<void(HDC, device_context*)>& visit);

// --- device contexts -------------------------------------------------------------------------------

struct window;

struct dc_state {
    HPEN pen;
    std::uint32_t pen_pixel;   // the pen's colour as a pixel: pens never change, and one that is
                               // selected cannot be deleted
    HBRUSH brush;
    int bk_mode;
    COLORREF text_colour;
    COLORREF bk_colour;
    POINT position;
};

enum dc_kind {
    DC_WINDOW,   // GetDC: released with ReleaseDC
    DC_PAINT,    // BeginPaint: ended with EndPaint
    DC_MEMORY,   // a memory surface's own
    DC_SCREEN,   // GetDC of no window: measures, draws nothing
};

struct device_context {
    surface* target = nullptr;
    int origin_x = 0, origin_y = 0;   // where the DC's (0, 0) falls on the surface
    RECT clip = {};                   // surface coordinates
    dc_state state = {};
    std::vector<dc_state> saved;
    window* owner = nullptr;   // null for a memory surface
    dc_kind kind = DC_MEMORY;
    RECT touched = {};   // surface area drawn on since the DC was made
};

HDC dc_create(dc_kind kind, surface* target, window* owner, int origin_x, int origin_y,
              const RECT& clip);
device_context* dc_find(HDC dc);
void dc_destroy(HDC dc);
void dc_release_window(window* w);   // frees every device context on w
// Where the DC may draw now: its clip within its surface's present size.
RECT dc_clip(const device_context* dc);
// Marks area (surface coordinates, already clipped) as drawn on.
inline void dc_touch(device_context* dc, const RECT& area)
{
    if (!rect_empty(area)) dc->touched = rect_union(dc->touched, area);
}
// Fills rect (DC coordinates) with a pixel, clipped to the DC, leaving the holes alone.
void dc_fill(device_context* dc, const RECT& rect, std::uint32_t pixel,
             const std::vector<RECT>& holes = {});

// --- text ------------------------------------------------------------------------------------------

// The default font, loaded on first use. False, after one message on standard error, when no
// face can be found or loaded.
bool font_ready();
struct font_metrics {
    int height, ascent, descent, average_width, max_width;
};
const font_metrics& font_get_metrics();
int font_text_width(const char* text, int length);
// Which loading of the font is in use: 1 for the first, one more for each load after a release;
// 0 while none is loaded. Widths measured with one loading hold while it is in use.
long font_generation();
// The columns that text drawn at x = 0 may change: from *left (0, or less where ink reaches left
// of the first cell) to *right (the end of the last cell, or beyond where ink reaches further).
void font_text_extent(const char* text, int length, int* left, int* right);
// Draws text with its top-left corner at (x, y) in DC coordinates, in the DC's text colour,
// anti-aliased; OPAQUE fills the text's cell with the background colour first.
void font_draw_text(device_context* dc, int x, int y, const char* text, int length);
void font_release();   // frees the face, the glyph cache and fontconfig's caches
// For the benchmark and tests: how many glyphs were rasterised since start.
long font_glyphs_rendered();
long font_missing_glyphs();   // characters that no face found has, since start

// --- windows ---------------------------------------------------------------------------------------

struct menu_item {
    std::string text;   // the label as shown; a tab separates a shortcut shown on the right
    UINT_PTR id = 0;
    UINT flags = 0;   // MF_SEPARATOR, MF_GRAYED
    // The mnemonic: where in text the letter after a '&' of the item's given text lies (drawn
    // underlined, and the key that chooses the item), or std::string::npos where it has none.
    std::size_t mnemonic = std::string::npos;
};

// A menu item of the given text, as InsertMenuA takes it: "&x" marks x as the mnemonic (the
// first such mark counts) and "&&" stands for a '&'; both are shown without the mark.
menu_item menu_item_of(const char* text, UINT_PTR id, UINT flags);

struct menu {
    std::vector<menu_item> items;
    window* owner = nullptr;
};

struct window_class {
    std::string name;
    WNDPROC proc;
    HBRUSH background;
    HICON icon;
    UINT style;
};

struct window {
    HWND handle;
    const window_class* cls;
    std::string text;
    // The default font's width of text as the font of loading text_width_font measured it; 0
    // for none measured since text was set.
    int text_width = 0;
    long text_width_font = 0;
    DWORD style = 0;
    DWORD ex_style = 0;
    int id = 0;   // control identifier
    window* parent = nullptr;
    window* owner = nullptr;
    std::vector<window*> children;   // in creation order
    RECT rect = {};                  // frame rectangle: screen (top-level) or parent's client
    bool enabled = true;
    bool minimized = false;   // as the program sees it (WS_MINIMIZE), asked for or reported
    bool iconic = false;      // top-level: the host reports it iconified, so nobody sees it
    bool obscured = false;    // top-level: other windows cover all of it
    bool destroying = false;

    // Painting: the part of the client area that needs painting, in client coordinates.
    RECT update = {};
    bool erase_pending = false;

    // Top-level windows only.
    std::unique_ptr<surface> pixels;
    host_window host = 0;
    RECT unpresented = {};   // surface area drawn but not yet presented
    std::unique_ptr<menu> system_menu;
};

window* window_find(HWND handle);
window* window_top_level(window* w);
bool window_is_visible(const window* w);   // it and every ancestor have WS_VISIBLE
// The non-client frame of a top-level window of this style: border and caption, in pixels.
int frame_border(DWORD style);
int frame_caption(DWORD style);
RECT window_client_on_screen(const window* w);   // top-level: client area on the screen
RECT window_client_rect(const window* w);        // (0, 0, width, height)
// Where w's client (0, 0) lies on its top-level window's surface.
POINT window_surface_origin(const window* w);
// w's client area on its surface, clipped to every ancestor's client area.
RECT window_surface_clip(const window* w);
const std::vector<std::unique_ptr<window>>& window_list();   // creation order
// The windows without a parent, in creation order: the loop looks at them at every turn, and
// need not read every control's record to find them.
const std::vector<window*>& top_level_windows();
void windows_reset();
LRESULT send_message(window* w, UINT message, WPARAM wparam, LPARAM lparam);
// The tracking sizes that w's procedure reports (WM_GETMINMAXINFO).
MINMAXINFO window_minmax(window* w);
bool window_fixed_size(window* w);
// Whether w's size is bound by its tracking sizes: a sizing frame, or an overlapped window.
bool window_tracks_size(const window* w);
void windows_free_destroyed();   // frees the memory of windows destroyed so far
void window_enable(window* w, bool enabled);
// The host moved a top-level window: its client area now begins at (x, y) on the screen.
void window_moved_by_host(window* w, int x, int y);
bool is_desktop(HWND handle);

// Built-in classes.
extern const char* const MENU_CLASS;     // the popup menu
extern const char* const DIALOG_CLASS;   // the message box
extern const char* const BUTTON_CLASS;
void register_builtin_classes();
LRESULT CALLBACK static_control_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK button_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK menu_popup_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK message_box_proc(HWND, UINT, WPARAM, LPARAM);

// --- painting ----------------------------------------------------------------------------------------

// Adds area (client coordinates of w) to w's update rectangle, and to its children's unless w
// clips them; nothing for a hidden window.
void invalidate(window* w, const RECT& area, bool erase);
// All of w and of every window within it, whatever clips what.
void invalidate_tree(window* w, bool erase);
// Erases w (and, when all is set, its children) at once, as ShowWindow does.
void erase_now(window* w, bool all);
// A window going away: its update rectangle counts no more.
void painting_forget(window* w);
void painting_reset();
// The first visible window that needs painting, parents before children; null when none.
window* next_window_to_paint();
// Whether anyone can see the top-level window top, as the host reports it: neither iconified
// nor covered. Being minimised is not enough: where nothing iconifies the window (no window
// manager), it stays on the screen. An unseen window keeps its update rectangles and unpresented
// area, and is neither painted nor presented.
inline bool window_seen(const window* top)
{
    return !top->iconic && !top->obscured;
}
// The top-level window top was minimised or covered, or is seen again: when it is, what became
// due meanwhile is painted, and the whole of it presented anew.
void window_seen_changed(window* top);
// Puts every top-level window's unpresented area on the screen.
void present_all();
void present_window(window* w);
// Fills w's client background with its class brush, leaving its visible children alone.
bool erase_background(window* w, HDC dc);

// --- messages ----------------------------------------------------------------------------------------

void post_input(window* w, UINT message, WPARAM wparam, LPARAM lparam);
void messages_reset();
void timers_remove_window(window* w);
// The top-level window top is seen again: its timers and its children's are due at once, so that
// what it shows is brought up to now before it is presented (while nobody could see it, its
// program may have slowed them).
void timers_due_when_seen(window* top);
void messages_remove_window(window* w);
std::int64_t now_ms();
bool key_shift_down();   // Shift was down with the key message last taken
// One pass of the wait: presents, waits on the host until the next timer, and takes in what
// the host reports. Used by GetMessageA.
void wait_for_host();

// --- menus -------------------------------------------------------------------------------------------

// Opens w's system menu as a popup with its top-left corner at (x, y) on the screen; from the
// keyboard, its first item is highlighted.
void open_system_menu(window* w, int x, int y, bool from_keyboard);
// Whether the item cannot be chosen now: greyed by the program, or a system item that does not
// apply to w (Restore of a window that is not minimised, Size of a fixed size, ...).
bool menu_item_grayed(window* w, const menu_item& item);
void close_popup_menu();
window* popup_menu_window();
// The item of the open popup whose label is text: its centre on the screen. False when none.
bool popup_item_point(const char* text, int* x, int* y);
menu* menu_find(HMENU menu);
// The items of a menu that CreatePopupMenu made; false for any other handle.
bool popup_menu_items(HMENU menu, std::vector<menu_item>* items);
void popup_menus_reset();   // every popup menu destroyed

// --- the status icon (notify_icon.cpp) ---------------------------------------------------------------

// TrackPopupMenu asks first: while the layer collects the status icon's menu for a panel that
// shows it itself, the menu's items are taken for it (true), and nothing is opened.
bool status_icon_takes_menu(window* owner, const menu& m);
// What the program changed of the icon goes to the host, once, before the layer waits.
void status_icon_flush();
// The host's status-icon and notice events, as the owner's callback messages.
void status_icon_take_event(const host_event& e);
void status_icon_forget_window(window* w);   // its icon goes with it
void status_icon_reset();
// The pixels of an icon: the images of a resource icon, or the one of an icon that
// CreateIconIndirect made; none for an unknown handle.
std::vector<host_icon_image> icon_images(HICON icon);
void icons_reset();   // every icon that CreateIconIndirect made destroyed
