// SPDX-License-Identifier: MIT
// The X11 host's shared state: the connection, its atoms and the native windows, as the host's
// files (connection, images, hints, windows, events) see them. Never seen outside win32/x11/.
#pragma once

#include "host.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <cstdint>
#include <memory>
#include <vector>

// Atoms looked up once per connection.
struct x11_atoms {
    Atom wm_protocols, wm_delete_window, wm_state, wm_change_state;
    Atom net_wm_name, utf8_string, net_wm_icon, net_wm_pid, net_wm_ping;
    Atom net_wm_window_type, net_wm_window_type_normal, net_wm_window_type_dialog;
    Atom net_wm_window_type_popup_menu, net_wm_state, net_wm_state_modal;
    Atom net_wm_moveresize, net_supported, net_supporting_wm_check, motif_wm_hints;
};

struct x11_connection {
    Display* display = nullptr;
    int screen = 0;
    Window root = 0;
    Visual* visual = nullptr;   // a true-colour one: the default, else one the screen offers
    int depth = 0;
    Colormap colormap = 0;        // the windows' own, when the visual is not the default
    GC gc = nullptr;              // for drawing with the visual's depth
    bool direct_pixels = false;   // the visual takes 0x00RRGGBB pixels as they are (32 bits)
    bool shm = false;             // MIT-SHM works on this connection
    Cursor arrow = 0;             // made at its first use (x11_arrow)
    x11_atoms atoms = {};
    // The primary monitor as asked since the last wait, when screen_known: the monitors may
    // change while the host waits.
    bool screen_known = false;
    host_rect primary_monitor = {};
    unsigned long flushed_before = 0;   // Xlib's next request at the last flush of a wait
};

// The pixels last presented of one window, in the server's image format.
struct x11_image {
    XImage* image = nullptr;
    XShmSegmentInfo segment = {};   // shmid -1 when the image lives in private memory
    std::vector<char> memory;       // the image's pixels when they are not shared
};

struct x11_window {
    bool in_use = false;
    Window xid = 0;
    host_window_kind kind = HOST_MAIN_WINDOW;
    host_window owner = 0;
    int width = 0, height = 0;        // the client area
    int screen_x = 0, screen_y = 0;   // its top-left corner on the screen, as last known
    bool fixed_size = false;
    bool shown = false;       // asked to be shown (mapped)
    bool mapped = false;      // the server says it is mapped
    bool wm_iconic = false;   // WM_STATE says Iconic, rightly or not
    bool iconic = false;      // iconified: WM_STATE says so and the server has it unmapped
    bool obscured = false;    // the server says other windows cover all of it
    bool grabbing = false;    // a popup that holds the pointer and keyboard
    bool exposing = false;    // Expose events seen whose last one has not come yet
    int exposed_left = 0, exposed_top = 0, exposed_right = 0, exposed_bottom = 0;
    x11_image pixels;
    bool destroyed = false;   // by another client; it waits for host_close_window to be freed
    // The window shows the arrow of its own (else its parent's): from its creation when the arrow
    // was made by then, else from the wait after the pointer's first entry (arrow_wanted between
    // the two; event_mask holds EnterWindowMask until then).
    bool has_arrow = false;
    bool arrow_wanted = false;
    long event_mask = 0;
};

// The files of the host call downward only: the wait (x11_events.cpp) on the windows
// (x11_window.cpp), the windows on their images (x11_image.cpp) and their window manager's
// properties (x11_wm_hints.cpp), and all of them on the connection (x11_connection.cpp); the
// screen and its dpi (x11_screen.cpp) on the connection alone.

// --- The connection (x11_connection.cpp) ---

// The connection, opened on first use; null when DISPLAY cannot be opened (said once on
// standard error).
x11_connection* x11_connect();
// The running program's name, for the messages that the host writes to standard error.
const char* x11_program_name();
// The connection if it is open, else null; never opens one.
x11_connection* x11_current();
// Closes the connection, with what was made for it; its windows are gone already.
void x11_disconnect();
// Names what is called when the server is lost, just before the program ends: it lets go of
// what the caller holds of this process's memory, saying nothing to the server.
void x11_when_lost(void (*release)());

// Whether an EWMH window manager is running and says it supports the hint atom.
bool x11_wm_supports(x11_connection* c, Atom hint);
bool x11_wm_running(x11_connection* c);
// The pointer's arrow, made on first use: through the cursor theme where there is one, which
// reads the resources and the theme's files (about a tenth of the start's instructions), so not
// before a window needs it.
Cursor x11_arrow(x11_connection* c);

// --- A window's pixels in the server's image format (x11_image.cpp) ---

bool x11_image_create(x11_connection* c, x11_image* image, int width, int height);
void x11_image_destroy(x11_connection* c, x11_image* image);
// Frees the image on this side alone, for a server that is gone.
void x11_image_forget(x11_image* image);
// The image's memory as 0x00RRGGBB pixels, row y at y * width, where the server takes such
// pixels as they are; else null.
std::uint32_t* x11_image_pixels(x11_connection* c, const x11_image& image);
// Puts area of surface on the window xid through the image, the area cut to both first.
void x11_image_put(x11_connection* c, Window xid, x11_image* image, const host_pixels& surface,
                   const host_rect& area);

// --- What a window manager reads of a window (x11_wm_hints.cpp) ---

// The describing is done once, before the window is first mapped; owner is the native window
// that a dialog is transient for, or 0. Title, size hints and initial state change later too.
void x11_describe_managed_window(x11_connection* c, const x11_window& w,
                                 const host_window_request& request, Window owner);
void x11_set_title(x11_connection* c, Window w, const char* title);
void x11_set_size_hints(x11_connection* c, const x11_window& w, int x, int y);
// WM_HINTS: the window takes the keyboard when given it, and is shown in initial_state
// (NormalState, or IconicState) when it is next mapped.
void x11_set_initial_state(x11_connection* c, Window w, int initial_state);
void x11_set_atom_property(x11_connection* c, Window w, Atom property, Atom value);

// --- The windows (x11_window.cpp) ---

// Windows are numbered from 1 (host_window 0 is no window). Each lives at a fixed address for
// its whole life: Xlib keeps a pointer to the shared segment's record inside it. x11_find and
// x11_find_xid see only the windows that the server still has.
x11_window* x11_find(host_window window);
host_window x11_find_xid(Window xid);
// Frees every window's image, before the program ends without closing its windows.
void x11_release_images();

// Reads the client area's corner on the screen into w->screen_x, screen_y (a round trip).
void x11_update_position(x11_connection* c, x11_window* w);

// Gives the keyboard focus to a viewable window when no window manager does it.
void x11_focus_if_unmanaged(x11_connection* c, x11_window* w);

// Gives each window that the pointer has entered without an arrow of its own the arrow.
void x11_give_wanted_arrows(x11_connection* c);
