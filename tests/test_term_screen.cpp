// SPDX-License-Identifier: MIT
// The live panel's frames as a terminal shows them: the rows, the picture beside them, the hint,
// the once-a-second clock update, and cutting to small terminals without wrapping or scrolling.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "panel/panel.h"
#include "panel_zone.h"
#include "term/live/screen_frame.h"
#include "term_screen_model.h"

namespace {

// Passed as the phase name to every frame here, and expected on the picture's last line, below the
// panel rows.
const char* const PHASE = "Waxing gibbous";

// The panel's texts are global, so SetUp refills them for one fixed instant before each test; a
// test may then overwrite panel_text without affecting the next.
class ScreenFrameTest : public PanelZoneTest {
protected:
    void SetUp() override
    {
        use_zone(ZONE_UTC);
        refresh_panel(utc(2026, 12, 22, 2, 0, 0));
        for (int row = 0; row < SHADE_SIDE; ++row) {
            for (int column = 0; column < SHADE_SIDE; ++column) {
                // A recognisable picture: lit on the right half, dark on the left.
                shades.at[row][column] = column >= SHADE_SIDE / 2 ? SHADE_LIT : SHADE_DARK;
            }
        }
    }

    // A terminal that shows old text everywhere, then the frame.
    screen_model show(const moon_shades* picture, picture_style style, int columns, int rows)
    {
        screen_model screen(columns, rows);
        // The old text stops one column short of the right edge, so filling the screen cannot
        // itself count as a wrap. The escape's row numbers start at 1, hence r + 1.
        for (int r = 0; r < rows; ++r) {
            screen.feed("\x1b[" + std::to_string(r + 1) + ";1H" +
                        std::string(static_cast<std::size_t>(columns - 1), 'x'));
        }
        char frame[FRAME_SIZE];
        const int length = compose_frame(picture, PHASE, style, columns, rows, frame);
        // The returned length must match the distance to the terminator, so a caller can write
        // that many bytes.
        EXPECT_EQ(length, static_cast<int>(std::string(frame).size()));
        // Strictly below FRAME_SIZE - 1, the longest text the buffer can hold: a frame that just
        // filled it could not be told from one cut short.
        EXPECT_LT(length, FRAME_SIZE - 1);
        screen.feed(frame);
        EXPECT_EQ(screen.wraps, 0);
        EXPECT_EQ(screen.scrolls, 0);
        EXPECT_EQ(screen.unknown, 0);
        return screen;
    }

    moon_shades shades{};
};

TEST_F(ScreenFrameTest, RowsBesideThePictureAndTheHintBelow)
{
    // With neither unicode nor colour the picture is plain '.' and '#', one character to a cell,
    // so whole lines can be compared as text.
    const screen_model screen = show(&shades, {false, false}, 80, 24);
    for (int slot = 0; slot < PANEL_SLOT_COUNT; ++slot) {
        SCOPED_TRACE(row_labels[slot]);
        const std::string line = screen.line(slot);
        // Labels are padded to 16 columns, where the values start. A label longer than 16 would
        // make the unsigned subtraction wrap to a huge count.
        EXPECT_EQ(line.substr(0, 16),
                  std::string(row_labels[slot]) +
                      std::string(16 - std::string(row_labels[slot]).size(), ' '));
        EXPECT_EQ(line.substr(16, std::string(panel_text[slot]).size()), panel_text[slot]);
        // The substring runs to the end of the line, so this also shows that nothing follows the
        // 20 picture columns.
        EXPECT_EQ(line.substr(PICTURE_COLUMN), std::string(10, '.') + std::string(10, '#'));
    }
    // The phase's name under the rows.
    EXPECT_EQ(screen.line(PICTURE_LINES - 1),
              PHASE + std::string(PICTURE_COLUMN - std::string(PHASE).size(), ' ') +
                  std::string(10, '.') + std::string(10, '#'));
    EXPECT_EQ(screen.line(PICTURE_LINES), "");
    EXPECT_EQ(screen.line(PICTURE_LINES + 1), "Press q to quit");
    for (int r = FRAME_LINES; r < 24; ++r) {
        EXPECT_EQ(screen.line(r), "") << "the old text below the frame is cleared";
    }
}

TEST_F(ScreenFrameTest, EveryStyleKeepsThePictureInItsColumns)
{
    // The fourth style, with both off, is compared character by character in the test above.
    for (picture_style style :
         {picture_style{true, true}, picture_style{true, false}, picture_style{false, true}}) {
        SCOPED_TRACE(testing::Message()
                     << "unicode " << style.unicode << " colour " << style.colour);
        const screen_model screen = show(&shades, style, 80, 24);
        for (int line = 0; line < PICTURE_LINES; ++line) {
            // A blank column on each side of the picture proves its width: multi-byte characters
            // or colour codes counted as cells would shift the edges. The right half is lit, so
            // the last picture column cannot be blank.
            EXPECT_EQ(screen.cell(line, PICTURE_COLUMN - 1), " ");
            EXPECT_NE(screen.cell(line, PICTURE_COLUMN + PICTURE_COLUMNS - 1), " ");
            EXPECT_EQ(screen.cell(line, PICTURE_COLUMN + PICTURE_COLUMNS), " ");
        }
        EXPECT_EQ(screen.last_sgr, style.colour ? "\x1b[0m" : "") << "colours are reset by the end";
    }
}

TEST_F(ScreenFrameTest, WithoutAPictureOnlyTheRows)
{
    // A null picture leaves the style nothing to draw; the exact comparisons show that no picture
    // cells follow the text.
    const screen_model screen = show(nullptr, {true, true}, 80, 24);
    EXPECT_EQ(screen.line(0), std::string("Local time      ") + panel_text[SLOT_LOCAL_TIME]);
    EXPECT_EQ(screen.line(PICTURE_LINES - 1), PHASE);
    EXPECT_EQ(screen.line(PICTURE_LINES), "");
}

TEST_F(ScreenFrameTest, ANarrowTerminalCutsTheLinesAndLeavesOutThePicture)
{
    // The first two cases sit on either side of the limit. The picture starts at column 38 and is
    // 20 wide, so 58 columns show it and 57 drop it whole rather than cutting it.
    struct {
        int columns;
        bool picture;
    } cases[] = {{PICTURE_COLUMN + PICTURE_COLUMNS, true},
                 {PICTURE_COLUMN + PICTURE_COLUMNS - 1, false},
                 {40, false},
                 {20, false},
                 {16, false},
                 {1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.columns);
        const screen_model screen = show(&shades, {false, false}, c.columns, 24);
        // The text columns as far as the width goes, trailing spaces aside.
        const std::size_t text_width =
            static_cast<std::size_t>(std::min(c.columns, PICTURE_COLUMN));
        // At 20 columns the label takes 16 and four characters of the value remain; at 16 only the
        // label is left, and at 1 only its "U".
        std::string expected = (std::string("Universal time  ") + panel_text[SLOT_UNIVERSAL_TIME])
                                   .substr(0, text_width);
        // If nothing but spaces were left, find_last_not_of would return npos, and npos + 1 is 0,
        // so the whole string is erased.
        expected.erase(expected.find_last_not_of(' ') + 1);
        std::string shown = screen.line(1).substr(0, text_width);
        shown.erase(shown.find_last_not_of(' ') + 1);
        EXPECT_EQ(shown, expected);
        EXPECT_LE(screen.line(1).size(), static_cast<std::size_t>(c.columns));
        const bool shows_picture = screen.line(0).find('#') != std::string::npos;
        EXPECT_EQ(shows_picture, c.picture);
        if (c.picture) {
            // The line that fills the width keeps its last character.
            EXPECT_EQ(screen.cell(0, c.columns - 1), "#");
        }
    }
}

// Rather than a panel cut off at the bottom: one line that says why, cut to the width.
TEST_F(ScreenFrameTest, AShortTerminalSaysSoInOneLine)
{
    const std::string message = "The terminal is too short for the panel: it needs " +
        std::to_string(FRAME_LINES) + " lines. q quits.";
    // FRAME_LINES - 1 is the tallest terminal that still gets the message; the check after the
    // loops shows the panel at exactly FRAME_LINES.
    for (int rows : {1, 5, FRAME_LINES - 1}) {
        for (int columns : {80, 20}) {
            SCOPED_TRACE(testing::Message() << columns << " x " << rows);
            const screen_model screen = show(&shades, {true, true}, columns, rows);
            std::string cut = message.substr(0, static_cast<std::size_t>(columns));
            // At 20 columns the cut falls just after "too ", so the expected text loses its
            // trailing space and ends in "too".
            cut.erase(cut.find_last_not_of(' ') + 1);
            EXPECT_EQ(screen.line(0), cut);
            for (int r = 1; r < rows; ++r) {
                EXPECT_EQ(screen.line(r), "") << r;
            }
            EXPECT_EQ(screen.wraps, 0);
            char update[FRAME_SIZE];
            // No clock update while the message stands, or the time would be written over it.
            EXPECT_EQ(compose_clock_update(columns, rows, update), 0);
        }
    }
    const screen_model whole = show(&shades, {true, false}, 80, FRAME_LINES);
    EXPECT_EQ(whole.line(0).substr(0, 10), "Local time");
    EXPECT_EQ(whole.line(FRAME_LINES - 1), "Press q to quit");
}

TEST_F(ScreenFrameTest, ClockUpdateRewritesTheLocalTimeAlone)
{
    screen_model screen = show(&shades, {true, true}, 80, 24);
    const screen_model before = screen;
    // Written straight into the slot, one second after SetUp's instant, so no other panel text
    // changes.
    std::snprintf(panel_text[SLOT_LOCAL_TIME], PANEL_TEXT_WIDTH, "%s", "22 Dec 2026 02:00:01");
    char update[FRAME_SIZE];
    const int length = compose_clock_update(80, 24, update);
    ASSERT_GT(length, 0);
    screen.feed(update);
    EXPECT_EQ(screen.line(0).substr(0, 36), "Local time      22 Dec 2026 02:00:01");
    for (int r = 0; r < 24; ++r) {
        for (int c = 0; c < 80; ++c) {
            // Only row 0 from column 16 up to the picture may differ: the label, the other rows
            // and the picture must keep their cells.
            if (r != 0 || c < 16 || c >= PICTURE_COLUMN) {
                EXPECT_EQ(screen.cell(r, c), before.cell(r, c)) << r << "," << c;
            }
        }
    }
    // A shorter text leaves no trace of the longer one.
    std::snprintf(panel_text[SLOT_LOCAL_TIME], PANEL_TEXT_WIDTH, "%s", "short");
    // The update has to blank the rest of the value's columns: 16 for the label, 5 for "short" and
    // 17 spaces make the 38 before the picture.
    compose_clock_update(80, 24, update);
    screen.feed(update);
    EXPECT_EQ(screen.line(0).substr(0, PICTURE_COLUMN),
              "Local time      short" + std::string(17, ' '));
}

TEST_F(ScreenFrameTest, ClockUpdateIsCutLikeTheFrame)
{
    char update[FRAME_SIZE];
    // Sixteen columns hold the label alone, so there is no value to rewrite and the length is 0.
    EXPECT_EQ(compose_clock_update(16, 24, update), 0);
    EXPECT_EQ(compose_clock_update(80, 0, update), 0);
    screen_model screen = show(&shades, {false, false}, 25, 24);
    compose_clock_update(25, 24, update);
    screen.feed(update);
    EXPECT_EQ(screen.wraps, 0);
    // 25 columns less the label's 16 leave 9 characters of the time, "22 Dec 20".
    EXPECT_EQ(screen.line(0),
              std::string("Local time      ") +
                  std::string(panel_text[SLOT_LOCAL_TIME]).substr(0, 9));
}

}   // namespace
