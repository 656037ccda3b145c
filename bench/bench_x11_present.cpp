// SPDX-License-Identifier: MIT
// The X11 host's present, the one piece of its work on every tick: the changed rectangle copied
// into the window's image and put on a private Xvfb, through a shared segment (MIT-SHM) or the
// connection. The server's side runs in its own process; what is timed here is the program's.
// GoogleBenchmark's and Xlib's headers both name None; Xlib comes through host.h only.
#include <benchmark/benchmark.h>

#include "host.h"
#include "x11/xvfb_server.h"

#include <cstdlib>
#include <vector>

namespace {

constexpr int WIDTH = 388, HEIGHT = 153;   // the main window's client area at T = 16

// One server for each transport, started on first use and kept for the process.
host_window window_on(bool shared_memory)
{
    static xvfb_server servers[2];
    static host_window windows[2];
    int i = shared_memory ? 1 : 0;
    if (!windows[i]) {
        if (!servers[i].start(1280, 1024, shared_memory)) std::abort();
        setenv("DISPLAY", servers[i].display().c_str(), 1);
        host_window_request request = {};
        request.kind = HOST_MAIN_WINDOW;
        request.title = "bench";
        request.x = 100;
        request.y = 100;
        request.width = WIDTH;
        request.height = HEIGHT;
        request.fixed_size = true;
        windows[i] = host_open_window(request);
        if (!windows[i]) std::abort();
        host_show_window(windows[i], true);
    }
    return windows[i];
}

void present(benchmark::State& state, host_rect area)
{
    bool shared_memory = state.range(0) != 0;
    host_window w = window_on(shared_memory);
    std::vector<std::uint32_t> pixels(WIDTH * HEIGHT, 0x336699);
    host_pixels surface = {pixels.data(), WIDTH, HEIGHT, WIDTH};
    host_event e;
    for (auto _ : state) {
        pixels[std::size_t(area.y * WIDTH + area.x)] ^= 0xFFFFFF;   // a change each time
        host_present(w, surface, area);
        // Take in what the server says (nothing, or errors), as the wait does between ticks.
        while (host_wait_event(0, &e)) {}
    }
    state.SetLabel(shared_memory ? "MIT-SHM" : "XPutImage");
    state.SetItemsProcessed(state.iterations() * area.width * area.height);
}

// Slot 0, the local time with seconds: what changes on an ordinary tick.
void BM_present_local_time(benchmark::State& state)
{
    present(state, {148, 10, 170, 16});
}
// The whole client area: the first paint, an expose, a full refresh.
void BM_present_whole_window(benchmark::State& state)
{
    present(state, {0, 0, WIDTH, HEIGHT});
}

BENCHMARK(BM_present_local_time)->Arg(1)->Arg(0);
BENCHMARK(BM_present_whole_window)->Arg(1)->Arg(0);

}   // namespace
