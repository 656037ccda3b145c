// SPDX-License-Identifier: MIT
// --waybar: each line one JSON object of exactly the four keys that a status bar's custom module
// reads, agreeing with --json, its tooltip in Pango markup; --i3blocks: the object that i3blocks
// reads, tried under i3blocks itself by test_term_i3blocks.sh.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "panel_zone.h"
#include "term/output/waybar_output.h"
#include "term_process.h"

namespace {

using nlohmann::json;

// Runs the terminal program through run_term at fixed instants and zones, parses the line it
// prints and compares it with what the same program says in another mode. The --waybar object is
// held against a --json run, and the --i3blocks object against --waybar runs, so the tests check
// that the modes agree instead of repeating moon figures. tooltip_text undoes the tooltip's
// markup, so that its rows can be compared as plain text. pango_escaped, which writes such markup
// characters, is also called directly.
class WaybarTest : public PanelZoneTest {};

// The text that a tooltip in Pango markup shows: the markup checked to be one <tt> span of
// escaped text, and the entities read back.
std::string tooltip_text(const std::string& markup)
{
    // A backward search that starts at position 0 can match only there, so this is a test for a
    // prefix.
    EXPECT_EQ(markup.rfind("<tt>", 0), 0u) << markup;
    EXPECT_EQ(markup.size() >= 5 ? markup.substr(markup.size() - 5) : "", "</tt>") << markup;
    // The two tags take 4 + 5 = 9 bytes. The expectations above do not stop the function, and for
    // a shorter string size() - 9 would wrap round to a huge length. "<tt></tt>" itself passes on
    // with an empty inner text.
    if (markup.size() < 9) {
        return std::string();
    }
    const std::string inner = markup.substr(4, markup.size() - 9);
    // '&' is not in this set because it rightly begins each entity; the loop below checks it.
    EXPECT_EQ(inner.find_first_of("<>\"'"), std::string::npos) << "unescaped: " << inner;
    std::string text;
    const std::pair<const char*, char> entities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    // One pass from left to right, so that what an entity yields is not read again: "&amp;lt;"
    // gives '&', then "lt;" is copied, and the result is "&lt;" and not '<'.
    for (std::size_t i = 0; i < inner.size();) {
        bool entity = false;
        for (const auto& [name, c] : entities) {
            if (inner.compare(i, std::strlen(name), name) == 0) {
                text += c;
                i += std::strlen(name);
                entity = true;
                break;
            }
        }
        if (!entity) {
            // Reached only when no entity name matches here. The byte is still copied, so the loop
            // moves on after a failure.
            EXPECT_NE(inner[i], '&') << "a lone '&': " << inner;
            text += inner[i++];
        }
    }
    return text;
}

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
        args.insert(args.end(), c.options.begin(), c.options.end());
        const term_run run = run_term(args, {{"TZ", c.zone}});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        // The first newline must also be the last byte, so a second line of output fails.
        ASSERT_EQ(run.out.find('\n'), run.out.size() - 1) << "one line";
        const json line = json::parse(run.out);
        ASSERT_TRUE(line.is_object());
        // Together with the four at() calls below, which throw for a missing key, a size of four
        // leaves no room for another key.
        EXPECT_EQ(line.size(), 4u) << line;
        ASSERT_TRUE(line.at("text").is_string());
        ASSERT_TRUE(line.at("tooltip").is_string());
        ASSERT_TRUE(line.at("class").is_string());
        ASSERT_TRUE(line.at("percentage").is_number_integer());

        std::vector<std::string> json_args = {"--json", "--at", at_seconds(c.t)};
        // The hemisphere has to be the same in both runs for them to be comparable. --format is
        // not passed on, as only the text of the --waybar line is expected to follow it.
        if (c.options == std::vector<std::string>{"--south"}) {
            json_args.push_back("--south");
        }
        const json panel = json::parse(run_term(json_args, {{"TZ", c.zone}}).out);
        EXPECT_EQ(line.at("class"), panel.at("phase_class"));
        EXPECT_EQ(line.at("percentage"), panel.at("illuminated_percent"));
        const std::string glyph = panel.at("phase_glyph");
        // The test for empty options must come first: options[0] does not exist without it.
        if (c.options.empty() || c.options[0] == "--south") {
            EXPECT_EQ(line.at("text"),
                      glyph + " " + std::to_string(panel.at("illuminated_percent").get<int>()) +
                          "%");
        } else {
            // For the custom format only the glyph and the space after it are compared; the time
            // until the full moon is not worked out here.
            const std::string text = line.at("text");
            EXPECT_EQ(text.rfind(glyph + " ", 0), 0u) << text;
        }
        // The tooltip: the phase's name, then the nine rows.
        const std::string tooltip = tooltip_text(line.at("tooltip"));
        EXPECT_EQ(
            tooltip.rfind(panel.at("phase_name").get<std::string>() + "\nLocal time      ", 0), 0u)
            << tooltip;
        // Nine breaks separate ten lines, the name and nine rows. A newline after the last row
        // would make ten.
        EXPECT_EQ(std::count(tooltip.begin(), tooltip.end(), '\n'), 9);
        EXPECT_NE(tooltip.find("\nAge of moon     " +
                               panel.at("texts").at("age_of_moon").get<std::string>()),
                  std::string::npos);
    }
}

TEST(PangoEscaped, WritesTheMarkupCharactersAsEntities)
{
    EXPECT_EQ(pango_escaped("Full moon"), "Full moon");
    EXPECT_EQ(pango_escaped("a & b <i>'x'</i> \"y\""),
              "a &amp; b &lt;i&gt;&apos;x&apos;&lt;/i&gt; &quot;y&quot;");
    // Characters outside ASCII pass through byte for byte; only the five markup characters are
    // replaced.
    EXPECT_EQ(pango_escaped("\U0001F315 99%"), "\U0001F315 99%");
}

TEST_F(WaybarTest, I3blocksObjectHasFullTextShortTextAndTheColourOfItsPhase)
{
    const struct {
        std::vector<std::string> options;
        std::time_t t;
        const char* colour;   // null: none
    } cases[] = {
        {{}, utc(2026, 12, 24, 1, 29, 47), "#FFD75F"},   // the full moon's day
        {{}, utc(2027, 1, 7, 20, 24, 30), "#8A8A8A"},    // the new moon's day
        {{"--south"}, utc(2026, 12, 22, 2, 0, 0), nullptr},
        {{"--format", "full in {until_full}"}, utc(2026, 12, 22, 2, 0, 0), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.options) + " @" + std::to_string(c.t));
        std::vector<std::string> args = {"--i3blocks", "--at", at_seconds(c.t)};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const term_run run = run_term(args, {{"TZ", "UTC"}});
        ASSERT_EQ(run.status, 0) << run.err;
        ASSERT_EQ(run.out.find('\n'), run.out.size() - 1) << "one line";
        const json block = json::parse(run.out);

        // The same options and instant with only the mode replaced, which relies on the mode being
        // args[0].
        std::vector<std::string> waybar_args = args;
        waybar_args[0] = "--waybar";
        const json waybar = json::parse(run_term(waybar_args, {{"TZ", "UTC"}}).out);
        // A third run without --format gives the default text, glyph and percentage, whatever
        // format the case asks for.
        std::vector<std::string> plain_args = {"--waybar", "--at", at_seconds(c.t)};
        if (c.options == std::vector<std::string>{"--south"}) {
            plain_args.push_back("--south");
        }
        const std::string glyph_and_percent =
            json::parse(run_term(plain_args, {{"TZ", "UTC"}}).out).at("text");

        EXPECT_EQ(block.at("full_text"), waybar.at("text"));
        // With the default text the short form is what stands before the first space, the glyph
        // alone. With a custom format the short form is the whole default text, glyph and
        // percentage.
        EXPECT_EQ(block.at("short_text"),
                  c.options.empty() || c.options[0] == "--south"
                      ? glyph_and_percent.substr(0, glyph_and_percent.find(' '))
                      : glyph_and_percent);
        // The sizes pin the keys: three with a colour, two without. A case without a colour must
        // lack the key altogether, not hold a null or an empty string.
        if (c.colour != nullptr) {
            EXPECT_EQ(block.at("color"), c.colour);
            EXPECT_EQ(block.size(), 3u) << block;
        } else {
            EXPECT_FALSE(block.contains("color")) << block;
            EXPECT_EQ(block.size(), 2u) << block;
        }
    }
}

}   // namespace
