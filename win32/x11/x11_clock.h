// SPDX-License-Identifier: MIT
// The wait's timeout, from a deadline on the monotonic clock.
#pragma once

#include <cstdint>

// poll's timeout in milliseconds for a wait until deadline_ms, read at now_ms: -1 (wait for
// ever) for HOST_NO_DEADLINE, 0 when the deadline has passed, else the milliseconds left, at
// most INT_MAX.
int poll_timeout_ms(std::int64_t deadline_ms, std::int64_t now_ms);
