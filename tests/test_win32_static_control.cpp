// SPDX-License-Identifier: MIT
// Static controls: word-wrapped text, aligned left, centred or right, on the parent's brush in
// the DC's text colour; the black rectangle; new text repaints. Checked pixel for pixel against
// the same lines drawn by TextOutA on a memory surface.
#include "win32_test_support.h"

#include <memory_surface.h>

#include <cstring>

#include <ostream>

using namespace win32_test;

namespace {

// Both the brush given to the controls and the fill of the expected surface, so background pixels
// match as well as the text.
constexpr COLORREF FACE = RGB(212, 208, 200);

// One control and the lines it should show. The expected lines are spelled out by hand, so the
// wrapping is checked against them and not against a second wrapping routine.
struct wrap_case {
    const char* name;
    DWORD style;
    const char* text;
    int width, lines_high;           // the control, lines_high rows of text high
    std::vector<const char*> want;   // the lines it shows
};

// Tests are named by their case: no bytes of it in the names.
inline void PrintTo(const wrap_case& c, std::ostream* os)
{
    *os << c.name;
}

// Serves both kinds of test: TEST_P reads its wrap_case through GetParam(), which the TEST_F tests
// must not call because they have no parameter.
class Win32StaticControl : public layer_test, public ::testing::WithParamInterface<wrap_case> {
protected:
    void SetUp() override
    {
        layer_test::SetUp();
        // Made before the handler that returns it, and kept for as long as controls may ask for
        // it; TearDown deletes it.
        face = CreateSolidBrush(FACE);
        handler = [this](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
            if (m == WM_CTLCOLORSTATIC) {
                // Without transparent mode the text would bring its own background box, and the
                // pixels around the letters would not match the expected surface.
                SetBkMode(reinterpret_cast<HDC>(wp), TRANSPARENT);
                // Null leaves the DC's own text colour, which the comparison takes to be black by
                // default.
                if (text_colour) SetTextColor(reinterpret_cast<HDC>(wp), *text_colour);
                return reinterpret_cast<LRESULT>(face);
            }
            return DefWindowProcA(w, m, wp, lp);
        };
        window = create_test_window(300, 120);
        // The row height comes from the font in the window's DC, so the tests do not depend on a
        // particular font size.
        HDC dc = GetDC(window);
        TEXTMETRICA tm;
        GetTextMetricsA(dc, &tm);
        ReleaseDC(window, dc);
        line = tm.tmHeight;
    }
    void TearDown() override
    {
        // The window goes first, and its controls with it, so nothing asks for the brush after it
        // is deleted. The check covers a SetUp that stopped before the window was made.
        if (window) DestroyWindow(window);
        DeleteObject(face);
        layer_test::TearDown();
    }
    // The advance width in the font of the window's DC, the same measure that places the expected
    // lines. An empty string gives 0.
    int text_width(const char* s)
    {
        HDC dc = GetDC(window);
        SIZE size = {};
        GetTextExtentPoint32A(dc, s, int(std::strlen(s)), &size);
        ReleaseDC(window, dc);
        return size.cx;
    }
    // The control at (X, Y) against the lines drawn one by one at their aligned places.
    void expect_shows(HWND control, DWORD style, int width, int height,
                      const std::vector<const char*>& lines, COLORREF ink = RGB(0, 0, 0))
    {
        // The expected picture has the control's size and starts filled with FACE. It belongs to
        // this method, and the check below is an EXPECT so that a mismatch still reaches the call
        // that destroys it.
        memory_surface* want = create_memory_surface(width, height, FACE);
        HDC dc = memory_surface_dc(want);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, ink);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            int x = 0, w = text_width(lines[i]);
            if ((style & SS_TYPEMASK) == SS_RIGHT) x = width - w;
            if ((style & SS_TYPEMASK) == SS_CENTER) x = (width - w) / 2;
            // Rows follow each other at exactly the font height, with no extra leading. An empty
            // line draws nothing but still takes its row.
            TextOutA(dc, x, int(i) * line, lines[i], int(std::strlen(lines[i])));
        }
        int differing = 0;
        // The whole control is compared, rows below the last line included, so ink left from an
        // earlier text counts as a difference.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (headless::pixel(window, X + x, Y + y) != memory_surface_pixel(want, x, y))
                    ++differing;
        EXPECT_EQ(differing, 0) << "pixels differ from the expected lines";
        destroy_memory_surface(want);
        (void)control;
    }
    static constexpr int X = 20, Y = 10;
    HBRUSH face = nullptr;
    HWND window = nullptr;
    // The height of one row in pixels. expect_shows reads it, so a test that changes the dpi must
    // measure it again before comparing.
    int line = 0;
    // Borrowed, not owned: the handler reads through it whenever a control asks for its colours,
    // so what it points to must live until the window is gone.
    const COLORREF* text_colour = nullptr;
};

}   // namespace

TEST_P(Win32StaticControl, ShowsItsTextWrappedAndAligned)
{
    const wrap_case& c = GetParam();
    // Two spare pixels let "one two" fit while "three" has to wrap, whatever the font's widths
    // are.
    int width = c.width > 0 ? c.width : text_width("one two") + 2;
    int height = c.lines_high * line;
    HWND control = create_static(window, c.text, c.style, X, Y, width, height);
    ShowWindow(window, SW_SHOW);
    ASSERT_TRUE(run_pending());
    expect_shows(control, c.style, width, height, c.want);
}

// A width of 0 means: just wide enough for "one two".
INSTANTIATE_TEST_SUITE_P(
    Cases, Win32StaticControl,
    ::testing::Values(
        wrap_case{"left_fits", SS_LEFT, "one two", 0, 1, {"one two"}},
        wrap_case{"left_wraps_a_word_that_does_not_fit",
                  SS_LEFT,
                  "one two three",
                  0,
                  2,
                  {"one two", "three"}},
        wrap_case{"right_aligns_each_line", SS_RIGHT, "one two three", 0, 2, {"one two", "three"}},
        wrap_case{
            "centre_aligns_each_line", SS_CENTER, "one two three", 0, 2, {"one two", "three"}},
        wrap_case{
            "one_line_high_shows_its_first_line", SS_LEFT, "one two three", 0, 1, {"one two"}},
        wrap_case{"right_one_line_high", SS_RIGHT, "one two three", 0, 1, {"one two"}},
        wrap_case{"a_long_word_keeps_its_own_line",
                  SS_LEFT,
                  "a unbreakable b",
                  30,
                  3,
                  {"a", "unbreakable", "b"}},
        wrap_case{"line_feeds_and_empty_lines", SS_LEFT, "one\n\ntwo", 0, 3, {"one", "", "two"}},
        wrap_case{
            "spaces_at_a_break_vanish", SS_LEFT, "one two    three", 0, 2, {"one two", "three"}},
        wrap_case{
            "right_counts_the_spaces_it_shows", SS_RIGHT, "  one  two", 200, 1, {"  one  two"}},
        wrap_case{"centre_of_a_wrapped_paragraph",
                  SS_CENTER,
                  "one\n one two",
                  0,
                  3,
                  {"one", " one", "two"}},
        wrap_case{"empty_text", SS_LEFT, "", 0, 1, {}}),
    [](const ::testing::TestParamInfo<wrap_case>& case_info) {
        // GoogleTest accepts letters, digits and underscores in these names, and they must be
        // unique within the suite.
        return std::string(case_info.param.name);
    });

TEST_F(Win32StaticControl, DrawsInTheTextColourOfItsDc)
{
    // Static because the handler may still read it in TearDown, after the test body has returned.
    static const COLORREF RED = RGB(200, 0, 0);
    text_colour = &RED;
    int width = text_width("red") + 4;
    HWND control = create_static(window, "red", SS_LEFT, X, Y, width, line);
    ShowWindow(window, SW_SHOW);
    ASSERT_TRUE(run_pending());
    expect_shows(control, SS_LEFT, width, line, {"red"}, RED);
}

TEST_F(Win32StaticControl, NewTextIsKeptAndShown)
{
    int width = text_width("one two") + 2;
    HWND control = create_static(window, "one", SS_LEFT, X, Y, width, line);
    ShowWindow(window, SW_SHOW);
    ASSERT_TRUE(run_pending());
    EXPECT_TRUE(SetWindowTextA(control, "two"));
    char got[16] = {};
    // The length returned leaves out the terminating null, so "two" gives 3.
    EXPECT_EQ(GetWindowTextA(control, got, sizeof got), 3);
    EXPECT_STREQ(got, "two");
    ASSERT_TRUE(run_pending());
    expect_shows(control, SS_LEFT, width, line, {"two"});
}

// New text repaints the columns that changed (only a few for a clock's next second), and the
// control then shows what painting it whole shows, however the text changed.
TEST_F(Win32StaticControl, NewTextRepaintsWhatChangedAndShowsAsPaintedWhole)
{
    // One change of text, with the lines expected afterwards and, where it is known, a limit on
    // how much of the window may be presented for it.
    struct change {
        const char* name;
        DWORD style;
        const char* before;
        const char* after;
        std::vector<const char*> lines;   // what it shows after
        int widest_present;               // the presented area's width at most; 0: any
    };
    // The unit for the limits below. From 13:00:01 to 13:00:02 one digit changes and two widths
    // are allowed; from 13:00:09 to 13:00:10 two change and three are allowed.
    const int digit = text_width("0");
    const change changes[] = {
        {"a second on",
         SS_LEFT,
         "21 Mar 2024 13:00:01",
         "21 Mar 2024 13:00:02",
         {"21 Mar 2024 13:00:02"},
         2 * digit},
        {"ten seconds on",
         SS_LEFT,
         "21 Mar 2024 13:00:09",
         "21 Mar 2024 13:00:10",
         {"21 Mar 2024 13:00:10"},
         3 * digit},
        {"a narrower letter moves the rest", SS_LEFT, "Wave over", "Wive over", {"Wive over"}, 0},
        {"ink past its cell", SS_LEFT, "fjord", "fjjord", {"fjjord"}, 0},
        {"longer", SS_LEFT, "one", "one two", {"one two"}, 0},
        {"shorter", SS_LEFT, "one two", "one", {"one"}, 0},
        {"from nothing", SS_LEFT, "", "x", {"x"}, 0},
        {"to nothing", SS_LEFT, "x", "", {}, 0},
        {"the same", SS_LEFT, "same", "same", {"same"}, 0},
        {"two lines", SS_LEFT, "one\ntwo", "one\ntwe", {"one", "twe"}, 0},
        {"wrapped",
         SS_LEFT,
         "21 Mar 2024 13:00:01 21 Mar 2024 13:00:01",
         "21 Mar 2024 13:00:01 21 Mar 2024 13:00:02",
         {"21 Mar 2024 13:00:01", "21 Mar 2024 13:00:02"},
         0},
        {"centred", SS_CENTER, "12:00", "12:01", {"12:01"}, 0},
        {"right", SS_RIGHT, "12:00", "12:011", {"12:011"}, 0},
    };
    // Wide enough for one date and time but not for two, so the "wrapped" case breaks into two
    // lines, which is also the height given to the control.
    const int width = text_width("21 Mar 2024 13:00:10") + 7;
    ShowWindow(window, SW_SHOW);
    for (const change& c : changes) {
        SCOPED_TRACE(c.name);
        // A fresh control for each case, painted with the old text before the presents are
        // cleared. What is recorded afterwards comes from the change alone.
        HWND control = create_static(window, c.before, c.style, X, Y, width, 2 * line);
        ASSERT_TRUE(run_pending());
        headless::clear_presents();
        SetWindowTextA(control, c.after);
        ASSERT_TRUE(run_pending());
        // A small repaint is right only if the result equals a full one, so the pixels are checked
        // before the size of the presented area.
        expect_shows(control, c.style, width, 2 * line, c.lines);
        if (c.widest_present) {
            // Checked only where a limit is given. The other cases say nothing about the number of
            // presents, as setting the same text again need not cause one.
            ASSERT_EQ(headless::presents().size(), 1u);
            const RECT& a = headless::presents()[0].area;
            EXPECT_LE(a.right - a.left, c.widest_present);
        }
        // The next case puts its control at the same place, so this one must be gone by then.
        DestroyWindow(control);
    }
}

// The control keeps its text's width from one change to the next and measures only what
// differs; the width of a font loaded anew (at another dpi) is its own.
TEST_F(Win32StaticControl, TextsInTurnEachShowAsPaintedWhole)
{
    // Wide and high enough for the texts at 192 dpi too.
    const int width = 300 - X, height = 4 * line;
    // The control stays through both rounds, so a width kept from one text is put to use in the
    // next.
    HWND control = create_static(window, "13:00:58", SS_LEFT, X, Y, width, height);
    ShowWindow(window, SW_SHOW);
    ASSERT_TRUE(run_pending());
    // The order matters, as each text replaces the one before: a changed tail, a longer and a
    // shorter text, none at all, then a wide and a narrow first letter that shift everything after
    // them.
    const char* texts[] = {"13:00:59", "13:01:00", "13:01:00 and", "13:01:00 and more", "13:1",
                           "",         "13:01:01", "W3:01:01",     "i3:01:01"};
    for (int dpi : {96, 192}) {
        // The text set next is the first at the new dpi, so a width kept from the old font would
        // put its ink in the wrong place.
        headless::set_dpi(dpi);
        for (const char* text : texts) {
            SCOPED_TRACE(::testing::Message() << dpi << " dpi, " << text);
            SetWindowTextA(control, text);
            ASSERT_TRUE(run_pending());
            // Measured again in every round because the font follows the dpi. If a row grows from
            // 16 to 32 pixels, the control is 4 * 16 = 64 high and the 2 * 32 rows compared still
            // fit in it.
            HDC dc = GetDC(window);
            TEXTMETRICA tm;
            GetTextMetricsA(dc, &tm);
            ReleaseDC(window, dc);
            line = tm.tmHeight;
            expect_shows(control, SS_LEFT, width, 2 * line, {text});
        }
    }
}

TEST_F(Win32StaticControl, TheBlackRectangleIsTheWindowFrameColour)
{
    create_static(window, "ignored", SS_BLACKRECT, X, Y, 30, 20);
    ShowWindow(window, SW_SHOW);
    ASSERT_TRUE(run_pending());
    // Makes sure the frame colour is black, which is 0 in either byte order, so the pixels can be
    // compared with 0 directly.
    EXPECT_EQ(GetSysColor(COLOR_WINDOWFRAME), RGB(0, 0, 0));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) ASSERT_EQ(headless::pixel(window, X + x, Y + y), 0u);
    // The first column to the right of the rectangle, x = 50: the black must stop at its width.
    EXPECT_NE(headless::pixel(window, X + 30, Y), 0u);
    EXPECT_EQ(count_messages(WM_CTLCOLORSTATIC), 0) << "a rectangle asks for no brush";
}

TEST_F(Win32StaticControl, WithoutABrushFromTheParentItTakesTheButtonFace)
{
    handler = nullptr;   // every message to DefWindowProcA
    HWND control = create_static(window, "", SS_LEFT, X, Y, 30, 20);
    ShowWindow(window, SW_SHOW);
    ASSERT_TRUE(run_pending());
    COLORREF face_colour = GetSysColor(COLOR_BTNFACE);
    // The pixel has red in the high byte and the COLORREF has it in the low one, hence the swap.
    std::uint32_t face_pixel = (std::uint32_t(GetRValue(face_colour)) << 16) |
        (std::uint32_t(GetGValue(face_colour)) << 8) | GetBValue(face_colour);
    // With no text in the control, a point inside it shows the background alone.
    EXPECT_EQ(headless::pixel(window, X + 5, Y + 5), face_pixel);
    (void)control;
}
