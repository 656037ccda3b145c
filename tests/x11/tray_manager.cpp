// SPDX-License-Identifier: MIT
#include "x11/tray_manager.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cstdio>

namespace {

constexpr long SYSTEM_TRAY_REQUEST_DOCK = 0;
constexpr long XEMBED_EMBEDDED_NOTIFY = 0;

}   // namespace

bool tray_manager::start(const std::string& display, bool offer_argb_visual, int x, int y, int side)
{
    // Ends an earlier run first, so that starting twice neither leaks a connection nor leaves the
    // old panel holding the selection.
    stop();
    d_ = XOpenDisplay(display.c_str());
    if (!d_) return false;
    x_ = x;
    y_ = y;
    side_ = side;
    docked_.clear();
    const int screen = DefaultScreen(d_);
    const Window root = RootWindow(d_, screen);
    XSetWindowAttributes a = {};
    // Keeps a window manager from framing or moving the panel; icon_x() and icon_y() are worked
    // out from the x and y given here, not asked of the server.
    a.override_redirect = True;
    a.background_pixel = 0x303030;   // a dark panel
    // Four slots side by side: a side of 24 gives a panel of 96 x 24.
    panel_ = XCreateWindow(d_, root, x, y, unsigned(side * 4), unsigned(side), 0, CopyFromParent,
                           InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &a);
    XMapWindow(d_, panel_);
    char name[64];
    std::snprintf(name, sizeof name, "_NET_SYSTEM_TRAY_S%d", screen);
    selection_ = XInternAtom(d_, name, False);
    opcode_ = XInternAtom(d_, "_NET_SYSTEM_TRAY_OPCODE", False);
    xembed_ = XInternAtom(d_, "_XEMBED", False);
    if (offer_argb_visual) {
        XVisualInfo info;
        if (XMatchVisualInfo(d_, screen, 32, TrueColor, &info)) {
            // Xlib takes the items of a format 32 property as an array of long, even where long
            // has 64 bits, so the id is widened before its address is passed.
            long id = long(info.visualid);
            XChangeProperty(d_, panel_, XInternAtom(d_, "_NET_SYSTEM_TRAY_VISUAL", False),
                            XA_VISUALID, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&id),
                            1);
        }
    }
    XSetSelectionOwner(d_, selection_, panel_, CurrentTime);
    // XSetSelectionOwner reports nothing itself; asking for the owner tells whether the claim
    // took.
    if (XGetSelectionOwner(d_, selection_) != panel_) return false;
    // Announced only once the selection is held and the visual is set, so that a client woken by
    // this message finds both.
    XEvent e = {};
    e.xclient.type = ClientMessage;
    e.xclient.window = root;
    e.xclient.message_type = XInternAtom(d_, "MANAGER", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = CurrentTime;
    e.xclient.data.l[1] = long(selection_);
    e.xclient.data.l[2] = long(panel_);
    XSendEvent(d_, root, False, StructureNotifyMask, &e);
    XSync(d_, False);
    return true;
}

void tray_manager::stop()
{
    // The server destroys the panel and gives up the selection with the connection. Icons in the
    // save set go back to the root instead of dying with the panel.
    if (d_) XCloseDisplay(d_);
    d_ = nullptr;
    panel_ = 0;
}

void tray_manager::process()
{
    if (!d_) return;
    // XPending does not block, so this returns once the queue is empty and has to be called again
    // for later requests.
    while (XPending(d_)) {
        XEvent e;
        XNextEvent(d_, &e);
        if (e.type != ClientMessage || e.xclient.message_type != opcode_ ||
            e.xclient.data.l[1] != SYSTEM_TRAY_REQUEST_DOCK)
            continue;
        const Window icon = Window(e.xclient.data.l[2]);
        // The slot is the number docked before this one: the third icon gets slot 2 and, with a
        // side of 24, sits at 48 in the panel, which is what icon_x(2) adds to x_. Nothing here
        // removes an entry, so slots are not used again.
        const int slot = int(docked_.size());
        XAddToSaveSet(d_, icon);
        XReparentWindow(d_, icon, panel_, slot * side_, 0);
        XResizeWindow(d_, icon, unsigned(side_), unsigned(side_));
        XMapWindow(d_, icon);
        XEvent notify = {};
        notify.xclient.type = ClientMessage;
        notify.xclient.window = icon;
        notify.xclient.message_type = xembed_;
        notify.xclient.format = 32;
        notify.xclient.data.l[0] = CurrentTime;
        notify.xclient.data.l[1] = XEMBED_EMBEDDED_NOTIFY;
        notify.xclient.data.l[3] = long(panel_);
        XSendEvent(d_, icon, False, NoEventMask, &notify);
        // The icon is listed only after the server has handled the requests above.
        XSync(d_, False);
        docked_.push_back(icon);
    }
}
