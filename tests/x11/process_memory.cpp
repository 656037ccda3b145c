// SPDX-License-Identifier: MIT
#include "process_memory.h"

#include <cstdio>
#include <cstring>
#include <string>

// Scans the status file line by line and stores the number that follows each of four known labels.
// The result starts zeroed, so a file that cannot be opened gives found false and zero sizes.
process_memory read_process_memory(pid_t pid)
{
    process_memory m = {};
    std::string path = "/proc/" + std::to_string(pid) + "/status";
    std::FILE* f = std::fopen(path.c_str(), "r");
    if (!f) return m;
    struct field {
        const char* name;
        long* value;
    } fields[] = {{"VmRSS:", &m.resident_kb},
                  {"RssAnon:", &m.anonymous_kb},
                  {"RssFile:", &m.file_kb},
                  {"RssShmem:", &m.shared_kb}};
    // Counts the labels read; with one missing, found stays false although the other sizes are
    // filled in.
    int seen = 0;
    char line[256];
    while (std::fgets(line, sizeof line, f))
        for (const field& x : fields)
            if (std::strncmp(line, x.name, std::strlen(x.name)) == 0 &&
                std::sscanf(line + std::strlen(x.name), "%ld", x.value) == 1)
                ++seen;
    std::fclose(f);
    m.found = seen == 4;   // a zombie has none of them
    return m;
}
