// SPDX-License-Identifier: MIT
// varidiv-now: the moon's phase fraction, lit fraction and age and the five phase instants of the
// present lunation, in universal time. A development aid.
#include <cstdio>
#include <ctime>

#include "ephemeris/julian.h"
#include "ephemeris/lunation.h"
#include "ephemeris/moon_phase.h"

int main()
{
    static const char* const NAMES[5] = {"last new moon", "first quarter", "full moon",
                                         "last quarter", "next new moon"};
    std::time_t now = std::time(nullptr);
    std::tm utc;
    if (!gmtime_r(&now, &utc)) {
        std::fputs("varidiv-now: the clock reading cannot be broken down\n", stderr);
        return 1;
    }
    double jd = civil_to_julian(utc);
    double illuminated, age;
    double phase = moon_phase(jd, &illuminated, &age);
    double instants[5];
    find_lunation(jd, instants);

    std::printf("instant          JD %.6f\n", jd);
    std::printf("phase fraction   %.6f\n", phase);
    std::printf("lit fraction     %.6f\n", illuminated);
    std::printf("age              %.4f days\n", age);
    for (int i = 0; i < 5; i++) {
        int year, month, day, hour, minute, second;
        julian_to_civil(instants[i], &year, &month, &day);
        julian_to_clock(instants[i], &hour, &minute, &second);
        std::printf("%-16s %04d-%02d-%02d %02d:%02d:%02d UT\n", NAMES[i], year, month, day, hour,
                    minute, second);
    }
    return 0;
}
