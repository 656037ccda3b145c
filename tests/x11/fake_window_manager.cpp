// SPDX-License-Identifier: MIT
#include "fake_window_manager.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace {
// Acts as the window manager on one display connection. start() claims the root's redirection and
// publishes the EWMH properties; from then on, requests to map or configure ordinary top-level
// windows wait as events until pump() carries them out, so a test has to call pump() for such
// windows to appear. ping() only sends: a reply that the client sends to the root is stored in
// root_messages by a later pump(). Xlib's error handler is process-wide and gets no user data, so
// it reports through a flag at file scope.
bool redirect_refused = false;
int note_error(Display*, XErrorEvent* e)
{
    if (e->error_code == BadAccess) redirect_refused = true;
    return 0;
}
}   // namespace

fake_window_manager::~fake_window_manager()
{
    stop();
}

void fake_window_manager::stop()
{
    if (d_) XCloseDisplay(d_);
    d_ = nullptr;
}

bool fake_window_manager::start(const std::string& display)
{
    d_ = XOpenDisplay(display.c_str());
    if (!d_) return false;
    XSetErrorHandler(note_error);
    Window root = DefaultRootWindow(d_);
    redirect_refused = false;
    XSelectInput(d_, root, SubstructureRedirectMask | SubstructureNotifyMask);
    // Errors arrive asynchronously: only after this round trip is a BadAccess, raised when another
    // client holds the redirection, sure to have reached note_error().
    XSync(d_, False);
    if (redirect_refused) return false;

    // EWMH: a check window named by the root and by itself, and the hints supported.
    check_ = XCreateSimpleWindow(d_, root, -10, -10, 1, 1, 0, 0, 0);
    Atom check = atom("_NET_SUPPORTING_WM_CHECK");
    XChangeProperty(d_, root, check, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&check_), 1);
    XChangeProperty(d_, check_, check, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&check_), 1);
    Atom supported[] = {atom("_NET_WM_MOVERESIZE"), atom("_NET_WM_PING"), atom("_NET_WM_NAME")};
    XChangeProperty(d_, root, atom("_NET_SUPPORTED"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(supported), 3);
    XSync(d_, False);
    return true;
}

void fake_window_manager::set_wm_state(Window w, long state)
{
    // Xlib takes format 32 data as an array of long, even where long has 64 bits. The second item
    // is the icon window, here none.
    long data[2] = {state, None};
    Atom wm_state = atom("WM_STATE");
    XChangeProperty(d_, w, wm_state, wm_state, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(data), 2);
}

void fake_window_manager::pump()
{
    XSync(d_, False);
    while (XPending(d_)) {
        XEvent e;
        XNextEvent(d_, &e);
        switch (e.type) {
            case MapRequest:
                // Not redirected again, as this call comes from the client that holds the
                // redirection.
                XMapWindow(d_, e.xmaprequest.window);
                set_wm_state(e.xmaprequest.window, NormalState);
                break;
            case ConfigureRequest: {
                XWindowChanges c = {};
                c.x = e.xconfigurerequest.x;
                c.y = e.xconfigurerequest.y;
                c.width = e.xconfigurerequest.width;
                c.height = e.xconfigurerequest.height;
                // Only position and size are honoured; the border width and stacking bits are
                // masked out. What the client did not ask for stays unchanged, since its bit is
                // absent from value_mask.
                XConfigureWindow(d_, e.xconfigurerequest.window,
                                 unsigned(e.xconfigurerequest.value_mask) &
                                     (CWX | CWY | CWWidth | CWHeight),
                                 &c);
                break;
            }
            case ClientMessage:
                root_messages.push_back(e.xclient);
                if (e.xclient.message_type == atom("WM_CHANGE_STATE") &&
                    e.xclient.data.l[0] == IconicState) {
                    XUnmapWindow(d_, e.xclient.window);
                    set_wm_state(e.xclient.window, IconicState);
                }
                break;
            default:
                break;
        }
    }
    XSync(d_, False);
}

void fake_window_manager::ping(Window w, long stamp)
{
    XEvent e = {};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = atom("WM_PROTOCOLS");
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(atom("_NET_WM_PING"));
    e.xclient.data.l[1] = stamp;
    e.xclient.data.l[2] = long(w);
    // With an empty event mask the event goes to the client that created the window.
    XSendEvent(d_, w, False, NoEventMask, &e);
    XSync(d_, False);
}
