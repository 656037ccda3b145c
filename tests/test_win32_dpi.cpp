// SPDX-License-Identifier: MIT
// The layer at the screen's dpi: GetDeviceCaps tells it, MulDiv scales by it, and what the layer
// draws of its own (frame metrics, the font, the system menu, the message box) is of that size;
// the glyphs are FreeType's at the scaled size, not a 96-dpi bitmap made larger.
#include "win32_test_support.h"

#include <memory_surface.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

using namespace win32_test;

namespace {

// Drives the Win32 layer on its headless screen at four dpi settings and measures what it reports
// and draws. MulDiv is checked first against plain numbers, because the fixture's scaled() uses it
// to work out most later expectations. Frame metrics are compared with a table, text with glyphs
// that FreeType renders here on its own, and the system menu and message box with sums of scaled
// parts. The last test shows that a reset brings the layer back to 96 dpi.
TEST(Win32MulDiv, RoundsHalfAwayFromZeroThrough64BitsAndFailsWithMinusOne)
{
    struct {
        int number, numerator, denominator, want;
    } cases[] = {
        {13, 96, 96, 13},
        {13, 120, 96, 16},   // 16.25
        {13, 144, 96, 20},
        {13, 192, 96, 26},   // 19.5 up, 26
        {-13, 144, 96, -20},
        {13, -144, 96, -20},   // away from zero on either side
        {13, 144, -96, -20},
        {-13, -144, -96, -20},
        {1, 1, 3, 0},
        {2, 1, 3, 1},   // a third down, two thirds up
        {0, 5, 7, 0},
        {100, 0, 96, 0},
        {INT_MAX, 2, 2, INT_MAX},   // the product passes 32 bits
        {INT_MAX, 2, 1, -1},
        {INT_MIN, 2, 1, -1},   // the result does not fit
        {5, 3, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.number << " * " << c.numerator << " / " << c.denominator);
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.want);
    }
}

// The metrics at each dpi: 96-dpi pixels times dpi / 96, rounded.
struct dpi_case {
    int dpi;
    int menu_bar, caption, sizing_border, dialog_frame;
};

// The sizes are written out, so the check of the system metrics does not rest on MulDiv. At 120
// dpi a caption of 19 is 23.75, so 24; at 144 dpi it is 28.5, so 29, and a dialog frame of 3 is
// 4.5, so 5.
const dpi_case DPI_CASES[] = {
    {96, 19, 19, 4, 3},
    {120, 24, 24, 5, 4},
    {144, 29, 29, 6, 5},
    {192, 38, 38, 8, 6},
};

// GoogleTest needs a distinct name for each parameter, so two rows of the table may not share a
// dpi.
std::string dpi_name(const ::testing::TestParamInfo<dpi_case>& case_info)
{
    return "dpi" + std::to_string(case_info.param.dpi);
}

class Win32AtDpi : public layer_test, public ::testing::WithParamInterface<dpi_case> {
protected:
    void SetUp() override
    {
        layer_test::SetUp();
        // Set after the base's SetUp: headless::reset() returns the dpi to 96, so a reset that
        // came later would undo this.
        headless::set_dpi(GetParam().dpi);
    }
    // Measures whatever font a screen DC has without one being selected. The check is EXPECT and
    // not ASSERT, since ASSERT can't be used in a function that returns a value.
    TEXTMETRICA metrics()
    {
        HDC dc = GetDC(nullptr);
        TEXTMETRICA tm = {};
        EXPECT_TRUE(GetTextMetricsA(dc, &tm));
        ReleaseDC(nullptr, dc);
        return tm;
    }
    int width(const char* text)
    {
        HDC dc = GetDC(nullptr);
        SIZE size = {0, 0};
        EXPECT_TRUE(GetTextExtentPoint32A(dc, text, int(std::strlen(text)), &size));
        ReleaseDC(nullptr, dc);
        return size.cx;
    }
    // Scale each part by itself and then add, as the rounding differs otherwise: at 120 dpi
    // scaled(3) + scaled(18) is 4 + 23 = 27, but scaled(21) is 26.
    int scaled(int pixels) { return MulDiv(pixels, GetParam().dpi, 96); }
};

TEST_P(Win32AtDpi, DeviceCapsTellTheDpiAndTheFrameMetricsScaleWithIt)
{
    headless::set_screen(3840, 2160);
    const dpi_case c = GetParam();
    HDC dc = GetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), c.dpi);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), c.dpi);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 3840) << "the screen's pixels are its own";
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 2160);
    ReleaseDC(nullptr, dc);
    EXPECT_EQ(GetSystemMetrics(SM_CYMENU), c.menu_bar);
    EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), c.caption);
    EXPECT_EQ(GetSystemMetrics(SM_CXFRAME), c.sizing_border);
    EXPECT_EQ(GetSystemMetrics(SM_CYFRAME), c.sizing_border);
    EXPECT_EQ(GetSystemMetrics(SM_CXDLGFRAME), c.dialog_frame);
    EXPECT_EQ(GetSystemMetrics(SM_CYDLGFRAME), c.dialog_frame);

    // A window's frame is made of them: the client area lies inside border and caption.
    HWND w = CreateWindowExA(0, TEST_CLASS, "frame", WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 0, 0,
                             400, 300, nullptr, nullptr, nullptr, nullptr);
    RECT client;
    GetClientRect(w, &client);
    // The 400 by 300 given to CreateWindowExA are real pixels and are not scaled. At 144 dpi the
    // client area is 400 - 12 = 388 wide and 300 - 12 - 29 = 259 high.
    EXPECT_EQ(client.right, 400 - 2 * c.sizing_border);
    EXPECT_EQ(client.bottom, 300 - 2 * c.sizing_border - c.caption);
}

TEST_P(Win32AtDpi, ALineOfTextIsAbout16PixelsAt96DpiAndGrowsWithTheDpi)
{
    const TEXTMETRICA tm = metrics();
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    // One pixel of slack either way: at 120 dpi scaled(16) is 20, so 19 to 21 will do.
    EXPECT_GE(tm.tmHeight, scaled(16) - 1);
    EXPECT_LE(tm.tmHeight, scaled(16) + 1);
    HDC dc = GetDC(nullptr);
    SIZE size;
    ASSERT_TRUE(GetTextExtentPoint32A(dc, "x", 1, &size));
    ReleaseDC(nullptr, dc);
    EXPECT_EQ(size.cy, tm.tmHeight);
    // The window's widest percentage and age still fit its right column at this dpi.
    for (const char* s : {"29d, 12h, 44m", "100% visible", "29d, 23h, 59m"}) {
        SCOPED_TRACE(s);
        EXPECT_LE(width(s), scaled(100));
    }
}

// The face that the layer uses, as fontconfig finds it, and FreeType's own bitmap of a glyph at
// a pixel size: the reference for the layer's text.
struct reference_glyph {
    // left runs from the pen position to the bitmap's first column, top from the baseline up to
    // its first row. coverage holds width bytes for each row, 0 for no ink to 255 for full ink.
    int advance = 0, left = 0, top = 0, width = 0, rows = 0;
    std::vector<unsigned char> coverage;
};

// Finds the font file with fontconfig, then renders one character with FreeType. It returns false
// when no file is found or a FreeType call fails, and *out is filled in only on success.
bool rasterise(char c, int pixel_size, reference_glyph* out)
{
    FcInit();
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    // This yields the closest face that is installed, which need not be the one named.
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcChar8* file = nullptr;
    int index = 0;
    bool found = match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
    // The string belongs to the match, so it is copied before the match is destroyed.
    std::string path = found ? reinterpret_cast<const char*>(file) : "";
    if (match && FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    if (!found) return false;

    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library) != 0) return false;
    bool ok = FT_New_Face(library, path.c_str(), index, &face) == 0;
    ok = ok && FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixel_size)) == 0 &&
        FT_Load_Char(face, FT_ULong(static_cast<unsigned char>(c)),
                     FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) == 0;
    if (ok) {
        FT_GlyphSlot g = face->glyph;
        // The advance is in 64ths of a pixel, and adding 32 before the shift rounds it: 8.5 pixels
        // are 544, and (544 + 32) >> 6 is 9.
        out->advance = int((g->advance.x + 32) >> 6);
        out->left = g->bitmap_left;
        out->top = g->bitmap_top;
        out->width = int(g->bitmap.width);
        out->rows = int(g->bitmap.rows);
        // pitch is the distance between rows in the buffer and can exceed the width. Copying row
        // by row drops the padding, so that gy * width + gx finds a pixel later.
        for (int y = 0; y < out->rows; ++y)
            for (int x = 0; x < out->width; ++x)
                out->coverage.push_back(g->bitmap.buffer[y * g->bitmap.pitch + x]);
    }
    // This also frees the face, which has no call of its own.
    FT_Done_FreeType(library);
    return ok;
}

TEST_P(Win32AtDpi, GlyphsAreFreetypesOwnAtTheScaledSize)
{
    // 13 pixels at 96 dpi, so 16, 20 and 26 at the other three.
    const int pixel_size = scaled(13);
    const TEXTMETRICA tm = metrics();
    for (char c : {'H', 'g', '%', '8'}) {
        SCOPED_TRACE(c);
        reference_glyph want;
        ASSERT_TRUE(rasterise(c, pixel_size, &want));
        const char text[2] = {c, 0};
        EXPECT_EQ(width(text), want.advance);

        // Black on white: each pixel's channels are 255 less the coverage.
        const int side = 3 * pixel_size;
        memory_surface* s = create_memory_surface(side, side, RGB(255, 255, 255));
        HDC dc = memory_surface_dc(s);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 0));
        const int x0 = pixel_size / 2, y0 = pixel_size / 2;
        ASSERT_TRUE(TextOutA(dc, x0, y0, text, 1));
        int differing = 0, inked = 0;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                // Turns a surface pixel into a bitmap position. TextOutA is given the top of the
                // line, so the baseline lies tmAscent below y0 and the bitmap starts top rows
                // above that. With y0 = 6, an ascent of 12 and a top of 9, the first bitmap row is
                // at y = 9.
                const int gx = x - x0 - want.left, gy = y - (y0 + tm.tmAscent - want.top);
                unsigned a = 0;
                if (gx >= 0 && gx < want.width && gy >= 0 && gy < want.rows)
                    a = want.coverage[std::size_t(gy * want.width + gx)];
                // The multiplication copies one grey level into all three channels: coverage 55
                // leaves 200, which is 0xC8C8C8.
                const std::uint32_t expected = (255 - a) * 0x010101u;
                if (memory_surface_pixel(s, x, y) != expected) ++differing;
                if (a) ++inked;
            }
        destroy_memory_surface(s);
        EXPECT_EQ(differing, 0);
        // Without this, an empty reference glyph would match a blank surface.
        EXPECT_GT(inked, 0);
    }
}

// The popup of the system menu: its border, paddings and separators scale, its items are a
// line of the scaled font plus the scaled padding.
TEST_P(Win32AtDpi, TheSystemMenuPopupIsLaidOutAtTheDpi)
{
    HWND w = CreateWindowExA(0, TEST_CLASS, "menu", WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 100,
                             100, 400, 300, nullptr, nullptr, nullptr, nullptr);
    ShowWindow(w, SW_SHOW);
    ASSERT_TRUE(run_pending());
    headless::open_system_menu(w);
    ASSERT_TRUE(run_pending());
    const headless::window_info popup = headless::find_window("#32768");
    ASSERT_NE(popup.handle, nullptr);

    // Restore, Move, Size, Minimize, Maximize, a separator, Close and Alt+F4 beside it.
    int label = 0;
    for (const char* l : {"Restore", "Move", "Size", "Minimize", "Maximize", "Close"})
        label = std::max(label, width(l));
    const int shortcut = width("Alt+F4");
    // From left to right: border, padding, the widest label, a gap, the shortcut, padding, border.
    // At 120 dpi the fixed parts are 4 + 23 + 30 + 23 + 4 = 84.
    const int want_width =
        scaled(3) + scaled(18) + label + scaled(24) + shortcut + scaled(18) + scaled(3);
    // Six items, each a text line with padding above and below, then the separator and two
    // borders. At 192 dpi that is 12 + 6 * (height + 8) + 18.
    const int want_height = 2 * scaled(3) + 6 * (metrics().tmHeight + 2 * scaled(2)) + scaled(9);
    EXPECT_EQ(popup.rect.right - popup.rect.left, want_width);
    EXPECT_EQ(popup.rect.bottom - popup.rect.top, want_height);
    // Its outer edge is a line of the scaled width, dark on the right.
    const int edge = scaled(1);
    const int mid = (popup.rect.bottom - popup.rect.top) / 2;
    const int right = popup.rect.right - popup.rect.left;
    // Counts inwards from the right side at half height. At 192 dpi the last two columns must be
    // black, and the fifth from the right must not be, so an edge that is far too thick fails.
    for (int i = 0; i < edge; ++i) EXPECT_EQ(headless::pixel(popup.handle, right - 1 - i, mid), 0u);
    EXPECT_NE(headless::pixel(popup.handle, right - 1 - 2 * edge, mid), 0u);
}

TEST_P(Win32AtDpi, TheMessageBoxHasItsMarginsAndOkButtonAtTheDpi)
{
    headless::set_screen(3840, 2160);
    HWND owner = CreateWindowExA(0, TEST_CLASS, "owner", WS_CAPTION | WS_SYSMENU, 100, 100,
                                 scaled(400), scaled(300), nullptr, nullptr, nullptr, nullptr);
    ShowWindow(owner, SW_SHOW);
    headless::window_info box, text, button;
    // Set up before MessageBoxA, which returns only once the box is closed. The callback copies
    // the window records while the windows exist, then closes the box; the copies are what the
    // checks below read.
    headless::at(100, [&] {
        box = headless::find_window("#32770");
        for (const headless::window_info& w : headless::windows()) {
            if (w.parent != box.handle) continue;
            if (w.class_name == "STATIC") text = w;
            if (w.class_name == "BUTTON") button = w;
        }
        headless::close_window(box.handle);
    });
    const char* message = "One line of text that is wider than the button";
    EXPECT_EQ(MessageBoxA(owner, message, "About", MB_OK), IDOK);
    // Still null if the callback found no button, in which case the rectangles below would mean
    // nothing.
    ASSERT_NE(button.handle, nullptr);

    const int margin = scaled(12), frame = GetSystemMetrics(SM_CXDLGFRAME);
    // Window rectangles include the frame, so the margins are measured from the client corner: one
    // frame in from the left, and a frame and a caption down from the top.
    const int client_left = box.rect.left + frame;
    const int client_top = box.rect.top + frame + GetSystemMetrics(SM_CYCAPTION);
    EXPECT_EQ(button.rect.right - button.rect.left, scaled(75));
    EXPECT_EQ(button.rect.bottom - button.rect.top, scaled(23));
    EXPECT_EQ(text.rect.left - client_left, margin);
    EXPECT_EQ(text.rect.top - client_top, margin);
    EXPECT_EQ(text.rect.right - text.rect.left, width(message));
    EXPECT_EQ(text.rect.bottom - text.rect.top, metrics().tmHeight);
    EXPECT_EQ(button.rect.top - text.rect.bottom, margin);
    EXPECT_EQ(box.rect.bottom - frame - button.rect.bottom, margin);
    // The text sets the width here because it is wider than the button. At 96 dpi this is the text
    // plus 2 * 3 + 2 * 12 = 30.
    EXPECT_EQ(box.rect.right - box.rect.left, 2 * frame + width(message) + 2 * margin);
}

INSTANTIATE_TEST_SUITE_P(Dpi, Win32AtDpi, ::testing::ValuesIn(DPI_CASES), dpi_name);

TEST(Win32Dpi, AFreshLayerIsAt96Dpi)
{
    headless::reset();
    headless::set_dpi(192);
    headless::reset();
    HDC dc = GetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
    TEXTMETRICA tm;
    ASSERT_TRUE(GetTextMetricsA(dc, &tm));
    ReleaseDC(nullptr, dc);
    // 17 is the 16-pixel line plus the usual pixel of slack; a font left at 192 dpi would be about
    // twice that.
    EXPECT_LE(tm.tmHeight, 17);
}

}   // namespace
