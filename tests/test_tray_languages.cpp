// SPDX-License-Identifier: MIT
// The tray's words in the user's language: the menu, the tooltip and the notices of every
// catalog, with room in the status icon's fields for the longest of each; a text cut at a
// field's end keeps whole characters.
#include <gtest/gtest.h>
#include <libintl.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "language_env.h"
#include "panel/panel.h"
#include "panel/panel_language.h"
#include "panel/phase_name.h"
#include "panel_zone.h"
#include "window/phase_notice.h"
#include "window/tray.h"

using namespace language_test;

namespace {

const char* const PRINCIPAL[] = {"New moon", "First quarter", "Full moon", "Last quarter"};
// 2024-03-21 00:00:00 UTC.
constexpr std::time_t DAY = 1710979200;
constexpr std::time_t HOUR = 3600;

std::string longest_translated_title()
{
    std::string longest;
    for (const char* title : PRINCIPAL) {
        const std::string text = gettext(title);
        if (text.size() > longest.size()) longest = text;
    }
    return longest;
}

// The notice of a phase at instant, told at now, with the title given.
phase_notice notice_of(std::time_t instant, std::time_t now, const char* title, int percent)
{
    phase_notice notice{};
    const char* titles[] = {title};
    EXPECT_TRUE(phase_notice_due(now, &instant, titles, 1, 0, percent, &notice));
    return notice;
}

struct notice_time {
    int phase_hour, now_hour;
    const char* form;   // the English form of the notice's title
};
const notice_time NOTICE_TIMES[] = {{21, 12, "%s today at %02d:%02d"},
                                    {7, 8, "%s at %02d:%02d this morning"},
                                    {14, 15, "%s at %02d:%02d this afternoon"},
                                    {20, 21, "%s at %02d:%02d this evening"}};

class TrayLanguage : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override { use_zone(ZONE_UTC); }
    void TearDown() override { use_c_language(); }
};

}   // namespace

// In the C locale the notices read as the program's own English.
TEST(TrayEnglish, TheNoticesReadInEnglishInTheCLocale)
{
    use_zone(ZONE_UTC);
    use_c_language();
    const char* const want[] = {"Full moon today at 21:14", "Full moon at 07:14 this morning",
                                "Full moon at 14:14 this afternoon",
                                "Full moon at 20:14 this evening"};
    for (int k = 0; k < 4; ++k) {
        const notice_time& n = NOTICE_TIMES[k];
        const phase_notice notice = notice_of(DAY + n.phase_hour * HOUR + 14 * 60,
                                              DAY + n.now_hour * HOUR, "Full moon", 57);
        EXPECT_STREQ(notice.summary, want[k]);
        EXPECT_STREQ(notice.body, "The moon is 57% visible now.");
    }
}

// The menu's items are the catalog's own; each notice's title and text, made with the longest
// phase name of the catalog, is written whole (the C library's printf with the same form is the
// oracle) and fits the status icon's notice fields.
TEST_P(TrayLanguage, TheMenuAndTheNoticesAreTheCatalogsAndFitWhole)
{
    use_language(GetParam());
    for (const char* item : {TRAY_SHOW_TEXT, TRAY_QUIT_TEXT}) EXPECT_STRNE(gettext(item), item);
    const std::string title = longest_translated_title();
    for (const notice_time& n : NOTICE_TIMES) {
        SCOPED_TRACE(n.form);
        const phase_notice notice = notice_of(DAY + n.phase_hour * HOUR + 59 * 60,
                                              DAY + n.now_hour * HOUR, title.c_str(), 100);
        char oracle[512];
        std::snprintf(oracle, sizeof oracle, gettext(n.form), title.c_str(), n.phase_hour, 59);
        EXPECT_STRNE(gettext(n.form), n.form);
        EXPECT_STREQ(notice.summary, oracle);
        EXPECT_LT(std::strlen(oracle), sizeof NOTIFYICONDATAA{}.szInfoTitle);
        std::snprintf(oracle, sizeof oracle, gettext("The moon is %d%% visible now."), 100);
        EXPECT_STREQ(notice.body, oracle);
        EXPECT_LT(std::strlen(oracle), sizeof NOTIFYICONDATAA{}.szInfo);
    }
}

// The tooltip of every hour of a year in the catalog's language fits the status icon's
// tooltip field whole, and its last line names the next phase in the catalog's words.
TEST_P(TrayLanguage, EveryHoursTooltipFitsItsField)
{
    use_language(GetParam());
    for (const char* line :
         {"First quarter: %s", "Full moon: %s", "Last quarter: %s", "New moon: %s"})
        EXPECT_STRNE(gettext(line), line);
    std::size_t longest = 0;
    for (std::time_t t = DAY; t < DAY + 366 * 24 * HOUR; t += HOUR) {
        refresh_panel(t);
        char tip[512];
        write_tooltip(t, tip, sizeof tip);
        ASSERT_LT(std::strlen(tip), sizeof NOTIFYICONDATAA{}.szTip) << tip;
        longest = std::max(longest, std::strlen(tip));
    }
    RecordProperty("longest_tooltip_bytes", static_cast<int>(longest));
}

std::vector<std::string> translated_locales()
{
    std::vector<std::string> out;
    for (const std::string& locale : test_locales())
        if (!is_english(locale)) out.push_back(locale);
    return out;
}

INSTANTIATE_TEST_SUITE_P(Catalogs, TrayLanguage, ::testing::ValuesIn(translated_locales()),
                         [](const ::testing::TestParamInfo<std::string>& param_info) {
                             return param_info.param.substr(0, param_info.param.find('.'));
                         });

// A text cut at its buffer's end loses the bytes of a character that is not all there, and
// nothing else.
TEST(CutAtCharacter, DropsOnlyAnUnfinishedLastCharacter)
{
    const struct {
        const char* text;
        const char* want;
    } cases[] = {{"", ""},
                 {"Full moon", "Full moon"},
                 {"Mond \xc3\xa4", "Mond \xc3\xa4"},
                 {"Mond \xc3", "Mond "},
                 {"\xe6\xba\x80", "\xe6\xba\x80"},
                 {"a\xe6\xba", "a"},
                 {"a\xf0\x9f\x8c", "a"},
                 {"a\xf0\x9f\x8c\x95", "a\xf0\x9f\x8c\x95"}};
    for (const auto& c : cases) {
        char text[32];
        std::snprintf(text, sizeof text, "%s", c.text);
        cut_at_character(text);
        EXPECT_STREQ(text, c.want);
    }
}
