// SPDX-License-Identifier: MIT
// What Varidiv costs hidden in the panel: `varidiv --tray` docked in a tray manager of the
// tests' own (its window hidden) beside a plain `varidiv` whose window is shown, under one Xvfb,
// measured from outside: the wakes (voluntary context switches, /proc/PID/status) and CPU time
// (/proc/PID/schedstat) of each per minute.
//
//   bench_x11_tray_wakes   VARIDIV_BENCH_TRAY_SECONDS (600: ten minutes) of measuring, after SETTLE_SECONDS
//                          from both being up; 600 gives the ten minutes of the target
//
// It records the figures for the table of targets (bench_figures.h). Exit status 0 when both ran
// to the end.
#include "bench_figures.h"
#include "x11/child_process.h"
#include "x11/tray_manager.h"
#include "x11/wait_until.h"
#include "x11/x_probe.h"
#include "x11/xvfb_server.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

constexpr int DEFAULT_SECONDS = 600;
constexpr int SETTLE_SECONDS = 5;

struct counts {
    double cpu_ns = 0;
    long wakes = 0;   // voluntary context switches
};

bool read_counts(pid_t pid, counts* out)
{
    std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
    if (!(schedstat >> out->cpu_ns)) return false;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    while (status >> key)
        if (key == "voluntary_ctxt_switches:") return bool(status >> out->wakes);
    return false;
}

// Sleeps for seconds while the tray manager answers what comes to it.
void pass(tray_manager* tray, int seconds)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        tray->process();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}

}   // namespace

int main()
{
    const char* s = std::getenv("VARIDIV_BENCH_TRAY_SECONDS");
    const int seconds = s && *s ? std::max(std::atoi(s), 10) : DEFAULT_SECONDS;
    xvfb_server server;
    x_probe probe;
    tray_manager tray;
    if (!server.start(1280, 1024) || !probe.open(server.display()) ||
        !tray.start(server.display(), false)) {
        std::fprintf(stderr, "bench_x11_tray_wakes: the X server or the tray cannot be had\n");
        return 1;
    }
    const std::string state = "/tmp/varidiv-bench-tray-" + std::to_string(getpid());
    // No session bus: the icon goes to the XEmbed tray, and nothing of the machine's desktop
    // answers.
    const std::vector<std::string> env = {
        "DISPLAY=" + server.display(), "TZ=UTC0", "WAYLAND_DISPLAY",
        "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent", "XDG_STATE_HOME=" + state};
    child_process hidden, shown;
    if (!hidden.start({VARIDIV_BINARY, "--tray", "--no-notices"}, env) ||
        !shown.start({VARIDIV_BINARY}, env)) {
        std::fprintf(stderr, "bench_x11_tray_wakes: varidiv cannot be started\n");
        return 1;
    }
    bool up = wait_until(
        [&] {
            tray.process();
            return !tray.docked().empty() && probe.find("Varidiv", "Varidiv") != 0;
        },
        START_TIMEOUT_MS);
    if (!up) {
        std::fprintf(stderr,
                     "bench_x11_tray_wakes: the icon did not dock or the window not show\n%s",
                     hidden.error_output().c_str());
        return 1;
    }
    pass(&tray, SETTLE_SECONDS);
    counts hidden_start, shown_start, hidden_end, shown_end;
    bool read = read_counts(hidden.pid(), &hidden_start) && read_counts(shown.pid(), &shown_start);
    pass(&tray, seconds);
    read = read && read_counts(hidden.pid(), &hidden_end) && read_counts(shown.pid(), &shown_end);
    hidden.kill_now();
    shown.kill_now();
    probe.close();
    tray.stop();
    server.stop();
    std::error_code ignored;
    std::filesystem::remove_all(state, ignored);
    if (!read) {
        std::fprintf(stderr, "bench_x11_tray_wakes: a program ended before the end\n");
        return 1;
    }
    const double minutes = seconds / 60.0;
    const double hidden_wakes = double(hidden_end.wakes - hidden_start.wakes) / minutes;
    const double shown_wakes = double(shown_end.wakes - shown_start.wakes) / minutes;
    const double hidden_cpu = (hidden_end.cpu_ns - hidden_start.cpu_ns) / 1000.0 / minutes;
    const double shown_cpu = (shown_end.cpu_ns - shown_start.cpu_ns) / 1000.0 / minutes;
    std::printf("bench_x11_tray_wakes: %d s measured\n", seconds);
    std::printf("  hidden in the panel (--tray)  %7.1f wakes/min  %9.0f us CPU/min\n", hidden_wakes,
                hidden_cpu);
    std::printf("  window shown                  %7.1f wakes/min  %9.0f us CPU/min\n", shown_wakes,
                shown_cpu);
    record_figure("tray_hidden_wakes_per_minute", hidden_wakes);
    record_figure("tray_shown_wakes_per_minute", shown_wakes);
    record_figure("tray_seconds", seconds);
    return 0;
}
