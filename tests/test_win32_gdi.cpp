// SPDX-License-Identifier: MIT
// GDI on memory surfaces: lines with their end point left out, pen colours, fills, the saved
// states of a device context, selecting and deleting objects, the handle table's live counts.
#include "win32_test_support.h"

#include <memory_surface.h>

#include <ostream>

using namespace win32_test;

namespace {

// Draws on a small white memory surface through its device context and reads the pixels back. Each
// test starts with a new 20 by 10 surface, and at the end no GDI object may be left alive, so a
// test must deselect and delete what it creates. Colours go in as COLORREF, with red in the low
// byte, but pixels come back as 0x00RRGGBB, with red in the high byte; only black, white and greys
// look the same in both.
constexpr std::uint32_t WHITE = 0xFFFFFF;

class Win32Gdi : public ::testing::Test {
protected:
    void SetUp() override
    {
        headless::reset();
        surface = create_memory_surface(20, 10, RGB(255, 255, 255));
        ASSERT_NE(surface, nullptr);
        dc = memory_surface_dc(surface);
    }
    void TearDown() override
    {
        // The surface goes first, because its own DC is counted as a live object until then.
        destroy_memory_surface(surface);
        EXPECT_EQ(layer_live_gdi_objects(), 0) << "every object made was deleted";
        headless::reset();
    }
    std::uint32_t at(int x, int y) { return memory_surface_pixel(surface, x, y); }
    // Pixels of one row that are not white, as a string of '.' and '#'.
    std::string row(int y)
    {
        std::string s;
        for (int x = 0; x < memory_surface_width(surface); ++x) s += at(x, y) == WHITE ? '.' : '#';
        return s;
    }
    memory_surface* surface = nullptr;
    HDC dc = nullptr;
};

// One line from (x0, y0) to (x1, y1). drawn must be complete, since its size is compared with the
// number of coloured pixels on the whole surface.
struct line_case {
    const char* name;
    int x0, y0, x1, y1;
    std::vector<std::pair<int, int>> drawn;   // every pixel that must be drawn
    std::pair<int, int> left_out;             // the end point
};

// Tests are named by their case: no bytes of it in the names.
inline void PrintTo(const line_case& c, std::ostream* os)
{
    *os << c.name;
}

class Win32Lines : public Win32Gdi, public ::testing::WithParamInterface<line_case> {};

}   // namespace

TEST_P(Win32Lines, LineToDrawsUpToItsEndPointAndNotTheEndPoint)
{
    const line_case& c = GetParam();
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, c.x0, c.y0, nullptr);
    EXPECT_TRUE(LineTo(dc, c.x1, c.y1));
    // Counting over the whole surface catches stray pixels, which a check of the listed ones alone
    // would miss.
    int count = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) count += at(x, y) != WHITE;
    EXPECT_EQ(count, int(c.drawn.size()));
    for (auto [x, y] : c.drawn) EXPECT_EQ(at(x, y), 0u) << x << "," << y;
    EXPECT_EQ(at(c.left_out.first, c.left_out.second), WHITE);
    POINT p;
    // MoveToEx hands back the previous position through its last argument, which is how the tests
    // read it.
    MoveToEx(dc, 0, 0, &p);
    EXPECT_EQ(p.x, c.x1) << "the end point is the new position";
    EXPECT_EQ(p.y, c.y1);
    // The old pen goes back first: DeleteObject refuses a pen that is still selected, and TearDown
    // would then find it alive.
    SelectObject(dc, old);
    DeleteObject(pen);
}

// In no_length the start is also the end point, so nothing is drawn. In the clipped case x runs
// from -3 to 2; the three pixels left of the surface vanish and 0, 1 and 2 remain.
INSTANTIATE_TEST_SUITE_P(
    Cases, Win32Lines,
    ::testing::Values(line_case{"rightwards", 2, 3, 6, 3, {{2, 3}, {3, 3}, {4, 3}, {5, 3}}, {6, 3}},
                      line_case{"leftwards", 6, 3, 2, 3, {{6, 3}, {5, 3}, {4, 3}, {3, 3}}, {2, 3}},
                      line_case{"downwards", 4, 1, 4, 4, {{4, 1}, {4, 2}, {4, 3}}, {4, 4}},
                      line_case{"diagonal", 1, 1, 4, 4, {{1, 1}, {2, 2}, {3, 3}}, {4, 4}},
                      line_case{"no_length", 5, 5, 5, 5, {}, {5, 5}},
                      line_case{"one_pixel", 5, 5, 6, 5, {{5, 5}}, {6, 5}},
                      line_case{
                          "clipped_at_the_edges", -3, 0, 3, 0, {{0, 0}, {1, 0}, {2, 0}}, {3, 0}}),
    [](const ::testing::TestParamInfo<line_case>& case_info) {
        return std::string(case_info.param.name);
    });

TEST_F(Win32Gdi, EachSegmentTakesTheSelectedPenColour)
{
    HPEN white = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    HPEN black = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HBRUSH grey = CreateSolidBrush(RGB(100, 100, 100));
    RECT all = {0, 0, 20, 10};
    // A grey ground lets pixels of the white pen be told from those not drawn.
    FillRect(dc, &all, grey);
    // The moon's row: left part in one pen, the right part in the other, from the terminator.
    HGDIOBJ old = SelectObject(dc, black);
    MoveToEx(dc, 2, 4, nullptr);
    LineTo(dc, 8, 4);
    SelectObject(dc, white);
    // There is no MoveToEx between the segments: each starts at the end point that the one before
    // left out. Black covers 2 to 7, white 8 to 13 and red 14 and 15, with neither gap nor
    // overlap.
    LineTo(dc, 14, 4);
    SelectObject(dc, red);
    LineTo(dc, 16, 4);
    SelectObject(dc, old);
    std::string got;
    for (int x = 0; x < 20; ++x) {
        std::uint32_t p = at(x, 4);
        got += p == 0 ? 'b' : p == WHITE ? 'w' : p == 0xFF0000 ? 'r' : '.';
    }
    EXPECT_EQ(got, "..bbbbbbwwwwwwrr....");
    EXPECT_EQ(GetPixel(dc, 14, 4), RGB(255, 0, 0)) << "GetPixel answers in COLORREF order";
    for (HGDIOBJ o : {HGDIOBJ(white), HGDIOBJ(black), HGDIOBJ(red), HGDIOBJ(grey)})
        EXPECT_TRUE(DeleteObject(o));
}

TEST_F(Win32Gdi, RestoreDcBringsBackPenBrushModesColourAndPosition)
{
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HBRUSH brush = CreateSolidBrush(RGB(0, 255, 0));
    MoveToEx(dc, 3, 4, nullptr);
    // SaveDC returns the depth of the saved state, here 1 for the defaults with the position at
    // (3, 4).
    int first = SaveDC(dc);
    EXPECT_EQ(first, 1);
    HGDIOBJ default_pen = SelectObject(dc, pen);
    HGDIOBJ default_brush = SelectObject(dc, brush);
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    EXPECT_EQ(SetTextColor(dc, RGB(1, 2, 3)), RGB(0, 0, 0));
    MoveToEx(dc, 9, 9, nullptr);
    EXPECT_EQ(SaveDC(dc), 2);
    SetBkMode(dc, OPAQUE);
    EXPECT_TRUE(RestoreDC(dc, -1));   // back to the second state
    // The setters return the value they replace, so the calls from here on both change a mode and
    // show what the restore brought back.
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), TRANSPARENT);
    // A positive number names a saved state by its depth, while -1 above meant the latest one.
    EXPECT_TRUE(RestoreDC(dc, first));
    EXPECT_FALSE(RestoreDC(dc, first)) << "that state was used up";
    POINT p;
    MoveToEx(dc, 0, 0, &p);
    EXPECT_EQ(p.x, 3);
    EXPECT_EQ(p.y, 4);
    EXPECT_EQ(SetBkMode(dc, OPAQUE), OPAQUE);
    EXPECT_EQ(SetTextColor(dc, 0), RGB(0, 0, 0));
    // Getting the default pen back as the previous object shows that RestoreDC had already
    // selected it, which is also why the deletions at the end succeed.
    EXPECT_EQ(SelectObject(dc, default_pen), default_pen) << "the pen was deselected";
    EXPECT_EQ(SelectObject(dc, default_brush), default_brush);
    EXPECT_FALSE(RestoreDC(dc, 0));
    EXPECT_FALSE(RestoreDC(dc, 5));
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(brush));
}

TEST_F(Win32Gdi, TheHandleTableCountsLiveObjectsByKind)
{
    EXPECT_EQ(layer_live_gdi_objects(GDI_DC), 1) << "the surface's own DC";
    HPEN a = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HPEN b = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HBRUSH c = CreateSolidBrush(RGB(0, 0, 0));
    EXPECT_EQ(layer_live_gdi_objects(GDI_PEN), 2);
    EXPECT_EQ(layer_live_gdi_objects(GDI_BRUSH), 1);
    HGDIOBJ old = SelectObject(dc, a);
    EXPECT_FALSE(DeleteObject(a)) << "an object selected into a DC stays";
    SelectObject(dc, old);
    EXPECT_TRUE(DeleteObject(a));
    EXPECT_FALSE(DeleteObject(a)) << "a stale handle is refused";
    EXPECT_EQ(SelectObject(dc, a), nullptr);
    EXPECT_TRUE(DeleteObject(b));
    EXPECT_TRUE(DeleteObject(c));
    EXPECT_EQ(layer_live_gdi_objects(GDI_PEN), 0);
    EXPECT_EQ(layer_live_gdi_objects(GDI_BRUSH), 0);
    EXPECT_EQ(CreatePen(5, 1, 0), nullptr) << "only solid pens";
    EXPECT_FALSE(DeleteObject(nullptr));
    EXPECT_FALSE(DeleteObject(dc)) << "a DC is released, not deleted";
}

TEST_F(Win32Gdi, FillRectTakesBrushesAndSystemColourIndexes)
{
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT r = {1, 1, 4, 3};
    EXPECT_TRUE(FillRect(dc, &r, red));
    // Right and bottom edges are left out, so the first rectangle covers columns 1 to 3 of rows 1
    // and 2, and this one is cut to columns 10 to 19 of rows 0 and 1.
    RECT s = {10, 0, 30, 2};   // partly outside: clipped
    // A system colour is passed as its index plus one in place of a handle. The one added keeps
    // index 0 apart from a null brush, which is refused below.
    EXPECT_TRUE(FillRect(dc, &s, reinterpret_cast<HBRUSH>(COLOR_WINDOWFRAME + 1)));
    EXPECT_EQ(row(0), "..........##########");
    EXPECT_EQ(row(1), ".###......##########");
    EXPECT_EQ(row(3), "....................");
    EXPECT_EQ(at(1, 1), 0xFF0000u);
    EXPECT_FALSE(FillRect(dc, &r, nullptr));
    EXPECT_TRUE(DeleteObject(red));
}

TEST_F(Win32Gdi, TheDeviceCapsAreTheScreen)
{
    // The surface is only 20 by 10, yet its DC answers with the size of the screen.
    headless::set_screen(1600, 900);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 1600);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 900);
}

TEST_F(Win32Gdi, MemorySurfacesRefuseImpossibleSizes)
{
    EXPECT_EQ(create_memory_surface(0, 10, 0), nullptr);
    EXPECT_EQ(create_memory_surface(10, -1, 0), nullptr);
    EXPECT_EQ(create_memory_surface(MEMORY_SURFACE_MAX_SIDE + 1, 1, 0), nullptr);
    memory_surface* s = create_memory_surface(3, 2, RGB(1, 2, 3));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(memory_surface_pixel(s, 2, 1), 0x010203u) << "0x00RRGGBB";
    // Column 3 is just outside a width of 3, and reading there gives 0.
    EXPECT_EQ(memory_surface_pixel(s, 3, 0), 0u);
    // Pixels lie row by row, so (2, 1) is at 1 * 3 + 2 = 5.
    EXPECT_EQ(memory_surface_pixels(s)[5], 0x010203u);
    EXPECT_EQ(ReleaseDC(nullptr, memory_surface_dc(s)), 0) << "its DC is its own";
    destroy_memory_surface(s);
    destroy_memory_surface(nullptr);
}
