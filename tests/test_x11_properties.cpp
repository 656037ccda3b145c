// SPDX-License-Identifier: MIT
// The encodings of window properties: titles as UTF-8, the icon as _NET_WM_ICON's cardinals.
#include "x11_properties.h"

#include <gtest/gtest.h>

namespace {

TEST(X11TitleEncoding, AsciiStaysAsItIsAndLatin1BecomesTwoByteUtf8)
{
    struct {
        const char* latin1;
        const char* utf8;
    } cases[] = {
        {"", ""},
        {"Varidiv", "Varidiv"},
        {"\xE9t\xE9", "\xC3\xA9t\xC3\xA9"},                         // été
        {"\x80\xBF\xC0\xFF", "\xC2\x80\xC2\xBF\xC3\x80\xC3\xBF"},   // the ends of each half
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.latin1);
        EXPECT_EQ(latin1_to_utf8(c.latin1), c.utf8);
    }
}

TEST(X11IconEncoding, WidthAndHeightComeFirstThenEveryPixelWithItsAlpha)
{
    const std::uint32_t pixels[6] = {0x00000000, 0xFFFFFFFF, 0x80FF0000,
                                     0xFF00FF00, 0x7F0000FF, 0xFF123456};
    std::vector<long> data = icon_cardinals(pixels, 3, 2);
    ASSERT_EQ(data.size(), 8u);
    EXPECT_EQ(data[0], 3);
    EXPECT_EQ(data[1], 2);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        // Each cardinal holds the 32 bits unsigned, never sign-extended.
        EXPECT_EQ(data[std::size_t(2 + i)], long(pixels[i]));
        EXPECT_GE(data[std::size_t(2 + i)], 0);
    }
}

TEST(X11IconEncoding, NoPixelsOrNoSizeGiveNoData)
{
    const std::uint32_t pixel = 0xFFFFFFFF;
    EXPECT_TRUE(icon_cardinals(nullptr, 32, 32).empty());
    EXPECT_TRUE(icon_cardinals(&pixel, 0, 1).empty());
    EXPECT_TRUE(icon_cardinals(&pixel, 1, -1).empty());
}

}   // namespace
