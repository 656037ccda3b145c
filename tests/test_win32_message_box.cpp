// SPDX-License-Identifier: MIT
// MessageBoxA: a modal dialog with its own loop that keeps the owner's timer ticking, sized to
// its lines and centred on its owner, ended by Enter, Space, Escape, OK or closing, with IDOK.
#include "win32_test_support.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <ostream>

using namespace win32_test;

namespace {

// Three newlines make four lines, the third of them empty. The sizing test repeats the three lines
// with words and counts on four in all, so a change here has to be made there too.
constexpr const char* TEXT = "First line\nSecond, longer line\n\nAfter an empty one";

class Win32MessageBox : public layer_test {
protected:
    void SetUp() override
    {
        layer_test::SetUp();
        window = create_test_window(300, 200);
        ShowWindow(window, SW_SHOW);
        // With no callback given, each tick arrives as a WM_TIMER message at the window procedure,
        // where the tests count it.
        SetTimer(window, 1, 1000, nullptr);
    }
    // Looks the box up afresh by the system's dialog class at each call. MessageBoxA blocks, so an
    // open box is found only from a callback scheduled beforehand; with none open the handle is
    // null, which the tests use to see that it has gone.
    headless::window_info box() { return headless::find_window("#32770"); }
    HWND window = nullptr;
};

// One way to end the box: the name goes into the test's name, and the action gets the handle of
// the open box.
struct ending {
    const char* name;
    std::function<void(HWND box)> act;
};

// Tests are named by their case: no bytes of it in the names.
inline void PrintTo(const ending& c, std::ostream* os)
{
    *os << c.name;
}

class Win32MessageBoxEndings : public Win32MessageBox,
                               public ::testing::WithParamInterface<ending> {};

}   // namespace

TEST_F(Win32MessageBox, ItsLoopKeepsTheTimerTickingAndItReturnsIdok)
{
    // If the callback never ran, this would stay -1, which no count of ticks can equal.
    int ticks_while_open = -1;
    // Scheduled before the box opens, because MessageBoxA returns only once something has ended
    // it. The callback runs while the box's own loop is waiting.
    headless::at(5500, [&] {
        ticks_while_open = count_messages(WM_TIMER);
        headless::press_key(box().handle, VK_RETURN);
    });
    int result = MessageBoxA(window, TEXT, "About", MB_OK);
    EXPECT_EQ(result, IDOK);
    // The ticks fall at 1000, 2000, 3000, 4000 and 5000. Looking at 5500, between two ticks, keeps
    // the count clear of a tie.
    EXPECT_EQ(ticks_while_open, 5) << "the timer went on behind the box";
    EXPECT_EQ(headless::monotonic_ms(), 5500);
    EXPECT_EQ(box().handle, nullptr) << "the box is gone";
    ASSERT_TRUE(run_until(7000));
    // The ticks at 6000 and 7000 join the five seen before, so the timer also outlives the box,
    // and a tick due exactly at the end of the run is counted.
    EXPECT_EQ(count_messages(WM_TIMER), 7);
}

TEST_F(Win32MessageBox, ShowsTheCaptionAndEveryLineCentredOnItsOwner)
{
    // Filled in while the box is open and checked afterwards: the box and its children are gone
    // when MessageBoxA returns.
    headless::window_info seen_box, seen_text, seen_button;
    headless::at(100, [&] {
        seen_box = box();
        for (const headless::window_info& w : headless::windows()) {
            // The owner and the box itself are in the list as well; only the box's direct children
            // are wanted.
            if (w.parent != seen_box.handle) continue;
            if (w.class_name == "STATIC") seen_text = w;
            if (w.class_name == "BUTTON") seen_button = w;
        }
        headless::close_window(seen_box.handle);
    });
    EXPECT_EQ(MessageBoxA(window, TEXT, "About", MB_OK), IDOK);
    ASSERT_NE(seen_box.handle, nullptr);
    EXPECT_EQ(seen_box.text, "About");
    EXPECT_EQ(seen_box.owner, window);
    EXPECT_EQ(seen_text.text, TEXT) << "every line, the empty one too";
    EXPECT_EQ(seen_button.text, "OK");

    // The expected size is measured with the owner's DC rather than written as pixels, so it
    // follows the font in use.
    HDC dc = GetDC(window);
    TEXTMETRICA tm;
    GetTextMetricsA(dc, &tm);
    SIZE longest = {}, size;
    // The empty line is left out since it adds no width; it counts only towards the height.
    for (const char* line : {"First line", "Second, longer line", "After an empty one"}) {
        GetTextExtentPoint32A(dc, line, int(std::strlen(line)), &size);
        longest.cx = std::max(longest.cx, size.cx);
    }
    ReleaseDC(window, dc);
    EXPECT_EQ(seen_text.rect.bottom - seen_text.rect.top, 4 * tm.tmHeight) << "four lines";
    EXPECT_EQ(seen_text.rect.right - seen_text.rect.left, longest.cx) << "as wide as the longest";
    EXPECT_GT(seen_button.rect.top, seen_text.rect.bottom) << "the button below the text";

    RECT owner;
    GetWindowRect(window, &owner);
    const RECT& b = seen_box.rect;
    // Left plus right is twice the centre, so nothing is lost to division. The 1 allows for half a
    // pixel: an owner from 100 to 406 and a box from 203 to 304 give 506 and 507, which is as
    // centred as whole pixels permit.
    EXPECT_LE(std::abs((b.left + b.right) - (owner.left + owner.right)), 1);
    EXPECT_LE(std::abs((b.top + b.bottom) - (owner.top + owner.bottom)), 1);
}

TEST_F(Win32MessageBox, TheOwnerTakesNoInputWhileItIsOpen)
{
    RECT owner;
    GetWindowRect(window, &owner);
    headless::at(100, [&] {
        headless::press_key(window, VK_F4, false, true);   // Alt+F4 at the owner
        headless::close_window(window);
        // Button 3 is the right one, so a click that got through would be logged as WM_RBUTTONUP,
        // one of the messages counted below.
        headless::click(owner.left + 10, owner.top + 40, 3);
    });
    // Runs later than the input above, so the loop has had its chance to deliver it before the
    // menu is checked and the box ended.
    headless::at(200, [&] {
        EXPECT_FALSE(headless::menu_open());
        headless::press_key(nullptr, VK_ESCAPE);   // to the box: the active window
    });
    EXPECT_EQ(MessageBoxA(window, "text", "caption", MB_OK), IDOK);
    EXPECT_EQ(count_messages(WM_CLOSE, window), 0);
    EXPECT_EQ(count_messages(WM_RBUTTONUP, window), 0);
    EXPECT_EQ(count_messages(WM_SYSKEYDOWN, window), 0);
    EXPECT_FALSE(headless::find_window(TEST_CLASS).style & WS_DISABLED) << "enabled again";
    // Input reaches it again.
    headless::close_window(window);
    ASSERT_TRUE(run_pending());
    // The count was 0 after the box, so this one is the close just made and not the earlier one
    // delivered late.
    EXPECT_EQ(count_messages(WM_CLOSE, window), 1);
}

TEST_P(Win32MessageBoxEndings, EndsWithIdok)
{
    // The box is looked up inside the callback, as it does not exist yet when the callback is
    // scheduled.
    headless::at(100, [&] { GetParam().act(box().handle); });
    EXPECT_EQ(MessageBoxA(window, "text", "caption", MB_OK), IDOK);
    // The clock has not moved past the action, so it was the action that ended the box, and at
    // once.
    EXPECT_EQ(headless::monotonic_ms(), 100);
    EXPECT_EQ(box().handle, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Win32MessageBoxEndings,
    ::testing::Values(ending{"enter", [](HWND b) { headless::press_key(b, VK_RETURN); }},
                      ending{"space", [](HWND b) { headless::press_key(b, VK_SPACE); }},
                      ending{"escape", [](HWND b) { headless::press_key(b, VK_ESCAPE); }},
                      ending{"alt_f4", [](HWND b) { headless::press_key(b, VK_F4, false, true); }},
                      ending{"close_button", [](HWND b) { headless::close_window(b); }},
                      ending{"click_on_ok",
                             [](HWND b) {
                                 // The button is found as the box's child and clicked at its
                                 // centre in screen coordinates, so the case does not depend on
                                 // the box's layout.
                                 for (const headless::window_info& w : headless::windows())
                                     if (w.parent == b && w.class_name == "BUTTON")
                                         headless::click((w.rect.left + w.rect.right) / 2,
                                                         (w.rect.top + w.rect.bottom) / 2);
                             }}),
    [](const ::testing::TestParamInfo<ending>& case_info) {
        // The names keep to letters, digits and underscores, as GoogleTest requires of test names.
        return std::string(case_info.param.name);
    });

TEST_F(Win32MessageBox, AClickBesideOkDoesNotEndIt)
{
    headless::at(100, [&] {
        RECT r = box().rect;
        headless::click(r.left + 6, r.top + 30);
    });
    // The box must still be there after the click at 100; Enter then ends it, or MessageBoxA would
    // not return.
    headless::at(200, [&] {
        EXPECT_NE(box().handle, nullptr);
        headless::press_key(nullptr, VK_RETURN);
    });
    EXPECT_EQ(MessageBoxA(window, "text", "caption", MB_OK), IDOK);
    EXPECT_EQ(headless::monotonic_ms(), 200);
}

TEST_F(Win32MessageBox, AScriptedStopClosesTheBoxAndThenTheWindow)
{
    bool shown = false;
    int result = 0;
    handler = [&](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == WM_TIMER && !shown) {
            // Set before the box opens, since the timer goes on inside its loop: the tick at 2000
            // enters this handler again while the first call is still waiting, and would open a
            // second box.
            shown = true;
            result = MessageBoxA(w, "text", "caption", MB_OK);
        }
        // Ends the outer loop below once the window is destroyed.
        if (m == WM_DESTROY) PostQuitMessage(0);
        return DefWindowProcA(w, m, wp, lp);
    };
    // The box opens at the tick at 1000 and is still open at 2500. The stop has to end the inner
    // loop first, so that the handler can return to the outer one.
    headless::stop_at(2500);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0)) DispatchMessageA(&msg);
    // The result starts at 0, so IDOK also shows that the call inside the handler did return.
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(count_messages(WM_DESTROY, window), 1);
    EXPECT_EQ(headless::monotonic_ms(), 2500);
}

TEST_F(Win32MessageBox, AQuitInsideItsLoopReachesTheOuterLoop)
{
    // The quit is posted while the box's loop is the one taking messages.
    headless::at(100, [] { PostQuitMessage(4); });
    EXPECT_EQ(MessageBoxA(window, "text", "caption", MB_OK), IDOK);
    MSG msg;
    // The box's loop ends on the quit but may not swallow it: the program's own loop still has to
    // see it, with its exit code 4 intact.
    EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.wParam, 4u);
}

TEST_F(Win32MessageBox, TheBoxIsDrawn)
{
    headless::at(100, [&] {
        HWND b = box().handle;
        EXPECT_GT(headless::surface_width(b), 75);
        std::string path = ::testing::TempDir() + "win32_message_box.png";
        EXPECT_TRUE(headless::save_png(b, path.c_str()));
        // Black ink of the text somewhere in its first line, on the button face.
        int ink = 0;
        // Each comparison adds 0 or 1, so the sum is the number of black pixels in a patch 48 wide
        // and 16 high. The box must have been painted by its own loop before the callback looks.
        for (int y = 12; y < 28; ++y)
            for (int x = 12; x < 60; ++x) ink += headless::pixel(b, x, y) == 0;
        EXPECT_GT(ink, 5);
        headless::press_key(b, VK_RETURN);
    });
    EXPECT_EQ(MessageBoxA(window, TEXT, "About", MB_OK), IDOK);
}
