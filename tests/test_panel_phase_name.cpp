// SPDX-License-Identifier: MIT
// The phase's name from the panel's own instants: the whole local calendar day of each principal
// instant bears its name, the spans between them theirs; and the glyphs and classes.
#include <gtest/gtest.h>

#include <string>

#include "panel/panel.h"
#include "panel_zone.h"
#include "panel/phase_name.h"

namespace {

// Checks that a phase name follows the local calendar day and not just the instant, and that each
// name has its title, class and glyph. The zone is chosen first, compute_panel then fills the
// shared phase_times, and phase_name_at reads a time against those instants. Because each
// compute_panel call replaces phase_times, tests that need one lunation's instants for longer keep
// their own copy.
class PhaseNameTest : public PanelZoneTest {};

// The name at t, from the instants of the lunation that contains t, as the program finds it.
moon_phase_name name_at(std::time_t t)
{
    // This must come first: it sets phase_times to the lunation around t, and instants left from
    // another lunation could give a wrong name.
    compute_panel(t);
    return phase_name_at(t, phase_times);
}

// The start of the local day that contains t.
std::time_t local_midnight(std::time_t t)
{
    std::tm local;
    localtime_r(&t, &local);
    local.tm_hour = local.tm_min = local.tm_sec = 0;
    // -1 makes mktime work out whether daylight saving is in force at midnight. Keeping the flag
    // of t would put midnight an hour off on a day when the clock changes after it.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

std::time_t next_local_midnight(std::time_t t)
{
    // 36 hours after midnight falls near the next noon, at 11:00 or 13:00 if the day has 25 or 23
    // hours. Adding 24 hours would reach only 23:00 of the same 25-hour day and give back the same
    // midnight.
    return local_midnight(local_midnight(t) + 36 * 3600);
}

TEST_F(PhaseNameTest, EachPrincipalInstantNamesItsWholeLocalDay)
{
    // Of each instant of the lunation: the span before its day, its own name, the span after.
    const struct {
        // Row k belongs to instant k. The first and last rows are equal because a lunation both
        // begins and ends with a new moon.
        moon_phase_name before, at, after;
    } principal[5] = {
        {MOON_WANING_CRESCENT, MOON_NEW, MOON_WAXING_CRESCENT},
        {MOON_WAXING_CRESCENT, MOON_FIRST_QUARTER, MOON_WAXING_GIBBOUS},
        {MOON_WAXING_GIBBOUS, MOON_FULL, MOON_WANING_GIBBOUS},
        {MOON_WANING_GIBBOUS, MOON_LAST_QUARTER, MOON_WANING_CRESCENT},
        {MOON_WANING_CRESCENT, MOON_NEW, MOON_WAXING_CRESCENT},
    };
    // The lunation of the 2026 December solstice, and one across the spring change in Auckland.
    const std::time_t lunations[] = {utc(2026, 12, 22, 2, 0, 0), utc(2027, 4, 1, 0, 0, 0)};
    // One instant can fall on different dates in these zones: 2026-12-22 02:00 UTC is still 21
    // December in New York but the afternoon of the 22nd in Auckland.
    const char* zones[] = {"UTC0", "America/New_York", "Asia/Kolkata", "Pacific/Auckland"};
    for (const char* zone : zones) {
        use_zone(zone);
        for (std::time_t lunation : lunations) {
            compute_panel(lunation);
            // The copy is needed because name_at below calls compute_panel for each probed time,
            // and a second before the first new moon belongs to the previous lunation.
            std::time_t instants[LUNATION_PHASE_COUNT];
            for (int k = 0; k < LUNATION_PHASE_COUNT; ++k) {
                instants[k] = phase_times[k];
            }
            for (int k = 0; k < LUNATION_PHASE_COUNT; ++k) {
                SCOPED_TRACE(testing::Message()
                             << zone << ", instant " << k << " @" << instants[k]);
                const std::time_t day = local_midnight(instants[k]);
                const std::time_t next_day = next_local_midnight(instants[k]);
                // The probes treat the local day as half open: day is its first second and
                // next_day already belongs to the following span.
                const struct {
                    const char* when;
                    std::time_t t;
                    moon_phase_name expected;
                } cases[] = {
                    {"the last second before its day", day - 1, principal[k].before},
                    {"its day's first second", day, principal[k].at},
                    {"a second before the instant", instants[k] - 1, principal[k].at},
                    {"the instant", instants[k], principal[k].at},
                    {"its day's last second", next_day - 1, principal[k].at},
                    {"the next day's first second", next_day, principal[k].after},
                };
                for (const auto& c : cases) {
                    // Comparing titles makes a failure print the names, and the std::string makes
                    // it compare the text rather than two pointers.
                    EXPECT_EQ(phase_title(name_at(c.t)), std::string(phase_title(c.expected)))
                        << c.when << " @" << c.t;
                }
            }
        }
    }
}

TEST_F(PhaseNameTest, TheSpansBetweenTheDaysBearTheirNames)
{
    use_zone("Europe/Berlin");
    compute_panel(utc(2026, 12, 22, 2, 0, 0));
    std::time_t instants[LUNATION_PHASE_COUNT];
    for (int k = 0; k < LUNATION_PHASE_COUNT; ++k) {
        instants[k] = phase_times[k];
    }
    const moon_phase_name spans[4] = {MOON_WAXING_CRESCENT, MOON_WAXING_GIBBOUS,
                                      MOON_WANING_GIBBOUS, MOON_WANING_CRESCENT};
    for (int k = 0; k < 4; ++k) {
        // Principal instants are about a week apart, so the midpoint lies days away from the named
        // day at either end.
        const std::time_t middle = instants[k] + (instants[k + 1] - instants[k]) / 2;
        EXPECT_EQ(phase_name_at(middle, instants), spans[k]) << "span " << k;
    }
}

TEST(PhaseGlyph, EachPhaseHasItsNameClassAndGlyphMirroredInTheSouth)
{
    // The southern glyph is the northern one of the mirrored phase, so waxing and waning swap:
    // U+1F312 becomes U+1F318. New and full moon look the same both ways. The titles are the
    // English ones, so no other panel language may be in force.
    const struct {
        moon_phase_name phase;
        const char* title;
        const char* class_name;
        const char* north;
        const char* south;
    } cases[] = {
        {MOON_NEW, "New moon", "new-moon", "\U0001F311", "\U0001F311"},
        {MOON_WAXING_CRESCENT, "Waxing crescent", "waxing-crescent", "\U0001F312", "\U0001F318"},
        {MOON_FIRST_QUARTER, "First quarter", "first-quarter", "\U0001F313", "\U0001F317"},
        {MOON_WAXING_GIBBOUS, "Waxing gibbous", "waxing-gibbous", "\U0001F314", "\U0001F316"},
        {MOON_FULL, "Full moon", "full-moon", "\U0001F315", "\U0001F315"},
        {MOON_WANING_GIBBOUS, "Waning gibbous", "waning-gibbous", "\U0001F316", "\U0001F314"},
        {MOON_LAST_QUARTER, "Last quarter", "last-quarter", "\U0001F317", "\U0001F313"},
        {MOON_WANING_CRESCENT, "Waning crescent", "waning-crescent", "\U0001F318", "\U0001F312"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_STREQ(phase_title(c.phase), c.title);
        EXPECT_STREQ(phase_class(c.phase), c.class_name);
        EXPECT_STREQ(phase_glyph(c.phase, false), c.north);
        EXPECT_STREQ(phase_glyph(c.phase, true), c.south);
    }
}

}   // namespace
