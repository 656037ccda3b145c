// SPDX-License-Identifier: MIT
// How long until a phase, as text.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "term/output/duration_text.h"

namespace {

// Runs format_duration over a table of second counts at the edges of each unit and of the 64-bit
// range, comparing the text it writes into a buffer.
TEST(FormatDuration, TwoLargestUnitsTruncated)
{
    // The maximum, 9223372036854775807, is 106751991167300 days and 55807 seconds, so 15 whole
    // hours; negative counts give "0m".
    struct {
        std::int64_t seconds;
        const char* text;
    } cases[] = {
        {0, "0m"},
        {59, "0m"},
        {60, "1m"},
        {3599, "59m"},
        {3600, "1h 0m"},
        {3600 + 59 * 60 + 59, "1h 59m"},
        {86399, "23h 59m"},
        {86400, "1d 0h"},
        {5 * 86400 + 3 * 3600 + 3599, "5d 3h"},
        {29 * 86400 + 23 * 3600, "29d 23h"},
        {-1, "0m"},
        {std::numeric_limits<std::int64_t>::min(), "0m"},
        {std::numeric_limits<std::int64_t>::max(), "106751991167300d 15h"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        char text[DURATION_TEXT_SIZE];
        format_duration(c.seconds, text);
        EXPECT_STREQ(text, c.text);
    }
}

}   // namespace
