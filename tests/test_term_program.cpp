// SPDX-License-Identifier: MIT
// varidiv-term as a program: --once against the panel, the default away from a terminal, --at's
// good and bad input, --help and --version, and the exit statuses.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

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
    // Fills the labels and texts read below, in the zone of this process. A caller therefore sets
    // the zone with use_zone() first, to the one that the program was given in TZ.
    refresh_panel(t);
    std::string rows;
    for (int slot = 0; slot < PANEL_SLOT_COUNT; ++slot) {
        std::string label = row_labels[slot];
        // Pads the label to 16 columns, so "Local time" gets six spaces and "Universal time" two.
        // A longer label would be cut off.
        label.resize(16, ' ');
        rows += label + panel_text[slot] + "\n";
    }
    return rows;
}

// The program runs as a child with its own TZ, while the expected rows are computed in this
// process, so a test that compares the two has to set the zone on both sides.
class ProgramTest : public PanelZoneTest {};

TEST_F(ProgramTest, OnceGivesThePanelsNineRows)
{
    const char* zones[] = {ZONE_UTC, ZONE_EASTERN_DST, ZONE_INDIA};
    // They include the last second of a year and the day after 28 February 2100, which is no leap
    // year. In the zones away from universal time, some of these instants fall on another local
    // date.
    const std::time_t instants[] = {utc(1997, 7, 15, 16, 30, 20), utc(1997, 12, 31, 23, 59, 59),
                                    utc(2026, 12, 22, 2, 0, 0), utc(2100, 3, 1, 0, 0, 0)};
    for (const char* zone : zones) {
        for (std::time_t t : instants) {
            SCOPED_TRACE(testing::Message() << zone << " @" << t);
            const term_run run = run_term({"--once", "--at", at_seconds(t)}, {{"TZ", zone}});
            ASSERT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(run.err, "");
            use_zone(zone);
            // The whole output is compared, so the spacing, the order of the rows and the final
            // newline count as well.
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
    // The time was given without an offset and is read in TZ: 23:30 plus five hours is 04:30 on
    // the next day, which here is also the next month and year.
    EXPECT_NE(run.out.find("Universal time  01 Jan 1998 04:30\n"), std::string::npos) << run.out;
}

TEST_F(ProgramTest, AwayFromATerminalItPrintsOnceForTheSystemClock)
{
    timespec before{}, after{};
    // The clock is read before and after the runs, so the instant that the program reports has to
    // lie between the two. Whole seconds are compared with both ends included, since a run may
    // start and end within one second.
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
    // The comma sets the zone first and then yields the rows, which lets expected be const.
    const std::string expected = (use_zone(ZONE_INDIA), panel_rows(solstice));
    // All six name one instant. Those without an offset are read in India's time, where 07:30 less
    // 5:30 is 02:00 universal time; 03:00+01:00 is the same hour, and the half second is dropped.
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
        // Two numbers tell the two refusals apart: 2^64 does not fit and is turned down while
        // being read, whereas 2^63 - 1 is read and then found to be beyond the calendar.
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
        // Scripts that capture standard output get nothing at all on an error, not even a part of
        // the JSON.
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << run.err;
        // The hint stands on a line of its own after the message, so the message has to end with a
        // newline.
        EXPECT_NE(run.err.find("\nTry 'varidiv-term --help' for more information.\n"),
                  std::string::npos);
    }
}

TEST_F(ProgramTest, ASkippedLocalMidnightMeansTheDaysFirstInstant)
{
    // Santiago's clocks went from 00:00 to 01:00 on 6 September 2026, at 04:00 universal time.
    const term_run run = run_term({"--at", "2026-09-06"}, {{"TZ", "America/Santiago"}});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    use_zone("America/Santiago");
    // Midnight at four hours behind universal time and 01:00 at three hours behind are the same
    // instant, 04:00, so the skipped hour leaves only one sensible answer.
    EXPECT_EQ(run.out, panel_rows(utc(2026, 9, 6, 4, 0, 0)));
}

TEST_F(ProgramTest, AZoneThatTheSystemDoesNotKnowIsWarnedOf)
{
    const std::string at = at_seconds(utc(2026, 12, 24, 1, 29, 47));
    // The object but for its zone, which names TZ as given.
    const auto without_zone = [](const std::string& text) {
        // A zone that is not known falls back to universal time but keeps its given name in the
        // output, so only the rest of the two objects can be equal.
        nlohmann::json object = nlohmann::json::parse(text);
        object.erase("zone");
        return object;
    };
    // The reference uses UTC0, which spells out its offset and needs no zone file.
    const nlohmann::json as_utc =
        without_zone(run_term({"--json", "--at", at}, {{"TZ", "UTC0"}}).out);
    // tzset() returns nothing and so cannot tell of a name that it does not find; the program has
    // to notice this by itself. The known ones cover names, a path, a leading colon and rules
    // written out in full, none of which may raise a false warning.
    struct {
        const char* tz;   // nullptr: unset
        bool known;
    } cases[] = {
        {nullptr, true},
        {"", true},
        {"Europe/Berlin", true},
        {":Europe/Berlin", true},
        {"/usr/share/zoneinfo/Asia/Tokyo", true},
        {"UTC", true},
        {"UTC0", true},
        {"EST5EDT", true},
        {"CET-1CEST,M3.5.0,M10.5.0/3", true},
        {"<+0330>-3:30", true},
        {"Foo/Bar", false},
        {"Europe/Berln", false},
        {":/x", false},
        {"America", false},   // a folder of zones, not a zone
        {"Mars", false},
        {"\x1b]0;owned\x07", false},
    };
    for (const auto& c : cases) {
        // An unset TZ is a null pointer here, which must not be printed as a string.
        SCOPED_TRACE(c.tz == nullptr ? "(unset)" : c.tz);
        const term_run run = run_term({"--json", "--at", at}, {{"TZ", c.tz}});
        // An unknown zone is only a warning: the status stays 0 and the output is still complete.
        ASSERT_EQ(run.status, 0) << run.err;
        if (c.known) {
            EXPECT_EQ(run.err, "");
            continue;
        }
        EXPECT_NE(run.err.find("unknown time zone, showing UTC\n"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << "the name is quoted escaped";
        EXPECT_EQ(without_zone(run.out), as_utc) << "the output is that of universal time";
    }
    const term_run named = run_term({"--once", "--at", at}, {{"TZ", "Foo/Bar"}});
    // Compared in full, so the warning is this one line, without the hint about --help that errors
    // carry.
    EXPECT_EQ(named.err, "varidiv-term: TZ='Foo/Bar': unknown time zone, showing UTC\n");
}

TEST_F(ProgramTest, MessagesShowTheUsersInputEscaped)
{
    struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--at", "\x1b]0;owned\x07"}, "varidiv-term: --at: cannot read '\\e]0;owned\\x07': "},
        {{"--at", "2026-12-22\x9b"}, "varidiv-term: --at: cannot read '2026-12-22\\x9b': "},
        {{"--\x1b[2J"}, "varidiv-term: unknown option '--\\e[2J'"},
        {{"--format", "{\x1b[2J}"}, "varidiv-term: --format: unknown field {\\e[2J}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const term_run run = run_term(c.args, {{"TZ", ZONE_UTC}});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << run.err;
        for (char ch : run.err) {
            const unsigned char byte = static_cast<unsigned char>(ch);
            // Every byte of the message has to be printable ASCII or a newline, so input quoted
            // anywhere in it, not only at its start, has to be escaped.
            EXPECT_TRUE(byte == '\n' || (byte >= 0x20 && byte < 0x7f)) << run.err;
        }
    }
}

TEST_F(ProgramTest, JqReadsThePhaseName)
{
    // TZ is set for varidiv-term alone. In Berlin's winter time, 03:00 is 02:00 universal time.
    // The option -r makes jq print the name without its quotes.
    const std::string command = std::string("TZ=Europe/Berlin '") + VARIDIV_TERM_BINARY +
        "' --json --at 2026-12-22T03:00 | jq -r .phase_name";
    std::FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char line[128] = "";
    // The answer is kept until pclose() has run, so that the pipe is closed before the assertion
    // can leave the test. The status is that of jq, the last command of the pipeline.
    const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
    EXPECT_EQ(pclose(pipe), 0);
    ASSERT_TRUE(read);
    EXPECT_STREQ(line, "Waxing gibbous\n");
}

TEST_F(ProgramTest, TheCalendarsFirstAndLastYearsWork)
{
    // 0000-03-01, 0001-01-01 and 1470000-01-01 00:00:00 universal time.
    for (const char* at : {"0000-03-01T00:00:00Z", "@-62135596800", "@46326552220800"}) {
        SCOPED_TRACE(at);
        // The last of the three lies 60 days, 31 and 29, before @46326557404800, the first instant
        // refused in BadInputIsStatusTwoWithAMessageAndNoOutput.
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
        // Looks anywhere in the text, so the help may be reordered or reworded as long as each of
        // these still appears.
        EXPECT_NE(run.out.find(word), std::string::npos) << word;
    }
    EXPECT_EQ(run_term({"-h"}).out, run.out);
}

// An 80-column terminal shows every line of the help whole, without a wrap inside a word.
TEST_F(ProgramTest, HelpFitsEightyColumns)
{
    const term_run run = run_term({"--help"}, {{"LC_ALL", "C.UTF-8"}});
    ASSERT_EQ(run.status, 0);
    std::size_t start = 0;
    while (start < run.out.size()) {
        std::size_t end = run.out.find('\n', start);
        // Has to end the test: with no newline found, end + 1 wraps round to 0 and the loop would
        // start over for ever.
        ASSERT_NE(end, std::string::npos) << "the help ends with a newline";
        const std::string line = run.out.substr(start, end - start);
        // Characters, not bytes: a UTF-8 continuation byte starts none.
        const auto columns =
            std::count_if(line.begin(), line.end(), [](char c) { return (c & 0xC0) != 0x80; });
        // A character of three bytes in UTF-8 counts once, through its first byte; this takes each
        // character to be one column wide.
        EXPECT_LE(columns, 80) << line;
        start = end + 1;
    }
}

// Started with standard input or error closed, the program opens them on /dev/null before
// anything else: --follow's timer, and a warning of an unknown zone, land on none of them.
TEST_F(ProgramTest, ClosedStandardDescriptorsAreOpenedOnDevNull)
{
    // Descriptor 1 is not among them, because the test reads the program's output through it.
    const std::vector<std::vector<int>> closed_sets = {{2}, {0}, {0, 2}};
    for (const std::vector<int>& closed : closed_sets) {
        SCOPED_TRACE(testing::PrintToString(closed));
        int out[2];
        ASSERT_EQ(pipe(out), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child carries out these actions in the order they are added. The write end has to
        // become descriptor 1 before it is closed, and the descriptors under test are closed last.
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addclose(&actions, out[1]);
        for (int fd : closed) {
            posix_spawn_file_actions_addclose(&actions, fd);
        }
        // Started by hand, because --follow keeps running and its descriptors have to be looked at
        // while it does. The misspelt zone makes the program write a warning to descriptor 2, one
        // of those closed.
        std::vector<std::string> args = {VARIDIV_TERM_BINARY, "--follow", "--json"};
        std::vector<std::string> environment = child_environment({{"TZ", "Europe/Berln"}});
        std::vector<char*> argv = c_strings(args);
        std::vector<char*> envp = c_strings(environment);
        pid_t child = -1;
        // posix_spawn() returns the error number itself, not -1, so success is 0.
        ASSERT_EQ(posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
        // With the write end still open here, read() below would wait for ever if the child died
        // before writing; closed, it reports the end of the output.
        close(out[1]);

        // The first line is written once the timer and everything else are open.
        std::string line;
        char c;
        // Reads byte by byte up to the first newline only, since the program goes on running. If
        // the output ends early, the line stays incomplete and the parser below throws.
        while (read(out[0], &c, 1) == 1 && c != '\n') {
            line += c;
        }
        // Shows that the unknown zone was met and the warning's path taken before the descriptors
        // are looked at.
        EXPECT_EQ(nlohmann::json::parse(line).at("zone").at("abbreviation"), "UTC");
        for (int fd : closed) {
            char target[256] = "";
            const std::string link = "/proc/" + std::to_string(child) + "/fd/" + std::to_string(fd);
            // readlink() adds no terminating null, so the length it returns is used. A failure
            // returns -1 and leaves an empty text, which fails the comparison.
            const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
            EXPECT_EQ(std::string(target, n > 0 ? static_cast<std::size_t>(n) : 0), "/dev/null")
                << "descriptor " << fd;
        }
        // The program does not end by itself under --follow, so it is stopped and then waited for,
        // which leaves no zombie behind for the next round.
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
        close(out[0]);
    }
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
        // On Linux every write to /dev/full fails for lack of space. The status is 1, which
        // scripts can tell from the 2 of a bad command line, and standard error is still captured
        // to check the message.
        const term_run run = run_term(args, {}, "/dev/full");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err.rfind("varidiv-term: cannot write the output: ", 0), 0u) << run.err;
    }
}

}   // namespace
