// SPDX-License-Identifier: MIT
// Shell_NotifyIconA on the headless host: one icon added, changed and removed, and no second; an
// image kept for each size given, from an alpha icon of a 32-bit DIB section (top down or bottom
// up); the tooltip shown as the version asks; the callbacks packed as version 4 has them (and as
// before it); the owner's menu taken for the panel without opening it; notices handed over.
#include "win32_test_support.h"

#include <shellapi.h>

#include <cstring>

namespace {

using namespace win32_test;

constexpr UINT CALLBACK_MESSAGE = WM_USER + 7;
constexpr UINT ICON_ID = 3;

NOTIFYICONDATAA data_for(HWND window, UINT flags)
{
    NOTIFYICONDATAA d = {};
    d.cbSize = sizeof d;
    d.hWnd = window;
    d.uID = ICON_ID;
    d.uFlags = flags;
    d.uCallbackMessage = CALLBACK_MESSAGE;
    return d;
}

// An icon side x side whose pixel (x, y) is first + y * side + x, rows given top down or bottom up.
HICON make_icon(int side, std::uint32_t first, bool bottom_up = false)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = side;
    info.bmiHeader.biHeight = bottom_up ? side : -side;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) return nullptr;
    auto* p = static_cast<std::uint32_t*>(bits);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            p[(bottom_up ? side - 1 - y : y) * side + x] = first + std::uint32_t(y * side + x);
    ICONINFO ii = {TRUE, 0, 0, bitmap, bitmap};
    HICON icon = CreateIconIndirect(&ii);
    DeleteObject(bitmap);
    return icon;
}

class Win32NotifyIcon : public layer_test {
protected:
    void SetUp() override
    {
        layer_test::SetUp();
        window = create_test_window(100, 50);
        ASSERT_NE(window, nullptr);
    }
    HWND window = nullptr;
};

TEST_F(Win32NotifyIcon, OneIconIsAddedChangedAndRemovedAndNoSecond)
{
    NOTIFYICONDATAA d = data_for(window, NIF_MESSAGE | NIF_TIP);
    std::strcpy(d.szTip, "first");
    EXPECT_FALSE(Shell_NotifyIconA(NIM_MODIFY, &d));   // not added yet
    ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &d));
    EXPECT_FALSE(Shell_NotifyIconA(NIM_ADD, &d));
    run_pending();
    EXPECT_TRUE(headless::status_icon().shown);
    EXPECT_EQ(headless::status_icon().tooltip, "first");   // before version 4 a tip is shown
    EXPECT_EQ(headless::status_icon().title, "test");
    d.uVersion = NOTIFYICON_VERSION_4 + 1;
    EXPECT_FALSE(Shell_NotifyIconA(NIM_SETVERSION, &d));
    d.uVersion = NOTIFYICON_VERSION_4;
    EXPECT_TRUE(Shell_NotifyIconA(NIM_SETVERSION, &d));
    // With version 4 a tip is shown only with NIF_SHOWTIP.
    d.uFlags = NIF_TIP;
    std::strcpy(d.szTip, "second");
    EXPECT_TRUE(Shell_NotifyIconA(NIM_MODIFY, &d));
    run_pending();
    EXPECT_EQ(headless::status_icon().tooltip, "");
    d.uFlags = NIF_TIP | NIF_SHOWTIP;
    EXPECT_TRUE(Shell_NotifyIconA(NIM_MODIFY, &d));
    run_pending();
    EXPECT_EQ(headless::status_icon().tooltip, "second");
    NOTIFYICONDATAA other = d;
    other.uID = ICON_ID + 1;
    EXPECT_FALSE(Shell_NotifyIconA(NIM_DELETE, &other));
    EXPECT_TRUE(Shell_NotifyIconA(NIM_DELETE, &d));
    EXPECT_FALSE(headless::status_icon().shown);
    // And again, after the first went.
    EXPECT_TRUE(Shell_NotifyIconA(NIM_ADD, &d));
    DestroyWindow(window);   // the icon goes with its window
    EXPECT_FALSE(headless::status_icon().shown);
}

TEST_F(Win32NotifyIcon, NoPanelNoIcon)
{
    headless::remove_panel(true);
    NOTIFYICONDATAA d = data_for(window, NIF_MESSAGE);
    EXPECT_FALSE(Shell_NotifyIconA(NIM_ADD, &d));
}

TEST_F(Win32NotifyIcon, KeepsAnImageForEachSizeFromAlphaIconsOfDibSections)
{
    NOTIFYICONDATAA d = data_for(window, NIF_ICON);
    d.hIcon = make_icon(16, 0xFF000000);
    ASSERT_NE(d.hIcon, nullptr);
    ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &d));
    DestroyIcon(d.hIcon);
    d.hIcon = make_icon(32, 0x80000000, true);
    ASSERT_TRUE(Shell_NotifyIconA(NIM_MODIFY, &d));
    DestroyIcon(d.hIcon);
    d.hIcon = make_icon(16, 0xFF100000);   // replaces the 16-pixel image alone
    ASSERT_TRUE(Shell_NotifyIconA(NIM_MODIFY, &d));
    EXPECT_TRUE(DestroyIcon(d.hIcon));
    EXPECT_FALSE(DestroyIcon(d.hIcon));
    run_pending();
    const headless::status_icon_record& icon = headless::status_icon();
    ASSERT_EQ(icon.sizes, (std::vector<int>{16, 32}));
    EXPECT_EQ(icon.images[0][0], 0xFF100000u);
    EXPECT_EQ(icon.images[0][17], 0xFF100011u);
    // A bottom-up section's rows are turned: its first row in memory is the bottom one.
    EXPECT_EQ(icon.images[1][0], 0x80000000u);
    EXPECT_EQ(icon.images[1][32 * 31], 0x80000000u + 32 * 31);
    EXPECT_EQ(layer_live_gdi_objects(GDI_BITMAP), 0);
}

TEST_F(Win32NotifyIcon, DibSectionsOnlyOf32BitsAndNoFileMapping)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = 8;
    info.bmiHeader.biHeight = -8;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = &info;
    EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    EXPECT_EQ(bits, nullptr);
    info.bmiHeader.biBitCount = 32;
    int mapping;
    EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, &mapping, 0), nullptr);
    info.bmiHeader.biWidth = 0;
    EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    ICONINFO none = {TRUE, 0, 0, nullptr, nullptr};
    EXPECT_EQ(CreateIconIndirect(&none), nullptr);
}

enum user_action { LEFT_CLICK, RIGHT_CLICK, NOTICE_CLICK };

struct callback_case {
    const char* name;
    UINT version;
    user_action action;
    LPARAM lparam;   // what the owner gets
    WPARAM wparam;
};

class Win32NotifyIconCallback : public Win32NotifyIcon,
                                public ::testing::WithParamInterface<callback_case> {};

TEST_P(Win32NotifyIconCallback, IsPackedAsTheVersionAsks)
{
    const callback_case& c = GetParam();
    NOTIFYICONDATAA d = data_for(window, NIF_MESSAGE);
    ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &d));
    d.uVersion = c.version;
    ASSERT_TRUE(Shell_NotifyIconA(NIM_SETVERSION, &d));
    run_pending();
    std::vector<std::pair<WPARAM, LPARAM>> got;
    handler = [&](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == CALLBACK_MESSAGE) got.emplace_back(wp, lp);
        return DefWindowProcA(w, m, wp, lp);
    };
    if (c.action == NOTICE_CLICK) {
        NOTIFYICONDATAA n = data_for(window, NIF_INFO);
        std::strcpy(n.szInfoTitle, "title");
        std::strcpy(n.szInfo, "text");
        ASSERT_TRUE(Shell_NotifyIconA(NIM_MODIFY, &n));
        headless::click_notice();
    } else {
        headless::click_status_icon(c.action == RIGHT_CLICK ? 3 : 1);
    }
    run_pending();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].second, c.lparam);
    if (c.wparam != WPARAM(-1)) {
        EXPECT_EQ(got[0].first, c.wparam);
    }
}

// The headless panel has the icon 12 pixels in from the screen's bottom right corner.
constexpr WPARAM ANCHOR = MAKEWPARAM(1280 - 12, 1024 - 12);
INSTANTIATE_TEST_SUITE_P(
    Cases, Win32NotifyIconCallback,
    ::testing::Values(
        callback_case{"SelectV4", 4, LEFT_CLICK, MAKELPARAM(NIN_SELECT, ICON_ID), ANCHOR},
        callback_case{"MenuV4", 4, RIGHT_CLICK, MAKELPARAM(WM_CONTEXTMENU, ICON_ID), ANCHOR},
        callback_case{"NoticeV4", 4, NOTICE_CLICK, MAKELPARAM(NIN_BALLOONUSERCLICK, ICON_ID),
                      WPARAM(-1)},
        callback_case{"SelectBefore", 0, LEFT_CLICK, WM_LBUTTONUP, ICON_ID},
        callback_case{"MenuBefore", 0, RIGHT_CLICK, WM_RBUTTONUP, ICON_ID}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(Win32NotifyIcon, TheOwnersMenuIsTakenForThePanelWithoutOpeningIt)
{
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 11, "One");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING | MF_GRAYED, 12, "Two");
    handler = [&](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == CALLBACK_MESSAGE && LOWORD(UINT_PTR(lp)) == WM_CONTEXTMENU)
            TrackPopupMenu(menu, TPM_RIGHTBUTTON, short(LOWORD(wp)), short(HIWORD(wp)), 0, w,
                           nullptr);
        return DefWindowProcA(w, m, wp, lp);
    };
    NOTIFYICONDATAA d = data_for(window, NIF_MESSAGE);
    ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &d));
    d.uVersion = NOTIFYICON_VERSION_4;
    Shell_NotifyIconA(NIM_SETVERSION, &d);
    run_pending();
    EXPECT_FALSE(headless::menu_open());
    const auto& items = headless::status_icon_menu();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].label, "One");
    EXPECT_EQ(items[0].command, 11u);
    EXPECT_EQ(items[1].label, "");
    EXPECT_FALSE(items[2].enabled);
    // The panel's choice is the owner's WM_COMMAND; a greyed item cannot be chosen.
    EXPECT_TRUE(headless::choose_status_menu_item("One"));
    EXPECT_FALSE(headless::choose_status_menu_item("Two"));
    run_pending();
    EXPECT_EQ(count_messages(WM_COMMAND, window), 1);
    // A right click in the layer's own panel opens it, and a choice there is WM_COMMAND too.
    headless::click_status_icon(3);
    run_pending();
    EXPECT_TRUE(headless::menu_open());
    EXPECT_TRUE(headless::choose_menu_item("One"));
    run_pending();
    EXPECT_EQ(count_messages(WM_COMMAND, window), 2);
    EXPECT_TRUE(DestroyMenu(menu));
    EXPECT_FALSE(DestroyMenu(menu));
}

TEST_F(Win32NotifyIcon, ANoticeGoesToTheHostWithItsIconAndAnEmptyOneIsNone)
{
    NOTIFYICONDATAA d = data_for(window, NIF_MESSAGE);
    ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &d));
    NOTIFYICONDATAA n = data_for(window, NIF_INFO);
    std::strcpy(n.szInfoTitle, "Full moon today at 21:14");
    std::strcpy(n.szInfo, "The moon is 99% visible now.");
    n.dwInfoFlags = NIIF_USER;
    n.hBalloonIcon = make_icon(64, 0xFF000000);
    EXPECT_TRUE(Shell_NotifyIconA(NIM_MODIFY, &n));
    DestroyIcon(n.hBalloonIcon);
    n.szInfo[0] = '\0';
    EXPECT_TRUE(Shell_NotifyIconA(NIM_MODIFY, &n));
    headless::refuse_notices(true);
    std::strcpy(n.szInfo, "again");
    EXPECT_FALSE(Shell_NotifyIconA(NIM_MODIFY, &n));
    const auto& sent = headless::notices();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].summary, "Full moon today at 21:14");
    EXPECT_EQ(sent[0].body, "The moon is 99% visible now.");
    EXPECT_EQ(sent[0].app_name, "test");
    EXPECT_EQ(sent[0].icon_sizes, (std::vector<int>{64}));
}

}   // namespace
