// SPDX-License-Identifier: MIT
// The creation handler: the system menu, the first values, the controls, size and place, the
// brush and the timer, in this order.
#include <ctime>

#include "panel/panel.h"
#include "panel/translation.h"
#include "window/handlers.h"
#include "window/layout.h"
#include "window/main_window.h"
#include "window/tick_pace.h"
#include "window/window_state.h"

LRESULT on_create(HWND window, WPARAM wparam, LPARAM lparam)
{
    // Inserted at the top, separator first, so that the menu begins with the About item.
    HMENU system_menu = GetSystemMenu(window, FALSE);
    InsertMenuA(system_menu, 0, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
    InsertMenuA(system_menu, 0, MF_BYPOSITION | MF_STRING, ABOUT_COMMAND_ID,
                gettext(ABOUT_ITEM_TEXT));

    // The texts must exist before the layout measures them.
    tzset();
    const std::time_t now = std::time(nullptr);
    next_refresh = next_minute_deadline(now);
    refresh_panel(now);

    const panel_layout layout = measure_panel(window);
    create_panel_controls(window, layout);

    // window_size first: the resize asks WM_GETMINMAXINFO, which must report the new size.
    window_size = main_window_extent(layout);
    SetWindowPos(window, nullptr, 0, 0, window_size.cx, window_size.cy, SWP_NOMOVE | SWP_NOZORDER);
    center_on_desktop(window, GetDesktopWindow());

    // The button-face colour of this moment: the controls keep it after a change of colours.
    static_background_brush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    SetTimer(window, REFRESH_TIMER_ID, REFRESH_PERIOD_MS, nullptr);
    pace_refresh_timer_reset();
    return DefWindowProcA(window, WM_CREATE, wparam, lparam);
}
