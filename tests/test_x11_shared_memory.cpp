// SPDX-License-Identifier: MIT
// The X11 host's shared memory (MIT-SHM), in a real X server (a private Xvfb for each test): it
// is used only where the server provably sees this process's own segments, and every segment is
// marked for removal before the server is asked to attach it, so that no end of the process can
// leave one behind.
//
// This binary answers the host's XShmAttach itself: it notes each segment's state as the server
// is asked to attach it, and can have the server attach another segment than the host's, as a
// server in another IPC namespace does when it takes the host's segment number for its own.
// GoogleTest first: X.h defines None, a name that GoogleTest uses.
#include <gtest/gtest.h>

#include "host.h"
#include "x11/host_requests.h"
#include "x11_internal.h"

#include "x11/wait_until.h"
#include "x11/x_probe.h"
#include "x11/xvfb_server.h"

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <vector>

namespace {

struct attach_seen {
    int shmid;
    bool marked_for_removal;   // when the server was asked to attach it
};
std::vector<attach_seen> attaches;
int stand_in_shmid = -1;   // the segment that the server attaches instead; -1 for the host's own

}   // namespace

extern "C" Bool XShmAttach(Display* d, XShmSegmentInfo* info)
{
    using real_function = Bool (*)(Display*, XShmSegmentInfo*);
    static real_function real = reinterpret_cast<real_function>(dlsym(RTLD_NEXT, "XShmAttach"));
    shmid_ds state = {};
    bool marked = shmctl(info->shmid, IPC_STAT, &state) == 0 && (state.shm_perm.mode & SHM_DEST);
    attaches.push_back(attach_seen{info->shmid, marked});
    if (stand_in_shmid < 0) return real(d, info);
    XShmSegmentInfo other = *info;
    other.shmid = stand_in_shmid;
    Bool attached = real(d, &other);
    info->shmseg = other.shmseg;   // the server's name for what it attached
    return attached;
}

namespace {

constexpr int W = 64, H = 48;

class X11SharedMemory : public ::testing::Test {
protected:
    void SetUp() override
    {
        attaches.clear();
        ASSERT_TRUE(server.start(640, 480));
        setenv("DISPLAY", server.display().c_str(), 1);
        ASSERT_TRUE(probe.open(server.display()));
    }
    void TearDown() override
    {
        if (window) host_close_window(window);
        if (stand_in_shmid >= 0) {
            shmdt(stand_in_memory);
            stand_in_shmid = -1;
        }
        probe.close();
        server.stop();
    }

    // A segment of this process's own, full of one grey, that the server attaches in place of
    // each of the host's.
    void stand_in_for_the_hosts_segments()
    {
        constexpr std::size_t SIZE = 1 << 20;
        stand_in_shmid = shmget(IPC_PRIVATE, SIZE, IPC_CREAT | 0600);
        ASSERT_GE(stand_in_shmid, 0);
        stand_in_memory = shmat(stand_in_shmid, nullptr, 0);
        shmctl(stand_in_shmid, IPC_RMID, nullptr);
        ASSERT_NE(stand_in_memory, reinterpret_cast<void*>(-1));
        std::memset(stand_in_memory, 0x80, SIZE);
    }

    // Opens and shows the window, and presents the pattern until the screen shows it.
    bool pattern_shown()
    {
        window = host_open_window(main_window_request(100, 80, W, H));
        if (!window) return false;
        host_show_window(window, true);
        Window x = 0;
        if (!wait_until([&] { return (x = probe.find("Varidiv")) != 0; }, EVENT_TIMEOUT_MS))
            return false;
        std::vector<std::uint32_t> pixels(W * H);
        for (int y = 0; y < H; ++y)
            for (int px = 0; px < W; ++px) pixels[std::size_t(y * W + px)] = pattern(px, y);
        return wait_until(
            [&] {
                host_present(window, host_pixels{pixels.data(), W, H, W}, host_rect{0, 0, W, H});
                host_event e;
                while (host_wait_event(host_monotonic_ms(), &e)) {}
                return probe.pixels(x, 0, 0, W, H) == pixels;
            },
            EVENT_TIMEOUT_MS);
    }

    xvfb_server server;
    x_probe probe;
    host_window window = 0;
    void* stand_in_memory = nullptr;
};

TEST_F(X11SharedMemory, IsUsedWhereTheServerSeesTheHostsSegments)
{
    ASSERT_TRUE(pattern_shown());
    ASSERT_NE(x11_current(), nullptr);
    EXPECT_TRUE(x11_current()->shm);
    // The probe's segment, then the window's image.
    EXPECT_GE(attaches.size(), 2u);
}

TEST_F(X11SharedMemory, IsNotUsedWhereTheServerAttachesAnotherSegmentOfThatNumber)
{
    stand_in_for_the_hosts_segments();
    EXPECT_TRUE(pattern_shown()) << "the screen shows another segment than the window's image";
    ASSERT_NE(x11_current(), nullptr);
    EXPECT_FALSE(x11_current()->shm);
}

TEST_F(X11SharedMemory, EverySegmentIsMarkedForRemovalBeforeTheServerAttachesIt)
{
    ASSERT_TRUE(pattern_shown());
    // A second size: a new image, on a new segment.
    host_place_window(window, 100, 80, W + 10, H + 10);
    ASSERT_GE(attaches.size(), 3u);
    for (const attach_seen& a : attaches) {
        SCOPED_TRACE(a.shmid);
        EXPECT_TRUE(a.marked_for_removal);
    }
}

}   // namespace
