// SPDX-License-Identifier: MIT
#include "term/live/terminal_background.h"

#include <errno.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>

// Asks the terminal for its background colour and settles on light or dark: by the colour in the
// answer, else by the COLORFGBG value, else dark. The query ends with a device attributes request,
// whose reply marks the end of the answer even where the colour question gets none. ask_background
// sets answer_due once the query is written and runs the bytes it reads through answer_byte, which
// leaves answer_at where a late rest would go on. drop_late_answer and discard_late_answer carry
// on from that state until the final 'c' or the time limit.
const char* const BACKGROUND_QUERY = "\x1b]11;?\x1b\\\x1b[c";

namespace {

// The -1 for other characters is what stops read_channel at a '/' or at the answer's terminator.
int hex_value(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// One channel of 1 to 4 hexadecimal digits at *at, as 0..1; *at moves past it.
bool read_channel(const char** at, const char* end, double* value)
{
    unsigned scaled = 0, top = 0;
    int digits = 0;
    for (; *at < end && hex_value(**at) >= 0; ++*at) {
        if (++digits > 4) {
            return false;
        }
        // top grows to the largest value of as many digits, so the width does not matter: "f"
        // gives 15/15 = 1 and "80" gives 128/255, about 0.5.
        scaled = scaled * 16 + static_cast<unsigned>(hex_value(**at));
        top = top * 16 + 15;
    }
    if (digits == 0) {
        return false;
    }
    *value = static_cast<double>(scaled) / top;
    return true;
}

// An sRGB channel's linear light.
double linear(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The monotonic clock keeps the deadlines right when the wall clock is set.
std::int64_t monotonic_ms()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Where the reading of a late answer stands: in the keys, or inside one of its sequences.
enum answer_state {
    ANSWER_OUTSIDE,   // between sequences: a byte is a key
    ANSWER_ESCAPE,    // after ESC
    ANSWER_OSC,       // inside ESC ] ..., ended by BEL or ESC backslash
    ANSWER_CSI,       // inside ESC [ ..., ended by its final byte
};

// True from the written query until the final 'c' or the limit; while false, input bytes are keys
// and answer_at is not consulted.
bool answer_due = false;
std::int64_t answer_limit_ms = 0;   // after this, no answer is due
answer_state answer_at = ANSWER_OUTSIDE;

// Takes one byte of the input while an answer is due; gives whether it is a key, and ends the
// answer at the device attributes' final 'c'.
bool answer_byte(char c)
{
    switch (answer_at) {
        case ANSWER_OUTSIDE:
            if (c == '\x1b') {
                answer_at = ANSWER_ESCAPE;
                return false;
            }
            return true;
        case ANSWER_ESCAPE:
            // The backslash of ESC backslash lands here too and leads back outside, which ends an
            // OSC sequence.
            answer_at = c == ']' ? ANSWER_OSC : c == '[' ? ANSWER_CSI : ANSWER_OUTSIDE;
            return false;
        case ANSWER_OSC:
            if (c == '\a') {
                answer_at = ANSWER_OUTSIDE;
            } else if (c == '\x1b') {
                answer_at = ANSWER_ESCAPE;
            }
            return false;
        case ANSWER_CSI:
            // Parameter bytes such as '?', digits and ';' lie below 0x40, so they do not end the
            // sequence.
            if (c >= 0x40 && c <= 0x7e) {   // the final byte
                answer_at = ANSWER_OUTSIDE;
                if (c == 'c') {
                    answer_due = false;
                }
            }
            return false;
    }
    return true;
}

// Whether the time for a late answer has run out; then none is due any more.
bool answer_expired()
{
    if (answer_due && monotonic_ms() > answer_limit_ms) {
        answer_due = false;
        // A sequence broken off midway must not swallow keys after the limit.
        answer_at = ANSWER_OUTSIDE;
    }
    return !answer_due;
}

}   // namespace

bool background_from_answer(const char* bytes, std::size_t length, background_shade* shade)
{
    static const char PREFIX[] = "\x1b]11;rgb:";
    const std::size_t prefix_length = sizeof PREFIX - 1;
    const char* end = bytes + length;
    for (const char* start = bytes; start + prefix_length <= end; ++start) {
        if (std::memcmp(start, PREFIX, prefix_length) != 0) {
            continue;
        }
        const char* at = start + prefix_length;
        double rgb[3];
        bool read = true;
        for (int k = 0; k < 3 && read; ++k) {
            // A slash must follow the first two channels but not the third; at < end is tested
            // before the byte is read.
            read = read_channel(&at, end, &rgb[k]) && (k == 2 || (at < end && *at++ == '/'));
        }
        // Without its terminator the last channel may be cut short, "ff" read as "f", so such an
        // answer is not used.
        const bool ended =
            at < end && (*at == '\a' || (*at == '\x1b' && at + 1 < end && at[1] == '\\'));
        if (!read || !ended) {
            continue;
        }
        // The weights add up to 1, so the luminance stays within 0..1: rgb:8080/8080/8080 gives
        // about 0.216 and counts as light.
        const double luminance =
            0.2126 * linear(rgb[0]) + 0.7152 * linear(rgb[1]) + 0.0722 * linear(rgb[2]);
        *shade = luminance > 0.179 ? BACKGROUND_LIGHT : BACKGROUND_DARK;
        return true;
    }
    return false;
}

bool background_from_colorfgbg(const char* value, background_shade* shade)
{
    if (value == nullptr) {
        return false;
    }
    const char* last = std::strrchr(value, ';');
    if (last == nullptr) {
        return false;
    }
    // The background is the last field: "0;15" gives 15, light, and "15;0" gives 0, dark.
    ++last;
    int colour = 0, digits = 0;
    for (; *last >= '0' && *last <= '9' && digits < 3; ++last, ++digits) {
        colour = colour * 10 + (*last - '0');
    }
    // At most three digits are read, so colour cannot overflow; a fourth digit or a word such as
    // "default" fails here and leaves *shade alone.
    if (*last != '\0' || digits == 0 || colour > 15) {
        return false;
    }
    *shade = colour == 7 || colour >= 9 ? BACKGROUND_LIGHT : BACKGROUND_DARK;
    return true;
}

// Looks for ESC [ ? with digits and semicolons up to a 'c', as in ESC [ ? 6 2 ; 2 2 c. Each call
// scans from the start, so a reply split between two reads is still found.
bool background_answer_complete(const char* bytes, std::size_t length)
{
    for (std::size_t i = 0; i + 2 < length; ++i) {
        if (bytes[i] != '\x1b' || bytes[i + 1] != '[' || bytes[i + 2] != '?') {
            continue;
        }
        std::size_t j = i + 3;
        while (j < length && ((bytes[j] >= '0' && bytes[j] <= '9') || bytes[j] == ';')) {
            ++j;
        }
        if (j < length && bytes[j] == 'c') {
            return true;
        }
    }
    return false;
}

background_shade ask_background(int in_fd, int out_fd, int timeout_ms, const char* colorfgbg)
{
    background_shade shade = BACKGROUND_DARK;
    char answer[512];
    std::size_t length = 0;
    const std::size_t query_length = std::strlen(BACKGROUND_QUERY);
    answer_due = false;
    answer_at = ANSWER_OUTSIDE;
    // After a failed or partial write no answer is waited for, and the choice falls to colorfgbg.
    if (write(out_fd, BACKGROUND_QUERY, query_length) == static_cast<ssize_t>(query_length)) {
        answer_due = true;
        answer_limit_ms = monotonic_ms() + LATE_ANSWER_LIMIT_MS;
        const std::int64_t deadline = monotonic_ms() + timeout_ms;
        while (length < sizeof answer && !background_answer_complete(answer, length)) {
            // The time left is worked out afresh on each turn, so neither interrupted polls nor an
            // answer in pieces extend the wait.
            const std::int64_t left = deadline - monotonic_ms();
            if (left <= 0) {
                break;
            }
            pollfd input{in_fd, POLLIN, 0};
            const int ready = poll(&input, 1, static_cast<int>(left));
            if (ready < 0 && errno == EINTR) {
                continue;
            }
            if (ready <= 0 || (input.revents & POLLIN) == 0) {
                break;
            }
            const ssize_t n = read(in_fd, answer + length, sizeof answer - length);
            if (n <= 0) {
                break;
            }
            length += static_cast<std::size_t>(n);
        }
    }
    // What has come of the answer sets where a late rest of it would start, or ends it.
    for (std::size_t i = 0; i < length && answer_due; ++i) {
        // If the bytes stop within ESC ] 11;rgb:1e, answer_at stays at ANSWER_OSC and
        // drop_late_answer later removes the rest.
        answer_byte(answer[i]);
    }
    if (background_from_answer(answer, length, &shade)) {
        return shade;
    }
    if (background_from_colorfgbg(colorfgbg, &shade)) {
        return shade;
    }
    return BACKGROUND_DARK;
}

// Not a pure query: once the limit has passed, the call also ends the wait for the answer.
bool background_answer_due()
{
    return !answer_expired();
}

std::size_t drop_late_answer(char* keys, std::size_t length)
{
    std::size_t kept = 0;
    for (std::size_t i = 0; i < length; ++i) {
        // Expiry is tested for each byte, so a 'q' right after the final 'c' in the same buffer is
        // kept. kept never passes i, so compacting in place overwrites no unread byte.
        if (answer_expired() || answer_byte(keys[i])) {
            keys[kept++] = keys[i];
        }
    }
    return kept;
}

// Reads the rest of a due answer so that it is not left in the input for the next reader. It
// returns at once when none is due, and otherwise at the final 'c', the timeout, the answer's own
// limit, or a failed or ended input.
void discard_late_answer(int in_fd, int timeout_ms)
{
    const std::int64_t deadline = monotonic_ms() + timeout_ms;
    while (!answer_expired()) {
        const std::int64_t left = deadline - monotonic_ms();
        if (left <= 0) {
            return;
        }
        pollfd input{in_fd, POLLIN, 0};
        const int ready = poll(&input, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0 || (input.revents & POLLIN) == 0) {
            return;
        }
        char bytes[256];
        const ssize_t n = read(in_fd, bytes, sizeof bytes);
        if (n <= 0) {
            return;
        }
        // Keys typed meanwhile go too: the program is ending.
        for (ssize_t i = 0; i < n && answer_due; ++i) {
            answer_byte(bytes[i]);
        }
    }
}
