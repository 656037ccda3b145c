// SPDX-License-Identifier: MIT
// The X11 host's choice of visual, in a real X server (a private Xvfb for each test): the
// default one where it is true colour; else a TrueColor or DirectColor one that the screen also
// offers, with a colour map of its own; else none, said on standard error.
//
// Xvfb offers TrueColor and DirectColor visuals at every depth (at depth 8 beside the default
// PseudoColor), so the screens without them are made here: this binary answers the host's
// questions about the screen's visuals, XGetVisualInfo, with the server's lists less the classes
// that a test hides.
// GoogleTest first: X.h defines None, a name that GoogleTest uses.
#include <gtest/gtest.h>

#include "host.h"
#include "x11/host_requests.h"

#include "x11/wait_until.h"
#include "x11/x_probe.h"
#include "x11/xvfb_server.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <dlfcn.h>
#include <vector>

namespace {

std::vector<int> hidden_classes;   // visual classes left out of XGetVisualInfo's answers

}   // namespace

extern "C" XVisualInfo* XGetVisualInfo(Display* d, long mask, XVisualInfo* wanted, int* count)
{
    using real_function = XVisualInfo* (*)(Display*, long, XVisualInfo*, int*);
    static real_function real = reinterpret_cast<real_function>(dlsym(RTLD_NEXT, "XGetVisualInfo"));
    XVisualInfo* list = real(d, mask, wanted, count);
    if (!list) return list;
    int kept = 0;
    for (int i = 0; i < *count; ++i)
        if (std::find(hidden_classes.begin(), hidden_classes.end(), list[i].c_class) ==
            hidden_classes.end())
            list[kept++] = list[i];
    *count = kept;
    if (kept > 0) return list;
    XFree(list);
    return nullptr;
}

namespace {

constexpr int W = 120, H = 90;

// Each channel shown to within half the step of its bits in the visual's mask.
bool shows(std::uint32_t shown, std::uint32_t wanted, const Visual& v)
{
    const unsigned long masks[3] = {v.red_mask, v.green_mask, v.blue_mask};
    for (int k = 0; k < 3; ++k) {
        int bits = 0;
        for (unsigned long m = masks[k]; m; m >>= 1) bits += int(m & 1);
        int half_step = bits >= 8 ? 0 : (255 / ((1 << bits) - 1) + 1) / 2;
        int shift = 16 - 8 * k;
        int a = int((shown >> shift) & 0xFF), b = int((wanted >> shift) & 0xFF);
        if (std::abs(a - b) > half_step) return false;
    }
    return true;
}

struct visual_case {
    const char* name;
    int depth;                 // of the server's screen
    std::vector<int> hidden;   // classes the screen seems not to offer
    int wanted_class;          // of the window's visual
    bool default_visual;       // the window has the root's visual and colour map
};

class X11Visuals : public ::testing::TestWithParam<visual_case> {
protected:
    void SetUp() override
    {
        hidden_classes = GetParam().hidden;
        ASSERT_TRUE(server.start(640, 480, true, GetParam().depth));
        setenv("DISPLAY", server.display().c_str(), 1);
        ASSERT_TRUE(probe.open(server.display()));
    }
    void TearDown() override
    {
        if (window) host_close_window(window);
        probe.close();
        server.stop();
        hidden_classes.clear();
    }
    xvfb_server server;
    x_probe probe;
    host_window window = 0;
};

// The window is made with the chosen visual, and what is presented shows in its colours.
TEST_P(X11Visuals, TheWindowHasATrueColourVisualAndShowsThePresentedColours)
{
    const visual_case& c = GetParam();
    window = host_open_window(main_window_request(100, 80, W, H));
    ASSERT_NE(window, 0);
    host_show_window(window, true);
    Window x = 0;
    ASSERT_TRUE(wait_until([&] { return (x = probe.find("Varidiv")) != 0; }, EVENT_TIMEOUT_MS));

    XWindowAttributes a;
    ASSERT_TRUE(XGetWindowAttributes(probe.display(), x, &a));
    const Visual& v = *a.visual;
    EXPECT_EQ(v.c_class, c.wanted_class);
    EXPECT_EQ(a.depth, c.depth);
    Screen* s = DefaultScreenOfDisplay(probe.display());
    EXPECT_EQ(a.visual == DefaultVisualOfScreen(s), c.default_visual);
    EXPECT_EQ(a.colormap == DefaultColormapOfScreen(s), c.default_visual);
    if (v.c_class == DirectColor) {
        // Each channel straight through a ramp: none is nothing, its full value full intensity.
        XColor colours[4] = {};
        colours[0].pixel = 0;
        colours[1].pixel = v.red_mask;
        colours[2].pixel = v.green_mask;
        colours[3].pixel = v.blue_mask;
        XQueryColors(probe.display(), a.colormap, colours, 4);
        const unsigned short wanted[4][3] = {
            {0, 0, 0}, {65535, 0, 0}, {0, 65535, 0}, {0, 0, 65535}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(colours[i].red, wanted[i][0]) << "pixel " << colours[i].pixel;
            EXPECT_EQ(colours[i].green, wanted[i][1]) << "pixel " << colours[i].pixel;
            EXPECT_EQ(colours[i].blue, wanted[i][2]) << "pixel " << colours[i].pixel;
        }
    }

    std::vector<std::uint32_t> pixels(W * H);
    for (int py = 0; py < H; ++py)
        for (int px = 0; px < W; ++px) pixels[std::size_t(py * W + px)] = pattern(px, py);
    std::vector<std::uint32_t> shown;
    auto all_shown = [&] {
        if (shown.size() != pixels.size()) return false;
        for (int py = 0; py < H; ++py)
            for (int px = 0; px < W; ++px)
                if (!shows(shown[std::size_t(py * W + px)], pattern(px, py), v)) return false;
        return true;
    };
    ASSERT_TRUE(wait_until(
        [&] {
            host_present(window, host_pixels{pixels.data(), W, H, W}, host_rect{0, 0, W, H});
            host_event e;
            while (host_wait_event(host_monotonic_ms(), &e)) {}
            shown = probe.pixels(x, 0, 0, W, H);
            return all_shown();
        },
        EVENT_TIMEOUT_MS));
}

INSTANTIATE_TEST_SUITE_P(
    Screens, X11Visuals,
    ::testing::Values(visual_case{"depth24_default", 24, {}, TrueColor, true},
                      visual_case{"depth8_pseudo_colour_default", 8, {}, TrueColor, false},
                      visual_case{"depth8_direct_colour_only", 8, {TrueColor}, DirectColor, false},
                      visual_case{
                          "depth24_direct_colour_only", 24, {TrueColor}, DirectColor, false}),
    [](const ::testing::TestParamInfo<visual_case>& case_info) { return case_info.param.name; });

// The host's messages begin with the running program's name; these read them as the program's.
void named_as_the_program()
{
    program_invocation_short_name = const_cast<char*>("varidiv");
}

using X11VisualsNone = X11Visuals;

// A screen of colour maps only: nothing opens, and the host says why.
TEST_P(X11VisualsNone, AScreenWithoutATrueColourVisualOpensNoWindowAndSaysSo)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            named_as_the_program();
            bool failed = host_open_window(main_window_request(100, 80, W, H)) == 0;
            // Said once: a second try neither opens nor repeats the message.
            failed = failed && host_open_window(main_window_request(100, 80, W, H)) == 0;
            std::exit(failed ? 3 : 4);
        },
        ::testing::ExitedWithCode(3), "^varidiv: the display has no true-colour visual\n$");
}

INSTANTIATE_TEST_SUITE_P(
    Screens, X11VisualsNone,
    ::testing::Values(visual_case{
        "depth8_colour_maps_only", 8, {TrueColor, DirectColor}, PseudoColor, false}),
    [](const ::testing::TestParamInfo<visual_case>& case_info) { return case_info.param.name; });

}   // namespace
