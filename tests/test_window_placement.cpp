// SPDX-License-Identifier: MIT
// Where the main window goes: center_on_desktop on windows of chosen sizes and virtual screens,
// the screen-limit cases included, rect_extent, and the program's own window placed from
// WinMain on a few screens.
#include "test_window_run.h"

namespace {

using namespace window_test;

TEST(RectExtent, IsOneMoreThanTheWidthAndHeight)
{
    struct extent_case {
        RECT rect;
        SIZE want;
    };
    for (extent_case c : {extent_case{RECT{0, 0, 350, 180}, SIZE{351, 181}},
                          extent_case{RECT{10, 20, 10, 20}, SIZE{1, 1}},
                          extent_case{RECT{-50, -40, 50, 60}, SIZE{101, 101}},
                          extent_case{RECT{5, 5, 4, 3}, SIZE{0, -1}}}) {
        SCOPED_TRACE(::testing::Message() << c.rect.left << "," << c.rect.top << "," << c.rect.right
                                          << "," << c.rect.bottom);
        SIZE got = {-7, -7};
        rect_extent(c.rect, &got);
        EXPECT_EQ(got.cx, c.want.cx);
        EXPECT_EQ(got.cy, c.want.cy);
    }
}

struct placement_case {
    const char* name;
    RECT screen;         // left, top, width, height of the virtual screen
    int width, height;   // the window's frame
    POINT want;          // where its frame's top-left corner goes
};

class CenterOnDesktop : public WindowTest, public ::testing::WithParamInterface<placement_case> {};

// A window's extent W is its width plus one (H its height plus one), SW is the screen's width and
// Limit three quarters of its height, truncated; a window exactly as wide as the screen is
// W = SW + 1. The extent is centred across the screen and in its upper Limit rows, then kept
// within them.
TEST_P(CenterOnDesktop, CentresTheExtentInTheUpperThreeQuartersAndKeepsItOnTheScreen)
{
    const placement_case c = GetParam();
    start_fresh(ZONE_UTC, utc(2024, 3, 21, 12, 0, 0), c.screen.right, c.screen.bottom,
                c.screen.left, c.screen.top);
    WNDCLASSA plain = {};
    plain.lpfnWndProc = DefWindowProcA;
    plain.lpszClassName = "plain";
    ASSERT_NE(RegisterClassA(&plain), 0);
    // A popup has no tracking sizes, so it keeps any size given.
    HWND window = CreateWindowExA(0, "plain", "plain", WS_POPUP, 3, 4, c.width, c.height, nullptr,
                                  nullptr, test_instance(), nullptr);
    ASSERT_NE(window, nullptr);

    center_on_desktop(window, GetDesktopWindow());

    RECT got = {};
    GetWindowRect(window, &got);
    EXPECT_EQ(got.left, c.want.x);
    EXPECT_EQ(got.top, c.want.y);
    EXPECT_EQ(got.right - got.left, c.width);
    EXPECT_EQ(got.bottom - got.top, c.height);
    DestroyWindow(window);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, CenterOnDesktop,
    ::testing::Values(
        // 1280 x 1024: Limit = 768. x = (1280 - 351) / 2, y = (768 - 181) / 2, truncated.
        placement_case{"Ordinary", RECT{0, 0, 1280, 1024}, 350, 180, POINT{464, 293}},
        placement_case{"OddScreen", RECT{0, 0, 1366, 768}, 350, 180, POINT{507, 197}},
        // 1023 * 0.75 = 767.25, truncated to 767.
        placement_case{"LimitTruncated", RECT{0, 0, 1280, 1023}, 350, 100, POINT{464, 333}},
        // W = SW: fits exactly at 0. W = SW + 1: the halving gives 0, the second test -1.
        // W = SW + 2 or more: 0.
        placement_case{"ExtentEqualsScreen", RECT{0, 0, 1280, 1024}, 1279, 180, POINT{0, 293}},
        placement_case{"ExactlyAsWideAsTheScreen", RECT{0, 0, 1280, 1024}, 1280, 180,
                       POINT{-1, 293}},
        placement_case{"OnePixelWider", RECT{0, 0, 1280, 1024}, 1281, 180, POINT{0, 293}},
        placement_case{"MuchWider", RECT{0, 0, 1280, 1024}, 1500, 180, POINT{0, 293}},
        // The same against Limit: H = Limit + 1 gives -1, more gives 0.
        placement_case{"ExactlyAsHighAsTheLimit", RECT{0, 0, 1280, 1024}, 350, 768, POINT{464, -1}},
        placement_case{"OnePixelHigher", RECT{0, 0, 1280, 1024}, 350, 769, POINT{464, 0}},
        placement_case{"HigherThanTheScreen", RECT{0, 0, 1280, 1024}, 350, 1100, POINT{464, 0}},
        // A screen away from the origin (a primary monitor to the right of another): the
        // window is centred on it and kept within it, exactly as at the origin.
        placement_case{"ScreenToTheRight", RECT{1920, 0, 1280, 1024}, 350, 180, POINT{2384, 293}},
        placement_case{"ScreenToTheLeftAndAbove", RECT{-1280, -200, 1280, 1024}, 350, 180,
                       POINT{-816, 93}},
        placement_case{"ScreenToTheRightExactlyAsWide", RECT{1920, 0, 1280, 1024}, 1280, 180,
                       POINT{1919, 293}},
        placement_case{"ScreenBelowMuchHigher", RECT{0, 1024, 1280, 1024}, 350, 1100,
                       POINT{464, 1024}}),
    [](const ::testing::TestParamInfo<placement_case>& case_info) { return case_info.param.name; });

// The program's own window, placed by its creation handler.
struct screen_case {
    const char* name;
    RECT screen;   // left, top, width, height
};

class WindowPlacement : public WindowTest, public ::testing::WithParamInterface<screen_case> {};

TEST_P(WindowPlacement, TheMainWindowIsCentredInTheUpperThreeQuartersOfTheScreen)
{
    const screen_case c = GetParam();
    start_fresh(ZONE_UTC, utc(2024, 3, 21, 12, 0, 0), c.screen.right, c.screen.bottom,
                c.screen.left, c.screen.top);
    RECT frame = {};
    headless::at(after_tick(0), [&] { GetWindowRect(main_window(), &frame); });
    headless::stop_at(after_tick(0) + 100);
    ASSERT_EQ(run_program(), 0);

    const int w = frame.right - frame.left + 1, h = frame.bottom - frame.top + 1;
    const int screen_width = c.screen.right, limit = int(c.screen.bottom * 0.75);
    int x = (screen_width - w) / 2, y = (limit - h) / 2;
    x = x < 0 ? 0 : (x + w > screen_width ? screen_width - w : x);
    y = y < 0 ? 0 : (y + h > limit ? limit - h : y);
    EXPECT_EQ(frame.left, c.screen.left + x);
    EXPECT_EQ(frame.top, c.screen.top + y);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, WindowPlacement,
    ::testing::Values(screen_case{"Large", RECT{0, 0, 1920, 1080}},
                      screen_case{"Small", RECT{0, 0, 640, 480}},
                      // Narrower than the window and lower than it: the top-left corner.
                      screen_case{"Tiny", RECT{0, 0, 320, 200}},
                      screen_case{"SecondMonitor", RECT{1920, 0, 1280, 1024}}),
    [](const ::testing::TestParamInfo<screen_case>& case_info) { return case_info.param.name; });

}   // namespace
