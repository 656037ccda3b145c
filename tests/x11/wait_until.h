// SPDX-License-Identifier: MIT
// Waiting on a condition with a bound, for tests that watch another process or a server.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

// Checks condition every few milliseconds until it holds (true) or timeout_ms has passed (false).
// The bound only keeps a broken program from hanging the test; nothing is timed by it.
inline bool wait_until(const std::function<bool()>& condition, int timeout_ms)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Bounds generous enough for a machine busy with a parallel test run.
constexpr int START_TIMEOUT_MS = 30000;
constexpr int EVENT_TIMEOUT_MS = 10000;
