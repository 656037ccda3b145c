// SPDX-License-Identifier: MIT
// wsprintfA: printf-style formatting into a buffer that Windows takes to hold 1024 characters.
#include "internal.h"

#include <cstdarg>
#include <cstdio>

namespace {

constexpr int WSPRINTF_LIMIT = 1024;   // characters, terminator included

}   // namespace

int WINAPIV wsprintfA(LPSTR buffer, LPCSTR format, ...)
{
    if (!buffer) return 0;
    if (!format) {
        buffer[0] = '\0';
        return 0;
    }
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, WSPRINTF_LIMIT, format, args);
    va_end(args);
    if (n < 0) {
        buffer[0] = '\0';
        return 0;
    }
    return n < WSPRINTF_LIMIT ? n : WSPRINTF_LIMIT - 1;   // what was stored, not what was wanted
}
