// SPDX-License-Identifier: MIT
// A process's resident memory as the kernel counts it (/proc/<pid>/status), for tests that watch
// whether a program grows.
#pragma once

#include <sys/types.h>

struct process_memory {
    bool found;          // false when the process or the file is gone
    long resident_kb;    // VmRSS: all that is resident, the three below together
    long anonymous_kb;   // RssAnon: the heap, the stacks and other private memory
    long file_kb;        // RssFile: pages of mapped files (the program, libraries, fonts)
    long shared_kb;      // RssShmem: shared memory, such as images shared with an X server
};

process_memory read_process_memory(pid_t pid);
