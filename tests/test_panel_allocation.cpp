// SPDX-License-Identifier: MIT
// After a first refresh has loaded the zone data, the panel's per-minute and per-second paths
// allocate nothing: every operator new and every malloc of the process is counted.
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <new>

#include "panel/panel.h"
#include "panel/phase_sequence.h"
#include "panel_zone.h"

namespace {
bool counting = false;
long allocations = 0;

void note_allocation()
{
    if (counting) {
        ++allocations;
    }
}
}   // namespace

void* operator new(std::size_t size)
{
    note_allocation();
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    return operator new(size);
}
// Kept out of line, so that the compiler never sees a new paired with a free.
[[gnu::noinline]] void operator delete(void* p) noexcept
{
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p) noexcept
{
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer owns malloc; its runtime reports every allocation to a hook instead. g++ ships no
// header for the hook, so it is declared here as the runtime exports it.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void* p,
                                                                             std::size_t size),
                                                         void (*free_hook)(const volatile void* p));

namespace {
void on_sanitizer_malloc(const volatile void*, std::size_t)
{
    note_allocation();
}
void on_sanitizer_free(const volatile void*) {}

void count_mallocs()
{
    // The runtime takes a few hook pairs only, and both hooks of a pair must be given.
    static const bool installed =
        __sanitizer_install_malloc_and_free_hooks(on_sanitizer_malloc, on_sanitizer_free) != 0;
    ASSERT_TRUE(installed);
}
}   // namespace
#else
// glibc lets a program replace malloc; these forward to its own allocator after counting.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void __libc_free(void*);

void* malloc(std::size_t size)
{
    note_allocation();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size)
{
    note_allocation();
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size)
{
    note_allocation();
    return __libc_realloc(p, size);
}
void free(void* p)
{
    __libc_free(p);
}
}

namespace {
void count_mallocs() {}
}   // namespace
#endif

namespace {

class PanelAllocationTest : public PanelZoneTest {
protected:
    void SetUp() override { count_mallocs(); }
};

TEST_F(PanelAllocationTest, CountsAnAllocationWhenOneIsMade)
{
    // The counter itself works: otherwise the test below proves nothing.
    allocations = 0;
    counting = true;
    void* volatile p = std::malloc(16);
    int* volatile q = new int(3);
    counting = false;
    std::free(p);
    delete q;
    EXPECT_GE(allocations, 2);

    // And it sees the C library's own allocations, as when a new zone is read.
    allocations = 0;
    counting = true;
    use_zone(ZONE_INDIA);
    use_zone(ZONE_EASTERN_DST);
    counting = false;
    EXPECT_GE(allocations, 1);
}

TEST_F(PanelAllocationTest, RefreshAndFormattersAllocateNothingOnceWarm)
{
    const std::time_t readings[] = {
        utc(1997, 7, 15, 16, 30, 20),
        utc(1997, 10, 26, 5, 59, 59),
        utc(1997, 10, 26, 6, 0, 0),
        utc(1997, 4, 6, 7, 0, 0),
        utc(2100, 6, 15, 18, 0, 0),
        utc(1969, 7, 20, 20, 17, 40),
        std::numeric_limits<std::time_t>::max(),
        utc(2000000, 1, 1),
    };
    for (const char* zone : {ZONE_EASTERN_DST, ZONE_INDIA}) {
        SCOPED_TRACE(zone);
        use_zone(zone);
        refresh_panel(readings[0]);   // warm-up: the C library reads its zone data here
        next_minute_deadline(readings[0]);

        allocations = 0;
        counting = true;
        for (std::time_t now : readings) {
            refresh_panel(now);
            next_minute_deadline(now);
            for (int second = 0; second < 60; ++second) {
                format_stamp_seconds(now - second);
            }
            format_stamp(now);
        }
        counting = false;
        EXPECT_EQ(allocations, 0);
    }
}

// A year of principal phases, walked lunation by lunation, allocates nothing either.
TEST_F(PanelAllocationTest, APhaseWalkAllocatesNothing)
{
    use_zone(ZONE_EASTERN_DST);
    phase_walk walk;
    ASSERT_TRUE(start_phase_walk(utc(2026, 1, 1), &walk));   // warm-up, as above
    allocations = 0;
    counting = true;
    principal_phase phase{};
    int given = 0;
    ASSERT_TRUE(start_phase_walk(utc(2027, 1, 1), &walk));
    while (given < 50 && next_principal_phase(&walk, &phase)) {
        ++given;
    }
    counting = false;
    EXPECT_EQ(given, 50);
    EXPECT_EQ(allocations, 0);
}

}   // namespace
