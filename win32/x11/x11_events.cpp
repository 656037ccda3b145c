// SPDX-License-Identifier: MIT
// The wait: X events turned into host events, one handler per event type, and the poll on the
// connection until the next deadline on the monotonic clock. Nothing wakes the process but the
// server, the deadline and the wall clock being set.
#include "x11_clock.h"
#include "x11_internal.h"
#include "x11_keys.h"
#include "status_bus.h"
#include "x11_xembed_tray.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <poll.h>

namespace {

// Each handler reads one X event; true when it made a host event of it.
typedef bool (*event_handler)(x11_connection* c, XEvent* e, host_event* out);

host_event event_for(host_event_type type, host_window window)
{
    host_event e = {};
    e.type = type;
    e.window = window;
    return e;
}

bool on_key_press(x11_connection*, XEvent* e, host_event* out)
{
    host_window w = x11_find_xid(e->xkey.window);
    // Level 0 of the key: the key itself, whatever Shift or Caps Lock make of it.
    int vk = virtual_key_from_keysym(XLookupKeysym(&e->xkey, 0));
    if (!w || !vk) return false;
    *out = event_for(HOST_KEY_DOWN, w);
    out->key = vk;
    out->x = e->xkey.x;
    out->y = e->xkey.y;
    out->shift = (e->xkey.state & ShiftMask) != 0;
    out->alt = (e->xkey.state & Mod1Mask) != 0;
    return true;
}

bool on_button(x11_connection*, XEvent* e, host_event* out)
{
    host_window w = x11_find_xid(e->xbutton.window);
    // Buttons 4 to 7 are the wheel's steps, which nothing here uses.
    if (!w || e->xbutton.button < Button1 || e->xbutton.button > Button3) return false;
    *out = event_for(e->type == ButtonPress ? HOST_BUTTON_DOWN : HOST_BUTTON_UP, w);
    out->x = e->xbutton.x;
    out->y = e->xbutton.y;
    out->button = int(e->xbutton.button);
    return true;
}

bool on_motion(x11_connection* c, XEvent* e, host_event* out)
{
    // Only the latest of the moves already queued for this window matters.
    while (XCheckTypedWindowEvent(c->display, e->xmotion.window, MotionNotify, e)) {}
    host_window w = x11_find_xid(e->xmotion.window);
    if (!w) return false;
    *out = event_for(HOST_POINTER_MOVE, w);
    out->x = e->xmotion.x;
    out->y = e->xmotion.y;
    return true;
}

bool on_expose(x11_connection*, XEvent* e, host_event* out)
{
    host_window handle = x11_find_xid(e->xexpose.window);
    x11_window* w = x11_find(handle);
    if (!w) return false;
    // A series of Expose events ends with count 0; present their union once.
    int left = e->xexpose.x, top = e->xexpose.y;
    int right = left + e->xexpose.width, bottom = top + e->xexpose.height;
    if (w->exposing) {
        left = std::min(left, w->exposed_left);
        top = std::min(top, w->exposed_top);
        right = std::max(right, w->exposed_right);
        bottom = std::max(bottom, w->exposed_bottom);
    }
    w->exposing = e->xexpose.count > 0;
    w->exposed_left = left;
    w->exposed_top = top;
    w->exposed_right = right;
    w->exposed_bottom = bottom;
    if (w->exposing) return false;
    *out = event_for(HOST_EXPOSE, handle);
    out->x = left;
    out->y = top;
    out->width = right - left;
    out->height = bottom - top;
    return true;
}

bool on_configure(x11_connection* c, XEvent* e, host_event* out)
{
    // A drag by the window manager sends a stream of these; the latest says where it is.
    while (XCheckTypedWindowEvent(c->display, e->xconfigure.window, ConfigureNotify, e)) {}
    host_window handle = x11_find_xid(e->xconfigure.window);
    x11_window* w = x11_find(handle);
    if (!w || w->kind == HOST_POPUP) return false;
    int old_x = w->screen_x, old_y = w->screen_y;
    x11_update_position(c, w);
    if (w->screen_x == old_x && w->screen_y == old_y) return false;
    *out = event_for(HOST_MOVED, handle);
    out->x = w->screen_x;
    out->y = w->screen_y;
    return true;
}

// Whether the window is iconified, as reported: WM_STATE says Iconic and the server has the
// window unmapped. WM_STATE alone is not enough: a window manager that iconified the window and
// then left (or was replaced) leaves it Iconic on a window back on the root and viewable, and any
// client may write it. True when that changed, with the host event made.
bool iconic_changed(x11_window* w, host_window handle, host_event* out)
{
    bool iconic = w->wm_iconic && !w->mapped;
    if (iconic == w->iconic) return false;
    w->iconic = iconic;
    *out = event_for(iconic ? HOST_ICONIFIED : HOST_RESTORED, handle);
    return true;
}

// The keyboard went with the map itself (host_show_window), when no window manager gives it.
bool on_map(x11_connection*, XEvent* e, host_event* out)
{
    host_window handle = x11_find_xid(e->xmap.window);
    x11_window* w = x11_find(handle);
    if (!w) return false;
    w->mapped = true;
    return iconic_changed(w, handle, out);
}

bool on_unmap(x11_connection*, XEvent* e, host_event* out)
{
    host_window handle = x11_find_xid(e->xunmap.window);
    x11_window* w = x11_find(handle);
    if (!w) return false;
    w->mapped = false;
    return iconic_changed(w, handle, out);
}

// WM_STATE, which the window manager keeps on every window it manages (ICCCM 4.1.3.1: a CARD32
// state first, 1 normal, 3 iconic).
bool on_property(x11_connection* c, XEvent* e, host_event* out)
{
    if (e->xproperty.atom != c->atoms.wm_state) return false;
    host_window handle = x11_find_xid(e->xproperty.window);
    x11_window* w = x11_find(handle);
    if (!w) return false;
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    long state = NormalState;
    if (XGetWindowProperty(c->display, w->xid, c->atoms.wm_state, 0, 2, False, c->atoms.wm_state,
                           &type, &format, &count, &after, &data) == Success &&
        format == 32 && count >= 1)
        state = reinterpret_cast<long*>(data)[0];
    if (data) XFree(data);
    w->wm_iconic = state == IconicState;
    return iconic_changed(w, handle, out);
}

// Whether other windows cover the whole window (VisibilityFullyObscured), told only when it
// changes; a window that is unmapped and mapped again hears its visibility anew.
bool on_visibility(x11_connection*, XEvent* e, host_event* out)
{
    host_window handle = x11_find_xid(e->xvisibility.window);
    x11_window* w = x11_find(handle);
    if (!w) return false;
    bool obscured = e->xvisibility.state == VisibilityFullyObscured;
    if (obscured == w->obscured) return false;
    w->obscured = obscured;
    *out = event_for(obscured ? HOST_OBSCURED : HOST_UNOBSCURED, handle);
    return true;
}

bool on_client_message(x11_connection* c, XEvent* e, host_event* out)
{
    if (e->xclient.message_type != c->atoms.wm_protocols || e->xclient.format != 32) return false;
    Atom protocol = Atom(e->xclient.data.l[0]);
    if (protocol == c->atoms.net_wm_ping) {
        // Answered at once, so the window manager knows the program is alive.
        XEvent reply = *e;
        reply.xclient.window = c->root;
        XSendEvent(c->display, c->root, False, SubstructureNotifyMask | SubstructureRedirectMask,
                   &reply);
        XFlush(c->display);
        return false;
    }
    host_window w = x11_find_xid(e->xclient.window);
    if (protocol != c->atoms.wm_delete_window || !w) return false;
    *out = event_for(HOST_CLOSE_REQUEST, w);
    return true;
}

// Another client destroyed one of the windows: the host's own are out of the table before it
// destroys them, so their DestroyNotify finds nothing. Without its main window the program has
// nothing left to show, and it ends as it does without its server; an owned window is reported
// gone, for the layer to close it as dismissed.
bool on_destroy(x11_connection* c, XEvent* e, host_event* out)
{
    host_window handle = x11_find_xid(e->xdestroywindow.window);
    x11_window* w = x11_find(handle);
    if (!w) return false;
    if (w->kind == HOST_MAIN_WINDOW) {
        x11_release_images();
        std::fprintf(stderr, "%s: the main window was destroyed by another X client\n",
                     x11_program_name());
        std::exit(1);
    }
    // The image stays until the layer closes the window: its memory may be the layer's surface.
    w->destroyed = true;
    w->mapped = false;
    w->grabbing = false;   // the server let go of a menu's grabs with its window
    // The keyboard goes back to the owner, as when a message box is closed.
    if (w->kind == HOST_DIALOG)
        if (x11_window* o = x11_find(w->owner)) x11_focus_if_unmanaged(c, o);
    *out = event_for(HOST_DESTROYED, handle);
    return true;
}

// Until the pointer first comes into the main window, it shows the arrow of what lies under
// it; from the next wait on its own, made then (after the window's first paint, when the pointer
// lay there as it opened).
bool on_enter(x11_connection*, XEvent* e, host_event*)
{
    x11_window* w = x11_find(x11_find_xid(e->xcrossing.window));
    if (w && !w->has_arrow) w->arrow_wanted = true;
    return false;
}

bool on_mapping(x11_connection*, XEvent* e, host_event*)
{
    XRefreshKeyboardMapping(&e->xmapping);
    return false;
}

struct handler_table {
    event_handler handlers[LASTEvent] = {};
    constexpr handler_table()
    {
        handlers[KeyPress] = on_key_press;
        handlers[ButtonPress] = on_button;
        handlers[ButtonRelease] = on_button;
        handlers[MotionNotify] = on_motion;
        handlers[Expose] = on_expose;
        handlers[ConfigureNotify] = on_configure;
        handlers[MapNotify] = on_map;
        handlers[UnmapNotify] = on_unmap;
        handlers[PropertyNotify] = on_property;
        handlers[VisibilityNotify] = on_visibility;
        handlers[ClientMessage] = on_client_message;
        handlers[MappingNotify] = on_mapping;
        handlers[EnterNotify] = on_enter;
        handlers[DestroyNotify] = on_destroy;
    }
};
constexpr handler_table HANDLERS;

TICK_PATH bool translate(x11_connection* c, XEvent* e, host_event* out)
{
    // The status icon's own windows (an XEmbed tray icon) are not the layer's.
    bool made = false;
    if (x11_status_take_event(c, e, out, &made)) return made;
    if (e->type < 0 || e->type >= LASTEvent || !HANDLERS.handlers[e->type]) return false;
    return HANDLERS.handlers[e->type](c, e, out);
}

}   // namespace

TICK_PATH bool host_wait_event(std::int64_t deadline_ms, host_event* event)
{
    for (;;) {
        // What the session bus brought for the status icon comes first.
        if (status_take_event(event)) return true;
        x11_connection* c = x11_current();
        if (c) {
            // The requests written since the last wait go out before any sleep; the events that
            // Xlib already holds (read along with a reply) come first, without a read. A wake
            // that asked nothing of the server (a timer of a window that is not seen, the bus)
            // does not flush: Xlib's flush reads the socket even with nothing to send.
            if (XNextRequest(c->display) != c->flushed_before) {
                XFlush(c->display);
                c->flushed_before = XNextRequest(c->display);
            }
            while (c && XEventsQueued(c->display, QueuedAlready)) {
                XEvent e;
                XNextEvent(c->display, &e);
                if (translate(c, &e, event)) return true;
                c = x11_current();
            }
        }
        // One poll a wake, and one read only when the server has sent something: a timer's
        // wake touches the connection no further. With the deadline passed, the poll only looks,
        // so that an event already sent is still returned at once.
        const std::int64_t now = host_monotonic_ms();
        int layer_timeout = poll_timeout_ms(deadline_ms, now);
        // A deadline on a wall-clock second: the watch wakes the poll on the second itself.
        if (layer_timeout != 0 && wake_on_wall_second(deadline_ms)) layer_timeout = -1;
        int timeout = layer_timeout;
        // The session bus of the status icon, where one is open: its descriptor in the same
        // poll, and its own timeouts (a call's reply awaited) among the deadlines.
        short bus_events = 0;
        const int bus_fd = status_bus_fd(&bus_events);
        const std::int64_t bus_deadline = status_bus_deadline_ms();
        bool bus_due = false;   // the poll's timeout is the bus's
        if (bus_deadline != HOST_NO_DEADLINE) {
            const int bus_timeout = poll_timeout_ms(bus_deadline, now);
            if (timeout < 0 || bus_timeout <= timeout) {
                timeout = bus_timeout;
                bus_due = true;
            }
        }
        pollfd fds[3] = {};
        nfds_t count = 0;
        if (c) {
            fds[count].fd = ConnectionNumber(c->display);
            fds[count++].events = POLLIN;
        }
        int watch = wall_clock_watch();
        nfds_t watch_index = count;
        if (watch >= 0) {
            fds[count].fd = watch;
            fds[count++].events = POLLIN;
        }
        // The monitors may change while it sleeps: the screen is asked anew after.
        if (c && timeout != 0) {
            c->screen_known = false;
            x11_give_wanted_arrows(c);
        }
        nfds_t bus_index = count;
        if (bus_fd >= 0) {
            fds[count].fd = bus_fd;
            fds[count++].events = bus_events;
        }
        int ready = poll(fds, count, timeout);
        if (ready < 0 && errno != EINTR) return false;
        // A lost server shows as readable (end of file), and the read then ends the program
        // through the I/O error handler.
        if (c && (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) &&
            XEventsQueued(c->display, QueuedAfterReading) > 0)
            continue;
        // The second came; or the wall clock was set, which moves the whole-second timers: the
        // layer looks at them again.
        if (watch >= 0 && (fds[watch_index].revents & POLLIN) &&
            read_wall_clock_watch() != WATCH_QUIET)
            return false;
        // The bus's turn: a bounded share of its messages, and then the layer's deadline is
        // kept, however much more the bus has.
        const bool bus_ready = bus_fd >= 0 && fds[bus_index].revents != 0;
        if (bus_ready || (bus_due && ready == 0)) {
            status_bus_process();
            if (status_take_event(event)) return true;
            if (layer_timeout == 0) return false;
            continue;
        }
        if (ready == 0 || timeout == 0) return false;
    }
}
