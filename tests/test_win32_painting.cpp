// SPDX-License-Identifier: MIT
// Invalidation and painting: the order of paints, validation by someone else's BeginPaint,
// erasing, what is presented, GDI objects over many paints, and a pixel snapshot of a window.
#include "win32_test_support.h"

#include <cstdlib>
#include <functional>
#include <string>

using namespace win32_test;

namespace {

// Pixels are compared as 0xRRGGBB, red in the high byte. A COLORREF holds red in the low byte, so
// RGB(255, 0, 0) is 0x0000FF there and shows as RED here.
constexpr std::uint32_t WHITE = 0xFFFFFF;
constexpr std::uint32_t BLACK = 0x000000;
constexpr std::uint32_t RED = 0xFF0000;

// Swaps the COLORREF byte order for the one that headless::pixel gives, so the two can be
// compared: red 1, green 2, blue 3 is 0x030201 as a COLORREF and 0x010203 as a pixel.
std::uint32_t menu_pixel()
{
    COLORREF c = GetSysColor(COLOR_MENU);
    return (std::uint32_t(GetRValue(c)) << 16) | (std::uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}

// A window whose paint draws into its picture child through the child's own BeginPaint, as the
// program's main window does.
class Win32Painting : public layer_test {
protected:
    void SetUp() override
    {
        // The base goes first, then the windows, then the handler, so creating the windows does
        // not run the lambda. Tests that need other behaviour replace the handler before they show
        // the window.
        layer_test::SetUp();
        window = create_test_window(200, 100);
        label = create_static(window, "label", SS_LEFT, 10, 10, 80, 16);
        picture = create_static(window, nullptr, SS_BLACKRECT, 100, 10, 40, 40);
        handler = [this](HWND w, UINT m, WPARAM wp, LPARAM lp) {
            if (m == WM_PAINT && w == window) {
                ++window_paints;
                PAINTSTRUCT ps;
                // BeginPaint on the child validates the child's update region. The black rectangle
                // then has no paint of its own left to do, which would otherwise cover the white
                // drawn here.
                HDC dc = BeginPaint(picture, &ps);
                // In window coordinates this fills x 105 to 134 and y 15 to 44, since right and
                // bottom are exclusive. A frame 5 pixels wide stays as the control's erase left
                // it.
                RECT r = {5, 5, 35, 35};   // the middle: the edges are left alone
                HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
                FillRect(dc, &r, white);
                DeleteObject(white);
                EndPaint(picture, &ps);
            }
            // WM_PAINT goes on to DefWindowProcA even after the drawing, because BeginPaint on the
            // child leaves the window's own update region invalid. The default handling validates
            // it; without that WM_PAINT would keep coming.
            return DefWindowProcA(w, m, wp, lp);
        };
    }
    HWND window = nullptr, label = nullptr, picture = nullptr;
    // Counts WM_PAINT for the fixture's window, not paints of its children, so a test can tell a
    // repainted label from a repainted parent.
    int window_paints = 0;
};

}   // namespace

TEST_F(Win32Painting, AChildPaintedThroughItsParentIsNotPaintedOver)
{
    ShowWindow(window, SW_SHOW);
    ASSERT_TRUE(run_pending());
    EXPECT_EQ(window_paints, 1);
    // The picture covers (100, 10) to (139, 49), so (120, 30) is its middle, inside the white
    // fill, while the two corners checked next lie on the untouched frame.
    EXPECT_EQ(headless::pixel(window, 120, 30), WHITE) << "the black rectangle did not paint again";
    EXPECT_EQ(headless::pixel(window, 100, 10), BLACK) << "the picture was erased black at show";
    EXPECT_EQ(headless::pixel(window, 139, 49), BLACK);
    EXPECT_EQ(headless::pixel(window, 5, 5), menu_pixel()) << "the class brush erased the window";

    // A refresh of the whole window takes the children with it, and again the picture stays.
    InvalidateRgn(window, nullptr, FALSE);
    ASSERT_TRUE(run_pending());
    EXPECT_EQ(window_paints, 2);
    EXPECT_EQ(headless::pixel(window, 120, 30), WHITE);
}

TEST_F(Win32Painting, ThePictureIsBlackWhenNobodyPaintsIt)
{
    // With no handler nobody calls BeginPaint for the picture, so its own paint runs and fills the
    // rectangle, middle included.
    handler = nullptr;
    ShowWindow(window, SW_SHOW);
    ASSERT_TRUE(run_pending());
    EXPECT_EQ(headless::pixel(window, 120, 30), BLACK);
    EXPECT_EQ(headless::pixel(window, 100, 10), BLACK);
    EXPECT_EQ(headless::pixel(window, 139, 49), BLACK);
    // One pixel past the picture's last corner on both axes: the black must end exactly at 40 by
    // 40.
    EXPECT_EQ(headless::pixel(window, 140, 50), menu_pixel());
}

TEST_F(Win32Painting, ShowErasesAtOnceSoTheFirstPaintHasNothingToErase)
{
    // Starts true so that the final check fails if no WM_PAINT arrives at all; the paint itself
    // sets it to false.
    bool erase_in_paint = true;
    bool in_paint = false;
    handler = [&](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        // BeginPaint sends WM_ERASEBKGND synchronously, so an erase during the paint re-enters
        // this lambda while in_paint is set. The window is not compared, so a child's erase would
        // count too.
        if (m == WM_ERASEBKGND && in_paint) erase_in_paint = true;
        if (m == WM_PAINT && w == window) {
            in_paint = true;
            erase_in_paint = false;
            PAINTSTRUCT ps;
            BeginPaint(w, &ps);
            // fErase would be nonzero if the background still had to be erased. The paint
            // rectangle must nevertheless span the whole 200 by 100 client area: erasing does not
            // validate it.
            EXPECT_FALSE(ps.fErase);
            EXPECT_EQ(ps.rcPaint.right, 200);
            EXPECT_EQ(ps.rcPaint.bottom, 100);
            EndPaint(w, &ps);
            in_paint = false;
            return 0;
        }
        return DefWindowProcA(w, m, wp, lp);
    };
    ShowWindow(window, SW_SHOW);
    // Counted before the message loop runs, so an erase put off until the first paint would give 0
    // here.
    EXPECT_EQ(count_messages(WM_ERASEBKGND, window), 1) << "erased within ShowWindow";
    ASSERT_TRUE(run_pending());
    EXPECT_FALSE(erase_in_paint);
}

TEST_F(Win32Painting, AnEraseLeavesTheVisibleChildrenAlone)
{
    // WS_CLIPCHILDREN keeps the parent's drawing, its erase included, out of the area of visible
    // children. Without it the erase below would wipe the child, which is not invalidated itself.
    HWND w = create_test_window(100, 60, WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN);
    HWND child = create_static(w, "", SS_LEFT, 10, 10, 30, 20);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    handler = [&](HWND wnd, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        // The control fills its background with the brush returned here. Its text is empty, so a
        // pixel inside it is plain red.
        if (m == WM_CTLCOLORSTATIC) return reinterpret_cast<LRESULT>(red);
        return DefWindowProcA(wnd, m, wp, lp);
    };
    ShowWindow(w, SW_SHOW);
    ASSERT_TRUE(run_pending());
    // Asserted before the erase, as the later check means nothing unless the child was red to
    // begin with.
    ASSERT_EQ(headless::pixel(w, 20, 20), RED);
    InvalidateRgn(w, nullptr, TRUE);   // the parent alone: it clips its children
    ASSERT_TRUE(run_pending());
    EXPECT_EQ(headless::pixel(w, 20, 20), RED);
    EXPECT_EQ(headless::pixel(w, 5, 5), menu_pixel());
    // The child goes before the brush, since a paint of it would ask for that brush again.
    DestroyWindow(child);
    DeleteObject(red);
}

TEST_F(Win32Painting, NewTextPresentsOnlyItsControl)
{
    ShowWindow(window, SW_SHOW);
    ASSERT_TRUE(run_pending());
    // Drops what showing the window presented, so that the record at index 0 comes from the new
    // text.
    headless::clear_presents();
    SetWindowTextA(label, "other");
    ASSERT_TRUE(run_pending());
    ASSERT_EQ(headless::presents().size(), 1u);
    const headless::present_record& p = headless::presents()[0];
    EXPECT_EQ(p.window, window);
    EXPECT_EQ(p.area.left, 10);
    EXPECT_EQ(p.area.top, 10);
    // The label spans (10, 10) to (90, 26). Right and bottom are upper bounds because a repaint
    // may cover just the part that changed.
    EXPECT_LE(p.area.right, 90);
    EXPECT_LE(p.area.bottom, 26);
    EXPECT_EQ(window_paints, 1) << "the parent was not painted again";

    headless::clear_presents();
    HDC dc = GetDC(window);
    ReleaseDC(window, dc);
    ASSERT_TRUE(run_pending());
    EXPECT_TRUE(headless::presents().empty()) << "a DC that drew nothing presents nothing";
}

TEST_F(Win32Painting, AThousandPaintsLeaveNoGdiObject)
{
    handler = [this](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        // The timer only marks the window invalid; the drawing happens in the WM_PAINT that
        // follows. The message then falls through to DefWindowProcA.
        if (m == WM_TIMER) InvalidateRgn(w, nullptr, FALSE);
        if (m == WM_PAINT && w == window) {
            ++window_paints;
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(w, &ps);
            int saved = SaveDC(dc);
            HPEN white = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
            HPEN black = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
            SelectObject(dc, white);
            MoveToEx(dc, 0, 0, nullptr);
            LineTo(dc, 50, 0);
            SelectObject(dc, black);
            LineTo(dc, 100, 0);
            // Puts the DC's original pen back before the deletions. A pen still selected into a DC
            // cannot be deleted, so deleting black earlier would leave it alive and the count at
            // the end would not be 0.
            RestoreDC(dc, saved);
            DeleteObject(black);
            DeleteObject(white);
            EndPaint(w, &ps);
            return 0;
        }
        return DefWindowProcA(w, m, wp, lp);
    };
    ShowWindow(window, SW_SHOW);
    SetTimer(window, 1, 1000, nullptr);
    // run_until takes a time on the headless clock in milliseconds. A timer of 1000 ms fires 1000
    // times in 1,000,000 ms, and with the paint from ShowWindow that makes 1001.
    ASSERT_TRUE(run_until(1000 * 1000));
    EXPECT_EQ(window_paints, 1001);
    EXPECT_EQ(layer_live_gdi_objects(GDI_PEN), 0);
    EXPECT_EQ(layer_live_gdi_objects(GDI_BRUSH), 0);
    EXPECT_EQ(layer_live_gdi_objects(GDI_DC), 0);
}

TEST_F(Win32Painting, AHiddenWindowIsNotPainted)
{
    // The window has not been shown, so neither the invalidation nor the label's new text may lead
    // to a paint.
    InvalidateRgn(window, nullptr, TRUE);
    SetWindowTextA(label, "hidden");
    ASSERT_TRUE(run_pending());
    EXPECT_EQ(window_paints, 0);
    EXPECT_EQ(count_messages(WM_PAINT), 0);
}

// Text set while a control is hidden, after the loop has found nothing more to paint, shows as
// soon as the control is shown again; so does a control whose parent was hidden and shown.
TEST_F(Win32Painting, TextSetWhileHiddenShowsWhenShownAgain)
{
    // Counts text pixels in the label's rectangle, x 10 to 89 and y 10 to 25. The low byte is
    // blue; a value under 0x60 is dark enough to be ink rather than background.
    auto dark_pixels_in_label = [this] {
        int n = 0;
        for (int y = 10; y < 26; ++y)
            for (int x = 10; x < 90; ++x)
                if ((headless::pixel(window, x, y) & 0xFF) < 0x60) ++n;
        return n;
    };
    ShowWindow(window, SW_SHOW);
    ASSERT_TRUE(run_pending());
    ASSERT_GT(dark_pixels_in_label(), 0);

    ShowWindow(label, SW_HIDE);
    SetWindowTextA(label, "WWWWWWW");
    // Running the loop here matters: it must not use up the pending repaint while the label is
    // hidden, or the old state would return with it.
    ASSERT_TRUE(run_pending());
    EXPECT_EQ(dark_pixels_in_label(), 0) << "the parent's background where the label was";
    ShowWindow(label, SW_SHOW);
    ASSERT_TRUE(run_pending());
    int shown = dark_pixels_in_label();
    EXPECT_GT(shown, 0);

    // This time the parent is hidden and the label keeps its own visible style, so showing the
    // parent has to bring the new text along.
    ShowWindow(window, SW_HIDE);
    SetWindowTextA(label, "i");
    ASSERT_TRUE(run_pending());
    ShowWindow(window, SW_SHOW);
    ASSERT_TRUE(run_pending());
    EXPECT_GT(dark_pixels_in_label(), 0);
    // Seven wide letters have far more ink than one "i", so leftovers of the old text would push
    // the count up.
    EXPECT_LT(dark_pixels_in_label(), shown) << "the new text, narrower than the old";
}

// Minimised or covered, a window is neither painted nor presented while texts change under it;
// seen again, it is painted once and presented whole.
TEST_F(Win32Painting, AWindowNobodySeesIsPaintedOnceWhenSeenAgain)
{
    // One way to put the window out of sight: hide(true) does it and hide(false) undoes it, so the
    // loop below can treat them alike.
    struct way {
        const char* name;
        std::function<void(bool)> hide;
    };
    const way ways[] = {
        {"minimised", [this](bool h) { ShowWindow(window, h ? SW_MINIMIZE : SW_RESTORE); }},
        {"iconified from the desktop", [this](bool h) { headless::iconify_window(window, h); }},
        {"covered", [this](bool h) { headless::cover_window(window, h); }},
    };
    ShowWindow(window, SW_SHOW);
    ASSERT_TRUE(run_pending());
    for (const way& w : ways) {
        SCOPED_TRACE(w.name);
        w.hide(true);
        // Lets the messages caused by hiding itself go through before the log, the presents and
        // the counter are reset.
        ASSERT_TRUE(run_pending());
        headless::clear_presents();
        message_log.clear();
        window_paints = 0;
        SetWindowTextA(label, w.name);
        InvalidateRgn(window, nullptr, TRUE);
        // Five seconds on the headless clock, not just the pending messages, so that a paint put
        // off by a timer would be noticed too.
        ASSERT_TRUE(run_until(headless::monotonic_ms() + 5000));
        EXPECT_EQ(count_messages(WM_PAINT), 0);
        EXPECT_TRUE(headless::presents().empty());
        w.hide(false);
        ASSERT_TRUE(run_pending());
        // The text change and the invalidation made while out of sight must merge into a single
        // paint.
        EXPECT_EQ(window_paints, 1);
        ASSERT_EQ(headless::presents().size(), 1u);
        const RECT a = headless::presents()[0].area;
        EXPECT_EQ((std::vector<LONG>{a.left, a.top, a.right, a.bottom}),
                  (std::vector<LONG>{0, 0, 200, 100}));
    }
}

// The window's pixels against a reference image; VARIDIV_REGENERATE_FIXTURES=1 writes it anew.
TEST_F(Win32Painting, AWindowLooksAsItsReferenceImage)
{
    HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    HWND w = create_test_window(230, 60);
    create_static(w, "Local time", SS_LEFT, 10, 10, 80, 16);
    create_static(w, "05 Jul 1997 12:30:20", SS_LEFT, 90, 10, 130, 16);
    create_static(w, "100% visible", SS_RIGHT, 10, 30, 110, 16);
    create_static(w, nullptr, SS_BLACKRECT, 130, 30, 90, 20);
    handler = [&](HWND wnd, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == WM_CTLCOLORSTATIC) {
            // For WM_CTLCOLORSTATIC wParam is the control's DC. Transparent mode keeps the text
            // from being drawn on a box of the DC's background colour, so the brush shows between
            // the letters.
            SetBkMode(reinterpret_cast<HDC>(wp), TRANSPARENT);
            return reinterpret_cast<LRESULT>(face);
        }
        return DefWindowProcA(wnd, m, wp, lp);
    };
    ShowWindow(w, SW_SHOW);
    ASSERT_TRUE(run_pending());

    const std::string reference = std::string(VARIDIV_FIXTURES_DIR) + "/win32_small_window.png";
    const char* regenerate = std::getenv("VARIDIV_REGENERATE_FIXTURES");
    // Only the first character is looked at. After writing the file the test carries on and reads
    // it back, so a regenerating run compares the window with its own picture.
    if (regenerate && *regenerate == '1') {
        ASSERT_TRUE(headless::save_png(w, reference.c_str()));
    }
    std::vector<std::uint32_t> want;
    int width = 0, height = 0;
    ASSERT_TRUE(headless::read_png(reference.c_str(), &want, &width, &height))
        << "run with VARIDIV_REGENERATE_FIXTURES=1 to make " << reference;
    // The sizes must agree before the loop, which finds pixel (x, y) at y * width + x: with a
    // width of 230, (3, 2) is at 463.
    ASSERT_EQ(width, headless::surface_width(w));
    ASSERT_EQ(height, headless::surface_height(w));
    // Counts every differing pixel but reports the first five in detail. The increment stands
    // after &&, so it runs just for pixels that differ.
    int differing = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (headless::pixel(w, x, y) != want[std::size_t(y) * width + x] && differing++ < 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << "): want " << std::hex
                              << want[std::size_t(y) * width + x] << " got "
                              << headless::pixel(w, x, y);
    EXPECT_EQ(differing, 0);
    // The round trip through a file keeps every pixel.
    const std::string copy = ::testing::TempDir() + "win32_snapshot_copy.png";
    ASSERT_TRUE(headless::save_png(w, copy.c_str()));
    std::vector<std::uint32_t> again;
    ASSERT_TRUE(headless::read_png(copy.c_str(), &again, &width, &height));
    EXPECT_EQ(again, want);
    DeleteObject(face);
}
