// SPDX-License-Identifier: MIT
// The system menu and the About box, run from WinMain in the headless host: the menu begins with
// "About Varidiv" and a separator before the system's own items; choosing it shows the box with
// caption "About" and its six lines while the panel goes on ticking behind it; other system
// commands show nothing and go to the system as usual.
#include "test_window_run.h"

#include <filesystem>
#include <sstream>

#include "panel/panel.h"
#include "window/about_text.h"

namespace {

using namespace window_test;

constexpr const char* MESSAGE_BOX_CLASS = "#32770";

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::stringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    return lines;
}

std::vector<headless::window_info> message_boxes()
{
    std::vector<headless::window_info> out;
    for (const headless::window_info& w : headless::windows()) {
        if (w.class_name == MESSAGE_BOX_CLASS) {
            out.push_back(w);
        }
    }
    return out;
}

std::string local_time_shown()
{
    const std::vector<headless::window_info> controls = children_of(main_window());
    return controls.size() == MAIN_WINDOW_CHILDREN ? controls[value_child(SLOT_LOCAL_TIME)].text
                                                   : std::string();
}

using WindowSystemMenu = WindowTest;

TEST_F(WindowSystemMenu, BeginsWithTheAboutItemAndASeparatorBeforeTheSystemsItems)
{
    start_fresh(ZONE_UTC, utc(2024, 3, 21, 12, 0, 37));
    std::vector<headless::menu_item_info> items, system_items;
    headless::at(after_tick(0), [&] {
        items = headless::system_menu_items(main_window());
        // The system's own menu, as a window of the same style has it.
        WNDCLASSA plain = {};
        plain.lpfnWndProc = DefWindowProcA;
        plain.lpszClassName = "plain";
        RegisterClassA(&plain);
        HWND other = CreateWindowExA(0, "plain", "plain", MAIN_WINDOW_STYLE, 0, 0, 200, 100,
                                     nullptr, nullptr, test_instance(), nullptr);
        system_items = headless::system_menu_items(other);
        DestroyWindow(other);
    });
    headless::stop_at(after_tick(0) + 100);
    ASSERT_EQ(run_program(), 0);

    ASSERT_FALSE(system_items.empty());
    ASSERT_EQ(items.size(), system_items.size() + 2);
    EXPECT_EQ(items[0].text, "About Varidiv");
    EXPECT_EQ(items[0].mnemonic, 'A') << "no system item has it";
    EXPECT_EQ(items[0].id, 100u);
    EXPECT_FALSE(items[0].separator);
    EXPECT_FALSE(items[0].grayed);
    EXPECT_TRUE(items[1].separator);
    for (std::size_t i = 0; i < system_items.size(); ++i) {
        EXPECT_EQ(items[i + 2].text, system_items[i].text);
        EXPECT_EQ(items[i + 2].id, system_items[i].id);
        EXPECT_NE(items[i + 2].mnemonic, 'A');
    }
}

// Alt+Space, then A: the About box, as a click on the item shows it.
TEST_F(WindowSystemMenu, AltSpaceThenAShowsTheAboutBox)
{
    start_fresh(ZONE_UTC, utc(2024, 3, 21, 12, 0, 37));
    std::vector<headless::window_info> boxes;
    headless::at(after_tick(1), [] { headless::press_key(main_window(), VK_SPACE, false, true); });
    headless::at(after_tick(1) + 100, [] { headless::press_key(nullptr, 'A'); });
    headless::at(after_tick(2), [&] {
        boxes = message_boxes();
        headless::press_key(nullptr, VK_RETURN);
    });
    headless::stop_at(after_tick(3));
    ASSERT_EQ(run_program(), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "About");
}

TEST_F(WindowSystemMenu, AboutShowsItsSixLinesWhileThePanelTicksBehind)
{
    // 12:00:37: the box is open from tick 1 to tick 40, across the refresh at 12:01:01.
    const std::time_t start = utc(2024, 3, 21, 12, 0, 37);
    start_fresh(ZONE_UTC, start);
    bool chosen = false;
    HWND main = nullptr;
    std::vector<headless::window_info> boxes_open;
    std::vector<headless::window_info> box_children;
    std::vector<std::string> ticking;   // the local time while the box is open
    std::time_t refreshed_behind = 0;
    std::vector<headless::window_info> boxes_after;
    std::string ticking_after;

    headless::at(after_tick(1), [&] { headless::open_system_menu(main_window()); });
    headless::at(after_tick(1) + 100,
                 [&] { chosen = headless::choose_menu_item("About Varidiv"); });
    headless::at(after_tick(1) + 200, [&] {
        main = main_window();
        boxes_open = message_boxes();
        if (!boxes_open.empty()) {
            box_children = children_of(boxes_open[0].handle);
        }
    });
    for (int k = 2; k <= 40; ++k) {
        headless::at(after_tick(k), [&] { ticking.push_back(local_time_shown()); });
    }
    headless::at(after_tick(40) + 100, [&] {
        refreshed_behind = panel_time;
        headless::press_key(nullptr, VK_RETURN);
    });
    headless::at(after_tick(41), [&] {
        boxes_after = message_boxes();
        ticking_after = local_time_shown();
    });
    headless::stop_at(after_tick(41) + 100);
    ASSERT_EQ(run_program(), 0);

    ASSERT_TRUE(chosen);
    ASSERT_EQ(boxes_open.size(), 1u);
    EXPECT_EQ(boxes_open[0].text, "About");
    EXPECT_EQ(boxes_open[0].owner, main);
    // The box's text is its one static control.
    std::string text;
    for (const headless::window_info& child : box_children) {
        if (child.class_name == "STATIC") {
            text = child.text;
        }
    }
    EXPECT_EQ(text, about_text());
    const std::vector<std::string> lines = lines_of(text);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], std::string("Varidiv ") + VARIDIV_VERSION);
    EXPECT_EQ(lines[1], "by the Varidiv authors");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "If more information than this is needed, find the rezirad.uve file or");
    EXPECT_EQ(lines[4], std::string("goto ") + VARIDIV_HOMEPAGE + ".");
    EXPECT_EQ(lines[5], "Enjoy");
    EXPECT_NE(text.back(), '\n');

    ASSERT_EQ(ticking.size(), 39u);
    for (std::size_t i = 0; i < ticking.size(); ++i) {
        EXPECT_EQ(ticking[i], local_stamp(start + std::time_t(i + 2), true));
    }
    EXPECT_EQ(refreshed_behind, utc(2024, 3, 21, 12, 1, 1));

    EXPECT_TRUE(boxes_after.empty());
    EXPECT_EQ(ticking_after, local_stamp(start + 41, true));
}

// A build run where it was built (the Makefile's own) names the README of its source tree, which
// is there before anything is installed; the installed builds name the installed README, which
// the package's checks find at the address that the installed program gives.
TEST(AboutAddress, ABuildRunInPlaceNamesTheReadmeOfItsSourceTree)
{
    if (!VARIDIV_ABOUT_SOURCE_README) {
        GTEST_SKIP() << "configured to name the installed README";
    }
    const std::string address = VARIDIV_HOMEPAGE;
    if (address.rfind("file://", 0) != 0) {
        GTEST_SKIP() << "configured with a homepage: " << address;
    }
    const std::filesystem::path file = address.substr(7);
    EXPECT_EQ(file, std::filesystem::path(VARIDIV_SOURCE_DIR) / "README.md");
    EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
}

// Compared whole: a number that masks to 100, or any other, is not the About item, and the
// system's handling of it shows nothing either.
TEST_F(WindowSystemMenu, OtherCommandsShowNothing)
{
    start_fresh(ZONE_UTC, utc(2024, 3, 21, 12, 0, 37));
    std::size_t windows_before = 0, windows_after = 0;
    bool box_seen = false;
    DWORD style_after = 0;
    headless::at(after_tick(1), [&] {
        windows_before = headless::windows().size();
        for (WPARAM command : {WPARAM(0), WPARAM(1), WPARAM(99), WPARAM(101), WPARAM(0x64 | 0x100),
                               WPARAM(0x10064), WPARAM(0x6F)}) {
            PostMessageA(main_window(), WM_SYSCOMMAND, command, 0);
        }
    });
    headless::at(after_tick(1) + 100, [&] {
        windows_after = headless::windows().size();
        box_seen = !message_boxes().empty() || headless::menu_open();
        style_after = headless::find_window(MAIN_CLASS_NAME).style;
    });
    headless::stop_at(after_tick(1) + 200);
    ASSERT_EQ(run_program(), 0);

    EXPECT_EQ(windows_after, windows_before);
    EXPECT_FALSE(box_seen);
    EXPECT_EQ(style_after, MAIN_WINDOW_STYLE | WS_VISIBLE);
}

// The system's own commands still work: minimise and restore, with the panel current whenever
// it can be seen (iconified, it does not tick; restored, it shows the time of the restore at once).
TEST_F(WindowSystemMenu, SystemCommandsGoToTheSystem)
{
    const std::time_t start = utc(2024, 3, 21, 12, 0, 37);
    start_fresh(ZONE_UTC, start);
    DWORD minimised_style = 0, restored_style = 0;
    std::string shown_on_restore;
    headless::at(after_tick(1),
                 [&] { PostMessageA(main_window(), WM_SYSCOMMAND, SC_MINIMIZE, 0); });
    headless::at(after_tick(3), [&] {
        minimised_style = headless::find_window(MAIN_CLASS_NAME).style;
        PostMessageA(main_window(), WM_SYSCOMMAND, SC_RESTORE, 0);
    });
    headless::at(after_tick(3) + 100, [&] { shown_on_restore = local_time_shown(); });
    headless::at(after_tick(4),
                 [&] { restored_style = headless::find_window(MAIN_CLASS_NAME).style; });
    headless::stop_at(after_tick(4) + 100);
    ASSERT_EQ(run_program(), 0);

    EXPECT_NE(minimised_style & WS_MINIMIZE, 0u);
    EXPECT_EQ(shown_on_restore, local_stamp(start + 3, true));
    EXPECT_EQ(restored_style & WS_MINIMIZE, 0u);
}

}   // namespace
