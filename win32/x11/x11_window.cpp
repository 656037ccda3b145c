// SPDX-License-Identifier: MIT
// Native windows: one X top-level window per layer top-level window, opened, shown, placed,
// iconified, moved and presented at the layer's asking; menus hold the pointer and keyboard while
// shown.
#include "x11_internal.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <cstdio>

namespace {

std::vector<std::unique_ptr<x11_window>> windows;

// _NET_WM_MOVERESIZE's direction for a move with the keyboard, and the source "application".
constexpr long NET_WM_MOVERESIZE_MOVE_KEYBOARD = 10;
constexpr long NET_WM_SOURCE_APPLICATION = 1;

// The client area's corner on the screen, asked of the server: a window manager's frame moves
// the window inside a parent of its own, so the window's own x, y say nothing.
void read_screen_position(x11_connection* c, x11_window* w)
{
    Window child;
    XTranslateCoordinates(c->display, w->xid, c->root, 0, 0, &w->screen_x, &w->screen_y, &child);
}

void grab_input(x11_connection* c, x11_window* w)
{
    // owner_events False: every press, wherever it falls, is reported to the menu.
    constexpr unsigned POINTER_EVENTS = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
    int pointer = XGrabPointer(c->display, w->xid, False, POINTER_EVENTS, GrabModeAsync,
                               GrabModeAsync, None, x11_arrow(c), CurrentTime);
    int keyboard =
        XGrabKeyboard(c->display, w->xid, False, GrabModeAsync, GrabModeAsync, CurrentTime);
    w->grabbing = pointer == GrabSuccess || keyboard == GrabSuccess;
}

void release_input(x11_connection* c, x11_window* w)
{
    if (!w->grabbing) return;
    XUngrabPointer(c->display, CurrentTime);
    XUngrabKeyboard(c->display, CurrentTime);
    w->grabbing = false;
}

// The window, whether or not another client has destroyed it.
TICK_PATH x11_window* slot_in_use(host_window window)
{
    if (window < 1 || window > int(windows.size())) return nullptr;
    x11_window* w = windows[std::size_t(window) - 1].get();
    return w->in_use ? w : nullptr;
}

// The server is gone: every image is freed on this side alone.
void forget_images()
{
    for (const auto& w : windows) x11_image_forget(&w->pixels);
}

// Closes the connection when no window is left open.
void release_if_unused()
{
    for (const auto& w : windows)
        if (w->in_use) return;
    windows.clear();
    x11_disconnect();
}

}   // namespace

void x11_release_images()
{
    x11_connection* c = x11_current();
    if (!c) return;
    for (const auto& w : windows) x11_image_destroy(c, &w->pixels);
}

TICK_PATH x11_window* x11_find(host_window window)
{
    x11_window* w = slot_in_use(window);
    return w && !w->destroyed ? w : nullptr;
}

host_window x11_find_xid(Window xid)
{
    for (std::size_t i = 0; i < windows.size(); ++i)
        if (windows[i]->in_use && !windows[i]->destroyed && windows[i]->xid == xid)
            return host_window(i + 1);
    return 0;
}

void x11_give_wanted_arrows(x11_connection* c)
{
    for (const auto& w : windows) {
        if (!w->in_use || !w->arrow_wanted || w->has_arrow) continue;
        XDefineCursor(c->display, w->xid, x11_arrow(c));
        w->has_arrow = true;
        w->arrow_wanted = false;
        w->event_mask &= ~EnterWindowMask;
        XSelectInput(c->display, w->xid, w->event_mask);
    }
}

void x11_focus_if_unmanaged(x11_connection* c, x11_window* w)
{
    // A window manager gives the focus itself; without one the focus would follow the pointer
    // (PointerRoot), and a new message box could not take its Enter.
    if (w->kind == HOST_POPUP || !w->mapped || x11_wm_running(c)) return;
    XSetInputFocus(c->display, w->xid, RevertToPointerRoot, CurrentTime);
    XFlush(c->display);
}

host_window host_open_window(const host_window_request& request)
{
    x11_connection* c = x11_connect();
    if (!c) return 0;
    x11_when_lost(forget_images);
    // X has no empty windows; a window asked for before its size is known gets 1 x 1 until the
    // layer places it.
    int width = std::max(request.width, 1), height = std::max(request.height, 1);

    std::size_t slot = 0;
    while (slot < windows.size() && windows[slot]->in_use) ++slot;
    if (slot == windows.size()) windows.push_back(std::make_unique<x11_window>());
    x11_window& w = *windows[slot];
    w = x11_window{};
    w.in_use = true;
    w.kind = request.kind;
    w.owner = request.owner;
    w.width = width;
    w.height = height;
    w.screen_x = request.x;
    w.screen_y = request.y;
    w.fixed_size = request.fixed_size;

    XSetWindowAttributes attributes = {};
    // No background: the host puts every pixel itself, so the server need not clear first.
    attributes.background_pixmap = None;
    attributes.bit_gravity = NorthWestGravity;
    // The main window opens at the start, before any arrow is made; the others are opened from
    // it, by the user.
    w.has_arrow = request.kind != HOST_MAIN_WINDOW || c->arrow;
    attributes.cursor = w.has_arrow ? x11_arrow(c) : None;
    attributes.override_redirect = request.kind == HOST_POPUP;
    attributes.event_mask =
        ExposureMask | StructureNotifyMask | KeyPressMask | ButtonPressMask | ButtonReleaseMask;
    // The pointer's moves matter only where the layer tracks it: menus and message boxes.
    if (request.kind != HOST_MAIN_WINDOW) attributes.event_mask |= PointerMotionMask;
    if (request.kind != HOST_POPUP)
        attributes.event_mask |= PropertyChangeMask | VisibilityChangeMask;
    if (!w.has_arrow) attributes.event_mask |= EnterWindowMask;
    w.event_mask = attributes.event_mask;
    unsigned long mask = CWBackPixmap | CWBitGravity | CWCursor | CWOverrideRedirect | CWEventMask;
    // A visual other than the root's needs a colour map and a border pixel of its own.
    if (c->colormap) {
        attributes.colormap = c->colormap;
        attributes.border_pixel = 0;
        mask |= CWColormap | CWBorderPixel;
    }
    w.xid = XCreateWindow(c->display, c->root, request.x, request.y, unsigned(width),
                          unsigned(height), 0, c->depth, InputOutput, c->visual, mask, &attributes);

    if (request.kind == HOST_POPUP) {
        x11_set_atom_property(c, w.xid, c->atoms.net_wm_window_type,
                              c->atoms.net_wm_window_type_popup_menu);
    } else {
        const x11_window* owner = x11_find(request.owner);
        x11_describe_managed_window(c, w, request, owner ? owner->xid : 0);
    }
    host_window handle = host_window(slot + 1);
    if (!x11_image_create(c, &w.pixels, w.width, w.height)) {
        XDestroyWindow(c->display, w.xid);
        w = x11_window{};
        std::fprintf(stderr, "%s: cannot make the image of a window\n", x11_program_name());
        return 0;
    }
    return handle;
}

void host_close_window(host_window window)
{
    x11_connection* c = x11_current();
    if (x11_window* gone = slot_in_use(window); c && gone && gone->destroyed) {
        // Its native window and grabs went when it was destroyed; its image goes now.
        x11_image_destroy(c, &gone->pixels);
        *gone = x11_window{};
        release_if_unused();
        return;
    }
    x11_window* w = x11_find(window);
    if (!c || !w) return;
    release_input(c, w);
    host_window owner = w->kind == HOST_DIALOG && w->mapped ? w->owner : 0;
    x11_image_destroy(c, &w->pixels);
    XDestroyWindow(c->display, w->xid);
    *w = x11_window{};
    // A closed message box hands the keyboard back to its owner, as the window manager would.
    if (x11_window* o = x11_find(owner)) x11_focus_if_unmanaged(c, o);
    XFlush(c->display);
    release_if_unused();
}

void host_show_window(host_window window, bool shown)
{
    x11_connection* c = x11_current();
    x11_window* w = x11_find(window);
    if (!c || !w || w->shown == shown) return;
    w->shown = shown;
    if (w->kind == HOST_POPUP) {
        if (shown) {
            XMapRaised(c->display, w->xid);
            grab_input(c, w);
        } else {
            release_input(c, w);
            XUnmapWindow(c->display, w->xid);
        }
    } else if (shown) {
        XMapWindow(c->display, w->xid);
        // Without a window manager the window is on the screen as soon as the server takes the
        // map, so it takes the keyboard in the same breath: waiting for MapNotify would leave a
        // moment when it shows while the keys still go to the window before it (to an owner that
        // a message box has disabled, where they are lost).
        if (!x11_wm_running(c))
            XSetInputFocus(c->display, w->xid, RevertToPointerRoot, CurrentTime);
    } else {
        // Withdrawn, so that the window manager forgets it rather than iconifying it.
        XWithdrawWindow(c->display, w->xid, c->screen);
    }
    XFlush(c->display);
}

void host_set_title(host_window window, const char* title)
{
    x11_connection* c = x11_current();
    x11_window* w = x11_find(window);
    if (!c || !w || w->kind == HOST_POPUP) return;
    x11_set_title(c, w->xid, title);
    XFlush(c->display);
}

void host_place_window(host_window window, int x, int y, int width, int height)
{
    x11_connection* c = x11_current();
    x11_window* w = x11_find(window);
    if (!c || !w) return;
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width != w->width || height != w->height) {
        x11_image_destroy(c, &w->pixels);
        if (!x11_image_create(c, &w->pixels, width, height)) return;
    }
    w->width = width;
    w->height = height;
    w->screen_x = x;
    w->screen_y = y;
    if (w->kind != HOST_POPUP) x11_set_size_hints(c, *w, x, y);
    XMoveResizeWindow(c->display, w->xid, x, y, unsigned(width), unsigned(height));
    XFlush(c->display);
}

void host_iconify(host_window window)
{
    x11_connection* c = x11_current();
    x11_window* w = x11_find(window);
    if (!c || !w || w->kind == HOST_POPUP) return;
    if (!w->shown) {
        // Not mapped yet: it starts iconic when it is.
        x11_set_initial_state(c, w->xid, IconicState);
    } else {
        XIconifyWindow(c->display, w->xid, c->screen);
    }
    XFlush(c->display);
}

void host_begin_move(host_window window)
{
    x11_connection* c = x11_current();
    x11_window* w = x11_find(window);
    if (!c || !w || w->kind == HOST_POPUP) return;
    // Only a window manager moves windows; without one there is nobody to ask.
    if (!x11_wm_supports(c, c->atoms.net_wm_moveresize)) return;
    read_screen_position(c, w);
    XEvent e = {};
    e.xclient.type = ClientMessage;
    e.xclient.window = w->xid;
    e.xclient.message_type = c->atoms.net_wm_moveresize;
    e.xclient.format = 32;
    e.xclient.data.l[0] = w->screen_x + w->width / 2;   // where the pointer is put
    e.xclient.data.l[1] = w->screen_y + w->height / 2;
    e.xclient.data.l[2] = NET_WM_MOVERESIZE_MOVE_KEYBOARD;
    e.xclient.data.l[3] = 0;   // no button
    e.xclient.data.l[4] = NET_WM_SOURCE_APPLICATION;
    // No grab of ours may stand in the window manager's way.
    XUngrabPointer(c->display, CurrentTime);
    XUngrabKeyboard(c->display, CurrentTime);
    XSendEvent(c->display, c->root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XFlush(c->display);
}

// Used by the event handlers when the window manager reports a move.
void x11_update_position(x11_connection* c, x11_window* w)
{
    read_screen_position(c, w);
}

std::uint32_t* host_window_pixels(host_window window)
{
    x11_connection* c = x11_current();
    x11_window* w = x11_find(window);
    return c && w ? x11_image_pixels(c, w->pixels) : nullptr;
}

TICK_PATH void host_present(host_window window, const host_pixels& surface, const host_rect& area)
{
    x11_connection* c = x11_current();
    x11_window* w = x11_find(window);
    if (c && w) x11_image_put(c, w->xid, &w->pixels, surface, area);
}
