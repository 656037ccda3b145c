// SPDX-License-Identifier: MIT
// The window program's --help and option errors in the user's language: the program's own
// English in the C locale, and in every catalog lines that an 80-column terminal shows whole.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include "language_env.h"
#include "window/command_line.h"

using namespace language_test;

namespace {

// Compared by content, since the other operand is a std::string: the C locale must print exactly
// this, and each translated catalog must print something else.
const char* const ENGLISH_HELP =
    "Usage: varidiv [OPTION]...\n"
    "Show the state of the moon in one small window: the local and universal time,\n"
    "the phases of the current lunation, the lit percentage, the moon's age and a\n"
    "picture.\n"
    "\n"
    "  --tray        start in the panel: the moon as a status icon, no window; a click\n"
    "                on the icon shows or hides the window, its menu has Show window,\n"
    "                About and Quit, and closing the window hides it again\n"
    "  --no-notices  with --tray: no notice on the day of a new moon, first quarter,\n"
    "                full moon or last quarter\n"
    "  --help        print this help and exit\n"
    "  --version     print the version and exit\n"
    "\n"
    "The time zone is TZ's; VARIDIV_DPI sets the scale. See varidiv(1).\n";

// Captures what a writer that wants a FILE* prints, by giving it a temporary file and reading that
// back from the start.
std::string written(void (*write)(std::FILE*))
{
    std::FILE* f = std::tmpfile();
    write(f);
    std::rewind(f);
    std::string text;
    // c is an int so that EOF stays distinct from the byte 0xFF; UTF-8 text comes back byte for
    // byte.
    for (int c; (c = std::fgetc(f)) != EOF;) text.push_back(static_cast<char>(c));
    std::fclose(f);
    return text;
}

// Parses a command line that must be refused and returns the message it printed. The action check
// is non-fatal, so the text is still returned and compared when it fails.
std::string usage_error(const char* command_line)
{
    std::FILE* f = std::tmpfile();
    EXPECT_EQ(parse_command_line(command_line, f).action, USAGE_ERROR);
    std::rewind(f);
    std::string text;
    for (int c; (c = std::fgetc(f)) != EOF;) text.push_back(static_cast<char>(c));
    std::fclose(f);
    return text;
}

// The columns that line takes on a terminal, in the present locale's character set.
int display_width(const std::string& line)
{
    // A wide character comes from at least one byte, so the byte count plus one for the terminator
    // is always room enough.
    std::vector<wchar_t> wide(line.size() + 1);
    std::mbstate_t state{};
    const char* source = line.c_str();
    // The conversion follows the current locale, so the language must be set before this is
    // called. The result excludes the terminator and is -1 for a byte sequence invalid in that
    // locale.
    const std::size_t n = std::mbsrtowcs(wide.data(), &source, wide.size(), &state);
    EXPECT_NE(n, static_cast<std::size_t>(-1)) << line;
    return wcswidth(wide.data(), n);
}

class WindowHelpLanguage : public ::testing::TestWithParam<std::string> {
protected:
    // The language is process-wide state, so it goes back to C here, or the next test would
    // inherit this catalog.
    void TearDown() override { use_c_language(); }
};

std::vector<std::string> translated_locales()
{
    std::vector<std::string> out;
    for (const std::string& locale : test_locales())
        if (!is_english(locale)) out.push_back(locale);
    return out;
}

}   // namespace

TEST(WindowHelpEnglish, TheHelpAndErrorsAreTheProgramsOwnInTheCLocale)
{
    use_c_language();
    EXPECT_EQ(written(write_help), ENGLISH_HELP);
    EXPECT_EQ(usage_error("--colour"),
              "varidiv: unknown option '--colour'\nTry 'varidiv --help' for more information.\n");
    EXPECT_EQ(usage_error("moon"),
              "varidiv: unexpected argument 'moon'\nTry 'varidiv --help' for more information.\n");
    // The quoted word is cut to 64 characters: of "--" and 70 x's, the dashes and 62 x's remain,
    // then "..." stands for the last 8.
    const std::string longest(70, 'x');
    EXPECT_EQ(usage_error(("--" + longest).c_str()),
              "varidiv: unknown option '--" + longest.substr(0, 62) +
                  "...'\nTry 'varidiv --help' for more information.\n");
}

// Every line of the translated help fits 80 columns by display width (a CJK character takes
// two); the help and the error are the catalog's, the error's word quoted as in English.
TEST_P(WindowHelpLanguage, TheHelpIsTheCatalogsAndEachLineFitsEightyColumns)
{
    use_language(GetParam());
    const std::string help = written(write_help);
    // Without a loaded catalog gettext hands back the English text, whose lines fit as well; this
    // check keeps such a run from passing.
    EXPECT_NE(help, ENGLISH_HELP);
    std::size_t start = 0;
    // Each pass takes the text up to the next line feed; a blank line gives end == start and so an
    // empty string of width 0.
    for (std::size_t end; (end = help.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = help.substr(start, end - start);
        EXPECT_LE(display_width(line), 80) << line;
    }
    const std::string error = usage_error("--colour");
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test.
    EXPECT_EQ(error.rfind("varidiv: ", 0), 0u);
    EXPECT_NE(error.find("'--colour'"), std::string::npos) << error;
    EXPECT_EQ(error.find("unknown option"), std::string::npos) << error;
    EXPECT_NE(error.find("varidiv --help"), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Catalogs, WindowHelpLanguage, ::testing::ValuesIn(translated_locales()),
                         [](const ::testing::TestParamInfo<std::string>& param_info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // character set is cut off: "de_DE.UTF-8" becomes "de_DE". Two
                             // locales that differ only after the dot would clash.
                             return param_info.param.substr(0, param_info.param.find('.'));
                         });
