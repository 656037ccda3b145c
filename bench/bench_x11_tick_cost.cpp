// SPDX-License-Identifier: MIT
// What one second of Varidiv costs on X11: the real binary under callgrind in a private Xvfb, its
// counts dumped once a second through vgdb, half a second away from its ticks (whose phase another
// client learns first from the changes of the window's pixels, through DAMAGE). Each interval
// between two dumps then holds one tick with everything around it: the X events, the paint, the
// present and one wake of the loop. The ordinary tick is the median of the intervals whose tick
// only changes the local time; the full refresh, the interval of the tick at second 1 of a
// minute. A first dump, as soon as the window's first paint is seen, holds the start: with
// resources set on the root window, as on a desktop.
//
//   bench_x11_tick_cost     runs until it has ORDINARY_WANTED ordinary intervals and one full
//                           refresh: about 25 to 70 s
//
// The callgrind files stay in x11_tick_cost/ beside the binary. Exit status 0 when it measured.
#include "bench_clock.h"
#include "bench_figures.h"
#include "callgrind_totals.h"
#include "x11/child_process.h"
#include "x11/program_path.h"
#include "x11/wait_until.h"
#include "x11/x_probe.h"
#include "x11/xvfb_server.h"

#include <X11/Xatom.h>
#include <X11/extensions/Xdamage.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/select.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr int ORDINARY_WANTED = 20;
constexpr int WARM_UP_INTERVALS = 3;   // the first after the start: glyphs still to be cached
constexpr int PHASE_CHANGES = 4;       // changes of the window seen to learn the ticks' phase

void sleep_until_realtime(double t)
{
    const double left = t - realtime_s();
    if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
}

// Runs argv with its output and errors to /dev/null; true when it ended with status 0.
bool run_quietly(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return !failed && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
        WEXITSTATUS(status) == 0;
}

// As a desktop sets them: the resource database's text on the root window. With resources set,
// Xlib's readers of the defaults have a database to look in, as on every desktop.
constexpr const char* DESKTOP_RESOURCES = "Xft.dpi:\t96\nXft.antialias:\t1\nXft.hinting:\t1\n";

// A connection of its own to display that is told of every change of w's pixels (DAMAGE), the
// extension's first event number in *damage_event; null where the display or the extension
// cannot be had.
Display* open_damage_watch(const std::string& display, Window w, int* damage_event)
{
    Display* d = XOpenDisplay(display.c_str());
    int damage_error = 0;
    if (!d || !XDamageQueryExtension(d, damage_event, &damage_error)) {
        if (d) XCloseDisplay(d);
        return nullptr;
    }
    XDamageCreate(d, w, XDamageReportRawRectangles);
    XSync(d, False);
    return d;
}

// Waits until w's pixels first change (its first paint), up to timeout_s; false if they do not.
bool wait_first_change(const std::string& display, Window w, double timeout_s)
{
    int damage_event = 0;
    Display* d = open_damage_watch(display, w, &damage_event);
    if (!d) return false;
    const double give_up = realtime_s() + timeout_s;
    bool changed = false;
    while (!changed && realtime_s() < give_up) {
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(ConnectionNumber(d), &fds);
        timeval wait = {0, 100000};
        if (!XPending(d)) select(ConnectionNumber(d) + 1, &fds, nullptr, nullptr, &wait);
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            changed = changed || e.type == damage_event + XDamageNotify;
        }
    }
    XCloseDisplay(d);
    return changed;
}

// The fraction of a second at which the window's pixels change: its ticks' phase, in [0, 1).
bool learn_phase(const std::string& display, Window w, double* phase)
{
    int damage_event = 0;
    Display* d = open_damage_watch(display, w, &damage_event);
    if (!d) return false;
    std::vector<double> offsets;   // from the first change, wrapped into [-0.5, 0.5)
    double first = -1, last = -10;
    const double give_up = realtime_s() + 30;
    while (int(offsets.size()) < PHASE_CHANGES && realtime_s() < give_up) {
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(ConnectionNumber(d), &fds);
        timeval wait = {1, 0};
        if (!XPending(d)) select(ConnectionNumber(d) + 1, &fds, nullptr, nullptr, &wait);
        const double now = realtime_s();
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            // The first change of a tick: a tick may put more than one rectangle.
            if (e.type != damage_event + XDamageNotify || now - last < 0.3) continue;
            last = now;
            if (first < 0) first = now;
            double offset = std::fmod(now - first, 1.0);
            if (offset >= 0.5) offset -= 1;
            offsets.push_back(offset);
        }
    }
    XCloseDisplay(d);
    if (int(offsets.size()) < PHASE_CHANGES) return false;
    std::sort(offsets.begin(), offsets.end());
    *phase = std::fmod(first + offsets[offsets.size() / 2], 1.0);
    return true;
}

}   // namespace

int main()
{
    const std::string valgrind = find_program("valgrind");
    if (valgrind.empty() || find_program("vgdb").empty()) {
        std::fputs("bench_x11_tick_cost: valgrind is not installed (scripts/install-deps)\n",
                   stderr);
        return 1;
    }
    std::error_code error;
    const std::filesystem::path dir =
        std::filesystem::read_symlink("/proc/self/exe", error).parent_path() / "x11_tick_cost";
    std::filesystem::create_directories(dir, error);
    for (const auto& entry : std::filesystem::directory_iterator(dir, error))
        if (entry.path().filename().string().rfind("callgrind.out", 0) == 0)
            std::filesystem::remove(entry.path(), error);
    const std::string out = (dir / "callgrind.out").string();

    xvfb_server server;
    if (!server.start(1280, 1024)) return 1;
    x_probe probe;
    if (!probe.open(server.display())) return 1;
    XChangeProperty(probe.display(), probe.root(), XA_RESOURCE_MANAGER, XA_STRING, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(DESKTOP_RESOURCES),
                    int(std::strlen(DESKTOP_RESOURCES)));
    probe.sync();
    child_process program;
    if (!program.start(
            {valgrind, "--tool=callgrind", "--callgrind-out-file=" + out, VARIDIV_BINARY},
            {"DISPLAY=" + server.display(), "WAYLAND_DISPLAY"})) {
        std::fputs("bench_x11_tick_cost: cannot start valgrind\n", stderr);
        return 1;
    }
    Window w = 0;
    if (!wait_until([&] { return (w = probe.find("Varidiv")) != 0; }, 4 * START_TIMEOUT_MS)) {
        std::fprintf(stderr, "bench_x11_tick_cost: varidiv showed no window under callgrind\n%s",
                     program.error_output().c_str());
        return 1;
    }
    // The first dump: from the start to the window painted. Dumped as soon as its pixels are
    // seen to change; a tick or two may come before, a thousandth of the start's count.
    const std::string pid = std::to_string(program.pid());
    if (!wait_first_change(server.display(), w, 30) ||
        !run_quietly({"vgdb", "--pid=" + pid, "dump"})) {
        std::fputs("bench_x11_tick_cost: no first paint seen, or vgdb could not dump it\n", stderr);
        return 1;
    }
    double phase = 0;
    if (!learn_phase(server.display(), w, &phase)) {
        std::fputs("bench_x11_tick_cost: varidiv's window did not change each second\n", stderr);
        return 1;
    }

    // Dump k comes at a whole second + phase + 0.5; interval k (from dump k - 1 to dump k) holds
    // the tick of second k_tick, the whole second before dump k.
    std::vector<long> tick_second;   // of each interval, from the second dump on
    double next = std::floor(realtime_s()) + phase + 0.5;
    while (next < realtime_s() + 0.2) next += 1;
    int ordinary = 0, full = 0, dumps = 0;
    while (ordinary < ORDINARY_WANTED || full < 1) {
        sleep_until_realtime(next);
        if (!run_quietly({"vgdb", "--pid=" + pid, "dump"})) {
            std::fputs("bench_x11_tick_cost: vgdb could not make callgrind dump\n", stderr);
            return 1;
        }
        ++dumps;
        if (dumps > 1) {
            const long second = std::lround(next - 0.5 - phase);
            tick_second.push_back(second);
            if (dumps > 1 + WARM_UP_INTERVALS) (second % 60 == 1 ? full : ordinary) += 1;
        }
        next += 1;
    }
    probe.send_delete_window(w);
    const bool closed = program.wait_exit(4 * EVENT_TIMEOUT_MS) && program.exit_status() == 0;
    probe.close();
    server.stop();

    callgrind_dump start;
    if (!read_callgrind_dump(out + ".1", &start)) {
        std::fprintf(stderr, "bench_x11_tick_cost: cannot read %s.1\n", out.c_str());
        return 1;
    }
    std::vector<double> ordinary_counts;
    double full_count = 0;
    for (std::size_t i = WARM_UP_INTERVALS; i < tick_second.size(); ++i) {
        callgrind_dump dump;
        // Dump files are numbered from 1: the first holds the start to the first paint, the
        // second the time until the first dump of the loop below.
        const std::string path = out + "." + std::to_string(i + 3);
        if (!read_callgrind_dump(path, &dump)) {
            std::fprintf(stderr, "bench_x11_tick_cost: cannot read %s\n", path.c_str());
            return 1;
        }
        if (tick_second[i] % 60 == 1)
            full_count = std::max(full_count, double(dump.instructions));
        else
            ordinary_counts.push_back(double(dump.instructions));
    }
    std::sort(ordinary_counts.begin(), ordinary_counts.end());
    const double median = ordinary_counts[ordinary_counts.size() / 2];
    std::printf("The cost of a second on X11: varidiv under callgrind in Xvfb, its counts dumped\n"
                "half a second from its ticks (their phase %.3f s).\n\n",
                phase);
    std::printf("%-40s %14s\n", "", "instructions");
    std::printf("%-40s %14.0f   (least %.0f, most %.0f)\n", "ordinary tick (median of intervals)",
                median, ordinary_counts.front(), ordinary_counts.back());
    std::printf("%-40s %14.0f\n", "full refresh", full_count);
    std::printf("%-40s %14lld   (resources set on the root window)\n\n",
                "start to the window painted", start.instructions);
    std::printf("Each interval holds one tick with its X events, paint and present and one wake\n"
                "of the loop. Where they go: callgrind_annotate %s/callgrind.out.<n>\n\n",
                dir.string().c_str());
    record_figure("tick_ordinary_x11", median);
    record_figure("tick_full_x11", full_count);
    record_figure("startup_x11", double(start.instructions));
    if (!closed) {
        std::fputs("bench_x11_tick_cost: varidiv did not end with status 0 on close\n", stderr);
        return 1;
    }
    return 0;
}
