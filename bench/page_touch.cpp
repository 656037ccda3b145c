// SPDX-License-Identifier: MIT
// The fault handler and the loops that protect and restore run while most of the process is
// protected, so they live in a section of their own (page_touch_text, left unprotected), reach
// their state at a fixed address (a mapping of its own, left unprotected), make system calls
// directly and return through a restorer of their own: nothing they touch is protected.
#include "page_touch.h"

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sys/mman.h>
#include <sys/rseq.h>
#include <sys/syscall.h>
#include <ucontext.h>

#define TRACER_CODE __attribute__((section("page_touch_text"), noinline, no_stack_protector))

extern "C" char __start_page_touch_text[], __stop_page_touch_text[];
extern "C" void page_touch_restorer();

// rt_sigreturn, for the kernel's return from the handler.
asm(".pushsection page_touch_text,\"ax\",@progbits\n"
    ".globl page_touch_restorer\n"
    "page_touch_restorer:\n"
    "  mov $15, %eax\n"
    "  syscall\n"
    ".popsection\n");

namespace page_touch {
namespace {

constexpr std::uintptr_t PAGE = 4096;
constexpr int MAX_REGIONS = 2048;
constexpr int MAX_PAGES = 16384;
constexpr std::size_t SIGNAL_STACK_SIZE = 256 * 1024;

struct region {
    std::uintptr_t start, end;
    int protection;
};

struct tracer_state {
    region regions[MAX_REGIONS];
    int region_count;
    std::uintptr_t pages[MAX_PAGES];
    bool code[MAX_PAGES];
    int page_count;
    bool overflow;
    alignas(64) char signal_stack[SIGNAL_STACK_SIZE];
};

// Where the state is mapped: an address no loader picks. A constant, so that the code that
// reaches it reads nothing else.
constexpr std::uintptr_t STATE_ADDRESS = 0x5a5a00000000ull;
#define STATE (reinterpret_cast<tracer_state*>(STATE_ADDRESS))

// The kernel's struct sigaction on x86-64.
struct kernel_sigaction {
    void (*handler)(int, siginfo_t*, void*);
    unsigned long flags;
    void (*restorer)();
    std::uint64_t mask;
};
constexpr unsigned long SA_RESTORER_FLAG = 0x04000000;

TRACER_CODE long raw_syscall(long number, long a, long b, long c, long d)
{
    long result;
    register long r10 asm("r10") = d;
    asm volatile("syscall"
                 : "=a"(result)
                 : "a"(number), "D"(a), "S"(b), "d"(c), "r"(r10)
                 : "rcx", "r11", "memory");
    return result;
}

TRACER_CODE void set_default_handler()
{
    kernel_sigaction action = {};
    action.handler = nullptr;   // SIG_DFL
    raw_syscall(SYS_rt_sigaction, SIGSEGV, long(&action), 0, 8);
}

TRACER_CODE void protect_all(bool on)
{
    tracer_state* const s = STATE;
    for (int i = 0; i < s->region_count; ++i)
        raw_syscall(SYS_mprotect, long(s->regions[i].start),
                    long(s->regions[i].end - s->regions[i].start),
                    on ? PROT_NONE : s->regions[i].protection, 0);
}

TRACER_CODE void on_fault(int, siginfo_t* info, void* context)
{
    tracer_state* const s = STATE;
    const std::uintptr_t page = reinterpret_cast<std::uintptr_t>(info->si_addr) & ~(PAGE - 1);
    int found = -1;
    for (int i = 0; i < s->region_count; ++i)
        if (page >= s->regions[i].start && page < s->regions[i].end) found = i;
    bool seen = false;
    for (int i = 0; i < s->page_count; ++i)
        if (s->pages[i] == page) seen = true;
    if (found < 0 || seen) {
        // Not a page of the tracer's: everything back as it was, and the fault again, unhandled.
        protect_all(false);
        set_default_handler();
        return;
    }
    const auto* uc = static_cast<const ucontext_t*>(context);
    const std::uintptr_t ip = std::uintptr_t(uc->uc_mcontext.gregs[REG_RIP]);
    if (s->page_count < MAX_PAGES) {
        s->pages[s->page_count] = page;
        s->code[s->page_count] = (ip & ~(PAGE - 1)) == page;
        ++s->page_count;
    } else {
        s->overflow = true;
    }
    raw_syscall(SYS_mprotect, long(page), long(PAGE), s->regions[found].protection, 0);
}

void add_region(std::uintptr_t start, std::uintptr_t end, int protection)
{
    tracer_state* const s = STATE;
    if (start >= end) return;
    if (s->region_count == MAX_REGIONS) {
        s->overflow = true;
        return;
    }
    s->regions[s->region_count++] = region{start, end, protection};
}

// Every mapping with some access, less the tracer's own pages and the kernel's.
bool read_regions()
{
    std::FILE* maps = std::fopen("/proc/self/maps", "r");
    if (!maps) return false;
    const std::uintptr_t code_start =
        reinterpret_cast<std::uintptr_t>(__start_page_touch_text) & ~(PAGE - 1);
    const std::uintptr_t code_end =
        (reinterpret_cast<std::uintptr_t>(__stop_page_touch_text) + PAGE - 1) & ~(PAGE - 1);
    const std::uintptr_t state_start = reinterpret_cast<std::uintptr_t>(STATE);
    const std::uintptr_t state_end =
        state_start + ((sizeof(tracer_state) + PAGE - 1) & ~(PAGE - 1));
    // The kernel writes the thread's restartable-sequence area on each return to it, the
    // handler's included; a fault there cannot be caught. Left out where it is registered
    // (GLIBC_TUNABLES=glibc.pthread.rseq=0 keeps it from being).
    std::uintptr_t rseq_start = 0, rseq_end = 0;
    if (__rseq_size > 0) {
        const std::uintptr_t area =
            reinterpret_cast<std::uintptr_t>(__builtin_thread_pointer()) + __rseq_offset;
        rseq_start = area & ~(PAGE - 1);
        rseq_end = (area + __rseq_size + PAGE - 1) & ~(PAGE - 1);
    }
    char line[512];
    STATE->region_count = 0;
    while (std::fgets(line, sizeof line, maps)) {
        unsigned long start = 0, end = 0;
        char perms[8] = {};
        if (std::sscanf(line, "%lx-%lx %7s", &start, &end, perms) != 3) continue;
        if (std::strstr(line, "[vvar]") || std::strstr(line, "[vdso]") ||
            std::strstr(line, "[vsyscall]"))
            continue;
        const int protection = (perms[0] == 'r' ? PROT_READ : 0) |
            (perms[1] == 'w' ? PROT_WRITE : 0) | (perms[2] == 'x' ? PROT_EXEC : 0);
        if (protection == 0) continue;
        if (start < state_end && end > state_start) continue;
        // Less the tracer's code and the kernel's area, each within one mapping.
        const std::uintptr_t holes[2][2] = {{code_start, code_end}, {rseq_start, rseq_end}};
        std::uintptr_t from = start;
        for (const auto& hole : holes)
            if (hole[0] < end && hole[1] > from && hole[0] >= from) {
                add_region(from, hole[0], protection);
                from = hole[1];
            }
        add_region(from, end, protection);
    }
    std::fclose(maps);
    return !STATE->overflow;
}

bool set_up()
{
    static bool ready = false;
    if (ready) return true;
    void* at = mmap(STATE, sizeof(tracer_state), PROT_READ | PROT_WRITE,
                    MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
    if (at != STATE) return false;
    stack_t stack = {};
    stack.ss_sp = STATE->signal_stack;
    stack.ss_size = SIGNAL_STACK_SIZE;
    if (sigaltstack(&stack, nullptr) != 0) return false;
    ready = true;
    return true;
}

}   // namespace

TRACER_CODE bool begin()
{
    if (!set_up()) return false;
    STATE->page_count = 0;
    STATE->overflow = false;
    if (!read_regions()) return false;
    kernel_sigaction action = {};
    action.handler = on_fault;
    action.flags = SA_SIGINFO | SA_ONSTACK | SA_RESTORER_FLAG;
    action.restorer = page_touch_restorer;
    if (raw_syscall(SYS_rt_sigaction, SIGSEGV, long(&action), 0, 8) != 0) return false;
    protect_all(true);
    return true;
}

TRACER_CODE pages end()
{
    protect_all(false);
    set_default_handler();
    pages p;
    for (int i = 0; i < STATE->page_count; ++i) (STATE->code[i] ? p.code : p.data) += 1;
    return p;
}

}   // namespace page_touch
