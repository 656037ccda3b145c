// SPDX-License-Identifier: MIT
// The wait's timeout, from a deadline on the monotonic clock, and the watch on the wall clock.
#pragma once

#include <cstdint>

// poll's timeout in milliseconds for a wait until deadline_ms, read at now_ms: -1 (wait for
// ever) for HOST_NO_DEADLINE, 0 when the deadline has passed, else the milliseconds left, at
// most INT_MAX.
int poll_timeout_ms(std::int64_t deadline_ms, std::int64_t now_ms);

// A descriptor that polls readable once the wall clock has been set (made on first use), or -1
// where the system has none.
int wall_clock_watch();
// Whether the wall clock was set since the last call; the watch is armed again.
bool wall_clock_was_set();
