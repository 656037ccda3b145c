// SPDX-License-Identifier: MIT
// varidiv-screenshot [PATH]: runs the whole program from WinMain in the headless host at a fixed
// instant and zone and writes the main window's client area as a PNG (default docs/varidiv.png).
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <headless.h>
#include <windows.h>

#include "window/main_window.h"

namespace {

// 2024-03-21 20:30:00 UTC: a waxing gibbous moon, about four days before full.
constexpr std::time_t SHOT_INSTANT = 1711053000;
constexpr const char* SHOT_ZONE = "UTC0";
// Virtual milliseconds: a few ticks in, so that everything has been painted at least once.
constexpr std::int64_t SHOT_AT_MS = 2500;
constexpr std::int64_t STOP_AT_MS = 3000;

}   // namespace

int main(int argc, char** argv)
{
    const char* path = argc > 1 ? argv[1] : "docs/varidiv.png";
    setenv("TZ", SHOT_ZONE, 1);
    tzset();
    headless::reset();
    headless::set_wall_clock(SHOT_INSTANT);

    bool saved = false;
    headless::at(SHOT_AT_MS, [&] {
        const headless::window_info main_window = headless::find_window(MAIN_CLASS_NAME);
        saved = main_window.handle != nullptr && headless::save_png(main_window.handle, path);
    });
    headless::stop_at(STOP_AT_MS);

    static char instance_tag;   // any address stands for the module instance
    char command_line[] = "";
    const int code =
        WinMain(reinterpret_cast<HINSTANCE>(&instance_tag), nullptr, command_line, SW_SHOWNORMAL);
    if (code != 0 || !saved) {
        std::fprintf(stderr, "varidiv-screenshot: no screenshot written (exit code %d)\n", code);
        return 1;
    }
    std::printf("%s\n", path);
    return 0;
}
