// SPDX-License-Identifier: MIT
// varidiv-term --ics as calendar programs read it: libical and Python's icalendar parse a year of
// it into the phases of --phases --json, khal imports it and lists them at their local times, and
// a second export of an overlapping range names the same phases with the same UIDs.
#include <gtest/gtest.h>
#include <libical/ical.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "term_process.h"

namespace {

// Runs the real binary to export moon phases as a calendar and checks the export through three
// independent readers. The fixture writes each year's export to a temporary directory and returns
// the program's JSON list for the same start, which serves as the reference. libical and a Python
// script each turn the calendar into comparable events, while khal imports two overlapping files
// and lists them back. Phases are matched between sources by their start in unix seconds, and
// their UIDs must stay the same from one export to another.
const char* const ZONE = "Europe/Berlin";

// What the tests compare of an event; the strings are copies, so they outlive the libical tree
// they were read from.
struct phase_event {
    std::string uid, summary;
    long long start = 0;   // unix seconds
};

// Gives each test its own directory for the exports and for khal's configuration, calendar and
// database, removed with all its contents afterwards.
class IcsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X's, so the pattern has to be a writable array.
        char pattern[] = "/tmp/varidiv-ics-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // The export from at for twelve months, in a file of dir, and --phases --json of the same.
    std::string export_year(const std::string& at, nlohmann::json* phases)
    {
        // Both runs get the same start and zone, so event i of the calendar can be compared with
        // entry i of the JSON.
        const term_run ics = run_term({"--ics", "--at", at}, {{"TZ", ZONE}});
        EXPECT_EQ(ics.status, 0) << ics.err;
        EXPECT_EQ(ics.err, "");
        const term_run json = run_term({"--phases", "--json", "--at", at}, {{"TZ", ZONE}});
        *phases = nlohmann::json::parse(json.out);
        const std::string path = dir + "/" + at + ".ics";
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before another program opens its path.
        std::ofstream(path) << ics.out;
        return path;
    }

    std::string dir;
};

// libical's own reading of the file: each event's properties, no error noted by the parser.
std::vector<phase_event> libical_events(const std::string& text)
{
    std::vector<phase_event> events;
    icalcomponent* calendar = icalparser_parse_string(text.c_str());
    EXPECT_NE(calendar, nullptr);
    // An empty list makes the callers fail on their counts instead of walking a null tree.
    if (calendar == nullptr) {
        return events;
    }
    EXPECT_EQ(icalcomponent_isa(calendar), ICAL_VCALENDAR_COMPONENT);
    // libical keeps going past what it cannot parse and records it as error properties in the
    // tree, so a non-null result alone doesn't prove a well-formed file.
    EXPECT_EQ(icalcomponent_count_errors(calendar), 0);
    EXPECT_STREQ(
        icalproperty_get_version(icalcomponent_get_first_property(calendar, ICAL_VERSION_PROPERTY)),
        "2.0");
    EXPECT_NE(icalcomponent_get_first_property(calendar, ICAL_PRODID_PROPERTY), nullptr);
    // The calendar itself holds the position of this walk; the property lookups below use the
    // event's own, so they don't disturb it.
    for (icalcomponent* e = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
         e != nullptr; e = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        phase_event event;
        event.uid = icalcomponent_get_uid(e);
        event.summary = icalcomponent_get_summary(e);
        const icaltimetype start = icalcomponent_get_dtstart(e);
        EXPECT_TRUE(icaltime_is_utc(start)) << event.uid;
        // The conversion takes the fields as they stand, without applying a zone, so the number is
        // a true unix time only for a start in UTC, as checked above.
        event.start = static_cast<long long>(icaltime_as_timet(start));
        const icalproperty* duration = icalcomponent_get_first_property(e, ICAL_DURATION_PROPERTY);
        EXPECT_NE(duration, nullptr) << event.uid;
        if (duration != nullptr) {
            EXPECT_EQ(icaldurationtype_as_int(icalproperty_get_duration(duration)), 0);
        }
        // iCalendar allows an event DTEND or DURATION but not both, and the zero length is given
        // by DURATION.
        EXPECT_EQ(icalcomponent_get_first_property(e, ICAL_DTEND_PROPERTY), nullptr);
        const icalproperty* transp = icalcomponent_get_first_property(e, ICAL_TRANSP_PROPERTY);
        EXPECT_TRUE(transp != nullptr && icalproperty_get_transp(transp) == ICAL_TRANSP_TRANSPARENT)
            << event.uid;
        const icalproperty* categories =
            icalcomponent_get_first_property(e, ICAL_CATEGORIES_PROPERTY);
        EXPECT_TRUE(categories != nullptr &&
                    std::string(icalproperty_get_categories(categories)) == "Moon phase")
            << event.uid;
        EXPECT_TRUE(icaltime_is_utc(icalcomponent_get_dtstamp(e))) << event.uid;
        events.push_back(event);
    }
    // Frees the events and properties with the calendar; no pointer taken from it may be used
    // after this.
    icalcomponent_free(calendar);
    return events;
}

// Python's icalendar's reading of the file: UID, start, summary, duration, transparency and
// categories of each event, a line each.
std::string python_events(const std::string& path)
{
    // Prints the fields in the order in which the test builds its expected lines. A failed assert
    // ends the script with a traceback, which the redirected standard error brings into the
    // compared text.
    const std::string script =
        "import sys, icalendar\n"
        "c = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())\n"
        "assert c['VERSION'] == '2.0' and 'PRODID' in c\n"
        "for e in c.walk('VEVENT'):\n"
        "    start = e['DTSTART'].dt\n"
        "    assert start.utcoffset().total_seconds() == 0\n"
        "    assert 'DTSTAMP' in e\n"
        "    print(e['UID'], int(start.timestamp()), e['SUMMARY'],\n"
        "          int(e['DURATION'].dt.total_seconds()), e['TRANSP'],\n"
        "          ','.join(str(c) for c in e['CATEGORIES'].cats), sep='|')\n";
    // The quoted heredoc mark keeps the shell from expanding anything in the script, and the
    // double quotes pass it as one argument, so path arrives as sys.argv[1].
    return command_output("/usr/bin/python3 -c \"$(cat <<'PY'\n" + script + "PY\n)\" " + path +
                          " 2>&1");
}

TEST_F(IcsTest, AYearParsesWithLibicalAndPythonIntoThePhases)
{
    nlohmann::json phases;
    const std::string path = export_year("2027-01-01", &phases);
    std::ifstream file(path);
    const std::string text((std::istreambuf_iterator<char>(file)), {});
    // A year has about 12.4 lunations of four phases, some 49 in all; the floor keeps a nearly
    // empty export from passing the loop below.
    ASSERT_GT(phases.size(), 45U);

    const std::vector<phase_event> events = libical_events(text);
    // Has to stop the test on a mismatch, since the loop indexes both lists with the same i.
    ASSERT_EQ(events.size(), phases.size());
    std::set<std::string> uids;
    std::string expected_python;
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].start, phases[i]["unix"].get<long long>());
        EXPECT_EQ(events[i].summary, phases[i]["phase_name"].get<std::string>());
        EXPECT_NE(events[i].uid.find(phases[i]["phase_class"].get<std::string>()),
                  std::string::npos);
        uids.insert(events[i].uid);
        expected_python += events[i].uid + "|" + std::to_string(events[i].start) + "|" +
            events[i].summary + "|0|TRANSPARENT|Moon phase\n";
    }
    EXPECT_EQ(uids.size(), events.size()) << "a UID twice";
    EXPECT_EQ(python_events(path), expected_python);
}

TEST_F(IcsTest, KhalImportsItAndListsThePhasesAtTheirLocalTimes)
{
    nlohmann::json first, second;
    const std::string first_path = export_year("2027-01-01", &first);
    // Half a year later: six months of the same phases, and six more.
    const std::string second_path = export_year("2027-07-01", &second);

    std::filesystem::create_directories(dir + "/calendar");
    std::ofstream(dir + "/config") << "[calendars]\n[[moon]]\npath = " << dir
                                   << "/calendar\ntype = calendar\n"
                                      "[sqlite]\npath = "
                                   << dir
                                   << "/khal.db\n"
                                      "[locale]\ntimeformat = %H:%M\ndateformat = %Y-%m-%d\n"
                                      "longdateformat = %Y-%m-%d\n"
                                      "datetimeformat = %Y-%m-%d %H:%M\n"
                                      "longdatetimeformat = %Y-%m-%d %H:%M\n"
                                      "local_timezone = "
                                   << ZONE << "\ndefault_timezone = " << ZONE << "\n";
    // Pointing all three XDG directories into dir keeps khal away from the configuration, data and
    // cache of whoever runs the test.
    const std::string khal = "XDG_CONFIG_HOME=" + dir + " XDG_DATA_HOME=" + dir +
        " XDG_CACHE_HOME=" + dir + " khal -c " + dir + "/config ";
    for (const std::string& path : {first_path, second_path}) {
        // The echoed status follows whatever khal prints, so the exact match below demands both
        // success and silence.
        const std::string imported =
            command_output(khal + "import --batch -a moon " + path + " 2>&1; echo status $?");
        EXPECT_EQ(imported, "status 0\n") << path;
    }

    // The union of the two, each phase once, at its local time.
    std::map<long long, nlohmann::json> all;
    // Keyed by instant, a phase in both lists is kept once, and the map's ascending order is the
    // order expected of khal's listing.
    for (const nlohmann::json* list : {&first, &second}) {
        for (const nlohmann::json& p : *list) {
            all[p["unix"].get<long long>()] = p;
        }
    }
    // Shows that the two exports really overlap; without shared phases the listing couldn't reveal
    // duplicates.
    EXPECT_LT(all.size(), first.size() + second.size());
    std::string expected;
    for (const auto& [start, p] : all) {
        // Cuts to the minute and swaps the separator for a space, to match the configured
        // datetimeformat: 2027-01-07T21:24:00 becomes 2027-01-07 21:24.
        std::string local = p["local"].get<std::string>().substr(0, 16);
        local[10] = ' ';
        expected += local + " " + p["phase_name"].get<std::string>() + "\n";
    }
    // The range runs past the end of the second export, twelve months from 2027-07-01, so a phase
    // of either file is listed.
    const std::string listed = command_output(
        khal + "list --format '{start} {title}' --day-format '' 2027-01-01 2028-07-02 2>&1");
    EXPECT_EQ(listed, expected);
}

TEST_F(IcsTest, AnOverlappingExportGivesTheSamePhasesTheSameUids)
{
    // The two exports differ in start, in the way their end is set and in time zone, so a UID that
    // depended on one of these would differ for a shared phase.
    const term_run early =
        run_term({"--ics", "--at", "2027-01-01", "--until", "2027-09-01"}, {{"TZ", ZONE}});
    const term_run late =
        run_term({"--ics", "--at", "2027-05-01", "--count", "40"}, {{"TZ", "America/New_York"}});
    ASSERT_EQ(early.status, 0) << early.err;
    ASSERT_EQ(late.status, 0) << late.err;
    std::map<long long, std::string> early_uids;
    for (const phase_event& e : libical_events(early.out)) {
        early_uids[e.start] = e.uid;
    }
    int shared = 0;
    for (const phase_event& e : libical_events(late.out)) {
        const auto found = early_uids.find(e.start);
        if (found != early_uids.end()) {
            EXPECT_EQ(e.uid, found->second);
            ++shared;
        } else {
            // A phase found only in the later export must not reuse a UID of the earlier one, or a
            // calendar program could take it for that event.
            for (const auto& [start, uid] : early_uids) {
                EXPECT_NE(e.uid, uid) << "the same UID for two phases";
            }
        }
    }
    // May to the end of August is 123 days, about 4.2 lunations or 16 to 17 phases; the bound
    // keeps the comparison above from passing with few or no matches.
    EXPECT_GT(shared, 15);
}

}   // namespace
