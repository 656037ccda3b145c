// SPDX-License-Identifier: MIT
// The menus: each window's system menu of the system's items (Restore, Move, Size, Minimize,
// Maximize, Close) with what the program inserts, the popup menus that the program makes, and the
// popup that shows either, worked with the mouse (point and click) and the keyboard (arrows,
// Enter, Escape, and an item's mnemonic, the letter that its text marks with '&', drawn
// underlined once the keyboard works the menu). Choosing an item of a system menu posts
// WM_SYSCOMMAND with its identifier to the window; of a popup menu, WM_COMMAND to the window
// that opened it.
#include "internal.h"

#include <libintl.h>

#include <algorithm>
#include <cctype>
#include <strings.h>

namespace {

// Pixels of the popup's layout at 96 dpi, scaled to the screen's when used.
constexpr int BORDER = 3;         // the raised frame
constexpr int ITEM_PADDING = 2;   // above and below an item's text
constexpr int SEPARATOR_HEIGHT = 9;
constexpr int LEFT_MARGIN = 18;   // where a check mark would be
constexpr int RIGHT_MARGIN = 18;
constexpr int SHORTCUT_GAP = 24;   // between a label and its shortcut
constexpr int LINE = 1;            // the edges' and the separator's lines

HWND popup;             // the open popup, or null
int highlighted = -1;   // the item under the pointer or the arrow keys
// The mnemonics are underlined, as Windows shows its keyboard cues: in a menu opened from the
// keyboard, or once a key is pressed in it.
bool keyboard_cues;
menu* shown;            // the menu that the popup shows
bool shown_is_system;   // ... is a system menu: its items are system commands

// The popup menus that the program made, alive until DestroyMenu. Their handles are even, a
// system menu's odd (its window's handle + 1).
constexpr std::uintptr_t POPUP_MENU_BASE = 0x40000;
std::vector<std::unique_ptr<menu>> popup_menus;   // a destroyed one's entry is null

std::unique_ptr<menu> default_menu(window* owner)
{
    auto m = std::make_unique<menu>();
    m->owner = owner;
    // In the language of the program's text domain, as a system's own menu speaks the user's.
    // TRANSLATORS: the window's system menu; after the tab, the key that closes the window.
    m->items = {
        menu_item_of(gettext("&Restore"), SC_RESTORE, 0),
        menu_item_of(gettext("&Move"), SC_MOVE, 0),
        menu_item_of(gettext("&Size"), SC_SIZE, 0),
        menu_item_of(gettext("Mi&nimize"), SC_MINIMIZE, 0),
        menu_item_of(gettext("Ma&ximize"), SC_MAXIMIZE, 0),
        menu_item_of("", 0, MF_SEPARATOR),
        menu_item_of(gettext("&Close\tAlt+F4"), SC_CLOSE, 0),
    };
    return m;
}

// Window handles are multiples of 16, so the low bit is free to mark a menu: window 0x10010 has
// menu 0x10011. menu_find reverses this.
HMENU handle_of(window* w)
{
    return reinterpret_cast<HMENU>(reinterpret_cast<std::uintptr_t>(w->handle) + 1);
}

std::string label_of(const menu_item& item)
{
    // Without a tab, find gives npos and substr returns the whole text.
    return item.text.substr(0, item.text.find('\t'));
}

std::string shortcut_of(const menu_item& item)
{
    std::size_t tab = item.text.find('\t');
    return tab == std::string::npos ? std::string() : item.text.substr(tab + 1);
}

window* popup_window()
{
    return popup ? window_find(popup) : nullptr;
}

menu* popup_menu()
{
    return popup_window() ? shown : nullptr;
}

menu* created_menu(HMENU handle)
{
    std::uintptr_t v = reinterpret_cast<std::uintptr_t>(handle);
    if (v < POPUP_MENU_BASE || (v & 1)) return nullptr;
    std::size_t index = (v - POPUP_MENU_BASE) / 2;
    return index < popup_menus.size() ? popup_menus[index].get() : nullptr;
}


// Each item's rectangle in the popup's client area, and the popup's client size.
std::vector<RECT> layout(const menu& m, SIZE* size)
{
    // The widest label and the widest shortcut are found separately, so that the shortcuts line up
    // in a column of their own.
    int label = 0, shortcut = 0;
    for (const menu_item& item : m.items) {
        std::string l = label_of(item), s = shortcut_of(item);
        label = std::max(label, font_text_width(l.c_str(), int(l.size())));
        shortcut = std::max(shortcut, font_text_width(s.c_str(), int(s.size())));
    }
    const int border = dpi_scale(BORDER);
    // At 96 dpi, with a label of 60 and a shortcut of 40: 3 + 18 + 60 + 24 + 40 + 18 + 3 = 166.
    // Without any shortcut the gap goes too.
    int width = border + dpi_scale(LEFT_MARGIN) + label +
        (shortcut ? dpi_scale(SHORTCUT_GAP) + shortcut : 0) + dpi_scale(RIGHT_MARGIN) + border;
    int item_height = font_get_metrics().height + 2 * dpi_scale(ITEM_PADDING);
    std::vector<RECT> rects;
    // With a font 13 high at 96 dpi an item takes 17, so the seven default items end at 3 + 6 * 17
    // + 9 = 114 and the popup is 117 high.
    int y = border;
    for (const menu_item& item : m.items) {
        int h = (item.flags & MF_SEPARATOR) ? dpi_scale(SEPARATOR_HEIGHT) : item_height;
        rects.push_back(RECT{border, y, width - border, y + h});
        y += h;
    }
    *size = SIZE{width, y + border};
    return rects;
}

// Uses the same layout as paint, so a hit agrees with what is drawn. The frame and separators give
// -1; greyed items are still returned, and choose refuses them.
int item_at(const menu& m, int x, int y)
{
    SIZE size;
    std::vector<RECT> rects = layout(m, &size);
    for (std::size_t i = 0; i < rects.size(); ++i)
        if (rect_contains(rects[i], x, y) && !(m.items[i].flags & MF_SEPARATOR)) return int(i);
    return -1;
}

void set_highlight(int index)
{
    // Without this, every mouse move within one item would repaint the popup.
    if (index == highlighted) return;
    highlighted = index;
    if (window* p = popup_window()) invalidate(p, window_client_rect(p), true);
}

void step_highlight(const menu& m, int direction)
{
    int n = int(m.items.size());
    if (n == 0) return;
    int i = highlighted;
    // At most one round, so a menu of nothing but separators ends the loop with the highlight
    // unchanged.
    for (int tries = 0; tries < n; ++tries) {
        // Adding n keeps the remainder from going negative: of 7 items, up from 0 gives (0 - 1 +
        // 7) % 7 = 6. With no highlight, down starts at the first item and up at the last.
        i = i < 0 ? (direction > 0 ? 0 : n - 1) : (i + direction + n) % n;
        if (!(m.items[std::size_t(i)].flags & MF_SEPARATOR)) {
            set_highlight(i);
            return;
        }
    }
}

// Opens m for owner as a popup with its top-left corner at (x, y) on the screen, kept on it.
bool open_menu(menu* m, window* owner, int x, int y, bool from_keyboard, bool system)
{
    close_popup_menu();
    if (!font_ready()) return false;
    SIZE size;
    layout(*m, &size);
    int width = size.cx, height = size.cy;
    host_rect screen = host_screen();
    x = std::clamp(x, screen.x, std::max(screen.x, screen.x + screen.width - width));
    y = std::clamp(y, screen.y, std::max(screen.y, screen.y + screen.height - height));
    HWND p = CreateWindowExA(0, MENU_CLASS, "", WS_POPUP, x, y, width, height, owner->handle,
                             nullptr, nullptr, nullptr);
    if (!p) return false;
    popup = p;
    shown = m;
    shown_is_system = system;
    highlighted = -1;
    keyboard_cues = from_keyboard;
    if (from_keyboard) step_highlight(*m, 1);
    ShowWindow(p, SW_SHOW);
    return true;
}

bool item_grayed(const menu& m, const menu_item& item)
{
    if (&m != shown || !shown_is_system) return (item.flags & (MF_GRAYED | MF_DISABLED)) != 0;
    return menu_item_grayed(m.owner, item);
}

void choose(int index)
{
    menu* m = popup_menu();
    if (!m || index < 0 || index >= int(m->items.size())) return;
    const menu_item& item = m->items[std::size_t(index)];
    if ((item.flags & MF_SEPARATOR) || item_grayed(*m, item)) return;
    HWND owner = m->owner->handle;
    UINT_PTR id = item.id;
    bool system = shown_is_system;
    close_popup_menu();
    PostMessageA(owner, system ? WM_SYSCOMMAND : WM_COMMAND, id, 0);
}

// The item whose mnemonic is the key's letter or digit: chosen where it is the only one; where
// several share the letter, the next of them after the highlighted one is highlighted instead.
void press_mnemonic(const menu& m, WPARAM key)
{
    std::vector<int> matching;
    for (std::size_t i = 0; i < m.items.size(); ++i) {
        const menu_item& item = m.items[i];
        if (item.mnemonic < item.text.size() &&
            WPARAM(std::toupper(static_cast<unsigned char>(item.text[item.mnemonic]))) == key)
            matching.push_back(int(i));
    }
    if (matching.empty()) return;
    if (matching.size() == 1) {
        set_highlight(matching[0]);
        choose(matching[0]);
        return;
    }
    auto next = std::upper_bound(matching.begin(), matching.end(), highlighted);
    set_highlight(next == matching.end() ? matching[0] : *next);
}

void draw_text(HDC dc, int x, int y, const std::string& s, COLORREF colour)
{
    SetTextColor(dc, colour);
    TextOutA(dc, x, y, s.c_str(), int(s.size()));
}

// The underline of the mnemonic of label drawn at (x, y): under its letter's advance, one line
// below the baseline.
void draw_mnemonic(device_context* d, int x, int y, const std::string& label, std::size_t mnemonic,
                   COLORREF colour)
{
    if (mnemonic >= label.size()) return;
    const int left = x + font_text_width(label.c_str(), int(mnemonic));
    // The letter's whole UTF-8 character: its first byte and the continuation bytes after it.
    std::size_t end = mnemonic + 1;
    while (end < label.size() && (static_cast<unsigned char>(label[end]) & 0xC0) == 0x80) ++end;
    const int width = font_text_width(label.c_str() + mnemonic, int(end - mnemonic));
    const int top = y + font_get_metrics().ascent + dpi_scale(LINE);
    dc_fill(d, RECT{left, top, left + width, top + dpi_scale(LINE)}, colour_to_pixel(colour));
}

void paint(window* p, HDC dc)
{
    menu* m = popup_menu();
    if (!m) return;
    SIZE size;
    std::vector<RECT> rects = layout(*m, &size);
    device_context* d = dc_find(dc);
    std::uint32_t light = colour_to_pixel(GetSysColor(COLOR_BTNHIGHLIGHT));
    std::uint32_t shadow = colour_to_pixel(GetSysColor(COLOR_BTNSHADOW));
    RECT client = window_client_rect(p);
    const int n = dpi_scale(LINE);   // each edge line's width
    const int right = client.right, bottom = client.bottom;
    dc_fill(d, client, colour_to_pixel(GetSysColor(COLOR_MENU)));
    dc_fill(d, RECT{0, 0, right, n}, light);
    dc_fill(d, RECT{0, 0, n, bottom}, light);
    dc_fill(d, RECT{0, bottom - n, right, bottom}, 0);
    dc_fill(d, RECT{right - n, 0, right, bottom}, 0);
    dc_fill(d, RECT{n, bottom - 2 * n, right - n, bottom - n}, shadow);
    dc_fill(d, RECT{right - 2 * n, n, right - n, bottom - n}, shadow);
    SetBkMode(dc, TRANSPARENT);
    int text_top = dpi_scale(ITEM_PADDING);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const menu_item& item = m->items[i];
        const RECT& r = rects[i];
        if (item.flags & MF_SEPARATOR) {
            int mid = (r.top + r.bottom) / 2;
            dc_fill(d, RECT{r.left + n, mid - n, r.right - n, mid}, shadow);
            dc_fill(d, RECT{r.left + n, mid, r.right - n, mid + n}, light);
            continue;
        }
        bool grayed = item_grayed(*m, item);
        bool lit = int(i) == highlighted;
        if (lit) dc_fill(d, r, colour_to_pixel(GetSysColor(COLOR_HIGHLIGHT)));
        std::string label = label_of(item), shortcut = shortcut_of(item);
        int x = r.left + dpi_scale(LEFT_MARGIN), y = r.top + text_top;
        int sx = r.right - dpi_scale(RIGHT_MARGIN) -
            font_text_width(shortcut.c_str(), int(shortcut.size()));
        COLORREF ink = GetSysColor(lit ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
        if (grayed) {
            // Greyed text is engraved: a light copy one line down and right, grey on top.
            if (!lit) {
                draw_text(dc, x + n, y + n, label, GetSysColor(COLOR_BTNHIGHLIGHT));
                draw_text(dc, sx + n, y + n, shortcut, GetSysColor(COLOR_BTNHIGHLIGHT));
                if (keyboard_cues)
                    draw_mnemonic(d, x + n, y + n, label, item.mnemonic,
                                  GetSysColor(COLOR_BTNHIGHLIGHT));
            }
            ink = GetSysColor(COLOR_GRAYTEXT);
        }
        draw_text(dc, x, y, label, ink);
        draw_text(dc, sx, y, shortcut, ink);
        if (keyboard_cues) draw_mnemonic(d, x, y, label, item.mnemonic, ink);
    }
}

}   // namespace

menu_item menu_item_of(const char* text, UINT_PTR id, UINT flags)
{
    menu_item item;
    item.id = id;
    item.flags = flags;
    for (const char* p = text; *p; ++p) {
        if (*p == '&' && p[1] != '\0') {
            ++p;
            if (*p != '&' && item.mnemonic == std::string::npos) item.mnemonic = item.text.size();
        }
        item.text += *p;
    }
    return item;
}

// Worked out afresh for each painting and each choice, so no stored state has to follow the
// window's. Flags given at insertion come first; an inserted item with another identifier is
// otherwise enabled.
bool menu_item_grayed(window* w, const menu_item& item)
{
    if (item.flags & (MF_GRAYED | MF_DISABLED)) return true;
    switch (item.id) {
        case SC_RESTORE:
            return !w->minimized;
        case SC_MOVE:
            return false;
        case SC_SIZE:
            // window_fixed_size may send WM_GETMINMAXINFO, so painting the menu can run the
            // owner's window procedure.
            return w->minimized || window_fixed_size(w);
        case SC_MINIMIZE:
            return w->minimized || !(w->style & WS_MINIMIZEBOX);
        case SC_MAXIMIZE:
            return !(w->style & WS_MAXIMIZEBOX);
        default:
            return false;
    }
}

menu* menu_find(HMENU handle)
{
    std::uintptr_t v = reinterpret_cast<std::uintptr_t>(handle);
    if (!(v & 1)) return created_menu(handle);
    window* w = window_find(reinterpret_cast<HWND>(v - 1));
    return w ? w->system_menu.get() : nullptr;
}

window* popup_menu_window()
{
    return popup_window();
}

void close_popup_menu()
{
    HWND p = popup;
    popup = nullptr;
    shown = nullptr;
    highlighted = -1;
    keyboard_cues = false;
    if (p && window_find(p)) DestroyWindow(p);
}

void popup_menus_reset()
{
    popup_menus.clear();
}

bool popup_menu_items(HMENU handle, std::vector<menu_item>* items)
{
    menu* m = created_menu(handle);
    if (!m) return false;
    *items = m->items;
    return true;
}

void open_system_menu(window* w, int x, int y, bool from_keyboard)
{
    if (!w->system_menu) w->system_menu = default_menu(w);
    open_menu(w->system_menu.get(), w, x, y, from_keyboard, true);
}

bool popup_item_point(const char* text, int* x, int* y)
{
    menu* m = popup_menu();
    window* p = popup_window();
    if (!m || !p || !text) return false;
    SIZE size;
    std::vector<RECT> rects = layout(*m, &size);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        // Compared without the shortcut and with case: "Close" finds "Close\tAlt+F4". When nothing
        // matches, x and y are left as they were.
        if ((m->items[i].flags & MF_SEPARATOR) || label_of(m->items[i]) != text) continue;
        RECT client = window_client_on_screen(p);
        *x = client.left + (rects[i].left + rects[i].right) / 2;
        *y = client.top + (rects[i].top + rects[i].bottom) / 2;
        return true;
    }
    return false;
}

HMENU WINAPI GetSystemMenu(HWND handle, BOOL revert)
{
    window* w = window_find(handle);
    if (!w || w->parent) return nullptr;
    if (revert) {
        // The next request or opening builds the default menu again, without the inserted items.
        w->system_menu.reset();
        return nullptr;
    }
    if (!w->system_menu) w->system_menu = default_menu(w);
    return handle_of(w);
}

BOOL WINAPI InsertMenuA(HMENU handle, UINT position, UINT flags, UINT_PTR id, LPCSTR text)
{
    menu* m = menu_find(handle);
    if (!m) return FALSE;
    const UINT kept = flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED);
    if (!(flags & MF_SEPARATOR) && !text) return FALSE;
    const menu_item item =
        flags & MF_SEPARATOR ? menu_item_of("", 0, kept) : menu_item_of(text, id, kept);
    std::size_t at = m->items.size();
    if (flags & MF_BYPOSITION) {
        if (position < at) at = position;   // past the end, or -1: appended
    } else {
        auto it = std::find_if(m->items.begin(), m->items.end(),
                               [&](const menu_item& i) { return i.id == position; });
        if (it == m->items.end()) return FALSE;
        at = std::size_t(it - m->items.begin());
    }
    m->items.insert(m->items.begin() + std::ptrdiff_t(at), item);
    if (popup_menu() == m)
        if (window* p = popup_window()) invalidate(p, window_client_rect(p), true);
    return TRUE;
}

HMENU WINAPI CreatePopupMenu(void)
{
    popup_menus.push_back(std::make_unique<menu>());
    return reinterpret_cast<HMENU>(POPUP_MENU_BASE + 2 * (popup_menus.size() - 1));
}

BOOL WINAPI AppendMenuA(HMENU handle, UINT flags, UINT_PTR id, LPCSTR text)
{
    return InsertMenuA(handle, UINT(-1), flags | MF_BYPOSITION, id, text);
}

BOOL WINAPI DestroyMenu(HMENU handle)
{
    menu* m = created_menu(handle);
    if (!m) return FALSE;
    if (shown == m) close_popup_menu();
    popup_menus[(reinterpret_cast<std::uintptr_t>(handle) - POPUP_MENU_BASE) / 2].reset();
    return TRUE;
}

BOOL WINAPI TrackPopupMenu(HMENU handle, UINT flags, int x, int y, int, HWND owner_handle,
                           const RECT*)
{
    menu* m = created_menu(handle);
    window* owner = window_find(owner_handle);
    if (!m || !owner) return FALSE;
    if (status_icon_takes_menu(owner, *m)) return flags & TPM_RETURNCMD ? FALSE : TRUE;
    if (flags & TPM_RETURNCMD) return FALSE;
    m->owner = window_top_level(owner);
    if (flags & TPM_BOTTOMALIGN) {
        SIZE size;
        layout(*m, &size);
        y -= size.cy;
    }
    return open_menu(m, m->owner, x, y, false, false) ? TRUE : FALSE;
}

LRESULT CALLBACK menu_popup_proc(HWND handle, UINT message, WPARAM wparam, LPARAM lparam)
{
    window* p = window_find(handle);
    menu* m = popup_menu();
    if (!p) return 0;
    int x = short(lparam & 0xFFFF), y = short((lparam >> 16) & 0xFFFF);
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(handle, &ps);
            paint(p, dc);
            EndPaint(handle, &ps);
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;
        case WM_MOUSEMOVE:
            if (m) set_highlight(item_at(*m, x, y));
            return 0;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
            if (!rect_contains(window_client_rect(p), x, y)) close_popup_menu();
            return 0;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
            if (m) choose(item_at(*m, x, y));
            return 0;
        case WM_KEYDOWN:
            if (!m) return 0;
            if (!keyboard_cues) {
                keyboard_cues = true;
                invalidate(p, window_client_rect(p), true);
            }
            if ((wparam >= 'A' && wparam <= 'Z') || (wparam >= '0' && wparam <= '9'))
                press_mnemonic(*m, wparam);
            else if (wparam == VK_UP)
                step_highlight(*m, -1);
            else if (wparam == VK_DOWN)
                step_highlight(*m, 1);
            else if (wparam == VK_RETURN)
                choose(highlighted);
            else if (wparam == VK_ESCAPE || wparam == VK_LEFT || wparam == VK_RIGHT)
                close_popup_menu();
            return 0;
        case WM_SYSKEYDOWN:
            close_popup_menu();
            return 0;
        case WM_CONTEXTMENU:
            return 0;
        case WM_DESTROY:
            if (popup == handle) {
                popup = nullptr;
                shown = nullptr;
                highlighted = -1;
            }
            return 0;
        default:
            return DefWindowProcA(handle, message, wparam, lparam);
    }
}
