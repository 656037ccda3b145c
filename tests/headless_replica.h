// SPDX-License-Identifier: MIT
// The reference for the tests of the real binary in an X server: the same program run headless
// at the same instant, dpi and screen size, what its main window shows then, and draw_moon's
// picture for the phase at an instant.
#pragma once

#include "test_window_run.h"

#include "panel/panel.h"
#include "window/main_window.h"
#include "window/moon_picture.h"

#include <memory_surface.h>

#include <cstdint>
#include <ctime>
#include <vector>

// The wall clock. time() in a test binary is the headless host's virtual one.
inline std::time_t real_now()
{
    timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return t.tv_sec;
}

// What the program shows when it runs headless.
struct replica {
    RECT client = {};                    // the main window's client area on the screen
    std::vector<RECT> controls;          // in client coordinates, in creation order
    std::vector<std::uint32_t> pixels;   // the client area
    int width = 0, height = 0;
    int text_height = 0;   // a line of the labels' font
};

// The program run headless in zone from the wall clock at wall, to just after its first tick.
inline replica run_headless(const char* zone, std::time_t wall, int dpi = 96,
                            int screen_width = 1280, int screen_height = 1024)
{
    replica r;
    window_test::start_fresh(zone, wall, screen_width, screen_height);
    headless::set_dpi(dpi);
    headless::at(window_test::after_tick(0), [&] {
        headless::window_info main = headless::find_window(MAIN_CLASS_NAME, MAIN_WINDOW_TITLE);
        r.width = headless::surface_width(main.handle);
        r.height = headless::surface_height(main.handle);
        // The frame is the same all round but for the caption on top.
        const int border = ((main.rect.right - main.rect.left) - r.width) / 2;
        const int left = main.rect.left + border;
        const int top = main.rect.bottom - border - r.height;
        r.client = RECT{left, top, left + r.width, top + r.height};
        for (const headless::window_info& c : window_test::children_of(main.handle))
            r.controls.push_back(RECT{c.rect.left - left, c.rect.top - top, c.rect.right - left,
                                      c.rect.bottom - top});
        for (int y = 0; y < r.height; ++y)
            for (int x = 0; x < r.width; ++x)
                r.pixels.push_back(headless::pixel(main.handle, x, y));
        r.text_height = window_test::text_height();
    });
    headless::stop_at(window_test::after_tick(0) + 100);
    EXPECT_EQ(window_test::run_program(), 0);
    headless::reset();
    return r;
}

// Whether the client point (x, y) lies in one of the value texts, which move with the clock, or
// in the picture, whose phase may move on a minute.
inline bool in_a_value_or_picture(const replica& r, int x, int y)
{
    for (int k = window_test::value_child(SLOT_LOCAL_TIME); k <= window_test::PICTURE_CHILD; ++k) {
        const RECT& c = r.controls[std::size_t(k)];
        if (x >= c.left && x < c.right && y >= c.top && y < c.bottom) return true;
    }
    return false;
}

// Not a colour of the picture: marks the pixels that draw_moon leaves alone.
constexpr COLORREF UNTOUCHED = RGB(0x12, 0x34, 0x56);
constexpr std::uint32_t UNTOUCHED_PIXEL = 0x123456;

// draw_moon's picture for the panel's phase at an instant, side x side, with UNTOUCHED_PIXEL
// outside the disc.
inline std::vector<std::uint32_t> picture_at(std::time_t now, int side)
{
    refresh_panel(now);
    memory_surface* s = create_memory_surface(side, side, UNTOUCHED);
    draw_moon(memory_surface_dc(s), RECT{0, 0, side, side}, phase_fraction);
    const std::uint32_t* p = memory_surface_pixels(s);
    std::vector<std::uint32_t> out(p, p + side * side);
    destroy_memory_surface(s);
    return out;
}

// Whether the disc of a picture from picture_at is on the screen, one pixel for one.
inline bool disc_matches(const std::vector<std::uint32_t>& drawn,
                         const std::vector<std::uint32_t>& on_screen)
{
    for (std::size_t i = 0; i < drawn.size(); ++i)
        if (drawn[i] != UNTOUCHED_PIXEL && drawn[i] != on_screen[i]) return false;
    return true;
}

// The pixels of rectangle r out of an image width pixels wide, row by row.
inline std::vector<std::uint32_t> crop(const std::vector<std::uint32_t>& pixels, int width,
                                       const RECT& r)
{
    std::vector<std::uint32_t> out;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) out.push_back(pixels[std::size_t(y * width + x)]);
    return out;
}
