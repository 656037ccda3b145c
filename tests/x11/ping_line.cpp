// SPDX-License-Identifier: MIT
#include "ping_line.h"

#include "wait_until.h"

bool ping_line::open(const std::string& display)
{
    close();
    d_ = XOpenDisplay(display.c_str());
    if (!d_) return false;
    protocols_ = XInternAtom(d_, "WM_PROTOCOLS", False);
    ping_ = XInternAtom(d_, "_NET_WM_PING", False);
    // The reply goes to the root with SubstructureNotify and SubstructureRedirect; the second is
    // a window manager's alone, the first anyone's.
    XSelectInput(d_, DefaultRootWindow(d_), SubstructureNotifyMask);
    XSync(d_, False);
    return true;
}

void ping_line::close()
{
    if (d_) XCloseDisplay(d_);
    d_ = nullptr;
}

bool ping_line::answers(Window w, int timeout_ms)
{
    if (!d_) return false;
    long stamp = ++stamp_;
    XEvent e = {};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = protocols_;
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(ping_);
    e.xclient.data.l[1] = stamp;   // the timestamp field, which the reply keeps
    e.xclient.data.l[2] = long(w);
    XSendEvent(d_, w, False, NoEventMask, &e);
    XSync(d_, False);
    return wait_until(
        [&] {
            while (XPending(d_)) {
                XEvent r;
                XNextEvent(d_, &r);
                if (r.type == ClientMessage && r.xclient.message_type == protocols_ &&
                    Atom(r.xclient.data.l[0]) == ping_ && r.xclient.data.l[1] == stamp)
                    return true;
            }
            return false;
        },
        timeout_ms);
}
