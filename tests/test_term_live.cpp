// SPDX-License-Identifier: MIT
// The live panel through a pseudo-terminal: it takes the terminal, draws, ticks, redraws on a
// resize, and on q, Ctrl-C, SIGTERM and SIGHUP leaves the terminal as it found it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>

#include "term_palette.h"
#include "term_process.h"
#include "term_screen_model.h"

namespace {

const char* const ENTER = "\x1b[?1049h\x1b[?25l";
const char* const LEAVE = "\x1b[0m\x1b[?25h\x1b[?1049l";

// varidiv-term on the slave side of a pseudo-terminal, as the foreground job of its own session.
class LiveTerminal {
public:
    LiveTerminal(int columns, int rows, const std::map<std::string, const char*>& env,
                 std::vector<std::string> args = {})
        : screen(columns, rows)
    {
        winsize size{};
        size.ws_col = static_cast<unsigned short>(columns);
        size.ws_row = static_cast<unsigned short>(rows);
        if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
            ADD_FAILURE() << "openpty";
            return;
        }
        tcgetattr(slave, &found);
        args.insert(args.begin(), VARIDIV_TERM_BINARY);
        environment = child_environment(env);
        std::vector<char*> argv = c_strings(args);
        std::vector<char*> envp = c_strings(environment);
        child = fork();
        if (child == 0) {
            setsid();
            ioctl(slave, TIOCSCTTY, 0);
            dup2(slave, 0);
            dup2(slave, 1);
            dup2(slave, 2);
            close(master);
            close(slave);
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        fcntl(master, F_SETFL, O_NONBLOCK);
    }

    ~LiveTerminal()
    {
        if (child > 0 && !exited) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
        close(master);
        close(slave);
    }

    // Reads output until done() holds; false after timeout_ms without it.
    bool read_until(const std::function<bool()>& done, int timeout_ms = 10000)
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        while (!done()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  limit - std::chrono::steady_clock::now())
                                  .count();
            if (left <= 0) {
                return false;
            }
            // Output wakes the wait at once; the short slice lets done() see a child's end too.
            pollfd p{master, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left < 50 ? left : 50)) > 0) {
                drain();
            }
        }
        return true;
    }

    // Takes in whatever output is waiting, and answers the questions for the device's
    // attributes as a terminal does, after background_answer where that is not empty.
    void drain()
    {
        char buffer[4096];
        ssize_t n;
        while ((n = read(master, buffer, sizeof buffer)) > 0) {
            const std::string bytes(buffer, static_cast<std::size_t>(n));
            output += bytes;
            screen.feed(bytes);
        }
        for (; answered < screen.attribute_questions; ++answered) {
            if (answers_questions) {
                type(background_answer + "\x1b[?62;22c");
            }
        }
    }

    void type(const std::string& keys)
    {
        ASSERT_EQ(write(master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }

    // Waits for the child to end (10 s at most), takes in the rest of its output, and gives its
    // wait status; -1 where it did not end.
    int wait_exit()
    {
        int status = 0;
        if (!read_until([&] { return waitpid(child, &status, WNOHANG) == child; })) {
            return -1;
        }
        exited = true;
        drain();   // the test holds the slave open, so the output ends with no end of file
        return status;
    }

    bool terminal_as_found() const
    {
        termios now{};
        tcgetattr(slave, &now);
        return now.c_lflag == found.c_lflag && now.c_iflag == found.c_iflag &&
            now.c_oflag == found.c_oflag && now.c_cc[VMIN] == found.c_cc[VMIN];
    }

    bool keys_raw() const
    {
        termios now{};
        tcgetattr(slave, &now);
        return (now.c_lflag & (ICANON | ECHO)) == 0 && (now.c_lflag & ISIG) != 0;
    }

    // What waits on the terminal's input for whoever reads it next (the shell, once the program
    // has ended): read through the slave without waiting, its settings put back afterwards.
    std::string pending_input()
    {
        termios saved{}, now{};
        tcgetattr(slave, &saved);
        now = saved;
        now.c_lflag &= ~static_cast<tcflag_t>(ICANON);
        now.c_cc[VMIN] = 0;
        now.c_cc[VTIME] = 0;
        tcsetattr(slave, TCSANOW, &now);
        std::string bytes;
        char buffer[256];
        ssize_t n;
        while ((n = read(slave, buffer, sizeof buffer)) > 0) {
            bytes.append(buffer, static_cast<std::size_t>(n));
        }
        tcsetattr(slave, TCSANOW, &saved);
        return bytes;
    }

    // The screen's first row holds the local time; the text of it.
    std::string local_time() const { return screen.line(0).substr(16, 20); }

    bool drawn() const
    {
        return screen.line(8).rfind("Age of moon", 0) == 0 && screen.line(0).size() >= 36;
    }

    std::string background_answer;   // to the question for the background colour
    bool answers_questions = true;   // false: a terminal that answers nothing
    int answered = 0;

    int master = -1, slave = -1;
    pid_t child = -1;
    bool exited = false;
    termios found{};
    std::vector<std::string> environment;
    std::string output;
    screen_model screen;
};

const std::map<std::string, const char*> UTF8_COLOUR = {{"TERM", "xterm-256color"},
                                                        {"LANG", "C.UTF-8"},
                                                        {"LC_ALL", nullptr},
                                                        {"NO_COLOR", nullptr},
                                                        {"TZ", "UTC0"}};

TEST(LivePanel, DrawsTicksAndQuitsOnQ)
{
    LiveTerminal t(80, 24, UTF8_COLOUR);
    ASSERT_TRUE(t.read_until([&] { return t.drawn(); })) << t.output;
    EXPECT_EQ(t.output.rfind(ENTER, 0), 0u)
        << "the alternate screen and a hidden cursor come first";
    EXPECT_TRUE(t.screen.alternate);
    EXPECT_FALSE(t.screen.cursor_visible);
    EXPECT_TRUE(t.keys_raw());
    EXPECT_EQ(t.screen.line(1).rfind("Universal time  ", 0), 0u);
    EXPECT_EQ(t.screen.line(11), "Press q to quit");

    // The local time ticks: the next second appears in its place.
    const std::string first = t.local_time();
    ASSERT_TRUE(t.read_until([&] { return t.local_time() != first; })) << t.output;
    EXPECT_EQ(t.local_time().size(), first.size());
    EXPECT_EQ(t.screen.wraps, 0);
    EXPECT_EQ(t.screen.scrolls, 0);
    EXPECT_EQ(t.screen.unknown, 0);

    t.type("q");
    const int status = t.wait_exit();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ASSERT_GE(t.output.size(), std::string(LEAVE).size());
    EXPECT_EQ(t.output.substr(t.output.size() - std::string(LEAVE).size()), LEAVE);
    EXPECT_FALSE(t.screen.alternate);
    EXPECT_TRUE(t.screen.cursor_visible);
    EXPECT_TRUE(t.terminal_as_found());
}

TEST(LivePanel, ThePictureStandsBesideTheRows)
{
    LiveTerminal t(80, 24, UTF8_COLOUR);
    ASSERT_TRUE(t.read_until([&] { return t.drawn(); })) << t.output;
    // Lines 0 to 9 carry the picture from column 38: half blocks somewhere in the disc's middle.
    bool blocks = false;
    for (int line = 0; line < 10; ++line) {
        for (int c = 38; c < 58; ++c) {
            const std::string cell = t.screen.cell(line, c);
            blocks = blocks || cell == "\u2580" || cell == "\u2584" || cell == "\u2588";
        }
        EXPECT_EQ(t.screen.line(line).size() > 38, true) << "line " << line;
    }
    EXPECT_TRUE(blocks);
    EXPECT_GT(t.screen.colour_changes, 0) << "a colour terminal gets colour";
    t.type("q");
    EXPECT_TRUE(WIFEXITED(t.wait_exit()));
}

TEST(LivePanel, ThePictureStandsOutFromTheBackgroundThatTheTerminalTells)
{
    const struct {
        const char* terminal;
        const char* answer;      // to the question for the background; "" for none
        bool answers;            // it answers the device attributes' question
        const char* colorfgbg;   // nullptr: unset
        std::uint32_t background;
    } cases[] = {
        {"white, answering", "\x1b]11;rgb:ffff/ffff/ffff\x1b\\", true, nullptr, 0xffffff},
        {"black, answering", "\x1b]11;rgb:0000/0000/0000\a", true, "0;15", 0x000000},
        {"white, COLORFGBG alone", "", true, "0;15", 0xffffff},
        {"black, silent", "", false, nullptr, 0x000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.terminal);
        std::map<std::string, const char*> env = UTF8_COLOUR;
        env["COLORFGBG"] = c.colorfgbg;
        LiveTerminal t(80, 24, env);
        t.background_answer = c.answer;
        t.answers_questions = c.answers;
        ASSERT_TRUE(t.read_until([&] { return t.drawn(); })) << t.output;
        EXPECT_EQ(t.screen.background_questions, 1);
        EXPECT_EQ(t.screen.unknown, 0);
        int disc_cells = 0;
        for (int line = 0; line < 10; ++line) {
            EXPECT_EQ(t.screen.line(line).find("rgb:"), std::string::npos) << "the answer unseen";
            for (int column = 38; column < 58; ++column) {
                const screen_model::colours colours = t.screen.colours_at(line, column);
                const std::string glyph = t.screen.cell(line, column);
                if (glyph == " ") {
                    continue;
                }
                ++disc_cells;
                // The glyph's ink, and the background behind a half block, are the disc's.
                EXPECT_GE(
                    contrast_ratio(static_cast<std::uint32_t>(palette_colour(colours.foreground)),
                                   c.background),
                    3.0)
                    << "line " << line << " column " << column;
                if (glyph == "\u2580" && colours.background != 49) {
                    EXPECT_GE(contrast_ratio(
                                  static_cast<std::uint32_t>(palette_colour(colours.background)),
                                  c.background),
                              3.0)
                        << "line " << line << " column " << column;
                }
            }
        }
        EXPECT_GT(disc_cells, 100);
        t.type("q");
        EXPECT_TRUE(WIFEXITED(t.wait_exit()));
        EXPECT_TRUE(t.terminal_as_found());
    }
}

// The terminal answers the background's question after the program has stopped waiting for it,
// over a slow link: the answer is read and dropped, before q or after it, and none of it is left
// for the shell; q still quits.
TEST(LivePanel, ALateAnswerToTheBackgroundsQuestionReachesNoShell)
{
    const std::string late = "\x1b]11;rgb:ffff/ffff/ffff\x1b\\\x1b[?62;22c";
    const struct {
        const char* order;
        bool before_q;   // the answer comes while the panel runs; else just after q
    } cases[] = {{"answer, then q", true}, {"q, then the answer", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        LiveTerminal t(80, 24, UTF8_COLOUR);
        t.answers_questions = false;
        ASSERT_TRUE(t.read_until([&] { return t.drawn(); })) << t.output;
        usleep(300 * 1000);   // past the fifth of a second that the program waits
        if (c.before_q) {
            t.type(late);
            usleep(200 * 1000);
            t.type("q");
        } else {
            t.type("q");
            usleep(300 * 1000);
            t.type(late);
        }
        const int status = t.wait_exit();
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(t.pending_input(), "");
        EXPECT_TRUE(t.terminal_as_found());
    }
}

// Keys typed after the program has ended are the shell's, answer or no answer.
TEST(LivePanel, ATerminalThatNeverAnswersStillQuitsOnQ)
{
    LiveTerminal t(80, 24, UTF8_COLOUR);
    t.answers_questions = false;
    ASSERT_TRUE(t.read_until([&] { return t.drawn(); })) << t.output;
    t.type("q");
    const int status = t.wait_exit();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    t.type("ls\n");
    EXPECT_EQ(t.pending_input(), "ls\n");
}

TEST(LivePanel, NoColorAndAsciiAreHonoured)
{
    struct {
        const char* lang;
        const char* no_color;
        std::vector<std::string> args;
        bool colour, unicode;
    } cases[] = {
        {"C.UTF-8", "1", {}, false, true},
        {"C", nullptr, {}, true, false},
        {"C.UTF-8", nullptr, {"--ascii"}, true, false},
        {"C", "yes", {"--ascii", "--south"}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.lang << " NO_COLOR=" << (c.no_color ? c.no_color : "(unset)") << " "
                     << testing::PrintToString(c.args));
        LiveTerminal t(80, 24,
                       {{"TERM", "xterm"},
                        {"LANG", c.lang},
                        {"LC_ALL", nullptr},
                        {"NO_COLOR", c.no_color},
                        {"TZ", "UTC0"}},
                       c.args);
        ASSERT_TRUE(t.read_until([&] { return t.drawn(); })) << t.output;
        EXPECT_EQ(t.screen.colour_changes > 0, c.colour);
        bool any_high_byte = false;
        for (char ch : t.output) {
            any_high_byte = any_high_byte || static_cast<unsigned char>(ch) >= 0x80;
        }
        EXPECT_EQ(any_high_byte, c.unicode);
        t.type("q");
        EXPECT_TRUE(WIFEXITED(t.wait_exit()));
        EXPECT_TRUE(t.terminal_as_found());
    }
}

TEST(LivePanel, AResizeRedrawsForTheNewSize)
{
    LiveTerminal t(80, 24, UTF8_COLOUR);
    ASSERT_TRUE(t.read_until([&] { return t.drawn(); })) << t.output;
    ASSERT_GT(t.screen.line(5).size(), 38u);

    // Narrower than the picture needs: a new frame without it, nothing wrapped.
    const std::size_t mark = t.output.size();
    t.screen = screen_model(40, 24);
    winsize narrow{};
    narrow.ws_col = 40;
    narrow.ws_row = 24;
    ioctl(t.master, TIOCSWINSZ, &narrow);
    ASSERT_TRUE(t.read_until([&] {
        return t.output.find("\x1b[H", mark) != std::string::npos && t.drawn();
    })) << t.output.substr(mark);
    EXPECT_EQ(t.screen.wraps, 0);
    for (int line = 0; line < 12; ++line) {
        EXPECT_LE(t.screen.line(line).size(), 40u);
        EXPECT_EQ(t.screen.line(line).find("\u2588"), std::string::npos);
    }
    t.type("q");
    EXPECT_TRUE(WIFEXITED(t.wait_exit()));
    EXPECT_TRUE(t.terminal_as_found());
}

TEST(LivePanel, SignalsEndItByThatSignalWithTheTerminalRestored)
{
    struct {
        const char* name;
        int signal_number;
        bool typed;   // Ctrl-C through the terminal, else kill()
    } cases[] = {
        {"Ctrl-C", SIGINT, true},
        {"SIGINT", SIGINT, false},
        {"SIGTERM", SIGTERM, false},
        {"SIGHUP", SIGHUP, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LiveTerminal t(80, 24, UTF8_COLOUR);
        ASSERT_TRUE(t.read_until([&] { return t.drawn(); })) << t.output;
        if (c.typed) {
            t.type("\x03");
        } else {
            kill(t.child, c.signal_number);
        }
        const int status = t.wait_exit();
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), c.signal_number);
        EXPECT_EQ(t.output.substr(t.output.size() - std::string(LEAVE).size()), LEAVE);
        EXPECT_TRUE(t.terminal_as_found());
    }
}

TEST(LivePanel, CtrlZGivesTheTerminalBackAndTakesItAgain)
{
    LiveTerminal t(80, 24, UTF8_COLOUR);
    ASSERT_TRUE(t.read_until([&] { return t.drawn(); })) << t.output;
    const std::size_t mark = t.output.size();
    // A process of its own session cannot be stopped from its terminal (its group is orphaned),
    // so it goes on at once: the terminal is left and taken again, and the panel redrawn.
    t.type("\x1a");
    ASSERT_TRUE(t.read_until([&] {
        const std::size_t left = t.output.find(LEAVE, mark);
        return left != std::string::npos && t.output.find(ENTER, left) != std::string::npos &&
            t.output.find("Age of moon", left) != std::string::npos;
    })) << t.output.substr(mark);
    EXPECT_TRUE(t.screen.alternate);
    EXPECT_TRUE(t.keys_raw());
    t.type("q");
    const int status = t.wait_exit();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(t.terminal_as_found());
}

TEST(LivePanel, OnceOnATerminalPrintsPlainRows)
{
    LiveTerminal t(80, 24, UTF8_COLOUR, {"--once"});
    const int status = t.wait_exit();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(t.output.find('\x1b'), std::string::npos) << t.output;
    EXPECT_EQ(t.output.rfind("Local time      ", 0), 0u);
    EXPECT_TRUE(t.terminal_as_found());
}

TEST(LivePanel, ADumbTerminalGetsThePanelOnce)
{
    LiveTerminal t(80, 24, {{"TERM", "dumb"}, {"TZ", "UTC0"}});
    const int status = t.wait_exit();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(t.output.find('\x1b'), std::string::npos) << t.output;
    EXPECT_NE(t.output.find("Age of moon"), std::string::npos);
}

}   // namespace
