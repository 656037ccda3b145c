// SPDX-License-Identifier: MIT
// The record of the stored panel: its values and texts as stored, the phase's name, class and
// glyph and the coming phases computed once, and nothing to show before a complete refresh.
#include <gtest/gtest.h>

#include <cstring>

#include "panel/coming_phases.h"
#include "panel/panel.h"
#include "panel/panel_record.h"
#include "panel/phase_name.h"
#include "panel_zone.h"

namespace {

// Checks that record_panel copies what a refresh left in the panel's globals and adds the phase's
// name, class and glyph and the coming phases. Each case sets a zone, calls refresh_panel for an
// instant and then record_panel for that same instant, because the expected values are read from
// the globals which the refresh filled. The flag given to record_panel selects the glyph of the
// southern sky.
class PanelRecordTest : public PanelZoneTest {};

TEST_F(PanelRecordTest, HoldsTheStoredPanelThePhaseAndTheComingPhases)
{
    use_zone("Europe/Berlin");
    const std::time_t now = 1797904800;   // 2026-12-22T02:00:00Z, two days before a full moon
    refresh_panel(now);
    panel_record record;
    record_panel(now, false, &record);

    EXPECT_TRUE(record.complete);
    EXPECT_EQ(record.time, now);
    for (int slot = 0; slot < PANEL_SLOT_COUNT; ++slot) {
        EXPECT_STREQ(record.text[slot], panel_text[slot]) << "slot " << slot;
    }
    EXPECT_EQ(record.phase_fraction, phase_fraction);
    EXPECT_EQ(record.illuminated_fraction, illuminated_fraction);
    EXPECT_EQ(record.lit_percent, visible_percent(illuminated_fraction));
    EXPECT_EQ(record.age_whole_days, age_whole_days);
    EXPECT_EQ(record.age_whole_hours, age_whole_hours);
    EXPECT_EQ(record.age_whole_minutes, age_whole_minutes);
    for (int k = 0; k < LUNATION_PHASE_COUNT; ++k) {
        EXPECT_EQ(record.lunation_instants[k], lunation_instants[k]);
        EXPECT_EQ(record.phase_times[k], phase_times[k]);
    }

    EXPECT_EQ(record.phase, MOON_WAXING_GIBBOUS);
    EXPECT_STREQ(record.phase_title, "Waxing gibbous");
    EXPECT_STREQ(record.phase_class, "waxing-gibbous");
    EXPECT_STREQ(record.phase_glyph, phase_glyph(MOON_WAXING_GIBBOUS, false));

    // The coming phases are computed a second time from the same now, as the stored panel has no
    // globals to compare them with here.
    std::time_t coming[COMING_PHASE_COUNT];
    bool known[COMING_PHASE_COUNT];
    coming_phase_times(now, coming, known);
    for (int k = 0; k < COMING_PHASE_COUNT; ++k) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(record.coming_known[k]);
        EXPECT_EQ(record.coming[k], coming[k]);
        // The wait is counted from now: from 02:00:00 on the 22nd to 01:29:47 on the 24th is two
        // days less 30 minutes 13 seconds, which is 1 day 23:29:47.
        EXPECT_EQ(record.seconds_until[k], coming[k] - now);
    }
    // The full moon of 24 December 2026 at 01:29:47 UTC.
    EXPECT_EQ(record.seconds_until[COMING_FULL_MOON], 1 * 86400 + 23 * 3600 + 29 * 60 + 47);
}

TEST_F(PanelRecordTest, TheSouthMirrorsTheGlyphAlone)
{
    use_zone(ZONE_UTC);
    const std::time_t now = 1797904800;
    refresh_panel(now);
    // Both records are taken after one refresh, so a difference between them can come only from
    // the flag.
    panel_record north, south;
    record_panel(now, false, &north);
    record_panel(now, true, &south);
    EXPECT_STREQ(south.phase_glyph, phase_glyph(north.phase, true));
    EXPECT_STRNE(south.phase_glyph, north.phase_glyph);
    EXPECT_STREQ(south.phase_title, north.phase_title);
    EXPECT_EQ(std::memcmp(south.text, north.text, sizeof south.text), 0);
}

TEST_F(PanelRecordTest, AnIncompletePanelHasNoPhaseAndNoComingInstant)
{
    use_zone(ZONE_UTC);
    // A refresh outside the calendar leaves the moon's slots as they were, so texts from an
    // earlier refresh would otherwise stay and could pass for a filled panel.
    std::memset(panel_text, 0, sizeof panel_text);
    const std::time_t beyond = 46326557404800;   // 1 March 1470000, past the calendar
    refresh_panel(beyond);
    panel_record record;
    record_panel(beyond, false, &record);
    EXPECT_FALSE(record.complete);
    EXPECT_STREQ(record.phase_title, "");
    EXPECT_STREQ(record.phase_glyph, "");
    for (bool known : record.coming_known) {
        EXPECT_FALSE(known);
    }
}

}   // namespace
