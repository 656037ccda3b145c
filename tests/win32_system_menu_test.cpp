// SPDX-License-Identifier: MIT
// The system menu: its items after the program's insertions, which are greyed, and the popup
// worked by mouse and keyboard, which posts WM_SYSCOMMAND with the chosen item's identifier.
#include "win32_test_support.h"

#include <ostream>

using namespace win32_test;

namespace {

// The fixture builds a window, inserts two items into its system menu and records the wparam of
// each WM_SYSCOMMAND before DefWindowProcA acts on it. The tests open the popup by mouse or key,
// choose or dismiss, run the loop, and then compare the recorded commands and whether the menu is
// still open. The loop has to run after each simulated input, because commands are posted and not
// sent. Other tests check the items themselves, greying and insertion.
constexpr UINT_PTR ABOUT_ID = 100;

// A fixed-size window as the program's: sizing frame, min and max tracking sizes equal, no
// maximize box; About and a separator inserted at position 0, in the program's order.
class win32_system_menu : public layer_test {
protected:
    void SetUp() override
    {
        layer_test::SetUp();
        handler = [this](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
            // WM_GETMINMAXINFO already comes during CreateWindowExA, so the handler has to be in
            // place before the window is made. Equal limits pin the size at 300 by 200 in spite of
            // the sizing frame.
            if (m == WM_GETMINMAXINFO) {
                auto* mm = reinterpret_cast<MINMAXINFO*>(lp);
                mm->ptMinTrackSize = mm->ptMaxTrackSize = POINT{300, 200};
                return 0;
            }
            if (m == WM_SYSCOMMAND) commands.push_back(wp);
            return DefWindowProcA(w, m, wp, lp);
        };
        window = CreateWindowExA(0, TEST_CLASS, "menu test",
                                 WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX, 100, 100,
                                 300, 200, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        HMENU menu = GetSystemMenu(window, FALSE);
        ASSERT_NE(menu, nullptr);
        // Both go in at position 0, so the later one ends on top: About at 0, the separator at 1,
        // Restore at 2.
        ASSERT_TRUE(InsertMenuA(menu, 0, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr));
        ASSERT_TRUE(InsertMenuA(menu, 0, MF_BYPOSITION | MF_STRING, ABOUT_ID, "About Test"));
        ShowWindow(window, SW_SHOW);
        ASSERT_TRUE(run_pending());
    }
    HWND window = nullptr;
    std::vector<WPARAM> commands;
};

}   // namespace

TEST_F(win32_system_menu, holds_the_insertions_then_the_system_items)
{
    struct want_item {
        const char* text;
        UINT_PTR id;
        bool separator, grayed;
    };
    // Restore is grey because the window is not minimised, Size because its limits are equal, and
    // Maximize because the style has no WS_MAXIMIZEBOX.
    const want_item want[] = {
        {"About Test", ABOUT_ID, false, false}, {"", 0, true, false},
        {"Restore", SC_RESTORE, false, true},   {"Move", SC_MOVE, false, false},
        {"Size", SC_SIZE, false, true},         {"Minimize", SC_MINIMIZE, false, false},
        {"Maximize", SC_MAXIMIZE, false, true}, {"", 0, true, false},
        {"Close", SC_CLOSE, false, false},
    };
    std::vector<headless::menu_item_info> got = headless::system_menu_items(window);
    // Stops here on a wrong count, since the loop indexes want by the size of got.
    ASSERT_EQ(got.size(), std::size(want));
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].text, want[i].text);
        EXPECT_EQ(got[i].id, want[i].id);
        EXPECT_EQ(got[i].separator, want[i].separator);
        EXPECT_EQ(got[i].grayed, want[i].grayed);
    }
    EXPECT_EQ(GetSystemMenu(window, FALSE), GetSystemMenu(window, FALSE)) << "one menu";
}

TEST_F(win32_system_menu, a_right_click_opens_it_and_choosing_posts_the_command)
{
    headless::open_system_menu(window);
    ASSERT_TRUE(run_pending());
    ASSERT_TRUE(headless::menu_open());
    // The class name that Windows gives to popup menus.
    headless::window_info popup = headless::find_window("#32768");
    EXPECT_TRUE(popup.visible);
    EXPECT_EQ(popup.owner, window);
    EXPECT_FALSE(headless::choose_menu_item("No such item"));
    ASSERT_TRUE(headless::choose_menu_item("About Test"));
    ASSERT_TRUE(run_pending());
    EXPECT_FALSE(headless::menu_open());
    // The braces make a list of one element with the value ABOUT_ID, not a hundred elements, so a
    // second command would fail the comparison.
    EXPECT_EQ(commands, std::vector<WPARAM>{ABOUT_ID});
}

TEST_F(win32_system_menu, a_greyed_item_cannot_be_chosen)
{
    headless::open_system_menu(window);
    ASSERT_TRUE(run_pending());
    // True tells that the item was found, not that it had an effect: a greyed item passes here
    // too, and the empty command list shows that it did nothing.
    ASSERT_TRUE(headless::choose_menu_item("Size"));
    ASSERT_TRUE(run_pending());
    EXPECT_TRUE(commands.empty());
    EXPECT_TRUE(headless::menu_open()) << "the menu stays open";
}

struct key_case {
    const char* name;
    int open_key;
    bool shift, alt;
    std::vector<int> keys;      // then pressed in the open menu
    std::vector<WPARAM> want;   // the commands that arrive
};

// Tests are named by their case: no bytes of it in the names.
inline void PrintTo(const key_case& c, std::ostream* os)
{
    *os << c.name;
}

class win32_system_menu_keys : public win32_system_menu,
                               public ::testing::WithParamInterface<key_case> {};

TEST_P(win32_system_menu_keys, the_keyboard_opens_and_works_it)
{
    const key_case& c = GetParam();
    headless::press_key(window, c.open_key, c.shift, c.alt);
    ASSERT_TRUE(run_pending());
    ASSERT_TRUE(headless::menu_open());
    // Each key is worked off before the next, so a later key meets the selection the earlier one
    // left.
    for (int k : c.keys) {
        headless::press_key(nullptr, k);
        ASSERT_TRUE(run_pending());
    }
    std::vector<WPARAM> got;
    for (WPARAM w : commands)
        if (w != SC_KEYMENU) got.push_back(w);   // Alt+Space comes as SC_KEYMENU first
    EXPECT_EQ(got, c.want);
    EXPECT_FALSE(headless::menu_open());
}

// The menu opens with its first item selected. From About, four presses of Down go to Restore,
// Move, Size and Minimize: the separator is skipped but greyed items are not. Up from About wraps
// round to Close.
INSTANTIATE_TEST_SUITE_P(
    cases, win32_system_menu_keys,
    ::testing::Values(
        key_case{"shift_f10_enter_takes_the_first", VK_F10, true, false, {VK_RETURN}, {ABOUT_ID}},
        key_case{"alt_space_down_past_the_separator",
                 VK_SPACE,
                 false,
                 true,
                 {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN},
                 {SC_MINIMIZE}},
        key_case{"up_wraps_to_close", VK_F10, true, false, {VK_UP, VK_RETURN}, {SC_CLOSE}},
        key_case{"escape_closes_with_no_command", VK_F10, true, false, {VK_ESCAPE}, {}}),
    [](const ::testing::TestParamInfo<key_case>& info) { return std::string(info.param.name); });

// The host may report a key on the owner while the menu is open (pressed before the menu's host
// window had the keyboard): the menu takes it all the same.
TEST_F(win32_system_menu, keys_reported_on_the_owner_go_to_the_open_menu)
{
    headless::press_key(window, VK_F10, true, false);
    ASSERT_TRUE(run_pending());
    ASSERT_TRUE(headless::menu_open());
    headless::press_key(window, VK_ESCAPE);
    ASSERT_TRUE(run_pending());
    EXPECT_FALSE(headless::menu_open());
    EXPECT_TRUE(commands.empty());

    // The list of commands is still empty after Escape, so the single ABOUT_ID expected at the end
    // can come from this second opening alone.
    headless::press_key(window, VK_F10, true, false);
    ASSERT_TRUE(run_pending());
    ASSERT_TRUE(headless::menu_open());
    headless::press_key(window, VK_RETURN);
    ASSERT_TRUE(run_pending());
    EXPECT_EQ(commands, std::vector<WPARAM>{ABOUT_ID});
}

TEST_F(win32_system_menu, a_press_outside_closes_it)
{
    headless::open_system_menu(window);
    ASSERT_TRUE(run_pending());
    ASSERT_TRUE(headless::menu_open());
    headless::click(5, 5);   // the desktop, far from the menu
    headless::click(0, 0);
    ASSERT_TRUE(run_pending());
    RECT r;
    GetWindowRect(window, &r);
    // The window was created at (100, 100), so this is (110, 140) on the screen, while the two
    // clicks before it fall outside the window.
    headless::click(r.left + 10, r.top + 40);   // in the window
    ASSERT_TRUE(run_pending());
    EXPECT_FALSE(headless::menu_open());
    EXPECT_TRUE(commands.empty());
}

TEST_F(win32_system_menu, close_and_alt_f4_destroy_the_window)
{
    headless::open_system_menu(window);
    ASSERT_TRUE(run_pending());
    ASSERT_TRUE(headless::choose_menu_item("Close"));
    ASSERT_TRUE(run_pending());
    // The command is recorded first; DefWindowProcA then turns SC_CLOSE into WM_CLOSE, whose
    // default is to destroy the window. The log outlives the window, so WM_DESTROY can still be
    // counted by its handle.
    EXPECT_EQ(commands, std::vector<WPARAM>{SC_CLOSE});
    EXPECT_EQ(count_messages(WM_DESTROY, window), 1);
    EXPECT_TRUE(headless::windows().empty()) << "the popup went too";
}

TEST_F(win32_system_menu, alt_f4_closes)
{
    headless::press_key(window, VK_F4, false, true);
    ASSERT_TRUE(run_pending());
    EXPECT_EQ(count_messages(WM_DESTROY, window), 1);
}

TEST_F(win32_system_menu, minimize_iconifies_and_restore_comes_back)
{
    // SendMessageA returns after the command is carried out, so the style can be read without
    // running the loop.
    SendMessageA(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(headless::find_window(TEST_CLASS).style & WS_MINIMIZE);
    // The indexes count the two insertions of SetUp: Restore is at 2 and Minimize at 5. Another
    // insertion at the top would shift them.
    std::vector<headless::menu_item_info> items = headless::system_menu_items(window);
    EXPECT_FALSE(items[2].grayed) << "Restore applies now";
    EXPECT_TRUE(items[5].grayed) << "Minimize does not";
    SendMessageA(window, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(headless::find_window(TEST_CLASS).style & WS_MINIMIZE);
}

TEST_F(win32_system_menu, insertion_by_command_and_bad_arguments)
{
    HMENU menu = GetSystemMenu(window, FALSE);
    // With MF_BYCOMMAND the second argument is the identifier of the item to insert before, so an
    // unknown one such as 12345 fails. With MF_BYPOSITION a position past the end, such as 999,
    // appends.
    EXPECT_TRUE(InsertMenuA(menu, SC_CLOSE, MF_BYCOMMAND | MF_STRING, 200, "Before close"));
    EXPECT_FALSE(InsertMenuA(menu, 12345, MF_BYCOMMAND | MF_STRING, 201, "Nowhere"));
    EXPECT_TRUE(InsertMenuA(menu, 999, MF_BYPOSITION | MF_STRING, 202, "Last"));
    EXPECT_FALSE(InsertMenuA(menu, 0, MF_BYPOSITION | MF_STRING, 203, nullptr));
    EXPECT_FALSE(InsertMenuA(nullptr, 0, MF_BYPOSITION | MF_STRING, 204, "x"));
    std::vector<headless::menu_item_info> items = headless::system_menu_items(window);
    // Nine items after SetUp and two successful insertions make 11; the three refused ones must
    // add nothing. Close moves from 8 to 9.
    ASSERT_EQ(items.size(), 11u);
    EXPECT_EQ(items[8].text, "Before close");
    EXPECT_EQ(items[9].text, "Close");
    EXPECT_EQ(items[10].text, "Last");
    EXPECT_EQ(GetSystemMenu(window, TRUE), nullptr) << "reverting gives no menu";
    // Reverting drops the insertions of SetUp too: of its nine items, seven are the system's.
    EXPECT_EQ(headless::system_menu_items(window).size(), 7u) << "and the system's items back";
}
