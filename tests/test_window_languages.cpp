// SPDX-License-Identifier: MIT
// The window in every catalog's language at 96, 144 and 192 dpi, run from WinMain in the headless
// host: each control's text fits its control (labels, values, the About box's lines and its
// button), every character is drawn from a face that has it, and the window's pictures are
// written to build/.../tests/language_shots/ to be looked at.
#include <gtest/gtest.h>
#include <libintl.h>

#include <filesystem>
#include <string>
#include <vector>

#include "language_env.h"
#include "test_window_run.h"

using namespace window_test;
using namespace language_test;

namespace {

// 2024-03-21 20:30:00 UTC, a waxing gibbous moon.
constexpr std::time_t INSTANT = 1711053000;
constexpr const char* MESSAGE_BOX_CLASS = "#32770";   // the About box's class, as Windows names it

// One run of the program: a locale and the resolution it is drawn at.
struct language_case {
    std::string locale;
    int dpi;
};

// WindowTest is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second Test base.
class WindowLanguage : public WindowTest, public ::testing::WithParamInterface<language_case> {
protected:
    void TearDown() override
    {
        // This override replaces the base's TearDown, so the base's has to be called explicitly
        // before the language is reset.
        WindowTest::TearDown();
        use_c_language();
    }
};

// The lines of text, split at its line feeds.
std::vector<std::string> lines_of(const std::string& text)
{
    // Starts with one empty line, so back() is always valid: empty text gives one line, and "a\n"
    // gives two, the second empty.
    std::vector<std::string> out(1);
    for (char c : text) {
        if (c == '\n')
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

int width_of(const RECT& r)
{
    return r.right - r.left;
}

int height_of(const RECT& r)
{
    return r.bottom - r.top;
}

// Every line of each child's text within the child's width, and its lines within its height.
void expect_texts_fit(HWND parent, const char* where)
{
    // Counts the controls that had text, so that a parent without children, or with only empty
    // ones, fails instead of passing unexamined.
    int checked = 0;
    for (const headless::window_info& child : children_of(parent)) {
        if (child.text.empty()) continue;
        SCOPED_TRACE(std::string(where) + ": \"" + child.text + "\"");
        const std::vector<std::string> lines = lines_of(child.text);
        for (const std::string& line : lines) EXPECT_LE(text_width(line), width_of(child.rect));
        // Every line counts at full text height, blank ones too: 3 lines at height 16 need a
        // control at least 48 high.
        EXPECT_LE(static_cast<int>(lines.size()) * text_height(), height_of(child.rect));
        ++checked;
    }
    EXPECT_GT(checked, 0) << where;
}

// In a menu label the ampersand marks the access key and is not part of the visible text; "&About
// Varidiv" becomes "About Varidiv". The parameter is a copy, so the caller's string stays as it
// was.
std::string without_ampersands(std::string text)
{
    std::erase(text, '&');
    return text;
}

}   // namespace

TEST_P(WindowLanguage, EveryTextFitsItsControlAndEveryCharacterHasAGlyph)
{
    const language_case& c = GetParam();
    set_language_environment(c.locale);
    start_fresh(ZONE_UTC, INSTANT);
    headless::set_dpi(c.dpi);
    const std::filesystem::path shots = VARIDIV_LANGUAGE_SHOTS;
    std::filesystem::create_directories(shots);
    // Names the pictures by locale and resolution, such as "de_DE-96.png" and
    // "de_DE-96-about.png", so the cases don't overwrite each other.
    const std::string name = c.locale.substr(0, c.locale.find('.')) + "-" + std::to_string(c.dpi);
    // Set by the steps queued below, which run inside run_program while these locals are still
    // alive; checked after it returns, so a step that never ran shows up as false.
    bool chosen = false, box_seen = false;

    headless::at(after_tick(1), [&] {
        HWND main = main_window();
        // A failed ASSERT leaves only this lambda: the program runs on, but the menu isn't opened.
        ASSERT_EQ(children_of(main).size(), MAIN_WINDOW_CHILDREN);
        expect_texts_fit(main, "main window");
        EXPECT_TRUE(headless::save_png(main, (shots / (name + ".png")).c_str()));
        // The menu stays open when this step ends; the next one, 100 later, picks its item from
        // it.
        headless::open_system_menu(main);
    });
    headless::at(after_tick(1) + 100, [&] {
        // gettext is called when the step runs, so the label looked up is in the language the
        // program is then using.
        chosen = headless::choose_menu_item(without_ampersands(gettext("&About Varidiv")).c_str());
    });
    headless::at(after_tick(1) + 200, [&] {
        for (const headless::window_info& w : headless::windows()) {
            if (w.class_name != MESSAGE_BOX_CLASS) continue;
            box_seen = true;
            expect_texts_fit(w.handle, "About box");
            EXPECT_TRUE(headless::save_png(w.handle, (shots / (name + "-about.png")).c_str()));
        }
        // Sent whether or not the box was found, to dismiss it before the stop that is set for the
        // second tick.
        headless::press_key(nullptr, VK_RETURN);
    });
    // The stop must be queued before run_program, which returns only when the program ends.
    headless::stop_at(after_tick(2));
    ASSERT_EQ(run_program(), 0);
    EXPECT_TRUE(chosen);
    EXPECT_TRUE(box_seen);
    EXPECT_EQ(layer_missing_glyphs(), 0) << "a character was drawn as the missing glyph's box";
}

// Pairs every test locale with each of the three resolutions, so n locales give 3n cases.
std::vector<language_case> cases()
{
    std::vector<language_case> out;
    for (const std::string& locale : test_locales())
        for (int dpi : {96, 144, 192}) out.push_back(language_case{locale, dpi});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Catalogs, WindowLanguage, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<language_case>& param_info) {
                             // The resolution keeps a locale's three cases apart, and the
                             // underscore joins them because a hyphen isn't allowed in a test
                             // name: "de_DE_96".
                             return param_info.param.locale.substr(
                                        0, param_info.param.locale.find('.')) +
                                 "_" + std::to_string(param_info.param.dpi);
                         });

// In C, C.UTF-8 and the English locales the window is the same to the pixel, the About box too.
TEST_F(WindowTest, TheCAndEnglishLocalesDrawTheSamePixels)
{
    for (int dpi : {96, 192}) {
        // The reference images, main window then About box. Declared inside the dpi loop, they
        // start empty at each resolution and are filled by the first locale, "C".
        std::vector<std::uint32_t> c_pixels[2];
        for (const char* locale : {"C", "C.UTF-8", "en_US.UTF-8", "en_GB.UTF-8"}) {
            SCOPED_TRACE(std::string(locale) + " at " + std::to_string(dpi));
            set_language_environment(locale);
            start_fresh(ZONE_UTC, INSTANT);
            headless::set_dpi(dpi);
            std::vector<std::uint32_t> pixels[2];
            auto grab = [](HWND w, std::vector<std::uint32_t>* out) {
                for (int y = 0; y < headless::surface_height(w); ++y)
                    for (int x = 0; x < headless::surface_width(w); ++x)
                        out->push_back(headless::pixel(w, x, y));
                // The width goes last so that shape counts as well: 200 x 100 and 100 x 200 images
                // of one colour have equal pixels but differ here.
                out->push_back(std::uint32_t(headless::surface_width(w)));
            };
            headless::at(after_tick(1), [&] {
                grab(main_window(), &pixels[0]);
                headless::open_system_menu(main_window());
            });
            // The English label can be written out, without its ampersand, because none of these
            // locales translates it.
            headless::at(after_tick(1) + 100, [&] { headless::choose_menu_item("About Varidiv"); });
            headless::at(after_tick(1) + 200, [&] {
                for (const headless::window_info& w : headless::windows())
                    if (w.class_name == MESSAGE_BOX_CLASS) grab(w.handle, &pixels[1]);
                headless::press_key(nullptr, VK_RETURN);
            });
            headless::stop_at(after_tick(2));
            ASSERT_EQ(run_program(), 0);
            // These sizes are checked before comparing, since two empty captures would count as
            // equal.
            ASSERT_GT(pixels[0].size(), 10000u) << "the main window was not drawn";
            ASSERT_GT(pixels[1].size(), 10000u) << "the About box was not shown";
            if (c_pixels[0].empty()) {
                c_pixels[0] = pixels[0];
                c_pixels[1] = pixels[1];
            } else {
                // Compared inside EXPECT_TRUE so that a failure prints the message and not the
                // pixel values.
                EXPECT_TRUE(pixels[0] == c_pixels[0]) << "the main window differs from C's";
                EXPECT_TRUE(pixels[1] == c_pixels[1]) << "the About box differs from C's";
            }
        }
    }
    // This test uses WindowTest itself, so WindowLanguage's TearDown doesn't run and the language
    // is reset here.
    use_c_language();
}
