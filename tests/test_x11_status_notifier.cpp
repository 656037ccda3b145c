// SPDX-License-Identifier: MIT
// The X11 host's status icon and notices on a private session bus (dbus-daemon started by the
// test), against a StatusNotifierWatcher, a dbusmenu reader and a notification server of the
// tests' own: the item registers and shows its images, tooltip and menu; Activate, ContextMenu and
// a menu click come back as host events; it registers again with a watcher that restarts; a notice
// arrives with its "default" action, whose invocation is the click; and bad input from the bus
// (a watcher that vanishes or answers wrongly, a malformed reply, a flood of calls, a stranger's
// signal) leaves the host working.
#include <gtest/gtest.h>

#include "dbus/panel_peers.h"
#include "dbus/session_bus.h"
#include "status_bus.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int WAIT_MS = 10000;
constexpr int SIDES[] = {16, 22, 32, 64};

std::vector<std::uint32_t> square(int side, std::uint32_t first)
{
    std::vector<std::uint32_t> p(std::size_t(side * side));
    for (std::size_t i = 0; i < p.size(); ++i) p[i] = first + std::uint32_t(i);
    return p;
}

class X11StatusNotifier : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bus.start());
        setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);
        for (int side : SIDES) pixels.push_back(square(side, 0xFF000000u + std::uint32_t(side)));
        for (std::size_t k = 0; k < pixels.size(); ++k)
            images.push_back(host_icon_image{SIDES[k], pixels[k].data()});
    }
    void TearDown() override
    {
        host_status_icon_remove();
        status_bus_reset();
        watcher.close();
        server.close();
        bus.stop();
    }

    // The host's side of the bus, turned as its wait turns it.
    static void host_turn() { status_bus_process(); }

    void show(const char* tooltip)
    {
        host_status_icon icon{images.data(), int(images.size()), "Varidiv", tooltip};
        host_status_icon_show(icon);
        host_menu_item menu[] = {{"Show window", 201, true},
                                 {"About", 202, true},
                                 {nullptr, 0, true},
                                 {"Quit", 203, true}};
        host_status_icon_menu(menu, 4);
    }

    std::vector<host_event> events()
    {
        std::vector<host_event> out;
        host_event e;
        while (status_take_event(&e)) out.push_back(e);
        return out;
    }

    session_bus bus;
    status_watcher watcher;
    notification_server server;
    std::vector<std::vector<std::uint32_t>> pixels;
    std::vector<host_icon_image> images;
};

TEST_F(X11StatusNotifier, NoWatcherNoStatusArea)
{
    EXPECT_FALSE(host_status_area());
}

TEST_F(X11StatusNotifier, RegistersWithItsImagesTooltipPropertiesAndMenu)
{
    ASSERT_TRUE(watcher.start(bus.address(), host_turn));
    ASSERT_TRUE(host_status_area());
    show("Waxing gibbous, 88% visible\nAge 11d, 9h, 2m");
    ASSERT_TRUE(watcher.pump_until([&] { return !watcher.registered().empty(); }, WAIT_MS));
    EXPECT_EQ(watcher.item_string("Category"), "ApplicationStatus");
    EXPECT_EQ(watcher.item_string("Status"), "Active");
    EXPECT_EQ(watcher.item_string("Title"), "Varidiv");
    EXPECT_EQ(watcher.item_menu_path(), "/MenuBar");
    const std::vector<pixmap> shown = watcher.item_pixmaps();
    ASSERT_EQ(shown.size(), 4u);
    for (std::size_t k = 0; k < shown.size(); ++k) {
        const int side = images[k].size;
        EXPECT_EQ(shown[k].width, side);
        EXPECT_EQ(shown[k].height, side);
        ASSERT_EQ(shown[k].argb.size(), std::size_t(side * side * 4));
        // ARGB in network order: the first pixel's alpha, red, green, blue.
        const std::uint32_t p = pixels[k][0];
        EXPECT_EQ(shown[k].argb[0], p >> 24);
        EXPECT_EQ(shown[k].argb[1], (p >> 16) & 0xFF);
        EXPECT_EQ(shown[k].argb[2], (p >> 8) & 0xFF);
        EXPECT_EQ(shown[k].argb[3], p & 0xFF);
    }
    std::string title, description;
    ASSERT_TRUE(watcher.item_tooltip(&title, &description));
    EXPECT_EQ(title, "Waxing gibbous, 88% visible");
    EXPECT_EQ(description, "Age 11d, 9h, 2m");
    const std::vector<menu_entry_seen> menu = watcher.menu_layout();
    ASSERT_EQ(menu.size(), 4u);
    EXPECT_EQ(menu[0].label, "Show window");
    EXPECT_EQ(menu[1].label, "About");
    EXPECT_EQ(menu[2].type, "separator");
    EXPECT_EQ(menu[3].label, "Quit");
}

TEST_F(X11StatusNotifier, ActivateContextMenuAndAMenuClickComeBackAsHostEvents)
{
    ASSERT_TRUE(watcher.start(bus.address(), host_turn));
    show("tip");
    ASSERT_TRUE(watcher.pump_until([&] { return !watcher.registered().empty(); }, WAIT_MS));
    EXPECT_TRUE(watcher.call_item("Activate", 1200, 10));
    EXPECT_TRUE(watcher.call_item("ContextMenu", 1210, 12));
    const std::vector<menu_entry_seen> menu = watcher.menu_layout();
    ASSERT_EQ(menu.size(), 4u);
    EXPECT_TRUE(watcher.click_menu(menu[3].id));
    EXPECT_FALSE(watcher.click_menu(99));   // no such item: an error, nothing else
    const std::vector<host_event> seen = events();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].type, HOST_STATUS_SELECT);
    EXPECT_EQ(seen[0].x, 1200);
    EXPECT_EQ(seen[1].type, HOST_STATUS_MENU);
    EXPECT_EQ(seen[1].y, 12);
    EXPECT_EQ(seen[2].type, HOST_STATUS_COMMAND);
    EXPECT_EQ(seen[2].command, 203u);
}

TEST_F(X11StatusNotifier, RegistersAgainWhenTheWatcherRestartsAndSurvivesBadWatchers)
{
    ASSERT_TRUE(watcher.start(bus.address(), host_turn, status_watcher::ANSWER_MALFORMED));
    show("tip");
    ASSERT_TRUE(watcher.pump_until([&] { return !watcher.registered().empty(); }, WAIT_MS));
    // It vanishes; one that refuses comes; it vanishes too; a good one comes.
    watcher.close();
    status_watcher refusing;
    ASSERT_TRUE(refusing.start(bus.address(), host_turn, status_watcher::ANSWER_ERROR));
    ASSERT_TRUE(refusing.pump_until([&] { return !refusing.registered().empty(); }, WAIT_MS));
    refusing.close();
    ASSERT_TRUE(watcher.start(bus.address(), host_turn));
    ASSERT_TRUE(watcher.pump_until([&] { return !watcher.registered().empty(); }, WAIT_MS));
    EXPECT_EQ(watcher.item_string("Title"), "Varidiv");
    EXPECT_EQ(watcher.menu_layout().size(), 4u);
}

TEST_F(X11StatusNotifier, AFloodOfCallsIsTakenInTurnsAndTheItemStillAnswers)
{
    ASSERT_TRUE(watcher.start(bus.address(), host_turn));
    show("tip");
    ASSERT_TRUE(watcher.pump_until([&] { return !watcher.registered().empty(); }, WAIT_MS));
    const std::string name = watcher.registered().back();
    constexpr int FLOOD = 5000;
    for (int i = 0; i < FLOOD; ++i) {
        sd_bus_message* m = nullptr;
        ASSERT_GE(sd_bus_message_new_method_call(watcher.bus(), &m, name.c_str(),
                                                 "/StatusNotifierItem",
                                                 "org.kde.StatusNotifierItem", "Activate"),
                  0);
        sd_bus_message_append(m, "ii", i, i);
        sd_bus_message_set_expect_reply(m, 0);
        sd_bus_send(watcher.bus(), m, nullptr);
        sd_bus_message_unref(m);
    }
    sd_bus_flush(watcher.bus());
    // Each turn of the host takes a bounded share, and says that more is waiting.
    int turns = 0;
    bool more = false;
    watcher.pump_until(
        [&] {
            ++turns;
            more = more || status_bus_deadline_ms() == 0;
            return events().size() > 0 && status_bus_deadline_ms() != 0 && turns > 10;
        },
        WAIT_MS);
    EXPECT_TRUE(more);
    EXPECT_LE(events().size(), 16u);   // the layer is not buried in clicks
    EXPECT_EQ(watcher.item_string("Title"), "Varidiv");
}

TEST_F(X11StatusNotifier, ANoticeArrivesAndItsDefaultActionIsTheClick)
{
    EXPECT_FALSE(host_send_notice(host_notice{"Varidiv", "Full moon today at 21:14",
                                              "The moon is 99% visible now.", nullptr, 0}));
    ASSERT_TRUE(server.start(bus.address(), host_turn));
    ASSERT_TRUE(host_send_notice(host_notice{"Varidiv", "Full moon today at 21:14",
                                             "The moon is 99% visible now.", images.data(),
                                             int(images.size())}));
    ASSERT_TRUE(server.pump_until([&] { return !server.notices().empty(); }, WAIT_MS));
    const notice_seen& n = server.notices()[0];
    EXPECT_EQ(n.app_name, "Varidiv");
    EXPECT_EQ(n.summary, "Full moon today at 21:14");
    EXPECT_EQ(n.body, "The moon is 99% visible now.");
    EXPECT_EQ(n.actions, (std::vector<std::string>{"default", "Show"}));
    EXPECT_EQ(n.image_width, 64);
    // The reply must have reached the host before the click is known to be its own.
    server.pump_until([] { return false; }, 200);
    // A stranger's ActionInvoked is not the server's: nothing.
    notification_server stranger;
    ASSERT_TRUE(stranger.open(bus.address(), host_turn));
    stranger.invoke(n.id, "default");
    stranger.pump_until([] { return false; }, 200);
    EXPECT_TRUE(events().empty());
    // Another action, or another notice's id, is nothing either; the server's default is the click.
    server.invoke(n.id, "other");
    server.invoke(n.id + 7, "default");
    server.invoke(n.id, "default");
    std::vector<host_event> seen;
    server.pump_until(
        [&] {
            for (const host_event& e : events()) seen.push_back(e);
            return !seen.empty();
        },
        WAIT_MS);
    server.pump_until([] { return false; }, 200);
    for (const host_event& e : events()) seen.push_back(e);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].type, HOST_NOTICE_CLICKED);
}

TEST_F(X11StatusNotifier, AMalformedNotifyReplyLeavesTheHostWorking)
{
    ASSERT_TRUE(server.start(bus.address(), host_turn, true));
    ASSERT_TRUE(host_send_notice(host_notice{"Varidiv", "s", "b", nullptr, 0}));
    ASSERT_TRUE(server.pump_until([&] { return !server.notices().empty(); }, WAIT_MS));
    server.pump_until([] { return false; }, 200);
    server.invoke(1, "default");
    server.pump_until([] { return false; }, 200);
    EXPECT_TRUE(events().empty());
    // And the next notice goes as well.
    EXPECT_TRUE(host_send_notice(host_notice{"Varidiv", "s2", "b2", nullptr, 0}));
    EXPECT_TRUE(server.pump_until([&] { return server.notices().size() == 2; }, WAIT_MS));
}

}   // namespace
