// SPDX-License-Identifier: MIT
// varidiv-term --help in the user's language, as the real binary prints it in the tests' own
// locales: the program's own English in the C and English locales; in every catalog, lines
// that an 80-column terminal shows whole, the texts of the options and fields in their columns
// by display width, the names that scripts type as they are, and the examples as the panel
// shows them in that language.
#include <gtest/gtest.h>

#include <cstdio>
#include <cwchar>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "language_env.h"
#include "panel/panel_language.h"
#include "panel/phase_name.h"
#include "term/command/options.h"
#include "term/output/duration_text.h"
#include "term/output/template_format.h"
#include "term_process.h"

using namespace language_test;

namespace {

// Where the help starts the texts of the options and of the template's fields.
constexpr int OPTION_TEXT_COLUMN = 21;
constexpr int FIELD_TEXT_COLUMN = 25;

// locale null: LANG unset, as the variables that would overrule it.
term_run help_in(const char* locale)
{
    return run_term({"--help"},
                    {{"LANG", locale},
                     {"LOCPATH", VARIDIV_TEST_LOCALES},
                     {"LC_ALL", nullptr},
                     {"LC_MESSAGES", nullptr},
                     {"LC_CTYPE", nullptr},
                     {"LANGUAGE", nullptr}});
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The columns that text takes on a terminal of the present locale: a CJK character two.
int columns(const std::string& text)
{
    std::vector<wchar_t> wide(text.size() + 1);
    std::mbstate_t state{};
    const char* source = text.c_str();
    const std::size_t n = std::mbsrtowcs(wide.data(), &source, wide.size(), &state);
    EXPECT_NE(n, static_cast<std::size_t>(-1)) << text;
    return n == static_cast<std::size_t>(-1) ? 0 : wcswidth(wide.data(), n);
}

// The line of the entry of name: name, then spaces up to column and the start of its text; or,
// where name reaches the column, name alone and its text on the next line at the column.
void expect_entry_at_column(const std::vector<std::string>& lines, const std::string& name,
                            int column)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.compare(0, name.size(), name) != 0 ||
            (line.size() > name.size() && line[name.size()] != ' '))
            continue;
        const int width = columns(name);
        if (width < column) {
            EXPECT_EQ(line.find_first_not_of(' ', name.size()),
                      name.size() + static_cast<std::size_t>(column - width))
                << line;
        } else {
            EXPECT_EQ(line, name);
            ASSERT_LT(i + 1, lines.size());
            EXPECT_EQ(lines[i + 1].find_first_not_of(' '), static_cast<std::size_t>(column))
                << lines[i + 1];
        }
        return;
    }
    ADD_FAILURE() << "no line begins with '" << name << "'";
}

// Between the line that begins with first and the one that begins with last, every line that
// does not begin with lead goes on with the text of an entry at column.
void expect_further_lines_at_column(const std::vector<std::string>& lines, const std::string& first,
                                    const std::string& last, const std::string& lead, int column)
{
    std::size_t i = 0;
    while (i < lines.size() && lines[i].rfind(first, 0) != 0) ++i;
    ASSERT_LT(i, lines.size()) << first;
    for (; i < lines.size() && lines[i].rfind(last, 0) != 0; ++i) {
        if (lines[i].rfind(lead, 0) != 0) {
            EXPECT_EQ(lines[i].find_first_not_of(' '), static_cast<std::size_t>(column))
                << lines[i];
        }
    }
    EXPECT_LT(i, lines.size()) << last;
}

// The words of text that begin with "--" and a letter or digit, up to the first character
// that is none of those or '-': the options that it names.
std::set<std::string> options_named(const std::string& text)
{
    const auto in_name = [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); };
    std::set<std::string> out;
    for (std::size_t at = text.find("--"); at != std::string::npos; at = text.find("--", at)) {
        std::size_t end = at + 2;
        while (end < text.size() && (in_name(text[end]) || (end > at + 2 && text[end] == '-')))
            ++end;
        if (end > at + 2) out.insert(text.substr(at, end - at));
        at = end;
    }
    return out;
}

// text with each line's break and the indent after it made one space, as the lines read on.
std::string run_on(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n') {
            out += text[i];
            continue;
        }
        out += ' ';
        while (i + 1 < text.size() && text[i + 1] == ' ') ++i;
    }
    return out;
}

std::string english_help()
{
    std::ifstream file(VARIDIV_FIXTURES_DIR "/term_help.txt");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string> translated_locales()
{
    std::vector<std::string> out;
    for (const std::string& locale : test_locales())
        if (!is_english(locale)) out.push_back(locale);
    return out;
}

class TermHelpLanguage : public ::testing::TestWithParam<std::string> {
protected:
    void TearDown() override { use_c_language(); }
};

}   // namespace

// With LANG unset, in C, C.UTF-8 and the English locales the help is the program's own English,
// byte for byte.
TEST(TermHelpEnglish, TheHelpIsTheProgramsOwnInTheCAndEnglishLocales)
{
    const std::string english = english_help();
    ASSERT_EQ(english.rfind("Usage: varidiv-term [OPTION]...\n", 0), 0u);
    const char* const locales[] = {nullptr, "C", "C.UTF-8", "en_US.UTF-8", "en_GB.UTF-8"};
    for (const char* locale : locales) {
        SCOPED_TRACE(locale != nullptr ? locale : "LANG unset");
        const term_run run = help_in(locale);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, english);
    }
}

// Every line fits 80 columns by display width, and the texts of the options and of the fields
// begin in one column each, the options' value names translated (a name that reaches the
// column stands on a line of its own).
TEST_P(TermHelpLanguage, EveryLineFitsEightyColumnsAndTheTextsLineUp)
{
    const term_run run = help_in(GetParam().c_str());
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out, english_help());
    use_language(GetParam());
    const std::vector<std::string> lines = lines_of(run.out);
    for (const std::string& line : lines) {
        EXPECT_LE(columns(line), 80) << line;
    }

    for (int k = 0; k < OPTION_COUNT; ++k) {
        const option_entry& option = OPTIONS[k];
        std::string name = "  ";
        if (option.short_name != nullptr) name += std::string(option.short_name) + ", ";
        name += option.name;
        if (option.value != nullptr) name += std::string(" ") + gettext(option.value);
        expect_entry_at_column(lines, name, OPTION_TEXT_COLUMN);
    }
    expect_entry_at_column(lines, "  --", OPTION_TEXT_COLUMN);
    expect_further_lines_at_column(lines, "  --once", "  -- ", "  -", OPTION_TEXT_COLUMN);

    for (int k = 0; k < template_field_count(); ++k) {
        expect_entry_at_column(lines, "  {" + std::string(template_field_name(k)) + "}",
                               FIELD_TEXT_COLUMN);
        if (template_field_alias(k) != nullptr)
            expect_entry_at_column(lines, "  {" + std::string(template_field_alias(k)) + "}",
                                   FIELD_TEXT_COLUMN);
    }
    expect_further_lines_at_column(lines, "  {" + std::string(template_field_name(0)) + "}",
                                   "  {age}", "  {", FIELD_TEXT_COLUMN);
}

// The options, JSON keys, programs' settings and variables that the texts name are written as a
// script or a configuration writes them; none is translated, none added.
TEST_P(TermHelpLanguage, NamesThatScriptsTypeStayAsTheyAre)
{
    const std::string help = run_on(help_in(GetParam().c_str()).out);
    const std::string english = english_help();
    EXPECT_EQ(options_named(help), options_named(english));
    for (const char* name : {"\"text\"",
                             "\"tooltip\"",
                             "\"class\"",
                             "\"percentage\"",
                             "\"full_text\"",
                             "\"short_text\"",
                             "\"color\"",
                             "return-type json",
                             "format=json",
                             "NO_COLOR",
                             "COLORFGBG",
                             "UTF-8",
                             "TZ",
                             "ISO 8601",
                             "YYYY-MM",
                             "+HH:MM",
                             "U+1F311",
                             "U+1F318",
                             "waxing-gibbous",
                             "{{",
                             "}}",
                             "varidiv-term [",
                             "polybar",
                             "i3blocks"}) {
        EXPECT_NE(help.find(name), std::string::npos) << name;
    }
}

// The examples of the fields' texts are the panel's in the language: the lit part, the age,
// the phase's name and the time left.
TEST_P(TermHelpLanguage, TheFieldsExamplesAreThePanelsInTheLanguage)
{
    const std::string help = run_on(help_in(GetParam().c_str()).out);
    use_language(GetParam());
    char percent[64], age[64], left[DURATION_TEXT_SIZE];
    std::snprintf(percent, sizeof percent, percent_form(), 57);
    std::snprintf(age, sizeof age, age_form(), 14, 18, 0);
    format_duration(5 * 86400 + 3 * 3600, left);
    for (const char* example : {static_cast<const char*>(percent), static_cast<const char*>(age),
                                phase_title(MOON_WAXING_GIBBOUS), static_cast<const char*>(left)}) {
        EXPECT_NE(help.find(example), std::string::npos) << example;
    }
}

INSTANTIATE_TEST_SUITE_P(Catalogs, TermHelpLanguage, ::testing::ValuesIn(translated_locales()),
                         [](const ::testing::TestParamInfo<std::string>& param_info) {
                             return param_info.param.substr(0, param_info.param.find('.'));
                         });
