// SPDX-License-Identifier: MIT
// Running varidiv-term as a child process for its tests: arguments, a few environment variables,
// and its standard output, standard error and exit status collected.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

#ifndef VARIDIV_TERM_BINARY
#error "VARIDIV_TERM_BINARY names the binary under test"
#endif

// The argument of --at for the calendar time t: "@" and its seconds.
inline std::string at_seconds(std::time_t t)
{
    char text[32];
    std::snprintf(text, sizeof text, "@%lld", static_cast<long long>(t));
    return text;
}

struct term_run {
    std::string out, err;
    int status = -1;   // the exit status, or -1 where the child did not exit normally
};

// The environment of this process with the given variables set (an empty value sets it empty)
// or, for a value of nullptr, removed.
inline std::vector<std::string> child_environment(const std::map<std::string, const char*>& changes)
{
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        if (changes.count(entry.substr(0, entry.find('='))) == 0) {
            env.push_back(entry);
        }
    }
    for (const auto& [name, value] : changes) {
        if (value != nullptr) {
            env.push_back(name + "=" + value);
        }
    }
    return env;
}

inline std::vector<char*> c_strings(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (std::string& s : strings) {
        pointers.push_back(s.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// Starts the binary with args as a child process, the environment changed as given: standard
// input from /dev/null, SIGPIPE at its default whatever this process ignores, standard output and
// standard error to the writing ends of out_pipe and err_pipe (stdout_path, where given, replaces
// the output's pipe by that file). The caller keeps the reading ends, the writing ends are closed
// in it. Returns the child's pid, or -1 where the pipes could not be made.
inline pid_t start_term(std::vector<std::string> args,
                        const std::map<std::string, const char*>& env, int out_pipe[2],
                        int err_pipe[2], const char* stdout_path = nullptr)
{
    args.insert(args.begin(), VARIDIV_TERM_BINARY);
    std::vector<std::string> environment = child_environment(env);
    std::vector<char*> argv = c_strings(args);
    std::vector<char*> envp = c_strings(environment);

    if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0) {
        return -1;
    }
    const pid_t child = fork();
    if (child == 0) {
        signal(SIGPIPE, SIG_DFL);   // as a shell or a status bar starts it
        const int input = open("/dev/null", O_RDONLY);
        dup2(input, 0);
        if (stdout_path != nullptr) {
            const int file = open(stdout_path, O_WRONLY);
            dup2(file, 1);
        } else {
            dup2(out_pipe[1], 1);
        }
        dup2(err_pipe[1], 2);
        close(out_pipe[0]);
        close(err_pipe[0]);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(out_pipe[1]);
    close(err_pipe[1]);
    return child;
}

// Runs the binary with args, standard input from /dev/null and the output to pipes (so never a
// terminal), the environment changed as given. stdout_path, where given, replaces the pipe of
// standard output by that file.
inline term_run run_term(std::vector<std::string> args,
                         const std::map<std::string, const char*>& env = {},
                         const char* stdout_path = nullptr)
{
    int out_pipe[2], err_pipe[2];
    const pid_t child = start_term(std::move(args), env, out_pipe, err_pipe, stdout_path);
    if (child < 0) {
        return {};
    }

    term_run result;
    pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    int open_count = 2;
    while (open_count > 0) {
        // Bounded: a child that writes nothing for 30 s has hung.
        if (poll(fds, 2, 30000) <= 0) {
            kill(child, SIGKILL);
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd >= 0 && (fds[i].revents & (POLLIN | POLLHUP))) {
                char buffer[4096];
                const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
                if (n > 0) {
                    sinks[i]->append(buffer, static_cast<std::size_t>(n));
                } else {
                    close(fds[i].fd);
                    fds[i].fd = -1;
                    --open_count;
                }
            }
        }
    }
    for (pollfd& f : fds) {
        if (f.fd >= 0) {
            close(f.fd);
        }
    }
    int status = 0;
    waitpid(child, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// The standard output of a shell command, empty where it cannot be started.
inline std::string command_output(const std::string& command)
{
    std::string text;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return text;
    }
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        text.append(buffer, n);
    }
    pclose(pipe);
    return text;
}
