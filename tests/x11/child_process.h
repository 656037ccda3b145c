// SPDX-License-Identifier: MIT
// A program run by a test: started with a changed environment, its standard error collected,
// its end awaited with a bound.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

class child_process {
public:
    child_process() = default;
    child_process(const child_process&) = delete;
    child_process& operator=(const child_process&) = delete;
    ~child_process();   // kills it if it still runs

    // Runs argv[0] with this process's environment, where each "NAME=value" of env replaces or
    // adds a variable and each "NAME" alone removes one. False when it cannot be started.
    bool start(const std::vector<std::string>& argv, const std::vector<std::string>& env);
    // Waits up to timeout_ms for the end; true when it ended, with exit_status() then valid.
    bool wait_exit(int timeout_ms);
    bool running() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    // The exit code, or 128 + the signal that ended it.
    int exit_status() const { return status_; }
    // What it wrote on standard error so far.
    const std::string& error_output();
    void kill_now();

private:
    void drain();
    pid_t pid_ = -1;
    int error_fd_ = -1;
    int status_ = -1;
    std::string error_;
};
