// SPDX-License-Identifier: MIT
// Which 4 kB pages of this process a stretch of its own run touches, code and data: between
// begin() and end() every mapped page is protected, and the first touch of each is caught (one
// SIGSEGV a page), noted and let through. The tracer's own code page(s), its state (a mapping of
// its own) and the kernel's vDSO are left out. Single-threaded runs only; the stretch must make
// no system call that reads or writes a user buffer (it would fail with EFAULT instead of being
// caught) and must not map or unmap memory. A fault that is not the tracer's ends the process
// as it would have without it.
#pragma once

namespace page_touch {

struct pages {
    long code = 0;   // touched first by fetching an instruction from them
    long data = 0;   // by a load or store, the stack included
};

// Protects every page; false when the tracer cannot be set up.
bool begin();
// Lifts the protection and returns what was touched since begin().
pages end();

}   // namespace page_touch
