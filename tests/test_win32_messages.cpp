// SPDX-License-Identifier: MIT
// The message machinery: the messages of creation, GetMessageA's order, sending and posting,
// and a whole program that runs from WinMain to WM_QUIT.
#include "win32_test_support.h"

#include <algorithm>

using namespace win32_test;

namespace {

// A small program written against <windows.h> as the real one is: register, create, show, loop.
// Its window quits with exit code 7 when it is destroyed.
std::vector<UINT> program_messages;

// Logs each message before acting on it, so messages sent during CreateWindowExA are in the log
// too. The log outlives a run of WinMain; a test that reads it clears it first.
LRESULT CALLBACK program_proc(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    program_messages.push_back(m);
    if (m == WM_DESTROY) PostQuitMessage(7);
    return DefWindowProcA(w, m, wp, lp);
}

}   // namespace

// Called by the tests as an ordinary function. Its failures return 0 or 1, so an exit code of 7
// can only have come through the window's WM_DESTROY and the loop.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR, int show)
{
    if (previous) return 1;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = program_proc;
    wc.hInstance = instance;
    // A class brush may be a system colour's index plus one, which keeps 0 free to mean no brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_MENU + 1);
    wc.lpszClassName = "program";
    if (!RegisterClassA(&wc)) return 0;
    HWND w = CreateWindowExA(0, "program", "Program", WS_CAPTION | WS_SYSMENU, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                             instance, nullptr);
    if (!w) return 0;
    ShowWindow(w, show);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0)) DispatchMessageA(&msg);
    // The wParam of WM_QUIT carries the code given to PostQuitMessage, here 7.
    return int(msg.wParam);
}

TEST(Win32Program, RunsFromWinmainToQuitWhenItsWindowIsClosed)
{
    headless::reset();
    program_messages.clear();
    // Has to be scheduled first, as WinMain does not return until its window has been closed.
    headless::stop_at(5000);
    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, SW_SHOWDEFAULT), 7);
    EXPECT_EQ(headless::monotonic_ms(), 5000);
    // Closing went the system's way: WM_SYSCOMMAND, WM_CLOSE, then WM_DESTROY.
    auto at = [](UINT m) {
        return std::find(program_messages.begin(), program_messages.end(), m) -
            program_messages.begin();
    };
    // A message that never came gets the log's size as its position. With WM_DESTROY known to be
    // in the log, the two comparisons below also prove that the other two are there.
    ASSERT_LT(at(WM_DESTROY), std::ptrdiff_t(program_messages.size()));
    EXPECT_LT(at(WM_SYSCOMMAND), at(WM_CLOSE));
    EXPECT_LT(at(WM_CLOSE), at(WM_DESTROY));
    EXPECT_TRUE(headless::windows().empty());
    EXPECT_EQ(layer_live_gdi_objects(), 0);
    headless::reset();
}

TEST(Win32Program, RunsAgainAfterAReset)
{
    // Each run registers the class "program", and a class registers only once. The second run gets
    // past RegisterClassA only if the reset dropped the class; otherwise WinMain would return 0.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        headless::reset();
        headless::stop_at(1000);
        EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, SW_SHOWDEFAULT), 7);
    }
    headless::reset();
}

class Win32Messages : public layer_test {};

TEST_F(Win32Messages, CreationAsksTheTrackingSizesBeforeWmCreate)
{
    HWND w = create_test_window(200, 100);
    ASSERT_NE(w, nullptr);
    ASSERT_GE(message_log.size(), 2u);
    // The size limits are asked for while the window is being made, so a window procedure has to
    // cope with a message that comes before its WM_CREATE.
    EXPECT_EQ(message_log[0].message, UINT(WM_GETMINMAXINFO));
    EXPECT_EQ(message_log[1].message, UINT(WM_CREATE));
    EXPECT_EQ(count_messages(WM_CREATE), 1);
}

TEST_F(Win32Messages, WmCreateGetsTheCreationArguments)
{
    int seen_x = 0, seen_cx = 0;
    std::string seen_name;
    // The values are copied out inside the handler, because the creation structure is good only
    // while WM_CREATE is being handled.
    handler = [&](HWND w, UINT m, WPARAM wp, LPARAM lp) {
        if (m == WM_CREATE) {
            auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lp);
            seen_x = cs->x;
            seen_cx = cs->cx;
            seen_name = cs->lpszName;
        }
        return DefWindowProcA(w, m, wp, lp);
    };
    ASSERT_NE(CreateWindowExA(0, TEST_CLASS, "named", WS_CAPTION, 30, 40, 300, 200, nullptr,
                              nullptr, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(seen_x, 30);
    EXPECT_EQ(seen_cx, 300);
    EXPECT_EQ(seen_name, "named");
}

TEST_F(Win32Messages, CreationFailsCleanly)
{
    EXPECT_EQ(CreateWindowExA(0, "no such class", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                              nullptr),
              nullptr);
    EXPECT_EQ(CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                              nullptr),
              nullptr)
        << "a child needs a parent";
    // Returning -1 from WM_CREATE refuses the window. CreateWindowExA then gives null, though the
    // procedure still gets its WM_DESTROY and can release what it had set up.
    handler = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == WM_CREATE) return -1;
        return DefWindowProcA(w, m, wp, lp);
    };
    EXPECT_EQ(create_test_window(100, 100), nullptr);
    EXPECT_EQ(count_messages(WM_DESTROY), 1) << "a refused creation destroys the window";
    EXPECT_TRUE(headless::windows().empty());
}

TEST_F(Win32Messages, CreationFailsWhenTheHostCannotOpenAWindow)
{
    headless::refuse_windows(true);
    ::testing::internal::CaptureStderr();
    // Standard error is captured around this call because the layer reports the failure there as
    // well as returning null.
    EXPECT_EQ(create_test_window(100, 100), nullptr);
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("no window can be opened"), std::string::npos) << said;
    EXPECT_EQ(count_messages(WM_CREATE), 0) << "no WM_CREATE for a window that never was";
    EXPECT_TRUE(headless::windows().empty());
    headless::refuse_windows(false);
    // Creation works again as soon as the host allows it, so the failed attempt left nothing that
    // blocks a later one.
    EXPECT_NE(create_test_window(100, 100), nullptr);
}

TEST_F(Win32Messages, AClassRegistersOnce)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = test_proc;
    wc.lpszClassName = "Layer_Test";   // class names ignore case
    // The name differs from the fixture's class in case alone, and so counts as taken.
    EXPECT_EQ(RegisterClassA(&wc), 0);
    wc.lpszClassName = "STATIC";
    EXPECT_EQ(RegisterClassA(&wc), 0) << "the built-in class is there already";
    wc.lpszClassName = "other";
    EXPECT_NE(RegisterClassA(&wc), 0);
    wc.lpfnWndProc = nullptr;
    // A name not used before, so that the missing procedure is the only ground for refusal.
    wc.lpszClassName = "no procedure";
    EXPECT_EQ(RegisterClassA(&wc), 0);
}

TEST_F(Win32Messages, GetMessageTakesPostedThenPaintParentFirstThenTimer)
{
    HWND w = create_test_window(200, 100);
    HWND child = create_static(w, "x", SS_LEFT, 0, 0, 50, 20);
    ShowWindow(w, SW_SHOW);
    SetTimer(w, 1, 10, nullptr);
    // The timer's 10 ms have passed before anything is posted, yet the posted messages come first:
    // the order goes by kind of message, not by age.
    headless::spend(20);   // the timer is due
    PostMessageA(w, WM_USER + 1, 0, 0);
    PostMessageA(w, WM_USER + 2, 0, 0);

    std::vector<std::pair<HWND, UINT>> got;
    MSG msg;
    // Stops at five because the timer would keep the loop supplied without end. Each message is
    // dispatched, since a window's WM_PAINT stays due until the window has been painted and would
    // otherwise be taken again.
    while (got.size() < 5 && GetMessageA(&msg, nullptr, 0, 0)) {
        got.emplace_back(msg.hwnd, msg.message);
        DispatchMessageA(&msg);
    }
    std::vector<std::pair<HWND, UINT>> want = {
        {w, WM_USER + 1}, {w, WM_USER + 2}, {w, WM_PAINT}, {child, WM_PAINT}, {w, WM_TIMER}};
    EXPECT_EQ(got, want);
}

TEST_F(Win32Messages, QuitComesAfterPostedMessagesAndBeforePaint)
{
    HWND w = create_test_window(200, 100);
    ShowWindow(w, SW_SHOW);
    // Posted ahead of WM_USER but taken after it: the quit waits until the posted messages are
    // used up.
    PostQuitMessage(3);
    PostMessageA(w, WM_USER, 0, 0);
    MSG msg;
    ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, UINT(WM_USER));
    EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, UINT(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
    // After the quit the queue still works, and the paint that had been due since ShowWindow is
    // delivered.
    ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, UINT(WM_PAINT)) << "the quit is taken once";
}

TEST_F(Win32Messages, SendCallsAtOnceAndPostWaitsForTheLoop)
{
    HWND w = create_test_window(100, 100);
    message_log.clear();
    handler = [](HWND wnd, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == WM_USER) return LRESULT(wp * 2);
        return DefWindowProcA(wnd, m, wp, lp);
    };
    // The procedure's own return value comes back, 21 * 2 = 42, which is possible only because the
    // call is made on the spot.
    EXPECT_EQ(SendMessageA(w, WM_USER, 21, 0), 42);
    EXPECT_TRUE(PostMessageA(w, WM_USER + 5, 0, 0));
    // Posting only queues the message; the procedure sees it when the loop below runs.
    EXPECT_EQ(count_messages(WM_USER + 5), 0);
    ASSERT_TRUE(run_pending());
    EXPECT_EQ(count_messages(WM_USER + 5), 1);
}

TEST_F(Win32Messages, ADestroyedWindowTakesNoMoreMessages)
{
    HWND w = create_test_window(100, 100);
    HWND child = create_static(w, "x", SS_LEFT, 0, 0, 10, 10);
    // Still in the queue when the window is destroyed, so it must be dropped along with the
    // window. The empty log at the end shows that it was.
    PostMessageA(w, WM_USER, 0, 0);
    SetTimer(w, 1, 100, nullptr);
    EXPECT_TRUE(DestroyWindow(w));
    // The handle no longer names a window, so a second call fails rather than destroying anything
    // twice.
    EXPECT_FALSE(DestroyWindow(w));
    EXPECT_FALSE(PostMessageA(w, WM_USER, 0, 0));
    EXPECT_EQ(SendMessageA(child, WM_USER, 0, 0), 0) << "the children went with it";
    EXPECT_FALSE(KillTimer(w, 1)) << "so did its timer";
    // Clears away the messages of creation and destruction, leaving only what arrives afterwards.
    message_log.clear();
    // Without this the loop would have nothing to end it. Waiting until 1000 spans several periods
    // of the 100 ms timer, enough for a surviving one to show itself.
    headless::at(1000, [] { PostQuitMessage(0); });
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0)) DispatchMessageA(&msg);
    EXPECT_TRUE(message_log.empty());
}

TEST_F(Win32Messages, DestroyTellsTheParentBeforeTheChildren)
{
    HWND w = create_test_window(100, 100);
    std::vector<HWND> order;
    handler = [&](HWND wnd, UINT m, WPARAM wp, LPARAM lp) {
        if (m == WM_DESTROY) order.push_back(wnd);
        return DefWindowProcA(wnd, m, wp, lp);
    };
    // The child needs a class that uses test_proc, so that its WM_DESTROY reaches the handler and
    // is recorded like its parent's.
    WNDCLASSA wc = {};
    wc.lpfnWndProc = test_proc;
    wc.lpszClassName = "child";
    ASSERT_TRUE(RegisterClassA(&wc));
    HWND child =
        CreateWindowExA(0, "child", "", WS_CHILD, 0, 0, 10, 10, w, nullptr, nullptr, nullptr);
    DestroyWindow(w);
    // With the parent told first, its WM_DESTROY handler runs before the child has had its own.
    EXPECT_EQ(order, (std::vector<HWND>{w, child}));
}
