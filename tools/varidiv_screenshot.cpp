// SPDX-License-Identifier: MIT
// varidiv-screenshot [--dpi N] [PATH], or --help: runs the whole program from WinMain in the
// headless host at a fixed instant and zone, on a screen of N dots per inch (96 unless given),
// and writes the main window's client area as a PNG (default docs/varidiv.png).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <headless.h>
#include <windows.h>

#include "quote/input_quote.h"
#include "window/main_window.h"

namespace {

// 2024-03-21 20:30:00 UTC: a waxing gibbous moon, about four days before full.
constexpr std::time_t SHOT_INSTANT = 1711053000;
constexpr const char* SHOT_ZONE = "UTC0";
// Virtual milliseconds: a few ticks in, so that everything has been painted at least once.
constexpr std::int64_t SHOT_AT_MS = 2500;
constexpr std::int64_t STOP_AT_MS = 3000;
// A screen that holds the window at any dpi: 1280 x 1024 at 96, the same inches at more.
constexpr int SCREEN_WIDTH_AT_96 = 1280, SCREEN_HEIGHT_AT_96 = 1024;

}   // namespace

int main(int argc, char** argv)
{
    const char* path = "docs/varidiv.png";
    bool path_given = false;
    int dpi = 96;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--dpi") == 0 && i + 1 < argc) {
            char* end = nullptr;
            const long n = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || n < 48 || n > 480) {
                std::fprintf(stderr,
                             "varidiv-screenshot: --dpi takes a whole number from 48 to "
                             "480\n");
                return 2;
            }
            dpi = int(n);
        } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf("usage: varidiv-screenshot [--dpi N] [PATH]\n"
                        "Writes the main window as a PNG at PATH (docs/varidiv.png), on a screen "
                        "of N dpi (96).\n");
            return 0;
        } else if (argv[i][0] == '-' || path_given) {
            // An option it does not know, or a second path: a file is not made of either.
            char shown[64 * QUOTED_BYTE_MAX + 1];
            std::fprintf(stderr, "varidiv-screenshot: unexpected argument \"%s\"; see --help\n",
                         quote_input(argv[i], shown, sizeof shown));
            return 2;
        } else {
            path = argv[i];
            path_given = true;
        }
    }
    setenv("TZ", SHOT_ZONE, 1);
    tzset();
    headless::reset();
    headless::set_screen(SCREEN_WIDTH_AT_96 * dpi / 96, SCREEN_HEIGHT_AT_96 * dpi / 96);
    headless::set_dpi(dpi);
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
