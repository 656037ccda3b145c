// SPDX-License-Identifier: MIT
// --json: strings and numbers that read back exactly, every key and its kind, and the object
// against the panel's own values for several instants and zones.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "panel/panel.h"
#include "panel_zone.h"
#include "panel/coming_phases.h"
#include "term/output/json_output.h"
#include "term_capture.h"
#include "term_process.h"
#include "term_record.h"

namespace {

using nlohmann::json;

// Checks the JSON output at two levels: single values, written by json_text and parsed back, and
// whole objects, taken from the real binary or from write_panel_json in this process. Whole
// objects go through expect_json_matches_panel, which checks keys and kinds, then refreshes the
// panel for the same instant and compares the fields with the panel's globals; the test of zone
// names instead compares a few fields with fixed texts. The panel's texts and the local times
// follow the zone of this process, so use_zone must select the object's zone before that
// comparison.
std::string text_of(const json_object& value)
{
    return json_text(value);
}

TEST(JsonText, StringsEscapeWhatJsonRequiresAndReadBack)
{
    const char* cases[] = {
        "",
        "plain",
        "quote \" and backslash \\",
        "line\nfeed, return\r, tab\t",
        "\x01\x02\x1f and \x7f",
        "UTF-8: \xc3\xa9\xe2\x80\x94\xf0\x9f\x8c\x95",
        "/slash/",
    };
    for (const char* s : cases) {
        SCOPED_TRACE(s);
        const std::string text = text_of(json_object(s));
        for (char c : text) {
            // Without the cast, a platform with signed char would see UTF-8 bytes such as 0xc3 as
            // negative and fail them as control characters.
            EXPECT_GE(static_cast<unsigned char>(c), 0x20) << "a raw control character in " << text;
        }
        EXPECT_EQ(json::parse(text).get<std::string>(), s);
    }
    EXPECT_EQ(text_of(json_object("\x01")), "\"\\u0001\"");
}

TEST(JsonText, BytesThatAreNotUtf8BecomeTheReplacementCharacter)
{
    // A zone name from TZ may hold any bytes; the text stays valid JSON.
    const std::string text = text_of(json_object("Foo\xff\x9b"
                                                 "Bar"));
    // Each of the two stray bytes gets its own U+FFFD, which is ef bf bd in UTF-8; they are not
    // merged into one. The literals are split before "Bar" because B and a are hex digits and
    // would otherwise extend the escape.
    EXPECT_EQ(json::parse(text).get<std::string>(),
              "Foo\xef\xbf\xbd\xef\xbf\xbd"
              "Bar");
}

TEST(JsonText, NumbersReadBackToTheSameDouble)
{
    // The values cover both ends of the double range, a subnormal, and the neighbour just above
    // 1.0, which is lost if too few digits are written.
    const double cases[] = {
        0.0,
        0.5,
        0.1,
        1.0 / 3.0,
        0.42195573846107814,
        2461383.536685672,
        29.53058868,
        1e21,
        123456789012345680.0,
        std::numeric_limits<double>::denorm_min(),
        std::numeric_limits<double>::min(),
        std::numeric_limits<double>::max(),
        std::nextafter(1.0, 2.0),
        -2.5e-300,
    };
    for (double x : cases) {
        SCOPED_TRACE(testing::Message() << std::hexfloat << x);
        const std::string text = text_of(json_object(x));
        const double back = json::parse(text).get<double>();
        // Comparing the bytes also tells 0.0 from -0.0, which == treats as equal.
        EXPECT_EQ(std::memcmp(&back, &x, sizeof x), 0) << "want " << x << " got " << text;
        // A second reader, so that the result does not rest on one parser's rounding.
        EXPECT_EQ(std::strtod(text.c_str(), nullptr), x);
    }
    EXPECT_EQ(text_of(json_object(0.5)), "0.5");
    // Reading back is not enough here: 0.10000000000000001 gives the same double, but the shorter
    // text is wanted.
    EXPECT_EQ(text_of(json_object(0.1)), "0.1");
}

// JSON has no spelling for NaN or the infinities, and writing one bare would make the whole object
// unreadable to a parser.
TEST(JsonText, NonFiniteNumbersAreNull)
{
    for (double x :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(text_of(json_object(x)), "null");
    }
}

// Universal time as the C library breaks it down, an oracle apart from the program's own code.
std::string iso_utc(std::time_t t)
{
    std::tm u;
    gmtime_r(&t, &u);
    char text[64];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &u);
    return text;
}

// Local time with its offset as the C library gives them, an oracle apart from the program's own
// code.
std::string iso_local(std::time_t t)
{
    // Uses the zone in force in this process, so the caller must have chosen it with use_zone
    // first.
    std::tm l;
    localtime_r(&t, &l);
    char text[64], zone[8];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &l);
    std::strftime(zone, sizeof zone, "%z", &l);
    // %z gives the offset without a colon. From "+0530" the first three characters make "+05" and
    // the rest "30", joined as "+05:30".
    return std::string(text) + std::string(zone, 3) + ":" + std::string(zone + 3);
}

// The two kinds ending in OR_NULL are for values that the object may leave unknown; such a key
// must still be present, holding null.
enum json_kind { STRING, INTEGER, NUMBER, OBJECT, STRING_OR_NULL, INTEGER_OR_NULL };

bool has_kind(const json& value, json_kind kind)
{
    switch (kind) {
        case STRING:
            return value.is_string();
        case INTEGER:
            // A number written as 3.0 parses as floating point and fails here, so counts and Unix
            // seconds must be written without a fraction.
            return value.is_number_integer();
        case NUMBER:
            // This accepts integers as well, so a fraction that happens to be a whole number
            // passes either way.
            return value.is_number();
        case OBJECT:
            return value.is_object();
        case STRING_OR_NULL:
            return value.is_string() || value.is_null();
        case INTEGER_OR_NULL:
            return value.is_number_integer() || value.is_null();
    }
    return false;
}

// Indexed by panel slot, so the order must follow the slots: the comparison pairs SLOT_KEYS[slot]
// with panel_text[slot], and the phases find their key through phase_slot. Too few names would
// leave null pointers at the end.
const char* const SLOT_KEYS[PANEL_SLOT_COUNT] = {
    "local_time",   "universal_time", "last_new_moon", "first_quarter", "full_moon",
    "last_quarter", "next_new_moon",  "phase",         "age_of_moon",
};

// Every key of the object, as a JSON pointer, with its kind; nothing else may be there.
std::vector<std::pair<std::string, json_kind>> json_schema()
{
    // Objects are listed beside their members, so an object replaced by another kind of value is
    // reported under its own pointer.
    std::vector<std::pair<std::string, json_kind>> schema = {
        {"/instant", OBJECT},
        {"/instant/unix", INTEGER},
        {"/instant/utc", STRING},
        {"/instant/local", STRING},
        {"/zone", OBJECT},
        {"/zone/name", STRING_OR_NULL},
        {"/zone/abbreviation", STRING_OR_NULL},
        {"/texts", OBJECT},
        {"/phase_name", STRING},
        {"/phase_class", STRING},
        {"/phase_glyph", STRING},
        {"/phase_fraction", NUMBER},
        {"/illuminated_fraction", NUMBER},
        {"/illuminated_percent", INTEGER},
        {"/age", OBJECT},
        {"/age/days", INTEGER},
        {"/age/hours", INTEGER},
        {"/age/minutes", INTEGER},
        {"/phases", OBJECT},
        {"/until_first_quarter", INTEGER_OR_NULL},
        {"/until_full", INTEGER_OR_NULL},
        {"/until_last_quarter", INTEGER_OR_NULL},
        {"/until_new", INTEGER_OR_NULL},
    };
    for (const char* slot : SLOT_KEYS) {
        schema.push_back({std::string("/texts/") + slot, STRING});
    }
    for (int k = 0; k < LUNATION_PHASE_COUNT; ++k) {
        const std::string phase = std::string("/phases/") + SLOT_KEYS[phase_slot(k)];
        schema.push_back({phase, OBJECT});
        for (const char* key : {"/unix", "/utc", "/local"}) {
            // "/unix" and "/utc" both begin with u, so the second letter decides: n means an
            // integer, and the other two keys are strings.
            schema.push_back({phase + key, key[1] == 'u' && key[2] == 'n' ? INTEGER : STRING});
        }
        schema.push_back({phase + "/julian_date", NUMBER});
    }
    return schema;
}

void expect_schema(const json& object)
{
    const auto schema = json_schema();
    for (const auto& [pointer, kind] : schema) {
        SCOPED_TRACE(pointer);
        const json::json_pointer at(pointer);
        // Stops at a missing key, because the at() on the next line would throw.
        ASSERT_TRUE(object.contains(at)) << "missing";
        EXPECT_TRUE(has_kind(object.at(at), kind)) << object.at(at);
    }
    // And no key that the schema does not name.
    const json leaves = object.flatten();
    // Flattening gives one entry per leaf value, keyed by its JSON pointer, such as /age/days.
    // That is the schema's own spelling, so the two can be compared as plain strings.
    for (const auto& leaf : leaves.items()) {
        const std::string pointer = leaf.key();
        bool named = false;
        for (const auto& entry : schema) {
            named = named || entry.first == pointer;
        }
        EXPECT_TRUE(named) << "unexpected key " << pointer;
    }
}

// The binary's object against a refresh of the panel in this process, field by field.
void expect_json_matches_panel(const json& object, std::time_t t)
{
    expect_schema(object);
    // Fills the globals read below, such as panel_text, phase_fraction and phase_times, for the
    // object's instant. Without it they would still describe an earlier refresh.
    refresh_panel(t);
    EXPECT_EQ(object.at("instant").at("unix").get<long long>(), t);
    EXPECT_EQ(object.at("instant").at("utc").get<std::string>(), iso_utc(t));
    EXPECT_EQ(object.at("instant").at("local").get<std::string>(), iso_local(t));
    for (int slot = 0; slot < PANEL_SLOT_COUNT; ++slot) {
        EXPECT_EQ(object.at("texts").at(SLOT_KEYS[slot]).get<std::string>(), panel_text[slot])
            << row_labels[slot];
    }
    // Exact equality is intended: the text must carry the double without loss, so no tolerance is
    // allowed.
    EXPECT_EQ(object.at("phase_fraction").get<double>(), phase_fraction);
    EXPECT_EQ(object.at("illuminated_fraction").get<double>(), illuminated_fraction);
    // The panel holds this value only inside its text, so the text is rebuilt from the number: 42
    // must match "42% visible".
    EXPECT_EQ(std::to_string(object.at("illuminated_percent").get<int>()) + "% visible",
              panel_text[SLOT_PERCENT]);
    EXPECT_EQ(object.at("age").at("days").get<int>(), age_whole_days);
    EXPECT_EQ(object.at("age").at("hours").get<int>(), age_whole_hours);
    EXPECT_EQ(object.at("age").at("minutes").get<int>(), age_whole_minutes);
    const json& phases = object.at("phases");
    for (int k = 0; k < LUNATION_PHASE_COUNT; ++k) {
        SCOPED_TRACE(row_labels[phase_slot(k)]);
        const json& phase = phases.at(SLOT_KEYS[phase_slot(k)]);
        EXPECT_EQ(phase.at("julian_date").get<double>(), lunation_instants[k]);
        EXPECT_EQ(phase.at("unix").get<long long>(), phase_times[k]);
        EXPECT_EQ(phase.at("utc").get<std::string>(), iso_utc(phase_times[k]));
        EXPECT_EQ(phase.at("local").get<std::string>(), iso_local(phase_times[k]));
    }
    std::time_t coming[COMING_PHASE_COUNT];
    bool known[COMING_PHASE_COUNT];
    coming_phase_times(t, coming, known);
    // In the order in which coming_phase_times fills its arrays, since both are read with the same
    // k.
    const char* until[] = {"until_first_quarter", "until_full", "until_last_quarter", "until_new"};
    for (int k = 0; k < COMING_PHASE_COUNT; ++k) {
        SCOPED_TRACE(until[k]);
        // An unknown time would leave nothing to subtract from; for the instants used here all of
        // them must be known.
        ASSERT_TRUE(known[k]);
        EXPECT_EQ(object.at(until[k]).get<long long>(), coming[k] - t);
        // The wait must be longer than zero, so a phase falling exactly at t does not count as
        // still to come.
        EXPECT_GT(object.at(until[k]).get<long long>(), 0);
    }
}

class PanelJsonTest : public PanelZoneTest {};

TEST_F(PanelJsonTest, BinaryGivesThePanelsTextsAndValuesInEveryZone)
{
    // Between them the zones cover no offset, summer time, a half-hour offset and a southern
    // summer that runs across the new year, the last written as a POSIX rule.
    const char* zones[] = {ZONE_UTC, ZONE_EASTERN_DST, ZONE_INDIA, "NZST-12NZDT,M9.5.0,M4.1.0/3"};
    const std::time_t instants[] = {
        0,
        utc(1997, 7, 5, 12, 30, 20),
        utc(1997, 10, 26, 5, 59, 59),   // a second before the 1997 autumn change in the east
        utc(2026, 12, 22, 2, 0, 0),
        utc(2038, 1, 19, 3, 14, 8),   // past signed 32-bit seconds
        utc(1900, 1, 1, 0, 0, 0),
        utc(3000, 2, 28, 23, 59, 59),
    };
    for (const char* zone : zones) {
        for (std::time_t t : instants) {
            SCOPED_TRACE(testing::Message() << zone << " @" << t);
            // The zone given here reaches only the child process; this process takes the same one
            // with use_zone before the comparison.
            const term_run run = run_term({"--json", "--at", at_seconds(t)}, {{"TZ", zone}});
            ASSERT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(run.err, "");
            ASSERT_EQ(run.out.back(), '\n');
            // The first newline is also the last byte, so the object takes exactly one line.
            ASSERT_EQ(run.out.find('\n'), run.out.size() - 1) << "one line";
            use_zone(zone);
            expect_json_matches_panel(json::parse(run.out), t);
        }
    }
}

TEST_F(PanelJsonTest, TheZoneIsNamedWithItsAbbreviation)
{
    const std::string at = at_seconds(utc(2026, 12, 24, 1, 29, 47));
    struct {
        const char* tz;
        const char* name;
        const char* abbreviation;
        const char* local;
    } cases[] = {
        {"Europe/Berlin", "Europe/Berlin", "CET", "2026-12-24T02:29:47+01:00"},
        {":Asia/Tokyo", "Asia/Tokyo", "JST", "2026-12-24T10:29:47+09:00"},
        {"America/St_Johns", "America/St_Johns", "NST", "2026-12-23T21:59:47-03:30"},
        {"UTC0", "UTC0", "UTC", "2026-12-24T01:29:47+00:00"},
        {"", "UTC", "UTC", "2026-12-24T01:29:47+00:00"},   // set but empty: universal time
        // A zone that the C library does not know is shown, and named, as universal time.
        {"Europe/Berln", "Europe/Berln", "UTC", "2026-12-24T01:29:47+00:00"},
    };
    // The name is TZ as given, less a leading colon, while the abbreviation and offset come from
    // the zone really applied; the misspelt Berlin therefore keeps its name beside UTC. St John's
    // is 3 hours 30 minutes behind, which takes 01:29:47 back to 21:59:47 on the day before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tz);
        const term_run run = run_term({"--json", "--at", at}, {{"TZ", c.tz}});
        ASSERT_EQ(run.status, 0) << run.err;
        const json object = json::parse(run.out);
        EXPECT_EQ(object.at("zone").at("name"), c.name);
        EXPECT_EQ(object.at("zone").at("abbreviation"), c.abbreviation);
        EXPECT_EQ(object.at("instant").at("local"), c.local);
    }
}

TEST_F(PanelJsonTest, InProcessObjectMatchesThePanel)
{
    use_zone(ZONE_INDIA);
    // The last second of a leap day in UTC is already 05:29:59 on 1 March in India, so the
    // universal and local dates differ in both day and month.
    const std::time_t t = utc(2024, 2, 29, 23, 59, 59);
    refresh_panel(t);
    // Writes the object without starting the binary, so a failure here points at the writer and
    // not at option handling or the child's environment.
    const std::string text = capture([&](std::FILE* out) { write_panel_json(out, record_of(t)); });
    expect_json_matches_panel(json::parse(text), t);
}

}   // namespace
