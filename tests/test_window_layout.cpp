// SPDX-License-Identifier: MIT
// The main window as the program lays it out, run from WinMain in the headless host: its class,
// title and style; the seventeen controls with their texts, styles, places and sizes from the
// measured text height T, label width L and value width V; the window's size, which no resize
// changes; and the value column wide enough for the local time in every month.
#include "test_window_run.h"

#include <memory_surface.h>

#include <algorithm>
#include <cstring>

#include "panel/panel.h"
#include "window/layout.h"

namespace {

using namespace window_test;

// What the program showed before its first tick, with the client area's origin on the screen.
struct first_view {
    headless::window_info main;
    std::vector<headless::window_info> controls;
    std::vector<std::string> panel;   // panel_text as it stood
    RECT frame_after_resize;
    MINMAXINFO tracking;
    LRESULT tracking_result;
};

first_view run_until_first_tick()
{
    first_view view;
    headless::at(after_tick(0), [&] {
        view.main = headless::find_window(MAIN_CLASS_NAME);
        view.controls = children_of(view.main.handle);
        for (const char* text : panel_text) {
            view.panel.emplace_back(text);
        }
        // The tracking sizes as the procedure reports them, over values that it must keep.
        view.tracking = MINMAXINFO{};
        view.tracking.ptMaxSize = POINT{1111, 2222};
        view.tracking.ptMaxPosition = POINT{-3, -4};
        view.tracking_result = SendMessageA(view.main.handle, WM_GETMINMAXINFO, 0,
                                            reinterpret_cast<LPARAM>(&view.tracking));
        // A resize, as a drag on the sizing border asks for one, changes nothing.
        SetWindowPos(view.main.handle, nullptr, 0, 0, 900, 700, SWP_NOMOVE | SWP_NOZORDER);
        GetWindowRect(view.main.handle, &view.frame_after_resize);
    });
    headless::stop_at(after_tick(0) + 100);
    EXPECT_EQ(run_program(), 0);
    return view;
}

struct instant_case {
    const char* name;
    const char* zone;
    std::time_t wall;
};

class WindowLayout : public WindowTest, public ::testing::WithParamInterface<instant_case> {};

TEST_P(WindowLayout, ClassTitleStyleControlsAndSizeFollowTheMeasuredTexts)
{
    const instant_case c = GetParam();
    start_fresh(c.zone, c.wall);
    const first_view view = run_until_first_tick();
    ASSERT_NE(view.main.handle, nullptr);

    EXPECT_EQ(view.main.class_name, "varidiv");
    EXPECT_EQ(view.main.text, "Varidiv");
    EXPECT_EQ(view.main.style,
              DWORD(WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_VISIBLE));
    EXPECT_EQ(view.main.parent, nullptr);
    EXPECT_TRUE(view.main.visible);

    // T, L and V measured here as the program is to measure them.
    const int t = text_height();
    int l = 0;
    for (int slot = 0; slot < PANEL_SLOT_COUNT; ++slot) {
        l = std::max(l, text_width(row_labels[slot]));
    }
    int v = 0;
    for (int slot = 0; slot < LABELLED_ROWS; ++slot) {
        v = std::max(v, text_width(view.panel[slot]));
    }
    v = std::max(v, widest_local_time(view.panel[SLOT_LOCAL_TIME]));
    const int x = l + v + 30;
    EXPECT_EQ(view.panel[SLOT_LOCAL_TIME], local_stamp(c.wall, true));
    EXPECT_EQ(view.panel[SLOT_UNIVERSAL_TIME], utc_stamp(c.wall));

    struct expected_control {
        std::string text;
        DWORD static_style;
        RECT rect;   // client coordinates of the main window
    };
    std::vector<expected_control> expected;
    for (int i = 0; i < LABELLED_ROWS; ++i) {
        expected.push_back({row_labels[i], SS_LEFT, RECT{10, 10 + i * t, 10 + l, 10 + i * t + t}});
    }
    for (int i = 0; i < LABELLED_ROWS; ++i) {
        expected.push_back(
            {view.panel[i], SS_LEFT, RECT{l + 20, 10 + i * t, l + 20 + v, 10 + i * t + t}});
    }
    expected.push_back({view.panel[SLOT_PERCENT], SS_RIGHT, RECT{x, 10, x + 100, 10 + t}});
    expected.push_back({view.panel[SLOT_AGE], SS_RIGHT, RECT{x, 10 + t, x + 100, 10 + 2 * t}});
    expected.push_back({"", SS_BLACKRECT, RECT{x, 10 + 2 * t, x + 100, 10 + 2 * t + 100}});

    // The client area begins inside the sizing border, under the caption.
    const int client_left = view.main.rect.left + GetSystemMetrics(SM_CXFRAME);
    const int client_top =
        view.main.rect.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION);

    ASSERT_EQ(view.controls.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        SCOPED_TRACE(::testing::Message() << "control " << k + 1);
        const headless::window_info& got = view.controls[k];
        EXPECT_EQ(got.class_name, "STATIC");
        EXPECT_EQ(got.text, expected[k].text);
        EXPECT_EQ(got.style, DWORD(WS_CHILD | WS_VISIBLE | expected[k].static_style));
        EXPECT_EQ(got.rect.left - client_left, expected[k].rect.left);
        EXPECT_EQ(got.rect.top - client_top, expected[k].rect.top);
        EXPECT_EQ(got.rect.right - client_left, expected[k].rect.right);
        EXPECT_EQ(got.rect.bottom - client_top, expected[k].rect.bottom);
    }

    // The content's bottom is the rows' or the picture's, whichever is lower; then two menu-bar
    // heights for the frame.
    const int content = std::max(10 + 7 * t, 10 + 2 * t + 100);
    const int width = l + v + 150;
    const int height = content + 2 * GetSystemMetrics(SM_CYMENU);
    EXPECT_EQ(view.main.rect.right - view.main.rect.left, width);
    EXPECT_EQ(view.main.rect.bottom - view.main.rect.top, height);

    EXPECT_EQ(view.tracking_result, 0);
    EXPECT_EQ(view.tracking.ptMinTrackSize.x, width);
    EXPECT_EQ(view.tracking.ptMinTrackSize.y, height);
    EXPECT_EQ(view.tracking.ptMaxTrackSize.x, width);
    EXPECT_EQ(view.tracking.ptMaxTrackSize.y, height);
    EXPECT_EQ(view.tracking.ptMaxSize.x, 1111);
    EXPECT_EQ(view.tracking.ptMaxSize.y, 2222);
    EXPECT_EQ(view.tracking.ptMaxPosition.x, -3);
    EXPECT_EQ(view.tracking.ptMaxPosition.y, -4);

    EXPECT_EQ(view.frame_after_resize.right - view.frame_after_resize.left, width);
    EXPECT_EQ(view.frame_after_resize.bottom - view.frame_after_resize.top, height);
}

INSTANTIATE_TEST_SUITE_P(
    InstantsAndZones, WindowLayout,
    ::testing::Values(instant_case{"July1997Universal", ZONE_UTC, utc(1997, 7, 5, 12, 30, 20)},
                      instant_case{"March2024India", ZONE_INDIA, utc(2024, 3, 21, 20, 30, 0)},
                      instant_case{"DaylightSavingStart1997Eastern", ZONE_EASTERN_DST,
                                   utc(1997, 4, 6, 6, 59, 30)},
                      instant_case{"May2040Universal", ZONE_UTC, utc(2040, 5, 10, 3, 4, 5)},
                      instant_case{"NewYear2000Eastern", ZONE_EASTERN_DST,
                                   utc(2000, 1, 1, 4, 59, 59)}),
    [](const ::testing::TestParamInfo<instant_case>& case_info) { return case_info.param.name; });

// In July the local time is at its narrowest; measured over every month the value column still
// holds it when August begins, wider, and the local time's control keeps it on its one line.
TEST_F(WindowLayout, ValueColumnHoldsTheLocalTimeAfterTheMonthChanges)
{
    const std::time_t start = utc(1997, 7, 31, 23, 59, 57);
    start_fresh(ZONE_UTC, start);
    int value_width = 0;
    int part_width = 0;   // the widest of the seven texts alone
    std::vector<std::string> shown;
    headless::at(after_tick(0), [&] {
        const std::vector<headless::window_info> controls = children_of(main_window());
        ASSERT_EQ(controls.size(), 17u);
        const headless::window_info& local_time = controls[value_child(SLOT_LOCAL_TIME)];
        value_width = local_time.rect.right - local_time.rect.left;
        for (int slot = 0; slot < LABELLED_ROWS; ++slot) {
            part_width = std::max(part_width, text_width(controls[value_child(slot)].text));
        }
    });
    for (int k = 1; k <= 5; ++k) {
        headless::at(after_tick(k), [&] {
            shown.push_back(children_of(main_window())[value_child(SLOT_LOCAL_TIME)].text);
        });
    }
    headless::stop_at(after_tick(5) + 100);
    ASSERT_EQ(run_program(), 0);

    EXPECT_EQ(value_width, widest_local_time(local_stamp(start, true)));
    EXPECT_GT(value_width, part_width);
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown.back(), "01 Aug 1997 00:00:02");
    for (const std::string& text : shown) {
        EXPECT_LE(text_width(text), value_width) << text;
    }
}

// The controls ask their parent for their background: the button-face brush made at creation, on
// a transparent background mode, the text colour left as it was.
TEST_F(WindowLayout, ControlsPaintOnTheButtonFaceBrushWithTheirTextColourKept)
{
    start_fresh(ZONE_UTC, utc(2024, 3, 21, 12, 0, 37));
    LRESULT brush = 0;
    int previous_mode = -1;
    COLORREF text_colour = 0;
    std::uint32_t filled = 0;
    headless::at(after_tick(0), [&] {
        memory_surface* surface = create_memory_surface(4, 4, RGB(1, 2, 3));
        HDC dc = memory_surface_dc(surface);
        SetBkMode(dc, OPAQUE);
        SetTextColor(dc, RGB(200, 0, 0));
        const HWND label = children_of(main_window())[0].handle;
        brush = SendMessageA(main_window(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                             reinterpret_cast<LPARAM>(label));
        previous_mode = SetBkMode(dc, OPAQUE);
        text_colour = SetTextColor(dc, RGB(0, 0, 0));
        const RECT all = {0, 0, 4, 4};
        FillRect(dc, &all, reinterpret_cast<HBRUSH>(brush));
        filled = memory_surface_pixel(surface, 2, 2);
        destroy_memory_surface(surface);
    });
    headless::stop_at(after_tick(0) + 100);
    ASSERT_EQ(run_program(), 0);

    EXPECT_NE(brush, 0);
    EXPECT_EQ(previous_mode, TRANSPARENT);
    EXPECT_EQ(text_colour, RGB(200, 0, 0));
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(filled,
              (std::uint32_t(GetRValue(face)) << 16) | (std::uint32_t(GetGValue(face)) << 8) |
                  GetBValue(face));
}

// The window's outer size from the measures alone, for text heights that the default font does
// not have: up to T = 20 the picture column is the taller, above it the rows are.
TEST(MainWindowExtent, TheTallerColumnDecidesTheHeight)
{
    struct extent_case {
        panel_layout layout;
        int content_height;
    };
    const int menu_bar = GetSystemMetrics(SM_CYMENU);
    for (extent_case c : {extent_case{{16, 80, 120, 7}, 142},   // 10 + 2 * 16 + 100
                          extent_case{{20, 80, 120, 7}, 150},   // both columns
                          extent_case{{21, 80, 120, 7}, 157},   // 10 + 7 * 21
                          extent_case{{30, 95, 180, 7}, 220}}) {
        SCOPED_TRACE(c.layout.text_height);
        const SIZE size = main_window_extent(c.layout);
        EXPECT_EQ(size.cx, c.layout.label_width + c.layout.value_width + 150);
        EXPECT_EQ(size.cy, c.content_height + 2 * menu_bar);
    }
}

// Text height 16, label width 80 and value width 120 put the right column at X = 230, the rows
// at y = 10, 26, ..., 106, the age at y = 26 and the picture from y = 42 to 142.
TEST_F(WindowLayout, ControlsForTextHeight16LabelWidth80ValueWidth120)
{
    start_fresh(ZONE_UTC, utc(2024, 3, 21, 12, 0, 0));
    WNDCLASSA plain = {};
    plain.lpfnWndProc = DefWindowProcA;
    plain.lpszClassName = "plain";
    ASSERT_NE(RegisterClassA(&plain), 0);
    HWND parent = CreateWindowExA(0, "plain", "plain", WS_POPUP | WS_VISIBLE, 0, 0, 400, 200,
                                  nullptr, nullptr, test_instance(), nullptr);
    ASSERT_NE(parent, nullptr);
    refresh_panel(utc(2024, 3, 21, 12, 0, 0));

    create_panel_controls(parent, panel_layout{16, 80, 120, 7});

    const std::vector<headless::window_info> controls = children_of(parent);
    ASSERT_EQ(controls.size(), 17u);
    const RECT want[17] = {
        {10, 10, 90, 26},    {10, 26, 90, 42},     {10, 42, 90, 58},   {10, 58, 90, 74},
        {10, 74, 90, 90},    {10, 90, 90, 106},    {10, 106, 90, 122}, {100, 10, 220, 26},
        {100, 26, 220, 42},  {100, 42, 220, 58},   {100, 58, 220, 74}, {100, 74, 220, 90},
        {100, 90, 220, 106}, {100, 106, 220, 122}, {230, 10, 330, 26}, {230, 26, 330, 42},
        {230, 42, 330, 142},
    };
    for (int k = 0; k < 17; ++k) {
        SCOPED_TRACE(k + 1);
        // A popup without a frame: its client area is its window rectangle.
        EXPECT_EQ(controls[k].rect.left, want[k].left);
        EXPECT_EQ(controls[k].rect.top, want[k].top);
        EXPECT_EQ(controls[k].rect.right, want[k].right);
        EXPECT_EQ(controls[k].rect.bottom, want[k].bottom);
    }
    DestroyWindow(parent);
}

}   // namespace
