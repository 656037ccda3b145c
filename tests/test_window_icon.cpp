// SPDX-License-Identifier: MIT
// The program's icon ICO_MOON as the resource table holds it: found by LoadIconA, 32 x 32 in the
// standard 16 colours, a black disc with a crescent of yellow and white in a checker along its
// right edge, a dark grey shadow at the lower right and transparent corners; then its 64 x 64
// and 128 x 128 images, the scalable drawing of the same design as the build rendered it.
#include <gtest/gtest.h>

#include <png.h>

#include <resource_table.h>
#include <windows.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "window/moon_icon.h"

namespace {

constexpr std::uint32_t ALPHA = 0xFF000000;
constexpr std::uint32_t BLACK = 0x000000, YELLOW = 0xFFFF00, WHITE = 0xFFFFFF, GREY = 0x808080;

const ICON_RESOURCE* find_icon(const char* name)
{
    if (icon_resources == nullptr) {
        return nullptr;
    }
    for (const ICON_RESOURCE* r = icon_resources; r->name != nullptr; ++r) {
        if (std::string(r->name) == name) {
            return r;
        }
    }
    return nullptr;
}

class MoonIcon : public ::testing::Test {
protected:
    void SetUp() override
    {
        // By the program's own name for it, which also links the resource table in.
        ASSERT_STREQ(ICO_MOON, "ICO_MOON");
        icon = find_icon(ICO_MOON);
        ASSERT_NE(icon, nullptr);
        ASSERT_EQ(icon->width, 32);
        ASSERT_EQ(icon->height, 32);
        ASSERT_NE(icon->pixels, nullptr);
    }
    std::uint32_t at(int x, int y) const { return icon->pixels[y * 32 + x]; }
    bool opaque(int x, int y) const { return (at(x, y) & ALPHA) == ALPHA; }
    std::uint32_t rgb(int x, int y) const { return at(x, y) & 0xFFFFFF; }

    const ICON_RESOURCE* icon = nullptr;
};

TEST_F(MoonIcon, LoadIconFindsItByName)
{
    static char instance;
    EXPECT_NE(LoadIconA(reinterpret_cast<HINSTANCE>(&instance), "ICO_MOON"), nullptr);
    EXPECT_NE(LoadIconA(nullptr, "ICO_MOON"), nullptr);
    EXPECT_EQ(LoadIconA(nullptr, "ICO_SUN"), nullptr);
}

TEST_F(MoonIcon, EveryPixelIsTransparentOrOneOfTheSixteenColours)
{
    const std::set<std::uint32_t> palette = {
        0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
        0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const std::uint32_t alpha = at(x, y) & ALPHA;
            ASSERT_TRUE(alpha == 0 || alpha == ALPHA) << x << ", " << y;
            if (alpha == 0) {
                EXPECT_EQ(at(x, y), 0u) << x << ", " << y;
            } else {
                EXPECT_EQ(palette.count(rgb(x, y)), 1u) << x << ", " << y;
            }
        }
    }
}

TEST_F(MoonIcon, CornersAreTransparent)
{
    for (int corner_y : {0, 28}) {
        for (int corner_x : {0, 28}) {
            for (int y = corner_y; y < corner_y + 4; ++y) {
                for (int x = corner_x; x < corner_x + 4; ++x) {
                    EXPECT_FALSE(opaque(x, y)) << x << ", " << y;
                }
            }
        }
    }
}

TEST_F(MoonIcon, BlackDiscWithACheckeredCrescentOnTheRightAndAGreyShadowBelowRight)
{
    int black = 0, lit = 0, grey = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            if (!opaque(x, y)) {
                continue;
            }
            const std::uint32_t c = rgb(x, y);
            if (c == BLACK) {
                ++black;
            } else if (c == YELLOW || c == WHITE) {
                ++lit;
                // The crescent: right of the centre, and a checker, each lit pixel beside a lit
                // neighbour of the other colour.
                EXPECT_GE(x, 16) << x << ", " << y;
                for (int nx : {x - 1, x + 1}) {
                    if (nx >= 0 && nx < 32 && opaque(nx, y) &&
                        (rgb(nx, y) == YELLOW || rgb(nx, y) == WHITE)) {
                        EXPECT_NE(rgb(nx, y), c) << x << ", " << y;
                    }
                }
            } else if (c == GREY) {
                ++grey;
                EXPECT_GE(x, 12) << x << ", " << y;
                EXPECT_GE(y, 12) << x << ", " << y;
            } else {
                ADD_FAILURE() << "colour " << std::hex << c << " at " << std::dec << x << ", " << y;
            }
        }
    }
    // Mostly the dark disc; a thin crescent; a rim of shadow.
    EXPECT_GT(black, 500);
    EXPECT_GT(lit, 30);
    EXPECT_LT(lit, black / 4);
    EXPECT_GT(grey, 20);
    // The centre is dark.
    EXPECT_EQ(rgb(15, 15), BLACK);
    EXPECT_TRUE(opaque(15, 15));
}

// The larger images follow the 32 x 32 one under its name, in ascending size; each is the PNG
// that the build rendered from data/varidiv.svg at that size, pixel for pixel, alpha unmixed.
class MoonIconLarger : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        const ICON_RESOURCE* first = find_icon(ICO_MOON);
        ASSERT_NE(first, nullptr);
        for (const ICON_RESOURCE* r = first + 1; r->name && std::string(r->name) == ICO_MOON; ++r)
            if (r->width == GetParam()) image = r;
        ASSERT_NE(image, nullptr) << "no " << GetParam() << " x " << GetParam() << " image";
        ASSERT_EQ(image->height, image->width);
        ASSERT_NE(image->pixels, nullptr);
    }
    std::uint32_t at(double fx, double fy) const
    {
        const int side = image->width;
        return image->pixels[int(fy * side) * side + int(fx * side)];
    }
    const ICON_RESOURCE* image = nullptr;
};

TEST(MoonIconImages, TheLargerImagesFollowThe32PixelOneInAscendingSize)
{
    const ICON_RESOURCE* first = find_icon(ICO_MOON);
    ASSERT_NE(first, nullptr);
    std::vector<int> sizes;
    for (const ICON_RESOURCE* r = first; r->name && std::string(r->name) == ICO_MOON; ++r)
        sizes.push_back(r->width);
    EXPECT_EQ(sizes, (std::vector<int>{32, 64, 128}));
}

TEST_P(MoonIconLarger, IsTheScalableIconRenderedAtItsSize)
{
    const int side = GetParam();
    const std::string path = MOON_ICON_PNG_DIR "/" + std::to_string(side) + ".png";
    png_image png = {};
    png.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&png, path.c_str())) << path;
    ASSERT_EQ(int(png.width), side);
    ASSERT_EQ(int(png.height), side);
    png.format = PNG_FORMAT_ARGB;
    std::vector<unsigned char> argb(PNG_IMAGE_SIZE(png));
    ASSERT_TRUE(png_image_finish_read(&png, nullptr, argb.data(), 0, nullptr));
    int differing = 0;
    for (int i = 0; i < side * side; ++i) {
        const unsigned char* p = &argb[std::size_t(4 * i)];
        const std::uint32_t want = p[0] == 0 ? 0
                                             : (std::uint32_t(p[0]) << 24) |
                (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
        differing += image->pixels[i] != want;
    }
    EXPECT_EQ(differing, 0);
}

TEST_P(MoonIconLarger, IsDrawnSmoothAtItsSizeNotEnlargedFromThe32PixelOne)
{
    const int side = GetParam();
    int partly_transparent = 0;
    for (int i = 0; i < side * side; ++i) {
        const std::uint32_t alpha = image->pixels[i] >> 24;
        if (alpha == 0) {
            EXPECT_EQ(image->pixels[i], 0u) << i;
        }
        partly_transparent += alpha > 0 && alpha < 255;
    }
    // Anti-aliased edges all round the disc; transparent corners.
    EXPECT_GT(partly_transparent, side);
    EXPECT_EQ(at(0.01, 0.01), 0u);
    EXPECT_EQ(at(0.98, 0.98), 0u);
}

// What a 32 x 32 pixel of ICO_MOON shows, and what an area of a larger image shows.
enum icon_part { CLEAR, DARK, LIT, SHADOW, OTHER };

icon_part part_of_32(std::uint32_t pixel)
{
    if ((pixel & ALPHA) != ALPHA) return CLEAR;
    switch (pixel & 0xFFFFFF) {
        case BLACK:
            return DARK;
        case YELLOW:
        case WHITE:
            return LIT;   // the checker of the two, seen as one pale yellow
        case GREY:
            return SHADOW;
        default:
            return OTHER;
    }
}

// The mean of the area's pixels, weighted by their alpha, and the mean alpha.
icon_part part_of_area(const ICON_RESOURCE* image, int x0, int y0, int n)
{
    double alpha = 0, r = 0, g = 0, b = 0;
    for (int y = y0; y < y0 + n; ++y)
        for (int x = x0; x < x0 + n; ++x) {
            const std::uint32_t p = image->pixels[y * image->width + x];
            const double a = double(p >> 24) / 255;
            alpha += a;
            r += a * double((p >> 16) & 0xFF);
            g += a * double((p >> 8) & 0xFF);
            b += a * double(p & 0xFF);
        }
    if (alpha < double(n * n) / 2) return CLEAR;
    r /= alpha;
    g /= alpha;
    b /= alpha;
    if (r < 64 && g < 64 && b < 64) return DARK;
    if (r > 200 && g > 200 && b < r - 40) return LIT;
    if (r > 90 && r < 170 && std::abs(r - g) < 24 && std::abs(g - b) < 24) return SHADOW;
    return OTHER;
}

// One icon at every size: each larger image, seen at 32 x 32 (each area of its grid averaged),
// shows ICO_MOON's design, the black disc, the crescent on the right edge and the shadow below
// right, in nearly every pixel; the rest are the smooth edges between them.
TEST_P(MoonIconLarger, ShowsTheDesignOfThe32PixelOne)
{
    const ICON_RESOURCE* small = find_icon(ICO_MOON);
    ASSERT_NE(small, nullptr);
    const int n = GetParam() / 32;
    int same = 0, lit_same = 0, lit = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const icon_part want = part_of_32(small->pixels[y * 32 + x]);
            const icon_part got = part_of_area(image, x * n, y * n, n);
            same += got == want;
            lit += want == LIT;
            lit_same += want == LIT && got == LIT;
        }
    EXPECT_GE(same, 1024 * 90 / 100);
    EXPECT_GE(lit_same, lit * 2 / 3) << "the crescent where ICO_MOON has it";
}

INSTANTIATE_TEST_SUITE_P(Sizes, MoonIconLarger, ::testing::Values(64, 128),
                         [](const ::testing::TestParamInfo<int>& case_info) {
                             return "Side" + std::to_string(case_info.param);
                         });

}   // namespace
