// SPDX-License-Identifier: MIT
// The host interface: where the layer's windows are shown and where input and time come from.
// Internal to the layer; the program never sees it. Exactly one host library defines these
// functions (win32_headless for tests, win32_x11 for the desktop), chosen when a binary is linked.
//
// A host window is a native top-level window whose inside is the client area of one of the layer's
// top-level windows: the layer draws the client area into its own surface and presents changed
// rectangles of it; the non-client frame (caption, border) is the native system's. All positions
// are in screen pixels, all sizes in pixels, all times in milliseconds unless said otherwise.
//
// A host opens whatever connection it needs on first use, and releases it when its last window
// closes. Every function is called from the one thread that runs the layer.
#pragma once

#include <cstdint>
#include <ctime>

constexpr int HOST_ICON_SIZE = 32;              // icons are 32 x 32 pixels
constexpr std::int64_t HOST_NO_DEADLINE = -1;   // host_wait_event without a deadline

typedef int host_window;   // 0 is no window

enum host_window_kind {
    HOST_MAIN_WINDOW,   // an ordinary top-level window, decorated by the native system
    HOST_POPUP,         // an owned popup without a caption, as a menu: undecorated, above
                        // everything (override-redirect), takes the pointer and keyboard while
                        // open; presses outside it still come to it
    HOST_DIALOG,        // an owned window with a frame, as a message box: decorated, transient
                        // for its owner
};

// An icon's image of another size than HOST_ICON_SIZE.
struct host_icon_image {
    int size;                      // size x size pixels
    const std::uint32_t* pixels;   // 0xAARRGGBB, rows top down
};

struct host_window_request {
    host_window_kind kind;
    const char* title;           // UTF-8 is not promised: the layer's texts are plain ASCII
    int x, y;                    // the client area's top-left corner on the screen
    int width, height;           // the client area, at least 1 x 1
    bool fixed_size;             // the user cannot resize it (minimum size equals maximum)
    const std::uint32_t* icon;   // HOST_ICON_SIZE^2 pixels 0xAARRGGBB, rows top down, or null
    const host_icon_image* larger_icons;   // the same icon larger, for screens of high dpi, in
    int larger_icon_count;                 // ascending size; none without icon
    host_window owner;        // dialog: the window it is transient for; popup: its window; or 0
    const char* class_name;   // the window class that the program registered for its top-level
                              // window (an owned window's is its owner's); null for none
};

struct host_rect {
    int x, y, width, height;
};

// A read-only view of a surface: pixels 0x00RRGGBB, row y starting at pixels + y * stride.
struct host_pixels {
    const std::uint32_t* pixels;
    int width, height, stride;
};

enum host_event_type {
    HOST_BUTTON_DOWN,      // x, y, button
    HOST_BUTTON_UP,        // x, y, button
    HOST_POINTER_MOVE,     // x, y
    HOST_KEY_DOWN,         // key, shift, alt
    HOST_CLOSE_REQUEST,    // the native frame's close button or the window manager's close
    HOST_MOVED,            // the window was moved by the user or the window manager: x, y is the
                           // client area's new top-left corner on the screen
    HOST_EXPOSE,           // x, y, width, height of the client area must be presented again
    HOST_ICONIFIED,        // the user or window manager iconified the window
    HOST_RESTORED,         // ... and brought it back
    HOST_OBSCURED,         // other windows cover the whole of the window
    HOST_UNOBSCURED,       // ... and some of it is in view again
    HOST_STATUS_SELECT,    // the status icon was clicked (or activated): x, y on the screen
    HOST_STATUS_MENU,      // the status icon asks for its menu at x, y on the screen, which the
                           // layer shows itself
    HOST_STATUS_COMMAND,   // an item of the status icon's menu, shown by the panel, was chosen:
                           // command is its identifier
    HOST_NOTICE_CLICKED,   // a notice was clicked
    HOST_DESTROYED,        // an owned window (a dialog, a popup) was destroyed from outside: the
                           // host has no native window for it any more, and the layer closes it.
                           // A main window destroyed so ends the program, as a lost connection
                           // does: the host says so on standard error and exits with status 1.
};

struct host_event {
    host_event_type type;
    host_window window;
    int x, y;            // in the window's client area, except for HOST_MOVED
    int width, height;   // HOST_EXPOSE only
    int button;          // 1 left, 2 middle, 3 right
    int key;             // a Windows virtual-key code (VK_RETURN, VK_F10, 'A' ...)
    bool shift, alt;     // modifier state at a key press
    unsigned command;    // HOST_STATUS_COMMAND only
};

// The status icon: what the panel shows. Every pointer is valid for the call only.
struct host_status_icon {
    const host_icon_image* images;   // the icon drawn at each size, ascending; 0xAARRGGBB
    int image_count;
    const char* title;     // the program's name, for the panel's lists
    const char* tooltip;   // lines separated by '\n'; empty for none
};

// An item of the status icon's menu, for panels that draw the menu themselves.
struct host_menu_item {
    const char* label;   // null for a separator
    unsigned command;    // reported with HOST_STATUS_COMMAND
    bool enabled;
};

// A notice (a desktop notification). Every pointer is valid for the call only.
struct host_notice {
    const char* app_name;
    const char* summary;
    const char* body;
    const host_icon_image* images;   // may be none
    int image_count;
};

// C linkage, as the time() that each host defines beside them has.
extern "C" {

// Opens a native window, hidden until host_show_window shows it. Returns 0 when it cannot, after
// saying why on standard error.
host_window host_open_window(const host_window_request& request);
void host_close_window(host_window window);
void host_show_window(host_window window, bool shown);
void host_set_title(host_window window, const char* title);
// Moves and resizes the client area; the layer's surface has already the new size.
void host_place_window(host_window window, int x, int y, int width, int height);
// Memory in which the layer may keep the window's client area itself: width x height pixels
// 0x00RRGGBB of the size last asked for, row y at y * width, which host_present then shows
// without a copy. Null where the host has none (the layer keeps its own pixels). Valid until the
// window is closed or placed at another size; its pixels are the layer's.
std::uint32_t* host_window_pixels(host_window window);
// Puts the rectangle area (client coordinates, within the surface) of surface on the screen:
// sent to the display server, with every other request, by the next host_wait_event.
void host_present(host_window window, const host_pixels& surface, const host_rect& area);
void host_iconify(host_window window);
// Starts an interactive move of the window with the pointer or the keyboard, as the window
// manager does it; the host reports the result with HOST_MOVED.
void host_begin_move(host_window window);

// The primary monitor in screen coordinates.
host_rect host_screen();
// The desktop's dots per inch, the scale the user chose for it: 96 at 100 %, 192 at 200 %. The
// host finds it once, at its first call, and tells the same number for the rest of the run.
// program_class is the first window class that the program registered (null before it has
// any), which names the program's own setting, as it names its windows' class.
int host_dpi(const char* program_class);

// Waits for the next input event, or until the monotonic clock reaches deadline_ms
// (HOST_NO_DEADLINE: no deadline). Returns true with *event filled in, or false at the deadline
// (or sooner, when something else may have changed, such as the wall clock being set: the layer
// then looks at its queues and its timers again).
// A pending event is returned at once even when the deadline has passed.
bool host_wait_event(std::int64_t deadline_ms, host_event* event);

// The status icon, shown in whatever panel the desktop has (none: nothing is shown, and the
// program runs on). host_status_icon_show adds it or changes it; the host compares and tells the
// panel only what changed. host_status_icon_menu gives the items of its menu, for the panels that
// draw it themselves; the others ask with HOST_STATUS_MENU.
// Whether the desktop has a panel to show a status icon in now.
bool host_status_area();
void host_status_icon_show(const host_status_icon& icon);
void host_status_icon_menu(const host_menu_item* items, int count);
void host_status_icon_remove();
// Sends a notice; false when the desktop has nobody to show it (it is then dropped).
bool host_send_notice(const host_notice& notice);

// Milliseconds of a monotonic clock with an arbitrary origin; never goes back.
std::int64_t host_monotonic_ms();
// The wall clock, in seconds since 1970-01-01 00:00:00 UTC.
std::time_t host_wall_clock();
// The first millisecond of the monotonic clock at which the wall clock reads its next second, as
// far as can be told now (a clock that is set later moves it). Always later than now.
std::int64_t host_next_wall_second_ms();

}   // extern "C"
