// SPDX-License-Identifier: MIT
#include "window/layout.h"

#include <cstring>
#include <ctime>

#include "panel/decimal_text.h"
#include "panel/panel.h"
#include "panel/panel_language.h"
#include "window/window_state.h"

namespace {

int text_width(HDC dc, const char* text)
{
    SIZE extent = {0, 0};
    GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &extent);
    return extent.cx;
}

// The widest form of the local time over the twelve months, 0 when the text is not a date of
// the panel's last refresh.
int widest_local_time(HDC dc)
{
    int widest = 0;
    char text[PANEL_TEXT_WIDTH];
    for (int month = 0; month < 12 && local_time_in_month(month, text); ++month) {
        const int width = text_width(dc, text);
        if (width > widest) {
            widest = width;
        }
    }
    return widest;
}

// The widest text that the percentage or the age shows over all their values. An age's text is
// widest where each of its numbers is the widest of its range, as a text's width is the sum of
// its characters' advances: each number is chosen with the others held.
int widest_right_column_text(HDC dc)
{
    char text[PANEL_TEXT_WIDTH];
    int widest = 0;
    for (int percent = 0; percent <= 100; ++percent) {
        write_percent_text(percent, text);
        const int width = text_width(dc, text);
        if (width > widest) {
            widest = width;
        }
    }
    constexpr int LIMITS[3] = {30, 24, 60};   // days, hours and minutes run below these
    int age[3] = {0, 0, 0};
    for (int part = 0; part < 3; ++part) {
        int best = 0, best_width = -1;
        for (int value = 0; value < LIMITS[part]; ++value) {
            age[part] = value;
            write_age_text(age[0], age[1], age[2], text);
            const int width = text_width(dc, text);
            if (width > best_width) {
                best = value;
                best_width = width;
            }
        }
        age[part] = best;
    }
    write_age_text(age[0], age[1], age[2], text);
    const int age_width = text_width(dc, text);
    return age_width > widest ? age_width : widest;
}

HWND create_static(HWND parent, const char* text, DWORD static_style, int x, int y, int width,
                   int height)
{
    return CreateWindowExA(0, "STATIC", text, WS_CHILD | WS_VISIBLE | static_style, x, y, width,
                           height, parent, nullptr, app_instance, nullptr);
}

}   // namespace

panel_layout measure_panel(HWND window)
{
    // No font is selected here nor set on the controls: both use the default font.
    HDC dc = GetDC(window);
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);

    panel_layout layout = {metrics.tmHeight, 0, 0, 0, GetDeviceCaps(dc, LOGPIXELSY)};
    int labels = 0;
    for (; row_labels[labels] != nullptr; ++labels) {
        const int width = text_width(dc, panel_label(labels));
        if (width > layout.label_width) {
            layout.label_width = width;
        }
    }
    // The rows before the percentage's slot; the percentage and the age, the last two labels,
    // stand in the right column.
    layout.rows = SLOT_PERCENT;
    for (int slot = 0; slot < layout.rows; ++slot) {
        const int width = text_width(dc, panel_text[slot]);
        if (width > layout.value_width) {
            layout.value_width = width;
        }
    }
    const int local_time_width = widest_local_time(dc);
    if (local_time_width > layout.value_width) {
        layout.value_width = local_time_width;
    }
    layout.right_text_width = widest_right_column_text(dc);
    ReleaseDC(window, dc);
    return layout;
}

int layout_scaled(const panel_layout& layout, int pixels)
{
    return MulDiv(pixels, layout.dpi, BASE_DPI);
}

int right_column_width(const panel_layout& layout)
{
    const int scaled = layout_scaled(layout, RIGHT_COLUMN_WIDTH);
    return layout.right_text_width > scaled ? layout.right_text_width : scaled;
}

void create_panel_controls(HWND window, const panel_layout& layout)
{
    const int t = layout.text_height;
    const int margin = layout_scaled(layout, LAYOUT_MARGIN);
    const int column = right_column_width(layout);
    const int value_x = layout.label_width + 2 * margin;
    const int right_x = layout.label_width + layout.value_width + 3 * margin;

    for (int i = 0; i < layout.rows; ++i) {
        create_static(window, panel_label(i), SS_LEFT, margin, margin + i * t, layout.label_width,
                      t);
    }
    for (int i = 0; i < layout.rows; ++i) {
        value_controls[i] = create_static(window, panel_text[i], SS_LEFT, value_x, margin + i * t,
                                          layout.value_width, t);
    }
    value_controls[SLOT_PERCENT] =
        create_static(window, panel_text[SLOT_PERCENT], SS_RIGHT, right_x, margin, column, t);
    value_controls[SLOT_AGE] =
        create_static(window, panel_text[SLOT_AGE], SS_RIGHT, right_x, margin + t, column, t);
    const int picture = layout_scaled(layout, PICTURE_SIDE);
    picture_area = RECT{right_x, margin + 2 * t, right_x + picture, margin + 2 * t + picture};
    picture_control =
        create_static(window, nullptr, SS_BLACKRECT, right_x, margin + 2 * t, picture, picture);
}

SIZE main_window_extent(const panel_layout& layout)
{
    const int t = layout.text_height;
    const int margin = layout_scaled(layout, LAYOUT_MARGIN);
    const int rows_bottom = margin + layout.rows * t;
    const int picture_bottom = margin + 2 * t + layout_scaled(layout, PICTURE_SIDE);
    const int content_height = rows_bottom > picture_bottom ? rows_bottom : picture_bottom;
    // The menu-bar height stands in for the frame and caption, read once for each of the two.
    const int height = content_height + GetSystemMetrics(SM_CYMENU) + GetSystemMetrics(SM_CYMENU);
    // The right column's edge, L + V + 3 margins + the column, and the frame; a column widened
    // for its texts by as much more.
    const int width = layout.label_width + layout.value_width + layout_scaled(layout, EXTRA_WIDTH) +
        right_column_width(layout) - layout_scaled(layout, RIGHT_COLUMN_WIDTH);
    return SIZE{width, height};
}
