// SPDX-License-Identifier: MIT
// Asking an X client whether it still answers: _NET_WM_PING sent to one of its windows, and the
// reply that it sends to the root awaited with a bound. A client reads its events in order, so
// when the reply comes it has read every input that the server gave it before the ping, and
// whatever it asked of the server in answer (a menu mapped, a window destroyed) is done: a test
// that drives a client uses the ping as a barrier too.
#pragma once

#include <X11/Xlib.h>

#include <string>

class ping_line {
public:
    ping_line() = default;
    ping_line(const ping_line&) = delete;
    ping_line& operator=(const ping_line&) = delete;
    ~ping_line() { close(); }

    // A connection of its own, which watches the root for the replies.
    bool open(const std::string& display);
    void close();   // before the server goes
    // True when the client that owns w replied to a fresh ping within timeout_ms.
    bool answers(Window w, int timeout_ms);

private:
    Display* d_ = nullptr;
    Atom protocols_ = 0, ping_ = 0;
    long stamp_ = 0;   // each ping's own, so that a late reply to an earlier one is not taken
};
