// SPDX-License-Identifier: MIT
// --json: strings and numbers that read back exactly, and the object against the panel's own
// values for several instants and zones.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "panel/panel.h"
#include "panel_zone.h"
#include "term/json_output.h"
#include "term_capture.h"
#include "term_process.h"

namespace {

using nlohmann::json;

TEST(WriteJsonString, EscapesWhatJsonRequiresAndReadsBack)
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
        const std::string text = capture([&](std::FILE* out) { write_json_string(out, s); });
        for (char c : text) {
            EXPECT_GE(static_cast<unsigned char>(c), 0x20) << "a raw control character in " << text;
        }
        EXPECT_EQ(json::parse(text).get<std::string>(), s);
    }
    EXPECT_EQ(capture([](std::FILE* out) { write_json_string(out, "\x01"); }), "\"\\u0001\"");
}

TEST(WriteJsonNumber, ShortestTextThatReadsBackToTheSameDouble)
{
    // (-0.0 is written "-0", which strtod reads back exactly; a JSON reader may take it for the
    // integer 0, but the panel's values are never negative.)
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
        const std::string text = capture([&](std::FILE* out) { write_json_number(out, x); });
        const double back = json::parse(text).get<double>();
        EXPECT_EQ(std::memcmp(&back, &x, sizeof x), 0) << "want " << x << " got " << text;
        EXPECT_EQ(std::strtod(text.c_str(), nullptr), x);
    }
    EXPECT_EQ(capture([](std::FILE* out) { write_json_number(out, 0.5); }), "0.5");
    EXPECT_EQ(capture([](std::FILE* out) { write_json_number(out, 0.1); }), "0.1");
    EXPECT_EQ(capture([](std::FILE* out) { write_json_number(out, -0.0); }), "-0");
}

TEST(WriteJsonNumber, NonFiniteValuesAreNull)
{
    for (double x :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(capture([&](std::FILE* out) { write_json_number(out, x); }), "null");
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

// The binary's object against a refresh of the panel in this process, field by field.
void expect_json_matches_panel(const json& object, std::time_t t)
{
    refresh_panel(t);
    ASSERT_TRUE(object.is_object());
    EXPECT_EQ(object.size(), 14u) << "instant, nine texts, two fractions, age, phases";
    EXPECT_EQ(object.at("instant").at("unix").get<long long>(), t);
    EXPECT_EQ(object.at("instant").at("utc").get<std::string>(), iso_utc(t));
    for (int slot = 0; slot < PANEL_SLOT_COUNT; ++slot) {
        EXPECT_EQ(object.at(row_labels[slot]).get<std::string>(), panel_text[slot])
            << row_labels[slot];
    }
    EXPECT_EQ(object.at("phase_fraction").get<double>(), phase_fraction);
    EXPECT_EQ(object.at("illuminated_fraction").get<double>(), illuminated_fraction);
    EXPECT_EQ(object.at("age").at("days").get<int>(), age_whole_days);
    EXPECT_EQ(object.at("age").at("hours").get<int>(), age_whole_hours);
    EXPECT_EQ(object.at("age").at("minutes").get<int>(), age_whole_minutes);
    const json& phases = object.at("phases");
    ASSERT_TRUE(phases.is_array());
    ASSERT_EQ(phases.size(), 5u);
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(row_labels[2 + k]);
        EXPECT_EQ(phases[k].at("name").get<std::string>(), row_labels[2 + k]);
        EXPECT_EQ(phases[k].at("julian_date").get<double>(), lunation_instants[k]);
        EXPECT_EQ(phases[k].at("unix").get<long long>(), phase_times[k]);
        EXPECT_EQ(phases[k].at("utc").get<std::string>(), iso_utc(phase_times[k]));
        EXPECT_EQ(phases[k].at("local").get<std::string>(), panel_text[2 + k]);
    }
}

class PanelJsonTest : public PanelZoneTest {};

TEST_F(PanelJsonTest, BinaryGivesThePanelsTextsAndValuesInEveryZone)
{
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
            const term_run run = run_term({"--json", "--at", at_seconds(t)}, {{"TZ", zone}});
            ASSERT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(run.err, "");
            ASSERT_EQ(run.out.back(), '\n');
            ASSERT_EQ(run.out.find('\n'), run.out.size() - 1) << "one line";
            use_zone(zone);
            expect_json_matches_panel(json::parse(run.out), t);
        }
    }
}

TEST_F(PanelJsonTest, InProcessObjectMatchesThePanel)
{
    use_zone(ZONE_INDIA);
    const std::time_t t = utc(2024, 2, 29, 23, 59, 59);
    refresh_panel(t);
    const std::string text = capture([](std::FILE* out) { write_panel_json(out); });
    expect_json_matches_panel(json::parse(text), t);
}

}   // namespace
