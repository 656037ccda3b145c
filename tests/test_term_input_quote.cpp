// SPDX-License-Identifier: MIT
// Quoting the user's bytes in messages: printable UTF-8 passes, anything that could drive a
// terminal is escaped, and a short buffer cuts at a whole character or escape.
#include <gtest/gtest.h>

#include <string>

#include "quote/input_quote.h"

namespace {

std::string quoted(const char* text, std::size_t size = 256)
{
    char out[256];
    return quote_input(text, out, size);
}

TEST(QuoteInput, EscapesControlsAndBytesThatAreNotUtf8)
{
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"", ""},
        {"2026-12-22", "2026-12-22"},
        {"\x1b]0;owned\x07", "\\e]0;owned\\x07"},   // a title change
        {"\x1b[2J", "\\e[2J"},
        {"\x9b"
         "31m",
         "\\x9b31m"},   // CSI as a lone byte
        {"\xc2\x9b"
         "31m",
         "\\xc2\\x9b31m"},   // CSI as a UTF-8 control character
        {"a\nb\rc\td", "a\\nb\\rc\\td"},
        {"\x01\x7f", "\\x01\\x7f"},
        {"back\\slash", "back\\\\slash"},
        {"caf\xc3\xa9 \xe2\x80\x94 \xf0\x9f\x8c\x95", "caf\xc3\xa9 \xe2\x80\x94 \xf0\x9f\x8c\x95"},
        {"\xc2\xa0", "\xc2\xa0"},   // no-break space, the first after C1
        {"\xc3", "\\xc3"},          // a sequence cut short
        {"\xe2\x80", "\\xe2\\x80"},
        {"\xc0\xaf", "\\xc0\\xaf"},                     // an overlong '/'
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},            // a surrogate
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},   // above U+10FFFF
        {"\xff\xfe", "\\xff\\xfe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        EXPECT_EQ(quoted(c.text), c.shown);
    }
}

TEST(QuoteInput, AShortBufferCutsAtAWholeCharacterOrEscape)
{
    EXPECT_EQ(quoted("abcdef", 4), "abc");
    EXPECT_EQ(quoted("ab\x1b", 4), "ab");         // "\e" would not fit whole
    EXPECT_EQ(quoted("a\xe2\x80\x94", 4), "a");   // nor the three bytes of the dash
    EXPECT_EQ(quoted("a\xe2\x80\x94", 5), "a\xe2\x80\x94");
    EXPECT_EQ(quoted("\x9b", 5), "\\x9b");
    EXPECT_EQ(quoted("\x9b", 4), "");
    EXPECT_EQ(quoted("x", 1), "");
}

}   // namespace
