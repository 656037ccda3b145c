// SPDX-License-Identifier: MIT
#include "child_process.h"

#include "wait_until.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs a program in a forked child and gathers its standard error through a pipe. start() sets up
// the process and the pipe, wait_exit() polls for the end while emptying the pipe, and kill_now()
// ends and reaps the child. A positive pid_ means a child not yet reaped; reaping sets it to -1
// and fills status_.
extern char** environ;

child_process::~child_process()
{
    kill_now();
    if (error_fd_ >= 0) close(error_fd_);
}

bool child_process::start(const std::vector<std::string>& argv, const std::vector<std::string>& env)
{
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) environment.emplace_back(*e);
    for (const std::string& change : env) {
        std::string name = change.substr(0, change.find('='));
        // The "=" is part of the comparison, so DISPLAY=:1 replaces DISPLAY=:0 but leaves
        // DISPLAY_X=1 alone.
        for (auto it = environment.begin(); it != environment.end();)
            it = it->compare(0, name.size() + 1, name + "=") == 0 ? environment.erase(it) : it + 1;
        if (change.find('=') != std::string::npos) environment.push_back(change);
    }
    // These point into the strings' own storage, so environment must not change from here until
    // execve().
    std::vector<char*> args, envp;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        // Gone with the test: a test that dies leaves no server or program behind.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The copy on descriptor 2 lacks the close-on-exec flag, so it survives execve() while the
        // pipe's own descriptors close.
        dup2(fds[1], 2);
        int quiet = open("/dev/null", O_RDWR);
        dup2(quiet, 0);
        dup2(quiet, 1);
        execve(args[0], args.data(), envp.data());
        _exit(127);
    }
    close(fds[1]);
    error_fd_ = fds[0];
    // drain() must return when the pipe is empty for the moment, not block until the child writes.
    fcntl(error_fd_, F_SETFL, O_NONBLOCK);
    pid_ = pid;
    status_ = -1;
    return true;
}

void child_process::drain()
{
    if (error_fd_ < 0) return;
    char buffer[4096];
    ssize_t n;
    while ((n = read(error_fd_, buffer, sizeof buffer)) > 0) error_.append(buffer, std::size_t(n));
}

bool child_process::wait_exit(int timeout_ms)
{
    if (pid_ <= 0) return status_ >= 0;
    bool ended = wait_until(
        [this] {
            // Emptied on each poll, as a child blocked on a full pipe would never exit.
            drain();
            int status = 0;
            pid_t r = waitpid(pid_, &status, WNOHANG);
            if (r != pid_) return false;
            // Death by SIGKILL, signal 9, gives 137.
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            pid_ = -1;
            return true;
        },
        timeout_ms);
    drain();
    return ended;
}

const std::string& child_process::error_output()
{
    drain();
    return error_;
}

void child_process::kill_now()
{
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {}
    status_ = 128 + SIGKILL;
    pid_ = -1;
}
