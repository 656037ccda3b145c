// SPDX-License-Identifier: MIT
// The cost of looking ahead: a year of varidiv-term --phases as a whole process, from fork to
// exit, beside varidiv-term --once, which prints the panel for one instant, and a year of --ics,
// which loads libical as well. Runs of the three alternate, so that all meet the same machine;
// the medians of wall time and of the child's CPU are reported, and the ratio of the wall times
// of the first two goes to the table of targets.
//
//   bench_term_look_ahead [RUNS]   (VARIDIV_BENCH_RUNS x 100 where not given; 300 by default)
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench_clock.h"
#include "bench_figures.h"

#ifndef VARIDIV_TERM_BINARY
#error "VARIDIV_TERM_BINARY names the binary"
#endif

namespace {

struct run_cost {
    double wall_us, cpu_us;
};

double cpu_us(const rusage& r)
{
    return static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1e6 +
        static_cast<double>(r.ru_utime.tv_usec + r.ru_stime.tv_usec);
}

// One run of the binary with args, its output to /dev/null, in a zone with summer time.
bool run_once(const char* const* args, run_cost* cost)
{
    const long long start = monotonic_ns();
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        setenv("TZ", "Europe/Berlin", 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        execv(VARIDIV_TERM_BINARY, const_cast<char* const*>(args));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return false;
    }
    cost->wall_us = static_cast<double>(monotonic_ns() - start) / 1e3;
    cost->cpu_us = cpu_us(usage);
    return true;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

}   // namespace

int main(int argc, char** argv)
{
    int runs = 300;
    if (argc > 1) {
        runs = std::atoi(argv[1]);
    } else if (const char* bench_runs = std::getenv("VARIDIV_BENCH_RUNS")) {
        runs = std::max(1, std::atoi(bench_runs)) * 100;
    }
    const char* const year[] = {VARIDIV_TERM_BINARY, "--phases", "--at", "2027-01-01", nullptr};
    const char* const once[] = {VARIDIV_TERM_BINARY, "--once", "--at", "2027-01-01", nullptr};
    const char* const ics[] = {VARIDIV_TERM_BINARY, "--ics", "--at", "2027-01-01", nullptr};
    std::vector<double> year_wall, year_cpu, once_wall, once_cpu, ics_wall, ics_cpu;
    for (int i = 0; i < runs; ++i) {
        run_cost a{}, b{}, c{};
        if (!run_once(year, &a) || !run_once(once, &b) || !run_once(ics, &c)) {
            std::fputs("bench_term_look_ahead: varidiv-term failed\n", stderr);
            return 1;
        }
        year_wall.push_back(a.wall_us);
        year_cpu.push_back(a.cpu_us);
        once_wall.push_back(b.wall_us);
        once_cpu.push_back(b.cpu_us);
        ics_wall.push_back(c.wall_us);
        ics_cpu.push_back(c.cpu_us);
    }
    const double ratio = median(year_wall) / median(once_wall);
    std::printf("bench_term_look_ahead: %d runs of each, medians\n", runs);
    std::printf("  --phases for a year  %8.0f us wall  %8.0f us CPU\n", median(year_wall),
                median(year_cpu));
    std::printf("  --once               %8.0f us wall  %8.0f us CPU\n", median(once_wall),
                median(once_cpu));
    std::printf("  --ics for a year     %8.0f us wall  %8.0f us CPU\n", median(ics_wall),
                median(ics_cpu));
    std::printf("  a year of --phases / --once: %.2f (wall)\n", ratio);
    record_figure("look_ahead_year_us", median(year_wall));
    record_figure("term_once_us", median(once_wall));
    record_figure("look_ahead_per_once", ratio);
    record_figure("look_ahead_ics_year_us", median(ics_wall));
    return 0;
}
