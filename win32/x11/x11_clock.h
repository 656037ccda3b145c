// SPDX-License-Identifier: MIT
// The wait's timeout, from a deadline on the monotonic clock, and the watch on the wall clock.
#pragma once

#include <cstdint>

// poll's timeout in milliseconds for a wait until deadline_ms, read at now_ms: -1 (wait for
// ever) for HOST_NO_DEADLINE, 0 when the deadline has passed, else the milliseconds left, at
// most INT_MAX.
int poll_timeout_ms(std::int64_t deadline_ms, std::int64_t now_ms);

// A descriptor that polls readable once the wall clock has been set (made on first use), or -1
// where the system has none: the watch. Armed by wake_on_wall_second, it also polls readable
// when that second comes.
int wall_clock_watch();

// Arms the watch for the wall clock's second that deadline_ms (on the monotonic clock) stands
// for, when it is one: the millisecond at which the wall clock reads a new second, as
// host_next_wall_second_ms gives it (or whole seconds after it). True when armed so: the wait
// then needs no timeout of its own, the watch waking it on the second itself. False for any other
// deadline and for HOST_NO_DEADLINE, the watch then armed only to tell of a set clock.
bool wake_on_wall_second(std::int64_t deadline_ms);

enum watch_news {
    WATCH_QUIET,    // nothing to tell
    WATCH_SECOND,   // the second armed for came; from now on host_monotonic_ms reads no less
                    // than its deadline
    WATCH_SET,      // the wall clock was set: the watch is armed again
};
// Reads what the watch has to tell since the last read.
watch_news read_wall_clock_watch();
