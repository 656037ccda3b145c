// SPDX-License-Identifier: MIT
// The moon picture in the running program's window: painted by the main window's WM_PAINT into
// the picture control from the panel's phase fraction, pixel for pixel the same as the reference
// pictures (their untouched pixels showing the control's black), on the control's black ground,
// and a thousand paints leave no GDI object behind.
#include "test_window_run.h"

#include <memory_surface.h>

#include "panel/panel.h"
#include "window/moon_picture.h"

namespace {

using namespace window_test;

constexpr std::uint32_t UNTOUCHED_IN_FIXTURE = 0x0000FF;

// The picture control's rectangle in the main window's client coordinates.
RECT picture_rect()
{
    const std::vector<headless::window_info> controls = children_of(main_window());
    if (controls.size() != MAIN_WINDOW_CHILDREN) {
        return RECT{};
    }
    return client_rect_of(controls[PICTURE_CHILD].handle);
}

// The 100 x 100 pixels of the picture as the screen shows them.
std::vector<std::uint32_t> picture_on_screen()
{
    return pixels_on_screen(picture_rect());
}

// draw_moon on a black 100 x 100 surface: what the control must show.
std::vector<std::uint32_t> drawn_on_black(double phase)
{
    memory_surface* surface = create_memory_surface(100, 100, RGB(0, 0, 0));
    draw_moon(memory_surface_dc(surface), RECT{0, 0, 100, 100}, phase);
    const std::uint32_t* p = memory_surface_pixels(surface);
    std::vector<std::uint32_t> out(p, p + 100 * 100);
    destroy_memory_surface(surface);
    return out;
}

int differences(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b)
{
    if (a.size() != b.size()) {
        return -1;
    }
    int n = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        n += a[i] != b[i];
    }
    return n;
}

using MoonPictureInWindow = WindowTest;

TEST_F(MoonPictureInWindow, TheFirstPaintShowsThePhaseOfTheStartOnBlack)
{
    for (std::time_t start :
         {utc(2024, 3, 21, 20, 30, 0), utc(1997, 7, 5, 12, 30, 20), utc(2031, 11, 2, 4, 0, 0)}) {
        SCOPED_TRACE(start);
        start_fresh(ZONE_UTC, start);
        std::vector<std::uint32_t> shown, want;
        headless::at(after_tick(0), [&] {
            shown = picture_on_screen();
            want = drawn_on_black(phase_fraction);
        });
        headless::stop_at(after_tick(0) + 100);
        ASSERT_EQ(run_program(), 0);
        ASSERT_EQ(shown.size(), 100u * 100u);
        EXPECT_EQ(differences(shown, want), 0);
    }
}

// The reference pictures of the drawing, painted through the window: the stored phase is set and
// the window and its picture invalidated, as a full refresh does.
TEST_F(MoonPictureInWindow, RepaintsMatchTheReferencePictures)
{
    struct reference {
        const char* file;
        double phase;
    };
    const reference references[] = {
        {"moon_picture_new.png", 0.0},
        {"moon_picture_first_quarter.png", 0.25},
        {"moon_picture_just_before_full.png", 0.4999},
        {"moon_picture_full.png", 0.5},
        {"moon_picture_last_quarter.png", 0.75},
        {"moon_picture_near_new.png", 0.98},
        {"moon_picture_end_of_cycle.png", 1.0},
    };
    start_fresh(ZONE_UTC, utc(2024, 3, 21, 20, 30, 0));
    std::vector<std::vector<std::uint32_t>> shown;
    std::int64_t at = after_tick(0);
    for (const reference& r : references) {
        headless::at(at, [&r] {
            phase_fraction = r.phase;
            InvalidateRgn(main_window(), nullptr, FALSE);
            InvalidateRect(children_of(main_window())[PICTURE_CHILD].handle, nullptr, TRUE);
        });
        headless::at(at + 100, [&] { shown.push_back(picture_on_screen()); });
        at += 200;
    }
    headless::stop_at(at);
    ASSERT_EQ(run_program(), 0);

    ASSERT_EQ(shown.size(), std::size(references));
    for (std::size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(references[i].file);
        std::vector<std::uint32_t> want;
        int width = 0, height = 0;
        const std::string path = std::string(VARIDIV_FIXTURES_DIR) + "/" + references[i].file;
        ASSERT_TRUE(headless::read_png(path.c_str(), &want, &width, &height));
        ASSERT_EQ(width * height, 100 * 100);
        for (std::uint32_t& p : want) {
            p &= 0xFFFFFF;
            if (p == UNTOUCHED_IN_FIXTURE) {
                p = 0x000000;   // the control's own black shows where the drawing leaves off
            }
        }
        EXPECT_EQ(differences(shown[i], want), 0);
    }
}

// Through the last half hour before a full moon some rows reach one pixel left of the disc; once
// the moon wanes no row paints there, and each full refresh gives the picture its black ground
// back, so that the window shows exactly the present phase's picture.
TEST_F(MoonPictureInWindow, EachMinutesPictureIsThePresentPhaseAloneAcrossAFullMoon)
{
    // The full moon of 25 March 2024 fell at 07:00 UTC.
    const std::time_t start = utc(2024, 3, 25, 6, 30, 37);
    start_fresh(ZONE_UTC, start);
    std::vector<double> phases;
    std::vector<int> differing;
    for (int minute = 0; minute <= 60; minute += 5) {
        headless::at(after_tick(minute * 60 + 30), [&] {
            phases.push_back(phase_fraction);
            differing.push_back(differences(picture_on_screen(), drawn_on_black(phase_fraction)));
        });
    }
    headless::stop_at(after_tick(3630) + 100);
    ASSERT_EQ(run_program(), 0);

    ASSERT_EQ(phases.size(), 13u);
    EXPECT_LT(phases.front(), 0.5);
    EXPECT_GT(phases.back(), 0.5);
    for (std::size_t i = 0; i < differing.size(); ++i) {
        EXPECT_EQ(differing[i], 0) << "at phase " << phases[i];
    }
}

// Each minute's refresh computes the new phase's picture; where no pixel of it changes, nothing
// of the picture is painted, and where some do, only about them (within a pixel of the box that
// holds them, where a row's end can reach). Either way the window's frame is the one that
// painting everything afresh gives. What a refresh paints shows on a picture overpainted in
// blue, a colour it never uses, just before the refresh: on every other minute, the others
// comparing the whole frame with a full repaint.
TEST_F(MoonPictureInWindow, TheMinutesRefreshRepaintsThePictureOnlyWhereItsPixelsChange)
{
    constexpr std::uint32_t BLUE = 0x0000FF;
    const std::time_t start = utc(2024, 3, 21, 20, 30, 30);
    start_fresh(ZONE_UTC, start);
    struct minute_view {
        bool overpainted = false;
        std::vector<std::uint32_t> before;   // the picture before the refresh
        std::vector<std::uint32_t> after;    // and after it
        std::vector<std::uint32_t> want;     // draw_moon's for the phase after it
        int differing = -1;                  // of after, from draw_moon's for the phase
        bool frame_as_repainted = false;     // the whole frame is that of a full repaint
    };
    constexpr int MINUTES = 60;
    std::vector<minute_view> minutes(MINUTES);
    std::vector<std::uint32_t> frame;
    RECT all = {};   // the main window's client area
    for (int m = 0; m < MINUTES; ++m) {
        minute_view& v = minutes[std::size_t(m)];
        v.overpainted = m % 2 == 0;
        // The refresh comes one second into each minute: tick 31 of the run, then every 60.
        const std::int64_t k = 31 + 60 * std::int64_t(m);
        headless::at(after_tick(k - 1) + 100, [&v] {
            v.before = picture_on_screen();
            if (v.overpainted) {
                HWND picture = children_of(main_window())[PICTURE_CHILD].handle;
                HDC dc = GetDC(picture);
                HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
                const RECT whole = {0, 0, 100, 100};
                FillRect(dc, &whole, blue);
                DeleteObject(blue);
                ReleaseDC(picture, dc);
            }
        });
        headless::at(after_tick(k), [&] {
            v.after = picture_on_screen();
            v.want = drawn_on_black(phase_fraction);
            all = RECT{0, 0, headless::surface_width(main_window()),
                       headless::surface_height(main_window())};
            frame = pixels_on_screen(all);
            InvalidateRgn(main_window(), nullptr, TRUE);
        });
        headless::at(after_tick(k) + 100, [&] {
            v.differing = differences(picture_on_screen(), drawn_on_black(phase_fraction));
            v.frame_as_repainted = pixels_on_screen(all) == frame;
        });
    }
    headless::stop_at(after_tick(31 + 60 * MINUTES));
    ASSERT_EQ(run_program(), 0);

    int unchanged = 0, changed = 0, changed_frames = 0;
    for (int m = 0; m < MINUTES; ++m) {
        SCOPED_TRACE(::testing::Message() << "minute " << m);
        const minute_view& v = minutes[std::size_t(m)];
        ASSERT_EQ(v.before.size(), 100u * 100u);
        ASSERT_EQ(v.after.size(), 100u * 100u);
        ASSERT_EQ(v.want.size(), 100u * 100u);
        EXPECT_EQ(v.differing, 0);
        // The pixels that the refresh changes, and those it painted: all of the first and
        // nothing far from them.
        RECT box = {100, 100, 0, 0}, painted = {100, 100, 0, 0};
        int left_stale = 0;   // pixels that the refresh changes but did not paint
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 100; ++x) {
                const std::size_t i = std::size_t(y) * 100 + std::size_t(x);
                if (v.want[i] != v.before[i]) {
                    box = RECT{std::min<LONG>(box.left, x), std::min<LONG>(box.top, y),
                               std::max<LONG>(box.right, x + 1), std::max<LONG>(box.bottom, y + 1)};
                }
                if (!v.overpainted) {
                    continue;
                }
                if (v.after[i] == BLUE) {
                    left_stale += v.want[i] != v.before[i];
                } else {
                    painted = RECT{std::min<LONG>(painted.left, x), std::min<LONG>(painted.top, y),
                                   std::max<LONG>(painted.right, x + 1),
                                   std::max<LONG>(painted.bottom, y + 1)};
                    left_stale += v.after[i] != v.want[i];
                }
            }
        }
        EXPECT_EQ(left_stale, 0);
        const bool changes = box.right > box.left;
        if (!v.overpainted) {
            EXPECT_EQ(differences(v.after, v.want), 0);
            EXPECT_TRUE(v.frame_as_repainted);
            changed_frames += changes;
            continue;
        }
        if (!changes) {
            ++unchanged;
            EXPECT_GE(painted.left, painted.right) << "painted without a change";
            continue;
        }
        ++changed;
        EXPECT_TRUE(painted.left >= box.left - 1 && painted.right <= box.right + 1 &&
                    painted.top >= box.top && painted.bottom <= box.bottom)
            << "painted " << painted.left << "," << painted.top << "," << painted.right << ","
            << painted.bottom << " for changes in " << box.left << "," << box.top << ","
            << box.right << "," << box.bottom;
    }
    // Each kind of minute came.
    EXPECT_GT(unchanged, 0);
    EXPECT_GT(changed, 0);
    EXPECT_GT(changed_frames, 0);
}

TEST_F(MoonPictureInWindow, AThousandPaintsLeaveNoGdiObjectBehind)
{
    start_fresh(ZONE_UTC, utc(2024, 3, 21, 20, 30, 0));
    int pens = -1, brushes = -1, contexts = -1, all_before = -1, all_after = -1;
    headless::at(after_tick(0), [&] { all_before = layer_live_gdi_objects(); });
    for (int i = 0; i < 1000; ++i) {
        headless::at(after_tick(0) + 1 + i / 10, [] {
            phase_fraction = 0.3;
            InvalidateRgn(main_window(), nullptr, FALSE);
        });
    }
    headless::at(after_tick(0) + 200, [&] {
        pens = layer_live_gdi_objects(GDI_PEN);
        brushes = layer_live_gdi_objects(GDI_BRUSH);
        contexts = layer_live_gdi_objects(GDI_DC);
        all_after = layer_live_gdi_objects();
    });
    headless::stop_at(after_tick(0) + 300);
    ASSERT_EQ(run_program(), 0);

    EXPECT_EQ(pens, 0);
    EXPECT_EQ(brushes, 1);   // the controls' background brush
    EXPECT_EQ(contexts, 0);
    EXPECT_EQ(all_after, all_before);
}

}   // namespace
