// SPDX-License-Identifier: MIT
// What one second of Varidiv costs: the instructions of an ordinary tick and of a full refresh,
// and the time from start to the first present, for the whole program from WinMain in the
// headless host on a virtual clock (tick_cost_script.h says which instants and zone).
//
//   bench_tick_cost                  the table: runs itself once natively (presents, glyphs),
//                                    FIRST_PRESENT_RUNS times to the first present (real time),
//                                    and once under callgrind (instructions)
//   bench_tick_cost --run            the scripted run alone (what callgrind runs)
//   bench_tick_cost --first-present  to the first present; prints the monotonic nanoseconds
//                                    at main and at the present
//   bench_tick_cost --pages          the scripted run counting the pages each window touches
//                                    (page_touch.h); prints, for each phase, the code and data
//                                    pages summed over its windows and the screen's hash
//
// The callgrind files stay in tick_cost/ beside the binary, one per phase, for
// callgrind_annotate. Exit status 0 when every run ended well.
#include "bench_clock.h"
#include "bench_figures.h"
#include "callgrind_totals.h"
#include "tick_cost_script.h"
#include "tests/x11/program_path.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Drives itself as both parent and child. The parent runs the script once in its own process for
// presents, pixels, glyphs and screen hashes, then spawns its own binary in other modes and reads
// back their stdout or callgrind's dump files. Parent and children share the order of the phases
// and the text formats printed in main, so a change to one side needs the same change to the
// other. The steps run one after another and the first failure ends the program, so figures are
// recorded only after every measurement has succeeded.
extern char** environ;

namespace {

constexpr int FIRST_PRESENT_RUNS = 20;

std::string self_path()
{
    std::error_code error;
    // With an error_code the call does not throw: on failure it gives an empty path, and a later
    // spawn of that empty name fails, so run returns -1.
    return std::filesystem::read_symlink("/proc/self/exe", error).string();
}

// Runs argv with stdout to a pipe (or, when output_file is given, stdout and stderr to that
// file); returns the exit status, or -1. *output receives what the pipe carried.
int run(const std::vector<std::string>& args, std::string* output, const char* output_file)
{
    // These pointers borrow the characters of args, which must therefore outlive the spawn. The
    // const_cast only satisfies the signature, as posix_spawn does not write to the strings.
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // -1 stands for "no pipe", so the closing and reading below are skipped when the output goes
    // to a file.
    int pipe_fds[2] = {-1, -1};
    if (output_file) {
        posix_spawn_file_actions_addopen(&actions, 1, output_file, O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        // File actions run in the order they were added: descriptor 1 must already be the file
        // when it is copied to 2. Both then share one offset, so neither stream overwrites the
        // other.
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    } else {
        if (pipe(pipe_fds) != 0) return -1;
        posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
    }
    pid_t pid = -1;
    // A name without a slash, such as valgrind, is looked up in PATH, while the path from
    // self_path is used as it is. The result is an error number, not -1 with errno.
    int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end has to go before the loop: while it is open, read would
    // never report end of file and would wait for ever.
    if (pipe_fds[1] >= 0) close(pipe_fds[1]);
    // The pipe is drained before waitpid. Waiting first could deadlock, with a child blocked on a
    // full pipe and the parent blocked on the child. output must not be null on this path.
    if (!failed && pipe_fds[0] >= 0) {
        char buffer[256];
        ssize_t n;
        while ((n = read(pipe_fds[0], buffer, sizeof buffer)) > 0) output->append(buffer, n);
    }
    if (pipe_fds[0] >= 0) close(pipe_fds[0]);
    if (failed) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    // A child killed by a signal has no exit status and counts as -1, as a failed spawn does.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct startup_times {
    double median_ms = 0, min_ms = 0;   // spawn to first present
    double median_to_main_ms = 0;       // spawn to main: loading and static initialisation
};

// Subtracts the parent's stamp, taken just before the spawn, from the two stamps the child prints.
// That works across processes because the monotonic clock is the same for all of them on one
// machine. One failed or unreadable run abandons the whole measurement and leaves *out untouched.
bool time_first_present(const std::string& self, startup_times* out)
{
    std::vector<double> to_present, to_main;
    for (int i = 0; i < FIRST_PRESENT_RUNS; ++i) {
        std::string output;
        long long spawned = monotonic_ns();
        if (run({self, "--first-present"}, &output, nullptr) != 0) return false;
        long long at_main = 0, at_present = 0;
        if (std::sscanf(output.c_str(), "%lld %lld", &at_main, &at_present) != 2) return false;
        to_main.push_back(double(at_main - spawned) / 1e6);
        to_present.push_back(double(at_present - spawned) / 1e6);
    }
    // The two lists are sorted separately, so the medians of to_present and to_main may come from
    // different runs.
    std::sort(to_present.begin(), to_present.end());
    std::sort(to_main.begin(), to_main.end());
    // The upper of the two middle values when the count is even: with 20 runs this is index 10,
    // the eleventh smallest.
    out->median_ms = to_present[to_present.size() / 2];
    out->min_ms = to_present.front();
    out->median_to_main_ms = to_main[to_main.size() / 2];
    return true;
}

// One callgrind run of the script; what it counted, from its dump files.
bool count_instructions(const std::string& self, const std::filesystem::path& dir,
                        tick_cost::instruction_counts* counts)
{
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    // Clears the dumps of an earlier run, so that what is found under this prefix afterwards comes
    // from the run below. The rfind with position 0 is a test for the prefix, so valgrind.log
    // stays until the run truncates it.
    for (const auto& entry : std::filesystem::directory_iterator(dir, error))
        if (entry.path().filename().string().rfind("callgrind.out", 0) == 0)
            std::filesystem::remove(entry.path(), error);
    if (find_program("valgrind").empty()) {
        std::fprintf(stderr,
                     "bench_tick_cost: valgrind is not installed (scripts/install-deps "
                     "installs it)\n");
        return false;
    }
    const std::string out = (dir / "callgrind.out").string();
    const std::string log = (dir / "valgrind.log").string();
    // Names are written out in full in the dumps instead of as numbers. The null output is allowed
    // because a log file is given, which takes stdout and stderr of both valgrind and the script.
    int status = run({"valgrind", "--tool=callgrind", "--compress-strings=no",
                      "--callgrind-out-file=" + out, self, "--run"},
                     nullptr, log.c_str());
    if (status != 0) {
        std::fprintf(stderr, "bench_tick_cost: valgrind ended with status %d; see %s\n", status,
                     log.c_str());
        return false;
    }
    return tick_cost::read_dumps(out, "bench_tick_cost", counts);
}

struct page_counts {
    double code[tick_cost::PHASE_COUNT] = {}, data[tick_cost::PHASE_COUNT] = {};   // per window
    bool same_screens = false;   // the run with the tracer presented what the plain run did
};

// The --pages run, in a process of its own: what it prints, per window.
bool count_pages(const std::string& self, const tick_cost::phase_figures* plain, page_counts* out)
{
    std::string output;
    // Without a restartable-sequence area, which the tracer would have to leave out.
    setenv("GLIBC_TUNABLES", "glibc.pthread.rseq=0", 1);
    const int status = run({self, "--pages"}, &output, nullptr);
    unsetenv("GLIBC_TUNABLES");
    if (status != 0) return false;
    const char* at = output.c_str();
    // Starts true and is cleared by the first phase whose hash differs. A difference does not make
    // the function fail; the caller decides what the counts are worth.
    out->same_screens = true;
    for (int p = 0; p < tick_cost::PHASE_COUNT; ++p) {
        long code = 0, data = 0;
        unsigned long long hash = 0;
        int used = 0;
        // %n stores how many characters were consumed and is not part of the returned count, hence
        // 3. For "12 34 00000000000000ab" used is 22, which leaves at on the newline; the next %ld
        // skips it as white space.
        if (std::sscanf(at, "%ld %ld %llx%n", &code, &data, &hash, &used) != 3) return false;
        at += used;
        // The child prints sums over a phase's windows: 300 pages over 60 windows become 5.0.
        out->code[p] = double(code) / tick_cost::WINDOWS_PER_PHASE[p];
        out->data[p] = double(data) / tick_cost::WINDOWS_PER_PHASE[p];
        if (hash != plain[p].screen_hash) out->same_screens = false;
    }
    return true;
}

void print_table(const tick_cost::phase_figures* figures,
                 const tick_cost::instruction_counts& counts, const startup_times& times,
                 const std::filesystem::path& dir)
{
    using namespace tick_cost;
    const long long* instructions = counts.phase;
    std::printf("The cost of a second: the whole program from WinMain in the headless host,\n"
                "wall clock from %s, TZ=%s, one tick a virtual second.\n\n",
                START_TEXT, ZONE);
    std::printf("%-34s %14s %9s %10s %8s\n", "", "instructions", "presents", "pixels", "glyphs");
    // Indexed by phase, so the order must follow the phase constants.
    const char* labels[PHASE_COUNT] = {"start to first present", "ordinary tick", "full refresh",
                                       "loop wake, nothing due"};
    for (int p = 0; p < PHASE_COUNT; ++p) {
        // A double, so that the divisions below keep their fractions.
        double n = WINDOWS_PER_PHASE[p];
        char label[64];
        if (p == PHASE_STARTUP)
            std::snprintf(label, sizeof label, "%s", labels[p]);
        else
            std::snprintf(label, sizeof label, "%s (mean of %d)", labels[p], WINDOWS_PER_PHASE[p]);
        std::printf("%-34s %14.0f %9.1f %10.0f %8.1f\n", label, double(instructions[p]) / n,
                    double(figures[p].presents) / n, double(figures[p].pixels_presented) / n,
                    double(figures[p].glyphs_rasterised) / n);
        // Only the full refresh is split further, into the windows that left the picture alone and
        // those that changed it.
        if (p != PHASE_FULL) continue;
        for (bool changed : {false, true}) {
            int windows = 0;
            const double mean = full_refresh_mean(counts, figures[p], changed, &windows);
            std::snprintf(label, sizeof label, "  picture %s (%d of them)",
                          changed ? "changed" : "unchanged", windows);
            // Without a window of this kind there is no mean, and the row shows a dash.
            if (windows)
                std::printf("%-34s %14.0f\n", label, mean);
            else
                std::printf("%-34s %14s\n", label, "-");
        }
    }
    std::printf(
        "\nA tick is counted from 1 ms before its instant until the loop waits again, its\n"
        "paints presented; that includes one wake of the loop (the last row). Presents are\n"
        "the rectangles put on the screen, pixels their area, glyphs those rasterised\n"
        "(none once cached).\n"
        "Start to first present, real time: median %.1f ms, least %.1f ms over %d runs "
        "(%.1f ms of it\nbefore main).\n",
        times.median_ms, times.min_ms, FIRST_PRESENT_RUNS, times.median_to_main_ms);
    std::printf("A full refresh paints the moon picture again only where its pixels change,\n"
                "which at 96 dpi is in a few minutes of an hour.\n");
    std::uint64_t screens = 14695981039346656037ull;   // FNV-1a over the phases' hashes
    // Takes a whole 64-bit hash at each step, where FNV-1a proper takes a byte, so the result
    // compares only with values made by this loop. The order of the phases matters, and the
    // multiplication wraps modulo 2^64.
    for (int p = 0; p < PHASE_COUNT; ++p)
        screens = (screens ^ figures[p].screen_hash) * 1099511628211ull;
    std::printf("Hash of the window as presented after each of them: %016llx (the same before\n"
                "and after a change that leaves every pixel alone).\n",
                (unsigned long long)screens);
    std::printf("Where they go: callgrind_annotate %s/callgrind.out.<phase>\n\n",
                dir.string().c_str());
}

void print_pages(const page_counts& pages)
{
    using namespace tick_cost;
    std::printf("Distinct 4 kB pages touched, the mean of each phase's windows (each page\n"
                "protected at the window's opening, its first touch caught):\n");
    std::printf("%-34s %8s %8s %8s\n", "", "code", "data", "all");
    const char* labels[PHASE_COUNT] = {"", "ordinary tick", "full refresh",
                                       "loop wake, nothing due"};
    // Starts after the startup phase, whose label is therefore empty.
    for (int p = PHASE_ORDINARY; p < PHASE_COUNT; ++p)
        std::printf("%-34s %8.1f %8.1f %8.1f\n", labels[p], pages.code[p], pages.data[p],
                    pages.code[p] + pages.data[p]);
    std::printf("Every page of the process is counted, not the program's alone: besides the\n"
                "program and its layer, the headless host (which keeps a copy of the screen of\n"
                "its own, a copy the X11 host does not make) and the script's markers that open\n"
                "and close each window. They are not told apart; the table of targets uses\n"
                "these counts as they are.\n");
    std::printf("%s\n\n",
                pages.same_screens
                    ? "The run with the tracer presented every window as the plain run did."
                    : "The run with the tracer presented other pixels than the plain run: "
                      "these counts are not to be trusted.");
}

int table()
{
    const std::string self = self_path();
    tick_cost::phase_figures figures[tick_cost::PHASE_COUNT];
    // Run first because its figures serve twice: for the table, and as the screen hashes that
    // count_pages compares with.
    if (tick_cost::run_script(figures, false, nullptr) != 0) {
        std::fprintf(stderr, "bench_tick_cost: the program did not end well\n");
        return 1;
    }
    startup_times times;
    if (!time_first_present(self, &times)) {
        std::fprintf(stderr, "bench_tick_cost: a run to the first present failed\n");
        return 1;
    }
    const std::filesystem::path dir = std::filesystem::path(self).parent_path() / "tick_cost";
    tick_cost::instruction_counts counts;
    if (!count_instructions(self, dir, &counts)) return 1;
    print_table(figures, counts, times, dir);
    page_counts pages;
    if (!count_pages(self, figures, &pages)) {
        std::fprintf(stderr, "bench_tick_cost: the run counting pages failed\n");
        return 1;
    }
    print_pages(pages);
    // Page counts are recorded only when the traced run showed the same pixels; the instruction
    // figures below do not depend on that run and are recorded either way.
    if (pages.same_screens) {
        const int p = tick_cost::PHASE_ORDINARY;
        record_figure("pages_ordinary_code", pages.code[p]);
        record_figure("pages_ordinary_data", pages.data[p]);
        record_figure("pages_ordinary", pages.code[p] + pages.data[p]);
    }
    const long long* instructions = counts.phase;
    record_figure("tick_ordinary_headless",
                  double(instructions[tick_cost::PHASE_ORDINARY]) /
                      tick_cost::WINDOWS_PER_PHASE[tick_cost::PHASE_ORDINARY]);
    record_figure("tick_full_headless",
                  double(instructions[tick_cost::PHASE_FULL]) /
                      tick_cost::WINDOWS_PER_PHASE[tick_cost::PHASE_FULL]);
    int unchanged = 0;
    const double same_picture =
        tick_cost::full_refresh_mean(counts, figures[tick_cost::PHASE_FULL], false, &unchanged);
    // With no unchanged window the mean has no meaning, so no figure is recorded.
    if (unchanged) record_figure("tick_full_unchanged_picture_headless", same_picture);
    record_figure("startup_headless", double(instructions[tick_cost::PHASE_STARTUP]));
    return 0;
}

}   // namespace

int main(int argc, char** argv)
{
    // Read before anything else in main, so that the time up to it holds only process creation,
    // loading and static initialisation.
    long long at_main = monotonic_ns();
    tick_cost::phase_figures figures[tick_cost::PHASE_COUNT];
    if (argc == 2 && std::strcmp(argv[1], "--run") == 0)
        return tick_cost::run_script(figures, false, nullptr);
    if (argc == 2 && std::strcmp(argv[1], "--first-present") == 0) {
        long long at_present = 0;
        int code = tick_cost::run_script(figures, true, &at_present);
        // The order, main and then present, is what time_first_present scans for. It checks the
        // exit status first, so the line is ignored when code is not 0.
        std::printf("%lld %lld\n", at_main, at_present);
        return code;
    }
    if (argc == 2 && std::strcmp(argv[1], "--pages") == 0) {
        // The tracer has to be on before the script opens its first window; if it cannot be, no
        // counts are printed and the parent sees status 1.
        if (!tick_cost::count_pages(true)) {
            std::fputs("bench_tick_cost: the page tracer cannot be set up\n", stderr);
            return 1;
        }
        int code = tick_cost::run_script(figures, false, nullptr);
        // Switched off before the printing, which then runs untraced.
        tick_cost::count_pages(false);
        // One line for each phase in index order, with the hash in hexadecimal, as the parent's
        // scan expects.
        for (const tick_cost::phase_figures& f : figures)
            std::printf("%ld %ld %016llx\n", f.code_pages, f.data_pages,
                        (unsigned long long)f.screen_hash);
        return code;
    }
    if (argc == 1) return table();
    std::fprintf(stderr, "usage: bench_tick_cost [--run | --first-present | --pages]\n");
    return 2;
}
