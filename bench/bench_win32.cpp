// SPDX-License-Identifier: MIT
// The layer's work on an ordinary tick: one static control with a 20-character text repainted,
// alone and as the whole road of a tick (timer, new text, paint, present) on the headless host.
#include <windows.h>

#include <headless.h>

#include <benchmark/benchmark.h>

namespace {

// Times a text change and its repaint in two ways: by sending the control WM_PAINT directly, and
// by letting a one-second timer drive a message loop until that paint has been dispatched. Both
// benchmarks build their windows with make_window, which resets the headless host first, and they
// share the control handle and the tick counter whose lowest bit picks the text.
const char* const TEXTS[2] = {"22 Dec 2026 03:30:20", "22 Dec 2026 03:30:21"};   // 20 each

HWND control;
int tick;

LRESULT CALLBACK proc(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    // Successive ticks pick different texts, so the control has something new to draw: tick 1
    // gives the text ending in 21, tick 2 the one ending in 20.
    if (m == WM_TIMER) SetWindowTextA(control, TEXTS[++tick & 1]);
    return DefWindowProcA(w, m, wp, lp);
}

HWND make_window()
{
    headless::reset();
    WNDCLASSA wc = {};
    wc.lpfnWndProc = proc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_MENU + 1);
    wc.lpszClassName = "bench";
    RegisterClassA(&wc);
    HWND w = CreateWindowExA(0, "bench", "bench", WS_CAPTION | WS_SYSMENU, 0, 0, 400, 200, nullptr,
                             nullptr, nullptr, nullptr);
    control = CreateWindowExA(0, "STATIC", TEXTS[0], WS_CHILD | WS_VISIBLE | SS_LEFT, 90, 10, 150,
                              16, w, nullptr, nullptr, nullptr);
    ShowWindow(w, SW_SHOW);
    return w;
}

void repaint_one_static_control(benchmark::State& state)
{
    make_window();
    for (auto _ : state) {
        SetWindowTextA(control, TEXTS[++tick & 1]);
        SendMessageA(control, WM_PAINT, 0, 0);
    }
    headless::reset();
}
BENCHMARK(repaint_one_static_control);

void one_tick_timer_text_paint_present(benchmark::State& state)
{
    HWND w = make_window();
    SetTimer(w, 1, 1000, nullptr);
    MSG msg;
    for (auto _ : state) {
        bool ticked = false;
        // One iteration ends with the control's own WM_PAINT after a timer message; paints that
        // arrive before the timer are dispatched but don't end it.
        for (;;) {
            GetMessageA(&msg, nullptr, 0, 0);
            DispatchMessageA(&msg);
            if (msg.message == WM_TIMER)
                ticked = true;
            else if (ticked && msg.message == WM_PAINT && msg.hwnd == control)
                break;
        }
    }
    // The added one allows for a present outside the iterations: 1001 presents over 1000
    // iterations give 1.0.
    state.counters["presents_per_tick"] =
        double(headless::presents().size()) / double(state.iterations() + 1);
    headless::reset();
}
BENCHMARK(one_tick_timer_text_paint_present);

}   // namespace
