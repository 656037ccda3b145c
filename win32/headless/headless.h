// SPDX-License-Identifier: MIT
// The headless host's controls, for tests: a virtual screen, virtual clocks, scripted input at
// virtual instants, and views of windows, menus and presented pixels, read through the
// layer's <layer_view.h>.
//
// Time stands still while the program works and moves only while it waits: when the layer waits
// for input, the virtual monotonic clock jumps to the earliest of its deadline (the next timer) and
// the next scripted action, so a virtual day runs in well under a second. The wall clock moves
// with it, and the program's calls of time() read it (this library defines time() for the binary
// it is linked into). The time zone is the test's: set TZ and call tzset().
//
// A program waiting for input with no timer and nothing scripted would wait forever: the host
// then says so on standard error and aborts, so the test fails instead of hanging; so does a run
// whose virtual clock passes 400 days (a stop that was never scheduled).
#pragma once

#include <windows.h>

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace headless {

constexpr int DEFAULT_SCREEN_WIDTH = 1280;
constexpr int DEFAULT_SCREEN_HEIGHT = 1024;
constexpr int DEFAULT_DPI = 96;
constexpr std::time_t DEFAULT_WALL_CLOCK = 946684800;   // 2000-01-01 00:00:00 UTC

// Back to a fresh start: every window destroyed, every window class, timer, queued message and
// scripted action gone; the screen 1280 x 1024 at (0, 0) and 96 dpi; the monotonic clock at 0 ms
// and the wall clock at DEFAULT_WALL_CLOCK. Call it at the start of every test.
void reset();

// --- the virtual screen and clocks -------------------------------------------------------------

void set_screen(int width, int height, int x = 0, int y = 0);
// The screen's dots per inch, as a desktop set to a scale tells it (GetDeviceCaps(LOGPIXELSY)).
// Set it before the program starts: the layer's font and metrics take it from then on.
void set_dpi(int dpi);
// The wall clock reads now at the present virtual instant and moves on with the monotonic clock:
// it turns to its next second 1000 ms from now. Timers of whole seconds expire on its seconds.
void set_wall_clock(std::time_t now);
// The same within a second: the wall clock reads ms milliseconds since 1970 now, so it turns to
// its next second when the milliseconds reach a whole second.
void set_wall_clock_ms(std::int64_t ms);
std::time_t wall_clock();
// While held, the wall clock stands still at its present reading (set_wall_clock sets the
// reading it stands at), and timers of whole seconds keep the rhythm of its seconds; released, it
// moves on again from that reading, one second for every virtual second from the release, as a
// clock that stopped and started again.
void hold_wall_clock(bool held);
// While failing, the program's time() reads nothing: it returns -1 and stores -1 where it is
// given a place. wall_clock() goes on telling what the clock would have read.
void fail_wall_clock(bool failing);
std::int64_t monotonic_ms();   // virtual milliseconds since reset()
// The program is busy for ms (a slow handler): the clocks move on without it waiting.
void spend(std::int64_t ms);

// --- scripted actions ----------------------------------------------------------------------------

// Runs action when the virtual monotonic clock reaches ms (or at once when the program next waits,
// if ms has passed). Actions due at one instant run in the order they were added, each after the
// program has taken in the input that the one before it gave, and after the timers due then.
void at(std::int64_t ms, std::function<void()> action);
void after(std::int64_t delay_ms, std::function<void()> action);   // at(monotonic_ms() + delay)
// At ms, closes any open menu and message box, then sends a close request to the first top-level
// window still open (the main window), so that a program can run from WinMain to its end.
void stop_at(std::int64_t ms);

// Input, as a user gives it. Each is queued for the program and taken in when it next waits;
// call them from actions (or before WinMain).
// A right click in the window's client area, which opens its system menu.
void open_system_menu(HWND window);
// A click on the item of the open popup menu whose text is text. False, and nothing sent, when no
// menu is open or it has no such item.
bool choose_menu_item(const char* text);
// A key press (a virtual-key code such as VK_RETURN or 'A') to a top-level window; null window:
// the active one, the last opened visible top-level window (a message box, an open menu).
void press_key(HWND window, int vk, bool shift = false, bool alt = false);
// A click (button 1 left, 3 right) at a point of the screen, to the topmost window under it.
void click(int screen_x, int screen_y, int button = 1);
// The close button of the window's native frame.
void close_window(HWND window);
// The user drags the top-level window's frame so that its frame's top-left corner is at (x, y).
void move_window(HWND window, int x, int y);
// The user iconifies the window from the desktop (the window manager's button), or brings it
// back: the host tells the layer, as a window manager's change of state.
void iconify_window(HWND window, bool iconified);
// Other windows come to cover the whole of the window, or go away from it.
void cover_window(HWND window, bool covered);
// While refused, the host cannot open a window (as without a display) and says so.
void refuse_windows(bool refused);

// --- views ---------------------------------------------------------------------------------------

struct window_info {
    HWND handle;
    std::string class_name;
    std::string text;   // the title of a top-level window, a control's text
    DWORD style;
    RECT rect;     // in screen coordinates, the frame included
    HWND parent;   // null for a top-level window
    HWND owner;    // a message box's owner, a menu's window; else null
    bool visible;
};

// Every window alive, in the order of creation.
std::vector<window_info> windows();
// The first window alive of that class (and text, unless null); null handle when none.
window_info find_window(const char* class_name, const char* text = nullptr);

struct menu_item_info {
    std::string text;   // the label as shown, without the shortcut; empty for a separator
    UINT_PTR id;        // the WM_SYSCOMMAND identifier; 0 for a separator
    bool separator;
    bool grayed;
    char mnemonic = '\0';   // the underlined letter that chooses it, as shown; '\0' for none
};
std::vector<menu_item_info> system_menu_items(HWND window);
bool menu_open();   // a popup menu is showing

// The live GDI objects are counted by the layer itself: layer_live_gdi_objects() of
// <layer_view.h>.
// Glyphs that the default font has rasterised since reset(); a cached glyph is not counted again.
long glyphs_rasterised();

// What the program last presented of a top-level window's client area (what a screen shows).
int surface_width(HWND window);
int surface_height(HWND window);
std::uint32_t pixel(HWND window, int x, int y);   // 0x00RRGGBB; 0 outside
bool save_png(HWND window, const char* path);     // false, with a message, when it cannot

struct present_record {
    HWND window;
    RECT area;         // client coordinates
    std::int64_t ms;   // virtual instant
};
// Every present since reset() or the last clear_presents().
const std::vector<present_record>& presents();
void clear_presents();

// --- the status icon and notices -----------------------------------------------------------------

// What the host was last given of the status icon; shown is false before it is added and after
// it is removed. sends counts each change of the icon that the host was handed.
struct status_icon_record {
    bool shown = false;
    std::string title;
    std::string tooltip;
    std::vector<int> sizes;                           // ascending
    std::vector<std::vector<std::uint32_t>> images;   // one per size, 0xAARRGGBB
    int sends = 0;
    int pixel_changes = 0;   // the sends whose pixels differed from the ones before
};
const status_icon_record& status_icon();
struct status_menu_record {
    std::string label;   // empty for a separator
    unsigned command;
    bool enabled;
};
// The menu as the host was last given it, for a panel that draws it itself.
const std::vector<status_menu_record>& status_icon_menu();
struct notice_record {
    std::string app_name, summary, body;
    std::vector<int> icon_sizes;
    std::int64_t ms;    // virtual instant
    std::time_t wall;   // the wall clock then
};
const std::vector<notice_record>& notices();
// While refused, no notification server is there: host_send_notice drops the notice.
void refuse_notices(bool refused);
// While removed, the desktop has no panel: a status icon cannot be added.
void remove_panel(bool removed);

// A user's clicks on the icon in the panel (left: select; right: the layer's own menu at the
// icon), a choice in the menu that the panel draws, a click on the last notice.
void click_status_icon(int button = 1);
bool choose_status_menu_item(const char* label);
void click_notice();

// PNG files of 0x00RRGGBB pixels, for reference images.
bool write_png(const char* path, const std::uint32_t* pixels, int width, int height);
bool read_png(const char* path, std::vector<std::uint32_t>* pixels, int* width, int* height);

}   // namespace headless
