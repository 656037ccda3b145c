// SPDX-License-Identifier: MIT
// The moon picture in the terminal: the picture as the window draws it, reduced to shades, and
// the shades as half blocks, ASCII, with and without colour.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "term/live/moon_shades.h"
#include "term/live/picture_text.h"
#include "term_screen_model.h"

namespace {

using picture = std::vector<std::uint32_t>;

// One 32-bit colour per pixel, row after row, in a square of PICTURE_PIXELS a side: the layout
// that reduce_picture() is given.
picture filled(std::uint32_t colour)
{
    // The parentheses matter: in braces the two numbers would become a picture of two pixels.
    return picture(PICTURE_PIXELS * PICTURE_PIXELS, colour);
}

// The row and column count shades, not pixels. The count may be at most SHADE_BLOCK * SHADE_BLOCK,
// or the painting runs on into the block below.
void paint_block(picture* p, int row, int column, std::uint32_t colour, int count)
{
    // The first count pixels of the block, row by row.
    for (int k = 0; k < count; ++k) {
        // With blocks of 5 by 5 pixels, k = 7 in block (3, 7) is its second row and third column:
        // y = 15 + 1 = 16 and x = 35 + 2 = 37.
        const int y = row * SHADE_BLOCK + k / SHADE_BLOCK,
                  x = column * SHADE_BLOCK + k % SHADE_BLOCK;
        (*p)[static_cast<std::size_t>(y * PICTURE_PIXELS + x)] = colour;
    }
}

TEST(ReducePicture, ABlockIsSkyWhenMostlySkyElseItsCommonerPart)
{
    // The counts of a case add up to the 25 pixels of a block. Sky needs more than half, so 13
    // make it sky but 12 do not, even where 12 is the largest of the three counts, as in 12, 7, 6.
    // Between lit and dark the larger count wins, and a tie such as 1, 12, 12 goes to lit.
    struct {
        int sky, lit, dark;
        moon_shade expected;
    } cases[] = {
        {25, 0, 0, SHADE_SKY},   {13, 12, 0, SHADE_SKY}, {12, 13, 0, SHADE_LIT},
        {12, 0, 13, SHADE_DARK}, {12, 7, 6, SHADE_LIT},  {12, 6, 7, SHADE_DARK},
        {1, 12, 12, SHADE_LIT},  {0, 25, 0, SHADE_LIT},  {0, 0, 25, SHADE_DARK},
        {13, 6, 6, SHADE_SKY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.sky << " sky, " << c.lit << " lit, " << c.dark << " dark");
        picture p = filled(PIXEL_SKY);
        paint_block(&p, 3, 7, PIXEL_LIT, c.lit);
        // Dark pixels after the lit ones: paint the first lit + dark, then the first lit again.
        paint_block(&p, 3, 7, PIXEL_DARK, c.lit + c.dark);
        // For 12 sky, 7 lit and 6 dark, the dark paint covers the first 13 pixels and this takes
        // back 7 of them, which leaves 6 dark and the last 12 as they were.
        paint_block(&p, 3, 7, PIXEL_LIT, c.lit);
        moon_shades shades;
        reduce_picture(p.data(), false, &shades);
        EXPECT_EQ(shades.at[3][7], c.expected);
        // The neighbours to the right and above stay sky, so a block takes no pixels from the one
        // beside it. Unequal row and column numbers also catch a swap of the two.
        EXPECT_EQ(shades.at[3][8], SHADE_SKY);
        EXPECT_EQ(shades.at[2][7], SHADE_SKY);
    }
}

TEST(ReducePicture, AnyOtherColourCountsAsSky)
{
    // This grey is none of the three colours that the reduction knows, so every block has 25
    // pixels of sky.
    picture p = filled(0x808080);
    moon_shades shades;
    reduce_picture(p.data(), false, &shades);
    for (const auto& row : shades.at) {
        for (moon_shade s : row) {
            EXPECT_EQ(s, SHADE_SKY);
        }
    }
}

TEST(ReducePicture, SouthMirrorsLeftToRight)
{
    picture p = filled(PIXEL_DARK);
    for (int y = 0; y < PICTURE_PIXELS; ++y) {
        // The edge at x = 70 falls between two blocks, 70 / 5 = 14, so no block holds both colours
        // and the expected shades need no majority.
        for (int x = 70; x < PICTURE_PIXELS; ++x) {
            p[static_cast<std::size_t>(y * PICTURE_PIXELS + x)] = PIXEL_LIT;
        }
    }
    moon_shades north, south;
    reduce_picture(p.data(), false, &north);
    reduce_picture(p.data(), true, &south);
    for (int row = 0; row < SHADE_SIDE; ++row) {
        for (int column = 0; column < SHADE_SIDE; ++column) {
            EXPECT_EQ(north.at[row][column], column >= 14 ? SHADE_LIT : SHADE_DARK);
            // Lit columns 14 to 19 move to 0 to 5. The edge is off the middle on purpose: with
            // equal halves, a mirror image could not be told from lit and dark exchanged.
            EXPECT_EQ(south.at[row][column], north.at[row][SHADE_SIDE - 1 - column]);
        }
    }
}

// A line whose cells take, left to right, these pairs of upper and lower shades.
moon_shades pairs_line(const std::vector<std::pair<moon_shade, moon_shade>>& cells)
{
    // The cells beyond the given pairs stay at zero, which has to be SHADE_SKY: the tests expect
    // blanks there.
    moon_shades shades{};
    for (std::size_t c = 0; c < cells.size(); ++c) {
        shades.at[0][c] = cells[c].first;
        shades.at[1][c] = cells[c].second;
    }
    return shades;
}

// All nine pairs of the three shades. The glyph lists and the expected string of the tests below
// follow this order cell by cell, so a change here has to be made there too.
const std::vector<std::pair<moon_shade, moon_shade>> EVERY_PAIR = {
    {SHADE_LIT, SHADE_LIT},   {SHADE_LIT, SHADE_DARK}, {SHADE_DARK, SHADE_LIT},
    {SHADE_DARK, SHADE_DARK}, {SHADE_SKY, SHADE_SKY},  {SHADE_SKY, SHADE_LIT},
    {SHADE_LIT, SHADE_SKY},   {SHADE_SKY, SHADE_DARK}, {SHADE_DARK, SHADE_SKY},
};

std::string render(const moon_shades& shades, picture_style style)
{
    char line[PICTURE_LINE_SIZE];
    const int length = render_picture_line(shades, 0, style, line);
    // The returned length leaves out the terminating null. Measuring the buffer anew also catches
    // a null written in the middle of the line.
    EXPECT_EQ(length, static_cast<int>(std::string(line).size()));
    return line;
}

// The characters that a terminal shows for the line, sky cells as spaces.
std::vector<std::string> shown(const std::string& line, screen_model* screen)
{
    // The caller owns the screen and can look at its cursor afterwards. It has to be at least
    // PICTURE_COLUMNS wide, or the line would not fit on row 0.
    screen->feed(line);
    std::vector<std::string> cells;
    for (int c = 0; c < PICTURE_COLUMNS; ++c) {
        cells.push_back(screen->cell(0, c));
    }
    return cells;
}

TEST(RenderPictureLine, GlyphsOfEachStyleWithoutColour)
{
    const moon_shades shades = pairs_line(EVERY_PAIR);
    // Without colour some pairs look alike. Lit over dark and lit over sky both show only the
    // upper half, and a cell with dark but no lit gets the faint glyph whichever half is dark. Lit
    // always wins over dark within a cell.
    struct {
        bool unicode;
        std::vector<std::string> glyphs;
    } cases[] = {
        {true,
         {"\u2588", "\u2580", "\u2584", "\u2591", " ", "\u2584", "\u2580", "\u2591", "\u2591"}},
        {false, {"#", "\"", ",", ".", " ", ",", "\"", ".", "."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unicode ? "unicode" : "ascii");
        const std::string line = render(shades, {c.unicode, false});
        EXPECT_EQ(line.find('\x1b'), std::string::npos) << "no escape sequence without colour";
        // The spare columns let the cursor stop right after the line instead of at the screen's
        // edge, so its position tells how many cells were written.
        screen_model screen(PICTURE_COLUMNS + 5, 1);
        const std::vector<std::string> cells = shown(line, &screen);
        EXPECT_EQ(screen.column, PICTURE_COLUMNS);
        for (std::size_t k = 0; k < c.glyphs.size(); ++k) {
            EXPECT_EQ(cells[k], c.glyphs[k]) << "cell " << k;
        }
        // The blanks are really printed, as the cursor check above shows, so whatever is placed to
        // the right of the picture lines up.
        for (std::size_t k = c.glyphs.size(); k < PICTURE_COLUMNS; ++k) {
            EXPECT_EQ(cells[k], " ");
        }
        if (!c.unicode) {
            for (char ch : line) {
                // Where char is signed, a byte from 0x80 up would be negative and pass the
                // comparison without the cast.
                EXPECT_LT(static_cast<unsigned char>(ch), 0x80);
            }
        }
    }
}

TEST(RenderPictureLine, ColourHalfBlocksShowTheUpperOverTheLower)
{
    const moon_shades shades = pairs_line(EVERY_PAIR);
    // A sequence is written only when a cell needs other colours than those in force. Sky has no
    // colour code of its own, so a half next to sky is drawn as a half block on the default
    // background 49. Two equal halves need only the foreground and a full block, while lit against
    // dark needs both, as in 97;100.
    const std::string line = render(shades, {true, true});
    // Upper in the foreground, lower in the background; the sky is the terminal's own colour.
    const std::string expected =
        "\x1b[97;49m\u2588"         // lit over lit
        "\x1b[97;100m\u2580"        // lit over dark
        "\x1b[90;107m\u2580"        // dark over lit
        "\x1b[90;49m\u2588"         // dark over dark
        "\x1b[39;49m "              // sky
        "\x1b[97;49m\u2584"         // sky over lit
        "\u2580"                    // lit over sky: the colours stay
        "\x1b[90;49m\u2584"         // sky over dark
        "\u2580"                    // dark over sky
        "\x1b[39;49m           ";   // the rest is sky, and the colours are already reset
    EXPECT_EQ(line, expected);

    // Colours start out at the default, so leading sky needs no sequence. The sky after the lit
    // cell does, and one is enough for all 18 cells that follow.
    const moon_shades lit_edge = pairs_line({{SHADE_SKY, SHADE_SKY}, {SHADE_LIT, SHADE_LIT}});
    EXPECT_EQ(render(lit_edge, {true, true}), " \x1b[97;49m\u2588\x1b[39;49m                  ");
    moon_shades ends_lit{};
    // Lit over sky in the last cell leaves no later sky cell to bring the default colours back, so
    // the line itself has to end with the four bytes of the reset.
    ends_lit.at[0][PICTURE_COLUMNS - 1] = SHADE_LIT;
    const std::string last = render(ends_lit, {true, true});
    EXPECT_EQ(last.substr(last.size() - 4), "\x1b[0m") << "a line never leaves its colour on";
}

TEST(RenderPictureLine, AsciiInColourTintsItsCharacters)
{
    const moon_shades shades =
        pairs_line({{SHADE_LIT, SHADE_DARK}, {SHADE_DARK, SHADE_DARK}, {SHADE_SKY, SHADE_SKY}});
    // A character shows one foreground colour, so lit over dark is only the lit tint on the
    // default background, and the dark half is lost as it is without colour.
    EXPECT_EQ(render(shades, {false, true}),
              "\x1b[97;49m\"\x1b[90;49m.\x1b[39;49m                  ");
}

TEST(RenderPictureLine, TheBusiestLineFitsItsBuffer)
{
    // Every cell changes both colours.
    std::vector<std::pair<moon_shade, moon_shade>> cells;
    // Neighbours swap their shades, so no cell can reuse the colours of the last. With Unicode
    // each cell takes 9 bytes of sequence and 3 of glyph, and 20 cells make 240 bytes before the
    // closing reset.
    for (int c = 0; c < PICTURE_COLUMNS; ++c) {
        cells.push_back(c % 2 == 0 ? std::pair{SHADE_LIT, SHADE_DARK}
                                   : std::pair{SHADE_DARK, SHADE_LIT});
    }
    const moon_shades shades = pairs_line(cells);
    for (picture_style style :
         {picture_style{true, true}, picture_style{false, true}, picture_style{true, false}}) {
        const std::string line = render(shades, style);
        // Strictly less, because the terminating null needs a byte as well.
        EXPECT_LT(line.size(), static_cast<std::size_t>(PICTURE_LINE_SIZE));
        screen_model screen(PICTURE_COLUMNS + 1, 1);
        screen.feed(line);
        EXPECT_EQ(screen.column, PICTURE_COLUMNS);
        EXPECT_EQ(screen.unknown, 0);
    }
}

// The picture as the window draws it, reduced: the disc's outline is the same for every phase and round.
class DrawMoonShadesTest : public testing::Test {
protected:
    moon_shades draw(double phase, bool south = false)
    {
        moon_shades shades;
        draw_moon_shades(phase, south, &shades);
        return shades;
    }

    static int count(const moon_shades& shades, moon_shade which)
    {
        int n = 0;
        for (const auto& row : shades.at) {
            for (moon_shade s : row) {
                // The comparison adds 1 for a match and 0 otherwise.
                n += s == which;
            }
        }
        return n;
    }
};

TEST_F(DrawMoonShadesTest, NewAndFullMoon)
{
    const moon_shades new_moon = draw(0.0), full_moon = draw(0.5), end = draw(1.0);
    EXPECT_EQ(count(new_moon, SHADE_LIT), 0);
    EXPECT_EQ(count(end, SHADE_LIT), 0);
    EXPECT_EQ(count(full_moon, SHADE_DARK), 0);
    // The floor is well below 314 because blocks on the rim that are mostly sky do not count as
    // disc.
    EXPECT_GT(count(full_moon, SHADE_LIT), 250) << "a disc of radius 10 shades covers about 314";
    // The outline does not depend on the phase, so what is dark at new moon is exactly what is lit
    // at full moon.
    EXPECT_EQ(count(new_moon, SHADE_DARK), count(full_moon, SHADE_LIT));
}

TEST_F(DrawMoonShadesTest, TheDiscIsRoundAndTheSameForEveryPhase)
{
    // The disc covers pixel columns 0 to 99 and rows 1 to 99: symmetric about the picture's middle
    // column exactly, each row one unbroken run that widens to the middle and narrows again.
    const moon_shades full_moon = draw(0.5);
    int previous_width = 0;
    for (int row = 0; row < SHADE_SIDE; ++row) {
        int first = -1, last = -1;
        for (int column = 0; column < SHADE_SIDE; ++column) {
            const bool disc = full_moon.at[row][column] != SHADE_SKY;
            EXPECT_EQ(disc, full_moon.at[row][SHADE_SIDE - 1 - column] != SHADE_SKY)
                << row << "," << column;
            if (disc) {
                if (first < 0) {
                    first = column;
                }
                // The last disc column has to be the direct neighbour, unless this is the first
                // one in the row. Disc at columns 4 and 6 alone would fail at 6, where last is
                // still 4.
                EXPECT_TRUE(last < 0 || last == column - 1) << "a gap in row " << row;
                last = column;
            }
        }
        // A row without disc has to count as 0; the plain formula would give -1 - -1 + 1 = 1.
        const int width = first < 0 ? 0 : last - first + 1;
        if (row < SHADE_SIDE / 2) {
            EXPECT_GE(width, previous_width) << "row " << row;
        } else {
            // Row 10 is compared with row 9 and also has to be 20 wide, so both middle rows span
            // the full width.
            EXPECT_LE(width, previous_width) << "row " << row;
        }
        if (row == SHADE_SIDE / 2) {
            EXPECT_EQ(width, SHADE_SIDE);
        }
        previous_width = width;
    }
    for (double phase : {0.0, 0.1, 0.25, 0.4, 0.6, 0.75, 0.9}) {
        const moon_shades s = draw(phase);
        for (int row = 0; row < SHADE_SIDE; ++row) {
            for (int column = 0; column < SHADE_SIDE; ++column) {
                // Only sky against disc is compared; which part of the disc is lit may differ with
                // the phase.
                EXPECT_EQ(s.at[row][column] == SHADE_SKY, full_moon.at[row][column] == SHADE_SKY)
                    << "phase " << phase << " at " << row << "," << column;
            }
        }
    }
}

TEST_F(DrawMoonShadesTest, QuartersLightTheRightOrLeftHalf)
{
    const moon_shades first = draw(0.25), last = draw(0.75);
    for (int row = 0; row < SHADE_SIDE; ++row) {
        for (int column = 0; column < SHADE_SIDE; ++column) {
            if (first.at[row][column] == SHADE_SKY) {
                continue;
            }
            // The border between light and dark runs down the middle, between columns 9 and 10, so
            // each shade lies wholly on one side.
            const bool right = column >= SHADE_SIDE / 2;
            EXPECT_EQ(first.at[row][column], right ? SHADE_LIT : SHADE_DARK)
                << row << "," << column;
            EXPECT_EQ(last.at[row][column], right ? SHADE_DARK : SHADE_LIT) << row << "," << column;
        }
    }
}

TEST_F(DrawMoonShadesTest, TheLitPartGrowsFromTheRightAndSouthMirrorsIt)
{
    int previous = -1;
    // The steps are added in floating point, so a final one just short of 0.5 may run as well. The
    // checks hold there too, since equal counts are allowed and a fully lit disc has no dark shade
    // to the right of a lit one.
    for (double phase = 0.05; phase < 0.5; phase += 0.05) {
        const moon_shades north = draw(phase), south = draw(phase, true);
        const int lit = count(north, SHADE_LIT);
        EXPECT_GE(lit, previous) << "phase " << phase;
        previous = lit;
        for (int row = 0; row < SHADE_SIDE; ++row) {
            for (int column = 0; column < SHADE_SIDE; ++column) {
                EXPECT_EQ(south.at[row][column], north.at[row][SHADE_SIDE - 1 - column]);
                // Waxing: a lit shade has only lit shades to its right within the disc.
                if (north.at[row][column] == SHADE_LIT && column + 1 < SHADE_SIDE &&
                    north.at[row][column + 1] != SHADE_SKY) {
                    // Applied from cell to cell, this makes the lit part of each row one run that
                    // reaches the right rim of the disc.
                    EXPECT_EQ(north.at[row][column + 1], SHADE_LIT) << "phase " << phase;
                }
            }
        }
    }
}

}   // namespace
