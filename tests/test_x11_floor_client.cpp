// SPDX-License-Identifier: MIT
// The benchmarks' floor client in a private Xvfb, with and without MIT-SHM: its window shows the
// grey of the current second, and it ends with status 0 after the seconds it was asked to show.
// GoogleTest first: X.h defines None, a name that GoogleTest uses.
#include <gtest/gtest.h>

#include "x11/child_process.h"
#include "x11/wait_until.h"
#include "x11/x_probe.h"
#include "x11/xvfb_server.h"

#include <ctime>
#include <string>
#include <vector>

namespace {

class FloorClient : public ::testing::TestWithParam<bool> {};

// The grey that the block shows in the second s.
std::uint32_t grey_of(std::time_t s)
{
    return std::uint32_t(s % 60) * 4 * 0x010101u;
}

TEST_P(FloorClient, ShowsTheGreyOfTheSecondAndEndsAfterItsTicks)
{
    xvfb_server server;
    ASSERT_TRUE(server.start(640, 480, GetParam()));
    x_probe probe;
    ASSERT_TRUE(probe.open(server.display()));
    child_process client;
    ASSERT_TRUE(client.start({FLOOR_CLIENT_BINARY, "--ticks", "3"},
                             {"DISPLAY=" + server.display(), "WAYLAND_DISPLAY"}));
    Window w = 0;
    ASSERT_TRUE(wait_until([&] { return (w = probe.find("FloorClient")) != 0; }, START_TIMEOUT_MS));
    // After its first tick the block holds a second's grey: the one now, or the one just before.
    bool grey_of_now = wait_until(
        [&] {
            std::time_t before = std::time(nullptr);
            std::vector<std::uint32_t> p = probe.pixels(w, 0, 0, 16, 16);
            std::time_t after = std::time(nullptr);
            if (p.size() != 256 || p[0] == 0) return false;
            for (std::uint32_t x : p)
                if (x != p[0]) return false;
            return p[0] == grey_of(before) || p[0] == grey_of(before - 1) || p[0] == grey_of(after);
        },
        EVENT_TIMEOUT_MS);
    EXPECT_TRUE(grey_of_now);
    ASSERT_TRUE(client.wait_exit(EVENT_TIMEOUT_MS));
    EXPECT_EQ(client.exit_status(), 0) << client.error_output();
    probe.close();
}

INSTANTIATE_TEST_SUITE_P(SharedMemory, FloorClient, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return i.param ? std::string("with_mit_shm")
                                            : std::string("without_mit_shm");
                         });

}   // namespace
