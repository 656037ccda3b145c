// SPDX-License-Identifier: MIT
// varidiv and `xclock -digital -update 1` side by side under one Xvfb: what each costs while it
// sits on the desktop ticking once a second. For each: CPU seconds, voluntary context switches
// (wake-ups), peak and final resident memory, and the time from start to its window being
// mapped; then the ratios varidiv / xclock.
//
//   bench_x11_idle            runs for 60 seconds (VARIDIV_BENCH_SECONDS overrides)
//
// The counts are taken over the whole run and over its idle part (from the 10th second on),
// where only the ticks happen. Exit status 0 when both programs ran to the end.
#include "x11/child_process.h"
#include "x11/wait_until.h"
#include "x11/x_probe.h"
#include "x11/xvfb_server.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using clock_type = std::chrono::steady_clock;

constexpr int DEFAULT_SECONDS = 60;
constexpr int IDLE_FROM_SECONDS = 10;

struct process_counts {
    double cpu_seconds = 0;   // user + system
    long voluntary_switches = 0;
    long peak_rss_kib = 0;   // VmHWM
    long rss_kib = 0;        // VmRSS
};

// From /proc/PID/schedstat (or /proc/PID/stat's utime and stime in clock ticks) and
// /proc/PID/status.
bool read_counts(pid_t pid, process_counts* out)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;
    // The command name may hold spaces; the fields after its closing parenthesis are plain.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    unsigned long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::stoul(field);
        if (i == 15) stime = std::stoul(field);
    }
    out->cpu_seconds = double(utime + stime) / double(sysconf(_SC_CLK_TCK));
    // schedstat's first field is the time on a CPU in nanoseconds, finer than the ticks.
    std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
    unsigned long long on_cpu_ns = 0;
    if (schedstat >> on_cpu_ns) out->cpu_seconds = double(on_cpu_ns) / 1e9;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    while (std::getline(status, line)) {
        std::istringstream s(line);
        std::string key;
        long value = 0;
        s >> key >> value;
        if (key == "voluntary_ctxt_switches:") out->voluntary_switches = value;
        if (key == "VmHWM:") out->peak_rss_kib = value;
        if (key == "VmRSS:") out->rss_kib = value;
    }
    return true;
}

std::string find_program(const char* name)
{
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (access((dir + "/" + name).c_str(), X_OK) == 0) return dir + "/" + name;
    return "";
}

struct subject {
    const char* name;
    const char* res_class;   // of its window
    std::vector<std::string> argv;
    child_process process;
    clock_type::time_point started;
    double map_ms = -1;
    Window window = 0;
    process_counts at_idle, at_end;
};

}   // namespace

int main()
{
    int seconds = DEFAULT_SECONDS;
    if (const char* s = std::getenv("VARIDIV_BENCH_SECONDS")) seconds = std::max(atoi(s), 11);
    std::string xclock = find_program("xclock");
    if (xclock.empty()) {
        std::fputs("bench_x11_idle: xclock is missing (Debian's x11-apps)\n", stderr);
        return 1;
    }

    xvfb_server server;
    if (!server.start(1280, 1024)) return 1;
    x_probe probe;
    if (!probe.open(server.display())) return 1;

    subject subjects[2] = {
        {"varidiv", "Varidiv", {VARIDIV_BINARY}, {}, {}, -1, 0, {}, {}},
        {"xclock", "XClock", {xclock, "-digital", "-update", "1"}, {}, {}, -1, 0, {}, {}},
    };
    std::vector<std::string> env = {"DISPLAY=" + server.display(), "WAYLAND_DISPLAY"};
    clock_type::time_point run_start = clock_type::now();
    for (subject& s : subjects) {
        s.started = clock_type::now();
        if (!s.process.start(s.argv, env)) {
            std::fprintf(stderr, "bench_x11_idle: cannot start %s\n", s.name);
            return 1;
        }
    }
    // Mapped: its window is viewable on the server.
    wait_until(
        [&] {
            bool all = true;
            for (subject& s : subjects) {
                if (s.map_ms >= 0) continue;
                s.window = probe.find(s.res_class);
                if (s.window)
                    s.map_ms =
                        std::chrono::duration<double, std::milli>(clock_type::now() - s.started)
                            .count();
                else
                    all = false;
            }
            return all;
        },
        START_TIMEOUT_MS);
    for (subject& s : subjects)
        if (s.map_ms < 0) {
            std::fprintf(stderr, "bench_x11_idle: %s showed no window\n", s.name);
            return 1;
        }

    std::this_thread::sleep_until(run_start + std::chrono::seconds(IDLE_FROM_SECONDS));
    for (subject& s : subjects) read_counts(s.process.pid(), &s.at_idle);
    std::this_thread::sleep_until(run_start + std::chrono::seconds(seconds));
    for (subject& s : subjects) {
        if (!s.process.running() || !read_counts(s.process.pid(), &s.at_end)) {
            std::fprintf(stderr, "bench_x11_idle: %s ended early\n", s.name);
            return 1;
        }
    }
    probe.send_delete_window(subjects[0].window);
    bool closed =
        subjects[0].process.wait_exit(EVENT_TIMEOUT_MS) && subjects[0].process.exit_status() == 0;
    subjects[1].process.kill_now();
    probe.close();
    server.stop();

    int idle = seconds - IDLE_FROM_SECONDS;
    std::printf("varidiv and xclock -digital -update 1 side by side under Xvfb, %d s\n", seconds);
    std::printf("%-28s %12s %12s %10s\n", "", "varidiv", "xclock", "ratio");
    auto row = [&](const char* label, double a, double b, const char* format) {
        char va[32], vb[32];
        std::snprintf(va, sizeof va, format, a);
        std::snprintf(vb, sizeof vb, format, b);
        if (b > 0)
            std::printf("%-28s %12s %12s %10.2f\n", label, va, vb, a / b);
        else
            std::printf("%-28s %12s %12s %10s\n", label, va, vb, "-");
    };
    const subject &v = subjects[0], &x = subjects[1];
    row("CPU seconds, whole run", v.at_end.cpu_seconds, x.at_end.cpu_seconds, "%.4f");
    row("CPU seconds, idle part", v.at_end.cpu_seconds - v.at_idle.cpu_seconds,
        x.at_end.cpu_seconds - x.at_idle.cpu_seconds, "%.4f");
    row("voluntary switches, whole", double(v.at_end.voluntary_switches),
        double(x.at_end.voluntary_switches), "%.0f");
    row("voluntary switches / idle s",
        double(v.at_end.voluntary_switches - v.at_idle.voluntary_switches) / idle,
        double(x.at_end.voluntary_switches - x.at_idle.voluntary_switches) / idle, "%.2f");
    row("peak RSS, KiB", double(v.at_end.peak_rss_kib), double(x.at_end.peak_rss_kib), "%.0f");
    row("final RSS, KiB", double(v.at_end.rss_kib), double(x.at_end.rss_kib), "%.0f");
    row("start to mapped, ms", v.map_ms, x.map_ms, "%.1f");
    if (!closed) {
        std::fputs("bench_x11_idle: varidiv did not end with status 0 on WM_DELETE_WINDOW\n",
                   stderr);
        return 1;
    }
    return 0;
}
