// SPDX-License-Identifier: MIT
// varidiv-term as a program: --once against the panel, the default away from a terminal, --at's
// good and bad input, --help and --version, and the exit statuses.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "panel/panel.h"
#include "panel_zone.h"
#include "term_process.h"

#ifndef VARIDIV_VERSION
#error "VARIDIV_VERSION is the project's version"
#endif

namespace {

// The nine rows as the window labels them, from a refresh in this process.
std::string panel_rows(std::time_t t)
{
    refresh_panel(t);
    std::string rows;
    for (int slot = 0; slot < PANEL_SLOT_COUNT; ++slot) {
        std::string label = row_labels[slot];
        label.resize(16, ' ');
        rows += label + panel_text[slot] + "\n";
    }
    return rows;
}

class ProgramTest : public PanelZoneTest {};

TEST_F(ProgramTest, OnceGivesThePanelsNineRows)
{
    const char* zones[] = {ZONE_UTC, ZONE_EASTERN_DST, ZONE_INDIA};
    const std::time_t instants[] = {utc(1997, 7, 15, 16, 30, 20), utc(1997, 12, 31, 23, 59, 59),
                                    utc(2026, 12, 22, 2, 0, 0), utc(2100, 3, 1, 0, 0, 0)};
    for (const char* zone : zones) {
        for (std::time_t t : instants) {
            SCOPED_TRACE(testing::Message() << zone << " @" << t);
            const term_run run = run_term({"--once", "--at", at_seconds(t)}, {{"TZ", zone}});
            ASSERT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(run.err, "");
            use_zone(zone);
            EXPECT_EQ(run.out, panel_rows(t));
        }
    }
}

TEST_F(ProgramTest, TheZoneSpringsFromTz)
{
    // 23:30 on 31 December 1997 in a zone five hours west of Greenwich.
    const term_run run = run_term({"--at", "1997-12-31T23:30:00"}, {{"TZ", ZONE_EASTERN}});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Local time      31 Dec 1997 23:30:00\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Universal time  01 Jan 1998 04:30\n"), std::string::npos) << run.out;
}

TEST_F(ProgramTest, AwayFromATerminalItPrintsOnceForTheSystemClock)
{
    timespec before{}, after{};
    clock_gettime(CLOCK_REALTIME, &before);
    const term_run run = run_term({}, {{"TZ", ZONE_UTC}});
    const term_run json = run_term({"--json"}, {{"TZ", ZONE_UTC}});
    clock_gettime(CLOCK_REALTIME, &after);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), PANEL_SLOT_COUNT);
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos) << "no escape sequences for a pipe";
    EXPECT_EQ(run.out.rfind("Local time      ", 0), 0u);

    // The clock is the system's, not any virtual one.
    ASSERT_EQ(json.status, 0) << json.err;
    const long long instant =
        nlohmann::json::parse(json.out).at("instant").at("unix").get<long long>();
    EXPECT_GE(instant, before.tv_sec);
    EXPECT_LE(instant, after.tv_sec);
}

TEST_F(ProgramTest, AtAcceptsEachForm)
{
    const std::time_t solstice = utc(2026, 12, 22, 2, 0, 0);
    const std::string expected = (use_zone(ZONE_INDIA), panel_rows(solstice));
    for (const char* at : {"2026-12-22T02:00:00Z", "2026-12-22T03:00:00+01:00", "2026-12-22T07:30",
                           "2026-12-22 07:30:00", "@1797904800", "2026-12-22T02:00:00.5Z"}) {
        SCOPED_TRACE(at);
        const term_run run = run_term({"--at", at}, {{"TZ", ZONE_INDIA}});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, expected);
        const term_run inline_value = run_term({std::string("--at=") + at}, {{"TZ", ZONE_INDIA}});
        EXPECT_EQ(inline_value.out, expected);
    }
}

TEST_F(ProgramTest, BadInputIsStatusTwoWithAMessageAndNoOutput)
{
    struct {
        std::vector<std::string> args;
        const char* message;   // the start of standard error
    } cases[] = {
        {{"--at", ""}, "varidiv-term: --at: cannot read '': the time is empty"},
        {{"--at", "yesterday"},
         "varidiv-term: --at: cannot read 'yesterday': the date must read YYYY-MM-DD"},
        {{"--at", "2026-02-30T00:00Z"},
         "varidiv-term: --at: cannot read '2026-02-30T00:00Z': that month has no such day"},
        {{"--at", "2026-12-22T25:00Z"},
         "varidiv-term: --at: cannot read '2026-12-22T25:00Z': the hour must be"},
        {{"--at", "2026-12-22T02:00:00Z!"},
         "varidiv-term: --at: cannot read '2026-12-22T02:00:00Z!': unexpected text"},
        {{"--at", "@18446744073709551616"},
         "varidiv-term: --at: cannot read '@18446744073709551616': the number of seconds is too "
         "large"},
        {{"--at"}, "varidiv-term: --at needs a value"},
        {{"--bogus"}, "varidiv-term: unknown option '--bogus'"},
        {{"-v"}, "varidiv-term: unknown option '-v'"},
        {{"moon"}, "varidiv-term: unexpected argument 'moon'"},
        {{"--json", "--format", "x"}, "varidiv-term: --json and --format cannot be given together"},
        {{"--format", "{moon}"}, "varidiv-term: --format: unknown field {moon}"},
        // Beyond the calendar that the panel computes: before 1 March of year 0, from 1 March of
        // year 1470000 on, and too far out to break down at all.
        {{"--at", "0000-01-01T00:00Z"},
         "varidiv-term: the moon cannot be computed for that instant"},
        {{"--at", "@46326557404800"}, "varidiv-term: the moon cannot be computed for that instant"},
        {{"--at", "@9223372036854775807"},
         "varidiv-term: the moon cannot be computed for that instant"},
        {{"--json", "--at", "@-9223372036854775808"},
         "varidiv-term: the moon cannot be computed for that instant"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const term_run run = run_term(c.args, {{"TZ", ZONE_UTC}});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << run.err;
        EXPECT_NE(run.err.find("\nTry 'varidiv-term --help' for more information.\n"),
                  std::string::npos);
    }
}

TEST_F(ProgramTest, TheCalendarsFirstAndLastYearsWork)
{
    // 0000-03-01, 0001-01-01 and 1470000-01-01 00:00:00 universal time.
    for (const char* at : {"0000-03-01T00:00:00Z", "@-62135596800", "@46326552220800"}) {
        SCOPED_TRACE(at);
        const term_run run = run_term({"--at", at}, {{"TZ", ZONE_UTC}});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), PANEL_SLOT_COUNT);
    }
}

TEST_F(ProgramTest, HelpListsTheOptionsAndFields)
{
    const term_run run = run_term({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out.rfind("Usage: varidiv-term [OPTION]...\n", 0), 0u);
    for (const char* word : {"--once",
                             "--json",
                             "--format TEMPLATE",
                             "--at TIME",
                             "--ascii",
                             "--south",
                             "--help",
                             "--version",
                             "{local}",
                             "{universal}",
                             "{last_new_moon}",
                             "{first_quarter}",
                             "{full_moon}",
                             "{last_quarter}",
                             "{next_new_moon}",
                             "{phase}",
                             "{percent}",
                             "{age}",
                             "{until_first_quarter}",
                             "{until_full}",
                             "{until_last_quarter}",
                             "{until_new}",
                             "@1797904800",
                             "NO_COLOR",
                             "TZ"}) {
        EXPECT_NE(run.out.find(word), std::string::npos) << word;
    }
    EXPECT_EQ(run_term({"-h"}).out, run.out);
}

TEST_F(ProgramTest, VersionIsTheProjects)
{
    const term_run run = run_term({"--version"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, std::string("varidiv-term ") + VARIDIV_VERSION + "\n");
    EXPECT_EQ(run.err, "");
}

TEST_F(ProgramTest, OutputThatCannotBeWrittenIsStatusOne)
{
    for (std::vector<std::string> args :
         {std::vector<std::string>{"--once"}, {"--json"}, {"--help"}, {"--format", "{age}"}}) {
        SCOPED_TRACE(testing::PrintToString(args));
        const term_run run = run_term(args, {}, "/dev/full");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err.rfind("varidiv-term: cannot write the output: ", 0), 0u) << run.err;
    }
}

}   // namespace
