// SPDX-License-Identifier: MIT
// varidiv-term --calendar against cal: the same titles, weekday columns and day numbers in the C
// locale and in English UTF-8 ones, the days of the principal phases marked in place of their
// numbers, the months' phases under the grid; -3 as cal -3; today highlighted on a terminal.
#include <gtest/gtest.h>
#include <pty.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "civil_time.h"
#include "panel/panel.h"
#include "panel_zone.h"
#include "term_process.h"

namespace {

// Locales made for the tests with localedef, as `locales` would make them.
std::string locale_dir;

class CalendarTest : public PanelZoneTest {
protected:
    static void SetUpTestSuite()
    {
        char pattern[] = "/tmp/varidiv-locales-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        locale_dir = pattern;
        for (const char* name : {"en_US", "en_GB"}) {
            const std::string command = "localedef -i " + std::string(name) + " -f UTF-8 " +
                locale_dir + "/" + name + ".UTF-8 2>/dev/null";
            ASSERT_EQ(std::system(command.c_str()), 0) << command;
        }
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(locale_dir); }
};

std::vector<std::string> split_lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = text.substr(start, end - start);
        while (!line.empty() && line.back() == ' ') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

// The marks, in the order of lunation_phase.
const char* const GLYPHS[4] = {"\U0001F311", "\U0001F313", "\U0001F315", "\U0001F317"};
const char* const LETTERS[4] = {" N", " D", " O", " C"};

// A grid line with each glyph written as "##" so that a byte is a column, and the glyphs by
// column.
std::string columns_of(const std::string& line, std::vector<std::pair<std::size_t, int>>* glyphs)
{
    std::string columns;
    for (std::size_t i = 0; i < line.size();) {
        int found = -1;
        for (int k = 0; k < 4; ++k) {
            if (line.compare(i, 4, GLYPHS[k]) == 0) {
                found = k;
            }
        }
        if (found >= 0) {
            glyphs->push_back({columns.size(), found});
            columns += "##";
            i += 4;
        } else {
            columns += line[i++];
        }
    }
    return columns;
}

struct month_id {
    int year, month;
};

// The principal phases of the month by local day (-1 none), from the panel's lunations.
std::vector<int> phase_days(month_id m, const char* zone)
{
    use_zone(zone);
    std::vector<int> days(32, -1);
    const std::time_t from = utc(m.year, m.month, 1) - 3 * 86400;
    for (std::time_t t = from; t < from + 40 * 86400; t += 43200) {
        panel_values values;
        compute_panel_values(t, &values);
        for (int k = PHASE_LAST_NEW_MOON; k <= PHASE_LAST_QUARTER; ++k) {
            std::tm local;
            localtime_r(&values.phase_times[k], &local);
            if (local.tm_year + 1900 == m.year && local.tm_mon + 1 == m.month) {
                days[static_cast<std::size_t>(local.tm_mday)] = k;
            }
        }
    }
    return days;
}

// Our grid (up to the first blank line) against cal's lines for the months shown side by side:
// the titles and weekdays alike, each day cell alike but for the phase days, which show their
// mark; cal's further lines blank.
void expect_grid_as_cal(const std::vector<std::string>& ours, const std::vector<std::string>& cal,
                        const std::vector<month_id>& months, const char* zone, bool unicode)
{
    std::vector<std::vector<int>> phases;
    for (const month_id& m : months) {
        phases.push_back(phase_days(m, zone));
    }
    std::size_t row = 0;
    int marked = 0, expected_marks = 0;
    for (const std::vector<int>& days : phases) {
        for (int k : days) {
            expected_marks += k >= 0 ? 1 : 0;
        }
    }
    for (; row < ours.size() && !ours[row].empty(); ++row) {
        SCOPED_TRACE("line " + std::to_string(row) + ": " + ours[row]);
        ASSERT_LT(row, cal.size());
        std::vector<std::pair<std::size_t, int>> glyphs;
        std::string line = columns_of(ours[row], &glyphs);
        std::string theirs = cal[row];
        if (row < 2) {
            EXPECT_EQ(line, theirs);
            continue;
        }
        const std::size_t width = std::max({line.size(), theirs.size(), 22 * phases.size()});
        line.resize(width, ' ');
        theirs.resize(width, ' ');
        for (std::size_t cell_index = 0; cell_index < 7 * phases.size(); ++cell_index) {
            const std::size_t block = cell_index / 7;
            const std::size_t column = block * 22 + cell_index % 7 * 3;
            const std::string cell = line.substr(column, 2), cal_cell = theirs.substr(column, 2);
            if (cell == cal_cell) {
                const int day = std::atoi(cal_cell.c_str());
                if (day > 0) {
                    EXPECT_EQ(phases[block][static_cast<std::size_t>(day)], -1)
                        << "day " << day << " is not marked";
                }
                continue;
            }
            const int day = std::atoi(cal_cell.c_str());
            ASSERT_GT(day, 0) << "column " << column << ": '" << cell << "' where cal has '"
                              << cal_cell << "'";
            const int phase = phases[block][static_cast<std::size_t>(day)];
            ASSERT_GE(phase, 0) << "day " << day << " marked but no phase falls on it";
            if (unicode) {
                EXPECT_EQ(cell, "##");
                bool glyph_found = false;
                for (const auto& [at, k] : glyphs) {
                    glyph_found = glyph_found || (at == column && k == phase);
                }
                EXPECT_TRUE(glyph_found) << "day " << day;
            } else {
                EXPECT_EQ(cell, LETTERS[phase]) << "day " << day;
            }
            ++marked;
        }
    }
    EXPECT_EQ(marked, expected_marks);
    for (; row < cal.size(); ++row) {
        EXPECT_EQ(cal[row], "") << "cal has a week more: " << cal[row];
    }
}

struct calendar_case {
    const char* locale;      // LC_ALL
    bool monday;             // --monday
    const char* reference;   // cal's command for the month, %d month and %d year
};

TEST_F(CalendarTest, MonthsAreLaidOutAsCalLaysThemOut)
{
    // cal cannot begin its weeks on Monday: ncal -b lays a month out as cal does, -M from Monday,
    // -h without the highlight of today that it writes even into a pipe.
    const calendar_case cases[] = {
        {"C", false, "cal %d %d"},
        {"en_US.UTF-8", false, "cal %d %d"},
        {"C", true, "ncal -bhM %d %d"},
        {"en_US.UTF-8", true, "ncal -bhM %d %d"},
        // A locale whose weeks begin on Monday: without --monday too.
        {"en_GB.UTF-8", false, "ncal -bhM %d %d"},
    };
    const month_id months[] = {{2027, 1}, {2026, 2}, {2024, 2}, {2027, 8}, {1970, 1}, {2039, 12}};
    const char* zone = ZONE_EASTERN_DST;
    for (const calendar_case& c : cases) {
        for (const month_id& m : months) {
            char month_text[16], reference[64];
            std::snprintf(month_text, sizeof month_text, "%04d-%02d", m.year, m.month);
            std::snprintf(reference, sizeof reference, c.reference, m.month, m.year);
            SCOPED_TRACE(std::string(c.locale) + " " + month_text + (c.monday ? " --monday" : ""));
            std::vector<std::string> args = {"--calendar", month_text};
            if (c.monday) {
                args.push_back("--monday");
            }
            const term_run run = run_term(
                args, {{"TZ", zone}, {"LC_ALL", c.locale}, {"LOCPATH", locale_dir.c_str()}});
            ASSERT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(run.err, "");
            const std::string cal =
                command_output("LOCPATH=" + locale_dir + " LC_ALL=" + c.locale + " " + reference);
            ASSERT_FALSE(cal.empty()) << reference;
            const std::vector<std::string> ours = split_lines(run.out);
            expect_grid_as_cal(ours, split_lines(cal), {m}, zone, std::string(c.locale) != "C");

            // Under the grid, the month's phases as --phases writes them.
            const std::size_t blank = run.out.find("\n\n");
            ASSERT_NE(blank, std::string::npos);
            char from[32], until[32];
            std::snprintf(from, sizeof from, "%04d-%02d-01", m.year, m.month);
            std::snprintf(until, sizeof until, "%04d-%02d-01", m.month == 12 ? m.year + 1 : m.year,
                          m.month == 12 ? 1 : m.month + 1);
            const term_run listed =
                run_term({"--phases", "--at", from, "--until", until},
                         {{"TZ", zone}, {"LC_ALL", c.locale}, {"LOCPATH", locale_dir.c_str()}});
            EXPECT_EQ(run.out.substr(blank + 2), listed.out);
        }
    }
}

TEST_F(CalendarTest, ThreeMonthsSideBySideAsCalThree)
{
    const char* zone = ZONE_INDIA;
    for (const char* locale : {"C", "en_US.UTF-8"}) {
        for (const month_id& m : {month_id{2027, 1}, month_id{2026, 12}, month_id{2028, 3}}) {
            char month_text[16];
            std::snprintf(month_text, sizeof month_text, "%04d-%02d", m.year, m.month);
            SCOPED_TRACE(std::string(locale) + " " + month_text);
            const term_run run =
                run_term({"--calendar", month_text, "-3"},
                         {{"TZ", zone}, {"LC_ALL", locale}, {"LOCPATH", locale_dir.c_str()}});
            ASSERT_EQ(run.status, 0) << run.err;
            const std::string cal =
                command_output("LOCPATH=" + locale_dir + " LC_ALL=" + locale + " cal -3 " +
                               std::to_string(m.month) + " " + std::to_string(m.year));
            const month_id before =
                m.month == 1 ? month_id{m.year - 1, 12} : month_id{m.year, m.month - 1};
            const month_id after =
                m.month == 12 ? month_id{m.year + 1, 1} : month_id{m.year, m.month + 1};
            expect_grid_as_cal(split_lines(run.out), split_lines(cal), {before, m, after}, zone,
                               std::string(locale) != "C");
        }
    }
}

// varidiv-term on a pseudo-terminal of the given width until it ends: its output.
std::string run_on_terminal(const std::vector<std::string>& arguments, int columns,
                            const std::map<std::string, const char*>& env)
{
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = 50;
    int master = -1;
    std::vector<std::string> args = arguments;
    args.insert(args.begin(), VARIDIV_TERM_BINARY);
    std::vector<std::string> environment = child_environment(env);
    std::vector<char*> argv = c_strings(args);
    std::vector<char*> envp = c_strings(environment);
    const pid_t child = forkpty(&master, nullptr, nullptr, &size);
    if (child == 0) {
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    std::string output;
    char buffer[4096];
    ssize_t n;
    while ((n = read(master, buffer, sizeof buffer)) > 0) {
        output.append(buffer, static_cast<std::size_t>(n));
    }
    waitpid(child, nullptr, 0);
    close(master);
    // The terminal's line discipline writes each newline as CR LF.
    std::string plain;
    for (char c : output) {
        if (c != '\r') {
            plain += c;
        }
    }
    return plain;
}

TEST_F(CalendarTest, OnATerminalTodayIsHighlightedAndMonthsFitItsWidth)
{
    const std::map<std::string, const char*> env = {
        {"TZ", ZONE_UTC}, {"LC_ALL", "C"}, {"TERM", "xterm"}, {"NO_COLOR", nullptr}};
    // 20 January 2027, and 22 January, the full moon's day, shown by its mark.
    const std::string plain = run_on_terminal({"--calendar", "--at", "2027-01-20T12:00Z"}, 80, env);
    EXPECT_NE(plain.find("\033[7m20\033[27m"), std::string::npos) << plain;
    const std::string on_full_moon =
        run_on_terminal({"--calendar", "--at", "2027-01-22T12:00Z"}, 80, env);
    EXPECT_NE(on_full_moon.find("\033[7m O\033[27m"), std::string::npos) << on_full_moon;

    std::map<std::string, const char*> no_colour = env;
    no_colour["NO_COLOR"] = "1";
    const std::string without =
        run_on_terminal({"--calendar", "--at", "2027-01-20T12:00Z"}, 80, no_colour);
    EXPECT_EQ(without.find('\033'), std::string::npos) << without;
    EXPECT_NE(without.find("19 20 21  O 23"), std::string::npos) << without;

    // Three months need 64 columns: in 50, two go side by side and the third below them.
    const std::string wide =
        run_on_terminal({"--calendar", "2027-01", "-3", "--at", "2026-06-01T00:00Z"}, 80, env);
    EXPECT_EQ(wide.rfind("   December 2026          January 2027         February 2027\n", 0), 0U)
        << wide;
    const std::string narrow =
        run_on_terminal({"--calendar", "2027-01", "-3", "--at", "2026-06-01T00:00Z"}, 50, env);
    EXPECT_EQ(narrow.rfind("   December 2026          January 2027\n", 0), 0U) << narrow;
    EXPECT_NE(narrow.find("\n\n   February 2027\nSu Mo Tu We Th Fr Sa\n"), std::string::npos)
        << narrow;
}

}   // namespace
