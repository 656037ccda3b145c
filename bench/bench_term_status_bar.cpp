// SPDX-License-Identifier: MIT
// varidiv-term in a status bar: one --waybar run as a whole process, as a bar with an interval
// starts it; and --follow kept running, its CPU for an idle hour (sixty lines under a fast clock,
// in-process) and its wakes while it waits, seen from outside.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "term/output/follow_loop.h"
#include "term/command/options.h"
#include "tests/fast_clock.h"

#ifndef VARIDIV_TERM_BINARY
#error "VARIDIV_TERM_BINARY names the binary"
#endif

namespace {

constexpr std::time_t SOLSTICE = 1797904800;   // 2026-12-22 02:00:00 UTC

double cpu_seconds(const rusage& r)
{
    return static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
        static_cast<double>(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

// The binary with args, its output to out_fd (or /dev/null where -1), reader_fd (where not -1)
// closed in it so that the reader alone holds it; returns its pid.
pid_t start_term(const char* const* args, int out_fd, int reader_fd = -1)
{
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(out_fd >= 0 ? out_fd : null, 1);
        dup2(null, 2);
        if (reader_fd >= 0) {
            close(reader_fd);
        }
        if (out_fd > 2) {
            close(out_fd);
        }
        setenv("TZ", "Europe/Berlin", 1);
        execv(VARIDIV_TERM_BINARY, const_cast<char* const*>(args));
        _exit(127);
    }
    return child;
}

// One --waybar run from fork to exit; the child's CPU as a counter.
void BM_WaybarProcess(benchmark::State& state)
{
    const char* const args[] = {VARIDIV_TERM_BINARY, "--waybar", nullptr};
    rusage before{}, after{};
    getrusage(RUSAGE_CHILDREN, &before);
    for (auto _ : state) {
        int status = 0;
        waitpid(start_term(args, -1), &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("varidiv-term --waybar failed");
            break;
        }
    }
    getrusage(RUSAGE_CHILDREN, &after);
    state.counters["child_cpu_us"] = benchmark::Counter(
        (cpu_seconds(after) - cpu_seconds(before)) * 1e6 / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_WaybarProcess)->UseRealTime()->Unit(benchmark::kMillisecond);

// An idle hour of --follow --waybar: the first line and sixty refreshes, each written out.
void BM_FollowIdleHour(benchmark::State& state)
{
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    term_options options{};
    options.shape = SHAPE_WAYBAR;
    options.once = true;
    options.follow = true;
    std::FILE* sink = std::fopen("/dev/null", "w");
    std::time_t start = SOLSTICE;
    for (auto _ : state) {
        fast_clock clock{.now = start, .wakes_left = 60};   // an hour's wakes, then the end
        benchmark::DoNotOptimize(run_follow(options, sink, stderr, {fast_now, fast_wait, &clock}));
        start += 3600;
    }
    std::fclose(sink);
}
BENCHMARK(BM_FollowIdleHour)->Unit(benchmark::kMillisecond);

long voluntary_switches(pid_t pid)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/status", static_cast<int>(pid));
    std::FILE* file = std::fopen(path, "r");
    long switches = -1;
    char line[256];
    while (file != nullptr && std::fgets(line, sizeof line, file) != nullptr) {
        if (std::sscanf(line, "voluntary_ctxt_switches: %ld", &switches) == 1) {
            break;
        }
    }
    if (file != nullptr) {
        std::fclose(file);
    }
    return switches;
}

// The real --follow between its lines: the wakes of the process in a few seconds of waiting
// (none is wanted short of the minute's line), and the CPU that it used from its start.
void BM_FollowProcessWaiting(benchmark::State& state)
{
    const char* const args[] = {VARIDIV_TERM_BINARY, "--waybar", "--follow", nullptr};
    for (auto _ : state) {
        // Where the minute turns within the next few seconds, start after it.
        const std::time_t now = std::time(nullptr);
        if (now % 60 >= 52) {
            sleep(static_cast<unsigned>(62 - now % 60));
        }
        int ends[2];
        if (pipe(ends) != 0) {
            state.SkipWithError("pipe");
            break;
        }
        const pid_t child = start_term(args, ends[1], ends[0]);
        close(ends[1]);
        char c = 0;
        while (read(ends[0], &c, 1) == 1 && c != '\n') {}
        usleep(100000);
        const long at_start = voluntary_switches(child);
        sleep(5);
        const long after = voluntary_switches(child);
        char path[64];
        std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(child));
        std::FILE* stat = std::fopen(path, "r");
        unsigned long user = 0, system = 0;
        if (stat != nullptr) {
            // Fields 14 and 15: the CPU in user and system mode, in clock ticks.
            if (std::fscanf(stat, "%*d %*s %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu",
                            &user, &system) != 2) {
                user = system = 0;
            }
            std::fclose(stat);
        }
        close(ends[0]);   // the bar goes away: the child ends
        int status = 0;
        waitpid(child, &status, 0);
        state.SetIterationTime(5);
        state.counters["wakes_in_5s"] = static_cast<double>(after - at_start);
        state.counters["cpu_ms_from_start"] =
            static_cast<double>(user + system) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
        state.counters["ended_quietly"] = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
}
BENCHMARK(BM_FollowProcessWaiting)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}   // namespace
