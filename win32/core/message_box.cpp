// SPDX-License-Identifier: MIT
// MessageBoxA: a modal dialog of the layer with the caption, the text's lines and an OK button,
// sized to its text and centred on its owner. Its own loop goes on dispatching every message, so
// the owner's timers keep ticking; the owner takes no input while it is open.
#include "internal.h"
#include "text_layout.h"

#include <libintl.h>

#include <algorithm>

namespace {

// Pixels of the dialog's layout at 96 dpi, scaled to the screen's when used.
constexpr int MARGIN = 12;
constexpr int BUTTON_WIDTH = 75;
constexpr int BUTTON_HEIGHT = 23;
constexpr int CAPTION_ROOM = 48;   // beside the caption's text: icon and close button

struct open_box {
    HWND dialog;
    HWND button;
    bool done;
};
std::vector<open_box> boxes;   // nested boxes, innermost last

open_box* box_of(HWND dialog)
{
    for (open_box& b : boxes)
        if (b.dialog == dialog) return &b;
    return nullptr;
}

void end_box(HWND dialog)
{
    if (open_box* b = box_of(dialog)) b->done = true;
}

bool in_button(const open_box& b, int x, int y)
{
    window* button = window_find(b.button);
    return button && rect_contains(button->rect, x, y);
}

}   // namespace

LRESULT CALLBACK message_box_proc(HWND handle, UINT message, WPARAM wparam, LPARAM lparam)
{
    int x = short(lparam & 0xFFFF), y = short((lparam >> 16) & 0xFFFF);
    switch (message) {
        case WM_KEYDOWN:
            if (wparam == VK_RETURN || wparam == VK_SPACE || wparam == VK_ESCAPE) end_box(handle);
            return 0;
        case WM_LBUTTONUP:
            if (open_box* b = box_of(handle))
                if (in_button(*b, x, y)) b->done = true;
            return 0;
        case WM_CLOSE:
            end_box(handle);
            return 0;
        case WM_CONTEXTMENU:
            return 0;
        default:
            return DefWindowProcA(handle, message, wparam, lparam);
    }
}

int WINAPI MessageBoxA(HWND owner_handle, LPCSTR text, LPCSTR caption, UINT)
{
    if (!font_ready()) return 0;
    if (!text) text = "";
    // As Windows titles a box without a caption; in the language of the program's text domain.
    if (!caption) caption = gettext("Error");
    const char* ok = gettext("OK");
    window* owner = window_top_level(window_find(owner_handle));

    // The text keeps its own lines, empty ones too; the box is as wide as its widest line.
    int text_width = 0, lines = 0;
    int length = int(std::char_traits<char>::length(text));
    layout_lines(text, length, 1 << 30, [&](const char*, int, int line_width) {
        text_width = std::max(text_width, line_width);
        ++lines;
    });
    int line_height = font_get_metrics().height;
    int caption_width = font_text_width(caption, int(std::char_traits<char>::length(caption)));
    const int margin = dpi_scale(MARGIN);
    // The button grows where its word does not fit it with a margin on either side.
    const int ok_width = font_text_width(ok, int(std::char_traits<char>::length(ok)));
    const int button_width = std::max(dpi_scale(BUTTON_WIDTH), ok_width + 2 * margin);
    const int button_height = dpi_scale(BUTTON_HEIGHT);
    int client_w = std::max({text_width + 2 * margin, button_width + 2 * margin,
                             caption_width + dpi_scale(CAPTION_ROOM)});
    int client_h = margin + lines * line_height + margin + button_height + margin;
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    int b = frame_border(style), c = frame_caption(style);
    int width = client_w + 2 * b, height = client_h + 2 * b + c;

    host_rect screen = host_screen();
    RECT around = owner
        ? owner->rect
        : RECT{screen.x, screen.y, screen.x + screen.width, screen.y + screen.height};
    int x = (around.left + around.right - width) / 2;
    int y = (around.top + around.bottom - height) / 2;
    x = std::clamp(x, screen.x, std::max(screen.x, screen.x + screen.width - width));
    y = std::clamp(y, screen.y, std::max(screen.y, screen.y + screen.height - height));

    HWND dialog = CreateWindowExA(0, DIALOG_CLASS, caption, style, x, y, width, height,
                                  owner ? owner->handle : nullptr, nullptr, nullptr, nullptr);
    if (!dialog) return 0;
    CreateWindowExA(0, "STATIC", text, WS_CHILD | WS_VISIBLE | SS_LEFT, margin, margin, text_width,
                    lines * line_height, dialog, nullptr, nullptr, nullptr);
    HWND button =
        CreateWindowExA(0, BUTTON_CLASS, ok, WS_CHILD | WS_VISIBLE, (client_w - button_width) / 2,
                        client_h - margin - button_height, button_width, button_height, dialog,
                        reinterpret_cast<HMENU>(IDOK), nullptr, nullptr);
    boxes.push_back(open_box{dialog, button, false});
    HWND owner_kept = owner ? owner->handle : nullptr;
    if (owner) window_enable(owner, false);
    close_popup_menu();
    ShowWindow(dialog, SW_SHOW);

    for (;;) {
        open_box* box = box_of(dialog);
        if (!box || box->done || !window_find(dialog)) break;
        MSG msg;
        BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0) {
            PostQuitMessage(int(msg.wParam));   // for the loop outside to see
            break;
        }
        if (got > 0) DispatchMessageA(&msg);
    }

    boxes.erase(std::remove_if(boxes.begin(), boxes.end(),
                               [&](const open_box& o) { return o.dialog == dialog; }),
                boxes.end());
    if (window* o = window_find(owner_kept)) window_enable(o, true);
    if (window_find(dialog)) DestroyWindow(dialog);
    return IDOK;
}
