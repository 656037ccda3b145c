// SPDX-License-Identifier: MIT
// The X11 host's XEmbed tray icon under Xvfb, against a tray manager of the tests' own: it docks
// (in the manager's ARGB visual where offered), shows the image of its size with the outside
// transparent over the panel, reports left and right clicks, shows its tooltip while the pointer
// is over it, and docks again with a manager that replaces one that died.
// GoogleTest first: X.h defines None, a name that GoogleTest uses.
#include <gtest/gtest.h>

#include "x11/tray_manager.h"
#include "x11/wait_until.h"
#include "x11/x_probe.h"
#include "x11/xvfb_server.h"
#include "x11_internal.h"
#include "x11_xembed_tray.h"

#include <cstdlib>
#include <vector>

namespace {

constexpr std::uint32_t LIT = 0xFFF0F0F0, OUTSIDE = 0x00000000;
constexpr std::uint32_t PANEL = 0x303030;

// A square image: a lit disc-like square in the middle, transparent around it.
std::vector<std::uint32_t> icon_pixels(int side)
{
    std::vector<std::uint32_t> p(std::size_t(side * side), OUTSIDE);
    for (int y = side / 4; y < side - side / 4; ++y)
        for (int x = side / 4; x < side - side / 4; ++x) p[std::size_t(y * side + x)] = LIT;
    return p;
}

class X11XembedTray : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.start(1280, 1024));
        setenv("DISPLAY", server.display().c_str(), 1);
        ASSERT_TRUE(probe.open(server.display()));
        c = x11_connect();
        ASSERT_NE(c, nullptr);
        for (int side : {16, 24, 32}) pixels.push_back(icon_pixels(side));
        for (std::size_t k = 0; k < pixels.size(); ++k)
            images.push_back(host_icon_image{k == 0 ? 16 : k == 1 ? 24 : 32, pixels[k].data()});
    }
    void TearDown() override
    {
        if (c) xembed_remove(c);
        tray.stop();
        probe.close();
    }

    // Turns the manager and the host's side of the connection, collecting the host events.
    bool turn_until(const std::function<bool()>& condition)
    {
        return wait_until(
            [&] {
                tray.process();
                while (XPending(c->display)) {
                    XEvent e;
                    XNextEvent(c->display, &e);
                    host_event out;
                    bool made = false;
                    if (xembed_take_event(c, &e, &out, &made) && made) events.push_back(out);
                }
                return condition();
            },
            EVENT_TIMEOUT_MS);
    }

    // A viewable override-redirect window other than the tray's panel: the tooltip.
    bool tooltip_shown()
    {
        for (Window w : probe.windows()) {
            if (w == tray.panel()) continue;
            window_geometry g = probe.geometry(w);
            if (g.viewable && g.override_redirect) return true;
        }
        return false;
    }

    void show()
    {
        host_status_icon icon{images.data(), int(images.size()), "Varidiv",
                              "Waxing gibbous, 88% visible\nAge 11d"};
        xembed_show(c, icon);
    }

    xvfb_server server;
    x_probe probe;
    tray_manager tray;
    x11_connection* c = nullptr;
    std::vector<std::vector<std::uint32_t>> pixels;
    std::vector<host_icon_image> images;
    std::vector<host_event> events;
};

TEST_P(X11XembedTray, DocksShowsItsImageAndReportsClicks)
{
    EXPECT_FALSE(xembed_tray_present(c));
    ASSERT_TRUE(tray.start(server.display(), GetParam()));
    ASSERT_TRUE(xembed_tray_present(c));
    show();
    ASSERT_TRUE(turn_until([&] { return tray.docked().size() == 1; }));
    const Window icon = tray.docked()[0];
    // The 24-pixel image in the 24-pixel slot: lit in the middle, the panel showing around it.
    std::vector<std::uint32_t> shown;
    ASSERT_TRUE(turn_until([&] {
        shown = probe.pixels(tray.panel(), 0, 0, tray.side(), tray.side());
        return shown.size() == std::size_t(tray.side() * tray.side()) &&
            shown[12 * 24 + 12] != PANEL;
    }));
    EXPECT_EQ(shown[12 * 24 + 12], LIT & 0xFFFFFF);
    // Outside the disc the panel shows through (with an ARGB visual only a compositor would
    // show it: without one the server draws the transparent corner black).
    if (!GetParam()) {
        EXPECT_EQ(shown[0], PANEL);
    }
    probe.click(tray.icon_x(0) + 12, tray.icon_y() + 12, 1);
    probe.click(tray.icon_x(0) + 12, tray.icon_y() + 12, 3);
    ASSERT_TRUE(turn_until([&] { return events.size() >= 2; }));
    EXPECT_EQ(events[0].type, HOST_STATUS_SELECT);
    EXPECT_EQ(events[0].x, tray.icon_x(0) + 12);
    EXPECT_EQ(events[1].type, HOST_STATUS_MENU);
    EXPECT_NE(icon, Window(0));
}

TEST_P(X11XembedTray, ShowsItsTooltipOnHoverAndDocksAgainWhenTheTrayRestarts)
{
    ASSERT_TRUE(tray.start(server.display(), GetParam()));
    show();
    ASSERT_TRUE(turn_until([&] { return tray.docked().size() == 1; }));
    probe.move_pointer(tray.icon_x(0) + 10, tray.icon_y() + 10);
    EXPECT_TRUE(turn_until([&] { return tooltip_shown(); }));
    probe.move_pointer(600, 600);
    EXPECT_TRUE(turn_until([&] { return !tooltip_shown(); }));
    // The tray dies; the host goes on; a new one comes and the icon docks with it.
    tray.stop();
    // The icon, which the server gives back to the root window, is not left there for all to see.
    EXPECT_TRUE(turn_until([&] {
        for (Window w : probe.windows())
            if (probe.geometry(w).viewable) return false;
        return true;
    }));
    ASSERT_TRUE(tray.start(server.display(), GetParam()));
    EXPECT_TRUE(turn_until([&] { return tray.docked().size() == 1; }));
}

INSTANTIATE_TEST_SUITE_P(Visuals, X11XembedTray, ::testing::Values(false, true),
                         [](const auto& test) { return test.param ? "Argb" : "Default"; });

}   // namespace
