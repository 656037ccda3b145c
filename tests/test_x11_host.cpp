// SPDX-License-Identifier: MIT
// The X11 host in a real X server (a private Xvfb for each test), looked at from outside by a
// client of the test's own: the properties a window manager reads, presented pixels, input,
// the wait, the screen, and the failures (no display, a lost server).
// GoogleTest first: X.h defines None, a name that GoogleTest uses.
#include <gtest/gtest.h>

#include "host.h"
#include "x11/host_requests.h"

#include "x11/fake_window_manager.h"
#include "x11/wait_until.h"
#include "x11/x_probe.h"
#include "x11/xvfb_server.h"

#include <X11/Xatom.h>
#include <X11/cursorfont.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/Xrandr.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Windows' virtual-key codes, as the host reports them.
constexpr int VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_MENU = 0x12, VK_ESCAPE = 0x1B, VK_F4 = 0x73,
              VK_F10 = 0x79;

// Presents area of surface and lets the host send it, as the wait after a paint does.
void present_now(host_window w, const host_pixels& surface, const host_rect& area)
{
    host_present(w, surface, area);
    host_event e;
    while (host_wait_event(host_monotonic_ms(), &e)) {}
}

// A 32 x 32 icon whose every pixel differs, so that a shifted or truncated copy shows.
std::vector<std::uint32_t> test_icon()
{
    // One value per pixel, row after row, the layout in which the property test below compares
    // them.
    std::vector<std::uint32_t> icon(HOST_ICON_SIZE * HOST_ICON_SIZE);
    // Every third pixel gets alpha 0 and the others 0xFF, so a copy that drops or forces alpha
    // shows too. The multiplier is odd, so its products' low 24 bits do not repeat within the
    // icon: pixel 1 is 0xFF3779B1, and pixel 3 is 0x00A66D13.
    for (std::size_t i = 0; i < icon.size(); ++i)
        icon[i] = (i % 3 == 0 ? 0 : 0xFF000000u) | std::uint32_t(i * 2654435761u & 0xFFFFFF);
    return icon;
}

class X11Host : public ::testing::Test {
protected:
    // Derived fixtures replace this to start the server with other settings or to add a window
    // manager.
    void SetUp() override { start(true); }

    // The order matters: the display's name is known once the server runs, and DISPLAY must be set
    // before a test opens its first window, since that is when the host connects.
    void start(bool shared_memory, int depth = 24)
    {
        // The screen's size is what the tests of host_screen expect back when no monitor is
        // primary.
        ASSERT_TRUE(server.start(1280, 1024, shared_memory, depth));
        setenv("DISPLAY", server.display().c_str(), 1);
        ASSERT_TRUE(probe.open(server.display()));
    }

    // Closes the windows before the server stops, because the host ends the whole process when it
    // loses a server that it is still connected to.
    void TearDown() override
    {
        // Calls the host directly: the fixture's close() erases from the list that this loop is
        // walking.
        for (host_window w : opened) host_close_window(w);
        probe.close();
        server.stop();
    }

    // Opens a window and remembers it for TearDown. A failed open gives 0, which is returned but
    // not recorded, so the caller has to check for it.
    host_window open(const host_window_request& request)
    {
        host_window w = host_open_window(request);
        if (w) opened.push_back(w);
        return w;
    }

    // For a window that a test closes itself. It also leaves the list, or TearDown would close the
    // same handle a second time.
    void close(host_window w)
    {
        host_close_window(w);
        std::erase(opened, w);
    }

    // Runs the host's wait until it reports an event that matches; other events are dropped.
    // between runs between waits (a window manager's turn).
    bool next_event(const std::function<bool(const host_event&)>& match, host_event* out,
                    const std::function<void()>& between = {})
    {
        // Each round drains the host's events and then gives between another turn, until a match
        // is found or the time runs out. On failure out is left as it was.
        return wait_until(
            [&] {
                if (between) between();
                host_event e;
                // The deadline is worked out again for every event, so the loop goes on while
                // events keep coming and ends after 20 ms without one.
                while (host_wait_event(host_monotonic_ms() + 20, &e))
                    if (match(e)) {
                        *out = e;
                        // Returns at the first match and leaves later events queued, so a test can
                        // ask for a press and then for its release.
                        return true;
                    }
                return false;
            },
            EVENT_TIMEOUT_MS);
    }
    bool next_event(host_event_type type, host_event* out,
                    const std::function<void()>& between = {})
    {
        // The type is captured by value, and the other overload does the waiting.
        return next_event([type](const host_event& e) { return e.type == type; }, out, between);
    }

    // Shows a window and waits until the server has it on the screen and the host knows.
    Window show(host_window w, const char* res_class = "Varidiv", const char* name = nullptr)
    {
        // Events that come before the expose are dropped here, so a test that needs one of them
        // must show the window itself. The result of the wait is not checked; a window that did
        // not appear comes back as 0 from the probe.
        host_show_window(w, true);
        host_event e;
        next_event(HOST_EXPOSE, &e);
        // A popup is looked up without a class name, which the caller asks for by passing nullptr
        // as res_class.
        return res_class ? probe.find(res_class, name) : probe.find_popup();
    }

    // Another client's window at (x, y), width x height, over the others and past any window
    // manager, on the screen once this returns.
    Window cover(int x, int y, int width, int height)
    {
        // Override-redirect makes the server map the window where it was asked to be, without
        // passing the request to a window manager.
        XSetWindowAttributes a = {};
        a.override_redirect = True;
        Window w =
            XCreateWindow(probe.display(), probe.root(), x, y, unsigned(width), unsigned(height), 0,
                          CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect, &a);
        XMapWindow(probe.display(), w);
        // Waits until the server has handled the requests, so that the covering has taken place
        // before the test goes on.
        probe.sync();
        return w;
    }

    // True where the server's RandR has monitors (1.5 and later).
    bool has_monitors()
    {
        int major = 0, minor = 0;
        return XRRQueryVersion(probe.display(), &major, &minor) && major * 100 + minor >= 105;
    }

    // Sets the monitor name: width x 1024 at (x, 0) on the one screen, primary or not, and waits
    // until the server has it.
    void set_monitor(const char* name, int x, int width, bool primary)
    {
        XRRMonitorInfo* m = XRRAllocateMonitor(probe.display(), 0);
        m->name = probe.atom(name);
        m->primary = primary;
        m->x = x;
        m->y = 0;
        m->width = width;
        m->height = 1024;
        m->mwidth = width / 4;
        m->mheight = 256;
        XRRSetMonitor(probe.display(), probe.root(), m);
        XRRFreeMonitors(m);
        probe.sync();
    }

    // Members are shared by every helper above; the probe and the host each have their own
    // connection to this one server.
    xvfb_server server;
    x_probe probe;
    std::vector<host_window> opened;
};

TEST_F(X11Host, MainWindowTellsTheWindowManagerWhatItIs)
{
    std::vector<std::uint32_t> icon = test_icon();
    host_window_request request = main_window_request();
    request.icon = icon.data();
    host_window w = open(request);
    ASSERT_NE(w, 0);
    Window x = show(w);
    ASSERT_NE(x, 0u);

    EXPECT_EQ(probe.class_name(x), "varidiv/Varidiv");
    EXPECT_EQ(probe.text(x, "WM_NAME"), "Varidiv");
    EXPECT_EQ(probe.property_type(x, "_NET_WM_NAME"), "UTF8_STRING");
    EXPECT_EQ(probe.text(x, "_NET_WM_NAME"), "Varidiv");

    size_hints h = probe.normal_hints(x);
    ASSERT_TRUE(h.found);
    EXPECT_TRUE(h.flags & USPosition);
    EXPECT_TRUE((h.flags & (PMinSize | PMaxSize)) == (PMinSize | PMaxSize));
    EXPECT_EQ(h.min_width, 200);
    EXPECT_EQ(h.max_width, 200);
    EXPECT_EQ(h.min_height, 150);
    EXPECT_EQ(h.max_height, 150);
    EXPECT_EQ(h.x, 100);
    EXPECT_EQ(h.y, 80);

    window_geometry g = probe.geometry(x);
    EXPECT_EQ(g.x, 100);
    EXPECT_EQ(g.y, 80);
    EXPECT_EQ(g.width, 200);
    EXPECT_EQ(g.height, 150);
    EXPECT_FALSE(g.override_redirect);

    std::vector<long> data = probe.cardinals(x, "_NET_WM_ICON");
    ASSERT_EQ(data.size(), 2 + icon.size());
    EXPECT_EQ(data[0], HOST_ICON_SIZE);
    EXPECT_EQ(data[1], HOST_ICON_SIZE);
    for (std::size_t i = 0; i < icon.size(); ++i)
        ASSERT_EQ(std::uint32_t(data[2 + i]), icon[i]) << "icon pixel " << i;

    std::vector<std::string> protocols = probe.atom_names(x, "WM_PROTOCOLS");
    EXPECT_NE(std::find(protocols.begin(), protocols.end(), "WM_DELETE_WINDOW"), protocols.end());
    EXPECT_EQ(probe.atom_names(x, "_NET_WM_WINDOW_TYPE"),
              std::vector<std::string>{"_NET_WM_WINDOW_TYPE_NORMAL"});
    EXPECT_EQ(probe.cardinals(x, "_NET_WM_PID"), std::vector<long>{long(getpid())});
}

TEST_F(X11Host, AWindowWithoutAnIconHasNoIconProperty)
{
    host_window w = open(main_window_request());
    Window x = show(w);
    ASSERT_NE(x, 0u);
    EXPECT_TRUE(probe.cardinals(x, "_NET_WM_ICON").empty());
}

TEST_F(X11Host, PlacingMovesTheWindowAndKeepsItsSizeHintsFixedAtTheNewSize)
{
    // The layer opens the main window before its size is known, then places it.
    host_window w = open(main_window_request(40, 40, 640, 512));
    Window x = show(w);
    ASSERT_NE(x, 0u);
    host_place_window(w, 300, 250, 331, 187);
    ASSERT_TRUE(wait_until(
        [&] {
            window_geometry g = probe.geometry(x);
            return g.x == 300 && g.y == 250 && g.width == 331 && g.height == 187;
        },
        EVENT_TIMEOUT_MS));
    size_hints h = probe.normal_hints(x);
    EXPECT_EQ(h.min_width, 331);
    EXPECT_EQ(h.max_width, 331);
    EXPECT_EQ(h.min_height, 187);
    EXPECT_EQ(h.max_height, 187);
    EXPECT_EQ(h.x, 300);
    EXPECT_EQ(h.y, 250);
}

TEST_F(X11Host, AnEmptySizeBecomesOnePixelInsteadOfFailing)
{
    host_window w = open(main_window_request(10, 10, 0, 0));
    ASSERT_NE(w, 0);
    Window x = show(w);
    ASSERT_NE(x, 0u);
    EXPECT_EQ(probe.geometry(x).width, 1);
    EXPECT_EQ(probe.geometry(x).height, 1);
}

TEST_F(X11Host, TheTitleIsUtf8InNetWmNameAndTheSameCharactersInLatin1InWmName)
{
    host_window w = open(main_window_request());
    Window x = show(w);
    ASSERT_NE(x, 0u);
    host_set_title(w, "Lune \xC3\xA9t\xC3\xA9");
    ASSERT_TRUE(
        wait_until([&] { return probe.text(x, "WM_NAME") == "Lune \xE9t\xE9"; }, EVENT_TIMEOUT_MS));
    EXPECT_EQ(probe.text(x, "_NET_WM_NAME"), "Lune \xC3\xA9t\xC3\xA9");
}

TEST_F(X11Host, ADialogIsTransientForItsOwnerFixedAndOfTheDialogType)
{
    host_window owner = open(main_window_request());
    Window owner_x = show(owner);
    host_window_request request = main_window_request(150, 120, 240, 110);
    request.kind = HOST_DIALOG;
    request.title = "About";
    request.owner = owner;
    host_window dialog = open(request);
    ASSERT_NE(dialog, 0);
    Window x = show(dialog, "Varidiv", "About");
    ASSERT_NE(x, 0u) << "the dialog is found by its class and title";
    EXPECT_NE(x, owner_x);
    EXPECT_EQ(probe.transient_for(x), owner_x);
    EXPECT_EQ(probe.atom_names(x, "_NET_WM_WINDOW_TYPE"),
              std::vector<std::string>{"_NET_WM_WINDOW_TYPE_DIALOG"});
    size_hints h = probe.normal_hints(x);
    EXPECT_EQ(h.min_width, 240);
    EXPECT_EQ(h.max_width, 240);
    EXPECT_EQ(h.min_height, 110);
    EXPECT_EQ(h.max_height, 110);
}

TEST_F(X11Host, WithoutAWindowManagerADialogHasTheKeyboardAsSoonAsItShows)
{
    host_window owner = open(main_window_request());
    Window owner_x = show(owner);
    auto keyboard_is = [&](Window w) {
        Window focus;
        int revert;
        XGetInputFocus(probe.display(), &focus, &revert);
        return focus == w;
    };
    ASSERT_TRUE(wait_until([&] { return keyboard_is(owner_x); }, EVENT_TIMEOUT_MS));
    host_window_request request = main_window_request(150, 120, 240, 110);
    request.kind = HOST_DIALOG;
    request.title = "About";
    request.owner = owner;
    host_window dialog = open(request);
    ASSERT_NE(dialog, 0);

    // The host's wait does not run until the key: the keyboard comes with the map itself, not
    // with the host's reading of MapNotify, or a key pressed as the box shows is the owner's.
    host_show_window(dialog, true);
    Window x = 0;
    ASSERT_TRUE(
        wait_until([&] { return (x = probe.find("Varidiv", "About")) != 0; }, EVENT_TIMEOUT_MS));
    EXPECT_TRUE(wait_until([&] { return keyboard_is(x); }, EVENT_TIMEOUT_MS));
    probe.press_key(XK_Return);
    host_event e;
    ASSERT_TRUE(next_event(HOST_KEY_DOWN, &e));
    EXPECT_EQ(e.window, dialog);
    EXPECT_EQ(e.key, VK_RETURN);
}

TEST_F(X11Host, APopupIsOverrideRedirectAndTakesPressesAndKeysOutsideIt)
{
    host_window owner = open(main_window_request());
    ASSERT_NE(show(owner), 0u);
    host_window_request request = main_window_request(500, 400, 120, 90);
    request.kind = HOST_POPUP;
    request.title = "";
    request.owner = owner;
    host_window popup = open(request);
    ASSERT_NE(popup, 0);
    Window x = show(popup, nullptr);
    ASSERT_NE(x, 0u);
    window_geometry g = probe.geometry(x);
    EXPECT_EQ(g.x, 500);
    EXPECT_EQ(g.y, 400);

    // A press on the owner window, outside the popup: reported to the popup, in its coordinates.
    probe.click(120, 100, 1);
    host_event e;
    ASSERT_TRUE(next_event(HOST_BUTTON_DOWN, &e));
    EXPECT_EQ(e.window, popup);
    EXPECT_EQ(e.x, 120 - 500);
    EXPECT_EQ(e.y, 100 - 400);

    // A key with the pointer over the owner still goes to the popup.
    probe.press_key(XK_Escape);
    ASSERT_TRUE(next_event(HOST_KEY_DOWN, &e));
    EXPECT_EQ(e.window, popup);
    EXPECT_EQ(e.key, VK_ESCAPE);

    // Closed, it lets go: the owner gets its presses again.
    close(popup);
    probe.click(120, 100, 1);
    ASSERT_TRUE(next_event(HOST_BUTTON_DOWN, &e));
    EXPECT_EQ(e.window, owner);
    EXPECT_EQ(e.x, 20);
    EXPECT_EQ(e.y, 20);
}

// One way of presenting: through shared memory or over the socket, the area to copy in the
// surface's coordinates, which may reach past its edges, and the screen's depth.
struct present_case {
    const char* name;
    bool shared_memory;
    host_rect area;
    int depth = 24;   // 16: pixels of 5, 6 and 5 bits; 8: of 3, 3 and 2 bits, in the screen's
                      // TrueColor visual beside its default PseudoColor one. Each channel is
                      // shown to within its step.
};

class X11Present : public X11Host, public ::testing::WithParamInterface<present_case> {
protected:
    // Replaces the base version without calling it, so that the server starts once, with the
    // case's settings.
    void SetUp() override { start(GetParam().shared_memory, GetParam().depth); }
};

// Whether a pixel shown at depth bits is the wanted one, to within a step of its channels.
bool shows(std::uint32_t shown, std::uint32_t wanted, int depth)
{
    if (depth >= 24) return shown == wanted;
    // 255 / 31, the coarsest 5-bit step, halved; 255 / 3, the 2-bit step, halved.
    int tolerance = depth >= 16 ? 8 : 43;
    // Compares red, green and blue apart, since a difference in the whole number would weigh red
    // far above blue. At depth 16 a channel may be off by 8 but not by 9; at depth 8, by 43 but
    // not by 44.
    for (int shift : {16, 8, 0}) {
        int a = int((shown >> shift) & 0xFF), b = int((wanted >> shift) & 0xFF);
        if (std::abs(a - b) > tolerance) return false;
    }
    return true;
}

TEST_P(X11Present, PutsExactlyTheAreaOfTheSurfaceOnTheScreen)
{
    const present_case& c = GetParam();
    constexpr int W = 200, H = 150;
    host_window w = open(main_window_request(100, 80, W, H));
    Window x = show(w);
    ASSERT_NE(x, 0u);

    // Everything black first, then a pattern only inside the area.
    std::vector<std::uint32_t> black(W * H, 0);
    present_now(w, host_pixels{black.data(), W, H, W}, host_rect{0, 0, W, H});
    std::vector<std::uint32_t> pattern(W * H);
    for (int y = 0; y < H; ++y)
        for (int x0 = 0; x0 < W; ++x0)
            pattern[std::size_t(y * W + x0)] = std::uint32_t((x0 * 1237 + y * 7919) & 0xFFFFFF) | 1;
    present_now(w, host_pixels{pattern.data(), W, H, W}, c.area);

    int left = std::max(c.area.x, 0), top = std::max(c.area.y, 0);
    int right = std::min(c.area.x + c.area.width, W),
        bottom = std::min(c.area.y + c.area.height, H);
    std::vector<std::uint32_t> shown;
    auto expected = [&](int px, int py) {
        bool inside = px >= left && px < right && py >= top && py < bottom;
        return inside ? pattern[std::size_t(py * W + px)] : 0u;
    };
    ASSERT_TRUE(wait_until(
        [&] {
            shown = probe.pixels(x, 0, 0, W, H);
            if (shown.size() != std::size_t(W * H)) return false;
            for (int py = 0; py < H; ++py)
                for (int px = 0; px < W; ++px)
                    if (!shows(shown[std::size_t(py * W + px)], expected(px, py), c.depth))
                        return false;
            return true;
        },
        EVENT_TIMEOUT_MS));
    for (int py = 0; py < H; ++py)
        for (int px = 0; px < W; ++px)
            ASSERT_TRUE(shows(shown[std::size_t(py * W + px)], expected(px, py), c.depth))
                << "pixel (" << px << ", " << py << "): " << std::hex
                << shown[std::size_t(py * W + px)] << " for " << expected(px, py);
}

INSTANTIATE_TEST_SUITE_P(
    Areas, X11Present,
    ::testing::Values(present_case{"shared_whole", true, {0, 0, 200, 150}},
                      present_case{"shared_small", true, {37, 21, 90, 16}},
                      present_case{"shared_clipped", true, {-10, 140, 500, 40}},
                      present_case{"socket_whole", false, {0, 0, 200, 150}},
                      present_case{"socket_small", false, {37, 21, 90, 16}},
                      present_case{"socket_clipped", false, {150, -5, 80, 60}},
                      present_case{"depth16_shared", true, {0, 0, 200, 150}, 16},
                      present_case{"depth16_socket", false, {20, 30, 90, 16}, 16},
                      present_case{"depth8_shared", true, {0, 0, 200, 150}, 8},
                      present_case{"depth8_socket", false, {20, 30, 90, 16}, 8}),
    [](const ::testing::TestParamInfo<present_case>& case_info) { return case_info.param.name; });

TEST_F(X11Host, EachWindowKeepsPresentingAfterOthersOpenAndClose)
{
    // A main window, then a menu and a message box over it, as the About command goes; the
    // first window's pixels must still reach the screen afterwards.
    host_window first = open(main_window_request(10, 10, 50, 40));
    Window x = show(first);
    ASSERT_NE(x, 0u);
    std::vector<host_window> others;
    for (int i = 0; i < 6; ++i) {
        host_window_request request = main_window_request(300 + 60 * i, 300, 40, 30);
        request.kind = i % 2 ? HOST_POPUP : HOST_DIALOG;
        request.owner = first;
        others.push_back(open(request));
        ASSERT_NE(others.back(), 0);
    }
    for (std::size_t i = 0; i < others.size(); i += 2) close(others[i]);
    // The program's own allocations take up whatever memory was given back meanwhile; these
    // blocks of every small size do the same, so that a record left behind would be garbage.
    std::vector<std::vector<unsigned char>> churn;
    for (std::size_t size = 16; size <= 4096; size += 16)
        for (int k = 0; k < 16; ++k) churn.emplace_back(size, 0xFF);
    for (std::uint32_t colour : {0x00FF00u, 0x0000FFu}) {
        SCOPED_TRACE(colour);
        std::vector<std::uint32_t> pixels(50 * 40, colour);
        present_now(first, host_pixels{pixels.data(), 50, 40, 50}, host_rect{0, 0, 50, 40});
        EXPECT_TRUE(wait_until(
            [&] {
                std::vector<std::uint32_t> shown = probe.pixels(x, 0, 0, 50, 40);
                return shown == pixels;
            },
            EVENT_TIMEOUT_MS));
    }
}

TEST_F(X11Host, PresentingAStrideWiderThanTheWindowReadsEachRowAtItsStride)
{
    constexpr int W = 64, H = 32, STRIDE = 100;
    host_window w = open(main_window_request(10, 10, W, H));
    Window x = show(w);
    ASSERT_NE(x, 0u);
    std::vector<std::uint32_t> surface(STRIDE * H, 0xFF0000);
    for (int y = 0; y < H; ++y)
        for (int c = 0; c < W; ++c)
            surface[std::size_t(y * STRIDE + c)] = std::uint32_t(y * 256 + c);
    present_now(w, host_pixels{surface.data(), W, H, STRIDE}, host_rect{0, 0, W, H});
    std::vector<std::uint32_t> shown;
    ASSERT_TRUE(wait_until(
        [&] {
            shown = probe.pixels(x, 0, 0, W, H);
            return !shown.empty() && shown.back() == std::uint32_t((H - 1) * 256 + W - 1);
        },
        EVENT_TIMEOUT_MS));
    for (int y = 0; y < H; ++y)
        for (int c = 0; c < W; ++c)
            ASSERT_EQ(shown[std::size_t(y * W + c)], std::uint32_t(y * 256 + c)) << c << ", " << y;
}

TEST_F(X11Host, AnUncoveredPartIsAskedForAgainAsOneExpose)
{
    host_window w = open(main_window_request(100, 80, 200, 150));
    ASSERT_NE(show(w), 0u);
    // Another client's window over the middle of it, then gone.
    XDestroyWindow(probe.display(), cover(150, 100, 60, 40));
    probe.sync();
    host_event e;
    ASSERT_TRUE(next_event(HOST_EXPOSE, &e));
    EXPECT_EQ(e.window, w);
    EXPECT_LE(e.x, 50);
    EXPECT_LE(e.y, 20);
    EXPECT_GE(e.x + e.width, 110);
    EXPECT_GE(e.y + e.height, 60);
}

// Another client's window over the whole of it makes it obscured; over a part, or gone, it is
// in view again.
TEST_F(X11Host, AWindowCoveredWholeIsReportedObscuredAndUnobscuredWhenUncovered)
{
    host_window w = open(main_window_request(100, 80, 200, 150));
    ASSERT_NE(show(w), 0u);
    Display* d = probe.display();
    Window over = cover(50, 30, 400, 300);
    host_event e;
    ASSERT_TRUE(next_event(HOST_OBSCURED, &e));
    EXPECT_EQ(e.window, w);
    XMoveWindow(d, over, 200, 130);   // the window's top-left part shows again
    probe.sync();
    ASSERT_TRUE(next_event(HOST_UNOBSCURED, &e));
    EXPECT_EQ(e.window, w);
    XMoveWindow(d, over, 50, 30);
    probe.sync();
    ASSERT_TRUE(next_event(HOST_OBSCURED, &e));
    XDestroyWindow(d, over);
    probe.sync();
    ASSERT_TRUE(next_event(HOST_UNOBSCURED, &e));
    EXPECT_EQ(e.window, w);
}

// A key as the probe presses it, by keysym and held modifiers, and the virtual-key code that the
// host must report for it.
struct key_case {
    const char* name;
    unsigned long keysym;
    bool shift, alt;
    int vk;
};

class X11Keys : public X11Host, public ::testing::WithParamInterface<key_case> {};

TEST_P(X11Keys, AKeyPressArrivesAsItsVirtualKeyWithTheModifiers)
{
    const key_case& k = GetParam();
    host_window w = open(main_window_request());
    Window x = show(w);
    ASSERT_NE(x, 0u);
    // With no window manager the host gives a new window the focus itself.
    ASSERT_TRUE(wait_until(
        [&] {
            Window focus;
            int revert;
            XGetInputFocus(probe.display(), &focus, &revert);
            return focus == x;
        },
        EVENT_TIMEOUT_MS));
    probe.move_pointer(1000, 900);   // away from the window: the focus, not the pointer, decides
    probe.press_key(k.keysym, k.shift, k.alt);
    host_event e;
    // The modifier keys come as key presses of their own first.
    auto not_a_modifier = [](const host_event& h) {
        return h.type == HOST_KEY_DOWN && h.key != VK_SHIFT && h.key != VK_MENU;
    };
    ASSERT_TRUE(next_event(not_a_modifier, &e));
    EXPECT_EQ(e.window, w);
    EXPECT_EQ(e.key, k.vk);
    EXPECT_EQ(e.shift, k.shift);
    EXPECT_EQ(e.alt, k.alt);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, X11Keys,
    ::testing::Values(key_case{"shift_f10", XK_F10, true, false, VK_F10},
                      key_case{"alt_f4", XK_F4, false, true, VK_F4},
                      key_case{"enter", XK_Return, false, false, VK_RETURN},
                      key_case{"escape", XK_Escape, false, false, VK_ESCAPE},
                      key_case{"shifted_letter_is_the_letter", XK_a, true, false, 'A'}),
    [](const ::testing::TestParamInfo<key_case>& case_info) { return case_info.param.name; });

TEST_F(X11Host, ARightClickArrivesAsButton3DownAndUpInClientCoordinates)
{
    host_window w = open(main_window_request(100, 80, 200, 150));
    ASSERT_NE(show(w), 0u);
    probe.click(100 + 33, 80 + 44, 3);
    host_event down, up;
    ASSERT_TRUE(next_event(HOST_BUTTON_DOWN, &down));
    ASSERT_TRUE(next_event(HOST_BUTTON_UP, &up));
    for (const host_event& e : {down, up}) {
        EXPECT_EQ(e.window, w);
        EXPECT_EQ(e.button, 3);
        EXPECT_EQ(e.x, 33);
        EXPECT_EQ(e.y, 44);
    }
}

TEST_F(X11Host, WmDeleteWindowIsACloseRequest)
{
    host_window w = open(main_window_request());
    Window x = show(w);
    ASSERT_NE(x, 0u);
    probe.send_delete_window(x);
    host_event e;
    ASSERT_TRUE(next_event(HOST_CLOSE_REQUEST, &e));
    EXPECT_EQ(e.window, w);
}

// A message box or a menu that another client destroys is reported gone; the owner then
// has the keyboard and the pointer again, and the host closes what is left of the window.
TEST_F(X11Host, AnOwnedWindowDestroyedByAnotherClientIsReportedAndTheOwnerTakesInput)
{
    for (host_window_kind kind : {HOST_DIALOG, HOST_POPUP}) {
        SCOPED_TRACE(kind == HOST_DIALOG ? "dialog" : "popup");
        host_window owner = open(main_window_request(100, 80, 200, 150));
        Window owner_x = show(owner);
        ASSERT_NE(owner_x, 0u);
        host_window_request request = main_window_request(150, 120, 240, 110);
        request.kind = kind;
        request.title = "About";
        request.owner = owner;
        host_window owned = open(request);
        ASSERT_NE(owned, 0);
        Window x = kind == HOST_DIALOG ? show(owned, "Varidiv", "About") : show(owned, nullptr);
        ASSERT_NE(x, 0u);

        XDestroyWindow(probe.display(), x);
        probe.sync();
        host_event e;
        ASSERT_TRUE(next_event(HOST_DESTROYED, &e));
        EXPECT_EQ(e.window, owned);
        // Nothing said to the gone window reaches the server or fails.
        std::vector<std::uint32_t> pixels(240 * 110, 0xFF);
        host_present(owned, host_pixels{pixels.data(), 240, 110, 240}, host_rect{0, 0, 240, 110});
        host_show_window(owned, false);
        host_set_title(owned, "Gone");
        host_place_window(owned, 10, 10, 50, 50);
        close(owned);

        Window focus;
        int revert;
        XGetInputFocus(probe.display(), &focus, &revert);
        EXPECT_EQ(focus, owner_x);
        probe.press_key(XK_Escape);
        ASSERT_TRUE(next_event(HOST_KEY_DOWN, &e));
        EXPECT_EQ(e.window, owner);
        probe.click(100 + 20, 80 + 30, 1);
        ASSERT_TRUE(next_event(HOST_BUTTON_DOWN, &e));
        EXPECT_EQ(e.window, owner);
        EXPECT_EQ(e.x, 20);
        close(owner);
    }
}

TEST_F(X11Host, AMoveBySomeoneElseIsReportedWithTheNewCorner)
{
    host_window w = open(main_window_request(100, 80, 200, 150));
    Window x = show(w);
    ASSERT_NE(x, 0u);
    XMoveWindow(probe.display(), x, 321, 123);
    probe.sync();
    host_event e;
    ASSERT_TRUE(next_event(HOST_MOVED, &e));
    EXPECT_EQ(e.window, w);
    EXPECT_EQ(e.x, 321);
    EXPECT_EQ(e.y, 123);
}

TEST_F(X11Host, WithoutAWindowManagerMoveAndIconifyAskNobodyAndNothingBreaks)
{
    host_window w = open(main_window_request());
    Window x = show(w);
    ASSERT_NE(x, 0u);
    // A client that hears what is sent to the root, as a window manager would.
    Display* d = probe.display();
    XSelectInput(d, probe.root(), SubstructureNotifyMask);
    probe.sync();
    host_begin_move(w);
    host_iconify(w);
    host_event e;
    EXPECT_FALSE(host_wait_event(host_monotonic_ms() + 100, &e) && e.type == HOST_ICONIFIED);
    probe.sync();
    bool moveresize = false;
    while (XPending(d)) {
        XEvent x_event;
        XNextEvent(d, &x_event);
        if (x_event.type == ClientMessage &&
            x_event.xclient.message_type == probe.atom("_NET_WM_MOVERESIZE"))
            moveresize = true;
    }
    EXPECT_FALSE(moveresize);
    EXPECT_TRUE(probe.geometry(x).viewable);
}

// WM_STATE is the window manager's to write, but any client can: Iconic written on a window that
// the server has mapped does not make it iconified.
TEST_F(X11Host, WmStateIconicOnAMappedWindowIsNotTakenForIconified)
{
    host_window w = open(main_window_request());
    Window x = show(w);
    ASSERT_NE(x, 0u);
    long state[2] = {IconicState, 0};
    const Atom wm_state = probe.atom("WM_STATE");
    XChangeProperty(probe.display(), x, wm_state, wm_state, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(state), 2);
    probe.sync();
    host_event e;
    bool iconified = false;
    const std::int64_t until = host_monotonic_ms() + 300;
    while (host_monotonic_ms() < until)
        if (host_wait_event(until, &e)) iconified |= e.type == HOST_ICONIFIED;
    EXPECT_FALSE(iconified);
}

class X11HostManaged : public X11Host {
protected:
    void SetUp() override
    {
        X11Host::SetUp();
        ASSERT_TRUE(manager.start(server.display()));
    }
    void TearDown() override
    {
        manager.stop();
        X11Host::TearDown();
    }
    Window show_managed(host_window w)
    {
        host_show_window(w, true);
        host_event e;
        next_event(HOST_EXPOSE, &e, [this] { manager.pump(); });
        return probe.find("Varidiv");
    }
    fake_window_manager manager;
};

TEST_F(X11HostManaged, MinimizeIconifiesThroughTheWindowManagerAndIsReported)
{
    host_window w = open(main_window_request());
    Window x = show_managed(w);
    ASSERT_NE(x, 0u);
    host_iconify(w);
    host_event e;
    ASSERT_TRUE(next_event(HOST_ICONIFIED, &e, [this] { manager.pump(); }));
    EXPECT_EQ(e.window, w);
    bool asked = false;
    for (const XClientMessageEvent& m : manager.root_messages)
        asked |= m.message_type == manager.atom("WM_CHANGE_STATE") && m.window == x &&
            m.data.l[0] == IconicState;
    EXPECT_TRUE(asked);
}

// A window manager that iconified the window and then left hands it back to the server, which
// maps it on the root: the window is seen again, though WM_STATE still says Iconic.
TEST_F(X11HostManaged, AWindowMappedAgainAfterItsWindowManagerLeftIsRestored)
{
    host_window w = open(main_window_request());
    Window x = show_managed(w);
    ASSERT_NE(x, 0u);
    host_iconify(w);
    host_event e;
    ASSERT_TRUE(next_event(HOST_ICONIFIED, &e, [this] { manager.pump(); }));
    manager.stop();
    XMapWindow(probe.display(), x);   // as the server does with a leaving manager's windows
    probe.sync();
    ASSERT_TRUE(next_event(HOST_RESTORED, &e));
    EXPECT_EQ(e.window, w);
    EXPECT_EQ(probe.cardinals(x, "WM_STATE").at(0), IconicState);
    EXPECT_TRUE(probe.geometry(x).viewable);
}

TEST_F(X11HostManaged, MoveAsksTheWindowManagerForAKeyboardMove)
{
    host_window w = open(main_window_request(100, 80, 200, 150));
    Window x = show_managed(w);
    ASSERT_NE(x, 0u);
    host_begin_move(w);
    const XClientMessageEvent* request = nullptr;
    ASSERT_TRUE(wait_until(
        [&] {
            manager.pump();
            for (const XClientMessageEvent& m : manager.root_messages)
                if (m.message_type == manager.atom("_NET_WM_MOVERESIZE")) request = &m;
            return request != nullptr;
        },
        EVENT_TIMEOUT_MS));
    EXPECT_EQ(request->window, x);
    EXPECT_EQ(request->data.l[2], 10) << "_NET_WM_MOVERESIZE_MOVE_KEYBOARD";
    EXPECT_EQ(request->data.l[4], 1) << "asked by an application";
}

TEST_F(X11HostManaged, APingFromTheWindowManagerIsAnswered)
{
    host_window w = open(main_window_request());
    Window x = show_managed(w);
    ASSERT_NE(x, 0u);
    manager.ping(x, 4242);
    bool answered = false;
    ASSERT_TRUE(wait_until(
        [&] {
            host_event e;
            host_wait_event(host_monotonic_ms() + 20, &e);
            manager.pump();
            for (const XClientMessageEvent& m : manager.root_messages)
                answered |= m.message_type == manager.atom("WM_PROTOCOLS") &&
                    Atom(m.data.l[0]) == manager.atom("_NET_WM_PING") && m.data.l[1] == 4242;
            return answered;
        },
        EVENT_TIMEOUT_MS));
}

// The host keeps its connection while a window is open: each test opens one, so that closing it
// lets the connection go before the test's server does.
TEST_F(X11Host, TheScreenIsTheWholeRootWhenNoMonitorIsPrimary)
{
    ASSERT_NE(open(main_window_request()), 0);
    host_rect s = host_screen();
    EXPECT_EQ(s.x, 0);
    EXPECT_EQ(s.y, 0);
    EXPECT_EQ(s.width, 1280);
    EXPECT_EQ(s.height, 1024);
}

TEST_F(X11Host, TheScreenIsThePrimaryMonitor)
{
    // Two monitors side by side on the one screen, the right-hand one primary.
    if (!has_monitors()) GTEST_SKIP() << "the server has no RandR monitors";
    set_monitor("LEFT", 0, 480, false);
    set_monitor("RIGHT", 480, 800, true);
    ASSERT_NE(open(main_window_request()), 0);
    host_rect s = host_screen();
    EXPECT_EQ(s.x, 480);
    EXPECT_EQ(s.y, 0);
    EXPECT_EQ(s.width, 800);
    EXPECT_EQ(s.height, 1024);
}

// Asked once until the host waits: monitors changed while it waited are seen at the next ask.
TEST_F(X11Host, TheScreenFollowsTheMonitorsChangedWhileTheHostWaited)
{
    if (!has_monitors()) GTEST_SKIP() << "the server has no RandR monitors";
    set_monitor("LEFT", 0, 480, true);
    ASSERT_NE(open(main_window_request()), 0);
    EXPECT_EQ(host_screen().width, 480);
    set_monitor("LEFT", 0, 480, false);
    set_monitor("RIGHT", 480, 800, true);
    host_event e;
    host_wait_event(host_monotonic_ms() + 20, &e);
    const host_rect s = host_screen();
    EXPECT_EQ(s.x, 480);
    EXPECT_EQ(s.width, 800);
}

// The cursor's image where the pointer is, as the server shows it.
std::vector<unsigned long> cursor_at(x_probe& probe, int x, int y)
{
    probe.move_pointer(x, y);
    XFixesCursorImage* image = XFixesGetCursorImage(probe.display());
    std::vector<unsigned long> pixels;
    if (image) {
        pixels.assign(image->pixels, image->pixels + image->width * image->height);
        XFree(image);
    }
    return pixels;
}

// The arrow is made when the pointer first comes into the main window, not at the start: from
// then on the window shows it, as a window of the probe's with the arrow does.
TEST_F(X11Host, TheMainWindowShowsTheArrowOnceThePointerIsInIt)
{
    int event_base = 0, error_base = 0;
    ASSERT_TRUE(XFixesQueryExtension(probe.display(), &event_base, &error_base));
    XSetWindowAttributes a = {};
    a.override_redirect = True;
    a.cursor = XCreateFontCursor(probe.display(), XC_left_ptr);
    Window arrow_window =
        XCreateWindow(probe.display(), probe.root(), 1000, 800, 100, 100, 0, CopyFromParent,
                      InputOutput, CopyFromParent, CWOverrideRedirect | CWCursor, &a);
    XMapWindow(probe.display(), arrow_window);
    probe.sync();
    const std::vector<unsigned long> arrow = cursor_at(probe, 1050, 850);
    const std::vector<unsigned long> root = cursor_at(probe, 5, 1015);
    ASSERT_FALSE(arrow.empty());
    ASSERT_NE(arrow, root);

    host_window w = open(main_window_request());
    ASSERT_NE(show(w), 0u);
    const window_geometry g = probe.geometry(probe.find("Varidiv"));
    probe.move_pointer(g.x + 10, g.y + 10);
    host_event e;
    EXPECT_TRUE(wait_until(
        [&] {
            host_wait_event(host_monotonic_ms() + 20, &e);
            return cursor_at(probe, g.x + 10, g.y + 10) == arrow;
        },
        EVENT_TIMEOUT_MS));
    XFreeCursor(probe.display(), a.cursor);
}

TEST_F(X11Host, TheWaitEndsAtTheDeadlineWhenNothingHappens)
{
    host_window w = open(main_window_request());
    ASSERT_NE(show(w), 0u);
    host_event e;
    while (host_wait_event(host_monotonic_ms(), &e)) {}
    std::int64_t deadline = host_monotonic_ms() + 150;
    EXPECT_FALSE(host_wait_event(deadline, &e));
    EXPECT_GE(host_monotonic_ms(), deadline);
}

TEST_F(X11Host, AnEventThatHasComeIsGivenEvenWhenTheDeadlineHasPassed)
{
    host_window w = open(main_window_request());
    Window x = show(w);
    ASSERT_NE(x, 0u);
    probe.send_delete_window(x);
    host_event e;
    ASSERT_TRUE(wait_until([&] { return host_wait_event(0, &e) && e.type == HOST_CLOSE_REQUEST; },
                           EVENT_TIMEOUT_MS));
}

TEST_F(X11Host, ClosingTheLastWindowLetsGoOfTheServer)
{
    host_window w = open(main_window_request());
    ASSERT_NE(show(w), 0u);
    close(w);
    // Held on to, the connection would end the process here once the server is gone.
    probe.close();
    server.stop();
    host_event e;
    EXPECT_FALSE(host_wait_event(host_monotonic_ms() + 50, &e));
}

TEST_F(X11Host, AWindowOpenedAgainAfterTheLastOneClosedOpensANewConnection)
{
    host_window first = open(main_window_request());
    ASSERT_NE(show(first), 0u);
    close(first);
    host_window second = open(main_window_request(300, 200, 120, 60));
    ASSERT_NE(second, 0);
    Window x = show(second);
    ASSERT_NE(x, 0u);
    EXPECT_EQ(probe.geometry(x).width, 120);
}

using X11HostDeath = X11Host;

// The host's messages begin with the running program's name; these read them as the program's.
void named_as_the_program()
{
    program_invocation_short_name = const_cast<char*>("varidiv");
}

TEST_F(X11HostDeath, ALostServerEndsTheProgramWithStatus1AndAMessage)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            named_as_the_program();
            host_window w = host_open_window(main_window_request());
            host_show_window(w, true);
            host_event e;
            host_wait_event(host_monotonic_ms() + 100, &e);
            kill(server.pid(), SIGKILL);
            for (;;) host_wait_event(HOST_NO_DEADLINE, &e);
        },
        ::testing::ExitedWithCode(1), "varidiv: lost the connection to the X server");
}

TEST_F(X11HostDeath, AMainWindowDestroyedByAnotherClientEndsTheProgramWithStatus1)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            named_as_the_program();
            host_window w = open(main_window_request());
            Window x = show(w);
            if (!x) std::exit(3);
            XDestroyWindow(probe.display(), x);
            probe.sync();
            host_event e;
            for (;;) host_wait_event(HOST_NO_DEADLINE, &e);
        },
        ::testing::ExitedWithCode(1),
        "^varidiv: the main window was destroyed by another X client\n$");
}

TEST(X11HostWithoutDisplay, OpeningAWindowFailsWithTheDisplayNamed)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            named_as_the_program();
            setenv("DISPLAY", ":9999", 1);
            std::exit(host_open_window(main_window_request()) == 0 ? 3 : 4);
        },
        ::testing::ExitedWithCode(3), "varidiv: cannot open display \":9999\"");
}

TEST(X11HostWithoutDisplay, TheMessageNamesTheRunningProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            program_invocation_short_name = const_cast<char*>("moon-clock");
            setenv("DISPLAY", ":9999", 1);
            std::exit(host_open_window(main_window_request()) == 0 ? 3 : 4);
        },
        ::testing::ExitedWithCode(3), "^moon-clock: cannot open display \":9999\"\n$");
}

TEST(X11HostWithoutDisplay, OpeningAWindowFailsWhenDisplayIsUnset)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            named_as_the_program();
            unsetenv("DISPLAY");
            bool failed = host_open_window(main_window_request()) == 0;
            // Said once: a second try neither opens nor repeats the message.
            failed = failed && host_open_window(main_window_request()) == 0;
            std::exit(failed ? 3 : 4);
        },
        ::testing::ExitedWithCode(3), "^varidiv: cannot open display \\(DISPLAY is not set\\)\n$");
}

}   // namespace
