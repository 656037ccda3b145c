// SPDX-License-Identifier: MIT
// The moon picture drawn on a memory surface: reference pictures pixel for pixel, the disc's place
// and size in other rectangles, the split of every row at the terminator over a sweep of phases,
// the device context handed back as it came, and rectangles that give no disc or no angle step.
//
// VARIDIV_REGENERATE_FIXTURES=1 rewrites the reference pictures from the present drawing; look at
// them before committing them.
#include <gtest/gtest.h>

#include <headless.h>
#include <layer_view.h>
#include <memory_surface.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "picture/moon_pixels.h"
#include "window/moon_picture.h"

namespace {

constexpr std::uint32_t LIT = 0xFFFFFF;
constexpr std::uint32_t DARK = 0x000000;
// The surface's fill before drawing: a colour that the picture never uses, so every pixel that it
// leaves alone shows.
constexpr std::uint32_t UNTOUCHED = 0x0000FF;
constexpr COLORREF UNTOUCHED_COLOUR = RGB(0, 0, 255);

bool regenerating()
{
    const char* flag = std::getenv("VARIDIV_REGENERATE_FIXTURES");
    return flag != nullptr && flag[0] != '\0' && flag[0] != '0';
}

std::string fixture_path(const std::string& name)
{
    return std::string(VARIDIV_FIXTURES_DIR) + "/" + name;
}

// A surface of width x height filled with UNTOUCHED, the moon drawn into rect.
struct drawn_picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

drawn_picture draw(int width, int height, const RECT& rect, double phase)
{
    memory_surface* surface = create_memory_surface(width, height, UNTOUCHED_COLOUR);
    EXPECT_NE(surface, nullptr);
    drawn_picture out;
    if (surface == nullptr) {
        return out;
    }
    draw_moon(memory_surface_dc(surface), rect, phase);
    out.width = width;
    out.height = height;
    const std::uint32_t* pixels = memory_surface_pixels(surface);
    out.pixels.assign(pixels, pixels + std::size_t(width) * height);
    destroy_memory_surface(surface);
    return out;
}

drawn_picture draw_control(double phase)
{
    return draw(100, 100, RECT{0, 0, 100, 100}, phase);
}

// The smallest rectangle that holds every drawn pixel; empty when nothing was drawn.
RECT drawn_bounds(const drawn_picture& picture)
{
    RECT bounds = {picture.width, picture.height, 0, 0};
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (picture.at(x, y) != UNTOUCHED) {
                bounds.left = std::min<LONG>(bounds.left, x);
                bounds.top = std::min<LONG>(bounds.top, y);
                bounds.right = std::max<LONG>(bounds.right, x + 1);
                bounds.bottom = std::max<LONG>(bounds.bottom, y + 1);
            }
        }
    }
    if (bounds.right <= bounds.left) {
        return RECT{0, 0, 0, 0};
    }
    return bounds;
}

int count(const drawn_picture& picture, std::uint32_t colour)
{
    int n = 0;
    for (std::uint32_t p : picture.pixels) {
        n += p == colour;
    }
    return n;
}

// --- reference pictures of the 100 x 100 control ------------------------------------------------

struct reference_case {
    const char* file;
    double phase;
};

class MoonPictureReference : public ::testing::TestWithParam<reference_case> {};

TEST_P(MoonPictureReference, MatchesTheReferencePixelForPixel)
{
    const reference_case c = GetParam();
    const drawn_picture picture = draw_control(c.phase);
    ASSERT_EQ(picture.width, 100);
    const std::string path = fixture_path(c.file);
    if (regenerating()) {
        ASSERT_TRUE(headless::write_png(path.c_str(), picture.pixels.data(), 100, 100)) << path;
    }
    std::vector<std::uint32_t> reference;
    int width = 0, height = 0;
    ASSERT_TRUE(headless::read_png(path.c_str(), &reference, &width, &height)) << path;
    ASSERT_EQ(width, 100);
    ASSERT_EQ(height, 100);
    int differing = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            const std::uint32_t want = reference[std::size_t(y) * 100 + x] & 0xFFFFFF;
            const std::uint32_t got = picture.at(x, y);
            if (want != got && ++differing <= 10) {
                ADD_FAILURE() << "at (" << x << ", " << y << ") want " << std::hex << want
                              << " got " << got;
            }
        }
    }
    EXPECT_EQ(differing, 0) << "pixels that differ from " << path;
}

INSTANTIATE_TEST_SUITE_P(Phases, MoonPictureReference,
                         ::testing::Values(reference_case{"moon_picture_new.png", 0.0},
                                           reference_case{"moon_picture_first_quarter.png", 0.25},
                                           reference_case{"moon_picture_just_before_full.png",
                                                          0.4999},
                                           reference_case{"moon_picture_full.png", 0.5},
                                           reference_case{"moon_picture_last_quarter.png", 0.75},
                                           reference_case{"moon_picture_near_new.png", 0.98},
                                           reference_case{"moon_picture_end_of_cycle.png", 1.0}));

// --- the 100 x 100 control at new, quarter and full moon, and the extent of its disc -------------

TEST(MoonPicture, NewMoonAndTheEndOfTheCycleHaveNoLitPixel)
{
    for (double phase : {0.0, 1.0}) {
        SCOPED_TRACE(phase);
        const drawn_picture picture = draw_control(phase);
        EXPECT_EQ(count(picture, LIT), 0);
        EXPECT_GT(count(picture, DARK), 7000);
    }
}

TEST(MoonPicture, FullMoonIsOneWhiteLinePerRow)
{
    const drawn_picture picture = draw_control(0.5);
    EXPECT_EQ(count(picture, DARK), 0);
    // Row 50 is the centre row: dx = 50, so columns 0 to 99.
    for (int x = 0; x < 100; ++x) {
        EXPECT_EQ(picture.at(x, 50), LIT) << x;
    }
}

TEST(MoonPicture, QuartersLightOneHalfSplitAtTheCentreColumn)
{
    struct quarter {
        double phase;
        std::uint32_t left, right;
    };
    for (quarter q : {quarter{0.25, DARK, LIT}, quarter{0.75, LIT, DARK}}) {
        SCOPED_TRACE(q.phase);
        const drawn_picture picture = draw_control(q.phase);
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 100; ++x) {
                const std::uint32_t p = picture.at(x, y);
                if (p != UNTOUCHED) {
                    ASSERT_EQ(p, x < 50 ? q.left : q.right) << "at (" << x << ", " << y << ")";
                }
            }
        }
        EXPECT_EQ(count(picture, LIT), count(picture, DARK));
    }
}

TEST(MoonPicture, TheDiscFillsRowsOneToNinetyNineAndNeverTouchesColumnCxPlusDx)
{
    const drawn_picture picture = draw_control(0.3);
    const RECT bounds = drawn_bounds(picture);
    EXPECT_EQ(bounds.left, 0);
    EXPECT_EQ(bounds.top, 1);
    EXPECT_EQ(bounds.right, 100);
    EXPECT_EQ(bounds.bottom, 100);
    // Row 0 would be the offset 50, where dx is 0: it paints nothing.
    for (int x = 0; x < 100; ++x) {
        EXPECT_EQ(picture.at(x, 0), UNTOUCHED) << x;
    }
}

// Just before full (and just before new) f is nearly 1; where r * cos(theta) has a fraction of one
// half or more, the right part is 2 * dx + 1 wide and starts one pixel left of the row, which is
// then one pixel wider on the left than on the right, and all of the right part's colour.
TEST(MoonPicture, NearlyWholeRightPartReachesOnePixelPastTheRowsLeftEdge)
{
    struct phase_case {
        double phase;
        std::uint32_t right;
        bool widened;
    };
    for (phase_case c : {phase_case{0.49999, LIT, true}, phase_case{0.99999, DARK, true},
                         phase_case{0.3, LIT, false}, phase_case{0.8, DARK, false}}) {
        SCOPED_TRACE(c.phase);
        const drawn_picture picture = draw_control(c.phase);
        int widened = 0;
        for (int y = 1; y < 100; ++y) {
            int first = 0, end = 100;
            while (first < 100 && picture.at(first, y) == UNTOUCHED) ++first;
            while (end > first && picture.at(end - 1, y) == UNTOUCHED) --end;
            ASSERT_LT(first, end) << y;
            if (50 - first == end - 50 + 1) {
                ++widened;
                for (int x = first; x < end; ++x) {
                    ASSERT_EQ(picture.at(x, y), c.right) << x << ", " << y;
                }
            }
        }
        if (c.widened) {
            EXPECT_GT(widened, 0);
        } else {
            EXPECT_EQ(widened, 0);
        }
    }
}

// --- other rectangles ----------------------------------------------------------------------------

struct rectangle_case {
    const char* name;
    RECT rect;
    RECT disc;   // the drawn pixels' bounds
};

class MoonPictureRectangles : public ::testing::TestWithParam<rectangle_case> {};

TEST_P(MoonPictureRectangles, TheDiscLiesWhereTheCentreAndRadiusPutIt)
{
    const rectangle_case c = GetParam();
    for (double phase : {0.0, 0.3, 0.5, 0.8}) {
        SCOPED_TRACE(phase);
        const drawn_picture picture = draw(140, 140, c.rect, phase);
        const RECT bounds = drawn_bounds(picture);
        EXPECT_EQ(bounds.left, c.disc.left);
        EXPECT_EQ(bounds.top, c.disc.top);
        EXPECT_EQ(bounds.right, c.disc.right);
        EXPECT_EQ(bounds.bottom, c.disc.bottom);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, MoonPictureRectangles,
    ::testing::Values(
        // r = 40, centre (60, 40): columns 20 to 99, rows 1 to 79.
        rectangle_case{"Wide", RECT{0, 0, 120, 80}, RECT{20, 1, 100, 80}},
        // r = 40, centre (40, 60): columns 0 to 79, rows 21 to 99.
        rectangle_case{"Tall", RECT{0, 0, 80, 120}, RECT{0, 21, 80, 100}},
        // r = 51, centre (51, 51): the widest rows reach x = 101.
        rectangle_case{"Odd", RECT{0, 0, 101, 101}, RECT{0, 1, 102, 102}},
        // Away from the origin the step is divided by a larger cy: the same disc, moved.
        rectangle_case{"Moved", RECT{20, 30, 120, 130}, RECT{20, 31, 120, 130}}),
    [](const ::testing::TestParamInfo<rectangle_case>& case_info) { return case_info.param.name; });

TEST(MoonPicture, RectanglesWithoutAreaPaintNothing)
{
    // Zero width: r = 0. Zero height: r = 0 and cy = 0, an infinite step and a single pass.
    for (RECT rect :
         {RECT{0, 0, 0, 0}, RECT{0, 0, 100, 0}, RECT{0, 0, 0, 100}, RECT{10, 10, 10, 10}}) {
        SCOPED_TRACE(::testing::Message()
                     << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom);
        const drawn_picture picture = draw(120, 120, rect, 0.3);
        EXPECT_EQ(count(picture, UNTOUCHED), 120 * 120);
    }
}

// A centre row above the device context's origin gives a negative step, which would never reach
// the end of the sweep: the drawing makes its single pass and returns.
TEST(MoonPicture, CentreAboveTheOriginMakesOnePassAndReturns)
{
    // cy = -80 and cy = -1; the single pass draws only the centre row, above the surface.
    for (RECT rect : {RECT{0, -100, 100, -60}, RECT{0, -2, 100, -1}}) {
        SCOPED_TRACE(rect.top);
        const int pens_before = layer_live_gdi_objects(GDI_PEN);
        const drawn_picture picture = draw(100, 100, rect, 0.3);
        EXPECT_EQ(count(picture, UNTOUCHED), 100 * 100);
        EXPECT_EQ(layer_live_gdi_objects(GDI_PEN), pens_before);
    }
    // Most of this one lies on the surface, but its centre row (cy = -50) does not: only that
    // row is drawn, so nothing shows.
    const drawn_picture tall = draw(100, 100, RECT{0, -200, 100, 100}, 0.5);
    EXPECT_EQ(count(tall, UNTOUCHED), 100 * 100);
}

// --- every row over a sweep of phases ------------------------------------------------------------

TEST(MoonPicture, EveryRowIsSplitOnceAndTheLitShareFollowsThePhase)
{
    int previous_lit = -1;
    bool waning_seen = false;
    constexpr int STEPS = 400;
    for (int i = 0; i <= STEPS; ++i) {
        const double phase = double(i) / STEPS;
        SCOPED_TRACE(phase);
        const drawn_picture picture = draw_control(phase);
        const bool waxing = phase < 0.5;
        const std::uint32_t left = waxing ? DARK : LIT;
        const std::uint32_t right = waxing ? LIT : DARK;
        for (int y = 0; y < 100; ++y) {
            // Rows above and below the centre are mirror images of each other.
            if (y > 0) {
                for (int x = 0; x < 100; ++x) {
                    ASSERT_EQ(picture.at(x, y), picture.at(x, 100 - y)) << x << ", " << y;
                }
            }
            // Untouched, then the left part, then the right part, then untouched again.
            int x = 0;
            while (x < 100 && picture.at(x, y) == UNTOUCHED) ++x;
            const int row_start = x;
            // A left part of one pixel may come before a right part that starts one further left.
            while (x < 100 && picture.at(x, y) == left) ++x;
            while (x < 100 && picture.at(x, y) == right) ++x;
            const int row_end = x;
            while (x < 100 && picture.at(x, y) == UNTOUCHED) ++x;
            ASSERT_EQ(x, 100) << "row " << y << " is not split once";
            // The rows are centred on column 50, one pixel wider on the left at most.
            if (row_end > row_start) {
                const int left_reach = 50 - row_start, right_reach = row_end - 50;
                ASSERT_TRUE(left_reach == right_reach || left_reach == right_reach + 1) << y;
            }
        }
        // The lit area grows up to full moon and shrinks after it.
        const int lit = count(picture, LIT);
        if (!waxing && !waning_seen) {
            waning_seen = true;
        } else if (waxing) {
            EXPECT_GE(lit, previous_lit);
        } else {
            EXPECT_LE(lit, previous_lit);
        }
        previous_lit = lit;
    }
}

// --- the rows painted without a device context --------------------------------------------------

// The terminal paints the picture's rows into plain pixels; they must come out as draw_moon's
// lines, in every rectangle, for every phase: on the surface, partly off it, and with no disc.
TEST(MoonPicture, RowsPaintedAsPixelsMatchTheDrawnLines)
{
    const RECT rects[] = {
        {0, 0, 100, 100},   {0, 0, 101, 101},   {0, 0, 120, 80},    {0, 0, 80, 120},
        {20, 30, 120, 130}, {-30, -20, 90, 90}, {60, 70, 200, 200}, {0, -200, 100, 100},
        {0, 0, 200, 200},   {0, 0, 1, 1},       {0, 0, 2, 3},       {10, 0, 0, 100},
        {0, 0, 0, 100},     {0, 0, 100, 0},
    };
    const auto expect_same = [](int side, const RECT& rect, double phase) {
        SCOPED_TRACE(::testing::Message() << rect.left << "," << rect.top << "," << rect.right
                                          << "," << rect.bottom << " at " << phase);
        const drawn_picture drawn = draw(side, side, rect, phase);
        std::vector<std::uint32_t> painted(std::size_t(side) * side, UNTOUCHED);
        paint_moon_pixels(moon_rect{rect.left, rect.top, rect.right, rect.bottom}, phase, LIT, DARK,
                          painted.data(), side, side);
        ASSERT_EQ(drawn.pixels.size(), painted.size());
        int differing = 0;
        for (std::size_t i = 0; i < painted.size(); ++i) {
            differing += drawn.pixels[i] != painted[i];
        }
        EXPECT_EQ(differing, 0);
    };
    for (const RECT& rect : rects) {
        for (double phase : {0.0, 0.1, 0.25, 0.4999, 0.49999, 0.5, 0.6, 0.75, 0.99999, 1.0}) {
            expect_same(200, rect, phase);
        }
    }
    // The terminal's own rectangle, the picture control's, over a fine sweep of phases.
    constexpr int STEPS = 1000;
    for (int i = 0; i <= STEPS; ++i) {
        expect_same(100, RECT{0, 0, 100, 100}, double(i) / STEPS);
    }
}

// --- the device context --------------------------------------------------------------------------

TEST(MoonPicture, HandsTheDeviceContextBackAsItCameAndLeavesNoPen)
{
    memory_surface* surface = create_memory_surface(100, 100, UNTOUCHED_COLOUR);
    ASSERT_NE(surface, nullptr);
    HDC dc = memory_surface_dc(surface);
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HGDIOBJ before = SelectObject(dc, red);
    MoveToEx(dc, 3, 2, nullptr);
    const int pens = layer_live_gdi_objects(GDI_PEN);

    draw_moon(dc, RECT{0, 0, 100, 100}, 0.3);

    EXPECT_EQ(layer_live_gdi_objects(GDI_PEN), pens);
    // The red pen is still selected, and the current position is where it was: a line from it
    // along row 2 comes out red from column 3.
    LineTo(dc, 9, 2);
    for (int x = 3; x < 9; ++x) {
        EXPECT_EQ(memory_surface_pixel(surface, x, 2), 0xFF0000u) << x;
    }
    EXPECT_EQ(SelectObject(dc, before), red);
    DeleteObject(red);
    destroy_memory_surface(surface);
}

}   // namespace
