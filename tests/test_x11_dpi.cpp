// SPDX-License-Identifier: MIT
// Where the desktop's dpi comes from, first found wins: the program's own variable (VARIDIV_DPI
// for varidiv), the Xft.dpi resource, GDK_SCALE times 96, else 96; each invalid value warned of
// in one line and passed over.
#include "x11_dpi.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A row pairs the raw text of the three sources with the dpi and the exact warning text they must
// give. The test passes the sources straight to choose_dpi, so no environment or X server is
// touched. Rows are filled by position, so a field added or moved here shifts the values in each
// row of CASES.
struct dpi_case {
    // Becomes the last part of the test's name, so GoogleTest needs it unique and made of letters,
    // digits and underscores.
    const char* name;
    // Null means unset. Blanks are not trimmed here: " 144" is refused, while Xft.dpi accepts
    // blanks around its value.
    const char* override_dpi;   // VARIDIV_DPI
    // The whole resource text, one resource a line; the last line may lack its newline.
    const char* resources;      // RESOURCE_MANAGER
    // A whole number from 1 to 5: 5 gives 5 * 96 = 480, the highest dpi accepted, while 6 would
    // give 576.
    const char* gdk_scale;      // GDK_SCALE
    int dpi;
    // Compared whole, so "" asserts that nothing was warned of.
    const char* warnings;   // every line, in order
};

// Some results need tracing. "Xft.dpi: 1\\\n44" is a backslash and a newline inside the value,
// which join to 144. Between equal bindings the later line wins (120, then 192, gives 192), but
// Xft.dpi beats a later *dpi. In a warning a newline is shown as "?", and a 43-character value is
// cut to its first 40 and "...".
const dpi_case CASES[] = {
    {"nothing_set", nullptr, nullptr, nullptr, 96, ""},
    {"empty_values_count_as_unset", "", "", "", 96, ""},
    {"override", "144", nullptr, nullptr, 144, ""},
    {"override_wins_over_everything", "120", "Xft.dpi:\t192\n", "2", 120, ""},
    {"override_at_its_bounds", "48", nullptr, nullptr, 48, ""},
    {"override_at_its_top", "480", nullptr, nullptr, 480, ""},
    {"xft_dpi", nullptr, "Xft.dpi:\t192\n", nullptr, 192, ""},
    {"xft_dpi_wins_over_gdk_scale", nullptr, "Xft.dpi:\t144\n", "3", 144, ""},
    {"xft_dpi_among_other_resources", nullptr,
     "Xcursor.size:\t48\nXft.antialias:\t1\nXft.dpi:\t120\nXft.hinting:\t1\n", nullptr, 120, ""},
    {"xft_dpi_with_a_fraction_is_rounded", nullptr, "Xft.dpi: 144.6\n", nullptr, 145, ""},
    {"xft_dpi_of_a_whole_number_written_with_a_fraction", nullptr, "Xft.dpi:\t96.0", nullptr, 96,
     ""},
    {"xft_dpi_blanks_around", nullptr, "  Xft.dpi  :  168  \r\n", nullptr, 168, ""},
    {"the_last_xft_dpi_line_wins", nullptr, "Xft.dpi:\t120\nXft.dpi:\t192\n", nullptr, 192, ""},
    {"other_resources_named_alike_are_not_xft_dpi", nullptr,
     "Xft.dpix:\t200\nMyXft.dpi:\t200\n!Xft.dpi:\t200\n", nullptr, 96, ""},
    {"xft_dpi_bound_loosely", nullptr, "Xft*dpi: 144\n", nullptr, 144, ""},
    {"any_programs_dpi", nullptr, "*dpi: 144\n", nullptr, 144, ""},
    {"any_programs_dpi_bound_tightly", nullptr, "*.dpi: 144\n", nullptr, 144, ""},
    {"xft_dpi_on_a_continued_line", nullptr, "Xft.dpi: 1\\\n44\n", nullptr, 144, ""},
    {"the_most_specific_binding_wins_whatever_the_order", nullptr, "Xft.dpi: 120\n*dpi: 192\n",
     nullptr, 120, ""},
    {"another_programs_dpi_is_not_xfts", nullptr, "Emacs.dpi: 200\nXft.antialias: 1\n", nullptr, 96,
     ""},
    {"gdk_scale", nullptr, nullptr, "2", 192, ""},
    {"gdk_scale_at_its_top", nullptr, "Xft.antialias:\t1\n", "5", 480, ""},
    {"bad_override_falls_to_xft_dpi", "abc", "Xft.dpi:\t192\n", nullptr, 192,
     "varidiv: VARIDIV_DPI \"abc\" is not a whole number from 48 to 480; ignored\n"},
    {"override_below_its_range", "47", nullptr, nullptr, 96,
     "varidiv: VARIDIV_DPI \"47\" is not a whole number from 48 to 480; ignored\n"},
    {"override_above_its_range", "481", nullptr, "2", 192,
     "varidiv: VARIDIV_DPI \"481\" is not a whole number from 48 to 480; ignored\n"},
    {"override_not_whole", "144.5", nullptr, nullptr, 96,
     "varidiv: VARIDIV_DPI \"144.5\" is not a whole number from 48 to 480; ignored\n"},
    {"override_signed_or_spaced", " 144", nullptr, nullptr, 96,
     "varidiv: VARIDIV_DPI \" 144\" is not a whole number from 48 to 480; ignored\n"},
    {"override_huge", "99999999999999999999", nullptr, nullptr, 96,
     "varidiv: VARIDIV_DPI \"99999999999999999999\" is not a whole number from 48 to 480; "
     "ignored\n"},
    {"bad_xft_dpi_falls_to_gdk_scale", nullptr, "Xft.dpi:\thuge\n", "2", 192,
     "varidiv: Xft.dpi \"huge\" is not a number from 48 to 480; ignored\n"},
    {"xft_dpi_zero", nullptr, "Xft.dpi:\t0\n", nullptr, 96,
     "varidiv: Xft.dpi \"0\" is not a number from 48 to 480; ignored\n"},
    {"bad_gdk_scale", nullptr, nullptr, "1.5", 96,
     "varidiv: GDK_SCALE \"1.5\" is not a whole number from 1 to 5; ignored\n"},
    {"gdk_scale_zero", nullptr, nullptr, "0", 96,
     "varidiv: GDK_SCALE \"0\" is not a whole number from 1 to 5; ignored\n"},
    {"gdk_scale_too_large", nullptr, nullptr, "6", 96,
     "varidiv: GDK_SCALE \"6\" is not a whole number from 1 to 5; ignored\n"},
    {"every_source_bad", "x", "Xft.dpi:\t-5\n", "y", 96,
     "varidiv: VARIDIV_DPI \"x\" is not a whole number from 48 to 480; ignored\n"
     "varidiv: Xft.dpi \"-5\" is not a number from 48 to 480; ignored\n"
     "varidiv: GDK_SCALE \"y\" is not a whole number from 1 to 5; ignored\n"},
    {"a_warning_stays_on_one_line", "1\n2", nullptr, nullptr, 96,
     "varidiv: VARIDIV_DPI \"1?2\" is not a whole number from 48 to 480; ignored\n"},
    {"a_long_value_is_cut_short", "0123456789012345678901234567890123456789xyz", nullptr, nullptr,
     96,
     "varidiv: VARIDIV_DPI \"0123456789012345678901234567890123456789...\" is not a whole "
     "number from 48 to 480; ignored\n"},
};

class X11Dpi : public ::testing::TestWithParam<dpi_case> {};

TEST_P(X11Dpi, TheFirstValidSourceGivesTheDpiAndEachBadOneIsWarnedOf)
{
    const dpi_case& c = GetParam();
    // Starts empty, so the comparison below sees just what this call wrote.
    std::string warnings;
    // The expected texts in CASES spell out both of these names, so a change here must be made
    // there too.
    const dpi_sources sources = {"varidiv", "VARIDIV_DPI", c.override_dpi, c.resources,
                                 c.gdk_scale};
    // EXPECT rather than ASSERT, so a wrong dpi still lets the warnings be compared, which often
    // tell which source was refused.
    EXPECT_EQ(choose_dpi(sources, &warnings), c.dpi);
    EXPECT_EQ(warnings, c.warnings);
}

TEST(X11DpiOverride, IsNamedForTheProgramInCapitals)
{
    EXPECT_EQ(dpi_override_name("varidiv"), "VARIDIV_DPI");
    EXPECT_EQ(dpi_override_name("Moon2"), "MOON2_DPI");
    // The hyphen and the dot each turn into an underscore, as a shell variable's name can hold
    // neither.
    EXPECT_EQ(dpi_override_name("my-tool.bin"), "MY_TOOL_BIN_DPI");
}

INSTANTIATE_TEST_SUITE_P(Sources, X11Dpi, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<dpi_case>& case_info) {
                             // Without this function GoogleTest would number the rows, and a
                             // failure would not say which case it was.
                             return std::string(case_info.param.name);
                         });

}   // namespace
