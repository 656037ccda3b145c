// SPDX-License-Identifier: MIT
// The real varidiv under strain, in a private Xvfb: thirty seconds of random input through XTest
// from a fixed seed that the test prints (clicks anywhere, keys, the system menu and the About box
// opened and closed again and again). Afterwards the program still runs, answers at once, shows
// what it painted before and ticks each second; its own memory and its resources in the server
// have not grown; and it still closes with status 0.
//
// VARIDIV_STRAIN_SEED=N runs the same test on another stream of input; VARIDIV_STRAIN_SECONDS=N
// runs it longer; VARIDIV_STRAIN_UNDER, a command and its options separated by spaces, runs the
// program under that command (valgrind), whose memory is then counted too and only printed.
// GoogleTest first: X.h defines None, a name that GoogleTest uses.
#include <gtest/gtest.h>

#include "headless_replica.h"
#include "test_window_run.h"

#include "window/main_window.h"

#include "x11/child_process.h"
#include "x11/client_resources.h"
#include "x11/ping_line.h"
#include "x11/process_memory.h"
#include "x11/program_path.h"
#include "x11/wait_until.h"
#include "x11/x_probe.h"
#include "x11/xvfb_server.h"

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int SCREEN_WIDTH = 1280, SCREEN_HEIGHT = 1024;
constexpr const char* ZONE = "UTC0";
constexpr unsigned DEFAULT_SEED = 20261222;

constexpr int STRAIN_SECONDS = 30;      // of random input in all, unless VARIDIV_STRAIN_SECONDS
                                        // says; the first third of it is the warm-up, before
                                        // the memory is first sampled
constexpr int SAMPLE_EVERY_MS = 5000;   // the samples printed in between

// The growth allowed of the program's private resident memory from the end of the warm-up to
// the end of the run, both taken with no menu or box open. By then every kind of input has come
// hundreds of times and every path has reached its high-water mark: the release build stays
// flat to the page. A menu and an About box that kept their memory would grow the program by far
// more: each holds a surface of some 100 KiB, and hundreds of them come after the warm-up.
// The sanitizer build keeps freed blocks in a quarantine (256 MiB unless told), which would grow
// all through the run; bounded here to the memory of the last few menus and boxes, it is full by
// the end of the warm-up, and its allocator's own mapping and returning of pages then moves the
// total by some hundreds of KiB either way; on a loaded machine, where the warm-up sees fewer
// boxes, by up to about two MiB. That is still a small part of what kept boxes would add.
#if defined(__SANITIZE_ADDRESS__)   // g++
#define STRAIN_WITH_ADDRESS_SANITIZER 1
#elif defined(__has_feature)   // clang
#if __has_feature(address_sanitizer)
#define STRAIN_WITH_ADDRESS_SANITIZER 1
#endif
#endif
#ifdef STRAIN_WITH_ADDRESS_SANITIZER
constexpr long PRIVATE_GROWTH_BOUND_KB = 4096;
constexpr const char* ASAN_QUARANTINE_MB = "4";
#else
constexpr long PRIVATE_GROWTH_BOUND_KB = 512;
#endif

// The main window's control of the local time, which changes each second.
constexpr int LOCAL_TIME_CONTROL = window_test::value_child(SLOT_LOCAL_TIME);

// The menu's first item, About, lies under its thin frame and is a line of text tall: this far
// below the menu's top edge is inside it.
constexpr int FIRST_ITEM_DEPTH = 10;
// The About box's OK button sits centred at the bottom, this far above the box's bottom edge.
constexpr int OK_BUTTON_RISE = 12 + 23 / 2;

int strain_ms()
{
    const char* s = std::getenv("VARIDIV_STRAIN_SECONDS");
    long seconds = s && *s ? std::strtol(s, nullptr, 10) : STRAIN_SECONDS;
    return int(std::clamp(seconds, 3L, 24L * 3600L) * 1000);
}

unsigned strain_seed()
{
    const char* s = std::getenv("VARIDIV_STRAIN_SEED");
    return s && *s ? unsigned(std::strtoul(s, nullptr, 0)) : DEFAULT_SEED;
}

std::vector<std::string> wrapper_command()
{
    std::vector<std::string> words;
    const char* s = std::getenv("VARIDIV_STRAIN_UNDER");
    std::string word;
    for (const char* c = s ? s : "";; ++c) {
        if (*c && *c != ' ') {
            word += *c;
            continue;
        }
        if (!word.empty()) words.push_back(word);
        word.clear();
        if (!*c) break;
    }
    // The command found on PATH, as a shell would: the program is started by its path.
    if (!words.empty() && words[0].find('/') == std::string::npos) {
        const std::string found = find_program(words[0]);
        if (!found.empty()) words[0] = found;
    }
    return words;
}

bool inside(const window_geometry& g, int x, int y)
{
    return x >= g.x && x < g.x + g.width && y >= g.y && y < g.y + g.height;
}

// Keys of the random stream: none of them closes the window or moves a menu's highlight, so
// that only About is ever chosen (the arrows down and up would reach Minimize, Move and Close;
// Alt+F4 closes). Escape, Enter and Space close the About box; Left and Right close a menu.
constexpr unsigned long RANDOM_KEYS[] = {
    XK_a,     XK_e,   XK_m,         XK_q,    XK_x,     XK_z,    XK_0,   XK_7,  XK_Return, XK_Escape,
    XK_space, XK_Tab, XK_BackSpace, XK_Left, XK_Right, XK_Home, XK_End, XK_F1, XK_F5,     XK_F10,
};

// The ways a user closes the About box.
constexpr const char* CLOSERS[] = {"Enter", "Space", "Escape", "a click on OK",
                                   "the window manager's close"};

struct tally {
    int clicks_inside = 0, clicks_outside = 0, keys = 0, moves = 0;
    int menus_opened = 0, abouts_opened = 0, abouts_closed = 0;
    int bursts = 0;
    int xtest_events = 0;   // presses, releases and moves sent
    int pings = 0;
};

struct memory_sample {
    int at_ms;
    process_memory memory;
};

class X11Strain : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.start(SCREEN_WIDTH, SCREEN_HEIGHT));
        ASSERT_TRUE(probe.open(server.display()));
        ASSERT_TRUE(pings.open(server.display()));
    }

    void TearDown() override
    {
        program.kill_now();
        pings.close();
        probe.close();
        server.stop();
    }

    // Starts varidiv on the test's server; true once its window is on the screen and has the
    // keyboard.
    bool launch()
    {
        std::vector<std::string> env = {"DISPLAY=" + server.display(), "TZ=" + std::string(ZONE),
                                        "WAYLAND_DISPLAY"};
#ifdef STRAIN_WITH_ADDRESS_SANITIZER
        const char* inherited = std::getenv("ASAN_OPTIONS");
        env.push_back("ASAN_OPTIONS=" + std::string(inherited ? inherited : "") +
                      ":quarantine_size_mb=" + ASAN_QUARANTINE_MB);
#endif
        std::vector<std::string> argv = wrapper_command();
        argv.push_back(VARIDIV_BINARY);
        if (!program.start(argv, env)) return false;
        if (!wait_until([&] { return (main = probe.find("Varidiv", "Varidiv")) != 0; },
                        START_TIMEOUT_MS))
            return false;
        return has_keyboard(main, START_TIMEOUT_MS);
    }

    std::string keyboard_owner()
    {
        Window focus;
        int revert;
        XGetInputFocus(probe.display(), &focus, &revert);
        return focus == main       ? "the main window's"
            : focus == about_box() ? "the box's"
                                   : "elsewhere";
    }

    // Typing to a window waits, as a user does, until it has the keyboard: a key sent before
    // goes to the window that had it.
    bool has_keyboard(Window w, int timeout_ms = EVENT_TIMEOUT_MS)
    {
        return wait_until(
            [&] {
                Window focus;
                int revert;
                XGetInputFocus(probe.display(), &focus, &revert);
                return focus == w;
            },
            timeout_ms);
    }

    // The program is still there and has taken all input sent so far.
    ::testing::AssertionResult answers(const std::string& after)
    {
        if (program.wait_exit(0))
            return ::testing::AssertionFailure()
                << "the program ended with status " << program.exit_status() << " after " << after
                << "\n"
                << program.error_output();
        ++counts.pings;
        if (!pings.answers(main, EVENT_TIMEOUT_MS))
            return ::testing::AssertionFailure() << "no answer to a ping after " << after;
        return ::testing::AssertionSuccess();
    }

    Window menu()
    {
        return probe.find_popup();
    }
    Window about_box()
    {
        return probe.find("Varidiv", "About");
    }

    int random_below(int n)
    {
        return std::uniform_int_distribution<int>(0, n - 1)(random);
    }

    void click(int x, int y, int button)
    {
        ++(inside(main_place, x, y) ? counts.clicks_inside : counts.clicks_outside);
        probe.click(x, y, button);
        counts.xtest_events += 3;   // the move there, the press and the release
    }

    void key(unsigned long keysym, bool shift = false, bool alt = false)
    {
        probe.press_key(keysym, shift, alt);
        counts.xtest_events += 2 * (1 + int(shift) + int(alt));
    }

    // A point anywhere on the screen, or (as often) on the main window.
    void random_point(int* x, int* y)
    {
        if (random_below(2)) {
            *x = main_place.x + random_below(main_place.width);
            *y = main_place.y + random_below(main_place.height);
        } else {
            *x = random_below(SCREEN_WIDTH);
            *y = random_below(SCREEN_HEIGHT);
        }
    }

    void random_click()
    {
        int x, y;
        random_point(&x, &y);
        // A click in the open menu chooses About, the one item the stream may choose.
        if (Window m = menu()) {
            window_geometry g = probe.geometry(m);
            if (inside(g, x, y)) {
                x = g.x + g.width / 2;
                y = g.y + FIRST_ITEM_DEPTH;
            }
        }
        click(x, y, random_below(2) ? 1 : 3);
    }

    void random_move()
    {
        // The pointer keeps off an open menu: it would light an item for Enter to choose.
        window_geometry g = {};
        if (Window m = menu()) g = probe.geometry(m);
        int x, y;
        do random_point(&x, &y);
        while (inside(g, x, y));
        probe.move_pointer(x, y);
        ++counts.moves;
        ++counts.xtest_events;
    }

    void random_key()
    {
        unsigned long k = RANDOM_KEYS[random_below(int(std::size(RANDOM_KEYS)))];
        ++counts.keys;
        key(k, random_below(4) == 0, random_below(8) == 0);
    }

    // Input faster than the program reads it: left clicks and plain keys sent without waiting,
    // so that they find windows that the ones before them are opening or closing. None of them
    // opens a menu, and the clicks keep off the one that may be open.
    void burst()
    {
        window_geometry g = {};
        if (Window m = menu()) g = probe.geometry(m);
        for (int n = 5 + random_below(16); n > 0; --n) {
            if (random_below(2)) {
                int x, y;
                do random_point(&x, &y);
                while (inside(g, x, y));
                click(x, y, 1);
            } else {
                ++counts.keys;
                key(RANDOM_KEYS[random_below(int(std::size(RANDOM_KEYS)))]);
            }
        }
        ++counts.bursts;
    }

    // Counts a menu that the last input opened.
    void note_menu()
    {
        Window m = menu();
        if (m && m != last_menu) ++counts.menus_opened;
        last_menu = m;
    }

    // Closes the menu and the About box if either is open; false when they do not go.
    ::testing::AssertionResult close_everything()
    {
        for (int attempt = 0; attempt < 10; ++attempt) {
            ::testing::AssertionResult alive = answers("closing the menu and the box");
            if (!alive) return alive;
            Window m = menu(), box = about_box();
            if (!m && !box) return ::testing::AssertionSuccess();
            // A menu holds the keyboard; a box waits for it, else its close is asked.
            if (m || has_keyboard(box))
                key(XK_Escape);
            else
                probe.send_delete_window(box);
        }
        return ::testing::AssertionFailure() << "the menu or the About box stays open";
    }

    // The system menu opened from the mouse or the keyboard, About chosen from it, and the box
    // closed in one of the ways a user has, or (one time in four) left open for the input that
    // follows.
    ::testing::AssertionResult about_round()
    {
        ::testing::AssertionResult closed = close_everything();
        if (!closed) return closed;

        bool from_keyboard = random_below(3) != 0;
        if (!from_keyboard) {
            int x = main_place.x + random_below(main_place.width);
            int y = main_place.y + random_below(main_place.height);
            click(x, y, 3);
        } else {
            if (!has_keyboard(main))
                return ::testing::AssertionFailure() << "the main window has not the keyboard";
            if (random_below(2))
                key(XK_F10, true);
            else
                key(XK_space, false, true);
        }
        ::testing::AssertionResult alive = answers("opening the system menu");
        if (!alive) return alive;
        Window m = 0;
        if (!wait_until([&] { return (m = menu()) != 0; }, EVENT_TIMEOUT_MS))
            return ::testing::AssertionFailure() << "the system menu did not open";
        note_menu();

        // From the keyboard the first item is lit already; from the mouse Down lights it.
        switch (random_below(2)) {
            case 0: {
                window_geometry g = probe.geometry(m);
                click(g.x + g.width / 2, g.y + FIRST_ITEM_DEPTH, 1);
                break;
            }
            default:
                if (!from_keyboard) key(XK_Down);
                key(XK_Return);
                break;
        }
        alive = answers("choosing About");
        if (!alive) return alive;
        Window box = 0;
        if (!wait_until([&] { return (box = about_box()) != 0; }, EVENT_TIMEOUT_MS))
            return ::testing::AssertionFailure() << "About did not open its box";
        ++counts.abouts_opened;
        if (random_below(4) == 0) return ::testing::AssertionSuccess();

        const char* closer = CLOSERS[random_below(int(std::size(CLOSERS)))];
        bool by_key = closer == CLOSERS[0] || closer == CLOSERS[1] || closer == CLOSERS[2];
        if (by_key && !has_keyboard(box))
            return ::testing::AssertionFailure() << "the About box has not the keyboard";
        if (closer == CLOSERS[0])
            key(XK_Return);
        else if (closer == CLOSERS[1])
            key(XK_space);
        else if (closer == CLOSERS[2])
            key(XK_Escape);
        else if (closer == CLOSERS[3]) {
            window_geometry g = probe.geometry(box);
            click(g.x + g.width / 2, g.y + g.height - OK_BUTTON_RISE, 1);
        } else {
            probe.send_delete_window(box);
        }
        alive = answers(std::string("closing the About box by ") + closer);
        if (!alive) return alive;
        if (!wait_until([&] { return about_box() == 0; }, EVENT_TIMEOUT_MS))
            return ::testing::AssertionFailure() << "the About box did not close by " << closer
                                                 << "; the keyboard is " << keyboard_owner();
        ++counts.abouts_closed;
        return ::testing::AssertionSuccess();
    }

    process_memory sample(int at_ms)
    {
        process_memory m = read_process_memory(program.pid());
        samples.push_back(memory_sample{at_ms, m});
        return m;
    }

    void print_figures(unsigned seed, int actions)
    {
        std::printf("strain: seed %u, %d actions: %d clicks in the window, %d outside, %d keys, "
                    "%d moves, %d bursts; %d menus, %d About boxes opened, %d closed; %d XTest "
                    "events, %d pings\n",
                    seed, actions, counts.clicks_inside, counts.clicks_outside, counts.keys,
                    counts.moves, counts.bursts, counts.menus_opened, counts.abouts_opened,
                    counts.abouts_closed, counts.xtest_events, counts.pings);
        for (const memory_sample& s : samples)
            std::printf("strain: at %5d ms  VmRSS %6ld KiB  anonymous %6ld  file %6ld  shared "
                        "%6ld\n",
                        s.at_ms, s.memory.resident_kb, s.memory.anonymous_kb, s.memory.file_kb,
                        s.memory.shared_kb);
    }

    xvfb_server server;
    x_probe probe;
    ping_line pings;
    child_process program;
    Window main = 0;
    window_geometry main_place = {};
    Window last_menu = 0;
    std::mt19937 random;
    tally counts;
    std::vector<memory_sample> samples;
};

TEST_F(X11Strain, ThirtySecondsOfRandomInputLeaveItRunningTickingFlatAndClosable)
{
    const unsigned seed = strain_seed();
    SCOPED_TRACE("seed " + std::to_string(seed) + " (VARIDIV_STRAIN_SEED to repeat another)");
    std::printf("strain: seed %u\n", seed);
    RecordProperty("seed", std::to_string(seed));
    random.seed(seed);

    ASSERT_TRUE(launch()) << program.error_output();
    replica r = run_headless(ZONE, real_now());
    ASSERT_EQ(r.controls.size(), 17u);
    main_place = probe.geometry(main);
    ASSERT_EQ(main_place.width, r.width);
    ASSERT_EQ(main_place.height, r.height);

    process_memory warm = {};
    std::map<std::string, int> warm_resources;
    const auto begin = std::chrono::steady_clock::now();
    auto elapsed_ms = [&] {
        return int(std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::steady_clock::now() - begin)
                       .count());
    };
    const int total_ms = strain_ms(), warm_up_ms = total_ms / 3;
    int actions = 0, next_sample_ms = warm_up_ms + SAMPLE_EVERY_MS;
    bool warmed = false;
    for (int now = 0; now < total_ms; now = elapsed_ms(), ++actions) {
        const std::string after = "action " + std::to_string(actions);
        switch (random_below(10)) {
            case 0:
            case 1:
                random_click();
                break;
            case 2:
                burst();
                break;
            case 3:
            case 4:
            case 5:
                random_key();
                break;
            case 6:
                random_move();
                break;
            default:
                ASSERT_TRUE(about_round()) << after;
                break;
        }
        ASSERT_TRUE(answers(after));
        note_menu();
        if (!warmed && now >= warm_up_ms) {
            ASSERT_TRUE(close_everything());
            warm = sample(now);
            warm_resources = client_resources(probe.display(), main);
            warmed = true;
        } else if (warmed && now >= next_sample_ms) {
            sample(now);
            next_sample_ms += SAMPLE_EVERY_MS;
        }
    }
    ASSERT_TRUE(warmed);
    ASSERT_TRUE(close_everything());
    process_memory end = sample(elapsed_ms());
    std::map<std::string, int> end_resources = client_resources(probe.display(), main);
    print_figures(seed, actions);
    for (const auto& [type, count] : end_resources) {
        auto then = warm_resources.find(type);
        std::printf("strain: in the server %s %d (after the warm-up %d)\n", type.c_str(), count,
                    then == warm_resources.end() ? 0 : then->second);
    }
    // One About box in a second and a half at least: the stream reaches it, and often.
    EXPECT_GT(counts.abouts_opened, total_ms / 1500)
        << "the stream opened the About box too seldom";

    // Memory: flat from the end of the warm-up; in the server, exactly as it was.
    ASSERT_TRUE(warm.found && end.found);
    if (wrapper_command().empty()) {
        EXPECT_LE(end.anonymous_kb - warm.anonymous_kb, PRIVATE_GROWTH_BOUND_KB)
            << "private memory grew from " << warm.anonymous_kb << " KiB to " << end.anonymous_kb;
    }
    EXPECT_FALSE(warm_resources.empty());
    EXPECT_EQ(end_resources, warm_resources) << "the program's resources in the X server";

    // What the window shows is still right: everything but the value texts, which move with the
    // clock, and the picture, whose phase may have moved on a minute, as the program paints it.
    int differing = 0;
    EXPECT_TRUE(wait_until(
        [&] {
            std::vector<std::uint32_t> shown = probe.pixels(main, 0, 0, r.width, r.height);
            if (shown.size() != r.pixels.size()) return false;
            differing = 0;
            for (int y = 0; y < r.height; ++y)
                for (int x = 0; x < r.width; ++x)
                    if (!in_a_value_or_picture(r, x, y) &&
                        shown[std::size_t(y * r.width + x)] !=
                            r.pixels[std::size_t(y * r.width + x)])
                        ++differing;
            return differing == 0;
        },
        EVENT_TIMEOUT_MS))
        << differing << " pixels differ from the program's painting";

    // Still ticking: the local time's pixels change, second after second.
    const RECT local_time = r.controls[LOCAL_TIME_CONTROL];
    auto local_time_pixels = [&] {
        return probe.pixels(main, local_time.left, local_time.top,
                            local_time.right - local_time.left, local_time.bottom - local_time.top);
    };
    std::vector<std::uint32_t> before = local_time_pixels();
    for (int second = 0; second < 3; ++second) {
        std::vector<std::uint32_t> now;
        EXPECT_TRUE(
            wait_until([&] { return (now = local_time_pixels()) != before; }, EVENT_TIMEOUT_MS))
            << "the local time did not change at tick " << second;
        before = now;
    }

    // And the window manager's close still ends it cleanly.
    probe.send_delete_window(main);
    ASSERT_TRUE(program.wait_exit(EVENT_TIMEOUT_MS)) << "the program did not end";
    EXPECT_EQ(program.exit_status(), 0);
    EXPECT_EQ(program.error_output(), "");
}

}   // namespace
