// SPDX-License-Identifier: MIT
// The panel's values and its nine texts after a refresh, in several zones, with the C library's
// own formatting and calendar arithmetic as the independent check.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "ephemeris/julian.h"
#include "ephemeris/lunation.h"
#include "ephemeris/moon_phase.h"
#include "panel/panel.h"
#include "panel/panel_language.h"
#include "panel_zone.h"

namespace {

// Must run before any refresh in its process (CTest runs every case in a process of its own).
TEST(PanelStorage, IsEmptyAndZeroBeforeTheFirstRefresh)
{
    for (int slot = 0; slot < PANEL_SLOT_COUNT; ++slot) {
        EXPECT_STREQ(panel_text[slot], "") << slot;
    }
    EXPECT_EQ(panel_time, 0);
    EXPECT_EQ(phase_fraction, 0.0);
    EXPECT_EQ(illuminated_fraction, 0.0);
    EXPECT_EQ(age_whole_days + age_whole_hours + age_whole_minutes, 0);
    for (int k = 0; k < LUNATION_PHASE_COUNT; ++k) {
        EXPECT_EQ(lunation_instants[k], 0.0);
        EXPECT_EQ(phase_times[k], 0);
    }
}

TEST(PanelTables, HoldTheRowLabelsAndMonthNames)
{
    const char* labels[PANEL_SLOT_COUNT] = {"Local time",    "Universal time", "Last new moon",
                                            "First quarter", "Full moon",      "Last quarter",
                                            "Next new moon", "Phase",          "Age of moon"};
    for (int k = 0; k < PANEL_SLOT_COUNT; ++k) {
        EXPECT_STREQ(row_labels[k], labels[k]);
    }
    // The table is one entry longer than the number of slots, and the null pointer behind the last
    // label marks its end.
    EXPECT_EQ(row_labels[PANEL_SLOT_COUNT], nullptr);

    const char* months[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int m = 0; m < 12; ++m) {
        EXPECT_STREQ(month_abbreviation(m), months[m]);
    }
}

// Formats a breakdown with strftime and returns a copy, so the local buffer may go. The result
// must fit in 64 bytes with its terminator. %b takes the month names from the C locale's English
// ones unless the program has chosen another locale.
std::string c_library_text(const std::tm& t, const char* pattern)
{
    char text[64];
    std::strftime(text, sizeof text, pattern, &t);
    return text;
}

// Uses whichever zone is in force when it is called, so use_zone must come first and must not
// change between the refresh and the comparison. An instant without a local breakdown gives a
// marker that is not a stamp, so an unset tm is not formatted.
std::string local_text(std::time_t t, const char* pattern)
{
    std::tm local;
    if (localtime_r(&t, &local) == nullptr) {
        return "(no breakdown)";
    }
    return c_library_text(local, pattern);
}

// Does the same through gmtime_r, which ignores the zone. Given an instant from which a zone's
// offset was already subtracted, it therefore gives that zone's local text without using
// localtime_r.
std::string universal_text(std::time_t t, const char* pattern)
{
    std::tm universal;
    if (gmtime_r(&t, &universal) == nullptr) {
        return "(no breakdown)";
    }
    return c_library_text(universal, pattern);
}

// Precondition: t has a universal breakdown. The one caller, expect_panel_of, is given instants
// inside the ephemeris calendar, where this holds.
double julian_date_of(std::time_t t)
{
    std::tm universal;
    gmtime_r(&t, &universal);
    return civil_to_julian(universal);
}

// A copy of the texts and the moon's values, taken before a call and compared after it. panel_time
// is not part of it, because a refresh stores the reading there even when it changes nothing else,
// and the cases check it separately.
struct panel_snapshot {
    char text[PANEL_SLOT_COUNT][PANEL_TEXT_WIDTH];
    std::time_t times[LUNATION_PHASE_COUNT];
    double instants[LUNATION_PHASE_COUNT];
    double phase, lit;
    int days, hours, minutes;
};

// The arrays are copied whole by the size of the destination, so the members must keep the element
// type and length of the globals they mirror.
panel_snapshot snapshot()
{
    panel_snapshot s;
    std::memcpy(s.text, panel_text, sizeof s.text);
    std::memcpy(s.times, phase_times, sizeof s.times);
    std::memcpy(s.instants, lunation_instants, sizeof s.instants);
    s.phase = phase_fraction;
    s.lit = illuminated_fraction;
    s.days = age_whole_days;
    s.hours = age_whole_hours;
    s.minutes = age_whole_minutes;
    return s;
}

// Both ends of the range are included. The two time slots come first, so a caller can start at
// SLOT_LAST_NEW_MOON when the times are expected to change and the rest is not.
void expect_same_slots(const panel_snapshot& before, int first_slot, int last_slot)
{
    for (int slot = first_slot; slot <= last_slot; ++slot) {
        EXPECT_STREQ(panel_text[slot], before.text[slot]) << "slot " << slot;
    }
}

// The doubles are compared exactly: a value that was not written keeps its bits, and a tolerance
// would let a fresh result close to the old one pass.
void expect_same_moon_values(const panel_snapshot& before)
{
    EXPECT_EQ(phase_fraction, before.phase);
    EXPECT_EQ(illuminated_fraction, before.lit);
    EXPECT_EQ(age_whole_days, before.days);
    EXPECT_EQ(age_whole_hours, before.hours);
    EXPECT_EQ(age_whole_minutes, before.minutes);
    for (int k = 0; k < LUNATION_PHASE_COUNT; ++k) {
        EXPECT_EQ(phase_times[k], before.times[k]) << k;
        EXPECT_EQ(lunation_instants[k], before.instants[k]) << k;
    }
}

// Everything that one refresh at now must give, checked against the C library and the ephemeris.
void expect_panel_of(std::time_t now)
{
    SCOPED_TRACE(testing::Message() << "now " << now);
    EXPECT_EQ(panel_time, now);

    // The moon's values are those of the universal breakdown of now.
    const double jd = julian_date_of(now);
    // moon_phase returns the phase fraction and gives the lit fraction and the age in days through
    // its pointers. It gets the same Julian date as the refresh, which is why the results can be
    // compared without a tolerance.
    double lit = 0, age = 0;
    EXPECT_EQ(phase_fraction, moon_phase(jd, &lit, &age));
    EXPECT_EQ(illuminated_fraction, lit);
    double instants[LUNATION_PHASE_COUNT];
    find_lunation(jd, instants);
    for (int k = 0; k < LUNATION_PHASE_COUNT; ++k) {
        EXPECT_EQ(lunation_instants[k], instants[k]) << k;
    }

    // Each phase time is the instant's universal date and time of day, read back as universal time.
    for (int k = 0; k < LUNATION_PHASE_COUNT; ++k) {
        // Zeroed first, so that the fields which the two conversions do not write, tm_isdst among
        // them, hold no stray values when timegm reads the breakdown.
        std::tm t{};
        int year = 0, month = 0;
        julian_to_civil(instants[k], &year, &month, &t.tm_mday);
        julian_to_clock(instants[k], &t.tm_hour, &t.tm_min, &t.tm_sec);
        // tm counts years from 1900 and months from 0, while julian_to_civil gives the calendar's
        // own numbers: October 1997 becomes 97 and 9.
        t.tm_year = year - 1900;
        t.tm_mon = month - 1;
        EXPECT_EQ(phase_times[k], timegm(&t)) << k;
    }
    // A reading may fall on a new moon to the second, so equality is allowed at both ends of the
    // lunation. Among themselves the five instants must strictly increase.
    EXPECT_LE(phase_times[PHASE_LAST_NEW_MOON], now);
    EXPECT_GE(phase_times[PHASE_NEXT_NEW_MOON], now);
    for (int k = 1; k < LUNATION_PHASE_COUNT; ++k) {
        EXPECT_LT(phase_times[k - 1], phase_times[k]) << k;
    }

    // Only the local time carries seconds. The other date slots stop at the minute, and the five
    // phase instants are shown in local time like the first slot, not in universal time.
    EXPECT_EQ(panel_text[SLOT_LOCAL_TIME], local_text(now, "%d %b %Y %H:%M:%S"));
    EXPECT_EQ(panel_text[SLOT_UNIVERSAL_TIME], universal_text(now, "%d %b %Y %H:%M"));
    for (int k = 0; k < LUNATION_PHASE_COUNT; ++k) {
        EXPECT_EQ(panel_text[phase_slot(k)], local_text(phase_times[k], "%d %b %Y %H:%M")) << k;
    }

    // The field width of 15 leaves room for the terminator in tail, and a count of 2 means that
    // both the number and the word after the percent sign were read.
    int percent = -1;
    char tail[16] = "";
    ASSERT_EQ(std::sscanf(panel_text[SLOT_PERCENT], "%d%% %15s", &percent, tail), 2)
        << panel_text[SLOT_PERCENT];
    EXPECT_STREQ(tail, "visible");
    // The percentage is cut down and not rounded: a lit fraction of 0.987 must show 98, since 98
    // <= 98.7 < 99. A display of 99 would fail the first of these two checks.
    EXPECT_LE(percent, lit * 100);
    EXPECT_GT(percent + 1, lit * 100);

    int days = -1, hours = -1, minutes = -1;
    ASSERT_EQ(std::sscanf(panel_text[SLOT_AGE], "%dd, %dh, %dm", &days, &hours, &minutes), 3)
        << panel_text[SLOT_AGE];
    EXPECT_EQ(days, age_whole_days);
    EXPECT_EQ(hours, age_whole_hours);
    EXPECT_EQ(minutes, age_whole_minutes);
    EXPECT_GE(hours, 0);
    EXPECT_LE(hours, 23);
    EXPECT_GE(minutes, 0);
    EXPECT_LE(minutes, 59);
    // The age is cut to whole minutes: 3.1415 days are 4523.76 minutes, shown as 3d, 3h, 23m,
    // which add up to 4523. The margin of a millionth of a minute takes up rounding in the product
    // when the age lies very near a whole minute.
    const double shown_minutes = days * 1440.0 + hours * 60.0 + minutes;
    EXPECT_LE(shown_minutes, age * 1440 + 1e-6);
    EXPECT_GT(shown_minutes + 1, age * 1440 - 1e-6);
}

class RefreshPanelTest : public PanelZoneTest {};

// The local and the universal time that the panel shows for an instant in a zone, the rest of
// the panel as the C library gives it.
TEST_F(RefreshPanelTest, ShowsTheLocalAndUniversalTimeOfEachZone)
{
    // The local texts follow from the zone's offset. 04:30 on 1 January 1998 less five hours is
    // 23:30 on 31 December 1997, and under daylight saving 16:30:20 less four hours is 12:30:20.
    const struct {
        const char* what;
        const char* zone;
        std::time_t now;
        const char* local;
        const char* universal;
    } cases[] = {
        {"west of Greenwich the universal time is the next day and year", ZONE_EASTERN,
         utc(1998, 1, 1, 4, 30, 0), "31 Dec 1997 23:30:00", "01 Jan 1998 04:30"},
        {"under daylight saving the universal time is one hour less behind", ZONE_EASTERN_DST,
         utc(1997, 7, 15, 16, 30, 20), "15 Jul 1997 12:30:20", "15 Jul 1997 16:30"},
        {"after 2038", ZONE_EASTERN_DST, utc(2100, 6, 15, 18, 0, 0), "15 Jun 2100 14:00:00",
         "15 Jun 2100 18:00"},
        {"before 1970", ZONE_EASTERN, utc(1969, 7, 20, 20, 17, 40), "20 Jul 1969 15:17:40",
         "20 Jul 1969 20:17"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The zone is set before the refresh because the local texts are made during it, and
        // expect_panel_of then formats its expected texts in the same zone.
        use_zone(c.zone);
        refresh_panel(c.now);
        EXPECT_STREQ(panel_text[SLOT_LOCAL_TIME], c.local);
        EXPECT_STREQ(panel_text[SLOT_UNIVERSAL_TIME], c.universal);
        expect_panel_of(c.now);
    }
}

TEST_F(RefreshPanelTest, UnderDaylightSavingTheMoonIsThatOfTheUniversalTime)
{
    use_zone(ZONE_EASTERN_DST);
    const std::time_t now = utc(1997, 7, 15, 16, 30, 20);   // 12:30:20 local, 15 July 1997
    refresh_panel(now);

    // The moon's values are those of 16:30:20 universal time.
    std::tm universal{};
    // The breakdown is written out by hand, so the expected moon does not rest on gmtime_r. A moon
    // computed from the local 12:30:20, or from a time one hour off, would give another fraction.
    universal.tm_year = 97;
    universal.tm_mon = 6;
    universal.tm_mday = 15;
    universal.tm_hour = 16;
    universal.tm_min = 30;
    universal.tm_sec = 20;
    double lit = 0, age = 0;
    EXPECT_EQ(phase_fraction, moon_phase(civil_to_julian(universal), &lit, &age));
    EXPECT_EQ(illuminated_fraction, lit);
}

TEST_F(RefreshPanelTest, GivesTheLunationOfJanuary2000ToTheMinuteInEveryZone)
{
    // The lunation's five instants in universal time, to the minute.
    const std::time_t instants[LUNATION_PHASE_COUNT] = {
        utc(2000, 1, 6, 18, 14), utc(2000, 1, 14, 13, 34), utc(2000, 1, 21, 4, 41),
        utc(2000, 1, 28, 7, 58), utc(2000, 2, 5, 13, 4)};
    const std::time_t now = utc(2000, 1, 10);
    for (const char* zone : {ZONE_UTC, ZONE_INDIA, ZONE_EASTERN, ZONE_EASTERN_DST}) {
        SCOPED_TRACE(zone);
        use_zone(zone);
        refresh_panel(now);
        EXPECT_STREQ(panel_text[SLOT_UNIVERSAL_TIME], "10 Jan 2000 00:00");
        for (int k = 0; k < LUNATION_PHASE_COUNT; ++k) {
            // The expected instants have no seconds, so whole minutes are compared: 18:14:00 and
            // 18:14:59 of one day give the same quotient. These values must be the same in all
            // four zones, and only the texts may differ.
            EXPECT_EQ(phase_times[k] / 60, instants[k] / 60) << k;
            EXPECT_EQ(panel_text[phase_slot(k)], local_text(instants[k], "%d %b %Y %H:%M")) << k;
        }
        expect_panel_of(now);
    }
    // India is five and a half hours ahead of universal time, so the new moon of 18:14 reads 23:44
    // on the same day and that of 13:04 reads 18:34.
    use_zone(ZONE_INDIA);
    refresh_panel(now);
    EXPECT_STREQ(panel_text[SLOT_LOCAL_TIME], "10 Jan 2000 05:30:00");
    EXPECT_STREQ(panel_text[SLOT_LAST_NEW_MOON], "06 Jan 2000 23:44");
    EXPECT_STREQ(panel_text[SLOT_NEXT_NEW_MOON], "05 Feb 2000 18:34");
    use_zone(ZONE_EASTERN);
    refresh_panel(now);
    EXPECT_STREQ(panel_text[SLOT_LOCAL_TIME], "09 Jan 2000 19:00:00");
    EXPECT_STREQ(panel_text[SLOT_FULL_MOON],
                 "20 Jan 2000 23:41");   // the full moon falls on the previous local day
}

TEST_F(RefreshPanelTest, ShowsEachPhaseInstantInTheClockTimeOfItsOwnSeason)
{
    // A lunation that spans the end of daylight saving on 26 October 1997: its instants before
    // the change read four hours behind universal time, those after it five.
    use_zone(ZONE_EASTERN_DST);
    const std::time_t now = utc(1997, 10, 20, 12, 0, 0);
    refresh_panel(now);
    const std::time_t change = utc(1997, 10, 26, 6, 0, 0);
    // The lunation has to lie across the change. Otherwise the loop below would try only one of
    // the two offsets and still pass.
    ASSERT_LT(phase_times[PHASE_LAST_NEW_MOON], change);
    ASSERT_GT(phase_times[PHASE_NEXT_NEW_MOON], change);
    for (int k = 0; k < LUNATION_PHASE_COUNT; ++k) {
        // The offset belongs to the phase's instant and not to now, which lies before the change.
        // Noon universal time reads 08:00 before it and 07:00 after it.
        const std::time_t offset = phase_times[k] < change ? 4 * 3600 : 5 * 3600;
        EXPECT_EQ(panel_text[phase_slot(k)],
                  universal_text(phase_times[k] - offset, "%d %b %Y %H:%M"))
            << k;
    }
    expect_panel_of(now);
}

TEST_F(RefreshPanelTest, AgreesWithTheCLibraryOverManyInstantsAndZones)
{
    for (const char* zone : {ZONE_EASTERN, ZONE_EASTERN_DST, ZONE_UTC, ZONE_INDIA}) {
        SCOPED_TRACE(zone);
        use_zone(zone);
        // From 1902 to 2100, in steps of a little over eleven days, landing on every second.
        for (std::time_t now = utc(1902, 1, 1, 0, 0, 7); now < utc(2100, 1, 1); now += 977'777) {
            // The loop's step is 17 seconds more than a whole number of minutes, and 17 shares no
            // factor with 60, so sixty steps in a row land on sixty different seconds of the
            // minute.
            refresh_panel(now);
            expect_panel_of(now);
            // Lunations last between about 29.27 and 29.83 days.
            EXPECT_GT(phase_times[PHASE_NEXT_NEW_MOON] - phase_times[PHASE_LAST_NEW_MOON],
                      29.2 * 86400);
            EXPECT_LT(phase_times[PHASE_NEXT_NEW_MOON] - phase_times[PHASE_LAST_NEW_MOON],
                      29.9 * 86400);
            // HasFailure also sees the failures recorded inside expect_panel_of. Leaving at the
            // first bad instant keeps one error from being reported for thousands of later ones,
            // as each zone has about 6,400 instants.
            if (HasFailure()) {
                return;
            }
        }
    }
}

TEST_F(RefreshPanelTest, TextsHaveTheirFixedLengths)
{
    use_zone(ZONE_EASTERN_DST);
    // The range keeps to years of four digits, on which the fixed lengths depend. The step of a
    // little over 27 days is shorter than a lunation, so successive readings fall at different
    // ages of the moon.
    for (std::time_t now = utc(1970, 1, 1); now < utc(2038, 1, 19); now += 2'345'679) {
        refresh_panel(now);
        SCOPED_TRACE(panel_text[SLOT_LOCAL_TIME]);
        // Two digits of day, three letters of month, four digits of year and eight characters of
        // clock make 17, and three spaces make 20. Without the seconds and their colon 17 remain.
        EXPECT_EQ(std::strlen(panel_text[SLOT_LOCAL_TIME]), 20u);
        for (int slot = SLOT_UNIVERSAL_TIME; slot <= SLOT_NEXT_NEW_MOON; ++slot) {
            EXPECT_EQ(std::strlen(panel_text[slot]), 17u) << slot;
        }
        // The shortest and longest forms are "0% visible" with 10 characters and "100% visible"
        // with 12. For the age they are "0d, 0h, 0m" with 10 and "29d, 23h, 59m" with 13.
        EXPECT_GE(std::strlen(panel_text[SLOT_PERCENT]), 10u);
        EXPECT_LE(std::strlen(panel_text[SLOT_PERCENT]), 12u);
        EXPECT_GE(std::strlen(panel_text[SLOT_AGE]), 10u);
        EXPECT_LE(std::strlen(panel_text[SLOT_AGE]), 13u);
    }
}

TEST_F(RefreshPanelTest, Before1970GivesTheLunationOfItsDay)
{
    use_zone(ZONE_EASTERN);
    // The reading is a negative time_t. Dividing it into days with a cut toward zero would give
    // the following day, and with it a wrong Julian date.
    refresh_panel(utc(1969, 7, 20, 20, 17, 40));
    // That lunation's new moon fell on 14 July 1969 near 14:12 and its full moon on 29 July near
    // 02:45 universal time; the theory is good to well within an hour.
    EXPECT_NEAR(static_cast<double>(phase_times[PHASE_LAST_NEW_MOON]),
                static_cast<double>(utc(1969, 7, 14, 14, 12)), 3600);
    EXPECT_NEAR(static_cast<double>(phase_times[PHASE_FULL_MOON]),
                static_cast<double>(utc(1969, 7, 29, 2, 45)), 3600);
}

TEST_F(RefreshPanelTest, WorksAtTheEndsOfTheEphemerisCalendar)
{
    use_zone(ZONE_UTC);
    // These are the first and the last second that the ephemeris calendar covers. Year 1470000 is
    // divisible by 400 and so has a 29 February.
    for (std::time_t now : {utc(0, 3, 1), utc(1470000, 2, 29, 23, 59, 59)}) {
        refresh_panel(now);
        expect_panel_of(now);
    }
}

TEST_F(RefreshPanelTest, ComputePanelSetsTheValuesButLeavesTheTexts)
{
    use_zone(ZONE_UTC);
    refresh_panel(utc(2000, 1, 10));
    const panel_snapshot before = snapshot();
    compute_panel(utc(2000, 3, 1));
    expect_same_slots(before, SLOT_LOCAL_TIME, SLOT_AGE);
    EXPECT_EQ(panel_time, utc(2000, 3, 1));
    EXPECT_NE(phase_fraction, before.phase);
    // 1 March lies in the lunation after that of 10 January, so its last new moon is the earlier
    // panel's next new moon, that of 5 February. Subtracting one second lets the two be equal.
    EXPECT_GT(phase_times[PHASE_LAST_NEW_MOON], before.times[PHASE_NEXT_NEW_MOON] - 1);
}

TEST_F(RefreshPanelTest, ComputePanelValuesGivesWhatComputePanelStoresAndStoresNothing)
{
    use_zone(ZONE_UTC);
    refresh_panel(utc(2000, 1, 10));
    const panel_snapshot before = snapshot();
    const std::time_t later = utc(2000, 3, 1);
    panel_values values;
    // This call comes before compute_panel, because the checks after it need the globals still to
    // hold the panel of 10 January.
    compute_panel_values(later, &values);
    expect_same_slots(before, SLOT_LOCAL_TIME, SLOT_AGE);
    expect_same_moon_values(before);
    EXPECT_EQ(panel_time, utc(2000, 1, 10));

    // Now the globals are moved to the same instant, so that the values given to the caller and
    // those stored can be compared one by one.
    compute_panel(later);
    EXPECT_EQ(values.time, later);
    EXPECT_TRUE(values.known.phase && values.known.lit && values.known.age);
    EXPECT_EQ(values.phase_fraction, phase_fraction);
    EXPECT_EQ(values.illuminated_fraction, illuminated_fraction);
    EXPECT_EQ(values.age_whole_days, age_whole_days);
    EXPECT_EQ(values.age_whole_hours, age_whole_hours);
    EXPECT_EQ(values.age_whole_minutes, age_whole_minutes);
    for (int k = 0; k < LUNATION_PHASE_COUNT; ++k) {
        EXPECT_TRUE(values.known.instant[k]) << k;
        EXPECT_EQ(values.lunation_instants[k], lunation_instants[k]) << k;
        EXPECT_EQ(values.phase_times[k], phase_times[k]) << k;
    }

    // Without a universal breakdown nothing is known, and every value is zero.
    compute_panel_values(std::numeric_limits<std::time_t>::max(), &values);
    // The struct still held the values of 1 March before this call, so the zeros show that it
    // clears them and does not merely leave them unwritten.
    EXPECT_FALSE(values.known.phase || values.known.lit || values.known.age);
    EXPECT_EQ(values.phase_fraction, 0.0);
    for (int k = 0; k < LUNATION_PHASE_COUNT; ++k) {
        EXPECT_FALSE(values.known.instant[k]) << k;
        EXPECT_EQ(values.phase_times[k], 0) << k;
    }
}

TEST_F(RefreshPanelTest, LeavesEverythingAsItWasWhereTheReadingHasNoBreakdown)
{
    use_zone(ZONE_EASTERN);
    const std::time_t good = utc(1997, 7, 15, 16, 30, 20);
    for (std::time_t bad :
         {std::numeric_limits<std::time_t>::max(), std::numeric_limits<std::time_t>::min()}) {
        SCOPED_TRACE(bad);
        // Each pass starts from a good refresh, so the snapshot holds real values and does not
        // depend on what the bad reading before it left behind.
        refresh_panel(good);
        const panel_snapshot before = snapshot();
        refresh_panel(bad);
        // The reading is stored although nothing else follows it. After such a refresh panel_time
        // no longer tells which instant the texts and the moon's values belong to.
        EXPECT_EQ(panel_time, bad);
        expect_same_slots(before, SLOT_LOCAL_TIME, SLOT_AGE);
        expect_same_moon_values(before);
    }
    // The next good reading brings every value back.
    refresh_panel(good);
    expect_panel_of(good);
}

TEST_F(RefreshPanelTest, OutsideTheEphemerisCalendarShowsOnlyTheTimes)
{
    use_zone(ZONE_EASTERN);
    const std::time_t good = utc(1997, 7, 15, 16, 30, 20);
    // All four instants have a breakdown but lie outside the calendar by their universal date. In
    // the last one the local date is still 29 February 1470000, inside it, so the universal date
    // decides. Years are written without padding, and five hours before 04:00 on 1 January of year
    // 0 is in year -1.
    struct {
        std::time_t now;
        const char* local;
        const char* universal;
    } cases[] = {
        {utc(2000000, 1, 1, 4, 0, 0), "31 Dec 1999999 23:00:00", "01 Jan 2000000 04:00"},
        {utc(0, 1, 1, 4, 0, 0), "31 Dec -1 23:00:00", "01 Jan 0 04:00"},
        {utc(0, 2, 29, 23, 59, 59), "29 Feb 0 18:59:59", "29 Feb 0 23:59"},
        {utc(1470000, 3, 1, 4, 0, 0), "29 Feb 1470000 23:00:00", "01 Mar 1470000 04:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.universal);
        refresh_panel(good);
        const panel_snapshot before = snapshot();
        refresh_panel(c.now);
        EXPECT_STREQ(panel_text[SLOT_LOCAL_TIME], c.local);
        EXPECT_STREQ(panel_text[SLOT_UNIVERSAL_TIME], c.universal);
        // The phase instants, the percentage and the age stay those of the good refresh, beside
        // two times that already show the new instant.
        expect_same_slots(before, SLOT_LAST_NEW_MOON, SLOT_AGE);
        expect_same_moon_values(before);
    }
}

}   // namespace
