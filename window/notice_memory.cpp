// SPDX-License-Identifier: MIT
#include "window/notice_memory.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Keeps one instant on disk as a line of text, in a per-user directory worked out from the
// environment on each call. Reading opens the file, checks its kind and size, then parses the
// line. Writing makes the directories, fills a temporary file and renames it into place. Failures
// come back as false.
constexpr const char* FILE_NAME = "notices";
constexpr const char* TEMPORARY_NAME = "notices.new";
constexpr const char* LINE_START = "noticed ";
constexpr int LONGEST_FILE = 64;   // bytes: one line of a 64-bit number and its word
constexpr mode_t PRIVATE_DIRECTORY = 0700;
constexpr mode_t PRIVATE_FILE = 0600;

// The directory of the file, "$XDG_STATE_HOME/varidiv" or "$HOME/.local/state/varidiv".
bool directory_path(char* path, int size)
{
    const char* state = std::getenv("XDG_STATE_HOME");
    int n = 0;
    if (state != nullptr && state[0] == '/') {
        n = std::snprintf(path, std::size_t(size), "%s/varidiv", state);
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] != '/') {
            return false;
        }
        n = std::snprintf(path, std::size_t(size), "%s/.local/state/varidiv", home);
    }
    // snprintf returns the length it needed, so n == size already means that the last character
    // was cut off.
    return n > 0 && n < size;
}

// Makes each missing directory of path, private to the user; those that exist stay as they are.
bool make_directories(char* path)
{
    // Cuts the path at each slash in turn, from the top down, and puts the slash back: "/a/b"
    // makes "/a", then "/a/b". Starting at path + 1 skips the root's slash, so path must not be
    // empty.
    for (char* p = path + 1;; ++p) {
        if (*p != '/' && *p != '\0') {
            continue;
        }
        const char kept = *p;
        *p = '\0';
        const bool made = mkdir(path, PRIVATE_DIRECTORY) == 0 || errno == EEXIST;
        *p = kept;
        if (!made) {
            return false;
        }
        if (kept == '\0') {
            return true;
        }
    }
}

}   // namespace

bool notice_memory_path(char* path, int size)
{
    char directory[NOTICE_PATH_SIZE];
    if (!directory_path(directory, sizeof directory)) {
        return false;
    }
    const int n = std::snprintf(path, std::size_t(size), "%s/%s", directory, FILE_NAME);
    return n > 0 && n < size;
}

bool read_noticed_phase(std::time_t* instant)
{
    char path[NOTICE_PATH_SIZE];
    if (!notice_memory_path(path, sizeof path)) {
        return false;
    }
    // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer; the S_ISREG test then
    // turns it away.
    const int fd = open(path, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return false;
    }
    struct stat info;
    char text[LONGEST_FILE + 1];
    ssize_t length = -1;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= LONGEST_FILE) {
        // The limit leaves the buffer's last byte for the terminator, even if the file has grown
        // since fstat.
        length = read(fd, text, LONGEST_FILE);
    }
    close(fd);
    if (length <= 0) {
        return false;
    }
    text[length] = '\0';
    const std::size_t start = std::strlen(LINE_START);
    if (std::strncmp(text, LINE_START, start) != 0) {
        return false;
    }
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success.
    errno = 0;
    const long long value = std::strtoll(text + start, &end, 10);
    // "noticed 1700000000" passes with or without its newline; "noticed 12x", a missing number and
    // zero do not.
    if (errno != 0 || end == text + start || (*end != '\n' && *end != '\0') || value <= 0) {
        return false;
    }
    *instant = std::time_t(value);
    return true;
}

bool write_noticed_phase(std::time_t instant)
{
    char directory[NOTICE_PATH_SIZE];
    char temporary[NOTICE_PATH_SIZE];
    char path[NOTICE_PATH_SIZE];
    if (!directory_path(directory, sizeof directory) || !make_directories(directory)) {
        return false;
    }
    // The same directory as the final file, because rename cannot move a file across file systems.
    const int t = std::snprintf(temporary, sizeof temporary, "%s/%s", directory, TEMPORARY_NAME);
    const int p = std::snprintf(path, sizeof path, "%s/%s", directory, FILE_NAME);
    if (t <= 0 || t >= int(sizeof temporary) || p <= 0 || p >= int(sizeof path)) {
        return false;
    }
    const int fd =
        open(temporary, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, PRIVATE_FILE);
    if (fd < 0) {
        return false;
    }
    char line[LONGEST_FILE];
    const int n =
        std::snprintf(line, sizeof line, "%s%lld\n", LINE_START, static_cast<long long>(instant));
    const bool written = n > 0 && write(fd, line, std::size_t(n)) == n;
    // Closed before the rename, since close may still report a failed write; the earlier file then
    // stays in place.
    const bool closed = close(fd) == 0;
    if (!written || !closed || rename(temporary, path) != 0) {
        unlink(temporary);
        return false;
    }
    return true;
}
