// SPDX-License-Identifier: MIT
// Time-zone settings that a user's environment may hold by mistake, for the panel's and the
// window's tests: TZ unset, empty, naming no zone, malformed, very long, naming a file that is
// no zone. Each test compares against the C library's own localtime_r under the same setting,
// whatever zone the library settled on.
#pragma once

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

struct faulty_zone {
    std::string name;    // a test name
    bool set;            // false: TZ unset, the system's zone
    std::string value;   // TZ, when set
};

inline const std::vector<faulty_zone>& faulty_zones()
{
    static const std::vector<faulty_zone> zones = {
        {"Unset", false, ""},
        {"Empty", true, ""},
        {"UnknownName", true, "Nowhere/Nothing"},
        {"MissingFile", true, ":/nonexistent/zone"},
        {"FileThatIsNoZone", true, ":/dev/null"},
        {"DirectoryNotAFile", true, ":/usr/share/zoneinfo"},
        {"MonthThirteen", true, "EST5EDT,M13.1.0"},
        {"RuleWithoutEnd", true, "EST5EDT,M3.2.0"},
        {"OnlySigns", true, "+++"},
        {"TrailingComma", true, "UTC0,"},
        {"HourOutOfRange", true, "XXX-99"},
        {"TransitionAtHour167", true, "EST5EDT,M3.2.0/167,M11.1.0/-167"},
        // Not malformed, but a local minute that does not begin on a universal one.
        {"OffsetWithSeconds", true, "ABC+0:00:30"},
        {"TenKilobytesOfLetters", true, std::string(10240, 'A')},
        {"TenKilobytesAfterAZone", true, "EST5EDT,M3.2.0,M11.1.0" + std::string(10240, '0')},
        {"TenKilobytesOfPath", true, ":" + std::string(10240, '/')},
    };
    return zones;
}

inline void use_faulty_zone(const faulty_zone& zone)
{
    if (zone.set) {
        setenv("TZ", zone.value.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}
