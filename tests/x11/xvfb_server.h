// SPDX-License-Identifier: MIT
// A private X server for one test: Xvfb on a free display number that it picks itself
// (-displayfd), so that tests running in parallel each have their own.
#pragma once

#include <string>
#include <sys/types.h>

class xvfb_server {
public:
    xvfb_server() = default;
    xvfb_server(const xvfb_server&) = delete;
    xvfb_server& operator=(const xvfb_server&) = delete;
    ~xvfb_server() { stop(); }

    // Starts one screen of width x height at depth bits of colour (24, or 16 for a server with
    // 5-6-5 pixels); shared memory off makes the server refuse MIT-SHM. False, after a message on
    // standard error, when it does not come up.
    bool start(int width = 1280, int height = 1024, bool shared_memory = true, int depth = 24);
    // Kills the server and waits for it; nothing when it is not running.
    void stop();

    const std::string& display() const { return display_; }   // ":N"
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};
