// SPDX-License-Identifier: MIT
// --follow: under a fast clock a line at start and one a minute, one wake for each, a line at
// once when the clock is set back; the end when the reader goes; and the real binary as a status
// bar runs it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "fast_clock.h"
#include "panel_zone.h"
#include "term/output/follow_loop.h"
#include "term/command/options.h"
#include "term/clock/wall_clock.h"
#include "term_process.h"

namespace {

using nlohmann::json;

term_options json_follow()
{
    term_options options{};
    options.shape = SHAPE_JSON;
    options.once = true;
    options.follow = true;
    return options;
}

// The instants of the lines that run_follow wrote under clock, by their JSON.
std::vector<std::time_t> follow_instants(fast_clock* clock, int* status)
{
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    *status = run_follow(json_follow(), out, err, {fast_now, fast_wait, clock});
    EXPECT_EQ(std::ftell(err), 0) << "nothing on standard error";
    std::rewind(out);
    std::vector<std::time_t> instants;
    char line[8192];
    while (std::fgets(line, sizeof line, out) != nullptr) {
        instants.push_back(json::parse(line).at("instant").at("unix").get<std::time_t>());
    }
    std::fclose(out);
    std::fclose(err);
    return instants;
}

class FollowTest : public PanelZoneTest {};

TEST_F(FollowTest, ALineAtStartAndOneSecondIntoEachMinuteOneWakeEach)
{
    // Zones with a daylight-saving change in the hours followed, and one half an hour off.
    const struct {
        const char* zone;
        std::time_t start;
    } cases[] = {
        {"UTC0", utc(2026, 12, 22, 2, 0, 30)},
        {"Europe/Berlin", utc(2026, 10, 25, 0, 17, 59)},        // 03:00 back to 02:00 at 01:00 UTC
        {"America/New_York", utc(2026, 3, 8, 6, 30, 0)},        // 02:00 on to 03:00 at 07:00 UTC
        {"Asia/Kolkata", utc(2026, 12, 22, 2, 0, 0)},           // a refresh due at its very start
        {"Australia/Lord_Howe", utc(2026, 10, 3, 14, 45, 1)},   // half an hour on at 15:30 UTC
    };
    const int hours = 3;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        use_zone(c.zone);
        fast_clock clock{c.start, 0, hours * 60};
        int status = -1;
        const std::vector<std::time_t> instants = follow_instants(&clock, &status);
        EXPECT_EQ(status, 0) << "a closed output ends it quietly";
        ASSERT_EQ(instants.size(), static_cast<std::size_t>(hours * 60 + 1));
        EXPECT_EQ(clock.wakes, hours * 60) << "one wake a line";
        EXPECT_EQ(instants[0], c.start);
        const std::time_t first_minute = c.start - c.start % 60;
        for (std::size_t k = 1; k < instants.size(); ++k) {
            EXPECT_EQ(instants[k], first_minute + 60 * static_cast<std::time_t>(k) + 1)
                << "line " << k;
        }
    }
}

// A line stands for a minute: the waybar tooltip's local time, and every other local-time text of
// a line, has no seconds that would stand still.
TEST_F(FollowTest, EachLinesLocalTimeIsToTheMinute)
{
    use_zone("Europe/Berlin");
    const std::time_t start = utc(2026, 12, 22, 2, 0, 30);
    const struct {
        output_shape shape;
        const char* format;
        const char* first;   // what the first line holds
        const char* second;
    } cases[] = {
        {SHAPE_JSON, nullptr, "\"local_time\":\"22 Dec 2026 03:00\"",
         "\"local_time\":\"22 Dec 2026 03:01\""},
        {SHAPE_WAYBAR, nullptr, "Local time      22 Dec 2026 03:00\\n",
         "Local time      22 Dec 2026 03:01\\n"},
        {SHAPE_FORMAT, "{local_time}", "22 Dec 2026 03:00\n", "22 Dec 2026 03:01\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        term_options options = json_follow();
        options.shape = c.shape;
        options.format = c.format;
        fast_clock clock{start, 0, 1};
        std::FILE* out = std::tmpfile();
        EXPECT_EQ(run_follow(options, out, stderr, {fast_now, fast_wait, &clock}), 0);
        std::rewind(out);
        char first[8192] = "", second[8192] = "";
        ASSERT_NE(std::fgets(first, sizeof first, out), nullptr);
        ASSERT_NE(std::fgets(second, sizeof second, out), nullptr);
        std::fclose(out);
        EXPECT_NE(std::string(first).find(c.first), std::string::npos) << first;
        EXPECT_NE(std::string(second).find(c.second), std::string::npos) << second;
    }
}

TEST_F(FollowTest, AClockSetBackGivesALineAtOnceAndOneSetForwardWithinTheMinuteNone)
{
    use_zone("Europe/Berlin");
    const std::time_t start = utc(2026, 12, 22, 2, 0, 30);
    {
        // Set back an hour at the fifth wake: that wake's line is for the time set.
        fast_clock clock{start, 0, 10, 4, start - 3600};
        int status = -1;
        const std::vector<std::time_t> instants = follow_instants(&clock, &status);
        ASSERT_EQ(instants.size(), 11u);
        EXPECT_EQ(instants[4], start - 30 + 4 * 60 + 1);
        EXPECT_EQ(instants[5], start - 3600);
        EXPECT_EQ(instants[6], start - 3600 - 30 + 61);
    }
    {
        // Woken at the third wake by a clock set on within the minute: no line for it.
        fast_clock clock{start, 0, 10, 2, start - 30 + 2 * 60 + 20};
        int status = -1;
        const std::vector<std::time_t> instants = follow_instants(&clock, &status);
        ASSERT_EQ(instants.size(), 10u);
        EXPECT_EQ(instants[2], start - 30 + 2 * 60 + 1);
        EXPECT_EQ(instants[3], start - 30 + 3 * 60 + 1);
    }
}

TEST_F(FollowTest, AReaderThatGoesAwayEndsItQuietly)
{
    use_zone("UTC0");
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    close(ends[0]);
    std::FILE* out = fdopen(ends[1], "w");
    std::FILE* err = std::tmpfile();
    fast_clock clock{utc(2026, 12, 22, 2, 0, 30), 0, 1000};
    EXPECT_EQ(run_follow(json_follow(), out, err, {fast_now, fast_wait, &clock}), 0);
    EXPECT_EQ(clock.wakes, 0) << "ended at the first line";
    EXPECT_EQ(std::ftell(err), 0);
    std::fclose(out);
    std::fclose(err);
}

TEST(FollowClock, WakesOnceAtTheTimeAskedForOrWhenTheOutputCloses)
{
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    int output_fd = ends[1];
    const follow_clock clock = system_follow_clock(&output_fd);
    const std::time_t wake_at = read_wall_clock() + 2;
    EXPECT_EQ(clock.wait_until(clock.context, wake_at), FOLLOW_TIME);
    EXPECT_GE(clock.now(clock.context), wake_at);
    EXPECT_LE(clock.now(clock.context), wake_at + 1);

    close(ends[0]);
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(clock.wait_until(clock.context, read_wall_clock() + 60), FOLLOW_OUTPUT_CLOSED);
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
    close(ends[1]);
}

// The binary with --follow on a pipe: its first line, then the pipe closed by the reader.
struct followed {
    std::string first_line;
    int status = -1;
    std::string err;
};

followed follow_binary(std::vector<std::string> args)
{
    int out_pipe[2], err_pipe[2];
    followed result;
    const pid_t child = start_term(std::move(args), {{"TZ", "Europe/Berlin"}}, out_pipe, err_pipe);
    if (child < 0) {
        return result;
    }
    char c;
    while (read(out_pipe[0], &c, 1) == 1 && c != '\n') {
        result.first_line += c;
    }
    close(out_pipe[0]);   // the status bar goes away
    pollfd done{err_pipe[0], POLLIN, 0};
    char buffer[512];
    while (poll(&done, 1, 10000) == 1) {
        const ssize_t n = read(err_pipe[0], buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        result.err.append(buffer, static_cast<std::size_t>(n));
    }
    close(err_pipe[0]);
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == 0) {
        kill(child, SIGKILL);   // still running after its output closed
        waitpid(child, &status, 0);
    }
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

TEST(FollowProgram, RunsAsAStatusBarsScriptAndEndsWhenItsReaderDoes)
{
    const followed waybar = follow_binary({"--waybar", "--follow"});
    EXPECT_EQ(waybar.status, 0);
    EXPECT_EQ(waybar.err, "");
    const json line = json::parse(waybar.first_line);
    EXPECT_EQ(line.size(), 4u);
    EXPECT_TRUE(line.at("class").is_string());

    const followed format = follow_binary({"--follow", "--format", "{phase_glyph} {percent}%"});
    EXPECT_EQ(format.status, 0);
    EXPECT_EQ(format.err, "");
    EXPECT_NE(format.first_line.find('%'), std::string::npos) << format.first_line;
}

}   // namespace
