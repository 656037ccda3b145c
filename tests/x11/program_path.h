// SPDX-License-Identifier: MIT
// A program found as a shell finds it: the first file of that name in PATH's directories that
// may be run (/usr/bin and /bin where PATH is not set).
#pragma once

#include <cstdlib>
#include <string>
#include <unistd.h>

// The program's file in PATH; empty when there is none.
inline std::string find_program(const std::string& name)
{
    const char* path = std::getenv("PATH");
    const std::string dirs = path ? path : "/usr/bin:/bin";
    for (std::size_t from = 0; from <= dirs.size();) {
        std::size_t to = dirs.find(':', from);
        if (to == std::string::npos) to = dirs.size();
        const std::string candidate = dirs.substr(from, to - from) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        from = to + 1;
    }
    return "";
}
