// SPDX-License-Identifier: MIT
#include "xvfb_server.h"

#include "wait_until.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

// Starts Xvfb in a forked child and learns its display number through a pipe. start() first stops
// a server already running, then waits for the number and builds the display name from it: "99"
// becomes ":99". pid_ is set right after the fork, so a start that fails later can use stop() to
// kill and reap the child.
bool xvfb_server::start(int width, int height, bool shared_memory, int depth)
{
    stop();
    int fds[2];
    // Made without close-on-exec, as Xvfb must inherit the write end that -displayfd names by
    // number.
    if (pipe(fds) != 0) return false;
    pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (pid == 0) {
        // Gone with the test: a test that dies leaves no server or program behind.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        close(fds[0]);
        int quiet = open("/dev/null", O_RDWR);
        dup2(quiet, 0);
        dup2(quiet, 1);
        dup2(quiet, 2);
        std::string fd = std::to_string(fds[1]);
        std::string screen =
            std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth);
        // With -noreset the server keeps its state when the last client disconnects.
        if (shared_memory)
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
                   "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        else
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
                   "-nolisten", "tcp", "-noreset", "-extension", "MIT-SHM",
                   static_cast<char*>(nullptr));
        _exit(127);
    }
    // If the parent kept this write end open, it would never see end of file when the child dies.
    close(fds[1]);
    pid_ = pid;
    // Xvfb writes its display number and a line feed once it accepts connections.
    std::string number;
    bool done = false;
    wait_until(
        [&] {
            pollfd p = {fds[0], POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) return false;
            char c;
            while (read(fds[0], &c, 1) == 1) {
                if (c == '\n') return done = true;
                number += c;
            }
            return done = true;   // end of file: it stopped, or wrote without a line feed
        },
        START_TIMEOUT_MS);
    close(fds[0]);
    // When Xvfb cannot be run, the child's exit closes the pipe: done is then true but number is
    // empty.
    if (!done || number.empty()) {
        std::fprintf(stderr, "xvfb_server: Xvfb did not start\n");
        stop();
        return false;
    }
    display_ = ":" + number;
    return true;
}

void xvfb_server::stop()
{
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    // Retried when a signal interrupts it, so that the child is reaped before pid_ is forgotten.
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {}
    pid_ = -1;
    display_.clear();
}
