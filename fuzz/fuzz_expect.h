// SPDX-License-Identifier: MIT
// The checks of the fuzz targets: a broken rule prints what was expected and what came, then
// aborts, which libFuzzer reports as a crash with the input that caused it.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

[[gnu::format(printf, 2, 3)]] inline void expect(bool ok, const char* format, ...)
{
    if (ok) {
        return;
    }
    std::fputs("fuzz check failed: ", stderr);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
    std::abort();
}
