// SPDX-License-Identifier: MIT
// --waybar: each line one JSON object of exactly the four keys that a status bar's custom module
// reads, agreeing with --json.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "panel_zone.h"
#include "term_process.h"

namespace {

using nlohmann::json;

// Takes its zone handling from PanelZoneTest. The expected values come from a second run of the
// program with --json rather than from constants.
class WaybarTest : public PanelZoneTest {};

TEST_F(WaybarTest, OneObjectOfTextTooltipClassAndPercentage)
{
    const struct {
        std::vector<std::string> options;
        const char* zone;
        std::time_t t;
    } cases[] = {
        {{}, "Europe/Berlin", utc(2026, 12, 24, 1, 29, 47)},   // a full moon
        {{}, "America/New_York", utc(2026, 12, 22, 2, 0, 0)},
        {{"--south"}, "Australia/Sydney", utc(2027, 1, 2, 12, 0, 0)},
        {{"--format", "{phase_glyph} {until_full}"}, "Asia/Kolkata", utc(2027, 1, 10, 0, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << testing::PrintToString(c.options) << " " << c.zone);
        std::vector<std::string> args = {"--waybar", "--at", at_seconds(c.t)};
        // The case's own options follow the common ones, so a --format value stays right behind
        // its option.
        args.insert(args.end(), c.options.begin(), c.options.end());
        const term_run run = run_term(args, {{"TZ", c.zone}});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        // The first newline is also the last character, so the object cannot be spread over
        // several lines.
        ASSERT_EQ(run.out.find('\n'), run.out.size() - 1) << "one line";
        const json line = json::parse(run.out);
        ASSERT_TRUE(line.is_object());
        // Exactly four keys, and the checks below ask for each by name, so there is no room for a
        // fifth.
        EXPECT_EQ(line.size(), 4u) << line;
        ASSERT_TRUE(line.at("text").is_string());
        ASSERT_TRUE(line.at("tooltip").is_string());
        ASSERT_TRUE(line.at("class").is_string());
        ASSERT_TRUE(line.at("percentage").is_number_integer());

        std::vector<std::string> json_args = {"--json", "--at", at_seconds(c.t)};
        // Only --south is passed on, since it changes the glyph. --format cannot be, because the
        // program refuses it together with --json.
        if (c.options == std::vector<std::string>{"--south"}) {
            json_args.push_back("--south");
        }
        // The same instant and zone as the first run, so that the two outputs describe the same
        // moon.
        const json panel = json::parse(run_term(json_args, {{"TZ", c.zone}}).out);
        EXPECT_EQ(line.at("class"), panel.at("phase_class"));
        EXPECT_EQ(line.at("percentage"), panel.at("illuminated_percent"));
        const std::string glyph = panel.at("phase_glyph");
        // Without a template the text is the glyph and the percentage. The test for an empty list
        // comes first, since options[0] needs an element.
        if (c.options.empty() || c.options[0] == "--south") {
            EXPECT_EQ(line.at("text"),
                      glyph + " " + std::to_string(panel.at("illuminated_percent").get<int>()) +
                          "%");
        } else {
            const std::string text = line.at("text");
            // The text after the glyph is the wait until the full moon, which is not compared
            // here.
            EXPECT_EQ(text.rfind(glyph + " ", 0), 0u) << text;
        }
        // The tooltip: the phase's name, then the nine rows.
        const std::string tooltip = line.at("tooltip");
        EXPECT_EQ(
            tooltip.rfind(panel.at("phase_name").get<std::string>() + "\nLocal time      ", 0), 0u)
            << tooltip;
        // Ten lines joined by nine newlines, so none follows the last row.
        EXPECT_EQ(std::count(tooltip.begin(), tooltip.end(), '\n'), 9);
        // The newline in front shows that the age begins a line of its own, with its label padded
        // to 16 columns as in the panel.
        EXPECT_NE(tooltip.find("\nAge of moon     " +
                               panel.at("texts").at("age_of_moon").get<std::string>()),
                  std::string::npos);
    }
}

}   // namespace
