// SPDX-License-Identifier: MIT
// The system's settings: metrics of the non-client frame and the screen, the classic light
// palette of system colours, and the icon and cursor resources.
#include "internal.h"

#include <resource_table.h>

#include <strings.h>

namespace {

// Pixels at 96 dpi, scaled to the screen's: a classic desktop's caption and menu bar (19), its
// sizing border (4) and a dialog's fixed frame (3).
constexpr int CAPTION_HEIGHT = 19;
constexpr int MENU_BAR_HEIGHT = 19;
constexpr int SIZING_BORDER = 4;
constexpr int DIALOG_FRAME = 3;

constexpr COLORREF SYSTEM_COLOURS[] = {
    RGB(212, 208, 200),   // COLOR_SCROLLBAR
    RGB(58, 110, 165),    // COLOR_BACKGROUND
    RGB(10, 36, 106),     // COLOR_ACTIVECAPTION
    RGB(128, 128, 128),   // COLOR_INACTIVECAPTION
    RGB(212, 208, 200),   // COLOR_MENU
    RGB(255, 255, 255),   // COLOR_WINDOW
    RGB(0, 0, 0),         // COLOR_WINDOWFRAME
    RGB(0, 0, 0),         // COLOR_MENUTEXT
    RGB(0, 0, 0),         // COLOR_WINDOWTEXT
    RGB(255, 255, 255),   // COLOR_CAPTIONTEXT
    RGB(212, 208, 200),   // COLOR_ACTIVEBORDER
    RGB(212, 208, 200),   // COLOR_INACTIVEBORDER
    RGB(128, 128, 128),   // COLOR_APPWORKSPACE
    RGB(10, 36, 106),     // COLOR_HIGHLIGHT
    RGB(255, 255, 255),   // COLOR_HIGHLIGHTTEXT
    RGB(212, 208, 200),   // COLOR_BTNFACE
    RGB(128, 128, 128),   // COLOR_BTNSHADOW
    RGB(128, 128, 128),   // COLOR_GRAYTEXT
    RGB(0, 0, 0),         // COLOR_BTNTEXT
    RGB(212, 208, 200),   // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),   // COLOR_BTNHIGHLIGHT
};
constexpr int COLOUR_COUNT = int(sizeof SYSTEM_COLOURS / sizeof SYSTEM_COLOURS[0]);

// The arrow cursor stands for itself: the host shows its own pointer.
HCURSOR const ARROW_CURSOR = reinterpret_cast<HCURSOR>(std::uintptr_t(0x7F00));

}   // namespace

TICK_PATH int WINAPI GetSystemMetrics(int index)
{
    switch (index) {
        case SM_CXSCREEN:
            return host_screen().width;
        case SM_CYSCREEN:
            return host_screen().height;
        case SM_CYCAPTION:
            return dpi_scale(CAPTION_HEIGHT);
        case SM_CYMENU:
            return dpi_scale(MENU_BAR_HEIGHT);
        case SM_CXFRAME:
        case SM_CYFRAME:
            return dpi_scale(SIZING_BORDER);
        case SM_CXDLGFRAME:
        case SM_CYDLGFRAME:
            return dpi_scale(DIALOG_FRAME);
        default:
            return 0;
    }
}

TICK_PATH DWORD WINAPI GetSysColor(int index)
{
    if (index < 0 || index >= COLOUR_COUNT) return 0;
    return SYSTEM_COLOURS[index];
}

// Only named icons of the program's resource table; the system's numbered icons are not kept.
HICON WINAPI LoadIconA(HINSTANCE, LPCSTR name)
{
    if (!name || reinterpret_cast<std::uintptr_t>(name) <= 0xFFFF || !icon_resources)
        return nullptr;
    for (const ICON_RESOURCE* r = icon_resources; r->name; ++r)
        if (strcasecmp(r->name, name) == 0)
            return reinterpret_cast<HICON>(const_cast<ICON_RESOURCE*>(r));
    return nullptr;
}

HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name)
{
    if (!instance && name == IDC_ARROW) return ARROW_CURSOR;
    return nullptr;
}
