// SPDX-License-Identifier: MIT
// The date-and-time texts: the two patterns, the local-time formatters with their shared buffer,
// and the writer of numbers they are made with.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <string>

#include "panel/decimal_text.h"
#include "panel/panel.h"
#include "panel/panel_language.h"
#include "panel/stamp_text.h"
#include "panel_zone.h"

namespace {

// Checks how the panel's date texts are made, from a breakdown, from an instant and from a text
// already stored, and how numbers are written into a buffer of limited size. The formatters'
// results depend on the zone in force, so their cases call use_zone first. Both formatters return
// the same buffer, so a text has to be read or copied before the next call. The case for the
// months writes into the panel's own slot and puts the old bytes back at its end.
TEST(WriteStamp, PadsDayHourMinuteSecondAndWritesTheFullYear)
{
    struct {
        std::tm t;
        const char* with_seconds;
        const char* without;
    } cases[] = {
        {civil_tm(1997, 7, 5, 12, 30, 20), "05 Jul 1997 12:30:20", "05 Jul 1997 12:30"},
        {civil_tm(2000, 1, 1, 0, 0, 0), "01 Jan 2000 00:00:00", "01 Jan 2000 00:00"},
        {civil_tm(1969, 12, 31, 23, 59, 59), "31 Dec 1969 23:59:59", "31 Dec 1969 23:59"},
        {civil_tm(999, 2, 9, 9, 9, 9), "09 Feb 999 09:09:09", "09 Feb 999 09:09"},
        {civil_tm(123456, 10, 10, 10, 10, 10), "10 Oct 123456 10:10:10", "10 Oct 123456 10:10"},
        {civil_tm(-44, 3, 15, 12, 0, 0), "15 Mar -44 12:00:00", "15 Mar -44 12:00"},
        {civil_tm(2016, 12, 31, 23, 59, 60), "31 Dec 2016 23:59:60", "31 Dec 2016 23:59"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.with_seconds);
        char text[STAMP_TEXT_SIZE];
        ASSERT_TRUE(write_stamp(text, STAMP_TEXT_SIZE, c.t, true));
        EXPECT_STREQ(text, c.with_seconds);
        ASSERT_TRUE(write_stamp(text, STAMP_TEXT_SIZE, c.t, false));
        EXPECT_STREQ(text, c.without);
    }
}

TEST(WriteStamp, NamesEveryMonth)
{
    const char* names[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int month = 1; month <= 12; ++month) {
        char text[STAMP_TEXT_SIZE];
        // civil_tm takes months from 1 to 12, whereas the table of names starts at 0, hence the
        // index month - 1 in the expected text.
        ASSERT_TRUE(write_stamp(text, STAMP_TEXT_SIZE, civil_tm(2001, month, 1, 0, 0, 0), false));
        EXPECT_EQ(std::string(text), std::string("01 ") + names[month - 1] + " 2001 00:00");
    }
}

TEST(WriteStamp, FitsAPanelSlotForTheLargestAndSmallestYears)
{
    for (int tm_year : {INT_MAX, INT_MIN}) {
        std::tm t = civil_tm(2000, 12, 31, 23, 59, 59);
        // Adding 1900 to INT_MAX does not fit an int, so the expected year is worked out in long
        // long: 2147483647 gives 2147485547, and INT_MIN gives -2147481748.
        t.tm_year = tm_year;
        char text[STAMP_TEXT_SIZE];
        ASSERT_TRUE(write_stamp(text, STAMP_TEXT_SIZE, t, true));
        EXPECT_EQ(std::string(text),
                  "31 Dec " + std::to_string(static_cast<long long>(tm_year) + 1900) + " 23:59:59");
        // The longest stamp, with the year -2147481748, has 27 characters. The comparison is
        // strict because the slot must also hold the terminator.
        EXPECT_LT(std::strlen(text), static_cast<std::size_t>(PANEL_TEXT_WIDTH));
    }
}

TEST(WriteStamp, StopsAtTheBufferSizeAndRefusesAMonthOutsideTheTable)
{
    char text[12];
    std::memset(text, '#', sizeof text);
    // A size of 8 holds seven characters and the terminator. A stamp cut short still counts as
    // written, so the result is true and tells nothing about truncation.
    ASSERT_TRUE(write_stamp(text, 8, civil_tm(1997, 7, 5, 12, 30, 20), true));
    EXPECT_STREQ(text, "05 Jul ");
    EXPECT_EQ(text[8], '#');   // nothing past the size given

    // The valid months are 0 to 11, so -1 and 12 are the nearest values outside. The buffer starts
    // with other text to show that a refusal empties it.
    for (int month : {-1, 12, INT_MAX}) {
        std::tm t = civil_tm(1997, 7, 5, 12, 30, 20);
        t.tm_mon = month;
        char out[STAMP_TEXT_SIZE] = "previous";
        EXPECT_FALSE(write_stamp(out, STAMP_TEXT_SIZE, t, true));
        EXPECT_STREQ(out, "");
    }
}

class FormatStampTest : public PanelZoneTest {};

TEST_F(FormatStampTest, ShowsAnInstantInTheLocalTimeValidAtThatInstant)
{
    // At the changes of 1997 one second of the instant moves the clock by an hour: in April from
    // 01:59:59 to 03:00:00, in October from 01:59:59 back to 01:00:00. The hour after one o'clock
    // is thus shown twice in October.
    struct {
        const char* zone;
        std::time_t t;
        const char* with_seconds;
        const char* without;
    } cases[] = {
        // Daylight saving in July, not in January, whatever the season of the caller.
        {ZONE_EASTERN_DST, utc(1997, 7, 5, 10, 0, 0), "05 Jul 1997 06:00:00", "05 Jul 1997 06:00"},
        {ZONE_EASTERN_DST, utc(1997, 1, 5, 10, 0, 0), "05 Jan 1997 05:00:00", "05 Jan 1997 05:00"},
        // Seconds are dropped, never rounded into the minute.
        {ZONE_EASTERN_DST, utc(1997, 7, 5, 10, 0, 59), "05 Jul 1997 06:00:59", "05 Jul 1997 06:00"},
        // West of Greenwich shortly after midnight: the previous day, month and year.
        {ZONE_EASTERN, utc(1998, 1, 1, 0, 20, 0), "31 Dec 1997 19:20:00", "31 Dec 1997 19:20"},
        {ZONE_EASTERN, utc(1997, 3, 1, 4, 59, 59), "28 Feb 1997 23:59:59", "28 Feb 1997 23:59"},
        // East of Greenwich by a half hour: the next day.
        {ZONE_INDIA, utc(1997, 12, 31, 18, 45, 0), "01 Jan 1998 00:15:00", "01 Jan 1998 00:15"},
        {ZONE_UTC, utc(1997, 7, 5, 12, 30, 20), "05 Jul 1997 12:30:20", "05 Jul 1997 12:30"},
        // Around both daylight-saving changes of 1997.
        {ZONE_EASTERN_DST, utc(1997, 4, 6, 6, 59, 59), "06 Apr 1997 01:59:59", "06 Apr 1997 01:59"},
        {ZONE_EASTERN_DST, utc(1997, 4, 6, 7, 0, 0), "06 Apr 1997 03:00:00", "06 Apr 1997 03:00"},
        {ZONE_EASTERN_DST, utc(1997, 10, 26, 5, 59, 59), "26 Oct 1997 01:59:59",
         "26 Oct 1997 01:59"},
        {ZONE_EASTERN_DST, utc(1997, 10, 26, 6, 0, 0), "26 Oct 1997 01:00:00", "26 Oct 1997 01:00"},
        // Outside signed 32-bit seconds.
        {ZONE_EASTERN, utc(2038, 1, 19, 3, 14, 8), "18 Jan 2038 22:14:08", "18 Jan 2038 22:14"},
        {ZONE_EASTERN, utc(1901, 12, 13, 20, 45, 51), "13 Dec 1901 15:45:51", "13 Dec 1901 15:45"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.zone << " " << c.with_seconds);
        use_zone(c.zone);
        // Each text is compared before the other formatter runs, since the second call overwrites
        // the first one's result.
        EXPECT_STREQ(format_stamp_seconds(c.t), c.with_seconds);
        EXPECT_STREQ(format_stamp(c.t), c.without);
    }
}

TEST_F(FormatStampTest, BothFormattersShareOneBuffer)
{
    use_zone(ZONE_UTC);
    const char* first = format_stamp_seconds(0);
    EXPECT_STREQ(first, "01 Jan 1970 00:00:00");
    const char* second = format_stamp(86400);
    // The pointers are equal, and first now reads as the second stamp. A caller that needs two
    // stamps at once has to copy one of them.
    EXPECT_EQ(first, second);
    EXPECT_STREQ(first, "02 Jan 1970 00:00");
}

TEST_F(FormatStampTest, GivesAnEmptyTextWhereTheInstantHasNoLocalBreakdown)
{
    use_zone(ZONE_EASTERN);
    for (std::time_t t :
         {std::numeric_limits<std::time_t>::max(), std::numeric_limits<std::time_t>::min()}) {
        SCOPED_TRACE(t);
        format_stamp(0);   // something in the buffer first
        EXPECT_STREQ(format_stamp_seconds(t), "");
        // The buffer is filled again because the check before has just emptied it, and a formatter
        // that left it alone would then seem to pass.
        format_stamp(0);
        EXPECT_STREQ(format_stamp(t), "");
    }
}

// The writer gives what printf's "%0*lld" and "%s" give, truncated where snprintf truncates.
// The local time's forms over the year: the stored text with each month in turn, nothing where
// the slot holds no stamp.
TEST(LocalTimeInMonth, GivesTheStoredLocalTimeWithEachMonthInTurn)
{
    // The slot is a global shared by the whole process, so its bytes are kept here and copied back
    // after the last check.
    char saved[PANEL_TEXT_WIDTH];
    std::memcpy(saved, panel_text[SLOT_LOCAL_TIME], PANEL_TEXT_WIDTH);
    char text[PANEL_TEXT_WIDTH];

    // The slot is written directly and without a refresh, so the input depends on neither the zone
    // nor the ephemeris.
    std::snprintf(panel_text[SLOT_LOCAL_TIME], PANEL_TEXT_WIDTH, "%s", "05 Jul 1997 12:30:20");
    for (int month = 0; month < 12; ++month) {
        ASSERT_TRUE(local_time_in_month(month, text));
        EXPECT_EQ(std::string(text),
                  std::string("05 ") + month_abbreviation(month) + " 1997 12:30:20");
    }
    EXPECT_FALSE(local_time_in_month(12, text));
    EXPECT_STREQ(text, "");
    EXPECT_FALSE(local_time_in_month(-1, text));

    // Each text breaks the shape of a stamp in another way: it is empty, ends after the month, has
    // no space after the month, or has a hyphen where the space after the day belongs.
    for (const char* not_a_stamp : {"", "05 Jul", "05 Jul1997", "05-Jul 1997 12:30:20"}) {
        SCOPED_TRACE(not_a_stamp);
        std::snprintf(panel_text[SLOT_LOCAL_TIME], PANEL_TEXT_WIDTH, "%s", not_a_stamp);
        // Month 0 is a valid one, so the refusal can come only from the slot's text.
        EXPECT_FALSE(local_time_in_month(0, text));
        EXPECT_STREQ(text, "");
    }
    std::memcpy(panel_text[SLOT_LOCAL_TIME], saved, PANEL_TEXT_WIDTH);
}

TEST(TextWriter, WritesAsSnprintfDoesAndTruncatesAlike)
{
    // LLONG_MIN is among the values because its positive counterpart does not fit in long long, so
    // a writer that just negates the number would overflow.
    const long long values[] = {0, 7, -7, 42, -42, 1997, 123456789, LLONG_MAX, LLONG_MIN};
    for (long long v : values) {
        // The width counts the minus sign, as printf does: -7 with width 3 is "-07". A width
        // smaller than the number cuts nothing off.
        for (int width : {1, 2, 3, 25}) {
            // Size 1 has room for the terminator alone and gives an empty text, while 40 holds
            // even the widest result whole.
            for (int size : {1, 2, 3, 8, 40}) {
                SCOPED_TRACE(std::to_string(v) + " width " + std::to_string(width) + " size " +
                             std::to_string(size));
                char want[40], got[40];
                std::snprintf(want, static_cast<std::size_t>(size), "<%0*lld>", width, v);
                text_writer w = begin_text(got, size);
                add_text(&w, "<");
                add_decimal(&w, v, width);
                add_text(&w, ">");
                EXPECT_STREQ(got, want);
                // The length counts what stands in the buffer, unlike the return value of
                // snprintf. For 42 with width 1 and size 3 the text is "<4" and the length 2,
                // where snprintf returns 4.
                EXPECT_EQ(w.length, static_cast<int>(std::strlen(want)));
            }
        }
    }
}

}   // namespace
