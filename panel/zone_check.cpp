// SPDX-License-Identifier: MIT
#include "panel/zone_check.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool is_letter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// A file that starts with the magic of compiled zone data.
bool is_zone_file(const char* name)
{
    char path[4096];
    if (name[0] == '/') {
        std::snprintf(path, sizeof path, "%s", name);
    } else {
        const char* dir = std::getenv("TZDIR");
        std::snprintf(path, sizeof path, "%s/%s",
                      dir != nullptr && dir[0] != '\0' ? dir : "/usr/share/zoneinfo", name);
    }
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return false;
    }
    char magic[4] = {};
    const bool zone = std::fread(magic, 1, sizeof magic, file) == sizeof magic &&
        std::memcmp(magic, "TZif", 4) == 0;
    std::fclose(file);
    return zone;
}

// The start of a POSIX rule: an abbreviation, then an offset of one or two digits of hours with
// an optional sign. What follows it the C library reads as far as it can.
bool starts_posix_rule(const char* s)
{
    int letters = 0;
    if (*s == '<') {
        for (++s; *s != '>'; ++s, ++letters) {
            if (!is_letter(*s) && !is_digit(*s) && *s != '+' && *s != '-') {
                return false;
            }
        }
        ++s;
    } else {
        for (; is_letter(*s); ++s) {
            ++letters;
        }
    }
    if (letters < 3) {
        return false;
    }
    if (*s == '+' || *s == '-') {
        ++s;
    }
    return is_digit(*s);
}

}   // namespace

bool zone_is_known(const char* tz)
{
    if (tz == nullptr || tz[0] == '\0' || std::strcmp(tz, ":") == 0) {
        return true;
    }
    if (tz[0] == ':') {
        return is_zone_file(tz + 1);
    }
    return std::strcmp(tz, "UTC") == 0 || std::strcmp(tz, "GMT") == 0 || is_zone_file(tz) ||
        starts_posix_rule(tz);
}

const char* zone_name(const char* tz, char* buffer, std::size_t buffer_size)
{
    if (tz != nullptr && tz[0] == ':' && tz[1] != '\0') {
        return tz + 1;
    }
    if (tz != nullptr && tz[0] != '\0' && tz[0] != ':') {
        return tz;
    }
    if (tz != nullptr && tz[0] == '\0') {
        return "UTC";   // the C library's reading of a TZ that is set but empty
    }
    const ssize_t n = readlink("/etc/localtime", buffer, buffer_size - 1);
    if (n <= 0) {
        return nullptr;
    }
    buffer[n] = '\0';
    const char* below = std::strstr(buffer, "zoneinfo/");
    return below != nullptr ? below + std::strlen("zoneinfo/") : nullptr;
}

const char* zone_abbreviation(const char* tz, const std::tm& local)
{
    if (!zone_is_known(tz)) {
        return "UTC";   // what the warning says is shown, not the C library's guess at a name
    }
    return local.tm_zone;
}
