// SPDX-License-Identifier: MIT
// The layer's view door: each window alive described with its class, text, rectangles on
// the screen, parent, owner, visibility and host window, and the layer's own menu and message box
// told apart from the program's windows.
#include "win32_test_support.h"

#include <string>

using namespace win32_test;

namespace {

using Win32LayerView = layer_test;

constexpr int FRAME_X = 100, FRAME_Y = 120;

}   // namespace

TEST_F(Win32LayerView, DescribesEachWindowAliveInTheOrderOfCreation)
{
    HWND top =
        create_test_window(200, 100, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, FRAME_X, FRAME_Y);
    ASSERT_NE(top, nullptr);
    HWND child = create_static(top, "Label", SS_LEFT, 10, 20, 80, 16);
    ASSERT_NE(child, nullptr);
    ASSERT_EQ(layer_window_count(), 2);

    layer_window_info t, c;
    ASSERT_TRUE(layer_window_at(0, &t));
    ASSERT_TRUE(layer_window_at(1, &c));
    EXPECT_EQ(t.handle, top);
    EXPECT_STREQ(t.class_name, TEST_CLASS);
    EXPECT_STREQ(t.text, "test");
    EXPECT_EQ(t.parent, nullptr);
    EXPECT_EQ(t.owner, nullptr);
    EXPECT_NE(t.host_window, 0);
    EXPECT_FALSE(t.visible) << "not shown yet";
    EXPECT_FALSE(t.menu || t.message_box);
    // The client area lies inside the frame, below the caption, at the size asked for.
    const int border = 3, caption = GetSystemMetrics(SM_CYCAPTION);
    EXPECT_EQ(t.rect.left, FRAME_X);
    EXPECT_EQ(t.rect.top, FRAME_Y);
    EXPECT_EQ(t.client.left, FRAME_X + border);
    EXPECT_EQ(t.client.top, FRAME_Y + border + caption);
    EXPECT_EQ(t.client.right - t.client.left, 200);
    EXPECT_EQ(t.client.bottom - t.client.top, 100);

    // A child is placed in its parent's client area; it has no frame of its own, and it is shown
    // by its parent's host window.
    EXPECT_EQ(c.handle, child);
    EXPECT_STREQ(c.class_name, "STATIC");
    EXPECT_STREQ(c.text, "Label");
    EXPECT_EQ(c.parent, top);
    EXPECT_EQ(c.host_window, t.host_window);
    const RECT want = {t.client.left + 10, t.client.top + 20, t.client.left + 90,
                       t.client.top + 36};
    for (const RECT& got : {c.rect, c.client}) {
        EXPECT_EQ(got.left, want.left);
        EXPECT_EQ(got.top, want.top);
        EXPECT_EQ(got.right, want.right);
        EXPECT_EQ(got.bottom, want.bottom);
    }
    EXPECT_FALSE(c.visible) << "WS_VISIBLE, but its parent is hidden";

    ShowWindow(top, SW_SHOW);
    ASSERT_TRUE(layer_window_of(child, &c));
    EXPECT_TRUE(c.visible);

    EXPECT_FALSE(layer_window_at(2, &c));
    EXPECT_FALSE(layer_window_at(-1, &c));
    DestroyWindow(top);
    EXPECT_FALSE(layer_window_of(child, &c)) << "gone with its parent";
    EXPECT_EQ(layer_window_count(), 0);
}

TEST_F(Win32LayerView, TellsTheLayersMenuAndMessageBoxFromTheProgramsWindows)
{
    HWND top = create_test_window(300, 200);
    ShowWindow(top, SW_SHOW);
    SetTimer(top, 1, 1000, nullptr);
    headless::open_system_menu(top);
    ASSERT_TRUE(run_pending());

    layer_window_info menu;
    ASSERT_TRUE(layer_window_of(layer_popup_menu(), &menu));
    EXPECT_TRUE(menu.menu);
    EXPECT_FALSE(menu.message_box);
    EXPECT_EQ(menu.owner, top);
    EXPECT_NE(menu.host_window, 0);
    headless::press_key(menu.handle, VK_ESCAPE);
    ASSERT_TRUE(run_pending());
    EXPECT_EQ(layer_popup_menu(), nullptr);

    // The box's texts live as long as it does: they are read while it is open.
    int boxes = 0;
    std::string caption;
    layer_window_info box = {};
    headless::at(headless::monotonic_ms() + 1500, [&] {
        layer_window_info w;
        for (int i = 0; layer_window_at(i, &w); ++i)
            if (w.message_box) {
                box = w;
                caption = w.text;
                ++boxes;
            }
        headless::press_key(box.handle, VK_RETURN);
    });
    EXPECT_EQ(MessageBoxA(top, "Text", "Caption", MB_OK), IDOK);
    ASSERT_EQ(boxes, 1);
    EXPECT_FALSE(box.menu);
    EXPECT_EQ(caption, "Caption");
    EXPECT_EQ(box.owner, top);
    EXPECT_EQ(box.parent, nullptr);
}
