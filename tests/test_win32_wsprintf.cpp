// SPDX-License-Identifier: MIT
// wsprintfA: printf-style conversions, and never more than 1024 characters written.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Checks the text wsprintfA stores and the count it returns, for ordinary conversions, for output
// past its limit and for null arguments. A table of these cases pairs each expected text with a
// call that formats into a buffer handed to it.
struct format_case {
    const char* want;
    // Each case wraps its own call because the number and types of the arguments differ; it
    // returns wsprintfA's count.
    std::function<int(char*)> format;
};

}   // namespace

TEST(Win32Wsprintf, FormatsAsPrintf)
{
    const format_case cases[] = {
        {"05 Jul 1997 12:30:20",
         [](char* b) {
             return wsprintfA(b, "%02d %s %d %02d:%02d:%02d", 5, "Jul", 1997, 12, 30, 20);
         }},
        {"100% visible", [](char* b) { return wsprintfA(b, "%d%% visible", 100); }},
        {"29d, 12h, 44m", [](char* b) { return wsprintfA(b, "%dd, %dh, %dm", 29, 12, 44); }},
        {"-7|  42|ff", [](char* b) { return wsprintfA(b, "%d|%4u|%x", -7, 42u, 255u); }},
        {"", [](char* b) { return wsprintfA(b, "%s", ""); }},
    };
    for (const format_case& c : cases) {
        SCOPED_TRACE(c.want);
        char buffer[64];
        // The expected count is the length of the wanted text, so an empty result must return 0.
        EXPECT_EQ(c.format(buffer), int(std::strlen(c.want)));
        EXPECT_STREQ(buffer, c.want);
    }
}

TEST(Win32Wsprintf, WritesAtMost1024Characters)
{
    std::string long_text(3000, 'x');
    // Twice the limit in size and filled with a marker, so a write past the limit lands inside the
    // buffer and shows.
    std::string buffer(2048, '#');
    int n = wsprintfA(buffer.data(), "%s", long_text.c_str());
    EXPECT_EQ(n, 1023) << "what was stored, without the terminator";
    EXPECT_EQ(buffer[1022], 'x');
    EXPECT_EQ(buffer[1023], '\0');
    EXPECT_EQ(buffer[1024], '#') << "nothing past the limit was touched";
    // The longest text that fits whole: 1023 characters plus the terminator make 1024.
    EXPECT_EQ(wsprintfA(buffer.data(), "%s", std::string(1023, 'y').c_str()), 1023);
    EXPECT_EQ(buffer[1023], '\0');
}

TEST(Win32Wsprintf, ANullFormatGivesAnEmptyText)
{
    char buffer[4] = "abc";
    const char* no_format = nullptr;
    EXPECT_EQ(wsprintfA(buffer, no_format), 0);
    // The old "abc" must be gone: a null format still stores a terminator.
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(wsprintfA(nullptr, "x"), 0);
}
