// SPDX-License-Identifier: MIT
// What a high-density screen costs: Varidiv at 192 dpi beside 96, side by side.
//   - instructions (callgrind) of the start to the first present, of an ordinary tick and of a
//     full refresh, for the whole program in the headless host (tick_cost_script.h's run), with
//     the pixels each presents;
//   - the real binary in a private 3840 x 2160 Xvfb, its scale set by VARIDIV_DPI: the time from
//     its start to its window on the screen and painted, and its resident memory then.
//
//   bench_dpi            the table
//   bench_dpi --run DPI  the scripted run at DPI alone (what callgrind runs)
//
// The callgrind files stay in dpi_cost/DPI/ beside the binary. Exit status 0 when it measured.
#include "bench_clock.h"
#include "bench_figures.h"
#include "callgrind_totals.h"
#include "tick_cost_script.h"
#include "x11/child_process.h"
#include "x11/process_memory.h"
#include "x11/program_path.h"
#include "x11/wait_until.h"
#include "x11/x_probe.h"
#include "x11/xvfb_server.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int DPIS[2] = {96, 192};
constexpr int SCREEN_WIDTH = 3840, SCREEN_HEIGHT = 2160;
constexpr int STARTS = 10;        // starts of the real binary at each dpi, alternating
constexpr int SETTLE_MS = 1500;   // after the first picture, before memory is read
constexpr int VALGRIND_TIMEOUT_MS = 600000;
constexpr std::uint32_t BUTTON_FACE = 0xD4D0C8;   // the controls' background

std::string self_path()
{
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).string();
}

double median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct headless_cost {
    double instructions[tick_cost::PHASE_COUNT] = {};   // per window of the phase
    double pixels[tick_cost::PHASE_COUNT] = {};         // presented, per window
};

// The scripted run under callgrind at dpi; each phase's counts from its dump.
bool count_instructions(const std::string& self, int dpi, headless_cost* out)
{
    const std::filesystem::path dir =
        std::filesystem::path(self).parent_path() / "dpi_cost" / std::to_string(dpi);
    std::error_code error;
    std::filesystem::remove_all(dir, error);
    std::filesystem::create_directories(dir, error);
    const std::string file = (dir / "callgrind.out").string();
    const std::string valgrind_path = find_program("valgrind");
    child_process valgrind;
    if (valgrind_path.empty() ||
        !valgrind.start({valgrind_path, "--tool=callgrind", "--compress-strings=no",
                         "--callgrind-out-file=" + file, "--log-file=" + (dir / "log").string(),
                         self, "--run", std::to_string(dpi)},
                        {}) ||
        !valgrind.wait_exit(VALGRIND_TIMEOUT_MS) || valgrind.exit_status() != 0) {
        std::fprintf(stderr,
                     "bench_dpi: the run under callgrind at %d dpi failed (is valgrind "
                     "installed?); see %s/log\n",
                     dpi, dir.string().c_str());
        return false;
    }
    tick_cost::instruction_counts counts;
    if (!tick_cost::read_dumps(file, "bench_dpi", &counts)) return false;
    for (int p = 0; p < tick_cost::PHASE_COUNT; ++p)
        out->instructions[p] = double(counts.phase[p]) / tick_cost::WINDOWS_PER_PHASE[p];
    // The pixels presented come from a plain run, in this process.
    tick_cost::phase_figures figures[tick_cost::PHASE_COUNT];
    tick_cost::use_dpi(dpi);
    if (tick_cost::run_script(figures, false, nullptr) != 0) return false;
    for (int p = 0; p < tick_cost::PHASE_COUNT; ++p)
        out->pixels[p] = double(figures[p].pixels_presented) / tick_cost::WINDOWS_PER_PHASE[p];
    return true;
}

struct desktop_cost {
    std::vector<double> start_ms;      // start to the window with its picture on the screen
    std::vector<double> resident_kb;   // VmRSS then, settled
};

// One start of the real binary at dpi: the time until its window is on the screen and painted
// (its first label's text in the button face, at the upper left), then its memory settled.
bool start_once(xvfb_server& server, x_probe& probe, int dpi, desktop_cost* out)
{
    child_process program;
    const double spawned = static_cast<double>(monotonic_ns()) / 1e6;
    if (!program.start({VARIDIV_BINARY},
                       {"DISPLAY=" + server.display(), "TZ=UTC0", "WAYLAND_DISPLAY", "GDK_SCALE",
                        "VARIDIV_DPI=" + std::to_string(dpi)}))
        return false;
    Window main = 0;
    bool drawn = wait_until(
        [&] {
            if (!main) main = probe.find("Varidiv", "Varidiv");
            if (!main) return false;
            const window_geometry g = probe.geometry(main);
            if (!g.viewable) return false;
            const std::vector<std::uint32_t> corner =
                probe.pixels(main, 0, 0, g.width / 3, g.height / 4);
            bool face = false, ink = false;
            for (std::uint32_t p : corner) {
                face = face || p == BUTTON_FACE;
                ink = ink || (p & 0xFF) < 0x40;
            }
            return face && ink;
        },
        START_TIMEOUT_MS);
    const double shown = static_cast<double>(monotonic_ns()) / 1e6;
    if (!drawn) {
        std::fprintf(stderr, "bench_dpi: no window at %d dpi: %s\n", dpi,
                     program.error_output().c_str());
        return false;
    }
    out->start_ms.push_back(shown - spawned);
    std::this_thread::sleep_for(std::chrono::milliseconds(SETTLE_MS));
    const process_memory m = read_process_memory(program.pid());
    if (m.found) out->resident_kb.push_back(double(m.resident_kb));
    probe.send_delete_window(main);
    probe.sync();
    if (!program.wait_exit(EVENT_TIMEOUT_MS)) program.kill_now();
    return true;
}

bool measure_desktop(desktop_cost* out)
{
    xvfb_server server;
    x_probe probe;
    if (!server.start(SCREEN_WIDTH, SCREEN_HEIGHT) || !probe.open(server.display())) return false;
    bool ok = true;
    for (int i = 0; ok && i < STARTS; ++i)
        for (int d = 0; ok && d < 2; ++d) ok = start_once(server, probe, DPIS[d], &out[d]);
    probe.close();
    server.stop();
    return ok;
}

int table()
{
    const std::string self = self_path();
    headless_cost cost[2];
    for (int d = 0; d < 2; ++d)
        if (!count_instructions(self, DPIS[d], &cost[d])) return 1;
    desktop_cost desktop[2];
    if (!measure_desktop(desktop)) return 1;

    std::printf("Varidiv at 192 dpi beside 96 dpi.\n\n");
    std::printf("The whole program in the headless host, wall clock from %s,\nTZ=%s.\n"
                "Instructions counted by callgrind, the mean of each phase's windows:\n",
                tick_cost::START_TEXT, tick_cost::ZONE);
    std::printf("%-34s %14s %14s %7s\n", "", "96 dpi", "192 dpi", "ratio");
    const struct {
        const char* label;
        int phase;
    } rows[] = {{"start to first present", tick_cost::PHASE_STARTUP},
                {"ordinary tick", tick_cost::PHASE_ORDINARY},
                {"full refresh", tick_cost::PHASE_FULL}};
    for (const auto& r : rows)
        std::printf("%-34s %14.0f %14.0f %6.2fx\n", r.label, cost[0].instructions[r.phase],
                    cost[1].instructions[r.phase],
                    cost[1].instructions[r.phase] / cost[0].instructions[r.phase]);
    for (const auto& r : rows)
        std::printf("%-34s %14.0f %14.0f %6.2fx\n",
                    (std::string("  pixels presented, ") +
                     (r.phase == tick_cost::PHASE_STARTUP ? "start" : r.label))
                        .c_str(),
                    cost[0].pixels[r.phase], cost[1].pixels[r.phase],
                    cost[1].pixels[r.phase] / cost[0].pixels[r.phase]);

    std::printf("\nThe real binary in a %d x %d Xvfb, its scale set by VARIDIV_DPI, %d starts "
                "each, alternating:\n",
                SCREEN_WIDTH, SCREEN_HEIGHT, STARTS);
    std::printf("%-34s %14s %14s %7s\n", "", "96 dpi", "192 dpi", "ratio");
    const double start[2] = {median(desktop[0].start_ms), median(desktop[1].start_ms)};
    const double rss[2] = {median(desktop[0].resident_kb), median(desktop[1].resident_kb)};
    std::printf("%-34s %11.1f ms %11.1f ms %6.2fx\n", "start to window painted", start[0], start[1],
                start[1] / start[0]);
    std::printf("%-34s %11.0f kB %11.0f kB %6.2fx\n", "resident memory (VmRSS)", rss[0], rss[1],
                rss[1] / rss[0]);
    std::printf("\nMedians. An ordinary tick repaints within the local time's control alone: its\n"
                "cost grows only with the pixels it repaints there, four times as many at twice\n"
                "the dpi, most of the tick's instructions being the same at any scale.\n"
                "Where they go: callgrind_annotate %s/dpi_cost/<dpi>/callgrind.out.<phase>\n\n",
                std::filesystem::path(self).parent_path().string().c_str());

    for (int d = 0; d < 2; ++d) {
        const std::string at = "_" + std::to_string(DPIS[d]) + "dpi";
        record_figure(("tick_ordinary_headless" + at).c_str(),
                      cost[d].instructions[tick_cost::PHASE_ORDINARY]);
        record_figure(("tick_full_headless" + at).c_str(),
                      cost[d].instructions[tick_cost::PHASE_FULL]);
        record_figure(("start_ms" + at).c_str(), start[d]);
        record_figure(("rss_kb" + at).c_str(), rss[d]);
    }
    return 0;
}

}   // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--run") == 0) {
        tick_cost::phase_figures figures[tick_cost::PHASE_COUNT];
        tick_cost::use_dpi(std::atoi(argv[2]));
        return tick_cost::run_script(figures, false, nullptr);
    }
    if (argc == 1) return table();
    std::fprintf(stderr, "usage: bench_dpi [--run DPI]\n");
    return 2;
}
