// SPDX-License-Identifier: MIT
// What a clock costs while it sits on the desktop: varidiv, a second varidiv iconified, a third
// wholly covered by another window, `xclock -digital -update 1` and the floor client
// (floor_client.cpp) side by side under one Xvfb and a small window manager, measured from outside. For each: CPU time (/proc/PID/schedstat) and
// wake-ups (voluntary context switches) per second, resident memory at the end, and, for the
// three that are shown, the lag of each change of their pixels behind the wall-clock second
// (another client watches their windows through the DAMAGE extension).
//
//   bench_x11_idle      VARIDIV_BENCH_RUNS runs (3) of VARIDIV_BENCH_IDLE_SECONDS (120) each,
//                       after SETTLE_SECONDS from the last window's map
//
// It prints each figure's median over the runs and the ratios varidiv / floor, varidiv / xclock
// and iconified / shown (the median of each run's ratio), and records them for the table of
// targets (bench_figures.h). Exit status 0 when every program ran to the end.
#include "bench_clock.h"
#include "bench_figures.h"
#include "x11/child_process.h"
#include "x11/fake_window_manager.h"
#include "x11/process_memory.h"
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
#include <ctime>
#include <fstream>
#include <initializer_list>
#include <string>
#include <sys/select.h>
#include <unistd.h>
#include <vector>

namespace {

// Runs four programs on a private X server and compares their idle cost from outside. For each
// run, main makes a new run_setting, which starts the programs and lays out their windows, samples
// the process counters at both ends of a timed interval while collecting damage events, and then
// shuts everything down. The results are kept per program and per run, so that ratios can be
// formed within a run before the median is taken. The window manager is pumped from every waiting
// loop here, so a new wait has to pump it too.
constexpr int DEFAULT_RUNS = 3;
constexpr int DEFAULT_IDLE_SECONDS = 120;
constexpr int SETTLE_SECONDS = 5;

enum subject_index { VARIDIV, ICONIFIED, COVERED, XCLOCK, FLOOR, SUBJECTS };
constexpr const char* NAMES[SUBJECTS] = {"varidiv", "varidiv iconified", "varidiv covered",
                                         "xclock", "floor"};

// Where the covered varidiv sits, under a window of the bench's own that reaches past it.
constexpr int COVERED_X = 40, COVERED_Y = 560, COVER_MARGIN = 30;

bool shown(int s)
{
    return s != ICONIFIED && s != COVERED;
}

// Unset or empty gives the fallback as it stands; anything else goes through atoi and is raised to
// least. With a least of 1, "abc" reads as 0 and becomes 1.
int env_int(const char* name, int fallback, int least)
{
    const char* s = std::getenv(name);
    return s && *s ? std::max(std::atoi(s), least) : fallback;
}

struct counts {
    double cpu_ns = 0;   // on a CPU, user and system
    long voluntary_switches = 0;
    long peak_rss_kb = 0;   // VmHWM
};

// Takes the first number of schedstat, the CPU time in nanoseconds, then scans status word by word
// for its two keys. Success depends on the switch count being found; a missing VmHWM only leaves
// the peak at its former value. The whole-word comparison keeps nonvoluntary_ctxt_switches from
// matching.
bool read_counts(pid_t pid, counts* out)
{
    std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
    if (!(schedstat >> out->cpu_ns)) return false;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    bool found = false;
    while (status >> key) {
        if (key == "VmHWM:") status >> out->peak_rss_kb;
        if (key == "voluntary_ctxt_switches:") found = bool(status >> out->voluntary_switches);
    }
    return found;
}

// What one run found for one program.
struct figures {
    double cpu_us_per_s = 0;
    double wakes_per_s = 0;
    process_memory memory = {};
    long peak_rss_kb = 0;
    double map_ms = 0;            // from its start to its window on the screen
    std::vector<double> lag_ms;   // one for each wall second in which its pixels changed
    int seconds_unchanged = 0;    // wall seconds of the run in which they did not
};

// Takes its own copy, since sorting would otherwise reorder the caller's per-run values. An even
// count averages the middle two, so 1, 2, 4, 9 gives 3; an empty list gives NAN.
double median(std::vector<double> v)
{
    if (v.empty()) return NAN;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The lag of each wall second: from its boundary to the first change of the window's pixels
// within it.
void lags_from_changes(const std::vector<double>& changes, double from, double to, figures* f)
{
    // Only wall seconds that lie wholly inside the interval count: from 100.3 to 103.2, those are
    // 101 and 102. A second cut off at either end could look unchanged merely because its change
    // fell outside.
    for (double second = std::ceil(from); second + 1 <= to; second += 1) {
        // Negative means no change found, which no wall-clock time can be. The first match is the
        // earliest because changes are appended in order of arrival; a change at 101.012 gives
        // second 101 a lag of 12 ms.
        double first = -1;
        for (double t : changes)
            if (t >= second && t < second + 1) {
                first = t;
                break;
            }
        if (first < 0)
            ++f->seconds_unchanged;
        else
            f->lag_ms.push_back((first - second) * 1000);
    }
}

class run_setting {
public:
    bool start(const std::string& xclock)
    {
        if (!server_.start(1280, 1024)) return false;
        if (!wm_.start(server_.display()) || !probe_.open(server_.display())) return false;
        const std::vector<std::string> argv[SUBJECTS] = {{VARIDIV_BINARY},
                                                         {VARIDIV_BINARY},
                                                         {VARIDIV_BINARY},
                                                         {xclock, "-digital", "-update", "1"},
                                                         {FLOOR_CLIENT_BINARY}};
        const char* classes[SUBJECTS] = {"Varidiv", "Varidiv", "Varidiv", "XClock", "FloorClient"};
        const std::vector<std::string> env = {"DISPLAY=" + server_.display(), "WAYLAND_DISPLAY"};
        // The one to iconify first, alone, so that it is told from the other by being first.
        started_[ICONIFIED] = realtime_s();
        if (!process_[ICONIFIED].start(argv[ICONIFIED], env) ||
            !await_windows({ICONIFIED}, classes))
            return false;
        XIconifyWindow(probe_.display(), window_[ICONIFIED], DefaultScreen(probe_.display()));
        probe_.sync();
        if (!wait_until(
                [&] {
                    wm_.pump();
                    return !probe_.geometry(window_[ICONIFIED]).viewable;
                },
                EVENT_TIMEOUT_MS)) {
            std::fputs("bench_x11_idle: the window manager did not iconify varidiv\n", stderr);
            return false;
        }
        // The one to cover next, alone too, told from the shown one by being found before it.
        started_[COVERED] = realtime_s();
        if (!process_[COVERED].start(argv[COVERED], env) || !await_windows({COVERED}, classes) ||
            !cover(window_[COVERED]))
            return false;
        for (int s : {VARIDIV, XCLOCK, FLOOR}) {
            started_[s] = realtime_s();
            if (!process_[s].start(argv[s], env)) {
                std::fprintf(stderr, "bench_x11_idle: cannot start %s\n", NAMES[s]);
                return false;
            }
        }
        if (!await_windows({VARIDIV, XCLOCK, FLOOR}, classes)) return false;
        // Side by side, none covering another: a covered window's drawing is not seen.
        int x = 0;
        for (int s : {VARIDIV, XCLOCK, FLOOR}) {
            XMoveWindow(probe_.display(), window_[s], x, 0);
            x += probe_.geometry(window_[s]).width + 20;
        }
        probe_.sync();
        bool placed = wait_until(
            [&] {
                wm_.pump();
                int at = 0;
                for (int s : {VARIDIV, XCLOCK, FLOOR}) {
                    window_geometry g = probe_.geometry(window_[s]);
                    if (std::abs(g.x - at) > 4) return false;   // within its border
                    at += g.width + 20;
                }
                return true;
            },
            EVENT_TIMEOUT_MS);
        if (!placed) {
            for (int s : {VARIDIV, XCLOCK, FLOOR}) {
                window_geometry g = probe_.geometry(window_[s]);
                std::fprintf(stderr, "%s at %d,%d %dx%d\n", NAMES[s], g.x, g.y, g.width, g.height);
            }
        }
        return placed;
    }

    // Settles, then measures for seconds.
    bool measure(int seconds, figures* out)
    {
        pump_for(SETTLE_SECONDS);
        Display* watcher = XOpenDisplay(server_.display().c_str());
        int damage_event = 0, damage_error = 0;
        if (!watcher || !XDamageQueryExtension(watcher, &damage_event, &damage_error)) {
            std::fputs("bench_x11_idle: no DAMAGE extension\n", stderr);
            return false;
        }
        for (int s : {VARIDIV, XCLOCK, FLOOR})
            XDamageCreate(watcher, window_[s], XDamageReportRawRectangles);
        XSync(watcher, False);
        XEvent e;
        while (XPending(watcher)) XNextEvent(watcher, &e);

        counts before[SUBJECTS], after[SUBJECTS];
        for (int s = 0; s < SUBJECTS; ++s) read_counts(process_[s].pid(), &before[s]);
        const double from = realtime_s();
        std::vector<double> changes[SUBJECTS];
        const int fd = ConnectionNumber(watcher);
        for (double now = from; now < from + seconds; now = realtime_s()) {
            wm_.pump();
            fd_set read_fds;
            FD_ZERO(&read_fds);
            FD_SET(fd, &read_fds);
            double left = from + seconds - now;
            timeval wait = {long(left), long((left - std::floor(left)) * 1e6)};
            if (!XPending(watcher)) select(fd + 1, &read_fds, nullptr, nullptr, &wait);
            const double arrived = realtime_s();
            while (XPending(watcher)) {
                XNextEvent(watcher, &e);
                if (e.type != damage_event + XDamageNotify) continue;
                const Drawable d = reinterpret_cast<XDamageNotifyEvent&>(e).drawable;
                for (int s = 0; s < SUBJECTS; ++s)
                    if (window_[s] == d) changes[s].push_back(arrived);
            }
        }
        const double to = realtime_s();
        for (int s = 0; s < SUBJECTS; ++s) {
            if (!process_[s].running() || !read_counts(process_[s].pid(), &after[s])) {
                std::fprintf(stderr, "bench_x11_idle: %s ended early\n", NAMES[s]);
                return false;
            }
            out[s].cpu_us_per_s = (after[s].cpu_ns - before[s].cpu_ns) / 1e3 / (to - from);
            out[s].wakes_per_s =
                double(after[s].voluntary_switches - before[s].voluntary_switches) / (to - from);
            out[s].memory = read_process_memory(process_[s].pid());
            out[s].peak_rss_kb = after[s].peak_rss_kb;
            out[s].map_ms = map_ms_[s];
            if (shown(s)) lags_from_changes(changes[s], from, to, &out[s]);
        }
        XCloseDisplay(watcher);
        return true;
    }

    // Closes the varidivs as the window manager would; true when they ended with status 0.
    bool stop()
    {
        bool closed = true;
        for (int s : {VARIDIV, ICONIFIED, COVERED})
            if (window_[s]) probe_.send_delete_window(window_[s]);
        for (int s : {VARIDIV, ICONIFIED, COVERED}) {
            if (!window_[s]) continue;
            bool ended = wait_until(
                [&] {
                    wm_.pump();
                    return process_[s].wait_exit(0);
                },
                EVENT_TIMEOUT_MS);
            if (!ended || process_[s].exit_status() != 0) {
                std::fprintf(stderr, "bench_x11_idle: %s did not end with status 0 on close\n",
                             NAMES[s]);
                closed = false;
            }
        }
        process_[XCLOCK].kill_now();
        process_[FLOOR].kill_now();
        if (cover_) XDestroyWindow(probe_.display(), cover_);
        probe_.close();
        wm_.stop();
        server_.stop();
        return closed;
    }

private:
    // Moves w to its place and lays a window of the bench's own over all of it, above every
    // other: the server then tells w's client that it is wholly covered.
    bool cover(Window w)
    {
        XMoveWindow(probe_.display(), w, COVERED_X, COVERED_Y);
        probe_.sync();
        window_geometry g = {};
        bool placed = wait_until(
            [&] {
                wm_.pump();
                g = probe_.geometry(w);
                return std::abs(g.x - COVERED_X) <= 4 && std::abs(g.y - COVERED_Y) <= 30;
            },
            EVENT_TIMEOUT_MS);
        if (!placed) {
            std::fputs("bench_x11_idle: the window to cover did not move\n", stderr);
            return false;
        }
        XSetWindowAttributes a = {};
        a.override_redirect = True;
        a.background_pixel = 0x808080;
        cover_ = XCreateWindow(probe_.display(), probe_.root(), g.x - COVER_MARGIN,
                               g.y - COVER_MARGIN, unsigned(g.width + 2 * COVER_MARGIN),
                               unsigned(g.height + 2 * COVER_MARGIN), 0, CopyFromParent,
                               InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &a);
        XMapRaised(probe_.display(), cover_);
        probe_.sync();
        return true;
    }

    // Waits for the windows of subjects together, each one's time to its map noted as it comes.
    bool await_windows(std::initializer_list<int> subjects, const char* const* classes)
    {
        bool found = wait_until(
            [&] {
                wm_.pump();
                bool all = true;
                for (int s : subjects) {
                    if (window_[s]) continue;
                    // A viewable window of the class that no other subject has: the iconified
                    // one is not viewable, the covered one is had.
                    window_[s] = probe_.find(classes[s], nullptr,
                                             std::vector<Window>(window_, window_ + SUBJECTS));
                    if (window_[s])
                        map_ms_[s] = (realtime_s() - started_[s]) * 1000;
                    else
                        all = false;
                }
                return all;
            },
            START_TIMEOUT_MS);
        for (int s : subjects)
            if (!window_[s])
                std::fprintf(stderr, "bench_x11_idle: %s showed no window\n", NAMES[s]);
        return found;
    }

    // Sleeps 20 ms between passes, so the window manager still answers the programs while they
    // settle and this process stays mostly idle itself.
    void pump_for(int seconds)
    {
        const double end = realtime_s() + seconds;
        while (realtime_s() < end) {
            wm_.pump();
            usleep(20000);
        }
    }

    xvfb_server server_;
    fake_window_manager wm_;
    x_probe probe_;
    child_process process_[SUBJECTS];
    Window window_[SUBJECTS] = {};
    double started_[SUBJECTS] = {};
    double map_ms_[SUBJECTS] = {};
    Window cover_ = 0;
};

// Prints the median with each run's ratio after it, which shows the spread, and records the median
// alone under name.
void print_ratio(const char* label, const char* name, const std::vector<double>& per_run)
{
    std::printf("%-34s %8.2f   (runs:", label, median(per_run));
    for (double r : per_run) std::printf(" %.2f", r);
    std::printf(")\n");
    record_figure(name, median(per_run));
}

}   // namespace

int main()
{
    const int runs = env_int("VARIDIV_BENCH_RUNS", DEFAULT_RUNS, 1);
    const int seconds = env_int("VARIDIV_BENCH_IDLE_SECONDS", DEFAULT_IDLE_SECONDS, 3);
    const std::string xclock = find_program("xclock");
    if (xclock.empty()) {
        std::fputs("bench_x11_idle: xclock is missing (Debian's x11-apps)\n", stderr);
        return 1;
    }
    std::vector<figures> results[SUBJECTS];
    for (int r = 0; r < runs; ++r) {
        run_setting setting;
        figures f[SUBJECTS];
        bool ok = setting.start(xclock) && setting.measure(seconds, f);
        if (!setting.stop() || !ok) return 1;
        for (int s = 0; s < SUBJECTS; ++s) results[s].push_back(f[s]);
    }

    std::printf("Idle on the desktop: varidiv shown, varidiv iconified, varidiv covered, xclock\n"
                "-digital -update 1 and the floor client side by side under one Xvfb and a small\n"
                "window manager;\n"
                "%d run(s) of %d s after %d s to settle, the median over the runs.\n\n",
                runs, seconds, SETTLE_SECONDS);
    std::printf("%-34s", "");
    for (const char* n : NAMES) std::printf(" %18s", n);
    std::printf("\n");
    auto row = [&](const char* label, auto value, const char* format) {
        std::printf("%-34s", label);
        for (int s = 0; s < SUBJECTS; ++s) {
            std::vector<double> v;
            for (const figures& f : results[s]) v.push_back(value(f));
            char cell[32];
            std::snprintf(cell, sizeof cell, format, median(v));
            std::printf(" %18s", cell);
        }
        std::printf("\n");
    };
    row(
        "CPU, us per second", [](const figures& f) { return f.cpu_us_per_s; }, "%.1f");
    row(
        "wakes per second", [](const figures& f) { return f.wakes_per_s; }, "%.2f");
    row(
        "RSS, kB", [](const figures& f) { return double(f.memory.resident_kb); }, "%.0f");
    row(
        "  of it anonymous", [](const figures& f) { return double(f.memory.anonymous_kb); },
        "%.0f");
    row(
        "  of it shared memory", [](const figures& f) { return double(f.memory.shared_kb); },
        "%.0f");
    row(
        "peak RSS, kB", [](const figures& f) { return double(f.peak_rss_kb); }, "%.0f");
    row(
        "start to mapped, ms", [](const figures& f) { return f.map_ms; }, "%.1f");
    row(
        "seconds without a change", [](const figures& f) { return double(f.seconds_unchanged); },
        "%.0f");
    // The lags of all runs together.
    double lag_median[SUBJECTS] = {}, lag_max[SUBJECTS] = {};
    for (int s = 0; s < SUBJECTS; ++s) {
        std::vector<double> all;
        for (const figures& f : results[s]) all.insert(all.end(), f.lag_ms.begin(), f.lag_ms.end());
        lag_median[s] = median(all);
        lag_max[s] = all.empty() ? NAN : *std::max_element(all.begin(), all.end());
    }
    std::printf("%-34s", "lag of a change, ms: median / max");
    for (int s = 0; s < SUBJECTS; ++s) {
        char cell[32];
        if (!shown(s))
            std::snprintf(cell, sizeof cell, "-");
        else
            std::snprintf(cell, sizeof cell, "%.1f / %.1f", lag_median[s], lag_max[s]);
        std::printf(" %18s", cell);
    }
    std::printf("\n\n");

    std::vector<double> per_floor, per_xclock, iconified, covered, rss_per_xclock;
    for (int r = 0; r < runs; ++r) {
        const double v = results[VARIDIV][r].cpu_us_per_s;
        per_floor.push_back(v / results[FLOOR][r].cpu_us_per_s);
        per_xclock.push_back(v / results[XCLOCK][r].cpu_us_per_s);
        iconified.push_back(results[ICONIFIED][r].cpu_us_per_s / v);
        covered.push_back(results[COVERED][r].cpu_us_per_s / v);
        rss_per_xclock.push_back(double(results[VARIDIV][r].memory.resident_kb) /
                                 double(results[XCLOCK][r].memory.resident_kb));
    }
    print_ratio("CPU, varidiv / floor", "idle_cpu_per_floor", per_floor);
    print_ratio("CPU, varidiv / xclock", "idle_cpu_per_xclock", per_xclock);
    print_ratio("CPU, iconified / shown", "iconified_cpu_per_shown", iconified);
    print_ratio("CPU, covered / shown", "covered_cpu_per_shown", covered);
    print_ratio("RSS, varidiv / xclock", "rss_per_xclock", rss_per_xclock);
    std::printf("A change's lag runs from the wall-clock second's boundary to the first change of\n"
                "the window's pixels in that second, as the server reports it.\n\n");
    auto med = [&](int s, auto value) {
        std::vector<double> v;
        for (const figures& f : results[s]) v.push_back(value(f));
        return median(v);
    };
    record_figure("idle_cpu_us_varidiv",
                  med(VARIDIV, [](const figures& f) { return f.cpu_us_per_s; }));
    record_figure("idle_cpu_us_floor", med(FLOOR, [](const figures& f) { return f.cpu_us_per_s; }));
    record_figure("idle_cpu_us_xclock",
                  med(XCLOCK, [](const figures& f) { return f.cpu_us_per_s; }));
    record_figure("iconified_wakes_per_minute",
                  med(ICONIFIED, [](const figures& f) { return f.wakes_per_s * 60; }));
    record_figure("covered_wakes_per_minute",
                  med(COVERED, [](const figures& f) { return f.wakes_per_s * 60; }));
    record_figure("shown_wakes_per_minute",
                  med(VARIDIV, [](const figures& f) { return f.wakes_per_s * 60; }));
    record_figure("lag_median_ms", lag_median[VARIDIV]);
    record_figure("lag_max_ms", lag_max[VARIDIV]);
    record_figure("lag_median_ms_floor", lag_median[FLOOR]);
    record_figure("rss_kb_varidiv",
                  med(VARIDIV, [](const figures& f) { return double(f.memory.resident_kb); }));
    record_figure("rss_anon_kb_varidiv",
                  med(VARIDIV, [](const figures& f) { return double(f.memory.anonymous_kb); }));
    record_figure("rss_shm_kb_varidiv",
                  med(VARIDIV, [](const figures& f) { return double(f.memory.shared_kb); }));
    record_figure("rss_kb_xclock",
                  med(XCLOCK, [](const figures& f) { return double(f.memory.resident_kb); }));
    return 0;
}
