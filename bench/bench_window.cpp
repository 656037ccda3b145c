// SPDX-License-Identifier: MIT
// The program's two ticks in the headless host, each through the message loop with its painting
// and presenting: the ordinary one (the local time, one control) and the full refresh of every
// minute (the panel computed again, every control and the picture).
#include <benchmark/benchmark.h>

#include <headless.h>
#include <windows.h>

#include <cstdlib>
#include <ctime>

#include "window/main_window.h"
#include "window/window_state.h"

namespace {

constexpr std::time_t START = 1711022410;   // 2024-03-21 12:00:10 UTC

// The program as WinMain starts it, without its loop: the benchmark runs the loop itself.
HWND start_program()
{
    setenv("TZ", "UTC0", 1);
    tzset();
    headless::reset();
    headless::set_wall_clock(START);
    static char instance_tag;
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(&instance_tag);
    WNDCLASSA window_class = {};
    window_class.lpfnWndProc = main_window_proc;
    window_class.hInstance = instance;
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_MENU + 1);
    window_class.lpszClassName = MAIN_CLASS_NAME;
    RegisterClassA(&window_class);
    app_instance = instance;
    HWND window = CreateWindowExA(0, MAIN_CLASS_NAME, MAIN_WINDOW_TITLE, MAIN_WINDOW_STYLE,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                  nullptr, nullptr, instance, nullptr);
    ShowWindow(window, SW_SHOWNORMAL);
    return window;
}

// Dispatches everything up to the next WM_TIMER (the paints and presents of the tick before)
// and returns it undispatched. The wait for it moves only the virtual clock.
MSG next_tick()
{
    MSG message = {};
    while (GetMessageA(&message, nullptr, 0, 0)) {
        if (message.message == WM_TIMER) {
            break;
        }
        DispatchMessageA(&message);
    }
    return message;
}

void stop_program(HWND window)
{
    DestroyWindow(window);
    headless::reset();
}

// Within one minute: the clock alternates between two seconds, so the text changes every tick
// and the deadline never passes.
void BM_ordinary_tick(benchmark::State& state)
{
    HWND window = start_program();
    MSG tick = next_tick();
    std::time_t second = 0;
    for (auto _ : state) {
        headless::set_wall_clock(START + 10 + second);
        second ^= 1;
        DispatchMessageA(&tick);
        tick = next_tick();
    }
    stop_program(window);
}
BENCHMARK(BM_ordinary_tick);

// Each tick a minute after the one before: every tick is past its deadline.
void BM_full_refresh_tick(benchmark::State& state)
{
    HWND window = start_program();
    MSG tick = next_tick();
    std::time_t minute = 1;
    for (auto _ : state) {
        headless::set_wall_clock(START + 60 * minute + 1);
        ++minute;
        DispatchMessageA(&tick);
        tick = next_tick();
    }
    stop_program(window);
}
BENCHMARK(BM_full_refresh_tick);

}   // namespace
