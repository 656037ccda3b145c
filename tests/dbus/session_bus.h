// SPDX-License-Identifier: MIT
// A private session bus for one test: dbus-daemon with a configuration of the test's own (no
// activatable services, so nothing of the machine's desktop starts on it), on a socket in a
// directory of its own.
#pragma once

#include <string>

#include "x11/child_process.h"

class session_bus {
public:
    session_bus() = default;
    session_bus(const session_bus&) = delete;
    session_bus& operator=(const session_bus&) = delete;
    ~session_bus() { stop(); }

    // Starts the daemon; false, after a message on standard error, when it does not come up.
    bool start();
    void stop();
    // "unix:path=...", for DBUS_SESSION_BUS_ADDRESS.
    const std::string& address() const { return address_; }

private:
    child_process daemon_;
    std::string directory_;
    std::string address_;
};
