// SPDX-License-Identifier: MIT
// The whole program at the desktop's dpi, run from WinMain in the headless host on a 3840 x 2160
// screen: every layout number of its own scaled by dpi / 96, the text measured in the font of
// that dpi, the picture control draw_moon's picture for its larger rectangle, and the window
// placed by its rule with its real size.
#include "test_window_run.h"

#include <memory_surface.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>

#include "panel/panel.h"
#include "window/layout.h"
#include "window/moon_picture.h"

namespace {

using namespace window_test;

constexpr int SCREEN_WIDTH = 3840, SCREEN_HEIGHT = 2160;

struct dpi_case {
    int dpi;
    int margin;        // 10 at 96 dpi
    int column;        // the right column and the picture's side, 100 at 96 dpi
    int extra_width;   // added to L + V, 150 at 96 dpi
    int menu_bar;      // SM_CYMENU, 19 at 96 dpi
};

void PrintTo(const dpi_case& c, std::ostream* os)
{
    *os << c.dpi << " dpi";
}

const dpi_case DPI_CASES[] = {
    {96, 10, 100, 150, 19},
    {120, 13, 125, 188, 24},
    {144, 15, 150, 225, 29},
    {192, 20, 200, 300, 38},
};

struct run_result {
    headless::window_info main;
    std::vector<headless::window_info> controls;
    std::vector<std::string> panel;
    double phase = 0;
    int surface_width = 0, surface_height = 0;
    std::vector<std::uint32_t> client;   // the presented client area
};

class WindowAtDpi : public WindowTest, public ::testing::WithParamInterface<dpi_case> {
protected:
    run_result run(std::time_t wall)
    {
        start_fresh(ZONE_UTC, wall, SCREEN_WIDTH, SCREEN_HEIGHT);
        headless::set_dpi(GetParam().dpi);
        run_result r;
        headless::at(after_tick(0), [&] {
            r.main = headless::find_window(MAIN_CLASS_NAME, MAIN_WINDOW_TITLE);
            r.controls = children_of(r.main.handle);
            for (const char* text : panel_text) r.panel.emplace_back(text);
            r.phase = phase_fraction;
            r.surface_width = headless::surface_width(r.main.handle);
            r.surface_height = headless::surface_height(r.main.handle);
            for (int y = 0; y < r.surface_height; ++y)
                for (int x = 0; x < r.surface_width; ++x)
                    r.client.push_back(headless::pixel(r.main.handle, x, y));
        });
        headless::stop_at(after_tick(0) + 100);
        EXPECT_EQ(run_program(), 0);
        return r;
    }

    // A control's rectangle in the main window's client coordinates.
    RECT in_client(const run_result& r, std::size_t k)
    {
        const RECT& c = r.controls[k].rect;
        const int left = r.main.rect.left + GetSystemMetrics(SM_CXFRAME);
        const int top =
            r.main.rect.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION);
        return RECT{c.left - left, c.top - top, c.right - left, c.bottom - top};
    }

    std::vector<std::uint32_t> crop(const run_result& r, const RECT& area)
    {
        std::vector<std::uint32_t> out;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                out.push_back(r.client[std::size_t(y * r.surface_width + x)]);
        return out;
    }
};

std::string dpi_name(const ::testing::TestParamInfo<dpi_case>& case_info)
{
    return "Dpi" + std::to_string(case_info.param.dpi);
}

TEST_P(WindowAtDpi, ControlsAndSizeFollowTheLayoutRuleWithTheScaledNumbers)
{
    const dpi_case c = GetParam();
    const run_result r = run(utc(2024, 3, 21, 20, 30, 0));
    ASSERT_EQ(r.controls.size(), MAIN_WINDOW_CHILDREN);
    EXPECT_EQ(c.menu_bar, GetSystemMetrics(SM_CYMENU));

    // T, L and V measured in the font of this dpi.
    const int t = text_height();
    int l = 0;
    for (int slot = 0; slot < PANEL_SLOT_COUNT; ++slot)
        l = std::max(l, text_width(row_labels[slot]));
    int v = 0;
    for (int slot = 0; slot < LABELLED_ROWS; ++slot) v = std::max(v, text_width(r.panel[slot]));
    v = std::max(v, widest_local_time(r.panel[SLOT_LOCAL_TIME]));
    const int m = c.margin, x = l + v + 3 * m;

    std::vector<RECT> want;
    for (int i = 0; i < LABELLED_ROWS; ++i)
        want.push_back(RECT{m, m + i * t, m + l, m + (i + 1) * t});
    for (int i = 0; i < LABELLED_ROWS; ++i)
        want.push_back(RECT{l + 2 * m, m + i * t, l + 2 * m + v, m + (i + 1) * t});
    want.push_back(RECT{x, m, x + c.column, m + t});
    want.push_back(RECT{x, m + t, x + c.column, m + 2 * t});
    want.push_back(RECT{x, m + 2 * t, x + c.column, m + 2 * t + c.column});
    for (std::size_t k = 0; k < want.size(); ++k) {
        SCOPED_TRACE(::testing::Message() << "control " << k + 1);
        const RECT got = in_client(r, k);
        EXPECT_EQ(got.left, want[k].left);
        EXPECT_EQ(got.top, want[k].top);
        EXPECT_EQ(got.right, want[k].right);
        EXPECT_EQ(got.bottom, want[k].bottom);
    }

    const int content = std::max(m + LABELLED_ROWS * t, m + 2 * t + c.column);
    EXPECT_EQ(r.main.rect.right - r.main.rect.left, l + v + c.extra_width);
    EXPECT_EQ(r.main.rect.bottom - r.main.rect.top, content + 2 * c.menu_bar);

    // Placed by its rule with that size: centred across, and within the upper three quarters.
    const int w = r.main.rect.right - r.main.rect.left + 1;
    const int h = r.main.rect.bottom - r.main.rect.top + 1;
    EXPECT_EQ(r.main.rect.left, (SCREEN_WIDTH - w) / 2);
    EXPECT_EQ(r.main.rect.top, (int(SCREEN_HEIGHT * 0.75) - h) / 2);
}

TEST_P(WindowAtDpi, ThePictureIsDrawMoonsForTheScaledSquare)
{
    const int side = GetParam().column;
    for (std::time_t start : {utc(2024, 3, 21, 20, 30, 0), utc(1997, 7, 5, 12, 30, 20)}) {
        SCOPED_TRACE(start);
        const run_result r = run(start);
        ASSERT_EQ(r.controls.size(), MAIN_WINDOW_CHILDREN);
        const RECT picture = in_client(r, PICTURE_CHILD);
        ASSERT_EQ(picture.right - picture.left, side);
        ASSERT_EQ(picture.bottom - picture.top, side);

        memory_surface* s = create_memory_surface(side, side, RGB(0, 0, 0));
        draw_moon(memory_surface_dc(s), RECT{0, 0, side, side}, r.phase);
        const std::uint32_t* p = memory_surface_pixels(s);
        const std::vector<std::uint32_t> want(p, p + side * side);
        destroy_memory_surface(s);
        const std::vector<std::uint32_t> shown = crop(r, picture);
        int differing = 0;
        for (std::size_t i = 0; i < want.size(); ++i) differing += want[i] != shown[i];
        EXPECT_EQ(differing, 0);
        EXPECT_NE(std::count(want.begin(), want.end(), 0xFFFFFFu), 0) << "a lit part is drawn";
    }
}

// Each label shows its text in the font of this dpi: the pixels are the layer's text drawn at
// that size on the controls' button face, and its line is that font's height.
TEST_P(WindowAtDpi, TheLabelsAreTextOfTheFontAtThisDpi)
{
    const run_result r = run(utc(2024, 3, 21, 20, 30, 0));
    ASSERT_EQ(r.controls.size(), MAIN_WINDOW_CHILDREN);
    const int t = text_height();
    for (int k = 0; k < LABELLED_ROWS; ++k) {
        SCOPED_TRACE(row_labels[k]);
        const RECT label = in_client(r, k);
        const int width = label.right - label.left;
        EXPECT_EQ(label.bottom - label.top, t);
        memory_surface* s = create_memory_surface(width, t, GetSysColor(COLOR_BTNFACE));
        HDC dc = memory_surface_dc(s);
        SetBkMode(dc, TRANSPARENT);
        TextOutA(dc, 0, 0, row_labels[k], int(std::strlen(row_labels[k])));
        const std::uint32_t* p = memory_surface_pixels(s);
        const std::vector<std::uint32_t> want(p, p + width * t);
        destroy_memory_surface(s);
        EXPECT_TRUE(want == crop(r, label));
    }
}

INSTANTIATE_TEST_SUITE_P(Dpi, WindowAtDpi, ::testing::ValuesIn(DPI_CASES), dpi_name);

// The widest of a set of texts in the font of the layer's present dpi.
int widest_of(const std::vector<std::string>& texts)
{
    HDC dc = GetDC(nullptr);
    int widest = 0;
    for (const std::string& text : texts) {
        SIZE size = {0, 0};
        GetTextExtentPoint32A(dc, text.c_str(), int(text.size()), &size);
        widest = std::max(widest, int(size.cx));
    }
    ReleaseDC(nullptr, dc);
    return widest;
}

// At every dpi that the layer takes, each text that the percentage (0 to 100) and the age (every
// day, hour and minute of a lunation) can show fits its control, which lies within the window.
// The column is the scaled one wherever that is wide enough, as at 96 dpi; where the font grows
// faster than it (at 108 dpi, say), it is as wide as the widest text.
TEST_F(WindowTest, AtEveryDpiTheWidestPercentageAndAgeTextsFitTheirColumn)
{
    std::vector<std::string> percents, ages;
    char text[32];
    for (int percent = 0; percent <= 100; ++percent) {
        std::snprintf(text, sizeof text, "%d%% visible", percent);
        percents.push_back(text);
    }
    for (int d = 0; d < 30; ++d)
        for (int h = 0; h < 24; ++h)
            for (int m = 0; m < 60; ++m) {
                std::snprintf(text, sizeof text, "%dd, %dh, %dm", d, h, m);
                ages.push_back(text);
            }
    for (int dpi = 48; dpi <= 480; ++dpi) {
        SCOPED_TRACE(::testing::Message() << dpi << " dpi");
        start_fresh(ZONE_UTC, utc(2024, 3, 21, 20, 30, 0), SCREEN_WIDTH, SCREEN_HEIGHT);
        headless::set_dpi(dpi);
        int widest_percent = 0, widest_age = 0, client_width = 0;
        RECT percent = {}, age = {};
        headless::at(after_tick(0), [&] {
            const HWND main = main_window();
            const std::vector<HWND> values = value_controls_of(main);
            ASSERT_EQ(values.size(), std::size_t(PANEL_SLOT_COUNT));
            percent = client_rect_of(values[SLOT_PERCENT]);
            age = client_rect_of(values[SLOT_AGE]);
            client_width = headless::surface_width(main);
            widest_percent = widest_of(percents);
            widest_age = widest_of(ages);
        });
        headless::stop_at(after_tick(0) + 100);
        ASSERT_EQ(run_program(), 0);
        const int column = std::max(MulDiv(100, dpi, 96), std::max(widest_percent, widest_age));
        EXPECT_EQ(percent.right - percent.left, column);
        EXPECT_EQ(age.right - age.left, column);
        EXPECT_LE(widest_percent, percent.right - percent.left);
        EXPECT_LE(widest_age, age.right - age.left);
        EXPECT_LE(percent.right, client_width);
        if (HasFailure()) return;   // one dpi's report is enough
    }
}

// At 192 dpi the window is about twice as wide and as high as at 96, its text twice as tall.
TEST_F(WindowTest, At192DpiTheWindowIsAboutTwiceItsSizeAt96)
{
    struct seen {
        int width, height, text;
    } at[2];
    const int dpis[2] = {96, 192};
    for (int i = 0; i < 2; ++i) {
        start_fresh(ZONE_UTC, utc(2024, 3, 21, 20, 30, 0), SCREEN_WIDTH, SCREEN_HEIGHT);
        headless::set_dpi(dpis[i]);
        headless::at(after_tick(0), [&] {
            const HWND main = main_window();
            at[i] = {headless::surface_width(main), headless::surface_height(main), text_height()};
        });
        headless::stop_at(after_tick(0) + 100);
        ASSERT_EQ(run_program(), 0);
    }
    for (double ratio : {double(at[1].width) / at[0].width, double(at[1].height) / at[0].height,
                         double(at[1].text) / at[0].text}) {
        EXPECT_GT(ratio, 1.85);
        EXPECT_LT(ratio, 2.15);
    }
}

}   // namespace
