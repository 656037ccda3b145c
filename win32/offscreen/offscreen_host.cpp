// SPDX-License-Identifier: MIT
// The off-screen host: for programs that draw only on memory surfaces (the terminal face). It
// opens no window and shows nothing; its clocks are the system's. The layer's GDI and memory
// surfaces work as with any other host.
#include "host.h"

#include <cstdio>
#include <time.h>

extern "C" {

host_window host_open_window(const host_window_request&)
{
    std::fputs("varidiv: this program draws off screen and opens no window\n", stderr);
    return 0;
}

void host_close_window(host_window) {}
void host_show_window(host_window, bool) {}
void host_set_title(host_window, const char*) {}
void host_place_window(host_window, int, int, int, int) {}
void host_present(host_window, const host_pixels&, const host_rect&) {}
void host_iconify(host_window) {}
void host_begin_move(host_window) {}

host_rect host_screen()
{
    return host_rect{0, 0, 0, 0};
}

// Nothing ever comes: sleeps until the deadline, and returns at once without one.
bool host_wait_event(std::int64_t deadline_ms, host_event*)
{
    if (deadline_ms == HOST_NO_DEADLINE) return false;
    timespec until{deadline_ms / 1000, static_cast<long>(deadline_ms % 1000) * 1000000};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) != 0) {}
    return false;
}

std::int64_t host_monotonic_ms()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
}

std::time_t host_wall_clock()
{
    return time(nullptr);
}

}   // extern "C"
