// SPDX-License-Identifier: MIT
// The panel in the user's language: the program's own texts in the C and English locales, each
// catalog's in its locale, and room in the panel's buffers for the longest text of every slot
// in every catalog.
#include <gtest/gtest.h>
#include <langinfo.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "language_env.h"
#include "panel/panel.h"
#include "panel/panel_language.h"
#include "panel/phase_name.h"
#include "panel/stamp_text.h"
#include "panel_zone.h"

using namespace language_test;

namespace {

const char* const ENGLISH_LABELS[PANEL_SLOT_COUNT] = {
    "Local time",   "Universal time", "Last new moon", "First quarter", "Full moon",
    "Last quarter", "Next new moon",  "Phase",         "Age of moon"};
const char* const ENGLISH_PHASES[8] = {"New moon",       "Waxing crescent", "First quarter",
                                       "Waxing gibbous", "Full moon",       "Waning gibbous",
                                       "Last quarter",   "Waning crescent"};
const char* const ENGLISH_MONTHS[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// 2024-03-21 20:30:00 UTC, a waxing gibbous moon.
constexpr std::time_t INSTANT = 1711053000;

class PanelLanguage : public ::testing::Test {
protected:
    void TearDown() override { use_c_language(); }
};

std::string month_oracle(int month)
{
    std::string name = nl_langinfo(static_cast<nl_item>(ABMON_1 + month));
    while (!name.empty() && name.front() == ' ') name.erase(0, 1);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

}   // namespace

// LANG unset, C, C.UTF-8 and the English locales give the program's own texts, and so the
// same nine texts; a LANGUAGE list does not overrule the C locale.
TEST_F(PanelLanguage, TheCAndEnglishLocalesShowTheProgramsOwnTexts)
{
    use_zone(ZONE_UTC);
    refresh_panel(INSTANT);
    char before[PANEL_SLOT_COUNT][PANEL_TEXT_WIDTH];
    std::memcpy(before, panel_text, sizeof before);
    for (const char* locale :
         {"C", "POSIX", "C.UTF-8", "en_US.UTF-8", "en_GB.UTF-8", "unset", "C.UTF-8 LANGUAGE=de"}) {
        SCOPED_TRACE(locale);
        const std::string name = locale;
        set_language_environment(name.substr(0, name.find(' ')));
        if (name == "unset") unsetenv("LANG");
        if (name.find("LANGUAGE=") != std::string::npos) setenv("LANGUAGE", "de", 1);
        choose_panel_language();
        for (int slot = 0; slot < PANEL_SLOT_COUNT; ++slot)
            EXPECT_STREQ(panel_label(slot), ENGLISH_LABELS[slot]);
        for (int phase = MOON_NEW; phase <= MOON_WANING_CRESCENT; ++phase)
            EXPECT_STREQ(phase_title(static_cast<moon_phase_name>(phase)), ENGLISH_PHASES[phase]);
        for (int month = 0; month < 12; ++month)
            EXPECT_STREQ(month_abbreviation(month), ENGLISH_MONTHS[month]);
        EXPECT_STREQ(percent_form(), "%d%% visible");
        EXPECT_STREQ(age_form(), "%dd, %dh, %dm");
        std::memset(panel_text, 0, sizeof panel_text);
        refresh_panel(INSTANT);
        for (int slot = 0; slot < PANEL_SLOT_COUNT; ++slot)
            EXPECT_STREQ(panel_text[slot], before[slot]);
    }
}

class EveryCatalog : public PanelLanguage, public ::testing::WithParamInterface<std::string> {};

// Each catalog is found and read: its labels and phase names are its own, and the months are
// the C library's abbreviations for the locale.
TEST_P(EveryCatalog, GivesItsLanguagesLabelsPhasesAndMonths)
{
    use_language(GetParam());
    EXPECT_STRNE(panel_label(SLOT_LOCAL_TIME), "Local time") << "the catalog was not found";
    EXPECT_STRNE(phase_title(MOON_WAXING_GIBBOUS), "Waxing gibbous");
    for (int slot = 0; slot < PANEL_SLOT_COUNT; ++slot) EXPECT_STRNE(panel_label(slot), "");
    for (int phase = MOON_NEW; phase <= MOON_WANING_CRESCENT; ++phase)
        EXPECT_STRNE(phase_title(static_cast<moon_phase_name>(phase)), "");
    for (int month = 0; month < 12; ++month)
        EXPECT_EQ(month_abbreviation(month), month_oracle(month)) << month;
}

// The longest text of each slot in the catalog's language is written whole: the percentage at
// 100, the age at its largest numbers, and a stamp of every month in the largest year. The
// C library's printf, given the same forms, is the oracle.
TEST_P(EveryCatalog, ThePanelsBuffersHoldTheLongestTextOfEachSlot)
{
    use_language(GetParam());
    char text[PANEL_TEXT_WIDTH];
    char oracle[256];
    write_percent_text(100, text);
    std::snprintf(oracle, sizeof oracle, percent_form(), 100);
    EXPECT_STREQ(text, oracle);
    write_age_text(29, 23, 59, text);
    std::snprintf(oracle, sizeof oracle, age_form(), 29, 23, 59);
    EXPECT_STREQ(text, oracle);
    for (int month = 0; month < 12; ++month) {
        std::tm t{};
        t.tm_year = INT_MAX;
        t.tm_mon = month;
        t.tm_mday = 28;
        t.tm_hour = 23;
        t.tm_min = 59;
        t.tm_sec = 59;
        char stamp[STAMP_TEXT_SIZE];
        ASSERT_TRUE(write_stamp(stamp, STAMP_TEXT_SIZE, t, true));
        const std::string want = "28 " + month_oracle(month) + " " +
            std::to_string(static_cast<long long>(INT_MAX) + 1900) + " 23:59:59";
        EXPECT_EQ(stamp, want);
        EXPECT_LT(want.size(), static_cast<std::size_t>(PANEL_TEXT_WIDTH));
    }
}

std::vector<std::string> translated_locales()
{
    std::vector<std::string> out;
    for (const std::string& locale : test_locales())
        if (!is_english(locale)) out.push_back(locale);
    return out;
}

INSTANTIATE_TEST_SUITE_P(Catalogs, EveryCatalog, ::testing::ValuesIn(translated_locales()),
                         [](const ::testing::TestParamInfo<std::string>& param_info) {
                             return param_info.param.substr(0, param_info.param.find('.'));
                         });
