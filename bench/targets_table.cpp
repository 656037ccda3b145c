// SPDX-License-Identifier: MIT
// The last word of `make bench`: the targets for a clock at the floor, each beside the figure
// this run measured (the figures file that the benchmarks wrote, bench_figures.h), and whether
// it is met or by how much not.
//
//   targets_table FIGURES_FILE
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

namespace {

// Filled once by main from the figures file before the first row is printed, and only read after
// that. A name that occurs twice in the file keeps its last value; a name that is absent counts as
// not measured.
std::map<std::string, double> figures;

bool have(const char* name)
{
    return figures.count(name) != 0;
}

// NaN stands for a missing figure and carries through the arithmetic in main, so a quotient or
// product of it is NaN too. The lookup uses find because operator[] would insert the name with 0,
// and have() would then report it as measured.
double get(const char* name)
{
    auto it = figures.find(name);
    return it == figures.end() ? NAN : it->second;
}

// "met", or how many times its bound the measured value is.
std::string verdict(double value, double bound)
{
    // Tested first because a comparison with NaN is false: a missing figure would otherwise fall
    // through to the ratio below.
    if (std::isnan(value)) return "not measured";
    if (value <= bound) return "met";
    char text[64];
    // A value of 75 against a bound of 60 gives "not met: 1.25x the bound". both() cuts this text
    // apart by its exact wording, so the two must change together.
    std::snprintf(text, sizeof text, "not met: %.2fx the bound", value / bound);
    return text;
}

// Two verdicts in one cell: "met", or each side's.
std::string both(const std::string& a, const std::string& b)
{
    // Covers two targets met, two figures missing, and two misses by the same printed ratio.
    if (a == b) return a;
    auto figure = [](const std::string& v) {
        const std::string lead = "not met: ", tail = " the bound";
        // Text without the lead, such as "met", passes through whole.
        if (v.rfind(lead, 0) != 0) return v;
        // Keeps what lies between lead and tail: "not met: 1.25x the bound" has 24 characters,
        // less 9 and 10, which leaves "1.25x".
        return v.substr(lead.size(), v.size() - lead.size() - tail.size());
    };
    return "not met: " + figure(a) + " / " + figure(b);
}

void row(const char* figure, const std::string& now, const char* target, const std::string& met)
{
    // The widths are minimums: longer text is not cut, it pushes the rest of its row to the right.
    std::printf("| %-46s | %-28s | %-22s | %-30s |\n", figure, now.c_str(), target, met.c_str());
}

// f must hold exactly one conversion for a double, and a literal percent sign is written %% in it.
// The result is cut at 63 characters.
std::string format(const char* f, double a)
{
    if (std::isnan(a)) return "not measured";
    char text[64];
    std::snprintf(text, sizeof text, f, a);
    return text;
}

// Unlike the one-value form this makes no NaN test, so a missing value prints as nan; callers
// check the row's leading figure with have() first.
std::string format(const char* f, double a, double b)
{
    char text[96];
    std::snprintf(text, sizeof text, f, a, b);
    return text;
}

// scale affects only what is shown: 9500 with scale 1000 and "%.1f k" reads "9.5 k", while the
// verdicts take the unscaled counts. A side without a figure becomes "-", so the other side still
// shows.
std::string pair(const char* f, const char* a, const char* b, double scale = 1)
{
    std::string left = have(a) ? format(f, get(a) / scale) : "-";
    std::string right = have(b) ? format(f, get(b) / scale) : "-";
    return left + " / " + right;
}

}   // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: targets_table FIGURES_FILE\n", stderr);
        return 2;
    }
    std::FILE* f = std::fopen(argv[1], "r");
    // A file that cannot be opened leaves the map empty, and the table is still printed, without
    // measurements.
    if (f) {
        // Room for the 127 characters that the read below allows and the terminator. Reading ends
        // at the first entry that is not a name followed by a number; the entries before it are
        // kept.
        char name[128];
        double value;
        while (std::fscanf(f, "%127s %lf", name, &value) == 2) figures[name] = value;
        std::fclose(f);
    }

    std::printf("\nThe targets, each beside this run's figure:\n\n");
    row("figure", "now (this run)", "target", "met?");
    // Each run of dashes is two longer than its column's width in row(), for the spaces on either
    // side of the cell.
    std::printf("|%s|%s|%s|%s|\n", std::string(48, '-').c_str(), std::string(30, '-').c_str(),
                std::string(24, '-').c_str(), std::string(32, '-').c_str());

    const double per_floor = get("idle_cpu_per_floor");
    row("idle CPU, varidiv / floor client, same run",
        have("idle_cpu_per_floor") ? format("%.2f", per_floor) +
                format(" (%.0f / %.0f us/s)", get("idle_cpu_us_varidiv"), get("idle_cpu_us_floor"))
                                   : "not measured",
        "<= 1.5", verdict(per_floor, 1.5));
    const double per_xclock = get("idle_cpu_per_xclock");
    row("idle CPU, varidiv / xclock -digital, same run",
        have("idle_cpu_per_xclock")
            ? format("%.2f", per_xclock) + format(" (xclock %.0f us/s)", get("idle_cpu_us_xclock"))
            : "not measured",
        "<= 0.4", verdict(per_xclock, 0.4));
    row("lag of the shown second (median, max)",
        have("lag_median_ms") ? format("%.1f ms, %.1f ms", get("lag_median_ms"), get("lag_max_ms"))
                              : "not measured",
        "<= 5 ms, <= 20 ms",
        both(verdict(get("lag_median_ms"), 5), verdict(get("lag_max_ms"), 20)));
    // The median is judged twice, against twice the floor client's and against a fixed 0.6 ms.
    // With a median of 0.5 ms and a floor of 0.2 ms the bounds are 0.4 and 0.6, and the cell reads
    // "not met: 1.25x / met".
    const double floor_lag = get("lag_median_ms_floor");
    row("lag of the shown second, median / floor's",
        have("lag_median_ms") && have("lag_median_ms_floor")
            ? format("%.2f ms / %.2f ms", get("lag_median_ms"), floor_lag)
            : "not measured",
        "<= 2x floor, <= 0.6 ms",
        both(verdict(get("lag_median_ms"), 2 * floor_lag), verdict(get("lag_median_ms"), 0.6)));
    row("ordinary tick, instructions (headless / X11)",
        pair("%.1f k", "tick_ordinary_headless", "tick_ordinary_x11", 1000), "<= 10 k / <= 12 k",
        both(verdict(get("tick_ordinary_headless"), 10000),
             verdict(get("tick_ordinary_x11"), 12000)));
    row("pages touched by an ordinary tick",
        have("pages_ordinary") ? format("%.0f", get("pages_ordinary")) +
                format(" (code %.0f, data %.0f)", get("pages_ordinary_code"),
                       get("pages_ordinary_data"))
                               : "not measured",
        "<= 60", verdict(get("pages_ordinary"), 60));
    row("full refresh, instructions (headless / X11)",
        pair("%.0f k", "tick_full_headless", "tick_full_x11", 1000), "<= 200 k",
        both(verdict(get("tick_full_headless"), 200000), verdict(get("tick_full_x11"), 200000)));
    row("full refresh at 96 dpi, picture unchanged",
        have("tick_full_unchanged_picture_headless")
            ? format("%.0f k (headless)", get("tick_full_unchanged_picture_headless") / 1000)
            : "not measured",
        "<= 100 k", verdict(get("tick_full_unchanged_picture_headless"), 100000));
    // What the start cost before its waste was cut, measured with the same bench: the X11
    // binary from its first instruction to its window painted, with resources set.
    constexpr double STARTUP_BEFORE = 40.93e6;
    // The percentage is the change from STARTUP_BEFORE, its sign always printed: 38.00 M shows as
    // -7.2 %, and against the bound of 36.84 M it is 1.03x. The string made for the target cell
    // lives until row() returns, so its c_str() stays valid there.
    row("start to first paint, instructions (X11)",
        have("startup_x11") ? format("%.2f M", get("startup_x11") / 1e6) +
                format(" (%+.1f %%)", (get("startup_x11") / STARTUP_BEFORE - 1) * 100)
                            : "not measured",
        format("<= %.2f M (-10 %%)", STARTUP_BEFORE * 0.9 / 1e6).c_str(),
        verdict(get("startup_x11"), STARTUP_BEFORE * 0.9));
    // Needs no have() check, since the one-value format() itself turns a missing figure into "not
    // measured".
    row("CPU while iconified, / visible", format("%.2f", get("iconified_cpu_per_shown")), "<= 0.3",
        verdict(get("iconified_cpu_per_shown"), 0.3));
    // A window that nobody sees, iconified or wholly covered, wakes only for the minute.
    for (const char* state : {"iconified", "covered"}) {
        // Builds the key as the figures file spells it, such as "iconified_wakes_per_minute"; kept
        // in a variable because it is looked up three times.
        const std::string figure = std::string(state) + "_wakes_per_minute";
        row(("wakes while " + std::string(state) + ", per minute").c_str(),
            have(figure.c_str()) ? format("%.1f", get(figure.c_str())) +
                    format(" (shown %.0f)", get("shown_wakes_per_minute"))
                                 : "not measured",
            "<= 2", verdict(get(figure.c_str()), 2));
    }
    const double look_ahead = get("look_ahead_per_once");
    row("a year of --phases, / --once (whole process)",
        have("look_ahead_per_once") ? format("%.2f", look_ahead) +
                format(" (%.0f / %.0f us)", get("look_ahead_year_us"), get("term_once_us"))
                                    : "not measured",
        "<= 2", verdict(look_ahead, 2));
    row("wakes hidden in the panel, per minute",
        have("tray_hidden_wakes_per_minute") ? format("%.1f", get("tray_hidden_wakes_per_minute")) +
                format(" (shown %.0f; %.0f s)", get("tray_shown_wakes_per_minute"),
                       get("tray_seconds"))
                                             : "not measured",
        "<= 2", verdict(get("tray_hidden_wakes_per_minute"), 2));
    // One surface instead of two: 230 kB less than the 7.5 MB (7680 kB) that two surfaces held.
    const double rss = get("rss_kb_varidiv"), xclock_rss = get("rss_kb_xclock");
    // The target cell shows the saving, but the verdict compares the whole resident size with 7680
    // - 230 = 7450 kB: 7600 kB would be 1.02x the bound.
    row("RSS",
        have("rss_kb_varidiv") ? format("%.0f kB (%.2fx xclock)", rss, rss / xclock_rss)
                               : "not measured",
        "-230 kB (one surface)", verdict(rss, 7680 - 230));
    std::printf("\nThe start's target is read as a tenth less than the %.2f M instructions that\n"
                "bench_x11_tick_cost counted before the start was trimmed; the count varies a\n"
                "little with the fonts and libraries installed.\n",
                STARTUP_BEFORE / 1e6);
    // The two sizes go in as strings from format(), so that a missing one reads "not measured"
    // instead of nan.
    std::printf("\nThe RSS target is read as the 7.5 MB that the program held with two surfaces,\n"
                "less 230 kB. The resident size varies from machine to machine with the shared\n"
                "libraries and fonts; what the one surface saves shows best in the anonymous\n"
                "part: %s kB now, the surface itself in shared memory (%s kB).\n",
                format("%.0f", get("rss_anon_kb_varidiv")).c_str(),
                format("%.0f", get("rss_shm_kb_varidiv")).c_str());
    // The exit status does not depend on the verdicts: a missed target shows only in the table.
    return 0;
}
