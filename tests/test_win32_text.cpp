// SPDX-License-Identifier: MIT
// The default font: its line height and widths, extents as the sum of their characters, the
// glyph cache, and a clean failure when no face can be found or its metrics are broken.
#include "win32_test_support.h"

#include <memory_surface.h>

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

using namespace win32_test;

namespace {

class Win32Text : public ::testing::Test {
protected:
    void SetUp() override
    {
        headless::reset();
        surface = create_memory_surface(200, 20, RGB(255, 255, 255));
        dc = memory_surface_dc(surface);
    }
    void TearDown() override
    {
        destroy_memory_surface(surface);
        headless::reset();
    }
    int width(const char* s)
    {
        SIZE size = {-1, -1};
        EXPECT_TRUE(GetTextExtentPoint32A(dc, s, int(std::strlen(s)), &size));
        return size.cx;
    }
    memory_surface* surface = nullptr;
    HDC dc = nullptr;
};

}   // namespace

TEST_F(Win32Text, ALineIsAbout16PixelsHigh)
{
    TEXTMETRICA tm;
    ASSERT_TRUE(GetTextMetricsA(dc, &tm));
    EXPECT_GE(tm.tmHeight, 15);
    EXPECT_LE(tm.tmHeight, 17);
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    EXPECT_GT(tm.tmAveCharWidth, 0);
    SIZE size;
    ASSERT_TRUE(GetTextExtentPoint32A(dc, "x", 1, &size));
    EXPECT_EQ(size.cy, tm.tmHeight);
}

TEST_F(Win32Text, TheWidestAgeAndPercentageFitThe100PixelColumn)
{
    for (const char* s : {"29d, 12h, 44m", "100% visible", "29d, 23h, 59m"}) {
        SCOPED_TRACE(s);
        EXPECT_LE(width(s), 100);
        EXPECT_GT(width(s), 50);
    }
}

TEST_F(Win32Text, AWidthIsTheSumOfItsCharacters)
{
    const char* s = "Last quarter 05 Jul 1997";
    int sum = 0;
    for (const char* p = s; *p; ++p) {
        SIZE one;
        ASSERT_TRUE(GetTextExtentPoint32A(dc, p, 1, &one));
        sum += one.cx;
    }
    EXPECT_EQ(width(s), sum);
    EXPECT_EQ(width(""), 0);
    SIZE size;
    EXPECT_FALSE(GetTextExtentPoint32A(dc, nullptr, 3, &size));
    EXPECT_FALSE(GetTextExtentPoint32A(dc, "abc", -1, &size));
    EXPECT_FALSE(GetTextExtentPoint32A(nullptr, "abc", 3, &size));
}

TEST_F(Win32Text, TextIsAntiAliasedInTheTextColour)
{
    SetTextColor(dc, RGB(0, 0, 255));
    SetBkMode(dc, TRANSPARENT);
    ASSERT_TRUE(TextOutA(dc, 2, 2, "Moon", 4));
    int full = 0, partial = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 200; ++x) {
            std::uint32_t p = memory_surface_pixel(surface, x, y);
            if (p == 0x0000FF)
                ++full;
            else if (p != 0xFFFFFF) {
                ++partial;
                EXPECT_EQ(p & 0xFF, 0xFFu) << "a blend of blue over white keeps full blue";
            }
        }
    EXPECT_GT(full, 10);
    EXPECT_GT(partial, 10);
}

// Each pixel is the ink over what lay under it at the glyph's coverage there, rounded to the
// nearest step. White on black gives the coverage itself; after it, texts in other inks cross a
// seam between two backgrounds, in an order where ink, background or both change between
// texts, and come back to pairs met before.
TEST_F(Win32Text, TextBlendsItsInkOverWhateverLiesUnderIt)
{
    const char* text = "Moonlit %0 Wj";
    const int length = int(std::strlen(text));
    constexpr int SEAM = 100, TEXT_X = 60;   // the text runs across the seam
    SetBkMode(dc, TRANSPARENT);
    auto paint = [&](COLORREF left, COLORREF right, COLORREF ink) {
        for (RECT r : {RECT{0, 0, SEAM, 20}, RECT{SEAM, 0, 200, 20}}) {
            HBRUSH b = CreateSolidBrush(r.left == 0 ? left : right);
            FillRect(dc, &r, b);
            DeleteObject(b);
        }
        SetTextColor(dc, ink);
        ASSERT_TRUE(TextOutA(dc, TEXT_X, 2, text, length));
    };
    ASSERT_GT(TEXT_X + width(text), SEAM);
    paint(RGB(0, 0, 0), RGB(0, 0, 0), RGB(255, 255, 255));
    std::vector<unsigned> coverage(200 * 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 200; ++x)
            coverage[y * 200 + x] = memory_surface_pixel(surface, x, y) & 0xFF;

    struct colours {
        COLORREF left, right, ink;
    };
    const colours cases[] = {
        {RGB(212, 208, 200), RGB(212, 208, 200), RGB(0, 0, 0)},   // the panel's
        {RGB(212, 208, 200), RGB(255, 255, 255), RGB(0, 0, 0)},
        {RGB(255, 255, 255), RGB(212, 208, 200), RGB(10, 36, 106)},
        {RGB(10, 36, 106), RGB(10, 36, 106), RGB(255, 255, 255)},   // a highlighted item
        {RGB(212, 208, 200), RGB(212, 208, 200), RGB(0, 0, 0)},
        {RGB(0, 0, 0), RGB(255, 0, 0), RGB(0, 255, 0)},
    };
    auto blend = [](std::uint32_t under, std::uint32_t ink, unsigned a) {
        std::uint32_t out = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
            unsigned u = (under >> shift) & 0xFF, o = (ink >> shift) & 0xFF;
            out |= ((u * (255 - a) + o * a + 127) / 255) << shift;
        }
        return out;
    };
    auto pixel_of = [](COLORREF c) {
        return std::uint32_t(GetRValue(c)) << 16 | std::uint32_t(GetGValue(c)) << 8 | GetBValue(c);
    };
    for (int round = 0; round < 2; ++round)
        for (const colours& c : cases) {
            SCOPED_TRACE(testing::Message() << "round " << round << ", ink " << std::hex << c.ink
                                            << " over " << c.left << " | " << c.right);
            paint(c.left, c.right, c.ink);
            int wrong = 0;
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 200; ++x) {
                    std::uint32_t under = pixel_of(x < SEAM ? c.left : c.right);
                    std::uint32_t want = blend(under, pixel_of(c.ink), coverage[y * 200 + x]);
                    std::uint32_t got = memory_surface_pixel(surface, x, y);
                    if (got != want && wrong++ < 3)
                        ADD_FAILURE() << "at (" << x << ", " << y << ") want " << std::hex << want
                                      << " got " << got;
                }
            EXPECT_EQ(wrong, 0);
        }
}

TEST_F(Win32Text, OpaqueTextFillsItsCellWithTheBackground)
{
    RECT all = {0, 0, 200, 20};
    HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
    FillRect(dc, &all, grey);
    DeleteObject(grey);
    ASSERT_TRUE(TextOutA(dc, 0, 0, "ii", 2));   // opaque is a new DC's mode, on white
    EXPECT_EQ(memory_surface_pixel(surface, 0, 15), 0xFFFFFFu);
    EXPECT_EQ(memory_surface_pixel(surface, width("ii"), 0), 0x808080u) << "the cell ends there";
}

// The ascent is rounded up and the descent covers the Latin descenders: no capital, accent or
// descender of the outline face is drawn above or below the text's line.
TEST_F(Win32Text, TextIsInkedWithinItsLine)
{
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    for (const char* s : {"\xC3\x89gjpqy", "\xC3\x85Wj|()", "\xC3\x96\xC3\x87_"}) {   // UTF-8
        SCOPED_TRACE(s);
        RECT all = {0, 0, 200, 20};
        HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
        FillRect(dc, &all, white);
        DeleteObject(white);
        constexpr int X = 10, Y = 2;
        ASSERT_TRUE(TextOutA(dc, X, Y, s, int(std::strlen(s))));
        SIZE cell;
        ASSERT_TRUE(GetTextExtentPoint32A(dc, s, int(std::strlen(s)), &cell));
        int inked = 0, outside = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 200; ++x) {
                if (memory_surface_pixel(surface, x, y) == 0xFFFFFF) continue;
                ++inked;
                if (y < Y || y >= Y + cell.cy) ++outside;
            }
        EXPECT_GT(inked, 20);
        EXPECT_EQ(outside, 0);
    }
}

TEST_F(Win32Text, GlyphsAreRasterisedOnce)
{
    TEXTMETRICA tm;
    ASSERT_TRUE(GetTextMetricsA(dc, &tm));   // the font is loaded
    long before = headless::glyphs_rasterised();
    ASSERT_TRUE(TextOutA(dc, 0, 0, "12:30:20", 8));
    EXPECT_EQ(headless::glyphs_rasterised(), before + 5) << "1, 2, :, 3 and 0";
    for (int i = 0; i < 100; ++i) TextOutA(dc, 0, 0, "12:30:21", 8);
    EXPECT_EQ(headless::glyphs_rasterised(), before + 5) << "repainting rasterises nothing";
}

TEST(Win32TextWithoutFonts, AMissingFaceFailsCleanlyWithAMessage)
{
    const std::string config = ::testing::TempDir() + "win32_no_fonts.conf";
    std::ofstream(config) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
    headless::reset();
    setenv("FONTCONFIG_FILE", config.c_str(), 1);
    ::testing::internal::CaptureStderr();
    memory_surface* s = create_memory_surface(10, 10, 0);
    SIZE size;
    EXPECT_FALSE(GetTextExtentPoint32A(memory_surface_dc(s), "abc", 3, &size));
    TEXTMETRICA tm;
    EXPECT_FALSE(GetTextMetricsA(memory_surface_dc(s), &tm));
    ASSERT_TRUE(register_test_class());
    EXPECT_EQ(CreateWindowExA(0, TEST_CLASS, "", WS_CAPTION, 0, 0, 100, 100, nullptr, nullptr,
                              nullptr, nullptr),
              nullptr);
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("no text can be drawn"), std::string::npos) << said;
    destroy_memory_surface(s);
    unsetenv("FONTCONFIG_FILE");
    headless::reset();
    std::remove(config.c_str());
}

namespace {

// A face of one bitmap strike, written as BDF text: "A" five pixels wide and "W" nine (more than
// a byte a row), both seven rows standing on the baseline, and a space. Its line is ascent +
// descent; its pixels have 1, 2, 4 or 8 bits, an inked one the highest value.
struct bitmap_glyph {
    char c;
    int advance, width;
    std::vector<const char*> rows;   // '#' inked
};
const bitmap_glyph BITMAP_GLYPHS[] = {
    {'A', 6, 5, {"..#..", ".#.#.", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'W',
     10,
     9,
     {"#.......#", "#.......#", "#...#...#", "#...#...#", "#..#.#..#", "#.#...#.#", ".#.....#."}},
    {' ', 4, 0, {}},
};

std::string bdf_text(int pixel_size, int ascent, int descent, int bits)
{
    std::string s = "STARTFONT 2.3\nFONT -made-Tiny-Medium-R-Normal--" +
        std::to_string(pixel_size) + "-120-75-75-P-60-ISO8859-1\nSIZE " +
        std::to_string(pixel_size) + " 75 75 " + std::to_string(bits) + "\nFONTBOUNDINGBOX 9 " +
        std::to_string(ascent + descent) + " 0 -" + std::to_string(descent) +
        "\nSTARTPROPERTIES 6\nFAMILY_NAME \"Tiny\"\n" + "PIXEL_SIZE " + std::to_string(pixel_size) +
        "\nFONT_ASCENT " + std::to_string(ascent) + "\nFONT_DESCENT " + std::to_string(descent) +
        "\nCHARSET_REGISTRY \"ISO8859\"\nCHARSET_ENCODING \"1\"\nENDPROPERTIES\n" + "CHARS " +
        std::to_string(std::size(BITMAP_GLYPHS)) + "\n";
    for (const bitmap_glyph& g : BITMAP_GLYPHS) {
        char head[160];
        std::snprintf(head, sizeof head,
                      "STARTCHAR c%d\nENCODING %d\nSWIDTH 500 0\nDWIDTH %d 0\nBBX %d %d 0 0\n"
                      "BITMAP\n",
                      g.c, g.c, g.advance, g.width, int(g.rows.size()));
        s += head;
        for (const char* row : g.rows) {
            std::vector<unsigned> bytes(std::size_t(g.width * bits + 7) / 8);
            for (int x = 0; x < g.width; ++x)
                if (row[x] == '#')
                    bytes[std::size_t(x * bits / 8)] |= ((1u << bits) - 1)
                        << (8 - bits - x * bits % 8);
            for (unsigned b : bytes) {
                char hex[4];
                std::snprintf(hex, sizeof hex, "%02X", b);
                s += hex;
            }
            s += "\n";
        }
        s += "ENDCHAR\n";
    }
    return s + "ENDFONT\n";
}

// A fontconfig setup whose only font is one file of the test's making, for the life of the test,
// and a memory surface to draw with it.
class Win32TextOwnFont : public ::testing::Test {
protected:
    void use_font_file(const std::string& file_name, const std::string& bytes)
    {
        dir = ::testing::TempDir() + "win32_own_font_" + std::to_string(getpid());
        std::filesystem::create_directories(dir);
        std::ofstream(dir + "/" + file_name, std::ios::binary) << bytes;
        std::ofstream(dir + "/fonts.conf")
            << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << dir << "</dir><cachedir>" << dir
            << "/cache</cachedir></fontconfig>\n";
        headless::reset();
        setenv("FONTCONFIG_FILE", (dir + "/fonts.conf").c_str(), 1);
        surface = create_memory_surface(40, 20, RGB(255, 255, 255));
        dc = memory_surface_dc(surface);
    }
    void TearDown() override
    {
        if (surface) destroy_memory_surface(surface);
        unsetenv("FONTCONFIG_FILE");
        headless::reset();
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
    std::string dir;
    memory_surface* surface = nullptr;
    HDC dc = nullptr;
};

// The made bitmap face as the only font.
class Win32TextBitmapFace : public Win32TextOwnFont {
protected:
    void use_face(int pixel_size, int ascent, int descent, int bits)
    {
        use_font_file("tiny.bdf", bdf_text(pixel_size, ascent, descent, bits));
    }
};

}   // namespace

// A face that fontconfig knows but FreeType cannot read, at a path with control bytes in it: the
// message quotes the path, so that none of its bytes drives the terminal. fontconfig finds the
// file through its cache, written while the file was still a font.
TEST(Win32TextWithABrokenFace, TheMessageQuotesTheFontFilesPath)
{
    const std::string dir = ::testing::TempDir() + "win32_broken_face_" + std::to_string(getpid());
    const std::string fonts = dir + "/fonts";   // the cache beside it, not in it
    std::filesystem::create_directories(fonts);
    const std::string face = fonts + "/\x1b]2;owned\x07\x1b[2J.bdf";
    std::ofstream(face) << bdf_text(13, 10, 3, 1);
    const std::string conf = dir + "/fonts.conf";
    std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << fonts
                        << "</dir><cachedir>" << dir << "/cache</cachedir></fontconfig>\n";
    FcConfig* scan = FcConfigCreate();
    ASSERT_TRUE(FcConfigParseAndLoad(scan, reinterpret_cast<const FcChar8*>(conf.c_str()), FcTrue));
    ASSERT_TRUE(FcConfigBuildFonts(scan));   // writes the cache
    FcConfigDestroy(scan);
    std::ofstream(face, std::ios::trunc) << "no longer a font\n";   // the folder stays as it was

    headless::reset();
    setenv("FONTCONFIG_FILE", conf.c_str(), 1);
    ::testing::internal::CaptureStderr();
    memory_surface* s = create_memory_surface(10, 10, 0);
    TEXTMETRICA tm;
    EXPECT_FALSE(GetTextMetricsA(memory_surface_dc(s), &tm));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said,
              "win32: FreeType cannot use the font file " + fonts +
                  "/\\e]2;owned\\x07\\e[2J.bdf; no text can be drawn\n");
    destroy_memory_surface(s);
    unsetenv("FONTCONFIG_FILE");
    headless::reset();
    std::filesystem::remove_all(dir);
}

// The strike's own line and advances, and its pixels drawn as they are, in whichever depth the
// strike has, an inked one in full ink: the strike nearest the default size is taken whatever
// its size.
TEST_F(Win32TextBitmapFace, ABitmapFaceDrawsItsOwnPixelsOnItsOwnLine)
{
    struct strike {
        int pixel_size, ascent, descent, bits;
    };
    for (strike st : {strike{13, 10, 3, 1}, strike{8, 7, 1, 1}, strike{13, 10, 3, 2},
                      strike{13, 10, 3, 4}, strike{12, 9, 3, 8}}) {
        SCOPED_TRACE(testing::Message() << st.pixel_size << " pixels of " << st.bits << " bits");
        use_face(st.pixel_size, st.ascent, st.descent, st.bits);
        TEXTMETRICA tm;
        ASSERT_TRUE(GetTextMetricsA(dc, &tm));
        EXPECT_EQ(tm.tmAscent, st.ascent);
        EXPECT_EQ(tm.tmDescent, st.descent);
        EXPECT_EQ(tm.tmHeight, st.ascent + st.descent);
        SIZE size;
        ASSERT_TRUE(GetTextExtentPoint32A(dc, "A WA", 4, &size));
        EXPECT_EQ(size.cx, 6 + 4 + 10 + 6);
        EXPECT_EQ(size.cy, st.ascent + st.descent);

        SetTextColor(dc, RGB(0, 0, 0));
        SetBkMode(dc, TRANSPARENT);
        constexpr int X = 1, Y = 2;
        ASSERT_TRUE(TextOutA(dc, X, Y, "A WA", 4));
        std::vector<std::string> want(20, std::string(40, '.'));
        int pen = X;
        for (char c : std::string("A WA")) {
            for (const bitmap_glyph& g : BITMAP_GLYPHS) {
                if (g.c != c) continue;
                int top = Y + st.ascent - int(g.rows.size());
                for (std::size_t r = 0; r < g.rows.size(); ++r)
                    for (int x = 0; x < g.width; ++x)
                        if (g.rows[r][x] == '#') want[top + r][pen + x] = '#';
                pen += g.advance;
            }
        }
        std::vector<std::string> got(20, std::string(40, '?'));
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x) {
                std::uint32_t p = memory_surface_pixel(surface, x, y);
                got[y][x] = p == 0 ? '#' : p == 0xFFFFFF ? '.' : '?';
            }
        EXPECT_EQ(got, want);
        destroy_memory_surface(surface);
        surface = nullptr;
    }
}

namespace {

// A copy of DejaVu Sans with one big-endian 16-bit field of one table set to a value, made at run
// time, as the only font of a fontconfig setup for the life of the test.
class Win32TextPatchedFace : public Win32TextOwnFont {
protected:
    void use_face(const char* table, std::size_t offset, std::uint16_t value,
                  const std::string& file_name = "patched.ttf")
    {
        std::ifstream in(VARIDIV_DEJAVU_SANS, std::ios::binary);
        std::string font((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_GT(font.size(), 12u);
        auto be16 = [&](std::size_t at) {
            return unsigned(static_cast<unsigned char>(font[at])) << 8 |
                static_cast<unsigned char>(font[at + 1]);
        };
        auto be32 = [&](std::size_t at) { return be16(at) << 16 | be16(at + 2); };
        // The table directory: a count at 4, then 16-byte records of tag, checksum, offset, length.
        bool found = false;
        for (unsigned i = 0; i < be16(4); ++i) {
            const std::size_t record = 12 + 16 * std::size_t(i);
            if (font.compare(record, 4, table) != 0) continue;
            const std::size_t at = be32(record + 8) + offset;
            ASSERT_LT(at + 1, font.size());
            font[at] = char(value >> 8);
            font[at + 1] = char(value & 0xFF);
            found = true;
        }
        ASSERT_TRUE(found) << "no table " << table;
        use_font_file(file_name, font);
    }
};

}   // namespace

// A face whose metrics no usable font has is refused with a message, before any glyph of it is
// rendered, as a file that FreeType cannot read is: no text, no window. The face unpatched, or
// with a unitsPerEm that is small but fits its outlines, is used.
TEST_F(Win32TextPatchedFace, AFaceWithMetricsBeyondAnyUsableFontIsRefused)
{
    struct patch {
        const char* what;
        const char* table;
        std::size_t offset;
        std::uint16_t value;
        bool usable;
    };
    constexpr std::size_t UNITS_PER_EM = 18, ASCENDER = 4, ADVANCE_WIDTH_MAX = 10;
    for (const patch& p : {
             patch{"unpatched: unitsPerEm 2048", "head", UNITS_PER_EM, 2048, true},
             patch{"unitsPerEm 1024", "head", UNITS_PER_EM, 1024, true},
             patch{"unitsPerEm 16", "head", UNITS_PER_EM, 16, false},
             patch{"unitsPerEm 256", "head", UNITS_PER_EM, 256, false},
             patch{"an ascender of ten ems", "hhea", ASCENDER, 20480, false},
             patch{"a widest advance of ten ems", "hhea", ADVANCE_WIDTH_MAX, 20480, true},
         }) {
        SCOPED_TRACE(p.what);
        use_face(p.table, p.offset, p.value);
        ::testing::internal::CaptureStderr();
        TEXTMETRICA tm = {};
        const bool loaded = GetTextMetricsA(dc, &tm);
        SIZE size = {};
        const bool measured = GetTextExtentPoint32A(dc, "abc", 3, &size);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(loaded, p.usable);
        EXPECT_EQ(measured, p.usable);
        if (p.usable) {
            EXPECT_GT(tm.tmHeight, 0);
            EXPECT_LE(tm.tmHeight, 4 * 13);
            EXPECT_EQ(said, "");
        } else {
            EXPECT_NE(said.find("has broken metrics"), std::string::npos) << said;
            EXPECT_NE(said.find("no text can be drawn"), std::string::npos) << said;
            EXPECT_EQ(headless::glyphs_rasterised(), 0) << "refused before any glyph is rendered";
            ASSERT_TRUE(register_test_class());
            EXPECT_EQ(CreateWindowExA(0, TEST_CLASS, "", WS_CAPTION, 0, 0, 100, 100, nullptr,
                                      nullptr, nullptr, nullptr),
                      nullptr);
        }
        destroy_memory_surface(surface);
        surface = nullptr;
    }
}

// The refusal names the file with its path quoted, so that none of its bytes drives the terminal.
TEST_F(Win32TextPatchedFace, TheRefusalQuotesTheFontFilesPath)
{
    constexpr std::size_t UNITS_PER_EM = 18;
    use_face("head", UNITS_PER_EM, 16, "\x1b]2;owned\x07\x1b[2J.ttf");
    ::testing::internal::CaptureStderr();
    TEXTMETRICA tm = {};
    EXPECT_FALSE(GetTextMetricsA(dc, &tm));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.rfind("win32: the font file " + dir +
                             "/\\e]2;owned\\x07\\e[2J.ttf has broken "
                             "metrics (",
                         0),
              0u)
        << said;
}

// Text is UTF-8: a character of several bytes is one glyph, whatever script it is in, and the
// characters that DejaVu Sans lacks (CJK) come from the face that fontconfig finds for them.
// Needs a CJK font (fonts-vlgothic, in the test list).
TEST_F(Win32Text, Utf8TextDrawsEachCharacterOnceFromAFaceThatHasIt)
{
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    struct {
        const char* text;
        const char* alone[3];   // its characters one by one
    } cases[] = {
        {"\xC3\x89t\xC3\xA9", {"\xC3\x89", "t", "\xC3\xA9"}},                   // Été
        {"\xD0\x9B\xD1\x83\xD0\xBD", {"\xD0\x9B", "\xD1\x83", "\xD0\xBD"}},     // Лун
        {"\xCE\xA3\xCE\xB5\xCE\xBB", {"\xCE\xA3", "\xCE\xB5", "\xCE\xBB"}},     // Σελ
        {"\xE6\xBA\x80\xE6\x9C\x88!", {"\xE6\xBA\x80", "\xE6\x9C\x88", "!"}},   // 満月!
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(width(c.text), width(c.alone[0]) + width(c.alone[1]) + width(c.alone[2]));
        for (const char* one : c.alone) EXPECT_GT(width(one), 1);
        RECT all = {0, 0, 200, 20};
        HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
        FillRect(dc, &all, white);
        DeleteObject(white);
        ASSERT_TRUE(TextOutA(dc, 0, 0, c.text, int(std::strlen(c.text))));
        int inked = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 200; ++x) inked += memory_surface_pixel(surface, x, y) != 0xFFFFFF;
        EXPECT_GT(inked, 20);
    }
    EXPECT_EQ(layer_missing_glyphs(), 0) << "a character was drawn as the missing glyph's box";
}

// Bytes that are not UTF-8 are each one U+FFFD, as the UTF-8 code page decodes them; the
// characters around them are read as they are.
TEST_F(Win32Text, BytesThatAreNotUtf8AreEachAReplacementCharacter)
{
    const int replacement = width("\xEF\xBF\xBD");
    ASSERT_GT(replacement, 0);
    struct {
        const char* text;
        int replacements;
        const char* rest;
    } cases[] = {
        {"\xFF", 1, ""},     // a byte that begins no character
        {"a\xC3", 1, "a"},   // a sequence cut short at the end
        {"\xC3"
         "a",
         1, "a"},                  // and before an ASCII letter, which is kept
        {"\x80\xBF", 2, ""},       // continuation bytes alone
        {"\xC0\xAF", 2, ""},       // an overlong form of "/": its two bytes
        {"\xED\xA0\x80", 3, ""},   // a surrogate
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(width(c.text), c.replacements * replacement + width(c.rest));
    }
}
