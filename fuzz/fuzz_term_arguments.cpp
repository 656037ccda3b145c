// SPDX-License-Identifier: MIT
// Fuzz target: varidiv-term's command line. The input, split at its NUL bytes, is argv[1..]; it
// goes through the same entry as the program's, never as far as the live panel, with the output
// and the error stream in memory, --follow on a fast clock for three lines. Every run starts from
// a panel as a fresh process has it. For
// every command line: no undefined behaviour, an exit status of 0, 1 or 2, a usage error said on
// the error stream alone, and a success that says nothing there and writes whole lines.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "fuzz/fuzz_expect.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_target.h"
#include "panel/panel.h"
#include "term/command/options.h"
#include "term/command/term_command.h"
#include "tests/fast_clock.h"

namespace {

constexpr std::size_t MAX_ARGUMENTS = 32;

// A zone with daylight saving, so that local times that a change skips or repeats come up.
constexpr const char* ZONE = "CET-1CEST,M3.5.0,M10.5.0/3";

// The panel's storage as a fresh process has it: all zero, every text empty.
void reset_panel()
{
    std::memset(panel_text, 0, sizeof panel_text);
    panel_time = 0;
    phase_fraction = illuminated_fraction = 0;
    age_whole_days = age_whole_hours = age_whole_minutes = 0;
    std::memset(lunation_instants, 0, sizeof lunation_instants);
    std::memset(phase_times, 0, sizeof phase_times);
}

// An in-memory stream and what was written to it.
struct memory_stream {
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* file = open_memstream(&text, &size);

    ~memory_stream()
    {
        if (file != nullptr) {
            std::fclose(file);
        }
        std::free(text);
    }
    std::string contents()
    {
        std::fflush(file);
        return std::string(text, size);
    }
};

bool starts_with(const std::string& s, const char* prefix)
{
    return s.compare(0, std::strlen(prefix), prefix) == 0;
}

bool ends_with(const std::string& s, const char* suffix)
{
    const std::size_t n = std::strlen(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

}   // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("TZ", ZONE, 1);
    tzset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The words, each with its own allocation so that a read past a word's end is caught.
    std::vector<std::string> words;
    const char* at = reinterpret_cast<const char*>(data);
    const char* end = at + size;
    while (at < end && words.size() < MAX_ARGUMENTS) {
        const std::size_t length = strnlen(at, static_cast<std::size_t>(end - at));
        words.emplace_back(at, length);
        at += length + 1;
    }
    std::vector<char*> argv;
    std::string program = "varidiv-term";
    argv.push_back(program.data());
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    const int argc = static_cast<int>(argv.size()) - 1;

    reset_panel();
    memory_stream out, err;
    expect(out.file != nullptr && err.file != nullptr, "open_memstream failed");
    term_options options;
    int status = -1;
    // 2026-12-22 02:00:30 UTC; the output closes after two wakes.
    fast_clock clock{.now = 1797904830, .wakes_left = 2};
    const follow_clock follow{fast_now, fast_wait, &clock};
    const bool done =
        run_term_command(argc, argv.data(), false, out.file, err.file, &options, &status, &follow);

    const std::string output = out.contents();
    const std::string errors = err.contents();
    const std::string shown = words.empty() ? std::string() : words[0];
    expect(done, "'%s'...: a command line that is not on a terminal asked for the live panel",
           shown.c_str());
    expect(status == 0 || status == TERM_STATUS_USAGE, "'%s'...: exit status %d", shown.c_str(),
           status);
    if (status == 0) {
        expect(errors.empty(), "'%s'...: success with '%s' on the error stream", shown.c_str(),
               errors.c_str());
        expect(!output.empty() && ends_with(output, "\n") && output.find('\0') == std::string::npos,
               "'%s'...: success with the output '%s'", shown.c_str(), output.c_str());
    } else {
        expect(output.empty(), "'%s'...: a usage error with the output '%s'", shown.c_str(),
               output.c_str());
        expect(starts_with(errors, "varidiv-term: ") &&
                   ends_with(errors, "Try 'varidiv-term --help' for more information.\n"),
               "'%s'...: a usage error said as '%s'", shown.c_str(), errors.c_str());
    }
    return 0;
}
