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

    // Halvings truncate toward zero. The second test can move a window one pixel wider than the
    // screen to x = -1: kept as it is, the rule's own result at that edge.
    int x = desktop.left + (screen_width - extent.cx) / 2;
    if (x < 0) {
        x = 0;
    } else if (x + extent.cx > screen_width) {
        x = screen_width - extent.cx;
    }

    // Centred within the upper three quarters of the screen, not its whole height.
    const int limit = static_cast<int>(screen_height * 0.75);
    int y = desktop.top + (limit - extent.cy) / 2;
    if (y < 0) {
        y = 0;
    } else if (y + extent.cy > limit) {
        y = limit - extent.cy;
    }

    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}
