// SPDX-License-Identifier: MIT
// The real varidiv in a real X server (a private Xvfb for each test), driven from outside as a
// user would: the window's title, class, size hints and place; its pixels against the same
// program run headless at the same instant and against draw_moon at the present phase; the
// system menu, the About box and the clock ticking behind it; the shown second turning with the
// wall clock's; closing; a lost server; no display.
// GoogleTest first: X.h defines None, a name that GoogleTest uses.
#include <gtest/gtest.h>

#include "headless_replica.h"
#include "test_window_run.h"

#include "panel/panel.h"
#include "window/main_window.h"
#include "window/moon_picture.h"

#include <memory_surface.h>
#include <resource_table.h>

#include "x11/child_process.h"
#include "x11/wait_until.h"
#include "x11/x_probe.h"
#include "x11/xvfb_server.h"

#include <X11/keysym.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr int SCREEN_WIDTH = 1280, SCREEN_HEIGHT = 1024;
constexpr const char* ZONE = "UTC0";
constexpr int PICTURE_CONTROL = window_test::PICTURE_CHILD;   // the 17th control: the picture
// The nine panel texts' controls come before it, the local time's first.
constexpr int LOCAL_TIME_CONTROL = window_test::value_child(SLOT_LOCAL_TIME);

std::uint32_t pixel_of(COLORREF c)
{
    return (std::uint32_t(GetRValue(c)) << 16) | (std::uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}

class X11Program : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.start(SCREEN_WIDTH, SCREEN_HEIGHT));
        ASSERT_TRUE(probe.open(server.display()));
    }

    void TearDown() override
    {
        program.kill_now();
        probe.close();
        server.stop();
    }

    // Starts varidiv (or argv, which starts it) on the test's server, with more variables set;
    // true once its window is on the screen.
    bool launch(const std::vector<std::string>& argv = {VARIDIV_BINARY},
                const std::vector<std::string>& more_env = {})
    {
        started = real_now();
        std::vector<std::string> env = {"DISPLAY=" + server.display(), "TZ=" + std::string(ZONE),
                                        "WAYLAND_DISPLAY"};
        env.insert(env.end(), more_env.begin(), more_env.end());
        if (!program.start(argv, env)) return false;
        if (!wait_until([&] { return (main = probe.find("Varidiv", "Varidiv")) != 0; },
                        START_TIMEOUT_MS))
            return false;
        // Typing waits, as a user does, until the window has the keyboard.
        return wait_until(
            [&] {
                Window focus;
                int revert;
                XGetInputFocus(probe.display(), &focus, &revert);
                return focus == main;
            },
            START_TIMEOUT_MS);
    }

    std::vector<std::uint32_t> screen_pixels(const replica& r)
    {
        return probe.pixels(main, 0, 0, r.width, r.height);
    }

    xvfb_server server;
    x_probe probe;
    child_process program;
    Window main = 0;
    std::time_t started = 0;
};

TEST_F(X11Program, TheWindowHasItsTitleClassIconAndTheSizeAndPlaceOfTheLayout)
{
    ASSERT_TRUE(launch()) << program.error_output();
    replica r = run_headless(ZONE, started);

    EXPECT_EQ(probe.text(main, "WM_NAME"), "Varidiv");
    EXPECT_EQ(probe.text(main, "_NET_WM_NAME"), "Varidiv");
    EXPECT_EQ(probe.class_name(main), "varidiv/Varidiv");

    window_geometry g = probe.geometry(main);
    EXPECT_EQ(g.width, r.width);
    EXPECT_EQ(g.height, r.height);
    EXPECT_EQ(g.x, r.client.left);
    EXPECT_EQ(g.y, r.client.top);

    size_hints h = probe.normal_hints(main);
    ASSERT_TRUE(h.found);
    EXPECT_TRUE(h.flags & USPosition);
    EXPECT_EQ(h.min_width, r.width);
    EXPECT_EQ(h.max_width, r.width);
    EXPECT_EQ(h.min_height, r.height);
    EXPECT_EQ(h.max_height, r.height);

    // The icon is the program's ICO_MOON: its 32 x 32 image first, then each larger one, as
    // the resource table holds them.
    std::vector<const ICON_RESOURCE*> images;
    for (const ICON_RESOURCE* i = icon_resources; i && i->name; ++i)
        if (std::strcmp(i->name, "ICO_MOON") == 0) images.push_back(i);
    ASSERT_EQ(images.size(), 3u);
    ASSERT_EQ(images[0]->width, 32);
    std::vector<long> data = probe.cardinals(main, "_NET_WM_ICON");
    std::size_t at = 0;
    for (const ICON_RESOURCE* icon : images) {
        SCOPED_TRACE(icon->width);
        ASSERT_GE(data.size(), at + 2 + std::size_t(icon->width * icon->height));
        EXPECT_EQ(data[at], icon->width);
        EXPECT_EQ(data[at + 1], icon->height);
        for (int i = 0; i < icon->width * icon->height; ++i)
            ASSERT_EQ(std::uint32_t(data[at + 2 + std::size_t(i)]), icon->pixels[i])
                << "icon pixel " << i;
        at += 2 + std::size_t(icon->width * icon->height);
    }
    EXPECT_EQ(data.size(), at);
}

TEST_F(X11Program, TheScreenShowsWhatTheHeadlessProgramPaintsAndThePresentPhase)
{
    ASSERT_TRUE(launch()) << program.error_output();
    replica r = run_headless(ZONE, started);
    ASSERT_EQ(r.controls.size(), 17u);

    // The picture for the phase of the program's last full refresh: at its start, or at a minute
    // that began while the test ran.
    std::vector<std::vector<std::uint32_t>> pictures;
    auto add_picture = [&](std::time_t t) {
        std::vector<std::uint32_t> p = picture_at(t, 100);
        if (std::find(pictures.begin(), pictures.end(), p) == pictures.end()) pictures.push_back(p);
    };
    const RECT picture = r.controls[PICTURE_CONTROL];
    ASSERT_EQ(picture.right - picture.left, 100);
    ASSERT_EQ(picture.bottom - picture.top, 100);

    // The disc's pixels on the screen are draw_moon's, one for one.
    std::vector<std::uint32_t> shown;
    ASSERT_TRUE(wait_until(
        [&] {
            shown = screen_pixels(r);
            add_picture(started);
            add_picture(real_now());
            std::vector<std::uint32_t> on_screen = crop(shown, r.width, picture);
            for (const std::vector<std::uint32_t>& p : pictures)
                if (disc_matches(p, on_screen)) return true;
            return false;
        },
        EVENT_TIMEOUT_MS))
        << "the picture on the screen is draw_moon's at the present phase";
    // Outside the disc the control's own black shows.
    std::vector<std::uint32_t> on_screen = crop(shown, r.width, picture);
    int not_black = 0;
    for (std::size_t i = 0; i < on_screen.size(); ++i)
        if (pictures[0][i] == UNTOUCHED_PIXEL && on_screen[i] != 0) ++not_black;
    EXPECT_EQ(not_black, 0) << "pixels around the disc that are not black";

    // Everything but the value texts, which move with the clock, and the picture, whose phase
    // may differ by a minute, is as the headless program paints it: the background, the labels
    // and the controls' background.
    int differing = 0, first_x = -1, first_y = -1;
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
            if (in_a_value_or_picture(r, x, y)) continue;
            if (shown[std::size_t(y * r.width + x)] != r.pixels[std::size_t(y * r.width + x)]) {
                if (differing++ == 0) {
                    first_x = x;
                    first_y = y;
                }
            }
        }
    EXPECT_EQ(differing, 0) << "first at (" << first_x << ", " << first_y << ")";

    // The colours themselves: the window's background is the menu colour, the controls' the
    // button face.
    EXPECT_EQ(shown[std::size_t(1 * r.width + 1)], pixel_of(GetSysColor(COLOR_MENU)));
    const RECT& label = r.controls[0];
    EXPECT_EQ(shown[std::size_t((label.bottom - 1) * r.width + label.right - 1)],
              pixel_of(GetSysColor(COLOR_BTNFACE)));
}

// The shown second turns with the wall clock's. Around each of several seconds the probe looks
// at the local time again and again; the lag of a second is from the wall clock's turn to the end
// of the first look that finds the new text (an upper bound: the look itself takes a while). On a
// loaded machine one second may be seen late, so the median is what must be close.
TEST_F(X11Program, TheShownSecondTurnsWhenTheWallClocksSecondDoes)
{
    constexpr int SECONDS = 7;
    constexpr long long LOOK_FROM_NS = 150000000;   // this long before each second
    constexpr long long LOOK_FOR_NS = 900000000;    // and up to this long after it
    constexpr long long MEDIAN_LAG_LIMIT_NS = 20000000;
    ASSERT_TRUE(launch()) << program.error_output();
    replica r = run_headless(ZONE, started);
    const RECT local_time = r.controls[LOCAL_TIME_CONTROL];
    auto local_time_pixels = [&] {
        return probe.pixels(main, local_time.left, local_time.top,
                            local_time.right - local_time.left, local_time.bottom - local_time.top);
    };
    auto wall_ns = [] {
        timespec t;
        clock_gettime(CLOCK_REALTIME, &t);
        return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
    };
    std::vector<long long> lags;
    std::string seen;
    for (int i = 0; i < SECONDS; ++i) {
        long long second = (wall_ns() / 1000000000LL + 1) * 1000000000LL;
        if (second - wall_ns() < LOOK_FROM_NS) second += 1000000000LL;
        timespec until = {time_t((second - LOOK_FROM_NS) / 1000000000LL),
                          long((second - LOOK_FROM_NS) % 1000000000LL)};
        while (clock_nanosleep(CLOCK_REALTIME, TIMER_ABSTIME, &until, nullptr) != 0) {}
        std::vector<std::uint32_t> before = local_time_pixels();
        long long changed = -1;
        while (wall_ns() < second + LOOK_FOR_NS) {
            std::vector<std::uint32_t> now = local_time_pixels();
            long long looked = wall_ns();
            if (now == before) continue;
            changed = looked;
            break;
        }
        ASSERT_GE(changed, 0) << "the local time did not change around second " << i;
        lags.push_back(changed - second);
        seen += ' ';
        seen += std::to_string((changed - second) / 1000);
        seen += " us";
    }
    std::sort(lags.begin(), lags.end());
    EXPECT_GE(lags.front(), 0) << "a second shown before the wall clock's:" << seen;
    EXPECT_LE(lags[lags.size() / 2], MEDIAN_LAG_LIMIT_NS) << "lags:" << seen;
}

// The first item of an open menu: where its text begins, on the screen.
bool first_item_point(x_probe& probe, Window popup, int* x, int* y)
{
    window_geometry g = probe.geometry(popup);
    std::vector<std::uint32_t> p = probe.pixels(popup, 0, 0, g.width, g.height);
    if (p.empty()) return false;
    // The menu's background is its most common colour; the first row of anything else inside
    // the border is the first item's text.
    std::map<std::uint32_t, int> counts;
    for (std::uint32_t c : p) ++counts[c];
    std::uint32_t background = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                                   return a.second < b.second;
                               })->first;
    for (int row = 3; row < g.height - 3; ++row)
        for (int col = 3; col < g.width - 3; ++col)
            if (p[std::size_t(row * g.width + col)] != background) {
                *x = g.x + col + 2;
                *y = g.y + row + 3;
                return true;
            }
    return false;
}

TEST_F(X11Program, AboutOpensFromTheSystemMenuAndClosesWithEnterWhileTheClockTicks)
{
    ASSERT_TRUE(launch()) << program.error_output();
    replica r = run_headless(ZONE, started);
    window_geometry g = probe.geometry(main);

    // A right click on the labels opens the system menu as a popup.
    probe.click(g.x + 20, g.y + 15, 3);
    Window popup = 0;
    ASSERT_TRUE(wait_until([&] { return (popup = probe.find_popup()) != 0; }, EVENT_TIMEOUT_MS));
    int item_x = 0, item_y = 0;
    ASSERT_TRUE(wait_until([&] { return first_item_point(probe, popup, &item_x, &item_y); },
                           EVENT_TIMEOUT_MS));

    // "About Varidiv", the first item, opens the About dialog.
    probe.click(item_x, item_y, 1);
    Window about = 0;
    ASSERT_TRUE(wait_until([&] { return (about = probe.find("Varidiv", "About")) != 0; },
                           EVENT_TIMEOUT_MS));
    EXPECT_EQ(probe.find_popup(), 0u) << "the menu closed";
    EXPECT_EQ(probe.transient_for(about), main);
    EXPECT_EQ(probe.atom_names(about, "_NET_WM_WINDOW_TYPE"),
              std::vector<std::string>{"_NET_WM_WINDOW_TYPE_DIALOG"});
    size_hints h = probe.normal_hints(about);
    EXPECT_EQ(h.min_width, h.max_width);
    EXPECT_EQ(h.min_height, h.max_height);
    EXPECT_GT(h.min_width, 0);

    // Behind the box the local time goes on ticking: moved aside, as a user would drag it, the
    // box lets the local time be seen.
    XMoveWindow(probe.display(), about, 0, SCREEN_HEIGHT - h.min_height - 10);
    probe.sync();
    ASSERT_TRUE(wait_until([&] { return probe.geometry(about).x == 0; }, EVENT_TIMEOUT_MS));
    const RECT local_time = r.controls[LOCAL_TIME_CONTROL];
    auto local_time_pixels = [&] {
        return probe.pixels(main, local_time.left, local_time.top,
                            local_time.right - local_time.left, local_time.bottom - local_time.top);
    };
    // Repainted where the box was: the first label is the headless program's again (the local time
    // is presented with it), so that what changes from here on is the clock.
    const RECT label = r.controls[0];
    std::vector<std::uint32_t> label_painted = crop(r.pixels, r.width, label);
    ASSERT_TRUE(wait_until(
        [&] {
            return probe.pixels(main, label.left, label.top, label.right - label.left,
                                label.bottom - label.top) == label_painted;
        },
        EVENT_TIMEOUT_MS));
    std::vector<std::uint32_t> before = local_time_pixels();
    EXPECT_TRUE(wait_until([&] { return local_time_pixels() != before; }, EVENT_TIMEOUT_MS))
        << "the local time changed while the About box was open";

    // Enter presses its OK button; the box goes and the program runs on.
    probe.press_key(XK_Return);
    EXPECT_TRUE(wait_until([&] { return probe.find("Varidiv", "About") == 0; }, EVENT_TIMEOUT_MS));
    EXPECT_FALSE(program.wait_exit(0));
    EXPECT_TRUE(probe.geometry(main).viewable);
}

TEST_F(X11Program, ShiftF10OpensTheSystemMenuAndEscapeClosesIt)
{
    ASSERT_TRUE(launch()) << program.error_output();
    probe.press_key(XK_F10, true);
    ASSERT_TRUE(wait_until([&] { return probe.find_popup() != 0; }, EVENT_TIMEOUT_MS));
    probe.press_key(XK_Escape);
    EXPECT_TRUE(wait_until([&] { return probe.find_popup() == 0; }, EVENT_TIMEOUT_MS));
    EXPECT_FALSE(program.wait_exit(0));
}

// Without a window manager nothing iconifies the window, and it stays on the screen: Minimize
// from the system menu leaves it painted, the menu's remains gone and the clock ticking.
TEST_F(X11Program, MinimizeWithoutAWindowManagerLeavesTheWindowPaintedAndTicking)
{
    ASSERT_TRUE(launch()) << program.error_output();
    replica r = run_headless(ZONE, started);
    probe.press_key(XK_F10, true);
    ASSERT_TRUE(wait_until([&] { return probe.find_popup() != 0; }, EVENT_TIMEOUT_MS));
    // From About, the first item: Restore, Move, Size, then Minimize.
    for (int i = 0; i < 4; ++i) probe.press_key(XK_Down);
    probe.press_key(XK_Return);
    ASSERT_TRUE(wait_until([&] { return probe.find_popup() == 0; }, EVENT_TIMEOUT_MS));
    EXPECT_TRUE(probe.geometry(main).viewable);

    // Where the menu was, the window is painted again: all but the values and the picture is the
    // headless program's.
    auto differing = [&] {
        std::vector<std::uint32_t> shown = screen_pixels(r);
        if (shown.size() != r.pixels.size()) return -1;
        int count = 0;
        for (int y = 0; y < r.height; ++y)
            for (int x = 0; x < r.width; ++x)
                if (!in_a_value_or_picture(r, x, y) &&
                    shown[std::size_t(y * r.width + x)] != r.pixels[std::size_t(y * r.width + x)])
                    ++count;
        return count;
    };
    EXPECT_TRUE(wait_until([&] { return differing() == 0; }, EVENT_TIMEOUT_MS))
        << differing() << " pixels differ from the painted window";
    const RECT local_time = r.controls[LOCAL_TIME_CONTROL];
    auto local_time_pixels = [&] {
        return probe.pixels(main, local_time.left, local_time.top,
                            local_time.right - local_time.left, local_time.bottom - local_time.top);
    };
    std::vector<std::uint32_t> before = local_time_pixels();
    EXPECT_TRUE(wait_until([&] { return local_time_pixels() != before; }, EVENT_TIMEOUT_MS))
        << "the local time stood still";
    EXPECT_FALSE(program.wait_exit(0));
}

TEST_F(X11Program, WmDeleteWindowEndsTheProgramWithStatus0)
{
    ASSERT_TRUE(launch()) << program.error_output();
    probe.send_delete_window(main);
    ASSERT_TRUE(program.wait_exit(EVENT_TIMEOUT_MS)) << "the program did not end";
    EXPECT_EQ(program.exit_status(), 0);
    EXPECT_EQ(program.error_output(), "");
}

TEST_F(X11Program, AltF4EndsTheProgramWithStatus0)
{
    ASSERT_TRUE(launch()) << program.error_output();
    probe.press_key(XK_F4, false, true);
    ASSERT_TRUE(program.wait_exit(EVENT_TIMEOUT_MS)) << "the program did not end";
    EXPECT_EQ(program.exit_status(), 0);
}

TEST_F(X11Program, ALostServerEndsTheProgramWithStatus1AndAMessage)
{
    ASSERT_TRUE(launch()) << program.error_output();
    probe.close();
    server.stop();
    ASSERT_TRUE(program.wait_exit(EVENT_TIMEOUT_MS)) << "the program hangs without its server";
    EXPECT_EQ(program.exit_status(), 1);
    EXPECT_NE(program.error_output().find("varidiv: lost the connection to the X server"),
              std::string::npos)
        << program.error_output();   // Nothing else: no sanitizer's report of what it left behind.
    EXPECT_EQ(program.error_output(), "varidiv: lost the connection to the X server\n");
}

TEST_F(X11Program, AMainWindowDestroyedByAnotherClientEndsTheProgramWithStatus1)
{
    ASSERT_TRUE(launch()) << program.error_output();
    XDestroyWindow(probe.display(), main);
    probe.sync();
    ASSERT_TRUE(program.wait_exit(EVENT_TIMEOUT_MS)) << "the program runs on without its window";
    EXPECT_EQ(program.exit_status(), 1);
    EXPECT_EQ(program.error_output(),
              "varidiv: the main window was destroyed by another X client\n");
}

// The About box destroyed by another client is gone as if dismissed: the main window takes the
// mouse and the keyboard again, and ends as it always does.
TEST_F(X11Program, AnAboutBoxDestroyedByAnotherClientGivesTheMainWindowItsInputBack)
{
    ASSERT_TRUE(launch()) << program.error_output();
    probe.press_key(XK_F10, true);
    ASSERT_TRUE(wait_until([&] { return probe.find_popup() != 0; }, EVENT_TIMEOUT_MS));
    probe.press_key(XK_Return);   // the first item, About
    Window about = 0;
    ASSERT_TRUE(wait_until([&] { return (about = probe.find("Varidiv", "About")) != 0; },
                           EVENT_TIMEOUT_MS));
    XDestroyWindow(probe.display(), about);
    probe.sync();

    // The keyboard is back with the main window once the program has seen the box go.
    ASSERT_TRUE(wait_until(
        [&] {
            Window focus;
            int revert;
            XGetInputFocus(probe.display(), &focus, &revert);
            return focus == main;
        },
        EVENT_TIMEOUT_MS));
    window_geometry g = probe.geometry(main);
    probe.click(g.x + 20, g.y + 15, 3);
    ASSERT_TRUE(wait_until([&] { return probe.find_popup() != 0; }, EVENT_TIMEOUT_MS))
        << "a right click opens the system menu again";
    probe.press_key(XK_Escape);
    ASSERT_TRUE(wait_until([&] { return probe.find_popup() == 0; }, EVENT_TIMEOUT_MS));
    probe.press_key(XK_F4, false, true);
    ASSERT_TRUE(program.wait_exit(EVENT_TIMEOUT_MS)) << "Alt+F4 did not end the program";
    EXPECT_EQ(program.exit_status(), 0);
    EXPECT_EQ(program.error_output(), "");
}

// An 8-bit screen whose default visual is PseudoColor offers a TrueColor one of 3, 3 and 2 bits
// too: the window, its menu and its About box show their colours through it.
TEST_F(X11Program, OnAn8BitScreenTheWindowsShowTheirColours)
{
    probe.close();
    server.stop();
    ASSERT_TRUE(server.start(SCREEN_WIDTH, SCREEN_HEIGHT, true, 8));
    ASSERT_TRUE(probe.open(server.display()));
    ASSERT_TRUE(launch()) << program.error_output();
    replica r = run_headless(ZONE, started);
    // Each channel to within half its coarsest step, 255 / 3.
    auto near = [](const std::vector<std::uint32_t>& shown,
                   const std::vector<std::uint32_t>& want) {
        if (shown.size() != want.size()) return false;
        for (std::size_t i = 0; i < want.size(); ++i)
            for (int shift : {16, 8, 0})
                if (std::abs(int((shown[i] >> shift) & 0xFF) - int((want[i] >> shift) & 0xFF)) > 43)
                    return false;
        return true;
    };
    const RECT label = r.controls[0];
    std::vector<std::uint32_t> painted = crop(r.pixels, r.width, label);
    EXPECT_TRUE(wait_until(
        [&] {
            return near(probe.pixels(main, label.left, label.top, label.right - label.left,
                                     label.bottom - label.top),
                        painted);
        },
        EVENT_TIMEOUT_MS))
        << "the first label is as the headless program paints it";

    // The menu's background is the menu colour, About's the button face, and both work as ever.
    auto corner_is = [&](Window w, int colour) {
        return near(probe.pixels(w, 1, 1, 1, 1), {pixel_of(GetSysColor(colour))});
    };
    probe.press_key(XK_F10, true);
    Window popup = 0;
    ASSERT_TRUE(wait_until([&] { return (popup = probe.find_popup()) != 0; }, EVENT_TIMEOUT_MS));
    EXPECT_TRUE(wait_until([&] { return corner_is(popup, COLOR_MENU); }, EVENT_TIMEOUT_MS));
    probe.press_key(XK_Return);
    Window about = 0;
    ASSERT_TRUE(wait_until([&] { return (about = probe.find("Varidiv", "About")) != 0; },
                           EVENT_TIMEOUT_MS));
    EXPECT_TRUE(wait_until([&] { return corner_is(about, COLOR_BTNFACE); }, EVENT_TIMEOUT_MS));
    probe.press_key(XK_Return);
    EXPECT_TRUE(wait_until([&] { return probe.find("Varidiv", "About") == 0; }, EVENT_TIMEOUT_MS));
    EXPECT_FALSE(program.wait_exit(0));
    EXPECT_EQ(program.error_output(), "");
}

TEST_F(X11Program, WithoutADisplayTheProgramSaysSoAndEndsWithStatus1)
{
    struct {
        const char* display;   // null: not set
        const char* message;
    } cases[] = {
        {nullptr, "varidiv: cannot open display (DISPLAY is not set)\n"},
        {":9999", "varidiv: cannot open display \":9999\"\n"},
        // The user's bytes quoted, so that none of them drives the terminal.
        {"\x1b]2;owned\x07\x1b[2J:99",
         "varidiv: cannot open display \"\\e]2;owned\\x07\\e[2J:99\"\n"},
        {"\xc2\x9b"
         "31m:7\tx\\",
         "varidiv: cannot open display \"\\xc2\\x9b"
         "31m:7\\tx\\\\\"\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.display ? c.display : "unset");
        child_process p;
        std::string display = c.display ? std::string("DISPLAY=") + c.display : "DISPLAY";
        ASSERT_TRUE(p.start({VARIDIV_BINARY}, {display, "WAYLAND_DISPLAY"}));
        ASSERT_TRUE(p.wait_exit(EVENT_TIMEOUT_MS));
        EXPECT_EQ(p.exit_status(), 1);
        EXPECT_EQ(p.error_output().compare(0, std::strlen(c.message), c.message), 0)
            << p.error_output();
    }
    // Started through a link whose name has such bytes: the name that begins the message is
    // quoted too.
    const std::string links =
        ::testing::TempDir() + "x11_program_links_" + std::to_string(getpid());
    std::filesystem::create_directories(links);
    const std::string link = links + "/m\x1b]2;owned\x07";
    std::filesystem::create_symlink(VARIDIV_BINARY, link);
    child_process p;
    ASSERT_TRUE(p.start({link}, {"DISPLAY=:9999", "WAYLAND_DISPLAY"}));
    ASSERT_TRUE(p.wait_exit(EVENT_TIMEOUT_MS));
    EXPECT_EQ(p.exit_status(), 1);
    const std::string message = "m\\e]2;owned\\x07: cannot open display \":9999\"\n";
    EXPECT_EQ(p.error_output().compare(0, message.size(), message), 0) << p.error_output();
    std::filesystem::remove_all(links);
}

// Started with standard descriptors closed, the program opens them on /dev/null before anything
// else: neither its X connection nor a file takes their place, so a warning (here of a bad
// VARIDIV_DPI) goes nowhere rather than into the connection.
struct closed_descriptors_case {
    const char* name;
    const char* redirections;   // the shell's, before the program starts
};

const closed_descriptors_case CLOSED_DESCRIPTORS[] = {
    {"standard_error", "2>&-"},
    {"standard_output", ">&-"},
    {"standard_input", "<&-"},
    {"all_three", "<&- >&- 2>&-"},
};

class X11ProgramClosedDescriptors : public X11Program,
                                    public ::testing::WithParamInterface<closed_descriptors_case> {
};

TEST_P(X11ProgramClosedDescriptors, TheWindowShowsAndEndsWithStatus0WhenClosed)
{
    const std::string command = std::string("exec \"$0\" ") + GetParam().redirections;
    ASSERT_TRUE(launch({"/bin/sh", "-c", command, VARIDIV_BINARY}, {"VARIDIV_DPI=abc"}))
        << program.error_output();
    EXPECT_TRUE(probe.geometry(main).viewable);
    probe.send_delete_window(main);
    ASSERT_TRUE(program.wait_exit(EVENT_TIMEOUT_MS)) << "the program did not end";
    EXPECT_EQ(program.exit_status(), 0);
}

INSTANTIATE_TEST_SUITE_P(Closed, X11ProgramClosedDescriptors,
                         ::testing::ValuesIn(CLOSED_DESCRIPTORS),
                         [](const ::testing::TestParamInfo<closed_descriptors_case>& case_info) {
                             return std::string(case_info.param.name);
                         });

}   // namespace
