// SPDX-License-Identifier: MIT
// --format: the template's syntax, every field against the panel, and the binary's output.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "panel/panel.h"
#include "panel_zone.h"
#include "panel/coming_phases.h"
#include "term/output/duration_text.h"
#include "term/output/json_output.h"
#include "term/output/template_format.h"
#include "term_capture.h"
#include "term_process.h"
#include "term_record.h"

namespace {

using nlohmann::json;

TEST(CheckTemplate, AcceptsFieldsLiteralsAndDoubledBraces)
{
    // Braces pair up from the left: "{{{local}}}" is a literal brace, the field, then a literal
    // brace. The empty template is valid too.
    const char* cases[] = {
        "",           "plain text", "{local}",     "{{",
        "}}",         "{{local}}",  "{{{local}}}", "Moon {percent}% full in {until_full}",
        "{age}{age}",
    };
    for (const char* tmpl : cases) {
        SCOPED_TRACE(tmpl);
        char why[128] = "";
        EXPECT_TRUE(check_template(tmpl, why, sizeof why)) << why;
    }
    // Each name the field list reports must pass the checker, so a field added to the list is
    // covered without editing this test.
    for (int k = 0; k < template_field_count(); ++k) {
        const std::string tmpl = std::string("{") + template_field_name(k) + "}";
        char why[128] = "";
        EXPECT_TRUE(check_template(tmpl.c_str(), why, sizeof why)) << tmpl << ": " << why;
    }
}

TEST(CheckTemplate, RefusesUnknownFieldsAndStrayBraces)
{
    // Names match exactly, with no trimming or case folding. A '{' inside a name counts as an
    // unclosed field, and in "{{{" the first two make a literal, leaving the third open.
    struct {
        const char* tmpl;
        const char* why;
    } cases[] = {
        {"{nope}", "unknown field {nope}; --help lists the fields"},
        {"{}", "unknown field {}"},
        {"{ local}", "unknown field { local}"},
        {"{LOCAL}", "unknown field {LOCAL}"},
        {"{local }", "unknown field {local }"},
        {"ok {local} then {percentage}", "unknown field {percentage}"},
        {"{", "a '{' without its '}'"},
        {"{local", "a '{' without its '}'"},
        {"{lo{cal}", "a '{' without its '}'"},
        {"{{{", "a '{' without its '}'"},
        {"}", "a '}' without its '{'"},
        {"local}", "a '}' without its '{'"},
        {"}}}", "a '}' without its '{'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tmpl);
        char why[128] = "";
        EXPECT_FALSE(check_template(c.tmpl, why, sizeof why));
        // Searching backwards from position 0 can match only at the start, so c.why is a required
        // prefix and most cases can omit the hint about --help.
        EXPECT_EQ(std::string(why).rfind(c.why, 0), 0u) << "why: " << why;
    }
}

TEST(CheckTemplate, QuotesAtMostTheStartOfALongUnknownName)
{
    // Of the 500 characters 64 are quoted, then "...". The whole message is 108 characters, so the
    // cut comes from the checker's own limit and not from the 256-byte buffer.
    const std::string tmpl = "{" + std::string(500, 'x') + "}";
    char why[256] = "";
    EXPECT_FALSE(check_template(tmpl.c_str(), why, sizeof why));
    EXPECT_EQ(std::string(why),
              "unknown field {" + std::string(64, 'x') + "...}; --help lists the fields");
}

class WriteTemplateTest : public PanelZoneTest {
protected:
    // Refreshes the global panel for now before writing, so after a call panel_text and
    // illuminated_fraction describe the same instant as the returned text. Several tests compare
    // against them on that basis.
    std::string fill(const char* tmpl, std::time_t now)
    {
        refresh_panel(now);
        return capture([&](std::FILE* out) { write_template(out, tmpl, record_of(now)); });
    }
};

TEST_F(WriteTemplateTest, TextFieldsAreThePanelsTexts)
{
    use_zone(ZONE_EASTERN_DST);
    const std::time_t now = utc(1997, 7, 15, 16, 30, 20);
    // Listed in slot order, since the index also picks the text in panel_text; a new or moved slot
    // needs the same change here.
    const char* names[] = {"local",         "universal", "last_new_moon",
                           "first_quarter", "full_moon", "last_quarter",
                           "next_new_moon", "phase",     "age"};
    for (int slot = 0; slot < PANEL_SLOT_COUNT; ++slot) {
        SCOPED_TRACE(names[slot]);
        // The angle brackets expose any stray space or newline written around the value.
        const std::string tmpl = std::string("<{") + names[slot] + "}>";
        const std::string text = fill(tmpl.c_str(), now);
        EXPECT_EQ(text, std::string("<") + panel_text[slot] + ">");
    }
    // Fixed texts as well, because the loop would pass if panel and template were wrong together.
    // The zone is four hours behind UTC, and universal time shows no seconds.
    EXPECT_EQ(fill("{local}", now), "15 Jul 1997 12:30:20");
    EXPECT_EQ(fill("{universal}", now), "15 Jul 1997 16:30");
}

// The fields are named as the JSON object's keys, and the older names read the same.
TEST_F(WriteTemplateTest, FieldsAreNamedAsTheJsonKeysAndOlderNamesStayAliases)
{
    use_zone(ZONE_INDIA);
    const std::time_t now = utc(2026, 12, 22, 2, 0, 0);
    refresh_panel(now);
    const json object = json::parse(json_text(panel_json(record_of(now))));
    // Walks whatever keys the JSON has under "texts", so a text added there without a template
    // field of the same name fails here.
    for (const auto& [key, text] : object.at("texts").items()) {
        SCOPED_TRACE(key);
        EXPECT_EQ(fill(("{" + key + "}").c_str(), now), text.get<std::string>());
    }
    for (const char* key : {"until_first_quarter", "until_full", "until_last_quarter", "until_new",
                            "phase_name", "phase_class", "phase_glyph"}) {
        EXPECT_TRUE(object.contains(key)) << key;
        // A null buffer of size 0 asks only whether the template is valid, without the reason.
        EXPECT_TRUE(check_template((std::string("{") + key + "}").c_str(), nullptr, 0)) << key;
    }
    EXPECT_EQ(fill("{illuminated_percent}", now),
              std::to_string(object.at("illuminated_percent").get<int>()));
    const std::pair<const char*, const char*> aliases[] = {{"{local}", "{local_time}"},
                                                           {"{universal}", "{universal_time}"},
                                                           {"{percent}", "{illuminated_percent}"},
                                                           {"{age}", "{age_of_moon}"}};
    for (const auto& [alias, name] : aliases) {
        SCOPED_TRACE(alias);
        EXPECT_EQ(fill(alias, now), fill(name, now));
    }
}

TEST_F(WriteTemplateTest, PercentIsTheNumberOfThePhaseText)
{
    use_zone(ZONE_UTC);
    // The step is a day plus 1 hour and 7 seconds, so the 30 samples cover the month at shifting
    // times of day.
    for (std::time_t now = utc(2026, 12, 1); now < utc(2027, 1, 1); now += 86400 + 3607) {
        SCOPED_TRACE(now);
        const std::string percent = fill("{percent}", now);
        EXPECT_EQ(percent + "% visible", panel_text[SLOT_PERCENT]);
        // The cast drops the fraction instead of rounding: 0.949 gives 94, not 95.
        EXPECT_EQ(percent, std::to_string(static_cast<int>(illuminated_fraction * 100)));
    }
}

TEST_F(WriteTemplateTest, UntilFieldsCountFromNowToEachComingPhase)
{
    use_zone(ZONE_UTC);
    const std::time_t now = utc(2026, 12, 22, 2, 0, 0);
    refresh_panel(now);
    std::time_t times[COMING_PHASE_COUNT];
    bool known[COMING_PHASE_COUNT];
    coming_phase_times(now, times, known);
    // The field names follow the order in which coming_phase_times fills its arrays: first
    // quarter, full, last quarter, new. Reordering one without the other pairs names with the
    // wrong times.
    const char* fields[COMING_PHASE_COUNT] = {"until_first_quarter", "until_full",
                                              "until_last_quarter", "until_new"};
    for (int k = 0; k < COMING_PHASE_COUNT; ++k) {
        SCOPED_TRACE(fields[k]);
        char expected[DURATION_TEXT_SIZE];
        format_duration(times[k] - now, expected);
        const std::string tmpl = std::string("{") + fields[k] + "}";
        EXPECT_EQ(fill(tmpl.c_str(), now), expected);
    }
    // The full moon of 24 December 2026 01:29:47 UTC is 1 day 23 hours 29 minutes away.
    EXPECT_EQ(fill("{until_full}", now), "1d 23h");
    // The first quarter of 17 December has passed: the next one is January's.
    EXPECT_EQ(fill("{until_first_quarter}", now).substr(0, 3), "24d");
}

TEST_F(WriteTemplateTest, PhaseFieldsNameTheDaysPhase)
{
    // The phase is that of the local calendar day. 22:00 UTC is 23:00 in Berlin, still 24
    // December, so the name is "Full moon" some twenty hours after the exact moment.
    use_zone("Europe/Berlin");
    // The full moon of 24 December 2026 at 02:29:47 local time; two days before, waxing gibbous.
    EXPECT_EQ(fill("{phase_name}|{phase_class}|{phase_glyph}", utc(2026, 12, 24, 22, 0, 0)),
              "Full moon|full-moon|\U0001F315");
    EXPECT_EQ(fill("{phase_name}|{phase_class}|{phase_glyph}", utc(2026, 12, 22, 2, 0, 0)),
              "Waxing gibbous|waxing-gibbous|\U0001F314");
    // --south mirrors the glyph alone.
    const std::time_t now = utc(2026, 12, 22, 2, 0, 0);
    // fill() has no way to pass record_of's second argument, so this case refreshes the panel and
    // captures the output itself.
    refresh_panel(now);
    EXPECT_EQ(capture([&](std::FILE* out) {
                  write_template(out, "{phase_name} {phase_glyph}", record_of(now, true));
              }),
              "Waxing gibbous \U0001F316");
}

TEST_F(WriteTemplateTest, LiteralsAndBracesPassThrough)
{
    use_zone(ZONE_UTC);
    const std::time_t now = utc(2026, 12, 22, 2, 0, 0);
    EXPECT_EQ(fill("", now), "");
    // Doubled braces are taken first, so {{percent}} comes out as the text {percent} while the
    // single-braced field is filled.
    EXPECT_EQ(fill("{{percent}} is {percent}", now), "{percent} is 94");
    EXPECT_EQ(fill("}}{{", now), "}{");
    // The template is not a printf format and knows no backslash escapes: both percent signs, the
    // backslash and the n come out as written.
    EXPECT_EQ(fill("100%% \\n", now), "100%% \\n");
}

TEST_F(WriteTemplateTest, BinaryFillsTheTemplateOnOneLine)
{
    use_zone(ZONE_INDIA);
    const std::time_t now = utc(2026, 12, 22, 2, 0, 0);
    const char* tmpl = "{local} | {phase} ({percent}%) | full in {until_full} | {{ok}}";
    // The binary ends its output with a newline; write_template adds none.
    const std::string expected = fill(tmpl, now) + "\n";
    // The child process gets its zone through TZ and its instant through --at, so its output can
    // be compared with text filled in this process.
    const term_run run =
        run_term({"--at", at_seconds(now), "--format", tmpl}, {{"TZ", ZONE_INDIA}});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, expected);
    EXPECT_EQ(run.err, "");
}

TEST_F(WriteTemplateTest, BinaryRefusesABadTemplateWithStatusTwo)
{
    // One template for each kind of refusal: an unknown field, a missing '}' and a stray '}'.
    // Nothing may reach standard output, so a script never reads a partial line.
    for (const char* tmpl : {"{nope}", "{local", "oops}"}) {
        SCOPED_TRACE(tmpl);
        const term_run run = run_term({"--format", tmpl});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind("varidiv-term: --format: ", 0), 0u) << run.err;
    }
}

}   // namespace
