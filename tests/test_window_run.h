// SPDX-License-Identifier: MIT
// Running the whole program from WinMain in the headless host, for the window's tests: a fresh
// layer with a zone, a wall clock and a screen; the main window and its controls; the virtual
// instants of the ticks; and an oracle for the local-time texts.
#pragma once

#include <gtest/gtest.h>

#include <headless.h>
#include <layer_view.h>
#include <memory_surface.h>
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "civil_time.h"
#include "panel/panel.h"
#include "window/main_window.h"
#include "window/moon_picture.h"

namespace window_test {

constexpr const char* ZONE_UTC = "UTC0";
constexpr const char* ZONE_INDIA = "IST-5:30";                       // half an hour, east
constexpr const char* ZONE_EASTERN_DST = "EST5EDT,M4.1.0,M10.5.0";   // the 1997 rules

inline HINSTANCE test_instance()
{
    static char tag;   // any address stands for the module instance
    return reinterpret_cast<HINSTANCE>(&tag);
}

inline void use_zone(const char* zone)
{
    setenv("TZ", zone, 1);
    tzset();
}

// A fresh layer, in zone, the wall clock at wall when the program starts (virtual 0 ms).
inline void start_fresh(const char* zone, std::time_t wall, int screen_width = 1280,
                        int screen_height = 1024, int screen_x = 0, int screen_y = 0)
{
    use_zone(zone);
    headless::reset();
    headless::set_screen(screen_width, screen_height, screen_x, screen_y);
    headless::set_wall_clock(wall);
}

// WinMain as the system starts the program; returns its exit code.
inline int run_program(HINSTANCE previous_instance = nullptr)
{
    char command_line[] = "";
    return WinMain(test_instance(), previous_instance, command_line, SW_SHOWNORMAL);
}

inline HWND main_window()
{
    return headless::find_window(MAIN_CLASS_NAME, MAIN_WINDOW_TITLE).handle;
}

// The children of window in the order of their creation.
inline std::vector<headless::window_info> children_of(HWND window)
{
    std::vector<headless::window_info> out;
    for (const headless::window_info& w : headless::windows()) {
        if (window != nullptr && w.parent == window) {
            out.push_back(w);
        }
    }
    return out;
}

// The main window's 17 children in the order of their creation: the labels of the rows from
// SLOT_LOCAL_TIME to SLOT_NEXT_NEW_MOON, the nine values in slot order (those rows' values, then
// the percentage and the age), and the picture.
constexpr int LABELLED_ROWS = SLOT_PERCENT;
constexpr int PICTURE_CHILD = LABELLED_ROWS + PANEL_SLOT_COUNT;
constexpr std::size_t MAIN_WINDOW_CHILDREN = PICTURE_CHILD + 1;

// Takes a panel_slot; gives the position among the main window's children of its value.
constexpr int value_child(int slot)
{
    return LABELLED_ROWS + slot;
}

// The nine value controls in slot order; none when the main window does not have its 17
// children.
inline std::vector<HWND> value_controls_of(HWND main)
{
    std::vector<HWND> out;
    const std::vector<headless::window_info> controls = children_of(main);
    if (controls.size() == MAIN_WINDOW_CHILDREN) {
        for (int slot = 0; slot < PANEL_SLOT_COUNT; ++slot) {
            out.push_back(controls[value_child(slot)].handle);
        }
    }
    return out;
}

inline std::string window_text(HWND window)
{
    char text[256] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// A control's rectangle in the main window's client coordinates, from the two screen rectangles:
// the client area begins inside the sizing border, under the caption.
inline RECT client_rect_of(HWND control)
{
    RECT frame = {}, r = {};
    GetWindowRect(main_window(), &frame);
    GetWindowRect(control, &r);
    const int left = frame.left + GetSystemMetrics(SM_CXFRAME);
    const int top = frame.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION);
    return RECT{r.left - left, r.top - top, r.right - left, r.bottom - top};
}

inline bool inside(const RECT& inner, const RECT& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
        inner.bottom <= outer.bottom;
}

// The default font's measures, as the program takes them: the line height (tmHeight) and a
// text's width.
inline int text_width(const std::string& text)
{
    HDC dc = GetDC(nullptr);
    SIZE size = {0, 0};
    GetTextExtentPoint32A(dc, text.c_str(), int(text.size()), &size);
    ReleaseDC(nullptr, dc);
    return size.cx;
}

inline int text_height()
{
    HDC dc = GetDC(nullptr);
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    ReleaseDC(nullptr, dc);
    return metrics.tmHeight;
}

// The widest of the local time's text with each month's abbreviation in place of its own.
inline int widest_local_time(std::string text)
{
    static constexpr const char* MONTHS[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    int widest = 0;
    for (const char* month : MONTHS) {
        text.replace(3, 3, month);
        const int width = text_width(text);
        widest = width > widest ? width : widest;
    }
    return widest;
}

// The timer ticks at every whole second of virtual time after the start; half a second after
// tick k all that it set off (painting included) is done and the next has not come.
constexpr std::int64_t TICK_MS = 1000;
constexpr std::int64_t after_tick(std::int64_t k)
{
    return k * TICK_MS + TICK_MS / 2;
}


// The pixels of the main window within area (client coordinates), row by row.
inline std::vector<std::uint32_t> pixels_on_screen(const RECT& area)
{
    const HWND main = main_window();
    std::vector<std::uint32_t> out;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            out.push_back(headless::pixel(main, x, y));
        }
    }
    return out;
}

// How many pixels of the picture control, at picture in the main window's client coordinates,
// differ from draw_moon's picture for phase on the control's black: 0 when it shows that phase
// and nothing else.
inline int picture_differences(const RECT& picture, double phase)
{
    const int width = picture.right - picture.left, height = picture.bottom - picture.top;
    memory_surface* surface = create_memory_surface(width, height, RGB(0, 0, 0));
    draw_moon(memory_surface_dc(surface), RECT{0, 0, width, height}, phase);
    const std::uint32_t* drawn = memory_surface_pixels(surface);
    const std::vector<std::uint32_t> shown = pixels_on_screen(picture);
    int n = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        n += shown[i] != drawn[i];
    }
    destroy_memory_surface(surface);
    return n;
}

// t in local time as the panel shows it, "05 Jul 1997 12:30:20" (or without the seconds), by
// the C library's strftime in the "C" locale: an oracle of its own.
inline std::string local_stamp(std::time_t t, bool with_seconds)
{
    std::tm local{};
    localtime_r(&t, &local);
    char text[64];
    std::strftime(text, sizeof text, with_seconds ? "%d %b %Y %H:%M:%S" : "%d %b %Y %H:%M", &local);
    return text;
}

inline std::string utc_stamp(std::time_t t)
{
    std::tm u{};
    gmtime_r(&t, &u);
    char text[64];
    std::strftime(text, sizeof text, "%d %b %Y %H:%M", &u);
    return text;
}

// Restores the universal zone after each test.
class WindowTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        headless::reset();
        use_zone(ZONE_UTC);
    }
};

}   // namespace window_test
