// SPDX-License-Identifier: MIT
// The terminal's background, from its answer to the question or from COLORFGBG, and the
// picture's lit part standing out from the background so found.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "term/live/moon_shades.h"
#include "term/live/picture_text.h"
#include "term/live/terminal_background.h"
#include "term_palette.h"
#include "term_screen_model.h"

namespace {

// Checks how a light or dark background is told from two kinds of text, the terminal's reply to a
// colour query and the value of COLORFGBG, and what the picture makes of it. The last test runs
// the whole path: an answer is read into a shade, the shade sets the picture's style, each
// rendered line is fed to a screen model, and the colours found there are measured against the
// background that was answered.
TEST(BackgroundFromAnswer, ReadsTheTerminalsColourEndedEitherWay)
{
    const struct {
        std::string answer;
        bool read;
        background_shade shade;
    } cases[] = {
        {"\x1b]11;rgb:ffff/ffff/ffff\x1b\\", true, BACKGROUND_LIGHT},
        {"\x1b]11;rgb:0000/0000/0000\a", true, BACKGROUND_DARK},
        {"\x1b]11;rgb:fdfd/f6f6/e3e3\x1b\\\x1b[?62;22c", true, BACKGROUND_LIGHT},   // cream
        {"\x1b]11;rgb:0000/2b2b/3636\a\x1b[?1;2c", true, BACKGROUND_DARK},          // deep teal
        {"\x1b]11;rgb:ff/ff/ff\a", true, BACKGROUND_LIGHT},          // two digits a channel
        {"\x1b]11;rgb:f/f/f\a", true, BACKGROUND_LIGHT},             // one
        {"\x1b]11;rgb:8080/8080/8080\a", true, BACKGROUND_LIGHT},    // mid grey: black reads
        {"\x1b]11;rgb:6060/6060/6060\a", true, BACKGROUND_DARK},     // darker: white reads
        {"q\x1b]11;rgb:FFFF/FFFF/FFFF\a", true, BACKGROUND_LIGHT},   // a key before it
        {"\x1b[?62;22c", false, BACKGROUND_DARK},                    // only the attributes
        {"\x1b]11;rgb:ffff/ffff\a", false, BACKGROUND_DARK},         // a channel short
        {"\x1b]11;rgb:fffff/ffff/ffff\a", false, BACKGROUND_DARK},   // five digits
        {"\x1b]11;rgb:ffff/ffff/ffff", false, BACKGROUND_DARK},      // cut off
        {"\x1b]10;rgb:ffff/ffff/ffff\a", false, BACKGROUND_DARK},    // the foreground's
        {"", false, BACKGROUND_DARK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.answer));
        // Starts from the opposite of the row's shade, so a successful read has to write its
        // result. Where the read fails, the shade must still be the one set here, and the row's
        // own shade is not compared.
        background_shade shade = c.shade == BACKGROUND_DARK ? BACKGROUND_LIGHT : BACKGROUND_DARK;
        const background_shade before = shade;
        EXPECT_EQ(background_from_answer(c.answer.data(), c.answer.size(), &shade), c.read);
        EXPECT_EQ(shade, c.read ? c.shade : before);
    }
    // The answer is complete only once the attributes reply after the colour has ended. One byte
    // short, the final "c" is lacking and it is still incomplete, although the colour is already
    // all there.
    const std::string both = "\x1b]11;rgb:ffff/ffff/ffff\x1b\\\x1b[?62;22c";
    EXPECT_TRUE(background_answer_complete(both.data(), both.size()));
    EXPECT_FALSE(background_answer_complete(both.data(), both.size() - 1));
}

// A question that went unanswered in time: the answer's bytes, however they are split between
// reads, are taken out of the keys until the device attributes' answer ends it.
TEST(DropLateAnswer, TakesTheAnswerOutOfTheKeysUntilItsEnd)
{
    const struct {
        std::vector<std::string> reads;
        std::string keys;   // what is left of them all
    } cases[] = {
        {{"\x1b]11;rgb:cccc/cccc/cccc\x1b\\\x1b[?62;22c"}, ""},
        {{"x\x1b]11;rgb:cc", "cc/cccc/cccc\a\x1b[?6", "2;22c", "q"}, "xq"},
        {{"\x1b[?62;22c", "\x1b[A"}, "\x1b[A"},   // after the end, escapes are keys again
        {{"\x1b[A", "l"}, "l"},                   // an arrow key meanwhile is dropped too
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.reads));
        int silent[2];
        ASSERT_EQ(pipe(silent), 0);
        const int null = open("/dev/null", O_WRONLY);
        ask_background(silent[0], null, 1, nullptr);
        close(null);
        close(silent[1]);
        close(silent[0]);
        EXPECT_TRUE(background_answer_due());
        std::string keys;
        for (std::string bytes : c.reads) {
            keys.append(bytes.data(), drop_late_answer(bytes.data(), bytes.size()));
        }
        EXPECT_EQ(keys, c.keys);
    }
}

// At least two fields are needed, so "15" alone is refused, and the last must be a number no
// greater than 15. Light and dark do not split at one threshold: 7 and 15 are light, 0 and 8 dark.
TEST(BackgroundFromColorfgbg, TheLastFieldIsTheBackground)
{
    const struct {
        const char* value;
        bool read;
        background_shade shade;
    } cases[] = {
        {"15;0", true, BACKGROUND_DARK},          {"0;15", true, BACKGROUND_LIGHT},
        {"0;default;15", true, BACKGROUND_LIGHT}, {"7;8", true, BACKGROUND_DARK},
        {"0;7", true, BACKGROUND_LIGHT},          {"default;default", false, BACKGROUND_DARK},
        {"0;16", false, BACKGROUND_DARK},         {"15", false, BACKGROUND_DARK},
        {"0;", false, BACKGROUND_DARK},           {nullptr, false, BACKGROUND_DARK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value == nullptr ? "(unset)" : c.value);
        background_shade shade = BACKGROUND_DARK;
        EXPECT_EQ(background_from_colorfgbg(c.value, &shade), c.read);
        EXPECT_EQ(shade, c.shade);
    }
}

// The colour of each half of a cell as shown: the glyph's ink in the foreground, the rest in
// the background; the sky's default is the terminal's background.
std::uint32_t shown_colour(int code, std::uint32_t background)
{
    // Codes 39 and 49 select the terminal's own default colours, which are not palette entries, so
    // the caller's background is used for both.
    return code == 39 || code == 49 ? background : static_cast<std::uint32_t>(palette_colour(code));
}

TEST(PictureColours, TheLitPartStandsOutFromTheBackgroundTheTerminalAnswers)
{
    // Each row gives one colour twice, and the two must agree: the answer is what gets parsed, the
    // number what contrast is measured against. fdfd/f6f6/e3e3 is 0xfdf6e3, one byte of each
    // channel.
    const struct {
        const char* answer;
        std::uint32_t background;
    } terminals[] = {
        {"\x1b]11;rgb:ffff/ffff/ffff\x1b\\", 0xffffff},
        {"\x1b]11;rgb:0000/0000/0000\a", 0x000000},
        {"\x1b]11;rgb:fdfd/f6f6/e3e3\a", 0xfdf6e3},
        {"\x1b]11;rgb:3030/3030/3030\a", 0x303030},
    };
    for (const auto& terminal : terminals) {
        SCOPED_TRACE(testing::PrintToString(std::string(terminal.answer)));
        background_shade shade = BACKGROUND_DARK;
        ASSERT_TRUE(background_from_answer(terminal.answer, std::strlen(terminal.answer), &shade));
        // The style follows the shade read from the answer, not the row's number, so a wrong
        // reading would show up as lost contrast below.
        const picture_style style{true, true, shade == BACKGROUND_LIGHT};
        for (double phase : {0.03, 0.25, 0.4, 0.5, 0.75, 0.9}) {
            SCOPED_TRACE(testing::Message() << "phase " << phase);
            moon_shades shades;
            draw_moon_shades(phase, false, &shades);
            int lit_halves = 0;
            // Luminance runs from 0 to 1, so each starts at the end from which any value found can
            // move it. At a phase without dark halves lightest_dark stays 0.
            double darkest_lit = 1, lightest_dark = 0;
            for (int line = 0; line < PICTURE_LINES; ++line) {
                char text[PICTURE_LINE_SIZE];
                render_picture_line(shades, line, style, text);
                // A new one-row screen for each line, so that colours left set by one line cannot
                // colour the next.
                screen_model screen(PICTURE_COLUMNS, 1);
                screen.feed(text);
                for (int column = 0; column < PICTURE_COLUMNS; ++column) {
                    const std::string glyph = screen.cell(0, column);
                    const screen_model::colours c = screen.colours_at(0, column);
                    // A cell has one ink and one paper for its two halves. U+2580 inks the upper
                    // half and U+2584 the lower, a space neither; any other glyph counts as ink in
                    // both.
                    const std::uint32_t ink = shown_colour(c.foreground, terminal.background);
                    const std::uint32_t paper = shown_colour(c.background, terminal.background);
                    // The upper and the lower half as shown.
                    const std::uint32_t shown[2] = {
                        glyph == "\u2584" || glyph == " " ? paper : ink,
                        glyph == "\u2580" || glyph == " " ? paper : ink,
                    };
                    for (int h = 0; h < 2; ++h) {
                        const moon_shade half = shades.at[2 * line + h][column];
                        const double luminance = relative_luminance(shown[h]);
                        if (half == SHADE_DARK) {
                            lightest_dark = std::fmax(lightest_dark, luminance);
                        }
                        // Dark halves are only recorded, for the comparison after the loop; the
                        // contrast limit holds for lit halves alone.
                        if (half != SHADE_LIT) {
                            continue;
                        }
                        ++lit_halves;
                        darkest_lit = std::fmin(darkest_lit, luminance);
                        // The ratio is 1 for equal colours and 21 for black on white, so a lit
                        // half shown in the background's own colour fails here.
                        EXPECT_GE(contrast_ratio(shown[h], terminal.background), 3.0)
                            << "line " << line << " column " << column;
                    }
                }
            }
            EXPECT_LT(lightest_dark, darkest_lit) << "the lit part is the lighter, as on the moon";
            // Without a lit half the contrast check would never run and darkest_lit would stay 1,
            // so the phase could pass with nothing tested.
            EXPECT_GT(lit_halves, 0);
        }
    }
}

}   // namespace
