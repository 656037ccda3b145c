// SPDX-License-Identifier: MIT
// varidiv-term in the user's language, as the real binary in the tests' own locales: the panel's
// labels, values, month names and phase name translated and laid out by display width, while
// the JSON keys, the phase class and the exit statuses stay as they are in every language.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "language_env.h"
#include "panel/panel.h"
#include "panel/phase_name.h"
#include "term/live/screen_frame.h"
#include "term/output/duration_text.h"
#include "term/output/display_width.h"
#include "term_process.h"

using namespace language_test;

namespace {

constexpr const char* AT = "2024-03-21T20:30:00Z";   // a waxing gibbous moon

term_run run_in(const char* locale, std::vector<std::string> args)
{
    return run_term(std::move(args),
                    {{"TZ", "UTC0"},
                     {"LANG", locale},
                     {"LOCPATH", VARIDIV_TEST_LOCALES},
                     {"LC_ALL", nullptr},
                     {"LC_MESSAGES", nullptr},
                     {"LC_TIME", nullptr},
                     {"LC_CTYPE", nullptr},
                     {"LANGUAGE", nullptr}});
}

}   // namespace

// The nine rows in German, Russian and Japanese: each label padded so that the values begin in
// one column, counted in the terminal's columns (a CJK character takes two).
TEST(TermLanguages, OnceShowsTheRowsInTheLanguageWithTheValuesInOneColumn)
{
    struct {
        const char* locale;
        const char* rows;
    } cases[] = {
        {"de_DE.UTF-8",
         "Ortszeit         21 M\u00e4r 2024 20:30:00\n"
         "Weltzeit         21 M\u00e4r 2024 20:30\n"
         "Letzter Neumond  10 M\u00e4r 2024 09:02\n"
         "Erstes Viertel   17 M\u00e4r 2024 04:11\n"
         "Vollmond         25 M\u00e4r 2024 07:01\n"
         "Letztes Viertel  02 Apr 2024 03:15\n"
         "N\u00e4chster Neumond 08 Apr 2024 18:23\n"
         "Phase            89 % sichtbar\n"
         "Mondalter        11 T, 16 h, 38 min\n"},
        {"ru_RU.UTF-8",
         "Местное время       21 мар 2024 20:30:00\n"
         "Всемирное время     21 мар 2024 20:30\n"
         "Прошлое новолуние   10 мар 2024 09:02\n"
         "Первая четверть     17 мар 2024 04:11\n"
         "Полнолуние          25 мар 2024 07:01\n"
         "Последняя четверть  02 апр 2024 03:15\n"
         "Следующее новолуние 08 апр 2024 18:23\n"
         "Фаза                видно 89 %\n"
         "Возраст Луны        11 д, 16 ч, 38 мин\n"},
        {"ja_JP.UTF-8",
         "地方時          21 3月 2024 20:30:00\n"
         "世界時          21 3月 2024 20:30\n"
         "前回の新月      10 3月 2024 09:02\n"
         "上弦            17 3月 2024 04:11\n"
         "満月            25 3月 2024 07:01\n"
         "下弦            02 4月 2024 03:15\n"
         "次の新月        08 4月 2024 18:23\n"
         "月相            輝面 89%\n"
         "月齢            11日16時間38分\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        const term_run run = run_in(c.locale, {"--once", "--at", AT});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, c.rows);
        EXPECT_EQ(run.err, "");
    }
}

// The JSON's keys and phase class and the template's fields are the same in every language;
// the texts are the language's.
TEST(TermLanguages, JsonKeysPhaseClassAndTemplateFieldsStayWhileTheTextsTranslate)
{
    const term_run english = run_in("C.UTF-8", {"--json", "--at", AT});
    ASSERT_EQ(english.status, 0);
    const nlohmann::json c = nlohmann::json::parse(english.out);
    std::set<std::string> keys;
    for (const auto& item : c.items()) keys.insert(item.key());
    for (const std::string& locale : test_locales()) {
        SCOPED_TRACE(locale);
        const term_run run = run_in(locale.c_str(), {"--json", "--at", AT});
        ASSERT_EQ(run.status, 0);
        const nlohmann::json j = nlohmann::json::parse(run.out);
        std::set<std::string> these, text_keys, c_text_keys;
        for (const auto& item : j.items()) these.insert(item.key());
        for (const auto& item : j["texts"].items()) text_keys.insert(item.key());
        for (const auto& item : c["texts"].items()) c_text_keys.insert(item.key());
        EXPECT_EQ(these, keys);
        EXPECT_EQ(text_keys, c_text_keys);
        EXPECT_EQ(j["phase_class"], "waxing-gibbous");
        EXPECT_EQ(j["illuminated_fraction"], c["illuminated_fraction"]);
        if (is_english(locale))
            EXPECT_EQ(j, c) << "an English locale shows every text as the C locale does";
        else
            EXPECT_NE(j["phase_name"], c["phase_name"]);
    }
    const term_run ru = run_in("ru_RU.UTF-8", {"--format", "{phase_name} {percent}", "--at", AT});
    EXPECT_EQ(ru.status, 0);
    EXPECT_EQ(ru.out, "Растущая Луна 89\n");
}

// The calendar file's events carry the language's summary and category, and the same UIDs as in
// the C locale.
TEST(TermLanguages, TheCalendarFilesWordsTranslateWhileItsUidsStay)
{
    const std::vector<std::string> args = {"--ics", "--count", "4", "--at", AT};
    const term_run english = run_in("C.UTF-8", args);
    const term_run german = run_in("de_DE.UTF-8", args);
    ASSERT_EQ(english.status, 0);
    ASSERT_EQ(german.status, 0);
    const auto lines_with = [](const std::string& text, const std::string& start) {
        std::string out;
        std::size_t at = 0;
        while ((at = text.find("\n" + start, at)) != std::string::npos) {
            const std::size_t end = text.find('\n', at + 1);
            out += text.substr(at + 1, end - at);
            at = end;
        }
        return out;
    };
    EXPECT_EQ(lines_with(german.out, "UID:"), lines_with(english.out, "UID:"));
    EXPECT_NE(lines_with(english.out, "CATEGORIES:").find("CATEGORIES:Moon phase"),
              std::string::npos);
    EXPECT_NE(lines_with(german.out, "CATEGORIES:").find("CATEGORIES:Mondphase"),
              std::string::npos);
    EXPECT_NE(lines_with(german.out, "SUMMARY:").find("SUMMARY:Vollmond"), std::string::npos);
}

// A fault is told in the language and ends with the same status in every language.
TEST(TermLanguages, ErrorsAreTranslatedAndExitStatusesDoNotChangeWithTheLanguage)
{
    const term_run de = run_in("de_DE.UTF-8", {"--at", "2024-02-30"});
    EXPECT_EQ(de.err.substr(0, de.err.find(';')),
              "varidiv-term: --at: '2024-02-30' ist nicht lesbar: dieser Monat hat keinen "
              "solchen Tag");
    EXPECT_NE(de.err.find("\nMehr Information mit 'varidiv-term --help'.\n"), std::string::npos);
    const term_run clash = run_in("de_DE.UTF-8", {"--phases", "--ics"});
    EXPECT_EQ(clash.err.substr(0, clash.err.find('\n')),
              "varidiv-term: --phases und --ics können nicht zusammen angegeben werden");
    const term_run ja = run_in("ja_JP.UTF-8", {"--bogus"});
    EXPECT_EQ(ja.err,
              "varidiv-term: 不明なオプション '--bogus'\n"
              "詳しくは 'varidiv-term --help' を参照してください。\n");
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--bogus"}, {"--at", "yesterday"}, {"--version"}}) {
        const int c = run_in("C", args).status;
        for (const std::string& locale : test_locales()) {
            SCOPED_TRACE(locale + " " + args[0]);
            EXPECT_EQ(run_in(locale.c_str(), args).status, c);
        }
    }
}

// The template's, the range's and the instant's faults: the C locale's English exactly, and in
// German, Russian and Japanese the language's words around what the user typed and the program's
// literals (fields, options, braces, instants), which no catalog changes.
TEST(TermLanguages, TemplateRangeAndInstantFaultsAreTranslatedAroundTheirLiterals)
{
    const struct {
        std::vector<std::string> args;
        const char* english;   // the C locale's message
        const char* words;     // a part of it that every language words its own way
        std::vector<std::string> literals;
    } cases[] = {
        {{"--format", "x}"},
         "--format: a '}' without its '{' (write }} for a literal brace)",
         "without its",
         {"--format", "'}'", "'{'", "}}"}},
        {{"--format", "{local"},
         "--format: a '{' without its '}' (write {{ for a literal brace)",
         "without its",
         {"--format", "'{'", "'}'", "{{"}},
        {{"--format", "{nope}"},
         "--format: unknown field {nope}; --help lists the fields",
         "unknown field",
         {"--format", "{nope}", "--help"}},
        {{"--calendar", "0000-02"},
         "the range begins before the theory's domain, which begins at 0000-03-01T00:00:00Z",
         "the range begins",
         {"0000-03-01T00:00:00Z"}},
        {{"--phases", "--at", "@46326557404800"},
         "the range begins past the end of the theory's domain, which ends at "
         "+1470000-03-01T00:00:00Z",
         "the range begins",
         {"+1470000-03-01T00:00:00Z"}},
        {{"--phases", "--count", "10000", "--at", "@46326550000000"},
         "the range runs past the end of the theory's domain, which ends at "
         "+1470000-03-01T00:00:00Z (its last phase falls at +1470000-03-18T04:33:54Z)",
         "the range runs",
         {"+1470000-03-01T00:00:00Z", "+1470000-03-18T04:33:54Z"}},
        {{"--ics", "--at", "1970-01-01", "--until", "2200-01-01"},
         "the range holds more than 10000 phases, the most that one output takes; end it sooner",
         "the range holds",
         {"10000"}},
        {{"--at", "2024-03-21T20:30x"},
         "--at: cannot read '2024-03-21T20:30x': the time must end with Z, an offset such as "
         "+01:00, or nothing; expected 2026-12-22T02:00:00Z, 2026-12-22T03:00+01:00, "
         "2026-12-22 02:00 (local time), 2026-12-22 (local midnight) or @1797904800 (Unix "
         "seconds)",
         "the time must end",
         {"--at", "'2024-03-21T20:30x'", "+01:00", "@1797904800"}},
        {{"--once", "--at", "@46326557404800"},
         "the moon cannot be computed for that instant: it lies beyond the calendar",
         "the moon cannot",
         {}},
    };
    const auto first_line = [](const std::string& err) { return err.substr(0, err.find('\n')); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        const term_run english = run_in("C", c.args);
        EXPECT_EQ(english.status, 2);
        EXPECT_EQ(first_line(english.err), std::string("varidiv-term: ") + c.english);
        for (const char* locale : {"de_DE.UTF-8", "ru_RU.UTF-8", "ja_JP.UTF-8"}) {
            SCOPED_TRACE(locale);
            const term_run run = run_in(locale, c.args);
            EXPECT_EQ(run.status, 2);
            const std::string line = first_line(run.err);
            EXPECT_EQ(line.rfind("varidiv-term: ", 0), 0u) << line;
            EXPECT_EQ(line.find(c.words), std::string::npos) << line;
            for (const std::string& literal : c.literals)
                EXPECT_NE(line.find(literal), std::string::npos) << literal << " in " << line;
        }
    }
}

namespace {

// The frame's lines without their escape sequences.
std::vector<std::string> frame_lines(const std::string& frame)
{
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < frame.size(); ++i) {
        if (frame[i] == '\x1b') {
            ++i;   // '[' then parameters up to the final letter
            while (i + 1 < frame.size() && !std::isalpha(static_cast<unsigned char>(frame[i + 1])))
                ++i;
            ++i;
        } else if (frame.compare(i, 2, "\r\n") == 0) {
            lines.emplace_back();
            ++i;
        } else {
            lines.back() += frame[i];
        }
    }
    return lines;
}

}   // namespace

// The live frame in every language: the labels' column as wide as its widest label needs, the
// picture beside the rows at the same terminal column on every line, nothing past the width.
TEST(TermLanguages, TheLiveFrameLinesThePictureUpByDisplayWidth)
{
    moon_shades shades{};
    for (int row = 0; row < SHADE_SIDE; ++row)
        for (int column = 0; column < SHADE_SIDE; ++column)
            shades.at[row][column] = column >= SHADE_SIDE / 2 ? SHADE_LIT : SHADE_DARK;
    for (const std::string& locale : test_locales()) {
        SCOPED_TRACE(locale);
        use_language(locale);
        setenv("TZ", "UTC0", 1);
        tzset();
        refresh_panel(1711053000);
        constexpr int COLUMNS = 100;
        char frame[FRAME_SIZE];
        compose_frame(&shades, phase_title(MOON_WAXING_GIBBOUS), picture_style{true, false},
                      COLUMNS, 40, frame);
        const std::vector<std::string> lines = frame_lines(frame);
        ASSERT_GE(lines.size(), static_cast<std::size_t>(PICTURE_LINES));
        for (int line = 0; line < PICTURE_LINES; ++line) {
            SCOPED_TRACE(lines[static_cast<std::size_t>(line)]);
            const std::string& text = lines[static_cast<std::size_t>(line)];
            EXPECT_EQ(display_width(text.c_str(), static_cast<int>(text.size())),
                      picture_column() + PICTURE_COLUMNS);
        }
        for (int slot = 0; slot < PANEL_SLOT_COUNT; ++slot)
            EXPECT_EQ(lines[static_cast<std::size_t>(slot)].find(panel_label(slot)), 0u);
        EXPECT_LE(picture_column() + PICTURE_COLUMNS, COLUMNS);
    }
    use_c_language();
    EXPECT_EQ(picture_column(), PICTURE_COLUMN) << "in C the picture stands where it always did";
}

// The time left until a phase ({until_*}) in each catalog's unit signs: the longest span of
// every form is written whole, and the C locale keeps "5d 3h".
TEST(TermLanguages, TheTimeLeftUntilAPhaseTakesTheLanguagesUnitsAndFits)
{
    char text[DURATION_TEXT_SIZE];
    format_duration(5 * 86400 + 3 * 3600, text);
    EXPECT_STREQ(text, "5d 3h");
    const std::int64_t longest = INT64_MAX;
    const struct {
        std::int64_t seconds;
        const char* form;
        long long first, second;
    } forms[] = {{longest, "%lldd %lldh", longest / 86400, longest % 86400 / 3600},
                 {86399, "%lldh %lldm", 23, 59},
                 {3599, "%lldm", 59, 0}};
    for (const std::string& locale : test_locales()) {
        SCOPED_TRACE(locale);
        use_language(locale);
        for (const auto& f : forms) {
            char oracle[128];
            std::snprintf(oracle, sizeof oracle, gettext(f.form), f.first, f.second);
            format_duration(f.seconds, text);
            EXPECT_STREQ(text, oracle);
        }
        // Days and hours may share their English signs; no language writes minutes "m".
        if (!is_english(locale)) {
            EXPECT_STRNE(gettext("%lldm"), "%lldm");
        }
    }
    use_c_language();
    const term_run de = run_in("de_DE.UTF-8", {"--format", "{until_full}", "--at", AT});
    EXPECT_EQ(de.status, 0);
    EXPECT_NE(de.out.find("T "), std::string::npos) << de.out;
}
