// SPDX-License-Identifier: MIT
// Where windows are and how big: the frame around the client area, SetWindowPos within the
// tracking sizes, rectangles of children and the desktop, the system's metrics and colours, and
// the program's icon resource.
#include "win32_test_support.h"

#include <resource_table.h>

using namespace win32_test;

namespace {

// Checks window geometry, system metrics, visibility, titles and the icon table through Win32
// calls, reading results back from those calls or from the headless host. The fixture's message
// handler answers WM_GETMINMAXINFO from its track field, so a test that wants a fixed size sets
// track before it creates or sizes its window. Frame and caption sizes are mostly taken from
// GetSystemMetrics, and one test pins the numbers themselves. The four pixels here fill the 2 by 2
// icon that the resource table names.
const std::uint32_t MOON_PIXELS[4] = {0xFF000000, 0xFFFFFFFF, 0x00000000, 0xFFFFFF00};

}   // namespace

// The program's resource table, as its resource file defines it.
const ICON_RESOURCE icon_resources[] = {
    {"ICO_MOON", 2, 2, MOON_PIXELS},
    {nullptr, 0, 0, nullptr},
};

namespace {

class Win32WindowPlacement : public layer_test {
protected:
    void SetUp() override
    {
        layer_test::SetUp();
        handler = [this](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
            if (m == WM_GETMINMAXINFO) {
                ++minmax_asked;
                // While track is zero the structure keeps the limits it arrived with, so tests
                // that leave track alone are not held to a size.
                if (track.x > 0) {
                    auto* mm = reinterpret_cast<MINMAXINFO*>(lp);
                    // With the smallest and largest size equal, only one size is possible,
                    // whatever a caller asks for.
                    mm->ptMinTrackSize = mm->ptMaxTrackSize = track;
                }
                return 0;
            }
            return DefWindowProcA(w, m, wp, lp);
        };
    }
    POINT track = {0, 0};   // both tracking sizes, once set
    // Only ever counts up, so a test compares it with a value saved before the call.
    int minmax_asked = 0;
};

constexpr DWORD PROGRAM_STYLE = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX;

}   // namespace

TEST_F(Win32WindowPlacement, SetWindowPosKeepsWithinTheTrackingSizes)
{
    // Set before the window exists, because creation has to obey the limits too: the default size
    // asked for below comes out as 350 by 180.
    track = {350, 180};
    HWND w = CreateWindowExA(0, TEST_CLASS, "t", PROGRAM_STYLE, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(w, nullptr);
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.right - r.left, 350) << "the first size too";
    EXPECT_EQ(r.bottom - r.top, 180);
    struct size_case {
        int width, height, want_width, want_height;
    };
    // One request above the limits, one below and one equal to them. The last asks for the size
    // the window already has, and the limits must still be queried.
    for (const size_case& c : {size_case{500, 500, 350, 180}, size_case{10, 10, 350, 180},
                               size_case{350, 180, 350, 180}}) {
        SCOPED_TRACE(c.width);
        int asked = minmax_asked;
        EXPECT_TRUE(SetWindowPos(w, nullptr, 0, 0, c.width, c.height, SWP_NOMOVE | SWP_NOZORDER));
        EXPECT_GT(minmax_asked, asked) << "a size change asks";
        GetWindowRect(w, &r);
        EXPECT_EQ(r.right - r.left, c.want_width);
        EXPECT_EQ(r.bottom - r.top, c.want_height);
    }
    // The program's order: the size it reports is set before the window is sized to it.
    track = {400, 250};
    // Without the new track value this request would be cut back to 350 by 180.
    SetWindowPos(w, nullptr, 0, 0, 400, 250, SWP_NOMOVE | SWP_NOZORDER);
    GetWindowRect(w, &r);
    EXPECT_EQ(r.right - r.left, 400);
    // The drawable surface leaves out the frame on both sides: with a border of 4 it is 400 - 8 =
    // 392 wide.
    EXPECT_EQ(headless::surface_width(w), 400 - 2 * GetSystemMetrics(SM_CXFRAME));
}

TEST_F(Win32WindowPlacement, AMoveKeepsTheSizeAndASizeKeepsThePlace)
{
    track = {300, 200};
    HWND w = CreateWindowExA(0, TEST_CLASS, "t", PROGRAM_STYLE, 10, 20, 300, 200, nullptr, nullptr,
                             nullptr, nullptr);
    // SWP_NOSIZE makes the zero width and height meaningless, so the right edge is 123 + 300 = 423
    // and the bottom 45 + 200 = 245.
    EXPECT_TRUE(SetWindowPos(w, nullptr, 123, 45, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 123);
    EXPECT_EQ(r.top, 45);
    EXPECT_EQ(r.right, 423);
    EXPECT_EQ(r.bottom, 245);
    // Here SWP_NOMOVE makes the position meaningless; were -1 used, the left edge would no longer
    // be 123.
    SetWindowPos(w, nullptr, -1, -1, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 123);
    // The client area sits inside the frame: border all round, caption at the top.
    int b = GetSystemMetrics(SM_CXFRAME), c = GetSystemMetrics(SM_CYCAPTION);
    RECT client;
    GetClientRect(w, &client);
    EXPECT_EQ(client.right, 300 - 2 * b);
    // The caption takes height only: with a border of 4 and a caption of 19, the client area is
    // 292 by 173.
    EXPECT_EQ(client.bottom, 200 - 2 * b - c);
    // The child's place counts from the parent's client corner, so its screen position adds the
    // parent's place and frame: 123 + 4 + 7 = 134 across and 45 + 4 + 19 + 9 = 77 down.
    HWND child = create_static(w, "", SS_LEFT, 7, 9, 20, 10);
    GetWindowRect(child, &r);
    EXPECT_EQ(r.left, 123 + b + 7) << "a child's rectangle is on the screen";
    EXPECT_EQ(r.top, 45 + b + c + 9);
    EXPECT_EQ(r.right - r.left, 20);
}

TEST_F(Win32WindowPlacement, AMoveByTheUserIsWhereTheWindowIs)
{
    HWND w = create_test_window(100, 80);
    ShowWindow(w, SW_SHOW);
    RECT before;
    GetWindowRect(w, &before);
    headless::move_window(w, 321, 123);
    // Pending messages are run before the rectangle is read, and the window must still be going
    // afterwards.
    ASSERT_TRUE(run_pending());
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 321);
    EXPECT_EQ(r.top, 123);
    EXPECT_EQ(r.right - r.left, before.right - before.left);
    EXPECT_EQ(r.bottom - r.top, before.bottom - before.top);
}

TEST_F(Win32WindowPlacement, TheDesktopIsTheScreen)
{
    headless::set_screen(1600, 1200, 0, 0);
    RECT r;
    ASSERT_TRUE(GetWindowRect(GetDesktopWindow(), &r));
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, 1600);
    EXPECT_EQ(r.bottom, 1200);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1600);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1200);
    // The last two arguments are the screen's left and top, so the desktop need not start at zero.
    headless::set_screen(800, 600, 1600, 0);
    GetWindowRect(GetDesktopWindow(), &r);
    EXPECT_EQ(r.left, 1600) << "a screen beside another";
    HDC dc = GetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 800);
    EXPECT_EQ(ReleaseDC(nullptr, dc), 1);
}

// Tests that compute with these metrics would still pass if a metric and the layout changed
// together; the fixed numbers here would not.
TEST_F(Win32WindowPlacement, TheMetricsAreAClassicDesktops)
{
    EXPECT_EQ(GetSystemMetrics(SM_CYMENU), 19);
    EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 19);
    EXPECT_EQ(GetSystemMetrics(SM_CXFRAME), 4);
    EXPECT_EQ(GetSystemMetrics(SM_CYFRAME), 4);
    EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), RGB(0, 0, 0));
    EXPECT_EQ(GetSysColor(COLOR_WINDOWFRAME), RGB(0, 0, 0));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_NE(GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_WINDOW));
}

TEST_F(Win32WindowPlacement, ShowWindowTellsWhetherItWasVisible)
{
    HWND w = create_test_window(100, 100);
    EXPECT_FALSE(headless::find_window(TEST_CLASS).visible);
    // The result is the visibility before the call, not success: false for the first show, true
    // for the second and for the hide.
    EXPECT_FALSE(ShowWindow(w, SW_SHOWDEFAULT));
    EXPECT_TRUE(headless::find_window(TEST_CLASS).visible);
    EXPECT_TRUE(ShowWindow(w, SW_SHOW));
    EXPECT_TRUE(ShowWindow(w, SW_HIDE));
    EXPECT_FALSE(headless::find_window(TEST_CLASS).visible);
}

TEST_F(Win32WindowPlacement, IconsComeFromTheResourceTable)
{
    EXPECT_NE(LoadIconA(nullptr, "ICO_MOON"), nullptr);
    EXPECT_EQ(LoadIconA(nullptr, "ico_moon"), LoadIconA(nullptr, "ICO_MOON"))
        << "resource names ignore case";
    EXPECT_EQ(LoadIconA(nullptr, "ICO_SUN"), nullptr);
    // An integer identifier is a small number packed into the pointer, so the lookup must not read
    // it as a name.
    EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCEA(32512)), nullptr);
    EXPECT_NE(LoadCursorA(nullptr, IDC_ARROW), nullptr);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = test_proc;
    wc.hIcon = LoadIconA(nullptr, "ICO_MOON");
    wc.lpszClassName = "with icon";
    ASSERT_TRUE(RegisterClassA(&wc));
    EXPECT_NE(CreateWindowExA(0, "with icon", "", WS_CAPTION, 0, 0, 100, 100, nullptr, nullptr,
                              nullptr, nullptr),
              nullptr);
}

TEST_F(Win32WindowPlacement, WindowTextsAreTitlesAndBoundedCopies)
{
    HWND w = create_test_window(100, 100);
    EXPECT_TRUE(SetWindowTextA(w, "New title"));
    EXPECT_EQ(headless::find_window(TEST_CLASS).text, "New title");
    char small[4];
    // Four bytes hold three characters and the terminator, and the count returned leaves the
    // terminator out.
    EXPECT_EQ(GetWindowTextA(w, small, sizeof small), 3);
    EXPECT_STREQ(small, "New");
    EXPECT_EQ(GetWindowTextA(w, small, 0), 0);
}
