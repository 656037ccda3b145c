// SPDX-License-Identifier: MIT
// The encodings of window properties: titles as UTF-8, the icon as _NET_WM_ICON's cardinals.
#include "x11_properties.h"

#include <gtest/gtest.h>

namespace {

TEST(X11TitleEncoding, AsciiStaysAsItIsAndUtf8OfLatin1BecomesOneByte)
{
    struct {
        const char* utf8;
        const char* latin1;
    } cases[] = {
        {"", ""},
        {"Varidiv", "Varidiv"},
        {"\xC3\xA9t\xC3\xA9", "\xE9t\xE9"},                         // été
        {"\xC2\x80\xC2\xBF\xC3\x80\xC3\xBF", "\x80\xBF\xC0\xFF"},   // the ends of each half
        {"\xD0\x9B\xD1\x83\xD0\xBD\xD0\xB0", "????"},               // Луна: beyond Latin-1
        {"\xE6\x9C\x88!", "?!"},                                    // 月
        {"a\xC3"
         "b\xFF"
         "c",
         "a?b?c"},   // a sequence cut short and a byte that begins none
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(utf8_to_latin1(c.utf8), c.latin1);
    }
}

// One image alone, as the property of a window with one.
std::vector<long> cardinals_of(const std::uint32_t* pixels, int width, int height)
{
    std::vector<long> data;
    append_icon_cardinals(&data, pixels, width, height);
    return data;
}

TEST(X11IconEncoding, WidthAndHeightComeFirstThenEveryPixelWithItsAlpha)
{
    const std::uint32_t pixels[6] = {0x00000000, 0xFFFFFFFF, 0x80FF0000,
                                     0xFF00FF00, 0x7F0000FF, 0xFF123456};
    std::vector<long> data = cardinals_of(pixels, 3, 2);
    ASSERT_EQ(data.size(), 8u);
    EXPECT_EQ(data[0], 3);
    EXPECT_EQ(data[1], 2);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        // Each cardinal holds the 32 bits unsigned, never sign-extended.
        EXPECT_EQ(data[std::size_t(2 + i)], long(pixels[i]));
        EXPECT_GE(data[std::size_t(2 + i)], 0);
    }
    // A second image follows the first whole, with its own size.
    append_icon_cardinals(&data, pixels, 1, 1);
    EXPECT_EQ(
        data,
        (std::vector<long>{3, 2, long(pixels[0]), long(pixels[1]), long(pixels[2]), long(pixels[3]),
                           long(pixels[4]), long(pixels[5]), 1, 1, long(pixels[0])}));
}

TEST(X11IconEncoding, NoPixelsOrNoSizeGiveNoData)
{
    const std::uint32_t pixel = 0xFFFFFFFF;
    EXPECT_TRUE(cardinals_of(nullptr, 32, 32).empty());
    EXPECT_TRUE(cardinals_of(&pixel, 0, 1).empty());
    EXPECT_TRUE(cardinals_of(&pixel, 1, -1).empty());
}

}   // namespace
