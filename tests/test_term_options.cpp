// SPDX-License-Identifier: MIT
// The command line: each option and its value forms, what implies printing once, and the errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panel_zone.h"
#include "term/command/options.h"

namespace {

// Runs command lines through parse_options() within the test process and checks the result, the
// options filled in and the text of the error. Each test hands its arguments to parse(), which
// builds an argv as main() would get it and returns everything in one parsed. The arguments travel
// with the options because options.format is a bare pointer into them, so a parsed has to stay
// alive while its format is read. Most behaviour is listed in tables of cases, run one by one
// under a trace that names the arguments.
struct parsed {
    options_result result;
    term_options options;
    std::string why;
    std::vector<std::string> args;   // what options.format points into
};

parsed parse(std::vector<std::string> args)
{
    parsed p;
    p.args = std::move(args);
    // The program's name takes argv[0], so the tests list only what a user would type after it. It
    // goes in before any pointer is taken, since an insertion moves the strings.
    p.args.insert(p.args.begin(), "varidiv-term");
    std::vector<char*> argv;
    for (std::string& a : p.args) {
        argv.push_back(a.data());
    }
    // As for main(), a null pointer follows the last argument and is not counted: one option gives
    // an argc of 2 and an argv of three entries.
    argv.push_back(nullptr);
    // Empty from the start, so that the copy into p.why below reads a terminated string even when
    // the parser has no error to write.
    char why[512] = "";
    p.result =
        parse_options(static_cast<int>(p.args.size()), argv.data(), &p.options, why, sizeof why);
    p.why = why;
    // Returning or move-assigning a parsed hands over the vector's storage with the strings in
    // place, so options.format stays valid. A copy would still point into the strings of the
    // original.
    return p;
}

TEST(ParseOptions, NoOptionsIsTheLivePanelWherePossible)
{
    const parsed p = parse({});
    ASSERT_EQ(p.result, OPTIONS_RUN);
    EXPECT_EQ(p.options.shape, SHAPE_PANEL);
    EXPECT_FALSE(p.options.once);
    EXPECT_FALSE(p.options.at_given);
    EXPECT_FALSE(p.options.ascii);
    EXPECT_FALSE(p.options.south);
    // Null means that no --format was given, which differs from the empty template that --format=
    // gives.
    EXPECT_EQ(p.options.format, nullptr);
}

TEST(ParseOptions, OutputsAndTheirImplications)
{
    // Options that combine appear in both orders, as --once and --json do, to show that the shape
    // and once do not depend on which came first. A lone -- ends the options and changes nothing
    // else.
    struct {
        std::vector<std::string> args;
        output_shape shape;
        bool once;
    } cases[] = {
        {{"--once"}, SHAPE_PANEL, true},
        {{"--json"}, SHAPE_JSON, true},
        {{"--once", "--json"}, SHAPE_JSON, true},
        {{"--json", "--once"}, SHAPE_JSON, true},
        {{"--json", "--json"}, SHAPE_JSON, true},
        {{"--format", "{local}"}, SHAPE_FORMAT, true},
        {{"--format={local}"}, SHAPE_FORMAT, true},
        {{"--at", "@0"}, SHAPE_PANEL, true},   // a fixed instant does not tick
        {{"--ascii", "--south"}, SHAPE_PANEL, false},
        {{"--waybar"}, SHAPE_WAYBAR, true},
        {{"--waybar", "--format", "{age}"}, SHAPE_WAYBAR, true},
        {{"--format", "{age}", "--waybar"}, SHAPE_WAYBAR, true},
        {{"--"}, SHAPE_PANEL, false},
        {{"--json", "--"}, SHAPE_JSON, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const parsed p = parse(c.args);
        ASSERT_EQ(p.result, OPTIONS_RUN) << p.why;
        EXPECT_EQ(p.options.shape, c.shape);
        EXPECT_EQ(p.options.once, c.once);
    }
}

TEST(ParseOptions, ValuesInlineOrSeparateAndTheLastOneCounts)
{
    parsed p = parse({"--format", "a", "--format=b {age}"});
    ASSERT_EQ(p.result, OPTIONS_RUN);
    EXPECT_STREQ(p.options.format, "b {age}");

    // Nothing after the equals sign is still a value: the pointer is to an empty string, and
    // EXPECT_STREQ would fail on a null one.
    p = parse({"--format="});
    ASSERT_EQ(p.result, OPTIONS_RUN);
    EXPECT_STREQ(p.options.format, "");

    // A value that looks like an option is still the value.
    p = parse({"--format", "--json"});
    // Were --json taken as an option here, --format would lack its value and the result would be
    // an error.
    ASSERT_EQ(p.result, OPTIONS_RUN);
    EXPECT_EQ(p.options.shape, SHAPE_FORMAT);
    EXPECT_STREQ(p.options.format, "--json");

    use_zone(ZONE_UTC);
    // The last --at wins across both spellings: one minute past the epoch gives 60, and nothing of
    // the earlier 5 is left.
    p = parse({"--at", "@5", "--at=1970-01-01T00:01:00Z"});
    ASSERT_EQ(p.result, OPTIONS_RUN);
    EXPECT_TRUE(p.options.at_given);
    EXPECT_EQ(p.options.at, 60);

    p = parse({"--ascii", "--south", "--at", "@-7"});
    ASSERT_EQ(p.result, OPTIONS_RUN);
    EXPECT_TRUE(p.options.ascii);
    EXPECT_TRUE(p.options.south);
    // Instants before 1970 are negative, and the minus sign after the @ does not make the value an
    // option.
    EXPECT_EQ(p.options.at, -7);
}

TEST(ParseOptions, FollowGoesWithEachPrintedShape)
{
    // The first element names its type because the loop cannot deduce one from nested braces
    // alone; the others then convert to it.
    for (std::vector<std::string> args : {std::vector<std::string>{"--follow", "--json"},
                                          {"--format", "{age}", "--follow"},
                                          {"--waybar", "--follow"},
                                          {"--follow", "--waybar", "--format", "{phase_glyph}"}}) {
        SCOPED_TRACE(testing::PrintToString(args));
        const parsed p = parse(args);
        ASSERT_EQ(p.result, OPTIONS_RUN) << p.why;
        EXPECT_TRUE(p.options.follow);
    }
    EXPECT_FALSE(parse({"--json"}).options.follow);
}

TEST(ParseOptions, WaybarTakesItsTextFromFormat)
{
    const parsed p = parse({"--format", "{phase_glyph}", "--waybar"});
    ASSERT_EQ(p.result, OPTIONS_RUN) << p.why;
    EXPECT_STREQ(p.options.format, "{phase_glyph}");
    // With no template given the pointer stays null, so --waybar alone can be told from --waybar
    // with a --format.
    EXPECT_EQ(parse({"--waybar"}).options.format, nullptr);
}

TEST(ParseOptions, HelpAndVersionWinOverWhatFollows)
{
    EXPECT_EQ(parse({"--help"}).result, OPTIONS_HELP);
    EXPECT_EQ(parse({"-h"}).result, OPTIONS_HELP);
    // The unknown option comes after --help and is not reported, so parsing stops at the first
    // request for help.
    EXPECT_EQ(parse({"--json", "--help", "--bogus"}).result, OPTIONS_HELP);
    EXPECT_EQ(parse({"--version"}).result, OPTIONS_VERSION);
    EXPECT_EQ(parse({"--once", "--version"}).result, OPTIONS_VERSION);
}

TEST(ParseOptions, ErrorsSayWhatWasWrong)
{
    struct {
        std::vector<std::string> args;
        // Only the start of the message, so a case may leave out its tail. Where two shapes clash,
        // some pairs are named in a fixed order and others in the order given, as the cases show.
        const char* why;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-x"}, "unknown option '-x'"},
        {{"-"}, "unknown option '-'"},
        {{"--", "--json"}, "unexpected argument '--json'"},
        {{"--", "--"}, "unexpected argument '--'"},
        {{"--jsonx"}, "unknown option '--jsonx'"},
        {{"--json=1"}, "unknown option '--json=1'"},
        {{"--Json"}, "unknown option '--Json'"},
        {{"--help=me"}, "unknown option '--help=me'"},
        {{"now"}, "unexpected argument 'now'"},
        {{"--once", "extra"}, "unexpected argument 'extra'"},
        {{"--at"}, "--at needs a value"},
        {{"--format"}, "--format needs a value"},
        {{"--json", "--format", "{local}"}, "--json and --format cannot be given together"},
        {{"--format", "{local}", "--json"}, "--json and --format cannot be given together"},
        {{"--json", "--waybar"}, "--json and --waybar cannot be given together"},
        {{"--waybar", "--json"}, "--json and --waybar cannot be given together"},
        {{"--waybar", "--format", "{age}", "--json"}, "--json and --waybar cannot be given"},
        {{"--i3blocks", "--json"}, "--json and --i3blocks cannot be given together"},
        {{"--waybar", "--i3blocks"}, "--waybar and --i3blocks cannot be given together"},
        {{"--i3blocks", "--format", "x", "--waybar"},
         "--i3blocks and --waybar cannot be given together"},
        {{"--follow"}, "--follow needs --format, --json, --waybar or --i3blocks"},
        {{"--follow", "--once"}, "--follow needs --format, --json, --waybar or --i3blocks"},
        {{"--json", "--follow", "--at", "@0"}, "--follow cannot be given with --at"},
        // The user's bytes are quoted with their control characters and stray bytes escaped.
        {{"--\x1b]0;owned\x07"}, "unknown option '--\\e]0;owned\\x07'"},
        {{"\x9b"
          "31m"},
         "unexpected argument '\\x9b31m'"},
        {{"--at", "tomorrow"},
         "--at: cannot read 'tomorrow': the date must read YYYY-MM-DD; expected "
         "2026-12-22T02:00:00Z"},
        {{"--at="}, "--at: cannot read '': the time is empty; expected"},
        {{"--at", "@99999999999999999999"},
         "--at: cannot read '@99999999999999999999': the number of seconds is too large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const parsed p = parse(c.args);
        EXPECT_EQ(p.result, OPTIONS_ERROR);
        // Searching backwards from position 0 can match only at the very start, so this is 0
        // exactly when the message begins with c.why.
        EXPECT_EQ(p.why.rfind(c.why, 0), 0u) << "why: " << p.why;
    }
}

}   // namespace
