// SPDX-License-Identifier: MIT
// varidiv-term --phases as a program: every principal phase once, in order, at the panel's own
// instants, in four zones; the lines, the twelve months, --count and --until; and the bad input
// of the look ahead.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "civil_time.h"
#include "panel/panel.h"
#include "panel/phase_name.h"
#include "panel_zone.h"
#include "reference_phases.h"
#include "term/output/iso_time.h"
#include "term_process.h"

namespace {

// Runs the program as a child through run_term and checks its exit status, output and error text
// against values worked out in the test process. panel_phases supplies the expected instants by
// sampling compute_panel_values, so the program is held to the panel's own numbers, and a
// reference table checks those numbers independently. Tests that format local times must call
// use_zone with the child's TZ first, because the comparison text is made in this process. A
// phase's kind is the panel's index into phase_times, and it also indexes the three name tables
// here, so their order must follow those constants.
const char* const NAMES[4] = {"New moon", "First quarter", "Full moon", "Last quarter"};
const char* const CLASSES[4] = {"new-moon", "first-quarter", "full-moon", "last-quarter"};
const char* const GLYPHS[4] = {"\U0001F311", "\U0001F313", "\U0001F315", "\U0001F317"};

// The principal phases of the panel's lunations over [from, until), found by asking the panel
// twice a day: (instant, lunation_phase) in order.
std::vector<std::pair<std::time_t, int>> panel_phases(std::time_t from, std::time_t until)
{
    // The twice-daily samples find the same lunation many times; the set keeps each pair once and
    // sorts by instant, which gives the order the callers compare by index.
    std::set<std::pair<std::time_t, int>> found;
    // A lunation lasts about 29.5 days, so 40 days on either side also samples the lunations that
    // straddle an edge of the range. The 43200 seconds are half a day, far shorter than a
    // lunation, so none is stepped over.
    for (std::time_t t = from - 40 * 86400; t < until + 40 * 86400; t += 43200) {
        panel_values values;
        compute_panel_values(t, &values);
        // The next new moon is left out on purpose: it is the last new moon of the following
        // lunation, and under a second kind the set would hold it twice.
        for (int k = PHASE_LAST_NEW_MOON; k <= PHASE_LAST_QUARTER; ++k) {
            if (values.phase_times[k] >= from && values.phase_times[k] < until) {
                found.insert({values.phase_times[k], k});
            }
        }
    }
    return {found.begin(), found.end()};
}

// Adds nothing to the base fixture; the separate name gives these tests a suite of their own.
class LookAheadTest : public PanelZoneTest {};

TEST_F(LookAheadTest, PhasesJsonGivesEveryPhaseOf1970To2039AtThePanelsInstant)
{
    const std::time_t from = utc(1970, 1, 1), until = utc(2040, 1, 1);
    const std::vector<std::pair<std::time_t, int>> expected = panel_phases(from, until);
    // 70 years are 25567 days; at about 29.53 days a lunation and four phases in each, that makes
    // about 3463. The fixed count keeps the test from passing on a list that is wrongly short on
    // both sides.
    ASSERT_EQ(expected.size(), 3463U);

    std::vector<reference_phase> reference;
    std::string error;
    ASSERT_TRUE(read_reference_phases(std::string(VARIDIV_TEST_DATA) + "/moon_phases_1970_2040.tsv",
                                      &reference, &error))
        << error;
    // Compares as text, which works because the year comes first: "2040" sorts before any longer
    // string that begins with it, so entries from 2040 on go and those of 2039 stay. The table
    // then covers the same half-open range as the expected list.
    reference.erase(std::remove_if(reference.begin(), reference.end(),
                                   [](const reference_phase& r) { return r.utc >= "2040"; }),
                    reference.end());
    ASSERT_EQ(reference.size(), expected.size());

    const char* zones[] = {ZONE_UTC, ZONE_EASTERN_DST, ZONE_INDIA, "Australia/Lord_Howe"};
    for (const char* zone : zones) {
        SCOPED_TRACE(zone);
        const term_run run =
            run_term({"--phases", "--json", "--at", at_seconds(from), "--until", at_seconds(until)},
                     {{"TZ", zone}});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        const nlohmann::json phases = nlohmann::json::parse(run.out);
        ASSERT_TRUE(phases.is_array());
        ASSERT_EQ(phases.size(), expected.size());
        // The child had its zone through TZ; this process needs the same one before
        // format_iso_local is called below.
        use_zone(zone);
        for (std::size_t i = 0; i < phases.size(); ++i) {
            const nlohmann::json& p = phases[i];
            const std::time_t t = p["unix"].get<std::time_t>();
            const int kind = expected[i].second;
            SCOPED_TRACE(p.dump());
            // An assertion that stops the test, since one missing or extra phase would shift every
            // later index and bury the cause in failures.
            ASSERT_EQ(t, expected[i].first);
            // The panel at that instant shows it among its lunation's instants, in its place.
            panel_values values;
            compute_panel_values(t, &values);
            // At the exact instant of a new moon one lunation ends and another begins, so the
            // panel may show it as either the last or the next new moon; both count as agreement.
            EXPECT_TRUE(
                values.phase_times[kind] == t ||
                (kind == PHASE_LAST_NEW_MOON && values.phase_times[PHASE_NEXT_NEW_MOON] == t));
            char utc_text[ISO_TIME_SIZE], local_text[ISO_TIME_SIZE];
            format_iso_utc(t, utc_text);
            format_iso_local(t, local_text);
            EXPECT_EQ(p["utc"], utc_text);
            EXPECT_EQ(p["local"], local_text);
            EXPECT_EQ(p["phase_name"], NAMES[kind]);
            EXPECT_EQ(p["phase_class"], CLASSES[kind]);
            EXPECT_EQ(p["phase_glyph"], GLYPHS[kind]);
            // Six keys are the whole object: unix, utc, local and the three phase fields. A key
            // added to the output fails here until the test learns of it.
            EXPECT_EQ(p.size(), 6U);
            // Beside a precise ephemeris: the same phase, within four minutes.
            EXPECT_EQ(reference[i].kind, kind);
            // 2440587.5 is the Julian date of the Unix epoch, so the difference is in days since
            // 1970 and the product in seconds: a Julian date of 2440588.5 gives 86400.
            EXPECT_NEAR(static_cast<double>(t), (reference[i].julian - 2440587.5) * 86400.0, 240.0);
        }
    }
}

// The lines give the same phases in the panel's stamp form, with the weekday, aligned.
TEST_F(LookAheadTest, PhasesLinesAreThePanelsStampsOfTheJsonInstants)
{
    const char* zones[] = {ZONE_EASTERN_DST, ZONE_INDIA};
    for (const char* zone : zones) {
        SCOPED_TRACE(zone);
        // Nine phases are more than two lunations, so every kind and its mark turns up at least
        // twice.
        const std::vector<std::string> args = {"--phases", "--count", "9", "--at",
                                               "1997-03-01T00:00:00Z"};
        const term_run lines = run_term(args, {{"TZ", zone}, {"LC_ALL", "C.UTF-8"}});
        std::vector<std::string> json_args = args;
        json_args.push_back("--json");
        const term_run json = run_term(json_args, {{"TZ", zone}});
        ASSERT_EQ(lines.status, 0) << lines.err;
        ASSERT_EQ(json.status, 0) << json.err;
        const nlohmann::json phases = nlohmann::json::parse(json.out);
        ASSERT_EQ(phases.size(), 9U);
        use_zone(zone);
        std::string expected;
        for (const nlohmann::json& p : phases) {
            const std::time_t t = p["unix"].get<std::time_t>();
            std::tm local;
            localtime_r(&t, &local);
            const char* weekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
            // tm_wday counts from Sunday as 0, which sets the order of the array above. The whole
            // output is compared, so spacing and the final newline matter too.
            expected += std::string(weekdays[local.tm_wday]) + " " + format_stamp(t) + "  " +
                p["phase_glyph"].get<std::string>() + " " + p["phase_name"].get<std::string>() +
                "\n";
        }
        EXPECT_EQ(lines.out, expected);
    }
    // Under the C locale the marks are letters of the phases' shapes.
    const term_run ascii = run_term({"--phases", "--count", "4", "--at", "2027-01-01T00:00Z"},
                                    {{"LC_ALL", "C"}, {"TZ", ZONE_UTC}});
    EXPECT_EQ(ascii.out,
              "Thu 07 Jan 2027 20:25  N New moon\n"
              "Fri 15 Jan 2027 20:34  D First quarter\n"
              "Fri 22 Jan 2027 12:18  O Full moon\n"
              "Fri 29 Jan 2027 10:56  C Last quarter\n");
    // Seen from the south the quarters are lit on the opposite side, so D and C change places
    // while the names stay with their instants.
    const term_run south =
        run_term({"--phases", "--count", "4", "--south", "--at", "2027-01-01T00:00Z"},
                 {{"LC_ALL", "C"}, {"TZ", ZONE_UTC}});
    EXPECT_NE(south.out.find("C First quarter\n"), std::string::npos) << south.out;
    EXPECT_NE(south.out.find("D Last quarter\n"), std::string::npos) << south.out;
}

// Twelve months by default: from the start, up to the same local time a year later; --until
// ends the range before its instant; the stamps stay aligned where the years grow a digit.
TEST_F(LookAheadTest, RangesRunTwelveMonthsOrToUntil)
{
    use_zone(ZONE_EASTERN_DST);
    // 10:00 UTC is 05:00 EST. The year that follows contains 29 February 2028, so it has 366 days,
    // and a range of a fixed 365 days would end a day early.
    const std::time_t start = utc(2027, 3, 4, 10, 0, 0);
    const term_run year =
        run_term({"--phases", "--json", "--at", at_seconds(start)}, {{"TZ", ZONE_EASTERN_DST}});
    ASSERT_EQ(year.status, 0) << year.err;
    const nlohmann::json phases = nlohmann::json::parse(year.out);
    const std::vector<std::pair<std::time_t, int>> expected =
        panel_phases(start, utc(2028, 3, 4, 10, 0, 0));   // the same local time, EST both
    ASSERT_EQ(phases.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(phases[i]["unix"].get<std::time_t>(), expected[i].first);
    }

    // The third phase from the start serves as the boundary. With --until exactly on it only the
    // two before it are listed; one second later it is included, which makes three.
    const std::time_t full_moon = expected[2].first;
    const term_run until = run_term(
        {"--phases", "--json", "--at", at_seconds(start), "--until", at_seconds(full_moon)});
    EXPECT_EQ(nlohmann::json::parse(until.out).size(), 2U);
    const term_run through = run_term(
        {"--phases", "--json", "--at", at_seconds(start), "--until", at_seconds(full_moon + 1)});
    EXPECT_EQ(nlohmann::json::parse(through.out).size(), 3U);

    // Sixteen phases take about 118 days, and from 1 October only 92 are left in the year 9999, so
    // the list has stamps with four-digit and five-digit years.
    const term_run wide = run_term({"--phases", "--count", "16", "--at", "9999-10-01T00:00Z"},
                                   {{"TZ", ZONE_UTC}, {"LC_ALL", "C"}});
    ASSERT_EQ(wide.status, 0) << wide.err;
    std::size_t mark_column = std::string::npos;
    std::size_t line_start = 0;
    for (std::size_t end; (end = wide.out.find('\n', line_start)) != std::string::npos;
         line_start = end + 1) {
        const std::string line = wide.out.substr(line_start, end - line_start);
        // The last double space of a line stands just before the mark, as the phase names have
        // single spaces only. Under the C locale the marks are plain letters, so byte offsets
        // serve as columns.
        const std::size_t column = line.rfind("  ") + 2;
        if (mark_column == std::string::npos) {
            mark_column = column;
        }
        EXPECT_EQ(column, mark_column) << line;
    }
    // Proves that the list did reach the longer year; without it the alignment check could pass on
    // four-digit years alone.
    EXPECT_NE(wide.out.find(" 10000 "), std::string::npos) << wide.out;
}

// One command line that must be refused, with the text that its error output must contain.
struct bad_input {
    std::vector<std::string> args;
    const char* message;   // a part of the message
};

TEST_F(LookAheadTest, BadInputIsRefusedWithExitStatusTwo)
{
    // Some rows fail by their range rather than their start. 1970 to 2200 holds about 11400
    // phases, over the limit of 10000. @46326557000000 is still some 4.7 days inside the domain,
    // and 9999-06-01 is in a permitted year, but the default twelve months run past the end. Also,
    // "-3" is a value after --count but the option --three after --phases, and a message about two
    // options need not name them in the order typed.
    const bad_input cases[] = {
        {{"--phases", "--count", "0"}, "'0' is not a number of phases from 1 to 10000"},
        {{"--phases", "--count", "10001"}, "from 1 to 10000"},
        {{"--ics", "--count", "-3"}, "from 1 to 10000"},
        {{"--phases", "--count", "12x"}, "from 1 to 10000"},
        {{"--phases", "--at", "2027-01-01", "--until", "2026-12-31"},
         "the range ends before it starts"},
        {{"--phases", "--at", "2027-01-01", "--until", "2027-01-01"},
         "the range ends where it starts"},
        {{"--phases", "--until", "2027-02-30"}, "--until: cannot read '2027-02-30'"},
        {{"--ics", "--at", "1970-01-01", "--until", "2200-01-01"},
         "the range holds more than 10000 phases"},
        {{"--calendar", "2027-13"}, "there is no month 13"},
        {{"--calendar", "2027-00"}, "there is no month 00"},
        {{"--calendar=2027-1"}, "the month must read YYYY-MM"},
        {{"--calendar", "0000-02"}, "before the theory's domain, which begins at 0000-03-01"},
        {{"--phases", "--at", "@46326557000000"},
         "past the end of the theory's domain, which ends at +1470000-03-01T00:00:00Z"},
        {{"--phases", "--at", "@-62200000000"},
         "before the theory's domain, which begins at 0000-03-01T00:00:00Z"},
        {{"--ics", "--at", "9999-06-01"}, "an iCalendar file holds the years 1 to 9999"},
        {{"--phases", "--calendar"}, "--phases and --calendar cannot be given together"},
        {{"--ics", "--phases"}, "--ics and --phases cannot be given together"},
        {{"--calendar", "--json"}, "--calendar and --json cannot be given together"},
        {{"--ics", "--json"}, "--ics and --json cannot be given together"},
        {{"--phases", "--format", "{percent}"}, "--phases and --format cannot be given together"},
        {{"--phases", "--waybar"}, "--phases and --waybar cannot be given together"},
        {{"--i3blocks", "--calendar"}, "--calendar and --i3blocks cannot be given together"},
        {{"--phases", "--json", "--follow"}, "--phases and --follow cannot be given together"},
        {{"--count", "3"}, "--count needs --phases or --ics"},
        {{"--calendar", "--until", "2030-01-01"}, "--until needs --phases or --ics"},
        {{"--phases", "--count", "3", "--until", "2030-01-01"},
         "--count and --until cannot be given together"},
        {{"--phases", "-3"}, "-3 (--three) needs --calendar"},
        {{"--monday"}, "--monday needs --calendar"},
    };
    for (const bad_input& c : cases) {
        std::string shown;
        for (const std::string& a : c.args) {
            shown += a + " ";
        }
        SCOPED_TRACE(shown);
        const term_run run = run_term(c.args, {{"TZ", ZONE_UTC}});
        EXPECT_EQ(run.status, 2);
        // Nothing may reach standard output on a refusal, so a caller that captures it never takes
        // an error or a partial list for data.
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // rfind with position 0 matches only at the very start, so the program's name must open
        // the error output.
        EXPECT_EQ(run.err.rfind("varidiv-term: ", 0), 0U) << run.err;
    }
}

}   // namespace
