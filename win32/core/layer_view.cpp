// SPDX-License-Identifier: MIT
// The layer's view door: its windows, menus and GDI objects as hosts and tests see them.
#include "internal.h"

namespace {

// A failed lookup never gets here: the callers check both pointers first, so w and info are used
// unchecked.
void describe(const window* w, layer_window_info* info)
{
    info->handle = w->handle;
    info->class_name = w->cls->name.c_str();
    info->text = w->text.c_str();
    info->style = w->style;
    GetWindowRect(w->handle, &info->rect);
    const window* top = window_top_level(const_cast<window*>(w));
    if (w->parent) {
        // A child's client area is moved to the screen through its top-level window: with that
        // window's client corner at (100, 80) and an origin of (12, 30), a client rectangle
        // starting at (0, 0) lands at (112, 110).
        POINT origin = window_surface_origin(w);
        RECT top_client = window_client_on_screen(top);
        RECT client = window_client_rect(w);
        info->client = rect_offset(client, top_client.left + origin.x, top_client.top + origin.y);
    } else {
        info->client = window_client_on_screen(w);
    }
    info->parent = w->parent ? w->parent->handle : nullptr;
    info->owner = w->owner ? w->owner->handle : nullptr;
    info->visible = window_is_visible(w);
    info->menu = w->cls->name == MENU_CLASS;
    info->message_box = w->cls->name == DIALOG_CLASS;
    // The host window is the top-level window's, so a child reports the one it is shown in.
    info->host_window = top ? top->host : 0;
}

}   // namespace

int layer_window_count()
{
    return int(window_list().size());
}

bool layer_window_at(int index, layer_window_info* info)
{
    const auto& list = window_list();
    // On false, info is left as it was.
    if (!info || index < 0 || index >= int(list.size())) return false;
    describe(list[std::size_t(index)].get(), info);
    return true;
}

TICK_PATH HWND layer_window_of_host(int host)
{
    for (window* w : top_level_windows())
        if (w->host == host) return w->handle;
    return nullptr;
}

bool layer_window_of(HWND handle, layer_window_info* info)
{
    const window* w = window_find(handle);
    if (!w || !info) return false;
    describe(w, info);
    return true;
}

int layer_system_menu_item_count(HWND handle)
{
    window* w = window_find(handle);
    // system_menu is read only once GetSystemMenu has returned a menu; without one the count is 0.
    if (!w || !GetSystemMenu(handle, FALSE)) return 0;
    return int(w->system_menu->items.size());
}

bool layer_system_menu_item(HWND handle, int index, layer_menu_item_info* item)
{
    window* w = window_find(handle);
    // The count is 0 where there is no system menu, so this test also keeps system_menu from being
    // read when absent.
    if (!w || !item || index < 0 || index >= layer_system_menu_item_count(handle)) return false;
    const menu_item& m = w->system_menu->items[std::size_t(index)];
    item->text = m.text.c_str();
    // mnemonic is an index into the text; one at or past the end means none. In "Close", 0 gives
    // 'C' and 5 gives '\0'.
    item->mnemonic = m.mnemonic < m.text.size() ? m.text[m.mnemonic] : '\0';
    item->id = m.id;
    item->separator = (m.flags & MF_SEPARATOR) != 0;
    item->grayed = !item->separator && menu_item_grayed(w, m);
    return true;
}

HWND layer_popup_menu()
{
    window* p = popup_menu_window();
    return p ? p->handle : nullptr;
}

bool layer_popup_item_point(const char* text, POINT* screen)
{
    int x, y;
    // x and y hold nothing until the call succeeds, so screen is written only after it.
    if (!screen || !popup_item_point(text, &x, &y)) return false;
    *screen = POINT{x, y};
    return true;
}

int layer_live_gdi_objects(gdi_kind kind)
{
    return kind >= 0 && kind < GDI_KIND_COUNT ? gdi_live_count(kind) : 0;
}

int layer_live_gdi_objects()
{
    int n = 0;
    for (int k = 0; k < GDI_KIND_COUNT; ++k) n += gdi_live_count(gdi_kind(k));
    return n;
}

long layer_missing_glyphs()
{
    return font_missing_glyphs();
}

long layer_glyphs_rasterised()
{
    return font_glyphs_rendered();
}
