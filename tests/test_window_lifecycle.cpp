// SPDX-License-Identifier: MIT
// The program's life from WinMain in the headless host: closed in each of the usual ways it
// returns 0 with no window and no GDI object left; an hour of ticks leaves no object behind; and
// when the class cannot be registered or the window cannot be created it returns 1 and says why.
#include "test_window_run.h"

namespace {

using namespace window_test;

struct close_case {
    const char* name;
    std::function<void()> close;
};

class WindowLifecycle : public WindowTest, public ::testing::WithParamInterface<close_case> {};

TEST_P(WindowLifecycle, ClosingReturnsZeroWithNothingLeft)
{
    start_fresh(ZONE_UTC, utc(2024, 3, 21, 12, 0, 37));
    int objects_while_running = -1;
    headless::at(after_tick(2), [&] { objects_while_running = layer_live_gdi_objects(); });
    headless::at(after_tick(2) + 100, GetParam().close);
    // Should the close not work, the run still ends, and the checks below fail.
    headless::stop_at(after_tick(10));
    const int code = run_program();
    const std::int64_t ended_at = headless::monotonic_ms();

    EXPECT_EQ(code, 0);
    EXPECT_LT(ended_at, after_tick(10));
    EXPECT_EQ(objects_while_running, 1);   // the controls' background brush, nothing else
    EXPECT_TRUE(headless::windows().empty());
    EXPECT_EQ(layer_live_gdi_objects(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, WindowLifecycle,
    ::testing::Values(close_case{"FrameCloseButton", [] { headless::close_window(main_window()); }},
                      close_case{"AltF4",
                                 [] { headless::press_key(main_window(), VK_F4, false, true); }},
                      close_case{"SystemMenuClose",
                                 [] {
                                     headless::open_system_menu(main_window());
                                     headless::after(10,
                                                     [] { headless::choose_menu_item("Close"); });
                                 }},
                      close_case{"CloseCommand",
                                 [] { PostMessageA(main_window(), WM_SYSCOMMAND, SC_CLOSE, 0); }}),
    [](const ::testing::TestParamInfo<close_case>& case_info) { return case_info.param.name; });

// An hour of ticks, sixty full refreshes among them, leaves the same objects alive.
TEST_F(WindowLifecycle, AnHourOfTicksLeavesNoObjectBehind)
{
    start_fresh(ZONE_INDIA, utc(2024, 3, 21, 12, 0, 37));
    std::vector<int> pens, brushes, contexts;
    for (int minute = 0; minute <= 60; ++minute) {
        headless::at(after_tick(minute * 60), [&] {
            pens.push_back(layer_live_gdi_objects(GDI_PEN));
            brushes.push_back(layer_live_gdi_objects(GDI_BRUSH));
            contexts.push_back(layer_live_gdi_objects(GDI_DC));
        });
    }
    headless::stop_at(after_tick(3600) + 100);
    ASSERT_EQ(run_program(), 0);
    ASSERT_EQ(pens.size(), 61u);
    for (std::size_t i = 0; i < pens.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pens[i], 0);
        EXPECT_EQ(brushes[i], 1);
        EXPECT_EQ(contexts[i], 0);
    }
    EXPECT_EQ(layer_live_gdi_objects(), 0);
}

// The loop ends at WM_QUIT and WinMain returns its code.
TEST_F(WindowLifecycle, ReturnsTheCodeOfTheQuitMessage)
{
    start_fresh(ZONE_UTC, utc(2024, 3, 21, 12, 0, 37));
    headless::at(after_tick(1), [] { PostQuitMessage(3); });
    headless::stop_at(after_tick(5));
    EXPECT_EQ(run_program(), 3);
    EXPECT_LT(headless::monotonic_ms(), after_tick(5));
}

// A window that cannot be had at all is a failure, not a success: exit code 1 and a line on
// standard error, and nothing shown.
TEST_F(WindowLifecycle, ClassThatCannotBeRegisteredEndsWithOneAndAReason)
{
    start_fresh(ZONE_UTC, utc(2024, 3, 21, 12, 0, 37));
    WNDCLASSA taken = {};
    taken.lpfnWndProc = DefWindowProcA;
    taken.lpszClassName = "varidiv";
    ASSERT_NE(RegisterClassA(&taken), 0);

    ::testing::internal::CaptureStderr();
    const int code = run_program();
    const std::string said = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(code, 1);
    EXPECT_NE(said.find("varidiv: the window class cannot be registered"), std::string::npos)
        << said;
    EXPECT_TRUE(headless::windows().empty());
    EXPECT_EQ(layer_live_gdi_objects(), 0);
}

// With a previous instance given, WinMain leaves the class to it; here there is none, so the
// window cannot be created.
TEST_F(WindowLifecycle, WindowThatCannotBeCreatedEndsWithOneAndAReason)
{
    start_fresh(ZONE_UTC, utc(2024, 3, 21, 12, 0, 37));
    static char other_instance;
    ::testing::internal::CaptureStderr();
    const int code = run_program(reinterpret_cast<HINSTANCE>(&other_instance));
    const std::string said = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(code, 1);
    EXPECT_NE(said.find("varidiv: the main window cannot be created"), std::string::npos) << said;
    EXPECT_TRUE(headless::windows().empty());
    EXPECT_EQ(layer_live_gdi_objects(), 0);
}

// A previous instance that has registered the class: the window is made from it as usual.
TEST_F(WindowLifecycle, PreviousInstanceSkipsTheRegistration)
{
    start_fresh(ZONE_UTC, utc(2024, 3, 21, 12, 0, 37));
    WNDCLASSA registered = {};
    registered.lpfnWndProc = main_window_proc;
    registered.hInstance = test_instance();
    registered.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_MENU + 1);
    registered.lpszClassName = "varidiv";
    ASSERT_NE(RegisterClassA(&registered), 0);
    bool shown = false;
    headless::at(after_tick(1), [&] { shown = headless::find_window("varidiv").visible; });
    headless::stop_at(after_tick(1) + 100);
    static char other_instance;
    EXPECT_EQ(run_program(reinterpret_cast<HINSTANCE>(&other_instance)), 0);
    EXPECT_TRUE(shown);
}

}   // namespace
