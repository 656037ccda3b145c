// SPDX-License-Identifier: MIT
// The system menu: its items after the program's insertions, which are greyed, and the popup
// worked by mouse and keyboard, which posts WM_SYSCOMMAND with the chosen item's identifier;
// the items' mnemonics, underlined when the keyboard works the menu, and the letters that
// choose them.
#include "win32_test_support.h"

#include <algorithm>
#include <cstring>
#include <ostream>

using namespace win32_test;

namespace {

constexpr UINT_PTR ABOUT_ID = 100;

// A fixed-size window as the program's: sizing frame, min and max tracking sizes equal, no
// maximize box; About and a separator inserted at position 0, in the program's order.
class Win32SystemMenu : public layer_test {
protected:
    void SetUp() override
    {
        layer_test::SetUp();
        handler = [this](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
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
        ASSERT_TRUE(InsertMenuA(menu, 0, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr));
        ASSERT_TRUE(InsertMenuA(menu, 0, MF_BYPOSITION | MF_STRING, ABOUT_ID, "&About Test"));
        ShowWindow(window, SW_SHOW);
        ASSERT_TRUE(run_pending());
    }
    HWND window = nullptr;
    std::vector<WPARAM> commands;
};

}   // namespace

TEST_F(Win32SystemMenu, HoldsTheInsertionsThenTheSystemItems)
{
    struct want_item {
        const char* text;
        UINT_PTR id;
        bool separator, grayed;
        char mnemonic;
    };
    const want_item want[] = {
        {"About Test", ABOUT_ID, false, false, 'A'}, {"", 0, true, false, '\0'},
        {"Restore", SC_RESTORE, false, true, 'R'},   {"Move", SC_MOVE, false, false, 'M'},
        {"Size", SC_SIZE, false, true, 'S'},         {"Minimize", SC_MINIMIZE, false, false, 'n'},
        {"Maximize", SC_MAXIMIZE, false, true, 'x'}, {"", 0, true, false, '\0'},
        {"Close", SC_CLOSE, false, false, 'C'},
    };
    std::vector<headless::menu_item_info> got = headless::system_menu_items(window);
    ASSERT_EQ(got.size(), std::size(want));
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].text, want[i].text);
        EXPECT_EQ(got[i].id, want[i].id);
        EXPECT_EQ(got[i].separator, want[i].separator);
        EXPECT_EQ(got[i].grayed, want[i].grayed);
        EXPECT_EQ(got[i].mnemonic, want[i].mnemonic);
    }
    EXPECT_EQ(GetSystemMenu(window, FALSE), GetSystemMenu(window, FALSE)) << "one menu";
}

TEST_F(Win32SystemMenu, ARightClickOpensItAndChoosingPostsTheCommand)
{
    headless::open_system_menu(window);
    ASSERT_TRUE(run_pending());
    ASSERT_TRUE(headless::menu_open());
    headless::window_info popup = headless::find_window("#32768");
    EXPECT_TRUE(popup.visible);
    EXPECT_EQ(popup.owner, window);
    EXPECT_FALSE(headless::choose_menu_item("No such item"));
    ASSERT_TRUE(headless::choose_menu_item("About Test"));
    ASSERT_TRUE(run_pending());
    EXPECT_FALSE(headless::menu_open());
    EXPECT_EQ(commands, std::vector<WPARAM>{ABOUT_ID});
}

TEST_F(Win32SystemMenu, AGreyedItemCannotBeChosen)
{
    headless::open_system_menu(window);
    ASSERT_TRUE(run_pending());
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

class Win32SystemMenuKeys : public Win32SystemMenu,
                            public ::testing::WithParamInterface<key_case> {};

TEST_P(Win32SystemMenuKeys, TheKeyboardOpensAndWorksIt)
{
    const key_case& c = GetParam();
    headless::press_key(window, c.open_key, c.shift, c.alt);
    ASSERT_TRUE(run_pending());
    ASSERT_TRUE(headless::menu_open());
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

INSTANTIATE_TEST_SUITE_P(
    Cases, Win32SystemMenuKeys,
    ::testing::Values(
        key_case{"shift_f10_enter_takes_the_first", VK_F10, true, false, {VK_RETURN}, {ABOUT_ID}},
        key_case{"alt_space_down_past_the_separator",
                 VK_SPACE,
                 false,
                 true,
                 {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN},
                 {SC_MINIMIZE}},
        key_case{"up_wraps_to_close", VK_F10, true, false, {VK_UP, VK_RETURN}, {SC_CLOSE}},
        key_case{"escape_closes_with_no_command", VK_F10, true, false, {VK_ESCAPE}, {}},
        key_case{"a_letter_chooses_its_item", VK_F10, true, false, {'N'}, {SC_MINIMIZE}},
        key_case{"a_letter_after_the_arrows", VK_SPACE, false, true, {VK_DOWN, 'A'}, {ABOUT_ID}},
        key_case{"the_letter_of_close", VK_F10, true, false, {'C'}, {SC_CLOSE}}),
    [](const ::testing::TestParamInfo<key_case>& case_info) {
        return std::string(case_info.param.name);
    });

// The host may report a key on the owner while the menu is open (pressed before the menu's host
// window had the keyboard): the menu takes it all the same.
TEST_F(Win32SystemMenu, KeysReportedOnTheOwnerGoToTheOpenMenu)
{
    headless::press_key(window, VK_F10, true, false);
    ASSERT_TRUE(run_pending());
    ASSERT_TRUE(headless::menu_open());
    headless::press_key(window, VK_ESCAPE);
    ASSERT_TRUE(run_pending());
    EXPECT_FALSE(headless::menu_open());
    EXPECT_TRUE(commands.empty());

    headless::press_key(window, VK_F10, true, false);
    ASSERT_TRUE(run_pending());
    ASSERT_TRUE(headless::menu_open());
    headless::press_key(window, VK_RETURN);
    ASSERT_TRUE(run_pending());
    EXPECT_EQ(commands, std::vector<WPARAM>{ABOUT_ID});
}

TEST_F(Win32SystemMenu, APressOutsideClosesIt)
{
    headless::open_system_menu(window);
    ASSERT_TRUE(run_pending());
    ASSERT_TRUE(headless::menu_open());
    headless::click(5, 5);   // the desktop, far from the menu
    headless::click(0, 0);
    ASSERT_TRUE(run_pending());
    RECT r;
    GetWindowRect(window, &r);
    headless::click(r.left + 10, r.top + 40);   // in the window
    ASSERT_TRUE(run_pending());
    EXPECT_FALSE(headless::menu_open());
    EXPECT_TRUE(commands.empty());
}

TEST_F(Win32SystemMenu, CloseAndAltF4DestroyTheWindow)
{
    headless::open_system_menu(window);
    ASSERT_TRUE(run_pending());
    ASSERT_TRUE(headless::choose_menu_item("Close"));
    ASSERT_TRUE(run_pending());
    EXPECT_EQ(commands, std::vector<WPARAM>{SC_CLOSE});
    EXPECT_EQ(count_messages(WM_DESTROY, window), 1);
    EXPECT_TRUE(headless::windows().empty()) << "the popup went too";
}

TEST_F(Win32SystemMenu, AltF4Closes)
{
    headless::press_key(window, VK_F4, false, true);
    ASSERT_TRUE(run_pending());
    EXPECT_EQ(count_messages(WM_DESTROY, window), 1);
}

TEST_F(Win32SystemMenu, MinimizeIconifiesAndRestoreComesBack)
{
    SendMessageA(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(headless::find_window(TEST_CLASS).style & WS_MINIMIZE);
    std::vector<headless::menu_item_info> items = headless::system_menu_items(window);
    EXPECT_FALSE(items[2].grayed) << "Restore applies now";
    EXPECT_TRUE(items[5].grayed) << "Minimize does not";
    SendMessageA(window, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(headless::find_window(TEST_CLASS).style & WS_MINIMIZE);
}

TEST_F(Win32SystemMenu, InsertionByCommandAndBadArguments)
{
    HMENU menu = GetSystemMenu(window, FALSE);
    EXPECT_TRUE(InsertMenuA(menu, SC_CLOSE, MF_BYCOMMAND | MF_STRING, 200, "Before close"));
    EXPECT_FALSE(InsertMenuA(menu, 12345, MF_BYCOMMAND | MF_STRING, 201, "Nowhere"));
    EXPECT_TRUE(InsertMenuA(menu, 999, MF_BYPOSITION | MF_STRING, 202, "Last"));
    EXPECT_FALSE(InsertMenuA(menu, 0, MF_BYPOSITION | MF_STRING, 203, nullptr));
    EXPECT_FALSE(InsertMenuA(nullptr, 0, MF_BYPOSITION | MF_STRING, 204, "x"));
    std::vector<headless::menu_item_info> items = headless::system_menu_items(window);
    ASSERT_EQ(items.size(), 11u);
    EXPECT_EQ(items[8].text, "Before close");
    EXPECT_EQ(items[9].text, "Close");
    EXPECT_EQ(items[10].text, "Last");
    EXPECT_EQ(GetSystemMenu(window, TRUE), nullptr) << "reverting gives no menu";
    EXPECT_EQ(headless::system_menu_items(window).size(), 7u) << "and the system's items back";
}

// A letter that no item has, or that only a greyed item has, chooses nothing: the menu stays.
TEST_F(Win32SystemMenu, ALetterOfNoItemOrOfAGreyedOneChoosesNothing)
{
    headless::press_key(window, VK_F10, true, false);
    ASSERT_TRUE(run_pending());
    for (int key : {'Q', 'S', 'R', 'X', '7'}) {
        SCOPED_TRACE(char(key));
        headless::press_key(nullptr, key);
        ASSERT_TRUE(run_pending());
        EXPECT_TRUE(headless::menu_open());
    }
    EXPECT_TRUE(commands.empty());
}

// Where two items share a letter, it moves the highlight from one to the next, round, and Enter
// chooses; "&&" is a '&' shown, not a mark.
TEST_F(Win32SystemMenu, ALetterThatTwoItemsShareStepsBetweenThem)
{
    constexpr UINT_PTR MARK_ID = 300;
    HMENU menu = GetSystemMenu(window, FALSE);
    ASSERT_TRUE(InsertMenuA(menu, 0, MF_BYPOSITION | MF_STRING, MARK_ID, "Fish && Chips &Mark"));
    EXPECT_EQ(headless::system_menu_items(window)[0].text, "Fish & Chips Mark");
    EXPECT_EQ(headless::system_menu_items(window)[0].mnemonic, 'M');
    headless::open_system_menu(window);
    ASSERT_TRUE(run_pending());
    for (int key : {'M', 'M', 'M'}) {   // the first Mark, then Move, then Mark again
        headless::press_key(nullptr, key);
        ASSERT_TRUE(run_pending());
        EXPECT_TRUE(headless::menu_open());
    }
    EXPECT_TRUE(commands.empty());
    headless::press_key(nullptr, VK_RETURN);
    ASSERT_TRUE(run_pending());
    EXPECT_EQ(commands, std::vector<WPARAM>{MARK_ID});
}

namespace {

// The rows of the open popup's item whose label is text, as its pixels show them.
std::vector<std::uint32_t> item_pixels(const char* text, int* width, int* top)
{
    const headless::window_info popup = headless::find_window("#32768");
    POINT centre;
    if (!popup.handle || !layer_popup_item_point(text, &centre)) return {};
    HDC dc = GetDC(nullptr);
    TEXTMETRICA tm = {};
    GetTextMetricsA(dc, &tm);
    ReleaseDC(nullptr, dc);
    const int height = tm.tmHeight + 4;   // the line and its padding above and below
    *width = popup.rect.right - popup.rect.left;
    *top = centre.y - popup.rect.top - height / 2;
    std::vector<std::uint32_t> out;
    for (int y = *top; y < *top + height; ++y)
        for (int x = 0; x < *width; ++x) out.push_back(headless::pixel(popup.handle, x, y));
    return out;
}

int text_width(const char* text)
{
    HDC dc = GetDC(nullptr);
    SIZE size = {};
    GetTextExtentPoint32A(dc, text, int(std::strlen(text)), &size);
    ReleaseDC(nullptr, dc);
    return size.cx;
}

}   // namespace

// Opened from the keyboard, each item's mnemonic is underlined: the only pixels that differ from
// the same item in a menu opened by the mouse are one line in the text's colour, below the
// baseline, under the letter's advance. Pressing a key in a menu opened by the mouse underlines
// them too.
TEST_F(Win32SystemMenu, TheMnemonicsAreUnderlinedOnceTheKeyboardWorksTheMenu)
{
    struct item_case {
        const char* label;
        const char* before;   // the label's text before its mnemonic
        const char* letter;
    };
    const item_case items[] = {{"Move", "", "M"}, {"Minimize", "Mi", "n"}, {"Close", "", "C"}};
    const std::uint32_t ink = GetSysColor(COLOR_MENUTEXT);   // black: no channel order to mind
    ASSERT_EQ(ink, 0u);
    for (bool key_in_mouse_menu : {false, true}) {
        SCOPED_TRACE(key_in_mouse_menu ? "a key in the menu that the mouse opened" : "Shift+F10");
        std::vector<std::vector<std::uint32_t>> plain, cued;
        int width = 0, top = 0;
        headless::open_system_menu(window);
        ASSERT_TRUE(run_pending());
        for (const item_case& c : items) plain.push_back(item_pixels(c.label, &width, &top));
        if (key_in_mouse_menu) {
            headless::press_key(nullptr, VK_DOWN);   // About, highlighted: the others stay
        } else {
            headless::press_key(nullptr, VK_ESCAPE);
            ASSERT_TRUE(run_pending());
            headless::press_key(window, VK_F10, true, false);
        }
        ASSERT_TRUE(run_pending());
        ASSERT_TRUE(headless::menu_open());
        int move_left = -1;
        for (std::size_t k = 0; k < std::size(items); ++k) {
            SCOPED_TRACE(items[k].label);
            cued.push_back(item_pixels(items[k].label, &width, &top));
            ASSERT_EQ(cued[k].size(), plain[k].size());
            ASSERT_FALSE(cued[k].empty());
            int left = width, right = -1, rows = 0, last_row = -1;
            for (std::size_t i = 0; i < cued[k].size(); ++i) {
                if (cued[k][i] == plain[k][i]) continue;
                EXPECT_EQ(cued[k][i], ink);
                const int x = int(i) % width, row = int(i) / width;
                left = std::min(left, x);
                right = std::max(right, x + 1);
                rows += row != last_row;
                last_row = row;
            }
            EXPECT_EQ(rows, 1) << "one line";
            EXPECT_EQ(right - left, text_width(items[k].letter));
            if (k == 0) move_left = left;
            EXPECT_EQ(left - move_left, text_width(items[k].before)) << "under its letter";
        }
        headless::press_key(nullptr, VK_ESCAPE);
        ASSERT_TRUE(run_pending());
    }
}
