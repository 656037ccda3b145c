// SPDX-License-Identifier: MIT
// Where the main window goes on the screen.
#include "window/main_window.h"

void rect_extent(const RECT& rect, SIZE* size)
{
    size->cx = rect.right - rect.left + 1;
    size->cy = rect.bottom - rect.top + 1;
}

void center_on_desktop(HWND window, HWND reference)
{
    RECT frame = {};
    GetWindowRect(window, &frame);
    SIZE extent;
    rect_extent(frame, &extent);

    RECT desktop = {};
    GetWindowRect(reference, &desktop);

    HDC dc = GetDC(window);
    const int screen_width = GetDeviceCaps(dc, HORZRES);
    const int screen_height = GetDeviceCaps(dc, VERTRES);
    ReleaseDC(window, dc);

    // Halvings truncate toward zero. The window is kept on the screen that begins at the
    // reference's corner: the bounds are that corner and its far edges, so that a screen away
    // from the origin (a primary monitor right of another) keeps the window. At the origin this
    // is x < 0 and x + W > SW. The second test can move a window one pixel wider than the screen
    // to one pixel left of it; that is where such a window goes.
    int x = desktop.left + (screen_width - extent.cx) / 2;
    if (x < desktop.left) {
        x = desktop.left;
    } else if (x + extent.cx > desktop.left + screen_width) {
        x = desktop.left + screen_width - extent.cx;
    }

    // Centred within the upper three quarters of the screen, not its whole height.
    const int limit = static_cast<int>(screen_height * 0.75);
    int y = desktop.top + (limit - extent.cy) / 2;
    if (y < desktop.top) {
        y = desktop.top;
    } else if (y + extent.cy > desktop.top + limit) {
        y = desktop.top + limit - extent.cy;
    }

    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}
