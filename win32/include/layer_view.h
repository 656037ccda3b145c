// SPDX-License-Identifier: MIT
// A look inside the layer, for its hosts and for tests: the windows alive with their classes,
// texts, rectangles and owners, the system menu's items and the open popup menu, and the live GDI
// objects. An extension of the layer, not a Windows interface; a program has no use for it.
#pragma once

#include <windows.h>

// --- windows -------------------------------------------------------------------------------------

struct layer_window_info {
    HWND handle;
    const char* class_name;   // as registered; valid while the window lives, as text is
    const char* text;         // the title of a top-level window, a control's text
    DWORD style;
    RECT rect;          // the frame, in screen coordinates
    RECT client;        // the client area, in screen coordinates
    HWND parent;        // null for a top-level window
    HWND owner;         // a message box's owner, a menu's window; else null
    bool visible;       // it and every ancestor have WS_VISIBLE
    bool menu;          // the layer's popup menu
    bool message_box;   // the layer's message box
    int host_window;    // the host's window that shows it or its top-level window; 0 for none
};

int layer_window_count();
// The index-th window alive in the order of creation. False past the last.
bool layer_window_at(int index, layer_window_info* info);
// False when window is not a window alive.
bool layer_window_of(HWND window, layer_window_info* info);
// The top-level window that the host's window host_window shows; null when none.
HWND layer_window_of_host(int host_window);

// --- menus ---------------------------------------------------------------------------------------

struct layer_menu_item_info {
    const char* text;   // the label as shown, a shortcut after a tab; empty for a separator
    char mnemonic;      // the letter marked by '&' in the text given, as shown; '\0' for none
    UINT_PTR id;        // the WM_SYSCOMMAND identifier; 0 for a separator
    bool separator;
    bool grayed;   // it cannot be chosen now
};

// The items of window's system menu, made as GetSystemMenu makes it; 0 when there is none.
int layer_system_menu_item_count(HWND window);
bool layer_system_menu_item(HWND window, int index, layer_menu_item_info* item);
// The popup menu showing, or null.
HWND layer_popup_menu();
// The centre on the screen of the open popup's item whose label is text. False when none.
bool layer_popup_item_point(const char* text, POINT* screen);

// --- GDI objects ---------------------------------------------------------------------------------

// The kinds of GDI object, kept in one handle table.
enum gdi_kind { GDI_PEN, GDI_BRUSH, GDI_DC, GDI_REGION, GDI_BITMAP, GDI_KIND_COUNT };

// Objects alive of that kind, the stock objects left out; 0 for a kind out of range.
int layer_live_gdi_objects(gdi_kind kind);
int layer_live_gdi_objects();   // of every kind

// --- the layer as a whole ------------------------------------------------------------------------

// The whole layer back to its state at the start of the process.
void layer_reset();
// Glyphs that the default font has rasterised since the start or the last layer_reset(); a cached
// glyph is not counted again.
long layer_glyphs_rasterised();
// Characters that neither the default face nor any face that fontconfig finds has, drawn or
// measured as the missing glyph's box since the layer's reset: each character counted once.
long layer_missing_glyphs();
