// SPDX-License-Identifier: MIT
// The program in the panel (--tray), run from WinMain in the headless host: the icon with its
// images, tooltip and menu and no window; clicks that show and hide the window; closing that
// hides it and Quit that ends; the slow tick while hidden; the notice of a principal phase once
// on its day, remembered across a restart; and the command line's help, version and errors.
#include "test_window_run.h"

#include <filesystem>
#include <fstream>

#include "panel/panel.h"
#include "window/command_line.h"
#include "window/tray.h"
#include "window/tray_icon_pixels.h"

namespace {

using namespace window_test;

constexpr std::int64_t MINUTE_MS = 60 * 1000;

// WinMain takes its command line as a writable char*, so the arguments are copied into a string
// that lives for the whole run. The call returns only when the program ends. Every look, click and
// Quit must therefore be scheduled with headless::at or stop_at beforehand.
int run_with(const char* arguments)
{
    std::string line = arguments;
    return WinMain(test_instance(), nullptr, line.data(), SW_SHOWNORMAL);
}

// The private state directory of one test, emptied first; XDG_STATE_HOME points at it.
class WindowTray : public WindowTest {
protected:
    void SetUp() override
    {
        // The process ID and the test's name keep tests that run at the same time out of each
        // other's state. Without that, a notice remembered by one could silence another.
        state_home = std::filesystem::temp_directory_path() /
            ("varidiv-tray-" + std::to_string(getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(state_home);
        setenv("XDG_STATE_HOME", state_home.c_str(), 1);
    }
    void TearDown() override
    {
        std::filesystem::remove_all(state_home);
        unsetenv("XDG_STATE_HOME");
        WindowTest::TearDown();
    }
    // Kept for the whole test, so two runs of the program within one test share what was
    // remembered. The notice tests rely on this.
    std::filesystem::path state_home;
};

bool main_window_shown()
{
    return IsWindowVisible(main_window()) != 0;
}

// The local time as the window shows it.
std::string local_time_text()
{
    std::vector<HWND> values = value_controls_of(main_window());
    // With no value controls the result is an empty string, so a comparison with a time stamp
    // fails as an ordinary test failure instead of indexing an empty vector.
    return values.empty() ? std::string() : window_text(values[SLOT_LOCAL_TIME]);
}

// The instant of the full moon of the lunation around t.
std::time_t full_moon_near(std::time_t t)
{
    panel_values v;
    compute_panel_values(t, &v);
    return v.phase_times[PHASE_FULL_MOON];
}

// A zone in which the instant t reads hour:minute (within the hour), as "XYZ-5" for five hours
// east; returns it.
std::string zone_where_at(std::time_t t, int hour)
{
    std::tm u{};
    gmtime_r(&t, &u);
    // The raw difference can be anything from -23 to 23, and the two corrections bring it to -11
    // to 12. For an instant at 07:00 UTC, hour 14 gives 7. Hour 21 gives 14, which becomes -10, so
    // the local clock reads 21:00 on the day before.
    int offset = hour - u.tm_hour;
    if (offset > 12) offset -= 24;
    if (offset < -11) offset += 24;
    // A POSIX TZ offset counts hours west of Greenwich, hence the changed sign: 7 hours east
    // becomes "XYZ-7", and 10 hours west becomes "XYZ10". No daylight saving rule follows, so each
    // day in such a zone has 86400 seconds.
    return "XYZ" + std::to_string(-offset);
}

// The local midnight that begins t's day.
std::time_t local_midnight(std::time_t t)
{
    // Uses the process's current zone, so a caller must have set that zone first.
    std::tm l{};
    localtime_r(&t, &l);
    l.tm_hour = l.tm_min = l.tm_sec = 0;
    // Lets mktime work out whether daylight saving is in force at midnight. The flag copied from t
    // could be wrong on a day when the clocks change.
    l.tm_isdst = -1;
    return mktime(&l);
}

TEST_F(WindowTray, StartsAsAnIconWithItsImagesTooltipAndMenuAndNoWindow)
{
    start_fresh(ZONE_UTC, utc(2024, 3, 21, 12, 0, 37));
    headless::status_icon_record icon;
    bool shown = true;
    std::vector<headless::status_menu_record> menu;
    // The icon and menu are read while the program runs, and Quit is chosen last in the same
    // callback, because the icon is gone once the program has ended.
    headless::at(after_tick(2), [&] {
        icon = headless::status_icon();
        shown = main_window_shown();
        menu = headless::status_icon_menu();
        headless::choose_status_menu_item(TRAY_QUIT_TEXT);
    });
    EXPECT_EQ(run_with("--tray"), 0);
    EXPECT_FALSE(shown);
    ASSERT_TRUE(icon.shown);
    EXPECT_EQ(icon.title, MAIN_WINDOW_TITLE);
    // Only the presence of these sizes is required. Any further size is accepted here, but its
    // pixels are still compared in the loop below.
    for (int size : {16, 22, 24, 32, 48, 64})
        EXPECT_NE(std::find(icon.sizes.begin(), icon.sizes.end(), size), icon.sizes.end()) << size;
    // Each image is the picture drawn at its own size, not another one scaled.
    refresh_panel(utc(2024, 3, 21, 12, 0, 37));
    for (std::size_t k = 0; k < icon.sizes.size(); ++k) {
        const int side = icon.sizes[k];
        std::vector<std::uint32_t> expected(std::size_t(side * side));
        // phase_fraction is what refresh_panel just left for the starting instant. The run lasts
        // two ticks from 12:00:37 and so ends before the next full refresh at 12:01:01, which
        // means the icon was drawn from the same fraction.
        draw_tray_icon(side, phase_fraction, expected.data());
        EXPECT_EQ(icon.images[k], expected) << side;
    }
    // Waxing gibbous a few days before the full moon of 25 March 2024, 07:00 UTC.
    EXPECT_NE(icon.tooltip.find("Waxing gibbous"), std::string::npos) << icon.tooltip;
    EXPECT_NE(icon.tooltip.find("% visible"), std::string::npos) << icon.tooltip;
    EXPECT_NE(icon.tooltip.find("Age "), std::string::npos) << icon.tooltip;
    EXPECT_NE(icon.tooltip.find("Full moon: 25 Mar 2024 07:"), std::string::npos) << icon.tooltip;
    // Stops the test here on a different count, since the lines below index the four entries.
    ASSERT_EQ(menu.size(), 4u);
    EXPECT_EQ(menu[0].label, TRAY_SHOW_TEXT);
    EXPECT_EQ(menu[1].label, TRAY_ABOUT_TEXT);
    EXPECT_EQ(menu[2].label, "");
    EXPECT_EQ(menu[3].label, TRAY_QUIT_TEXT);
    EXPECT_FALSE(headless::status_icon().shown);   // Quit took the icon away
    EXPECT_EQ(layer_live_gdi_objects(), 0);
}

TEST_F(WindowTray, ClickShowsAndHidesTheWindowAndClosingHidesIt)
{
    start_fresh(ZONE_UTC, utc(2024, 3, 21, 12, 0, 37));
    // A first run without --tray records where the window is normally placed. The tray run must
    // put it in the same position when a click first shows it.
    RECT placed_today = {};
    {
        headless::at(after_tick(1), [&] {
            GetWindowRect(main_window(), &placed_today);
            headless::stop_at(after_tick(2));
        });
        ASSERT_EQ(run_program(), 0);
    }
    start_fresh(ZONE_UTC, utc(2024, 3, 21, 12, 0, 37));
    std::vector<bool> seen;
    RECT placed = {};
    std::string shown_time;
    // Each action is followed by a look one tick later, which gives the program time to handle it.
    // The callback that looks then also performs the next action.
    headless::at(after_tick(3), [] { headless::click_status_icon(); });
    headless::at(after_tick(4), [&] {
        seen.push_back(main_window_shown());
        GetWindowRect(main_window(), &placed);
        shown_time = local_time_text();
        headless::click_status_icon();
    });
    headless::at(after_tick(5), [&] {
        seen.push_back(main_window_shown());
        headless::click_status_icon();
    });
    headless::at(after_tick(6), [&] {
        seen.push_back(main_window_shown());
        headless::close_window(main_window());
    });
    headless::at(after_tick(7), [&] {
        seen.push_back(main_window_shown());
        // Closing must only hide the window, so its handle has to exist still while it is not
        // visible.
        seen.push_back(main_window() != nullptr);
        headless::choose_status_menu_item(TRAY_SHOW_TEXT);
    });
    headless::at(after_tick(8), [&] {
        seen.push_back(main_window_shown());
        headless::choose_status_menu_item(TRAY_QUIT_TEXT);
    });
    EXPECT_EQ(run_with("--tray"), 0);
    // In order: the first click shows, the second hides, the third shows, closing hides, the
    // window still exists, and the menu's Show entry brings it back.
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true, false, true, true}));
    EXPECT_EQ(placed.left, placed_today.left);
    EXPECT_EQ(placed.top, placed_today.top);
    // The look comes four ticks after 12:00:37, hence 12:00:41. A window just shown must carry the
    // current second, not the text of the last refresh made while it was hidden.
    EXPECT_EQ(shown_time, local_stamp(utc(2024, 3, 21, 12, 0, 41), true));
}

TEST_F(WindowTray, RightClickOpensTheMenuWhoseQuitEndsTheProgram)
{
    start_fresh(ZONE_UTC, utc(2024, 3, 21, 12, 0, 37));
    bool opened = false, chose_about = false;
    headless::at(after_tick(1), [] { headless::click_status_icon(3); });
    headless::at(after_tick(2), [&] {
        opened = headless::menu_open();
        chose_about = headless::choose_menu_item(TRAY_ABOUT_TEXT);
    });
    bool about_shown = false;
    // "#32770" is the class name that Windows gives to dialog boxes, which is how the About box is
    // found. Return dismisses it, so that the next right click can open the menu again.
    headless::at(after_tick(3), [&] {
        about_shown = headless::find_window("#32770").handle != nullptr;
        headless::press_key(nullptr, VK_RETURN);
    });
    headless::at(after_tick(4), [] { headless::click_status_icon(3); });
    headless::at(after_tick(5), [] { headless::choose_menu_item(TRAY_QUIT_TEXT); });
    EXPECT_EQ(run_with("--tray"), 0);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(chose_about);
    EXPECT_TRUE(about_shown);
    EXPECT_EQ(layer_live_gdi_objects(), 0);
}

TEST_F(WindowTray, HiddenItWakesOnceAMinuteAndTheIconChangesOnlyWithItsPixels)
{
    start_fresh(ZONE_UTC, utc(2024, 3, 21, 12, 0, 37));
    std::string at_half_minute;
    int sends_after_ten_minutes = 0, changes_after_ten_minutes = 0;
    // 90 seconds after 12:00:37 it is 12:02:07. A window ticking each second would show that time,
    // while a hidden one still shows 12:02:01, its last full refresh.
    headless::at(90 * 1000, [&] { at_half_minute = local_time_text(); });
    // The ten minutes from 12:00:37 contain ten full refreshes, at 12:01:01 to 12:10:01. With the
    // first icon that makes eleven sends, so the limit of 12 below leaves one to spare.
    headless::at(10 * MINUTE_MS, [&] {
        sends_after_ten_minutes = headless::status_icon().sends;
        changes_after_ten_minutes = headless::status_icon().pixel_changes;
        headless::choose_status_menu_item(TRAY_QUIT_TEXT);
    });
    EXPECT_EQ(run_with("--tray"), 0);
    // Not ticked each second: the local time is the one of the minute's full refresh.
    EXPECT_EQ(at_half_minute, local_stamp(utc(2024, 3, 21, 12, 2, 1), true));
    // The tooltip changes each minute with the age; the pixels seldom.
    EXPECT_LE(sends_after_ten_minutes, 12);
    // A lunation lasts about 42,500 minutes, so ten of them move the phase by only some 0.02
    // percent, too little to redraw many pixels.
    EXPECT_LE(changes_after_ten_minutes, 3);
}

TEST_F(WindowTray, WithoutAPanelTheWindowShowsAsToday)
{
    start_fresh(ZONE_UTC, utc(2024, 3, 21, 12, 0, 37));
    headless::remove_panel(true);
    bool shown = false;
    headless::at(after_tick(1), [&] { shown = main_window_shown(); });
    // There is no icon whose Quit could be chosen, so a scripted stop ends the run.
    headless::stop_at(after_tick(2));
    EXPECT_EQ(run_with("--tray"), 0);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(headless::notices().empty());
}

TEST_F(WindowTray, NoIconWithoutTheOption)
{
    start_fresh(ZONE_UTC, utc(2024, 3, 21, 12, 0, 37));
    bool ever_shown = false;
    // Counts sends instead of asking whether the icon is shown, so an icon that was put up and
    // taken away again before this tick is caught too.
    headless::at(after_tick(1), [&] { ever_shown = headless::status_icon().sends > 0; });
    headless::stop_at(after_tick(2));
    EXPECT_EQ(run_program(), 0);
    EXPECT_FALSE(ever_shown);
}

// --- notices ----------------------------------------------------------------------------------

struct notice_case {
    const char* name;
    int phase_hour;      // the full moon's local hour
    int start_hour;      // when the program starts that day
    int expected_hour;   // the local hour at which the notice comes
    // Ends at the hour because zone_where_at fixes only the hour; the minute is that of the full
    // moon itself.
    const char* summary_start;
};

class WindowTrayNotice : public WindowTray, public ::testing::WithParamInterface<notice_case> {};

TEST_P(WindowTrayNotice, ComesOnceOnThePhasesDay)
{
    const notice_case& c = GetParam();
    const std::time_t full = full_moon_near(utc(2024, 3, 21));
    const std::string zone = zone_where_at(full, c.phase_hour);
    // Must come before local_midnight, which reads the process's zone.
    use_zone(zone.c_str());
    const std::time_t start = local_midnight(full) + c.start_hour * 3600 + 30;
    start_fresh(zone.c_str(), start);
    // Quit comes at 01:00 on the next day, so a repeat after midnight would spoil the count of
    // one. For a start at 01:00:30 that is 86370 seconds later.
    const std::int64_t until_next_day_ms = (local_midnight(full) + 86400 + 3600 - start) * 1000;
    headless::at(until_next_day_ms, [] { headless::choose_status_menu_item(TRAY_QUIT_TEXT); });
    EXPECT_EQ(run_with("--tray"), 0);
    const auto notices = headless::notices();
    ASSERT_EQ(notices.size(), 1u);
    std::tm at{};
    localtime_r(&notices[0].wall, &at);
    EXPECT_EQ(at.tm_hour, c.expected_hour);
    // Before 09:00 it comes at the instant itself, not at the next minute's refresh.
    if (c.phase_hour < 9 && c.start_hour < c.phase_hour) {
        EXPECT_GE(notices[0].wall, full);
        EXPECT_LE(notices[0].wall, full + 1);
    }
    // rfind with position 0 matches only at the very beginning, so this is a test for a prefix.
    EXPECT_EQ(notices[0].summary.rfind(c.summary_start, 0), 0u) << notices[0].summary;
    EXPECT_EQ(notices[0].app_name, MAIN_WINDOW_TITLE);
    EXPECT_NE(notices[0].body.find("% visible"), std::string::npos);
    EXPECT_FALSE(notices[0].icon_sizes.empty());

    // Started again later that day, it does not come again.
    start_fresh(zone.c_str(), local_midnight(full) + 23 * 3600);
    // 23:00 is past the phase in every case, and a late start would otherwise bring the notice, as
    // StartedAfterTheInstant shows. Silence here comes from the record kept in state_home.
    headless::at(5 * MINUTE_MS, [] { headless::choose_status_menu_item(TRAY_QUIT_TEXT); });
    EXPECT_EQ(run_with("--tray"), 0);
    EXPECT_TRUE(headless::notices().empty());
}

// A phase later in the day is announced at nine, with "today at". A phase before nine is announced
// as it happens, and one already past when the program starts is announced in that same hour, both
// with a plain "at".
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowTrayNotice,
    ::testing::Values(notice_case{"LaterInTheDayAtNine", 21, 1, 9, "Full moon today at 21:"},
                      notice_case{"BeforeNineAtTheInstant", 6, 1, 6, "Full moon at 06:"},
                      notice_case{"StartedAfterTheInstant", 14, 16, 16, "Full moon at 14:"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(WindowTray, ClickOnANoticeShowsTheWindow)
{
    const std::time_t full = full_moon_near(utc(2024, 3, 21));
    const std::string zone = zone_where_at(full, 14);
    use_zone(zone.c_str());
    // 10:00 lies after nine and before the full moon at 14, so the notice is due as soon as the
    // program runs.
    start_fresh(zone.c_str(), local_midnight(full) + 10 * 3600);
    bool shown = false;
    // Tick 70 is 10:01:10, after the first full refresh at 10:01:01, so the notice is there to be
    // clicked.
    headless::at(after_tick(70), [] { headless::click_notice(); });
    headless::at(after_tick(72), [&] {
        shown = main_window_shown();
        headless::choose_status_menu_item(TRAY_QUIT_TEXT);
    });
    EXPECT_EQ(run_with("--tray"), 0);
    EXPECT_EQ(headless::notices().size(), 1u);
    EXPECT_TRUE(shown);
}

TEST_F(WindowTray, NoNoticesWithTheOptionAndARefusedOneIsTriedAgain)
{
    const std::time_t full = full_moon_near(utc(2024, 3, 21));
    const std::string zone = zone_where_at(full, 14);
    use_zone(zone.c_str());
    start_fresh(zone.c_str(), local_midnight(full) + 10 * 3600);
    headless::at(10 * MINUTE_MS, [] { headless::choose_status_menu_item(TRAY_QUIT_TEXT); });
    EXPECT_EQ(run_with("--tray --no-notices"), 0);
    EXPECT_TRUE(headless::notices().empty());

    // The state directory is the one from the run before. A notice now also shows that
    // --no-notices did not record the phase as already announced.
    start_fresh(zone.c_str(), local_midnight(full) + 10 * 3600);
    headless::refuse_notices(true);
    headless::at(3 * MINUTE_MS, [] { headless::refuse_notices(false); });
    headless::at(10 * MINUTE_MS, [] { headless::choose_status_menu_item(TRAY_QUIT_TEXT); });
    EXPECT_EQ(run_with("--tray"), 0);
    ASSERT_EQ(headless::notices().size(), 1u);
    // Refusal ends at three minutes, so the single notice must come from a later attempt and not
    // from the refused one.
    EXPECT_GE(headless::notices()[0].ms, 3 * MINUTE_MS);
}

TEST_F(WindowTray, AStateFileThatIsNotOnesOwnIsPassedOver)
{
    const std::time_t full = full_moon_near(utc(2024, 3, 21));
    const std::string zone = zone_where_at(full, 14);
    // The program has not run yet, and an ofstream does not create missing directories.
    std::filesystem::create_directories(state_home / "varidiv");
    // A word where a number belongs, a number beyond 64 bits and the other contents must all count
    // as no record, so the notice still comes.
    for (const char* content :
         {"noticed x\n", "noticed 99999999999999999999999\n", "", "\x01\xff"}) {
        // The temporary stream is closed at the end of this statement, so the content is on disk
        // before the program starts.
        std::ofstream(state_home / "varidiv" / "notices") << content;
        use_zone(zone.c_str());
        start_fresh(zone.c_str(), local_midnight(full) + 10 * 3600);
        headless::at(2 * MINUTE_MS, [] { headless::choose_status_menu_item(TRAY_QUIT_TEXT); });
        EXPECT_EQ(run_with("--tray"), 0);
        EXPECT_EQ(headless::notices().size(), 1u) << content;
        // Clears the name after the last round too, since create_symlink below fails if something
        // already has it.
        std::filesystem::remove(state_home / "varidiv" / "notices");
    }
    // A link in the file's place is not followed, read or written through.
    std::ofstream(state_home / "elsewhere") << "untouched\n";
    std::filesystem::create_symlink(state_home / "elsewhere", state_home / "varidiv" / "notices");
    start_fresh(zone.c_str(), local_midnight(full) + 10 * 3600);
    headless::at(2 * MINUTE_MS, [] { headless::choose_status_menu_item(TRAY_QUIT_TEXT); });
    EXPECT_EQ(run_with("--tray"), 0);
    std::ifstream in(state_home / "elsewhere");
    std::string kept;
    std::getline(in, kept);
    EXPECT_EQ(kept, "untouched");
}

// --- the command line -----------------------------------------------------------------------------

struct command_case {
    const char* name;
    const char* line;
    program_action action;
    // Compared only when the action is RUN_PROGRAM; in the other cases these two values are
    // placeholders.
    bool tray, notices;
    const char* error;   // the start of the message, or null for none
};

class WindowCommandLine : public ::testing::TestWithParam<command_case> {};

TEST_P(WindowCommandLine, GivesTheActionAndOptions)
{
    const command_case& c = GetParam();
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* err = open_memstream(&text, &size);
    const program_options o = parse_command_line(c.line, err);
    // open_memstream sets text and size reliably only after a flush or close, so the stream is
    // closed before the message is read. The buffer is allocated with malloc and belongs to the
    // caller, hence the copy and the free.
    std::fclose(err);
    const std::string message = text ? text : "";
    std::free(text);
    EXPECT_EQ(o.action, c.action);
    if (c.action == RUN_PROGRAM) {
        EXPECT_EQ(o.tray, c.tray);
        EXPECT_EQ(o.notices, c.notices);
    }
    if (c.error)
        EXPECT_EQ(message.rfind(c.error, 0), 0u) << message;
    else
        EXPECT_EQ(message, "");
}

// Notices are on unless switched off, options may come in any order with extra spaces between
// them, and --help wins over a --tray before it. An escape character in a bad option is printed as
// \e, so it does not reach the terminal raw.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowCommandLine,
    ::testing::Values(command_case{"Empty", "", RUN_PROGRAM, false, true, nullptr},
                      command_case{"Null", nullptr, RUN_PROGRAM, false, true, nullptr},
                      command_case{"Tray", "--tray", RUN_PROGRAM, true, true, nullptr},
                      command_case{"TrayNoNotices", "--no-notices  --tray", RUN_PROGRAM, true,
                                   false, nullptr},
                      command_case{"Help", "--tray --help", PRINT_HELP, false, false, nullptr},
                      command_case{"Version", "--version", PRINT_VERSION, false, false, nullptr},
                      command_case{"Unknown", "--tray --colour", USAGE_ERROR, false, false,
                                   "varidiv: unknown option '--colour'\nTry 'varidiv --help'"},
                      command_case{"Argument", "moon", USAGE_ERROR, false, false,
                                   "varidiv: unexpected argument 'moon'"},
                      command_case{"ControlCharacters", "--\x1b[2J", USAGE_ERROR, false, false,
                                   "varidiv: unknown option '--\\e[2J'"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(WindowTest, HelpAndVersionPrintAndEndWithNoWindowAndAnUnknownOptionWithTwo)
{
    headless::reset();
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(run_with("--help"), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout().rfind("Usage: varidiv [OPTION]...", 0), 0u);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(run_with("--version"), 0);
    // The whole output is compared here, so nothing may be printed besides the version line; for
    // the help, only the beginning is fixed.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "varidiv " VARIDIV_VERSION "\n");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(run_with("--frobnicate"), EXIT_USAGE);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("'--frobnicate'"), std::string::npos);
    EXPECT_EQ(headless::windows().size(), 0u);
}

}   // namespace
