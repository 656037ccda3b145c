// SPDX-License-Identifier: MIT
#include "dbus/session_bus.h"

#include "x11/wait_until.h"

#include <systemd/sd-bus.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

// Launches a dbus-daemon and takes it down again. start makes a new directory under /tmp, writes
// the daemon's configuration there with a socket path beside it, launches it and retries a
// connection until one works or time runs out. A failed start leaves the directory, and the daemon
// if launched, to stop, which the destructor also calls.
bool session_bus::start()
{
    // mkdtemp overwrites the X's in place, so the pattern must be a writable array.
    char pattern[] = "/tmp/varidiv-bus-XXXXXX";
    if (!mkdtemp(pattern)) return false;
    directory_ = pattern;
    const std::string config = directory_ + "/bus.conf";
    const std::string socket = directory_ + "/bus";
    std::ofstream(config) << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus "
                             "Configuration 1.0//EN\"\n"
                             " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                             "<busconfig>\n"
                             "  <type>session</type>\n"
                             "  <listen>unix:path="
                          << socket
                          << "</listen>\n"
                             "  <policy context=\"default\">\n"
                             "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                             "    <allow eavesdrop=\"true\"/>\n"
                             "    <allow own=\"*\"/>\n"
                             "  </policy>\n"
                             "</busconfig>\n";
    address_ = "unix:path=" + socket;
    if (!daemon_.start(
            {"/usr/bin/dbus-daemon", "--nofork", "--nopidfile", "--config-file=" + config}, {})) {
        std::fprintf(stderr, "session_bus: dbus-daemon cannot be started\n");
        return false;
    }
    // A launched daemon may not be listening yet, so each try uses a new connection object and
    // drops it, whatever the result.
    bool up = wait_until(
        [&] {
            sd_bus* b = nullptr;
            if (sd_bus_new(&b) < 0) return false;
            bool ok = sd_bus_set_address(b, address_.c_str()) >= 0 &&
                sd_bus_set_bus_client(b, 1) >= 0 && sd_bus_start(b) >= 0;
            sd_bus_flush_close_unref(b);
            return ok;
        },
        START_TIMEOUT_MS);
    if (!up)
        std::fprintf(stderr, "session_bus: dbus-daemon did not come up: %s\n",
                     daemon_.error_output().c_str());
    return up;
}

void session_bus::stop()
{
    daemon_.kill_now();
    if (!directory_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
        // With the name cleared, a second stop, such as the destructor's after an explicit one,
        // deletes nothing.
        directory_.clear();
    }
}
