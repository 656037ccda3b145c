// SPDX-License-Identifier: MIT
// The least of a window manager, for tests of what a program asks of one: it maps and places
// the windows that ask, iconifies on WM_CHANGE_STATE, claims EWMH support (so that a program
// sends _NET_WM_MOVERESIZE) and keeps every client message sent to the root.
#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

class fake_window_manager {
public:
    fake_window_manager() = default;
    fake_window_manager(const fake_window_manager&) = delete;
    fake_window_manager& operator=(const fake_window_manager&) = delete;
    ~fake_window_manager();

    // Connects and takes the root's redirection; false when another manager has it.
    bool start(const std::string& display);
    void stop();   // disconnects; before the server goes
    // Handles every request and message that has come.
    void pump();
    // Sends _NET_WM_PING to a client window with the given timestamp.
    void ping(Window w, long stamp);

    // Client messages that came to the root, oldest first.
    std::vector<XClientMessageEvent> root_messages;
    Atom atom(const char* name) { return XInternAtom(d_, name, False); }

private:
    void set_wm_state(Window w, long state);
    Display* d_ = nullptr;
    Window check_ = 0;
};
