// SPDX-License-Identifier: MIT
// What the terminal is taken to support: cursor addressing, colour, UTF-8.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "term/live/terminal_caps.h"

namespace {

// The name is compared whole: "dumber" passes although it begins with "dumb". An empty or null
// type is refused.
TEST(TerminalCaps, CursorAddressingNeedsARealTerminalType)
{
    EXPECT_TRUE(terminal_can_address("xterm-256color"));
    EXPECT_TRUE(terminal_can_address("linux"));
    EXPECT_TRUE(terminal_can_address("dumber"));
    EXPECT_FALSE(terminal_can_address("dumb"));
    EXPECT_FALSE(terminal_can_address(""));
    EXPECT_FALSE(terminal_can_address(nullptr));
}

TEST(TerminalCaps, ColourOnlyOnAColourTerminalWithoutNoColor)
{
    // Each refusal changes one thing from the allowed first row: NO_COLOR, the tty flag or the
    // terminal type. A null stands for an unset variable.
    struct {
        const char* term;
        const char* no_color;
        bool tty;
        bool colour;
    } cases[] = {
        {"xterm", nullptr, true, true},
        {"xterm", "", true, true},   // NO_COLOR counts only when not empty
        {"xterm", "1", true, false},
        {"xterm", "0", true, false},        // whatever its value
        {"xterm", nullptr, false, false},   // not a terminal
        {"dumb", nullptr, true, false},
        {nullptr, nullptr, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.term ? c.term : "(unset)")
                     << " NO_COLOR=" << (c.no_color ? c.no_color : "(unset)") << " tty " << c.tty);
        EXPECT_EQ(colour_allowed(c.term, c.no_color, c.tty), c.colour);
    }
}

TEST(TerminalCaps, Utf8FollowsTheLocalesCharacterSet)
{
    // With a null locale setlocale only queries. The result is copied because later calls may
    // overwrite the string it points to.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    // A system without this locale stops the test here, before anything has changed.
    ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr);
    EXPECT_TRUE(locale_is_utf8());
    ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
    EXPECT_FALSE(locale_is_utf8());
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_ALL, saved.c_str());
}

}   // namespace
