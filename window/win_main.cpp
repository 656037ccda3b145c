// SPDX-License-Identifier: MIT
// The entry point: warn of an unknown zone, register the class, create the main window, show it,
// run the message loop.
#include <cstdio>

#include "panel/panel_language.h"
#include "window/command_line.h"
#include "window/main_window.h"
#include "window/moon_icon.h"
#include "window/tray.h"
#include "window/window_state.h"
#include "window/zone_warning.h"

namespace {

// The exit code when the window cannot be had at all (no display, no font).
constexpr int EXIT_NO_WINDOW = 1;

}   // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous_instance, LPSTR command_line, int show)
{
    choose_panel_language();
    const program_options options = parse_command_line(command_line, stderr);
    switch (options.action) {
        case PRINT_HELP:
            write_help(stdout);
            return std::fflush(stdout) == 0 ? 0 : EXIT_NO_WINDOW;
        case PRINT_VERSION:
            write_version(stdout);
            return std::fflush(stdout) == 0 ? 0 : EXIT_NO_WINDOW;
        case USAGE_ERROR:
            return EXIT_USAGE;
        case RUN_PROGRAM:
            break;
    }

    // Once, at the start, as varidiv-term does.
    warn_of_unknown_zone();

    if (previous_instance == nullptr) {
        WNDCLASSA window_class = {};
        window_class.style = 0;
        window_class.lpfnWndProc = main_window_proc;
        window_class.cbClsExtra = 0;
        window_class.cbWndExtra = 0;
        window_class.hInstance = instance;
        window_class.hIcon = LoadIconA(instance, ICO_MOON);
        window_class.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        // The menu colour, as a system colour index + 1.
        window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_MENU + 1);
        window_class.lpszMenuName = nullptr;
        window_class.lpszClassName = MAIN_CLASS_NAME;
        if (RegisterClassA(&window_class) == 0) {
            std::fprintf(stderr, "varidiv: %s\n", gettext("the window class cannot be registered"));
            return EXIT_NO_WINDOW;
        }
    }
    app_instance = instance;

    // The creation handler runs inside this call and leaves the window sized and placed.
    HWND window = CreateWindowExA(0, MAIN_CLASS_NAME, MAIN_WINDOW_TITLE, MAIN_WINDOW_STYLE,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                  nullptr, nullptr, instance, nullptr);
    if (window == nullptr) {
        std::fprintf(stderr, "varidiv: %s\n", gettext("the main window cannot be created"));
        return EXIT_NO_WINDOW;
    }
    // In the panel the window stays hidden until the icon is clicked; where no icon can be had
    // it is shown, as without --tray. No UpdateWindow: the first painting comes through the
    // ordinary WM_PAINT.
    if (!options.tray || !tray_start(window, options.notices)) {
        ShowWindow(window, show);
    }

    // No TranslateMessage: the program reads no characters.
    MSG message = {};
    while (GetMessageA(&message, nullptr, 0, 0)) {
        DispatchMessageA(&message);
    }
    // WM_QUIT's code, from PostQuitMessage(0) in WM_DESTROY.
    return static_cast<int>(message.wParam);
}
