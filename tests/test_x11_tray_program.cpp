// SPDX-License-Identifier: MIT
// The real `varidiv --tray` in a real X server (Xvfb) with a private session bus, as a user's
// desktop has it: with a StatusNotifierWatcher of the tests' own, an item registers whose images
// show the present moon and whose tooltip names the phase and the percentage; Activate shows and
// hides the window and the menu's Quit ends the program. With only an XEmbed tray manager the icon
// docks and a click shows the window; with neither, the window shows as without --tray. A watcher
// that vanishes, a flood of calls and a tray manager that dies leave the program running and its
// window working. The session bus's library is loaded only by --tray; where it cannot be loaded,
// the icon falls back as where there is no session bus.
// GoogleTest first: X.h defines None, a name that GoogleTest uses.
#include <gtest/gtest.h>

#include "dbus/panel_peers.h"
#include "dbus/session_bus.h"
#include "panel/panel.h"
#include "panel/phase_name.h"
#include "window/tray_icon_pixels.h"
#include "x11/child_process.h"
#include "x11/tray_manager.h"
#include "x11/wait_until.h"
#include "x11/x_probe.h"
#include "x11/xvfb_server.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class X11TrayProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("TZ", "UTC0", 1);
        tzset();
        ASSERT_TRUE(server.start(1280, 1024));
        ASSERT_TRUE(probe.open(server.display()));
        ASSERT_TRUE(bus.start());
        state = std::filesystem::temp_directory_path() /
            ("varidiv-tray-program-" + std::to_string(getpid()));
    }
    void TearDown() override
    {
        program.kill_now();
        watcher.close();
        tray.stop();
        probe.close();
        bus.stop();
        server.stop();
        std::error_code ignored;
        std::filesystem::remove_all(state, ignored);
    }

    bool launch(std::vector<std::string> arguments = {"--tray"},
                const std::vector<std::string>& more_environment = {})
    {
        arguments.insert(arguments.begin(), VARIDIV_BINARY);
        std::vector<std::string> environment = {
            "DISPLAY=" + server.display(), "TZ=UTC0", "WAYLAND_DISPLAY",
            "DBUS_SESSION_BUS_ADDRESS=" + bus.address(), "XDG_STATE_HOME=" + state.string()};
        environment.insert(environment.end(), more_environment.begin(), more_environment.end());
        return program.start(arguments, environment);
    }

    // Whether the running program has the session bus's library (libsystemd) loaded.
    bool bus_library_loaded()
    {
        std::ifstream maps("/proc/" + std::to_string(program.pid()) + "/maps");
        std::string line;
        while (std::getline(maps, line))
            if (line.find("/libsystemd.so") != std::string::npos) return true;
        return false;
    }

    Window window() { return probe.find("Varidiv", "Varidiv"); }

    // Turns the tests' own peers until condition holds.
    bool turn_until(const std::function<bool()>& condition, int timeout_ms = EVENT_TIMEOUT_MS)
    {
        return wait_until(
            [&] {
                watcher.process();
                tray.process();
                return condition();
            },
            timeout_ms);
    }

    bool registered()
    {
        return turn_until([&] { return !watcher.registered().empty(); }, START_TIMEOUT_MS);
    }

    xvfb_server server;
    x_probe probe;
    session_bus bus;
    status_watcher watcher;
    tray_manager tray;
    child_process program;
    std::filesystem::path state;
};

TEST_F(X11TrayProgram, RegistersAnItemShowingTheMoonAndActivateShowsTheWindow)
{
    ASSERT_TRUE(watcher.start(bus.address()));
    const std::time_t started = std::time(nullptr);
    ASSERT_TRUE(launch());
    ASSERT_TRUE(registered()) << program.error_output();
    EXPECT_EQ(window(), Window(0));   // no window at start

    const std::vector<pixmap> images = watcher.item_pixmaps();
    for (int side : {16, 22, 32, 64})
        EXPECT_NE(
            std::find_if(images.begin(), images.end(),
                         [&](const pixmap& p) { return p.width == side && p.height == side; }),
            images.end())
            << side;
    // The 64-pixel image is the moon of the present phase (of this minute or the one before).
    auto matches_phase_at = [&](std::time_t t) {
        refresh_panel(t);
        std::vector<std::uint32_t> expected(64 * 64);
        draw_tray_icon(64, phase_fraction, expected.data());
        for (const pixmap& p : images) {
            if (p.width != 64) continue;
            for (std::size_t i = 0; i < expected.size(); ++i) {
                std::uint32_t argb = std::uint32_t(p.argb[4 * i]) << 24 |
                    std::uint32_t(p.argb[4 * i + 1]) << 16 | std::uint32_t(p.argb[4 * i + 2]) << 8 |
                    p.argb[4 * i + 3];
                if (argb != expected[i]) return false;
            }
            return true;
        }
        return false;
    };
    EXPECT_TRUE(matches_phase_at(started) || matches_phase_at(started - 60) ||
                matches_phase_at(std::time(nullptr)));

    std::string title, description;
    ASSERT_TRUE(watcher.item_tooltip(&title, &description));
    refresh_panel(std::time(nullptr));
    const char* phase = phase_title(phase_name_at(std::time(nullptr), phase_times));
    EXPECT_EQ(title.rfind(phase, 0), 0u) << title;
    EXPECT_NE(title.find("% visible"), std::string::npos) << title;
    EXPECT_EQ(watcher.item_string("Category"), "ApplicationStatus");

    EXPECT_TRUE(watcher.call_item("Activate", 1200, 10));
    EXPECT_TRUE(turn_until([&] { return window() != 0; }));
    EXPECT_TRUE(watcher.call_item("Activate", 1200, 10));
    EXPECT_TRUE(turn_until([&] { return window() == 0; }));

    const std::vector<menu_entry_seen> menu = watcher.menu_layout();
    ASSERT_EQ(menu.size(), 4u);
    EXPECT_EQ(menu[0].label, "Show window");
    EXPECT_EQ(menu[3].label, "Quit");
    EXPECT_TRUE(watcher.click_menu(menu[0].id));
    EXPECT_TRUE(turn_until([&] { return window() != 0; }));
    EXPECT_TRUE(watcher.click_menu(menu[3].id));
    ASSERT_TRUE(program.wait_exit(EVENT_TIMEOUT_MS));
    EXPECT_EQ(program.exit_status(), 0) << program.error_output();
}

TEST_F(X11TrayProgram, AVanishedWatcherAndAFloodOfCallsLeaveItRunning)
{
    ASSERT_TRUE(watcher.start(bus.address()));
    ASSERT_TRUE(launch());
    ASSERT_TRUE(registered()) << program.error_output();
    watcher.close();
    ASSERT_TRUE(watcher.start(bus.address()));
    ASSERT_TRUE(registered()) << program.error_output();
    const std::string name = watcher.registered().back();
    for (int i = 0; i < 4000; ++i) {
        sd_bus_message* m = nullptr;
        ASSERT_GE(sd_bus_message_new_method_call(watcher.bus(), &m, name.c_str(),
                                                 "/StatusNotifierItem",
                                                 "org.kde.StatusNotifierItem", "ContextMenu"),
                  0);
        sd_bus_message_append(m, "ii", 10, 10);
        sd_bus_message_set_expect_reply(m, 0);
        sd_bus_send(watcher.bus(), m, nullptr);
        sd_bus_message_unref(m);
    }
    sd_bus_flush(watcher.bus());
    // Still answering, and its window still works.
    EXPECT_EQ(watcher.item_string("Title"), "Varidiv");
    EXPECT_TRUE(watcher.call_item("Activate", 0, 0));
    EXPECT_TRUE(turn_until([&] { return window() != 0; }));
    probe.send_delete_window(window());   // closing hides it
    EXPECT_TRUE(turn_until([&] { return window() == 0; }));
    EXPECT_TRUE(program.running());
    EXPECT_FALSE(program.wait_exit(100));
}

TEST_F(X11TrayProgram, WithOnlyATrayManagerItDocksAndAClickShowsTheWindow)
{
    ASSERT_TRUE(tray.start(server.display(), true));
    ASSERT_TRUE(launch());
    ASSERT_TRUE(turn_until([&] { return tray.docked().size() == 1; }, START_TIMEOUT_MS))
        << program.error_output();
    EXPECT_EQ(window(), Window(0));
    probe.click(tray.icon_x(0) + tray.side() / 2, tray.icon_y() + tray.side() / 2, 1);
    EXPECT_TRUE(turn_until([&] { return window() != 0; }));
    // The tray dies and another comes: the icon docks with it, and the program goes on.
    tray.stop();
    ASSERT_TRUE(tray.start(server.display(), false));
    EXPECT_TRUE(turn_until([&] { return tray.docked().size() == 1; })) << program.error_output();
    EXPECT_TRUE(program.running());
    EXPECT_FALSE(program.wait_exit(100));
    EXPECT_NE(window(), Window(0));
}

TEST_F(X11TrayProgram, WithNeitherTheWindowShowsAsWithoutTheOption)
{
    ASSERT_TRUE(launch());
    EXPECT_TRUE(turn_until([&] { return window() != 0; }, START_TIMEOUT_MS))
        << program.error_output();
}

TEST_F(X11TrayProgram, OnlyTheOptionLoadsTheSessionBusLibrary)
{
    ASSERT_TRUE(watcher.start(bus.address()));
    ASSERT_TRUE(launch({}));
    ASSERT_TRUE(turn_until([&] { return window() != 0; }, START_TIMEOUT_MS))
        << program.error_output();
    EXPECT_FALSE(bus_library_loaded());
    EXPECT_TRUE(watcher.registered().empty());
    program.kill_now();
    ASSERT_TRUE(launch());
    ASSERT_TRUE(registered()) << program.error_output();
    EXPECT_TRUE(bus_library_loaded());
}

TEST_F(X11TrayProgram, WithoutALoadableBusLibraryItDocksInTheTrayManager)
{
    // A libsystemd.so.0 that is no library, found before the system's.
    const std::filesystem::path broken = state / "broken-library";
    std::filesystem::create_directories(broken);
    std::ofstream(broken / "libsystemd.so.0") << "not a library\n";
    ASSERT_TRUE(watcher.start(bus.address()));
    ASSERT_TRUE(tray.start(server.display(), true));
    ASSERT_TRUE(launch({"--tray"}, {"LD_LIBRARY_PATH=" + broken.string()}));
    ASSERT_TRUE(turn_until([&] { return tray.docked().size() == 1; }, START_TIMEOUT_MS))
        << program.error_output();
    EXPECT_TRUE(watcher.registered().empty());
    EXPECT_NE(program.error_output().find("cannot load libsystemd.so.0"), std::string::npos)
        << program.error_output();
    // The docked icon works as where no watcher is: a click shows the window.
    probe.click(tray.icon_x(0) + tray.side() / 2, tray.icon_y() + tray.side() / 2, 1);
    EXPECT_TRUE(turn_until([&] { return window() != 0; }));
    EXPECT_TRUE(program.running());
}

TEST_F(X11TrayProgram, HelpVersionAndAnUnknownOption)
{
    ASSERT_TRUE(launch({"--version"}));
    ASSERT_TRUE(program.wait_exit(START_TIMEOUT_MS));
    EXPECT_EQ(program.exit_status(), 0);
    ASSERT_TRUE(launch({"--bogus"}));
    ASSERT_TRUE(program.wait_exit(START_TIMEOUT_MS));
    EXPECT_EQ(program.exit_status(), 2);
    EXPECT_NE(program.error_output().find("unknown option '--bogus'"), std::string::npos)
        << program.error_output();
}

}   // namespace
