// SPDX-License-Identifier: MIT
// The real varidiv in a private Xvfb at the scale a desktop or the user sets: the Xft.dpi
// resource on the root window, VARIDIV_DPI, GDK_SCALE, and a bad value warned of and passed over.
// At each scale the window's size and its labels are those of the same program run headless at
// that dpi, its picture is draw_moon's for the scaled square, and its text is the font of that
// size, not an enlarged copy of the 96 dpi one.
// GoogleTest first: X.h defines None, a name that GoogleTest uses.
#include <gtest/gtest.h>

#include "headless_replica.h"
#include "test_window_run.h"

#include "panel/panel.h"
#include "window/main_window.h"
#include "window/moon_picture.h"

#include <memory_surface.h>

#include "x11/child_process.h"
#include "x11/wait_until.h"
#include "x11/x_probe.h"
#include "x11/xvfb_server.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* ZONE = "UTC0";
constexpr int PICTURE_CONTROL = window_test::PICTURE_CHILD;

struct scale_case {
    const char* name;
    int screen_width, screen_height;
    const char* resources;   // RESOURCE_MANAGER on the root window; null for none
    std::vector<std::string> env;
    int dpi;                            // the scale the program is to take
    const char* warning;                // its one line on standard error; empty for none
    const char* started_as = nullptr;   // the name of a link to the program it is started by
};

const scale_case CASES[] = {
    {"XftDpi96", 3840, 2160, "Xft.antialias:\t1\nXft.dpi:\t96\n", {}, 96, ""},
    {"XftDpi192", 3840, 2160, "Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n", {}, 192, ""},
    {"XftDpi144", 2560, 1440, "Xft.dpi:\t144\n", {}, 144, ""},
    {"VaridivDpiOverXftDpi", 2560, 1440, "Xft.dpi:\t192\n", {"VARIDIV_DPI=120"}, 120, ""},
    {"GdkScale", 3840, 2160, nullptr, {"GDK_SCALE=2"}, 192, ""},
    {"BadVaridivDpiFallsToXftDpi",
     2560,
     1440,
     "Xft.dpi:\t144\n",
     {"VARIDIV_DPI=2x"},
     144,
     "varidiv: VARIDIV_DPI \"2x\" is not a whole number from 48 to 480; ignored\n"},
    {"BadGdkScaleFallsTo96",
     1280,
     1024,
     nullptr,
     {"GDK_SCALE=1.5"},
     96,
     "varidiv: GDK_SCALE \"1.5\" is not a whole number from 1 to 5; ignored\n"},
    // The program's variable is VARIDIV_DPI however it is started.
    {"VaridivDpiThroughALinkNamedMoon", 3840, 2160, nullptr, {"VARIDIV_DPI=192"}, 192, "", "moon"},
    {"VaridivDpiUnderAVersionedName",
     2560,
     1440,
     "Xft.dpi:\t192\n",
     {"VARIDIV_DPI=144"},
     144,
     "",
     "varidiv-0.2"},
};

class X11ProgramAtScale : public ::testing::TestWithParam<scale_case> {
protected:
    void SetUp() override
    {
        const scale_case& c = GetParam();
        ASSERT_TRUE(server.start(c.screen_width, c.screen_height));
        ASSERT_TRUE(probe.open(server.display()));
        if (c.resources) {
            // As a desktop sets it: the resource database's text on the root window.
            XChangeProperty(probe.display(), probe.root(), XA_RESOURCE_MANAGER, XA_STRING, 8,
                            PropModeReplace, reinterpret_cast<const unsigned char*>(c.resources),
                            int(std::strlen(c.resources)));
            probe.sync();
        }
    }

    void TearDown() override
    {
        program.kill_now();
        probe.close();
        server.stop();
        if (!link_dir.empty()) {
            unlink((link_dir + "/" + GetParam().started_as).c_str());
            rmdir(link_dir.c_str());
        }
    }

    bool launch()
    {
        started = real_now();
        std::vector<std::string> env = {"DISPLAY=" + server.display(), "TZ=" + std::string(ZONE),
                                        "WAYLAND_DISPLAY", "VARIDIV_DPI", "GDK_SCALE"};
        for (const std::string& e : GetParam().env) env.push_back(e);
        std::string binary = VARIDIV_BINARY;
        if (GetParam().started_as) {
            char dir[] = "/tmp/varidiv-link-XXXXXX";
            if (!mkdtemp(dir)) return false;
            link_dir = dir;
            binary = link_dir + "/" + GetParam().started_as;
            if (symlink(VARIDIV_BINARY, binary.c_str()) != 0) return false;
        }
        if (!program.start({binary}, env)) return false;
        return wait_until([&] { return (main = probe.find("Varidiv", "Varidiv")) != 0; },
                          START_TIMEOUT_MS);
    }

    xvfb_server server;
    x_probe probe;
    child_process program;
    Window main = 0;
    std::time_t started = 0;
    std::string link_dir;   // where the link that it is started by lies; empty for none
};

TEST_P(X11ProgramAtScale, TheWindowIsDrawnAtTheChosenDpi)
{
    const scale_case& c = GetParam();
    ASSERT_TRUE(launch()) << program.error_output();
    const replica r = run_headless(ZONE, started, c.dpi, c.screen_width, c.screen_height);
    ASSERT_EQ(r.controls.size(), window_test::MAIN_WINDOW_CHILDREN);

    const window_geometry g = probe.geometry(main);
    EXPECT_EQ(g.width, r.width);
    EXPECT_EQ(g.height, r.height);

    // The picture: draw_moon's for the square of this dpi, at the phase of the program's last
    // full refresh (at its start, or at a minute that began while the test ran).
    const int side = MulDiv(100, c.dpi, 96);
    const RECT picture = r.controls[PICTURE_CONTROL];
    ASSERT_EQ(picture.right - picture.left, side);
    ASSERT_EQ(picture.bottom - picture.top, side);
    std::vector<std::vector<std::uint32_t>> pictures;
    auto add_picture = [&](std::time_t t) {
        std::vector<std::uint32_t> p = picture_at(t, side);
        if (std::find(pictures.begin(), pictures.end(), p) == pictures.end()) pictures.push_back(p);
    };
    std::vector<std::uint32_t> shown;
    ASSERT_TRUE(wait_until(
        [&] {
            shown = probe.pixels(main, 0, 0, r.width, r.height);
            if (shown.size() != r.pixels.size()) return false;
            add_picture(started);
            add_picture(real_now());
            const std::vector<std::uint32_t> on_screen = crop(shown, r.width, picture);
            for (const std::vector<std::uint32_t>& p : pictures)
                if (disc_matches(p, on_screen)) return true;
            return false;
        },
        EVENT_TIMEOUT_MS))
        << "the picture on the screen is draw_moon's for " << side << " x " << side;

    // Everything but the values, which move with the clock, and the picture is as the headless
    // program paints it at this dpi: the labels in the font of that size among them.
    int differing = 0;
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
            if (!in_a_value_or_picture(r, x, y) &&
                shown[std::size_t(y * r.width + x)] != r.pixels[std::size_t(y * r.width + x)])
                ++differing;
    EXPECT_EQ(differing, 0);
    // A label's line is the font's height at this dpi.
    EXPECT_EQ(r.controls[0].bottom - r.controls[0].top, r.text_height);

    // At twice 96 dpi the window is about twice as wide and as high as at 96, and its text is
    // drawn at that size: a label's pixels are the font's at the larger size, with shades of grey
    // at the strokes' edges, not the 96 dpi glyphs' pixels each made 2 x 2.
    if (c.dpi == 2 * 96) {
        const replica at96 = run_headless(ZONE, started, 96, c.screen_width, c.screen_height);
        for (double ratio : {double(g.width) / at96.width, double(g.height) / at96.height}) {
            EXPECT_GT(ratio, 1.85);
            EXPECT_LT(ratio, 2.15);
        }
        const RECT small = at96.controls[0], large = r.controls[0];
        int not_doubled = 0;
        for (int y = 0; y < 2 * (small.bottom - small.top); ++y)
            for (int x = 0; x < 2 * (small.right - small.left); ++x) {
                const std::uint32_t big =
                    shown[std::size_t((large.top + y) * r.width + large.left + x)];
                const std::uint32_t doubled =
                    at96.pixels[std::size_t((small.top + y / 2) * at96.width + small.left + x / 2)];
                not_doubled += big != doubled;
            }
        EXPECT_GT(not_doubled, 100) << "the label is the 96 dpi text enlarged";
    }

    program.kill_now();
    EXPECT_EQ(program.error_output(), c.warning);
}

std::string case_name(const ::testing::TestParamInfo<scale_case>& case_info)
{
    return case_info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Sources, X11ProgramAtScale, ::testing::ValuesIn(CASES), case_name);

}   // namespace
