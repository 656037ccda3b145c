// SPDX-License-Identifier: MIT
// What the layer's tests share: a fresh layer for each test, one window class whose procedure
// each test sets, a log of the messages it received, and a message loop that runs to an instant.
#pragma once

#include <windows.h>

#include <headless.h>
#include <layer_view.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace win32_test {

inline const char* const TEST_CLASS = "layer_test";

// The procedure of TEST_CLASS windows: handler, when set, else DefWindowProcA.
inline std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)> handler;
// Every message that a TEST_CLASS window received, in order.
struct logged {
    HWND window;
    UINT message;
    WPARAM wparam;
};
inline std::vector<logged> message_log;

inline LRESULT CALLBACK test_proc(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    message_log.push_back(logged{w, m, wp});
    if (handler) return handler(w, m, wp, lp);
    return DefWindowProcA(w, m, wp, lp);
}

inline bool register_test_class(HBRUSH background = reinterpret_cast<HBRUSH>(COLOR_MENU + 1))
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = test_proc;
    wc.hbrBackground = background;
    wc.lpszClassName = TEST_CLASS;
    return RegisterClassA(&wc) != 0;
}

// A top-level window of TEST_CLASS with a client area of width x height at (x, y) on the
// screen, the frame of the given style around it.
inline HWND create_test_window(int width, int height,
                               DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU |
                                   WS_MINIMIZEBOX,
                               int x = 100, int y = 100)
{
    int border = GetSystemMetrics((style & WS_THICKFRAME) ? SM_CXFRAME : SM_CXDLGFRAME);
    int caption = GetSystemMetrics(SM_CYCAPTION);
    return CreateWindowExA(0, TEST_CLASS, "test", style, x, y, width + 2 * border,
                           height + 2 * border + caption, nullptr, nullptr, nullptr, nullptr);
}

inline HWND create_static(HWND parent, const char* text, DWORD style, int x, int y, int w, int h)
{
    return CreateWindowExA(0, "STATIC", text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                           nullptr, nullptr, nullptr);
}

// Dispatches messages until the virtual clock reaches ms and the program waits there, with
// everything asked for painted and presented; false if WM_QUIT came first. ms may be now:
// run_until(headless::monotonic_ms()) finishes what is pending.
inline bool run_until(std::int64_t ms)
{
    constexpr UINT STOP = WM_USER + 0x7FF;
    headless::at(ms, [] { PostMessageA(nullptr, STOP, 0, 0); });
    MSG msg;
    for (;;) {
        if (!GetMessageA(&msg, nullptr, 0, 0)) return false;
        if (msg.message == STOP && !msg.hwnd) return true;
        DispatchMessageA(&msg);
    }
}

inline bool run_pending()
{
    return run_until(headless::monotonic_ms());
}

inline int count_messages(UINT message, HWND window = nullptr)
{
    int n = 0;
    for (const logged& l : message_log)
        if (l.message == message && (!window || l.window == window)) ++n;
    return n;
}

class layer_test : public ::testing::Test {
protected:
    void SetUp() override
    {
        headless::reset();
        handler = nullptr;
        message_log.clear();
        ASSERT_TRUE(register_test_class());
    }
    void TearDown() override
    {
        handler = nullptr;
        headless::reset();
    }
};

}   // namespace win32_test
